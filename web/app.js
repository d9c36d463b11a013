// The page: the form, the settings in the address, and the sheets the core draws for them.
// Nothing typed, opened or read from the address is ever written as markup: form values are set
// as text, and the only markup drawn is the core's SVG, whose writer escapes every text.
(function () {
    'use strict';

    const form = document.getElementById('panel');
    const sheets = document.getElementById('sheets');
    const $ = (id) => document.getElementById(id);
    // The radio buttons of a name, as the page has them from the start: read at every key.
    const radiolists = new Map();
    const radios = (name) => {
        if (!radiolists.has(name)) radiolists.set(name, Array.from(form.elements[name]));
        return radiolists.get(name);
    };
    const chosen = (name) => radios(name).find((r) => r.checked).value;
    const choose = (name, value) => {
        const r = radios(name).find((x) => x.value === value);
        if (r) r.checked = true;
        return Boolean(r);
    };

    // A failure the page cannot mend by itself (no WebAssembly, a core that does not load, the
    // browser's storage full), said in the page for every reader; each text once.
    function masuwakualert(text) {
        const box = $('alerts');
        if (Array.from(box.children).some((p) => p.textContent === text)) return;
        const p = document.createElement('p');
        p.textContent = text;
        box.appendChild(p);
    }
    window.masuwakualert = masuwakualert;
    // 印刷の調整 (calibration.js) draws with the same core and the form's settings.
    window.masuwakupage = {core: () => core, options: () => options()};

    // An alert whose cause is gone (a storage that takes writes again): taken back.
    function masuwakuwithdraw(text) {
        for (const p of Array.from($('alerts').children)) {
            if (p.textContent === text) p.remove();
        }
    }
    window.masuwakuwithdraw = masuwakuwithdraw;

    // A write to the browser's storage that failed: said when the storage is full; a browser
    // that keeps nothing at all (a private window, storage turned off) is no news to its user.
    const storagefull = (what) => 'ブラウザの保存領域がいっぱいのため、' + what + 'を記憶できませんでした。';
    function storagefailed(e, what) {
        const full = e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' ||
            e.code === 22 || e.code === 1014);
        if (full) masuwakualert(storagefull(what));
    }

    let core = null;
    // The core's table of options, once it is loaded: which layouts take an option, its range,
    // words and captions. The form holds none of them itself.
    let table = null;
    // Values of the address (or a document) the form cannot hold, kept as given so that the core
    // refuses them and the page says so, until the teacher changes that field.
    const refusedvalues = {};
    // What waits for the boxes the table makes: a face, a practice sheet, the school's choices.
    let waiting = {};
    const pupiltexts = ['heading', 'class', 'name', 'body'];
    let roster = ''; // the roster file's text
    let rostername = '';
    let rostercolumn = 0; // the names' column the teacher chose, from 1; 0 lets the roster tell
    let columnsof = null; // the roster whose columns the box offers
    let numberedbyhand = false;
    const drawn = []; // the core's key of each sheet shown, to redraw only what changed

    // The boxes of 書き方の決まり, in the order the program offers them; each starts at its first
    // value. The core's table makes them.
    const ruleboxes = () => Array.from(document.querySelectorAll('#rules select'));

    // Whether the chosen layout takes an option, as the core's table says.
    function takes(key) {
        return !table || table.options[key].layouts.includes(chosen('layout'));
    }

    // Which groups the chosen layout uses, as the windows enable them: each group names its
    // option.
    function enablegroups() {
        for (const group of form.querySelectorAll('[data-option]')) group.disabled = !takes(group.dataset.option);
        $('markdetails').disabled = !takes('marks') || chosen('marks') !== 'on';
        $('width').disabled = chosen('style') === 'dotted';
        $('number').disabled = !$('numbered').checked;
        $('classset').disabled = roster === '';
    }

    function marksvalue() {
        if (chosen('marks') !== 'on') return 'none';
        const t = $('titlemark').checked;
        const b = $('bodymark').checked;
        return t && b ? 'title,body' : t ? 'title' : b ? 'body' : 'none';
    }

    // The settings under the command line's option names, those the layout uses; the writing
    // tab's texts beside them.
    function options() {
        const layout = chosen('layout');
        const o = {layout};
        if (takes('format')) o.format = chosen('format');
        if (takes('cell')) o.cell = $('cell').value;
        if (takes('bind')) o.bind = chosen('bind');
        if (takes('direction')) o.direction = chosen('direction');
        o.style = chosen('style');
        o.width = o.style === 'dotted' ? '1' : $('width').value;
        o.color = chosen('color');
        if (takes('shift')) o.shift = $('shift').value;
        if (takes('marks')) o.marks = marksvalue();
        if (takes('title')) o.title = $('title').value;
        if (takes('school')) o.school = $('school').value;
        for (const key of ['face', 'practice']) {
            if ($(key).value) o[key] = $(key).value;
        }
        o.heading = $('heading').value;
        o.class = $('class').value;
        o.name = $('name').value;
        o.body = $('body').value;
        o.numbered = $('numbered').checked;
        o.number = $('number').value;
        // The school's choices that differ from the start, each as --rule takes it.
        o.rule = ruleboxes().filter((box) => box.selectedIndex > 0)
            .map((box) => box.dataset.rule + '=' + box.value);
        // What the form could not hold goes to the core as it was given, to be refused there.
        for (const [key, value] of Object.entries(refusedvalues)) {
            if (key === 'rule') o.rule = o.rule.concat(value);
            else o[key] = value;
        }
        return o;
    }

    // The address holds what differs from the start state, so that a teacher can bookmark or
    // share a sheet; never the pupil's texts (heading, class, name, body, roster), which would
    // end in the browser's history and the server's logs: those are kept as a draft on this
    // device (documents.js).
    // The start values, from the core's table; until it is loaded the address is left as it is.
    const startvalue = (key) => table && table.options[key] ? table.options[key].start : undefined;

    function writeaddress(o) {
        if (!table) return;
        const q = new URLSearchParams();
        for (const [key, value] of Object.entries(o)) {
            if (pupiltexts.includes(key)) continue;
            // 番号を入れる chosen by hand, either way, is a setting of the sheet. Ticked by itself
            // because something is written, it follows the writing, which the address never
            // holds: nothing in it tells that a pupil has written.
            if (key === 'numbered') {
                if (numberedbyhand) q.set(value ? 'numbered' : 'no-number', value ? '1' : '');
                continue;
            }
            if (Array.isArray(value)) {
                for (const each of value) q.append(key, each);
                continue;
            }
            if (value !== '' && startvalue(key) !== value) q.set(key, value);
        }
        const query = q.toString();
        const url = location.pathname + (query ? '?' + query : '');
        // Typing in the body leaves the settings, and so the address, as they are.
        if (url === location.pathname + location.search) return;
        try {
            history.replaceState(null, '', url);
        } catch (e) {
            // A page opened from a folder may not rewrite its address; the sheets still follow.
        }
    }

    // The address of a long body is long, and rewriting it costs the browser several
    // milliseconds: while a pupil types it is written at most twice a second, the last state
    // always, and at once before the page is left or on any other change. The settings kept
    // for the next visit are read from it.
    let addressat = -Infinity;
    let addresstimer = 0;
    let addresslast = null;
    let typing = false; // the redraw to come follows typing into a text box
    function addresssoon(o, typed) {
        addresslast = o;
        if (!typed) {
            addressnow();
            return;
        }
        if (addresstimer) return;
        const wait = addressat + 500 - performance.now();
        if (wait <= 0) {
            addressnow();
        } else {
            addresstimer = setTimeout(addressnow, wait);
        }
    }
    function addressnow() {
        clearTimeout(addresstimer);
        addresstimer = 0;
        if (!addresslast) return;
        writeaddress(addresslast);
        storesettings();
        addresslast = null;
        addressat = performance.now();
    }
    window.addEventListener('pagehide', addressnow);

    // The last settings of the sheet are kept in the browser for the next visit; the pupil's
    // texts go to the draft.
    const storekey = 'masuwaku-settings';

    function storesettings() {
        const q = new URLSearchParams(location.search);
        for (const key of pupiltexts) q.delete(key);
        // Numbers that follow the writing start the next visit following it again.
        if (!numberedbyhand) q.delete('numbered');
        if (q.toString() === storedsettings()) {
            // Kept already: a warning that they could not be is out of date.
            masuwakuwithdraw(storagefull('用紙の設定'));
            return;
        }
        try {
            localStorage.setItem(storekey, q.toString());
            masuwakuwithdraw(storagefull('用紙の設定'));
        } catch (e) {
            // No storage here (a private window, or turned off): nothing is kept.
            storagefailed(e, '用紙の設定');
        }
    }

    function storedsettings() {
        try {
            return localStorage.getItem(storekey) || '';
        } catch (e) {
            return '';
        }
    }

    function readaddress(query) {
        const q = new URLSearchParams(query);
        // A value the box cannot hold is not cut to one it can: it is kept to be refused.
        const number = (id, key) => {
            if (!q.has(key)) return;
            const box = $(id);
            const given = q.get(key);
            const v = Number(given);
            if (/^-?[0-9]+$/.test(given) && v >= Number(box.min) && v <= Number(box.max)) box.value = String(v);
            else refusedvalues[key] = given;
        };
        for (const key of ['layout', 'format', 'bind', 'direction', 'style', 'color']) {
            if (q.has(key) && !choose(key, q.get(key))) refusedvalues[key] = q.get(key);
        }
        for (const key of ['face', 'practice']) {
            if (q.has(key)) waiting[key] = q.get(key);
        }
        number('cell', 'cell');
        number('width', 'width');
        number('shift', 'shift');
        number('number', 'number');
        if (q.has('marks')) {
            const m = q.get('marks').split(',');
            const on = m.includes('title') || m.includes('body');
            choose('marks', on ? 'on' : 'none');
            if (on) {
                $('titlemark').checked = m.includes('title');
                $('bodymark').checked = m.includes('body');
            }
        }
        for (const key of ['title', 'school', 'heading', 'class', 'name', 'body']) {
            if (q.has(key)) $(key).value = q.get(key); // as text, never as markup
        }
        if (q.has('rule')) waiting.rule = q.getAll('rule');
        if (q.has('no-number') || q.get('numbered') === '0') {
            numberedbyhand = true;
            $('numbered').checked = false;
        } else if (q.has('numbered')) {
            numberedbyhand = true;
            $('numbered').checked = true;
        }
        if (table) buildform();
    }

    // A select's options: each word with its caption.
    function fillselect(box, words, captions) {
        box.replaceChildren(...words.map((word, i) => {
            const option = document.createElement('option');
            option.value = word;
            option.textContent = captions[i] || word; // as text, never as markup
            return option;
        }));
    }

    // The school's choices as KEY=VALUE into their boxes; a choice none of them takes is kept to
    // be refused.
    function setrules(rules) {
        for (const box of ruleboxes()) box.selectedIndex = 0;
        const refused = [];
        for (const keyvalue of rules) {
            const at = keyvalue.indexOf('=');
            const box = ruleboxes().find((b) => b.dataset.rule === keyvalue.slice(0, at));
            const value = keyvalue.slice(at + 1);
            if (at > 0 && box && Array.from(box.options).some((o) => o.value === value)) box.value = value;
            else refused.push(keyvalue);
        }
        if (refused.length) refusedvalues.rule = refused;
        else delete refusedvalues.rule;
    }

    // The form from the core's table: the ranges of the sliders and the number, the captions of
    // the colours, the face and practice boxes and the school's choices; then what waited for
    // them.
    function buildform() {
        for (const key of ['cell', 'width', 'shift', 'number']) {
            const o = table.options[key];
            $(key).min = String(o.low);
            $(key).max = String(o.high);
        }
        const colours = table.options.color;
        for (const radio of radios('color')) {
            const caption = colours.wordcaptions[colours.words.indexOf(radio.value)];
            if (caption) radio.parentNode.lastChild.textContent = ' ' + caption;
        }
        for (const key of ['face', 'practice']) {
            const o = table.options[key];
            const box = $(key);
            if (!box.options.length) {
                fillselect(box, o.words, o.wordcaptions);
                box.value = o.start;
            }
            if (key in waiting) {
                box.value = waiting[key];
                if (box.value !== waiting[key]) {
                    box.value = o.start;
                    refusedvalues[key] = waiting[key];
                }
            }
        }
        const rules = $('rules');
        if (!ruleboxes().length) {
            for (const choice of table.rules) {
                const label = document.createElement('label');
                label.htmlFor = 'rule-' + choice.key;
                label.textContent = choice.caption;
                const box = document.createElement('select');
                box.id = 'rule-' + choice.key;
                box.dataset.rule = choice.key;
                fillselect(box, choice.values, choice.valuecaptions);
                rules.append(label, box);
            }
        }
        if ('rule' in waiting) setrules(waiting.rule);
        waiting = {};
    }

    function echoes() {
        $('cellecho').textContent = $('cell').value;
        if (chosen('style') === 'dotted') $('width').value = '1';
        $('widthecho').textContent = $('width').value;
        $('shiftecho').textContent = $('shift').value;
    }

    // Characters the page's Mincho face does not hold, which a device without Japanese fonts
    // would not print.
    // An emoji is drawn from the device's own emoji face, as one character.
    let cover = null;
    function missing(texts) {
        if (!globalThis.masuwakucover) return [];
        if (!cover) {
            cover = new Set(Array.from(globalThis.masuwakucover));
            linescans = new Map();
        }
        return scanned(texts, (r) => r.missing);
    }

    // What each line holds of both kinds, kept for the lines as they stand: a key changes one
    // line of a long body, and the others are not read again.
    let linescans = new Map();
    function scanline(line) {
        const r = {missing: [], emoji: []};
        for (const {segment} of graphemes.segment(line)) {
            if (emojiclusters.test(segment)) {
                if (!emojidrawn(segment)) r.emoji.push(segment);
                continue;
            }
            if (!cover) continue;
            for (const ch of segment) {
                if (ch !== '\r' && !cover.has(ch)) r.missing.push(ch);
            }
        }
        return r;
    }
    let scanning = new Map();
    function scanned(texts, part) {
        const out = new Set();
        for (const t of texts) {
            for (const line of t.split('\n')) {
                let r = scanning.get(line) || linescans.get(line);
                if (!r) r = scanline(line);
                scanning.set(line, r);
                for (const x of part(r)) out.add(x);
            }
        }
        return Array.from(out);
    }
    // Once a redraw has read its texts, the lines no longer written are forgotten.
    function scansdone() {
        linescans = scanning;
        scanning = new Map();
    }

    // Emoji the device has no face for: each is drawn as 〓 and named in the warning.
    const graphemes = new Intl.Segmenter('ja', {granularity: 'grapheme'});
    // As the core tells an emoji: one by default, or made one by what follows it; never with U+FE0E.
    const emojiclusters = {
        test: (s) => !s.includes('\uFE0E') && (/^(?![\u{1F3FB}-\u{1F3FF}])(?:\p{Emoji_Presentation}|[\u{1F300}-\u{1FAFF}])/u.test(s) ||
            /[\uFE0F\u200D\u20E3\u{1F3FB}-\u{1F3FF}\u{E0020}-\u{E007F}]/u.test(Array.from(s).slice(1).join(''))),
    };
    const emojifaces = '"Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", "Noto Emoji"';
    const drawable = new Map();
    let probe = null;
    function inked(text) {
        probe.clearRect(0, 0, 48, 48);
        probe.fillText(text, 4, 36);
        return probe.getImageData(0, 0, 48, 48).data.join();
    }
    function emojidrawn(cluster) {
        if (!drawable.has(cluster)) {
            if (!probe) {
                probe = document.createElement('canvas').getContext('2d', {willReadFrequently: true});
                probe.canvas.width = probe.canvas.height = 48;
                probe.font = '32px ' + emojifaces;
            }
            // A character no face has is drawn as the box of a code point nothing draws.
            const none = inked('\u{10FFFD}');
            const parts = Array.from(cluster).filter((ch) => !/[\u200D\uFE0E\uFE0F\u{E0020}-\u{E007F}]/u.test(ch));
            drawable.set(cluster, parts.every((ch) => inked(ch) !== none));
        }
        return drawable.get(cluster);
    }
    function missingemoji(texts) {
        return scanned(texts, (r) => r.emoji);
    }

    const problemwords = {
        badvalue: (made) => made.said,
        // The core's words where it gives its own (a sheet it could not draw, and why).
        nogrid: (made) => made.said || 'この用紙には本文を書くマスがありません',
    };

    // The sheets: the core's SVG of each, the ones in view drawn at once and the others after
    // them, a few at a time, so that typing in a long body stays quick. A sheet not yet drawn
    // is an empty one of the right paper, holding its place.
    const papers = {b4: '0 0 364 257', a4: '0 0 210 297', b5: '0 0 182 257'};
    let stale = new Set(); // sheets (from 0) whose drawing is older than the text
    let catchup = 0;
    let lastrequest = null;

    function paperof(layout) {
        return layout === 'a4' ? 'a4' : layout === 'b5' ? 'b5' : 'b4';
    }

    function placeholder(paper, i) {
        const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
        svg.setAttribute('viewBox', papers[paper]);
        return label(svg, paper, i);
    }

    // The sheets in view, as the browser tells them when they come and go: read at each key
    // without making the browser lay the page out first.
    const showing = new Set();
    const sheetindex = new WeakMap();
    const watcher = typeof IntersectionObserver === 'function' ? new IntersectionObserver((entries) => {
        for (const e of entries) {
            const i = sheetindex.get(e.target);
            if (i === undefined) continue;
            if (e.isIntersecting) showing.add(i);
            else showing.delete(i);
        }
    }) : null;
    function watch(svg, i) {
        sheetindex.set(svg, i);
        if (watcher) watcher.observe(svg);
    }
    function unwatch(svg) {
        if (watcher) watcher.unobserve(svg);
    }

    function label(svg, paper, i) {
        watch(svg, i);
        svg.setAttribute('class', paper);
        // Printed a little shorter than its paper (see style.css), a sheet keeps its scale and
        // its top left corner and loses the blank strip at its foot.
        svg.setAttribute('preserveAspectRatio', 'xMidYMin slice');
        svg.setAttribute('role', 'img');
        svg.setAttribute('aria-label', (i + 1) + '枚目');
        return svg;
    }

    // The sheets as many as the set, each of the paper chosen.
    function fitsheets(n, paper) {
        while (sheets.children.length > n) {
            unwatch(sheets.lastElementChild);
            sheets.lastElementChild.remove();
            showing.delete(sheets.children.length);
        }
        drawn.length = Math.min(drawn.length, n);
        for (let i = 0; i < sheets.children.length; ++i) {
            if (sheets.children[i].getAttribute('class') !== paper) {
                unwatch(sheets.children[i]);
                sheets.replaceChild(placeholder(paper, i), sheets.children[i]);
                drawn[i] = null;
            }
        }
        while (sheets.children.length < n) {
            drawn.push(null);
            sheets.appendChild(placeholder(paper, sheets.children.length));
        }
        sheets.dataset.sheets = String(n);
    }

    // The core's document, parsed apart from the page (no script of it ever runs) and put in;
    // nothing when the sheet shown draws the same.
    const parser = new DOMParser();
    let noemoji = new Set();
    function putsheet(i, made, paper) {
        if (drawn[i] === made.keys[i]) return;
        const text = made.sheets[i];
        const shown = sheets.children[i];
        const same = drawn[i] && shown.getAttribute('class') === paper;
        drawn[i] = made.keys[i];
        if (same && patchlines(shown, text)) return;
        const doc = parser.parseFromString(text, 'image/svg+xml');
        const fresh = doc.documentElement;
        for (const t of fresh.querySelectorAll('g[font-family^="\'Noto Color Emoji\'"] > text')) {
            if (noemoji.has(t.textContent)) t.textContent = '〓';
        }
        if (same) {
            patch(shown, fresh, 3);
            remember(shown, text);
        } else {
            // Moved over rather than copied: a sheet's hundreds of elements are made once.
            unwatch(shown);
            const svg = label(document.adoptNode(fresh), paper, i);
            sheets.replaceChild(svg, shown);
            remember(svg, text);
        }
    }

    // What a sheet shown was drawn from: the core's SVG and its elements in document order, one
    // a line of the SVG (the core starts each element on a line of its own); not kept where the
    // page drew an emoji otherwise than the SVG says.
    const drawnfrom = new WeakMap();
    function remember(svg, text) {
        if (noemoji.size) drawnfrom.delete(svg);
        else drawnfrom.set(svg, {text, elements: [svg, ...svg.querySelectorAll('*')]});
    }
    const startsanelement = (line) => line.startsWith('<') && !line.startsWith('</') && !line.startsWith('<?');
    // An element whole on its line, with nothing inside but text.
    const wholeline = (line) => /^<(text|path|rect|line)[ />]/.test(line) && (line.endsWith('</text>') || line.endsWith('/>'));
    const starttag = (line) => line.slice(0, line.indexOf('>') + 1);
    const unescaped = (s) => s.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');

    // A sheet shown brought up to a new SVG from the lines that differ, with no parse of the
    // whole: a text whose characters alone changed takes its new ones, any other element is
    // parsed from its own line. False, and nothing done, where the lines that differ are not
    // whole elements side by side in one group.
    function patchlines(svg, text) {
        const was = drawnfrom.get(svg);
        if (!was || noemoji.size) return false;
        const a = was.text.split('\n');
        const b = text.split('\n');
        let p = 0;
        while (p < a.length && p < b.length && a[p] === b[p]) ++p;
        let s = 0;
        while (s < a.length - p && s < b.length - p && a[a.length - 1 - s] === b[b.length - 1 - s]) ++s;
        const olds = a.slice(p, a.length - s);
        const news = b.slice(p, b.length - s);
        if (!olds.every(wholeline) || !news.every(wholeline)) return false;
        let k = 0; // the element that line p starts
        for (let j = 0; j < p; ++j) if (startsanelement(a[j])) ++k;
        const elements = was.elements;
        const paired = Math.min(olds.length, news.length);
        // Where lines past the pairs go: after the last paired element, else after the element
        // of the line before (its end, or the start of the group it opens).
        let after = null;
        if (news.length > paired) {
            if (paired > 0) after = elements[k + paired - 1].nextSibling;
            else if (p > 0 && wholeline(a[p - 1])) after = elements[k - 1].nextSibling;
            else if (p > 0 && startsanelement(a[p - 1])) after = elements[k - 1].firstChild;
            if (!after || after.nodeType !== Node.TEXT_NODE) return false;
        }
        for (let j = paired; j < olds.length; ++j) {
            const next = elements[k + j].nextSibling;
            if (!next || next.nodeType !== Node.TEXT_NODE) return false;
        }
        // Every line that is not a text's new characters, parsed together.
        const parse = [];
        for (let j = 0; j < news.length; ++j) {
            if (j >= paired || starttag(olds[j]) !== starttag(news[j]) || !news[j].endsWith('</text>')) parse.push(news[j]);
        }
        let made = [];
        if (parse.length) {
            const doc = parser.parseFromString('<svg xmlns="http://www.w3.org/2000/svg">' + parse.join('') + '</svg>', 'image/svg+xml');
            made = Array.from(doc.documentElement.children);
            if (made.length !== parse.length || doc.querySelector('parsererror')) return false;
        }
        let m = 0;
        for (let j = 0; j < paired; ++j) {
            const e = elements[k + j];
            if (starttag(olds[j]) === starttag(news[j]) && news[j].endsWith('</text>')) {
                e.textContent = unescaped(news[j].slice(starttag(news[j]).length, -'</text>'.length));
            } else {
                const fresh = document.adoptNode(made[m++]);
                e.replaceWith(fresh);
                elements[k + j] = fresh;
            }
        }
        const added = [];
        for (let j = paired; j < news.length; ++j) {
            const fresh = document.adoptNode(made[m++]);
            const end = document.createTextNode('\n');
            after.after(fresh, end);
            after = end;
            added.push(fresh);
        }
        for (let j = paired; j < olds.length; ++j) {
            elements[k + j].nextSibling.remove();
            elements[k + j].remove();
        }
        elements.splice(k + paired, olds.length - paired, ...added);
        was.text = text;
        return true;
    }

    // A sheet drawn anew put over the one shown, element by element, down to depth levels: only
    // what changed is laid out again. A key changes the characters after it, seldom the rules.
    function patch(shown, fresh, depth) {
        const was = Array.from(shown.childNodes);
        const now = Array.from(fresh.childNodes);
        const n = Math.min(was.length, now.length);
        for (let k = 0; k < n; ++k) {
            const a = was[k];
            const b = now[k];
            if (a.isEqualNode(b)) continue;
            if (depth > 1 && a.nodeName === 'g' && b.nodeName === 'g' && sameattributes(a, b)) {
                patch(a, b, depth - 1);
            } else {
                shown.replaceChild(document.adoptNode(b), a);
            }
        }
        for (let k = n; k < was.length; ++k) was[k].remove();
        for (let k = n; k < now.length; ++k) shown.appendChild(document.adoptNode(now[k]));
    }

    function sameattributes(a, b) {
        if (a.attributes.length !== b.attributes.length) return false;
        for (const x of a.attributes) {
            if (b.getAttributeNS(x.namespaceURI, x.localName) !== x.value) return false;
        }
        return true;
    }

    // A run of the core that writes sheets first to last (from 0), but of those the ones the
    // page shows as they are.
    const nokey = '-'.repeat(16);
    function runcore(request, first, last) {
        const have = drawn.map((k) => k || nokey).join('');
        return core.run(Object.assign({}, request, {draw: (first + 1) + '-' + (last + 1), have}));
    }

    // The sheets that show in the window now, at least the first: in the window and in the
    // sheets' own pane where it scrolls apart from the form (a narrow window).
    function inview(n) {
        if (showing.size) {
            const inside = Array.from(showing).filter((i) => i < n);
            if (inside.length) return [Math.min(...inside), Math.max(...inside)];
        }
        // Before the browser has told: measured.
        let first = -1;
        let last = -1;
        const pane = sheets.getBoundingClientRect();
        const top = Math.max(0, pane.top);
        const height = Math.min(window.innerHeight, pane.bottom);
        for (let i = 0; i < n; ++i) {
            const r = sheets.children[i].getBoundingClientRect();
            if (r.bottom >= top && r.top <= height) {
                if (first < 0) first = i;
                last = i;
            } else if (first >= 0) {
                break;
            }
        }
        return first < 0 ? [0, 0] : [first, last];
    }

    function drawrange(request, first, last) {
        const made = runcore(request, first, last);
        const paper = paperof(request.layout);
        if (made.sheets.length !== sheets.children.length) return null;
        for (let i = first; i <= last; ++i) {
            putsheet(i, made, paper);
            stale.delete(i);
        }
        return made;
    }

    function markstale() {
        sheets.dataset.stale = String(stale.size);
    }

    // The sheets out of view, after the ones in view, once typing pauses for a quarter of a
    // second: several from each run of the core (one typesetting of the text), put in a few at a
    // time, leaving room for the next key press between them. A key press in the meantime starts
    // over from the new text. Printing draws them all first.
    let aftersheets = null; // {request, made, last}: the run that draws them, up to sheet last
    function catchupsoon(delay = 250) {
        clearTimeout(catchup);
        // The mark says at once what is still to come, so that nothing reads an old "0".
        markstale();
        if (!stale.size) {
            aftersheets = null;
            return;
        }
        catchup = setTimeout(() => {
            catchup = 0;
            const request = lastrequest;
            const first = Math.min(...stale);
            if (!aftersheets || aftersheets.request !== request || first > aftersheets.last) {
                const last = Math.min(Math.max(...stale), first + 7);
                const made = runcore(request, first, last);
                if (made.sheets.length !== sheets.children.length) return;
                aftersheets = {request, made, last};
            }
            // A few milliseconds of work at a time, at least a sheet, so that a key pressed
            // meanwhile waits for no more than that.
            const paper = paperof(request.layout);
            const until = performance.now() + 8;
            do {
                const next = Math.min(...stale);
                putsheet(next, aftersheets.made, paper);
                stale.delete(next);
            } while (stale.size && Math.min(...stale) <= aftersheets.last && performance.now() < until);
            markstale();
            catchupsoon(0);
        }, delay);
    }

    // Printing needs every sheet.
    function drawall() {
        if (!lastrequest || !stale.size) return;
        clearTimeout(catchup);
        drawrange(lastrequest, 0, sheets.children.length - 1);
        stale.clear();
        markstale();
    }

    // The paper of the sheets shown. The unnamed page takes its size, in millimetres, so that
    // every engine's print dialog starts on it at 100 %; the hint beside 印刷 names it.
    const papernames = {
        b4: {size: '364mm 257mm', hint: '用紙：B4 横（364×257 mm）', list: '「JIS B4」、向きは「横」'},
        a4: {size: '210mm 297mm', hint: '用紙：A4 縦（210×297 mm）', list: '「A4」、向きは「縦」'},
        b5: {size: '182mm 257mm', hint: '用紙：B5 縦（182×257 mm）', list: '「JIS B5」、向きは「縦」'},
    };
    let papershown = '';
    let pagesheet = null; // the page's own sheet for the page size, where style.css is closed to it
    function showpaper(paper) {
        if (paper === papershown) return;
        papershown = paper;
        const rule = '@page { size: ' + papernames[paper].size + '; margin: 0; }';
        $('printpaper').textContent = papernames[paper].hint;
        $('printhelppaper').textContent = papernames[paper].hint + '。用紙の一覧では' + papernames[paper].list + 'です。';
        for (const sheet of document.styleSheets) {
            let rules;
            try {
                rules = sheet.cssRules;
            } catch (e) {
                continue; // a page opened from a folder may not read its own style sheet
            }
            for (let i = 0; i < rules.length; ++i) {
                if (rules[i].type === 6 && /^@page\s*\{/.test(rules[i].cssText)) {
                    sheet.deleteRule(i);
                    sheet.insertRule(rule, i);
                    return;
                }
            }
        }
        try {
            if (!pagesheet) {
                pagesheet = new CSSStyleSheet();
                document.adoptedStyleSheets = [...document.adoptedStyleSheets, pagesheet];
            }
            pagesheet.replaceSync(rule);
        } catch (e) {
            // An engine with neither way keeps style.css's B4; the hint still names the paper.
        }
    }

    // While a field is too long or another problem stands, 印刷 refuses in the desktop's words
    // and a print from the browser's own menu shows them in place of the sheets.
    let refusing = '';
    let refusingfield = null;
    const fieldwords = {題名: 'heading', 組: 'class', 名前: 'name', 本文: 'body', 名簿: 'rosterfile'};

    function refusal(made) {
        const words = made.said || (problemwords[made.problem] ? problemwords[made.problem](made) : '');
        return words + '\n印刷も書き出しもできません。';
    }

    // The box to mend: the one the words begin with, or the setting refused.
    function fieldof(made, words) {
        if (made.problem === 'badvalue') return made.key === 'rule' ? $('rules') : document.getElementById(made.key);
        if (made.problem === 'toomanysheets') return $('body');
        const named = Object.keys(fieldwords).find((w) => words.startsWith(w));
        return named ? $(fieldwords[named]) : null;
    }

    function refuse(words, made) {
        refusing = words;
        refusingfield = words ? fieldof(made, words) : null;
        // The words under 印刷, once said, follow the problem as it changes.
        if (!words || $('refusal').textContent) $('refusal').textContent = words;
        $('printrefused').textContent = words;
        if (words) {
            document.body.dataset.refused = '1';
            sheets.classList.add('held');
        } else {
            delete document.body.dataset.refused;
            sheets.classList.remove('held');
        }
    }

    // Whether 印刷 must not print now; if so it has said why.
    function refused() {
        const words = !core ? corewords || '原稿用紙を準備しています。少し待ってから印刷して下さい。' : refusing;
        if (!words) return false;
        $('refusal').textContent = words;
        if (refusingfield && !refusingfield.disabled) refusingfield.focus();
        return true;
    }

    // The core cannot run here: the sheets never come, and printing says so.
    let corewords = '';
    function corefailed(words) {
        corewords = words;
        masuwakualert(words);
        $('printrefused').textContent = words;
        document.body.dataset.refused = '1';
    }

    function printnow() {
        drawall();
        window.print();
    }

    // The dialog's settings, shown by itself the first time 印刷 is pressed on this device.
    const helpkey = 'masuwaku-printhelp';
    let helpseen = false;
    function helpshown() {
        try {
            return helpseen || localStorage.getItem(helpkey) === '1';
        } catch (e) {
            return helpseen;
        }
    }
    function openhelp() {
        helpseen = true;
        try {
            localStorage.setItem(helpkey, '1');
        } catch (e) {
            // Not kept: it opens again at the next visit.
        }
        $('printhelp').showModal();
        $('printhelpgo').focus();
    }

    // The Mincho's pieces the texts written need, and the Gothic of the numbers, fetched once the
    // core has come and while it makes the first sheet: on a slow link the core comes first,
    // whole, and the faces then, not all of them side by side.
    function fetchfaces() {
        if (!document.fonts || !document.fonts.load) return;
        const o = options();
        const texts = [o.heading, o.class, o.name, o.body, o.title || '', o.school || '', 'Masuwaku'].join('');
        document.fonts.load('16px "ＭＳ 明朝"', texts).catch(() => {});
        document.fonts.load('16px "ＭＳゴシック"', '0123456789№×Masuwaku').catch(() => {});
    }

    // The school faces' rules, in a sheet of their own that the first sheet does not wait for:
    // fetched once a face other than the Mincho is chosen. Resolves once read (or failed, when
    // the sheets fall back to the Mincho).
    let schoolfaces = null;
    function loadschoolfaces() {
        if (!schoolfaces) {
            schoolfaces = new Promise((done) => {
                const link = document.createElement('link');
                link.rel = 'stylesheet';
                link.href = 'fonts/faces.css';
                link.onload = link.onerror = () => done();
                document.head.appendChild(link);
                // A server that never answers holds nothing up: the Mincho draws meanwhile.
                setTimeout(done, 5000);
            });
        }
        return schoolfaces;
    }

    function redraw() {
        performance.mark('redraw-start');
        // The numbers follow the writing until chosen by hand, as the core has them.
        if (!numberedbyhand) {
            $('numbered').checked = ['heading', 'class', 'name', 'body'].some((id) => $(id).value !== '');
        }
        enablegroups();
        echoes();
        const o = options();
        if (o.face && o.face !== 'mincho') loadschoolfaces();
        addresssoon(o, typing);
        typing = false;
        showpaper(paperof(o.layout));
        if (!core) return;
        if (columnsof !== roster) offercolumns();
        const request = Object.assign({}, o, {roster, rostercolumn, classset: $('classset').checked});
        lastrequest = request;
        // The counts, and the sheets in view as they stand: a key press seldom adds a sheet.
        const [first, last] = inview(sheets.children.length);
        const made = runcore(request, first, last);
        performance.measure('core', 'redraw-start');
        $('count').textContent = made.count;
        $('sizelabel').textContent = made.size;
        // The names read beside the file, in the windows' words, so that a wrong column is seen
        // at once.
        $('rostername').textContent = !rostername ? ''
            : made.roster ? rostername + '（' + made.roster + '人：' + made.rosternames + '）'
            : rostername + '（0人）';
        const words = [];
        if (made.warning) words.push(made.warning);
        if (masuwakudocuments.problem()) words.push(masuwakudocuments.problem());
        if (problemwords[made.problem]) words.push(problemwords[made.problem](made));
        const lost = missing([o.heading, o.name, o.body, o.title || '', o.school || '']);
        if (lost.length) words.push('このページのフォントにない字があります：' + lost.join(''));
        noemoji = new Set(missingemoji([o.heading, o.name, o.body]));
        scansdone();
        if (noemoji.size) words.push(Array.from(noemoji, (e) => '「' + e + '」').join('') + 'を表せる書体がないため〓で印刷します');
        $('warning').textContent = words.join('\n');
        $('printcount').textContent = made.count;
        const paper = paperof(o.layout);
        if (made.sheets.length) {
            fitsheets(made.sheets.length, paper);
            // Only the sheets whose drawing changed: a key seldom changes those before it.
            stale = new Set(made.keys.flatMap((key, i) => (key === drawn[i] ? [] : [i])));
            for (let i = first; i <= Math.min(last, made.sheets.length - 1); ++i) {
                putsheet(i, made, paper);
                stale.delete(i);
            }
            catchupsoon();
        } else {
            // Nothing to draw while a problem stands: the sheets last drawn stay, dimmed, or one
            // blank sheet of the paper, until the problem is mended.
            fitsheets(Math.max(1, sheets.children.length), paper);
            stale.clear();
            clearTimeout(catchup);
            markstale();
        }
        refuse(made.problem ? refusal(made) : '', made);
        performance.measure('redraw', 'redraw-start');
        if (!performance.getEntriesByName('first-sheet').length) performance.mark('first-sheet');
        document.body.dataset.drawn = String(Number(document.body.dataset.drawn || 0) + 1);
    }

    // Typing redraws once a frame, whatever the number of key presses in it.
    let pending = false;
    function later() {
        if (pending) return;
        pending = true;
        requestAnimationFrame(() => {
            pending = false;
            redraw();
        });
    }

    // The windows start a new layout from its own cell side, format and shift.
    function layoutchanged() {
        $('cell').value = '10';
        $('shift').value = '0';
        choose('format', '400');
        choose('bind', 'standard');
    }

    // The roster's columns to choose the names' one among, when its lines have several: the
    // core says them, as the windows offer them. The first choice lets the roster tell.
    function offercolumns() {
        columnsof = roster;
        const box = $('rostercolumn');
        const columns = core.rostercolumns(roster);
        box.replaceChildren(new Option('自動で選ぶ', '0'),
            ...columns.map((caption, i) => new Option(caption, String(i + 1))));
        if (rostercolumn > columns.length) rostercolumn = 0;
        box.value = String(rostercolumn);
        $('rostercolumnline').hidden = columns.length === 0;
    }

    async function readroster(file) {
        const bytes = new Uint8Array(await file.arrayBuffer());
        // Read as the program reads it, in every encoding a body may come in; before the core
        // is there, UTF-8 or else Shift_JIS.
        const read = core ? core.readtext(bytes) : null;
        let text;
        if (read && read.ok) {
            text = read.text;
        } else {
            try {
                text = new TextDecoder('utf-8', {fatal: true}).decode(bytes);
            } catch (e) {
                text = new TextDecoder('shift_jis').decode(bytes);
            }
        }
        roster = text;
        rostername = file.name;
        rostercolumn = 0;
        columnsof = null; // the same file again offers its columns afresh
        $('classset').disabled = false;
        masuwakudocuments.changed();
        redraw();
    }

    form.addEventListener('input', (e) => {
        if (e.target.name === 'layout') layoutchanged();
        // A value refused from the address gives way to what the teacher sets.
        if (e.target.name in refusedvalues) delete refusedvalues[e.target.name];
        if (e.target.dataset.rule) delete refusedvalues.rule;
        if (e.target.id === 'numbered') numberedbyhand = true;
        if (e.target.id === 'rostercolumn') rostercolumn = Number(e.target.value);
        if (e.target.id === 'rosterfile' || e.target.closest('fieldset.list')) return;
        if (e.target.matches('textarea, input[type=text]')) typing = true;
        later();
    });
    form.addEventListener('change', (e) => {
        if (e.target.id === 'rosterfile' && e.target.files.length) {
            readroster(e.target.files[0]);
            // The same file, edited and chosen again, is read again.
            e.target.value = '';
        }
    });
    form.addEventListener('submit', (e) => e.preventDefault());
    $('print').addEventListener('click', () => {
        if (refused()) return;
        if (!helpshown()) {
            openhelp();
            return;
        }
        printnow();
    });
    $('printhelpopen').addEventListener('click', openhelp);
    $('printhelpclose').addEventListener('click', () => $('printhelp').close());
    $('printhelpgo').addEventListener('click', () => {
        $('printhelp').close();
        if (!refused()) printnow();
    });
    window.addEventListener('beforeprint', () => {
        // A key pressed in the same frame as the browser's own print is in the sheets printed.
        if (pending) {
            pending = false;
            redraw();
        }
        drawall();
    });
    for (const scroller of [window, sheets]) {
        // A long scroll must not keep putting the next sheets off.
        scroller.addEventListener('scroll', () => {
            if (stale.size && !catchup) catchupsoon();
        }, {passive: true});
    }
    // A tablet's on-screen keyboard hides the foot of the window and may push the page up under
    // its top: a narrow window's sheet pane keeps to the part still seen (style.css). Zoomed in
    // by hand, the page is left as the reader moves it.
    const seen = window.visualViewport;
    if (seen) {
        const fit = () => {
            const root = document.documentElement.style;
            const whole = Math.abs(seen.scale - 1) < 0.01;
            root.setProperty('--seentop', (whole ? seen.offsetTop : 0) + 'px');
            root.setProperty('--seenheight', (whole ? seen.height : window.innerHeight) + 'px');
        };
        seen.addEventListener('resize', fit);
        seen.addEventListener('scroll', fit);
        fit();
    }
    // A phone's sheet enlarged to read, moved about with a finger.
    $('zoom').addEventListener('click', () => {
        const on = $('zoom').getAttribute('aria-pressed') !== 'true';
        $('zoom').setAttribute('aria-pressed', String(on));
        document.body.classList.toggle('zoomed', on);
        // Columns start at the right of the sheet, rows at the left.
        const rows = takes('direction') && chosen('direction') === 'horizontal';
        sheets.scrollTo({left: on && !rows ? sheets.scrollWidth : 0, top: 0});
        if (stale.size) catchupsoon();
    });

    // The title and school-name lists of the centre column, paged through as the desktop's
    // editor pages them: opened from a CSV file, stored record by record as one pages, added to
    // and deleted from after a question, kept in the browser between visits and saved back in the
    // same format. Each section's records are lists of its fields, one cell each; its box (中段 or
    // 下段 above) is what the sheet prints, stored or not.
    const liststore = 'masuwaku-lists';
    const editors = {};
    const listsections = () => Array.from(document.querySelectorAll('fieldset.list'));
    const control = (section, what) => $(section.id.replace(/list$/, '') + what);

    function keeplists() {
        const kept = {};
        for (const [id, e] of Object.entries(editors)) kept[id] = e.records;
        try {
            localStorage.setItem(liststore, JSON.stringify(kept));
            masuwakuwithdraw(storagefull('中段・下段の一覧'));
        } catch (e) {
            // No storage here: the lists last as long as the page.
            storagefailed(e, '中段・下段の一覧');
        }
    }

    // The core takes as many records as a list holds, and of each its fields' strings.
    function recordsof(kept) {
        return Array.isArray(kept) ? kept.filter(Array.isArray) : [];
    }

    function loadlists() {
        let kept = {};
        try {
            kept = JSON.parse(localStorage.getItem(liststore) || '{}') || {};
        } catch (e) {
            kept = {};
        }
        for (const section of listsections()) {
            const fields = Number(section.dataset.fields);
            editors[section.id] = new masuwakulists.editor(core, recordsof(kept[section.id]), fields);
            showlist(section);
        }
    }

    // The number, and the picker: every record as text (never markup), the record shown chosen.
    function showlist(section) {
        const e = editors[section.id];
        control(section, 'rec').textContent = e.label();
        const options = e.boxes().map((text, i) => new Option((i + 1) + '　' + text, String(i + 1)));
        if (e.recno === 0) options.unshift(new Option('（選んでいません）', '0'));
        if (e.recno > e.reccount) options.push(new Option(e.recno + '　（新規）', String(e.recno)));
        const pick = control(section, 'pick');
        pick.replaceChildren(...options);
        pick.value = String(e.recno);
    }

    const boxof = (section) => $(section.dataset.box);

    // The record shown into the box and onto the sheet.
    function showrecord(section) {
        boxof(section).value = editors[section.id].shown();
        showlist(section);
        later();
    }

    function tell(section, text) {
        control(section, 'note').textContent = text;
    }

    const shownote = (section) => {
        const e = editors[section.id];
        return e.recno + '件目の' + section.dataset.word + 'です（全' + e.reccount + '件）。';
    };

    // A question with はい and いいえ, in a modal dialog of the page: true for はい. Escape is
    // いいえ; the focus goes to the answer named first and comes back where it was.
    function ask(text, focusyes) {
        const dialog = $('ask');
        $('asktext').textContent = text;
        dialog.returnValue = '';
        return new Promise((resolve) => {
            dialog.addEventListener('close', () => resolve(dialog.returnValue === 'yes'), {once: true});
            dialog.showModal();
            $(focusyes ? 'askyes' : 'askno').focus();
        });
    }
    $('askyes').addEventListener('click', () => $('ask').close('yes'));
    $('askno').addEventListener('click', () => $('ask').close('no'));

    function back(section) {
        const e = editors[section.id];
        if (!e.back(boxof(section).value)) {
            tell(section, 'これより前の' + section.dataset.word + 'はありません。');
            return;
        }
        keeplists();
        showrecord(section);
        tell(section, shownote(section));
    }

    async function forward(section) {
        const e = editors[section.id];
        const step = e.forward(boxof(section).value);
        keeplists();
        showlist(section);
        if (step === 'limit') {
            tell(section, '一覧は' + e.limit + '件までです。');
            return;
        }
        if (step === 'moved') {
            showrecord(section);
            tell(section, shownote(section));
            return;
        }
        if (!(await ask('新規に' + section.dataset.word + 'を追加登録しますか？', true))) {
            tell(section, '追加しませんでした。');
            return;
        }
        e.begin();
        showrecord(section);
        boxof(section).focus();
        tell(section, e.recno + '件目に新しい' + section.dataset.word + 'を入力して下さい。');
    }

    function jump(section) {
        const e = editors[section.id];
        e.jump(boxof(section).value, Number(control(section, 'pick').value));
        keeplists();
        showrecord(section);
        tell(section, shownote(section));
    }

    async function remove(section) {
        const e = editors[section.id];
        const word = section.dataset.word;
        if (e.recno < 1 || e.adding()) {
            tell(section, '削除する' + word + 'がありません。');
            return;
        }
        const n = e.recno;
        if (!(await ask(n + '件目の' + word + 'を一覧から削除しますか？', false))) {
            tell(section, '削除しませんでした。');
            return;
        }
        e.remove();
        keeplists();
        showrecord(section);
        tell(section, n + '件目の' + word + 'を削除しました（全' + e.reccount + '件）。');
    }

    async function openlist(section, file) {
        const e = editors[section.id];
        const read = core.readlist(new Uint8Array(await file.arrayBuffer()), e.fields, file.name);
        e.opened(read.records);
        keeplists();
        showrecord(section);
        tell(section, read.notice || file.name + '（' + read.records.length + '件）');
    }

    // The box into the record shown, then the list as its file, handed to the browser to save.
    function savelist(section) {
        const e = editors[section.id];
        if (e.store(boxof(section).value)) keeplists();
        showlist(section);
        const made = core.writelist(e.records, e.fields);
        if (!made.ok) {
            tell(section, made.words);
            return;
        }
        const url = URL.createObjectURL(new Blob([made.bytes], {type: 'text/csv'}));
        const link = document.createElement('a');
        link.href = url;
        link.download = section.dataset.file;
        link.hidden = true;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 1000);
        tell(section, section.dataset.file + 'を保存します（' + e.reccount + '件）。');
    }

    for (const section of listsections()) {
        // The lists come with the core: until then the buttons do nothing.
        const ready = (f) => () => editors[section.id] && f(section);
        control(section, 'back').addEventListener('click', ready(back));
        control(section, 'forward').addEventListener('click', ready(forward));
        control(section, 'pick').addEventListener('change', ready(jump));
        control(section, 'delete').addEventListener('click', ready(remove));
        control(section, 'save').addEventListener('click', ready(savelist));
        control(section, 'open').addEventListener('change', (ev) => {
            if (ev.target.files.length && editors[section.id]) openlist(section, ev.target.files[0]);
            ev.target.value = '';
        });
    }

    $('forget').addEventListener('click', () => {
        // An address still to be written would keep the settings again after this.
        addressnow();
        try {
            localStorage.removeItem(storekey);
            localStorage.removeItem(liststore);
        } catch (e) {
            // Nothing was kept.
        }
        // Before the core the lists are not there yet.
        for (const section of listsections().filter((s) => editors[s.id])) {
            editors[section.id] = new masuwakulists.editor(core, [], editors[section.id].fields);
            showlist(section);
            tell(section, '');
        }
        masuwakudocuments.forget();
        $('forgotten').textContent = '記憶した設定と一覧、下書きを消しました。';
    });

    // Fields of a draft, a file or a document (the core's keys, as strings) into the form.
    function applyfields(f) {
        if ('layout' in f) {
            choose('layout', f.layout);
            layoutchanged();
        }
        for (const key of ['format', 'bind', 'direction', 'style', 'color']) {
            if (key in f) choose(key, f[key]);
        }
        for (const key of ['cell', 'width', 'shift', 'number']) {
            if (key in f) $(key).value = f[key];
        }
        if ('marks' in f) choose('marks', f.marks);
        if ('titlemark' in f) $('titlemark').checked = f.titlemark === '1';
        if ('bodymark' in f) $('bodymark').checked = f.bodymark === '1';
        for (const key of ['title', 'school', 'heading', 'class', 'name', 'body']) {
            if (key in f) $(key).value = f[key]; // as text, never as markup
        }
        for (const key of ['face', 'practice']) {
            if (key in f) waiting[key] = f[key];
        }
        if ('rule' in f) waiting.rule = f.rule ? f.rule.split('\n') : [];
        if ('roster' in f) {
            roster = f.roster;
            rostername = roster ? f.rosterfile || '名簿' : '';
            rostercolumn = Number(f.rostercolumn) || 0;
        }
        if ('classset' in f) $('classset').checked = roster !== '' && f.classset === '1';
        if ('byhand' in f) {
            numberedbyhand = f.byhand === '1';
            $('numbered').checked = f.numbered === '1';
        }
        if (table) buildform();
    }

    readaddress(location.search || storedsettings());
    masuwakudocuments.start({
        core: () => core,
        fields: () => Object.assign(options(), {roster, rosterfile: rostername, rostercolumn, classset: $('classset').checked}),
        set: applyfields,
        redraw,
    });
    redraw();
    // The core: fetched where the page is served, compiled as it arrives; opened from a folder,
    // where nothing can be fetched, from the script that carries it.
    function corebytes() {
        return new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.src = 'corewasm.js';
            script.onload = () => resolve(Uint8Array.from(atob(globalThis.masuwakuwasm), (c) => c.charCodeAt(0)));
            script.onerror = reject;
            document.head.appendChild(script);
        });
    }
    const local = location.protocol === 'file:';
    if (typeof WebAssembly === 'undefined') {
        corefailed('このブラウザでは WebAssembly が使えないため、原稿用紙を作れません。' +
            'WebAssembly の使える新しいブラウザで開いて下さい。');
    } else {
        (async () => masuwakucore.load(local ? corebytes() : fetch('core.wasm')))()
            .then((c) => {
                core = c;
                fetchfaces();
                table = core.options();
                buildform();
                redraw();
                // The lists' pickers after the first sheet, which does not need them.
                loadlists();
                // Ready once the faces the sheets ask for are known to the page.
                return schoolfaces;
            }).then(() => {
                document.body.dataset.ready = '1';
            }, () => corefailed('原稿用紙を作るプログラムを読み込めませんでした。ページを読み込み直して下さい。'));
    }

    // Served, a service worker keeps the page for offline use. A new build's worker waits
    // until the page that runs the old one is reloaded through the button.
    function offerupdate(worker) {
        const note = $('update');
        note.hidden = false;
        $('reload').onclick = () => {
            navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
            worker.postMessage('update');
        };
    }
    if (!local && 'serviceWorker' in navigator) {
        window.addEventListener('load', () => {
            navigator.serviceWorker.register('sw.js').then((registration) => {
                if (registration.waiting && navigator.serviceWorker.controller) offerupdate(registration.waiting);
                registration.addEventListener('updatefound', () => {
                    const worker = registration.installing;
                    worker.addEventListener('statechange', () => {
                        if (worker.state === 'installed' && navigator.serviceWorker.controller) offerupdate(worker);
                    });
                });
                document.body.dataset.worker = '1';
            }, () => {
                // No worker here (a private window may refuse it): the page works online.
            });
        });
    }
})();

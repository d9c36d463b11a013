// The pupil's writing on this device and in files: the draft kept in the browser's storage as
// one types (never in the address), the question before leaving while it is not saved to a
// file, 本文 opened and saved as a text file, and the document of the windows (JSON) opened and
// saved. The core reads and writes the files as the program does; this part only moves bytes.
//   masuwakudocuments.start(app): app.core() the loaded core or null, app.fields() the page's
//   request (options, roster, rosterfile, classset), app.set(fields) puts fields into the form,
//   app.redraw() draws them.
(function (root) {
    'use strict';

    const $ = (id) => document.getElementById(id);
    const draftkey = 'masuwaku-draft';
    const beforekey = 'masuwaku-draft-before'; // the draft a link or a file replaced
    const pupilkeys = ['heading', 'class', 'name', 'body'];

    let app = null;
    let unsaved = false; // changed since the last save to a file
    let forgotten = false; // the drafts were cleared: nothing is kept until the next change
    let timer = 0;
    let storageproblem = '';
    let bodyfile = '本文.txt';
    let bodyformat = 0; // how the body's file is written (the core's number): a new one UTF-8
    let documentfile = '作文.json';

    // Said in the page's alert when there is one, otherwise under the body.
    function alertof(text) {
        if (typeof root.masuwakualert === 'function') {
            root.masuwakualert(text);
        } else {
            $('warning').textContent = text;
        }
    }

    function tell(text) {
        $('filenote').textContent = text;
    }

    // The texts a link carries, or null when it carries none.
    function linktexts(query) {
        const q = new URLSearchParams(query);
        if (!pupilkeys.some((key) => q.get(key))) return null;
        const out = {};
        for (const key of pupilkeys) out[key] = q.get(key) || '';
        return out;
    }

    function read(key) {
        try {
            const kept = JSON.parse(localStorage.getItem(key) || 'null');
            return kept && typeof kept === 'object' ? kept : null;
        } catch (e) {
            return null;
        }
    }

    function write(key, value) {
        try {
            localStorage.setItem(key, JSON.stringify(value));
            if (storageproblem) {
                if (typeof root.masuwakuwithdraw === 'function') root.masuwakuwithdraw(storageproblem);
                storageproblem = '';
                app.redraw();
            }
            return true;
        } catch (e) {
            // A full storage must be said: the writing would be lost with the tab.
            storageproblem = e && e.name === 'QuotaExceededError'
                ? '下書きをこの端末に保存できません（ブラウザの保存できる量を超えました）。「本文を保存」か「文書を保存」でファイルに保存して下さい。'
                : '下書きをこの端末に保存できません（このブラウザでは保存が止められています）。「本文を保存」か「文書を保存」でファイルに保存して下さい。';
            alertof(storageproblem);
            return false;
        }
    }

    function current() {
        const f = app.fields();
        return {heading: f.heading, class: f.class, name: f.name, body: f.body,
            roster: f.roster, rosterfile: f.rosterfile, rostercolumn: f.rostercolumn, classset: Boolean(f.classset),
            bodyfile, bodyformat, unsaved};
    }

    const blank = (d) => !d || (!d.heading && !d.class && !d.name && !d.body && !d.roster);

    // The draft now: kept, or nothing kept while there is nothing written.
    function savenow() {
        clearTimeout(timer);
        timer = 0;
        if (!app || forgotten) return;
        const d = current();
        if (blank(d) && blank(read(draftkey))) return;
        write(draftkey, d);
    }

    // Typing keeps the draft half a second after the last key; leaving keeps it at once.
    function changed() {
        unsaved = true;
        forgotten = false;
        clearTimeout(timer);
        timer = setTimeout(savenow, 500);
    }

    function put(d) {
        app.set({heading: d.heading || '', class: d.class || '', name: d.name || '', body: d.body || '',
            roster: d.roster || '', rosterfile: d.rosterfile || '', rostercolumn: String(d.rostercolumn || 0),
            classset: d.classset ? '1' : '0'});
        bodyfile = d.bodyfile || '本文.txt';
        bodyformat = Number(d.bodyformat) || 0;
    }

    // A draft about to be replaced by a link's or a file's text stays one step back.
    function keepbefore() {
        // The last keys, still waiting for their half second, go into the draft kept back.
        if (timer) savenow();
        forgotten = false;
        const d = read(draftkey);
        if (!blank(d) && write(beforekey, d)) $('restore').hidden = false;
    }

    function restore() {
        const d = read(beforekey);
        if (!d) return;
        keepbefore();
        put(d);
        unsaved = Boolean(d.unsaved);
        write(draftkey, current());
        app.redraw();
        tell('前の下書きに戻しました。');
    }

    // The bytes handed to the browser as a file to keep.
    function download(bytes, name, type) {
        const url = URL.createObjectURL(new Blob([bytes], {type}));
        const link = document.createElement('a');
        link.href = url;
        link.download = name;
        link.hidden = true;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 1000);
    }

    async function openbody(file) {
        const core = app.core();
        if (!core) {
            tell('原稿用紙を準備しています。少し待ってから開いて下さい。');
            return;
        }
        const made = core.readtext(new Uint8Array(await file.arrayBuffer()));
        if (!made.ok) {
            tell('本文のファイルを読めませんでした。\n' + file.name + '\n' + made.why);
            return;
        }
        keepbefore();
        app.set({body: made.text});
        bodyfile = file.name;
        bodyformat = made.format;
        unsaved = false;
        savenow();
        app.redraw();
        tell(file.name + 'を開きました。');
    }

    // The body as its file was written, its encoding and line ends (a new one UTF-8 with LF), as
    // the program saves it; what that encoding cannot hold is asked about, and saved in UTF-8.
    function savebody() {
        const core = app.core();
        if (!core) {
            tell('原稿用紙を準備しています。少し待ってから保存して下さい。');
            return;
        }
        const body = app.fields().body;
        let made = core.writetext(body, bodyformat);
        if (!made.ok) {
            if (!confirm('「' + made.character + '」は' + made.encoding + 'で保存できません。UTF-8で保存しますか？')) return;
            made = core.writetext(body, bodyformat, true);
            if (!made.ok) return;
        }
        download(made.bytes, bodyfile, 'text/plain');
        bodyformat = made.format;
        unsaved = false;
        forgotten = false;
        savenow();
        tell(bodyfile + 'を保存します。');
    }

    async function opendocument(file) {
        const core = app.core();
        if (!core) {
            tell('原稿用紙を準備しています。少し待ってから開いて下さい。');
            return;
        }
        const made = core.opendocument(new Uint8Array(await file.arrayBuffer()), file.name);
        if (!made.ok) {
            tell(made.why);
            return;
        }
        keepbefore();
        app.set(made.fields);
        documentfile = file.name;
        bodyformat = 0;
        unsaved = false;
        savenow();
        app.redraw();
        tell(file.name + 'を開きました。');
    }

    function savedocument() {
        const core = app.core();
        if (!core) return;
        const made = core.savedocument(app.fields());
        if (!made.ok) {
            tell('文書を保存できませんでした。\n' + documentfile + '\n設定の値が正しくありません（' + made.key + '）');
            return;
        }
        download(new TextEncoder().encode(made.text), documentfile, 'application/json');
        unsaved = false;
        forgotten = false;
        savenow();
        tell(documentfile + 'を保存します。');
    }

    function chosen(input, open) {
        input.addEventListener('change', () => {
            if (input.files.length) open(input.files[0]);
            input.value = '';
        });
    }

    // Called once the form holds the address's settings (and a link's texts): the draft comes
    // back unless a link brought texts of its own, which then become the draft.
    function start(given) {
        app = given;
        const link = linktexts(location.search);
        const kept = read(draftkey);
        if (link) {
            keepbefore();
            savenow();
        } else if (kept) {
            put(kept);
            unsaved = Boolean(kept.unsaved);
        }
        $('restore').hidden = !read(beforekey);
        const form = $('panel');
        form.addEventListener('input', (e) => {
            if (pupilkeys.includes(e.target.id) || ['classset', 'rostercolumn'].includes(e.target.id)) changed();
        });
        window.addEventListener('pagehide', savenow);
        document.addEventListener('visibilitychange', () => {
            if (document.visibilityState === 'hidden') savenow();
        });
        window.addEventListener('beforeunload', (e) => {
            savenow();
            if (!unsaved) return;
            e.preventDefault();
            e.returnValue = '';
        });
        chosen($('bodyopen'), openbody);
        chosen($('documentopen'), opendocument);
        $('bodysave').addEventListener('click', savebody);
        $('documentsave').addEventListener('click', savedocument);
        $('restore').addEventListener('click', restore);
    }

    // 記憶した設定を消す: the drafts go too, and nothing is kept again until the next change.
    function forget() {
        clearTimeout(timer);
        timer = 0;
        try {
            localStorage.removeItem(draftkey);
            localStorage.removeItem(beforekey);
        } catch (e) {
            // Nothing was kept.
        }
        forgotten = true;
        $('restore').hidden = true;
    }

    root.masuwakudocuments = {
        start,
        changed,
        forget,
        linktexts,
        problem: () => storageproblem,
    };
})(globalThis);

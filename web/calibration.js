// 印刷の調整 in the page: the calibration sheet printed from the core, a ruler's measures of it
// turned by the core into a correction, kept for this device and applied to every print here:
// each sheet scaled about the paper's top-left corner by X % across and Y % down, then shifted
// DX mm right and DY mm down (style.css reads it as --correction).
(function () {
    'use strict';

    const $ = (id) => document.getElementById(id);
    const key = 'masuwaku-correction';
    const measures = ['squarewidth', 'squareheight', 'linelength', 'left', 'top', 'right', 'bottom'];
    const page = () => window.masuwakupage;
    const core = () => (page() ? page().core() : null);

    function stored() {
        try {
            return localStorage.getItem(key) || '';
        } catch (e) {
            return '';
        }
    }

    function store(text) {
        try {
            if (text) localStorage.setItem(key, text);
            else localStorage.removeItem(key);
        } catch (e) {
            if (window.masuwakualert) window.masuwakualert('印刷の調整を記憶できませんでした。');
        }
    }

    // The kept correction as the core reads it ({ok, correction, words}); a value edited by hand
    // beyond the range is not used.
    function kept() {
        const text = stored();
        if (!text || !core()) return null;
        const read = core().correction({correction: text});
        return read.ok ? read : null;
    }

    // "X,Y,DX,DY" as the print's transform; none for nothing.
    function apply(text) {
        const body = document.body;
        if (!text) {
            body.style.removeProperty('--correction');
            return;
        }
        const [x, y, dx, dy] = text.split(',').map(Number);
        body.style.setProperty('--correction',
            'translate(' + dx + 'mm, ' + dy + 'mm) scale(' + x / 100 + ', ' + y / 100 + ')');
    }

    function applykept() {
        const read = kept();
        apply(read ? read.correction : '');
        $('calkept').textContent = read ? read.words : 'なし';
        $('calreset').disabled = !read;
    }

    // What a teacher types: full-width digits and point as well.
    function halfwidth(text) {
        return text.trim().replace(/[０-９．－]/g, (c) =>
            c === '．' ? '.' : c === '－' ? '-' : String.fromCharCode(c.charCodeAt(0) - 0xFF10 + 48));
    }

    let made = null; // the correction the measures give, until この調整を使う keeps it
    function measure() {
        made = null;
        if (!core()) return;
        const fields = Object.assign({}, page().options());
        for (const m of measures) {
            const value = halfwidth($('cal-' + m).value);
            if (value) fields[m] = value;
        }
        const answer = core().correction(fields);
        if (answer.ok) made = answer.correction;
        $('calresult').textContent = answer.ok ? 'この値での調整：' + answer.words : answer.words;
        $('calkeep').disabled = !made;
    }

    // The calibration sheet of the form's paper, printed through a correction or none.
    function printsheet(correction) {
        if (!core()) return;
        const text = core().calibrationsheet(Object.assign({}, page().options()));
        if (!text) return;
        const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
        const svg = document.importNode(doc.documentElement, true);
        // Half a millimetre short of the paper, as the sheets: no second page after it.
        const height = parseFloat(svg.getAttribute('height'));
        svg.style.height = (height - 0.5) + 'mm';
        svg.style.display = 'block';
        svg.setAttribute('preserveAspectRatio', 'xMidYMin slice');
        $('calibrationsheet').replaceChildren(svg);
        document.body.dataset.calibrating = '1';
        apply(correction);
        window.print();
    }

    window.addEventListener('afterprint', () => {
        if (!document.body.dataset.calibrating) return;
        delete document.body.dataset.calibrating;
        applykept();
    });

    function start() {
        $('calibrationopen').addEventListener('click', () => {
            applykept();
            measure();
            $('calibration').showModal();
        });
        $('calclose').addEventListener('click', () => $('calibration').close());
        $('calprint').addEventListener('click', () => printsheet(''));
        $('calcheck').addEventListener('click', () => {
            const read = kept();
            printsheet(read ? read.correction : '');
        });
        $('calkeep').addEventListener('click', () => {
            if (!made) return;
            store(made);
            applykept();
        });
        $('calreset').addEventListener('click', () => {
            store('');
            for (const m of measures) $('cal-' + m).value = '';
            applykept();
            measure();
        });
        for (const m of measures) $('cal-' + m).addEventListener('input', measure);
        // The core comes a moment after the page (app.js marks the body ready): the kept
        // correction applies from then on.
        if (core()) {
            applykept();
        } else {
            const ready = new MutationObserver(() => {
                if (!core()) return;
                ready.disconnect();
                applykept();
            });
            ready.observe(document.body, {attributes: true, attributeFilter: ['data-ready']});
        }
    }

    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
    else start();
})();

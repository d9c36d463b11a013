// The page printed by each engine a school's devices use, with nothing set by hand: Chromium and
// Firefox ESR through puppeteer-core (Firefox over WebDriver BiDi), and WebKitGTK, the engine of
// every iPad browser, under an X server of its own. Each must find the paper in the unnamed @page,
// print one page a sheet and put the rules where the program's own PDF has them.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const {pathToFileURL} = require('node:url');
const {site: folder, serve, browser, open, firefox, pagesize, pdfsizes, pdfrules, exportpdf, xvfb, webkitprint} =
    require('./support.js');

// 390 paragraphs of one character: a line each (the indent and the character), so twenty sheets
// of 20 lines whether the body starts on line 1 or up to ten lines lower.
const twenty = 'あ\n'.repeat(390);

// The sheets printed: the command line's options, as the page's address has them too. The B5
// sheet is printed from the page opened straight from its folder (file://), where it sets its
// paper another way.
const cases = [
    {paper: 'B4 landscape', size: [364, 257], options: ['--style', 'solid'], body: twenty, sheets: 20},
    {paper: 'A4 portrait', size: [210, 297], sheets: 1,
        options: ['--layout', 'a4', '--cell', '12', '--style', 'solid', '--bind', 'left']},
    {paper: 'B5 portrait (file://)', size: [182, 257], sheets: 1, folder: true,
        options: ['--layout', 'b5', '--cell', '9', '--style', 'solid', '--width', '2', '--bind', 'right']},
];

function queryof({options, body}) {
    const query = [];
    for (let i = 0; i < options.length; i += 2) query.push(options[i].slice(2) + '=' + encodeURIComponent(options[i + 1]));
    if (body !== undefined) query.push('body=' + encodeURIComponent(body));
    return query.join('&');
}

const has = (command) => {
    try {
        execFileSync('sh', ['-c', `command -v ${command}`], {stdio: 'ignore'});
        return true;
    } catch {
        return false;
    }
};

// Through puppeteer-core: each page opened with its query, its @page size read from the CSSOM
// and its PDF as the browser's own print makes it, at the size the CSS asks for.
function puppeteered(launch) {
    let b;
    return {
        start: async () => {
            b = await launch();
        },
        printall: async (pages) => {
            const out = [];
            for (const [base, query] of pages) {
                const page = await open(b, base, query);
                try {
                    const size = await page.evaluate(pagesize);
                    const sheets = await page.$$eval('#sheets > svg', (s) => s.length);
                    const pdf = await page.pdf({preferCSSPageSize: true, printBackground: true});
                    out.push({size, sheets, pdf});
                } finally {
                    await page.close();
                }
            }
            return out;
        },
        stop: async () => {
            if (b) await b.close();
        },
    };
}

// WebKitGTK through webkitprint.py, all pages in one run, on an Xvfb of its own.
function webkit() {
    let x;
    let dir;
    return {
        start: async () => {
            dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-webkit-'));
            x = await xvfb();
        },
        printall: async (pages) => {
            const files = pages.map((p, i) => path.join(dir, `${i + 1}.pdf`));
            const made = await webkitprint(x.display, pages.map(([base, query], i) => [base + 'index.html?' + query, files[i]]));
            return made.map(({size, sheets}, i) => ({size, sheets, pdf: fs.readFileSync(files[i])}));
        },
        stop: async () => {
            if (x) await x.close();
            if (dir) fs.rmSync(dir, {recursive: true, force: true});
        },
    };
}

const webkitthere = () => {
    try {
        execFileSync('/usr/bin/python3', ['-c', "import gi; gi.require_version('Gtk', '3.0'); gi.require_version('WebKit2', '4.1')"],
            {stdio: 'ignore'});
        return true;
    } catch {
        return false;
    }
};

const engines = [
    {name: 'Chromium', missing: !fs.existsSync('/usr/bin/chromium') && 'Chromium is not installed (/usr/bin/chromium)',
        make: () => puppeteered(browser)},
    {name: 'Firefox ESR', missing: !fs.existsSync('/usr/bin/firefox-esr') && 'Firefox ESR is not installed (/usr/bin/firefox-esr)',
        make: () => puppeteered(firefox)},
    {name: 'WebKitGTK',
        missing: (!has('Xvfb') && 'Xvfb is not installed') || (!webkitthere() && 'WebKitGTK 4.1 for Python is not installed'),
        make: webkit},
];

// The rules of the program's PDF of each case, page by page, found once for all engines.
const natives = new Map();
const nativerules = (c, page) => {
    if (!natives.has(c)) natives.set(c, {pdf: exportpdf(c.options, c.body), pages: new Map()});
    const made = natives.get(c);
    if (!made.pages.has(page)) made.pages.set(page, pdfrules(made.pdf, page));
    return made.pages.get(page);
};

const within = (a, b, tolerance) => a.length === b.length && a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
const shown = (size) => size.map((v) => v.toFixed(2)).join(' × ') + ' mm';

for (const {name, missing, make} of engines) {
    test(`the page printed by ${name}`, {skip: missing}, async (t) => {
        const site = await serve();
        const engine = make();
        // Every case printed once, when a check first asks.
        let printed;
        const print = async (c) => {
            printed ??= engine.printall(cases.map((c) => [c.folder ? pathToFileURL(folder).href + '/' : site.base, queryof(c)]));
            return (await printed)[cases.indexOf(c)];
        };
        try {
            await engine.start();

            await t.test('asks for the paper of the layout in the unnamed @page and prints on it', async (st) => {
                const all = [];
                for (const c of cases) {
                    const {size, pdf} = await print(c);
                    const pages = pdfsizes(pdf);
                    st.diagnostic(`${name}, ${c.paper}: @page ${size ? shown(size) : 'without a size'}, ` +
                        `PDF pages ${[...new Set(pages.map(shown))].join(', ')}`);
                    all.push([c, size, pages]);
                }
                for (const [c, size, pages] of all) {
                    assert.ok(size, `${c.paper}: the unnamed @page has no size`);
                    assert.ok(within(size, c.size, 0.5), `${c.paper}: the unnamed @page asks for ${shown(size)}`);
                    assert.ok(pages.length > 0, c.paper);
                    for (const p of pages) assert.ok(within(p, c.size, 0.5), `${c.paper}: a page of ${shown(p)}`);
                }
            });

            await t.test('prints one page a sheet, no blank page between', async (st) => {
                const all = [];
                for (const c of cases) {
                    const {sheets, pdf} = await print(c);
                    const pages = pdfsizes(pdf).length;
                    st.diagnostic(`${name}, ${c.paper}: ${sheets} sheets shown, ${pages} pages printed`);
                    all.push([c, sheets, pages]);
                }
                for (const [c, sheets, pages] of all) {
                    assert.equal(sheets, c.sheets, `${c.paper}: sheets shown`);
                    assert.equal(pages, c.sheets, `${c.paper}: pages printed for ${c.sheets} sheets`);
                }
            });

            await t.test('prints the rules within 0.2 mm of the program\'s PDF', async (st) => {
                let worst = 0;
                for (const c of cases) {
                    const {pdf} = await print(c);
                    // The first sheet, and the last one, which a page drifting a little per
                    // sheet would show.
                    for (const page of c.sheets > 1 ? [1, c.sheets] : [1]) {
                        const ours = pdfrules(pdf, page);
                        const theirs = nativerules(c, page);
                        const what = `${c.paper}, ${c.options.join(' ')}, page ${page}`;
                        assert.ok(theirs.columns.length > 10 && theirs.rows.length >= 2, what);
                        for (const side of ['columns', 'rows']) {
                            const [a, b] = [ours[side], theirs[side]];
                            assert.equal(a.length, b.length, `${what}: ${side} at ${a.map((v) => v.toFixed(2))} / ${b.map((v) => v.toFixed(2))}`);
                            a.forEach((at, i) => {
                                worst = Math.max(worst, Math.abs(at - b[i]));
                                assert.ok(Math.abs(at - b[i]) <= 0.2, `${what}: a rule of the ${side} at ${at.toFixed(3)} mm, the program's at ${b[i].toFixed(3)} mm`);
                            });
                        }
                    }
                }
                st.diagnostic(`${name}: the rules lie at most ${worst.toFixed(3)} mm from the program's`);
            });
        } finally {
            await Promise.allSettled([printed]);
            await engine.stop();
            await site.close();
        }
    });
}

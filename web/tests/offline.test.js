// The built folder as an installable, offline page: its manifest and icons, the service worker
// that keeps it, the core fetched as WebAssembly where served and read from a script from a
// folder, the folder holding only what the page uses, and the Mincho's pieces covering exactly
// the characters the page checks a composition against.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const test = require('node:test');
const {site, serve, browser, open} = require('./support.js');

// Every file of a folder, as paths relative to it with forward slashes.
function filesof(folder) {
    return fs.readdirSync(folder, {recursive: true})
        .filter((f) => fs.statSync(path.join(folder, f)).isFile())
        .map((f) => f.split(path.sep).join('/')).sort();
}

const read = (f) => fs.readFileSync(path.join(site, f), 'utf8');

// The precache list the build wrote into the worker.
function precache(folder) {
    const m = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8').match(/^const build = (\{.*\});$/m);
    return JSON.parse(m[1].replace(/(\w+):/g, '"$1":'));
}

// The width and height a PNG's header gives.
function pngsize(file) {
    const b = fs.readFileSync(file);
    assert.deepEqual([...b.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], file);
    assert.equal(b.toString('latin1', 12, 16), 'IHDR');
    return [b.readUInt32BE(16), b.readUInt32BE(20)];
}

// The @font-face rules of the built style sheet: family, file and the code points of its range
// (none when it has no unicode-range).
function faces() {
    const css = read('style.css');
    return [...css.matchAll(/@font-face\s*\{([^}]*)\}/g)].map(([, rule]) => {
        const family = rule.match(/font-family:\s*"([^"]+)"/)[1];
        const file = rule.match(/url\("([^"]+)"\)/)[1];
        const display = rule.match(/font-display:\s*([\w-]+)/)[1];
        const range = rule.match(/unicode-range:\s*([^;]+);/);
        const points = [];
        if (range) {
            for (const part of range[1].split(',')) {
                const [a, b] = part.trim().replace(/^U\+/i, '').split('-').map((h) => parseInt(h, 16));
                for (let cp = a; cp <= (b === undefined ? a : b); ++cp) points.push(cp);
            }
        }
        return {family, file, display, points};
    });
}

test('the built folder', async (t) => {
    await t.test('holds only what the page, its worker or its manifest uses', () => {
        const files = filesof(site);
        assert.ok(!files.some((f) => f.startsWith('obj/') || /\.(o|d)$/.test(f)), files.join(' '));
        // What the page names: its markup, its style sheets (the school faces' naming their
        // pieces beside it, in fonts/), its script, and the manifest.
        const schoolfaces = read('fonts/faces.css').replace(/url\("([^"]+)"\)/g, 'url("fonts/$1")');
        const named = [read('index.html'), read('style.css'), schoolfaces, read('app.js'), read('manifest.webmanifest')].join('\n');
        const unused = files.filter((f) => !['index.html', 'fonts/COPYRIGHT'].includes(f) && !named.includes('"' + f + '"') &&
            !named.includes("'" + f + "'"));
        assert.deepEqual(unused, []);
        // The worker keeps every file a served page may ask for: all but itself, the script for a
        // page opened from a folder, the licence, and the school faces' pieces (kept once used).
        const build = precache(site);
        assert.match(build.version, /^[0-9a-f]{16}$/);
        const faces = files.filter((f) => /^fonts\/(kyokasho|ud)-/.test(f));
        assert.ok(faces.length >= 2, files.join(' '));
        assert.deepEqual(build.files.slice().sort(),
            files.filter((f) => !['sw.js', 'corewasm.js', 'fonts/COPYRIGHT'].includes(f) && !faces.includes(f)));
    });

    await t.test('its Mincho pieces cover exactly the characters the page checks against', () => {
        const cover = new Set();
        globalThis.masuwakucover = undefined;
        new Function(read('fonts/cover.js'))();
        for (const ch of globalThis.masuwakucover) cover.add(ch.codePointAt(0));
        const mincho = faces().filter((f) => f.family === 'ＭＳ 明朝');
        assert.ok(mincho.length >= 3, 'the Mincho comes in pieces');
        // What each piece's own font holds, read by the subsetter's library.
        const held = JSON.parse(execFileSync('/usr/bin/python3', ['-c',
            'import json,sys\nfrom fontTools.ttLib import TTFont\n' +
            'print(json.dumps([sorted(TTFont(f).getBestCmap()) for f in sys.argv[1:]]))',
            ...mincho.map((f) => path.join(site, f.file))], {encoding: 'utf8', maxBuffer: 1 << 24}));
        const union = new Set();
        mincho.forEach((face, i) => {
            assert.notEqual(face.display, 'block', face.file);
            assert.ok(face.points.length > 0, face.file);
            for (const cp of face.points) {
                assert.ok(!union.has(cp), `U+${cp.toString(16)} in two pieces`);
                union.add(cp);
            }
            const has = new Set(held[i]);
            assert.deepEqual(face.points.filter((cp) => !has.has(cp)), [], face.file);
        });
        assert.deepEqual([...union].sort((a, b) => a - b), [...cover].sort((a, b) => a - b));
        // Kana and the first grade's kanji are not in the same piece as a rare kanji.
        const pieceof = (ch) => mincho.find((f) => f.points.includes(ch.codePointAt(0))).file;
        assert.equal(pieceof('あ'), pieceof('ア'));
        assert.notEqual(pieceof('山'), pieceof('鬱'));
        assert.notEqual(pieceof('山'), pieceof('朕'));
    });

    await t.test('has a manifest with its icons at their sizes', () => {
        const html = read('index.html');
        const link = html.match(/<link rel="manifest" href="([^"]+)">/);
        assert.ok(link, 'the page links its manifest');
        const m = JSON.parse(read(link[1]));
        assert.equal(m.name, '原稿用紙自動作成 Masuwaku');
        assert.equal(m.short_name, 'Masuwaku');
        assert.equal(m.start_url, '.');
        assert.equal(m.scope, '.');
        assert.equal(m.display, 'standalone');
        assert.equal(m.lang, 'ja');
        assert.match(m.theme_color, /^#[0-9a-f]{6}$/);
        assert.match(m.background_color, /^#[0-9a-f]{6}$/);
        const sizes = m.icons.map((icon) => {
            assert.equal(icon.type, 'image/png');
            const [w, h] = pngsize(path.join(site, icon.src));
            assert.equal(icon.sizes, `${w}x${h}`, icon.src);
            return w;
        });
        assert.deepEqual(sizes.sort((a, b) => a - b), [192, 512]);
        // Its policy lets the page fetch its own manifest, worker and core, and nothing else.
        const csp = html.match(/http-equiv="Content-Security-Policy" content="([^"]+)"/)[1];
        for (const d of ["manifest-src 'self'", "worker-src 'self'", "connect-src 'self'", "default-src 'none'"]) {
            assert.ok(csp.split(/;\s*/).includes(d), d);
        }
    });
});

test('the core leaves unwritten the sheets a page shows as they are', async () => {
    const masuwakucore = require('../mwcore.js');
    const core = await masuwakucore.load(fs.readFileSync(path.join(site, 'core.wasm')));
    // Three 400 sheets, the last holding the end of the body: a character added at the end
    // changes the last sheet alone; one at the start moves every line after it. The body repeats
    // 21 characters, so that no two lines of 20 cells are alike.
    const body = 'あいうえおかきくけこさしすせそたちつてとな'.repeat(43);
    const first = core.run({body});
    assert.equal(first.sheets.length, 3);
    assert.ok(first.keys.every((k) => /^[0-9a-f]{16}$/.test(k)));
    assert.equal(new Set(first.keys).size, 3);
    const cases = [
        ['the same text', {body}, [false, false, false]],
        ['a character at the end', {body: body + 'ん'}, [false, false, true]],
        ['a character at the start', {body: 'ん' + body}, [true, true, true]],
        ['another colour of the rules', {body, color: 'blue'}, [true, true, true]],
        ['a heading', {body, heading: '春'}, [true, true, true]],
    ];
    for (const [what, request, changed] of cases) {
        const made = core.run(Object.assign({draw: '1-3', have: first.keys.join('')}, request));
        assert.deepEqual(made.keys.map((k, i) => k !== first.keys[i]), changed, what);
        // Written are the changed ones, each as a request without have writes it.
        const whole = core.run(request);
        assert.deepEqual(made.sheets, whole.sheets.map((svg, i) => (changed[i] ? svg : '')), what);
        // A sheet keeps its key exactly when it draws the same.
        assert.deepEqual(whole.sheets.map((svg, i) => svg !== first.sheets[i]), changed, what);
    }
});

test('the page served and from a folder, in headless Chromium', async (t) => {
    const b = await browser();
    const sheettext = (page) => page.$$eval('#sheets text[data-line]', (ts) => ts.map((x) => x.textContent).join(''));
    try {
        await t.test('served, fetches core.wasm, not its script form, and Chromium reads the manifest', async () => {
            const server = await serve(site);
            try {
                const page = await (await b.createBrowserContext()).newPage();
                const asked = [];
                page.on('request', (r) => asked.push(new URL(r.url()).pathname));
                await page.goto(server.base + 'index.html?heading=' + encodeURIComponent('春'), {waitUntil: 'load'});
                await page.waitForSelector('body[data-ready="1"]');
                // The core and the pieces fetched ahead are each fetched once, not again when used.
                for (const f of ['core.wasm', 'fonts/mincho-kana.woff2', 'fonts/mincho-kanji1.woff2']) {
                    assert.equal(asked.filter((u) => u === '/page/' + f).length, 1, f);
                }
                assert.ok(!server.requests.includes('/page/corewasm.js'));
                assert.ok((await sheettext(page)).includes('春'));
                const cdp = await page.createCDPSession();
                const manifest = await cdp.send('Page.getAppManifest');
                assert.deepEqual(manifest.errors, []);
                assert.equal(manifest.url, server.base + 'manifest.webmanifest');
                await page.close();
            } finally {
                await server.close();
            }
        });

        await t.test('typing at the end of a long body adds to the last sheet alone', async () => {
            const server = await serve(site);
            try {
                const body = 'あいうえおかきくけこさしすせそたちつてとな'.repeat(43);
                const page = await open(b, server.base, 'body=' + encodeURIComponent(body));
                assert.equal(await page.$$eval('#sheets > svg', (s) => s.length), 3);
                // Every element of the sheets noted (not marked in the page, which would change
                // them): what a key replaces is not among them.
                await page.evaluate(() => {
                    window.noted = new WeakSet(document.querySelectorAll('#sheets > svg, #sheets > svg *'));
                });
                const before = await page.$$eval('#sheets > svg', (s) => s.map((e) => e.outerHTML));
                const drawn = await page.evaluate(() => Number(document.body.dataset.drawn));
                await page.focus('#body');
                await page.keyboard.press('End');
                await page.keyboard.type('ん');
                await page.waitForFunction((n) => Number(document.body.dataset.drawn) > n, {}, drawn);
                await page.waitForSelector('#sheets[data-stale="0"]');
                const after = await page.$$eval('#sheets > svg', (s) => s.map((e) => e.outerHTML));
                assert.equal(after[0], before[0]);
                assert.equal(after[1], before[1]);
                assert.notEqual(after[2], before[2]);
                // The sheets are the same elements, and on the last the one new character is the
                // only element put in.
                assert.deepEqual(await page.evaluate(() => Array.from(document.querySelectorAll('#sheets > svg, #sheets > svg *'))
                    .filter((x) => !window.noted.has(x)).map((x) => x.textContent)), ['ん']);
                assert.ok((await sheettext(page)).endsWith('ん'));
                await page.close();
            } finally {
                await server.close();
            }
        });

        await t.test('opened from the folder, draws its sheets without a worker', async () => {
            const page = await (await b.createBrowserContext()).newPage();
            const url = pathToFileURL(path.join(site, 'index.html')).href + '?heading=' + encodeURIComponent('夏');
            await page.goto(url, {waitUntil: 'load'});
            await page.waitForSelector('body[data-ready="1"]');
            assert.ok((await sheettext(page)).includes('夏'));
            await new Promise((done) => setTimeout(done, 300));
            assert.equal(await page.evaluate(() => document.body.dataset.worker), undefined);
            await page.close();
        });

        await t.test('keeps a school face once a sheet has used it, for use offline', async () => {
            const server = await serve(site);
            const context = await b.createBrowserContext();
            const query = 'face=kyokasho&body=' + encodeURIComponent('はるがきた。');
            let page = await open(b, server.base, '', context);
            await page.evaluate(() => navigator.serviceWorker.ready);
            await page.close();
            // A visit the worker answers: the face's pieces come from the server and are kept.
            page = await open(b, server.base, query, context);
            assert.equal(await page.evaluate(async () => {
                await document.fonts.load('16px "Klee One"', 'はるがきた。');
                return document.fonts.check('16px "Klee One"', 'はるがきた。');
            }), true);
            await page.close();
            await server.close();
            const asked = server.requests.length;
            page = await context.newPage();
            await page.setOfflineMode(true);
            await page.goto(server.base + 'index.html?' + query);
            await page.waitForSelector('#sheets[data-stale="0"]');
            // The piece itself, not the machine's own Klee One: the face that holds the kana
            // loaded from the kept file.
            assert.deepEqual(await page.evaluate(async () => {
                await document.fonts.load('16px "Klee One"', 'はるがきた。').catch(() => []);
                return [...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'Klee One' &&
                    f.status !== 'unloaded').map((f) => f.status);
            }), ['loaded']);
            assert.equal(server.requests.length, asked);
            await context.close();
        });

        await t.test('after one visit, opens and draws with the network off', async () => {
            const server = await serve(site);
            const context = await b.createBrowserContext();
            let page = await open(b, server.base, 'heading=' + encodeURIComponent('春'), context);
            await page.evaluate(() => navigator.serviceWorker.ready);
            await page.close();
            await server.close();
            const asked = server.requests.length;
            page = await context.newPage();
            await page.setOfflineMode(true);
            // A link with a query of its own, and characters of pieces the first visit never used.
            const body = '鬱蒼とした森。';
            await page.goto(server.base + '?heading=' + encodeURIComponent('秋') + '&body=' + encodeURIComponent(body));
            await page.waitForSelector('body[data-ready="1"]');
            await page.waitForSelector('#sheets[data-stale="0"]');
            const text = await sheettext(page);
            assert.ok(text.includes('秋') && text.includes('鬱'), text);
            assert.equal(await page.evaluate(async () => {
                await document.fonts.ready;
                return document.fonts.check('16px "ＭＳ 明朝"', '秋鬱蒼とした森。');
            }), true);
            assert.equal(server.requests.length, asked);
            await context.close();
        });

        await t.test('a new build waits until the page asks for it, then takes over', async () => {
            const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-build-'));
            fs.cpSync(site, folder, {recursive: true});
            const server = await serve(folder);
            const context = await b.createBrowserContext();
            try {
                const page = await open(b, server.base, '', context);
                const first = precache(folder).version;
                await page.evaluate(() => navigator.serviceWorker.ready);
                await page.reload();
                await page.waitForSelector('body[data-ready="1"]');
                assert.equal(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)), true);
                assert.equal(await page.$eval('#update', (e) => e.hidden), true);
                // The next build: another page script, so another version of the worker.
                fs.appendFileSync(path.join(folder, 'app.js'), '\n// next build\n');
                const sw = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
                fs.writeFileSync(path.join(folder, 'sw.js'), sw.replace(first, 'f'.repeat(16)));
                await page.reload();
                await page.waitForSelector('#update:not([hidden])');
                assert.match(await page.$eval('#update', (e) => e.textContent), /新しい版があります。/);
                // Until asked, the old build answers.
                assert.deepEqual(await page.evaluate(() => caches.keys()).then((k) => k.sort()),
                    ['masuwaku-' + first, 'masuwaku-' + 'f'.repeat(16)].sort());
                await Promise.all([page.waitForNavigation(), page.click('#reload')]);
                await page.waitForSelector('body[data-ready="1"]');
                assert.deepEqual(await page.evaluate(() => caches.keys()), ['masuwaku-' + 'f'.repeat(16)]);
                assert.ok((await page.evaluate(() => fetch('app.js').then((r) => r.text()))).endsWith('// next build\n'));
                assert.equal(await page.$eval('#update', (e) => e.hidden), true);
            } finally {
                await context.close();
                await server.close();
                fs.rmSync(folder, {recursive: true, force: true});
            }
        });
    } finally {
        await b.close();
    }
});

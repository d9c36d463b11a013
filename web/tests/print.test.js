// Printing from the page in Debian's headless Chromium: the paper the print dialog starts on, one
// page a sheet, 印刷 refused while a problem stands, failures said in the page, the page at a
// tablet's size, and the address that gives the same sheet again.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const {site: folder, serve, browser, open} = require('./support.js');

// A PDF's pages: each one's size in mm and its text, from poppler.
function pdf(bytes) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-pdf-'));
    try {
        const file = path.join(dir, 'p.pdf');
        fs.writeFileSync(file, bytes);
        const info = execFileSync('pdfinfo', ['-f', '1', '-l', '100000', file], {encoding: 'utf8'});
        const mm = (pt) => (Number(pt) * 25.4) / 72;
        const sizes = [...info.matchAll(/^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/gm)].map((m) => [mm(m[1]), mm(m[2])]);
        const text = execFileSync('pdftotext', ['-layout', file, '-'], {encoding: 'utf8'});
        return {sizes, text};
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// Within one CSS pixel (1/96 inch), the unit Chromium sets a page in.
const near = (a, b) => Math.abs(a - b) <= 25.4 / 96;
const papers = [['fixed', 364, 257], ['landscape', 364, 257], ['a4', 210, 297], ['b5', 182, 257]];
const printed = (doc) => doc.pdf({preferCSSPageSize: true, printBackground: true});

// The size of the unnamed page the page's style sheets end on, as the browser's CSSOM reads it.
const unnamedsize = (page) => page.evaluate(() => {
    let size = '';
    const sheets = [...document.styleSheets, ...(document.adoptedStyleSheets || [])];
    for (const sheet of sheets) {
        let rules = [];
        try {
            rules = sheet.cssRules;
        } catch (e) {
            continue; // a sheet of a page opened from a folder
        }
        for (const rule of rules) {
            if (rule.type === 6 && /^@page\s*\{/.test(rule.cssText) && rule.style.getPropertyValue('size')) {
                size = rule.style.getPropertyValue('size');
            }
        }
    }
    return size;
});

// window.print replaced by a counter, for a page that must or must not print.
const stubprint = (page) => page.evaluate(() => {
    window.printed = 0;
    window.print = () => ++window.printed;
});

test('printing from the page in headless Chromium', async (t) => {
    const site = await serve();
    const b = await browser();
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-print-'));
    try {
        await t.test('the unnamed page is the paper of the layout, in the style sheets and in the PDF', async () => {
            for (const [layout, w, h] of papers) {
                const page = await open(b, site.base, 'layout=' + layout);
                assert.equal(await unnamedsize(page), `${w}mm ${h}mm`, layout);
                assert.match(await page.$eval('#printpaper', (e) => e.textContent),
                    new RegExp(`^用紙：[AB][45] [横縦]（${w}×${h} mm）$`), layout);
                // An engine that knows no named pages prints on the unnamed one alone.
                await page.evaluate(() => {
                    for (const sheet of document.styleSheets) {
                        for (let i = sheet.cssRules.length - 1; i >= 0; --i) {
                            if (/^@page\s+[a-z]/.test(sheet.cssRules[i].cssText)) sheet.deleteRule(i);
                        }
                    }
                });
                const {sizes} = pdf(await printed(page));
                assert.equal(sizes.length, 1, layout);
                assert.ok(near(sizes[0][0], w) && near(sizes[0][1], h), `${layout}: ${sizes[0]}`);
                await page.close();
            }
            // It follows the layout chosen.
            const page = await open(b, site.base, '');
            for (const [layout, w, h] of [['b5', 182, 257], ['a4', 210, 297], ['fixed', 364, 257]]) {
                await page.click(`input[name=layout][value=${layout}]`);
                await page.waitForFunction((want) => document.getElementById('printpaper').textContent.includes(want), {},
                    `${w}×${h}`);
                assert.equal(await unnamedsize(page), `${w}mm ${h}mm`, layout);
            }
            assert.equal(await page.$eval('#printpaper', (e) => e.textContent), '用紙：B4 横（364×257 mm）');
            await page.close();

            // Opened from a folder, where the page may not read its own style sheet's rules: a
            // refused print shows the unnamed page alone.
            const local = await (await b.createBrowserContext()).newPage();
            await local.goto('file://' + path.join(folder, 'index.html') + '?layout=a4&heading=' + encodeURIComponent('あ'.repeat(30)),
                {waitUntil: 'load'});
            await local.waitForSelector('body[data-ready="1"]');
            assert.equal(await unnamedsize(local), '210mm 297mm');
            const {sizes} = pdf(await printed(local));
            assert.equal(sizes.length, 1);
            assert.ok(near(sizes[0][0], 210) && near(sizes[0][1], 297), `${sizes[0]}`);
            await local.close();
        });

        await t.test('a class set of 20 prints exactly 20 pages on every paper', async () => {
            const roster = path.join(dir, 'class.txt');
            const pupils = Array.from('あいうえおかきくけこさしすせそたちつてと', (ch) => '山田' + ch);
            fs.writeFileSync(roster, pupils.join('\n') + '\n');
            for (const [layout, w, h] of papers) {
                const page = await open(b, site.base, 'layout=' + layout + '&heading=' + encodeURIComponent('春'));
                await (await page.$('#rosterfile')).uploadFile(roster);
                await page.waitForFunction(() => !document.getElementById('classset').disabled);
                await page.click('#classset');
                await page.waitForFunction(() => document.querySelectorAll('#sheets > svg').length === 20);
                await page.waitForSelector('#sheets[data-stale="0"]');
                // Each pupil's name on a sheet of its own, in the order of the roster.
                assert.deepEqual(await page.$$eval('#sheets > svg', (all) => all.map((svg) =>
                    Array.from(svg.querySelectorAll('text[data-line="2"]'), (x) => x.textContent).join(''))), pupils, layout);
                // Printed, a sheet is its paper's width and 0.5 mm short of its height, at 1 mm a
                // unit from the paper's top left: the strip left off is at the foot.
                await page.emulateMediaType('print');
                const boxes = await page.$$eval('#sheets > svg', (all) => all.map((svg) => {
                    const r = svg.getBoundingClientRect();
                    const m = svg.getScreenCTM();
                    const mm = 96 / 25.4;
                    return [r.width / mm, r.height / mm, m.a / mm, m.d / mm, m.e - r.left, m.f - r.top];
                }));
                await page.emulateMediaType(null);
                for (const [bw, bh, sx, sy, dx, dy] of boxes) {
                    assert.ok(Math.abs(bw - w) < 0.01 && Math.abs(h - 0.5 - bh) < 0.01, `${layout}: ${bw} × ${bh}`);
                    assert.ok(Math.abs(sx - 1) < 1e-4 && Math.abs(sy - 1) < 1e-4 && Math.abs(dx) < 0.01 && Math.abs(dy) < 0.01,
                        `${layout}: ${[sx, sy, dx, dy]}`);
                }
                const {sizes} = pdf(await printed(page));
                assert.equal(sizes.length, 20, layout);
                for (const [pw, ph] of sizes) assert.ok(near(pw, w) && near(ph, h), `${layout}: ${pw} × ${ph}`);
                await page.close();
            }
        });

        await t.test('every sheet draws nothing in the strip its print leaves off', async () => {
            // The lowest ink of every sheet kind, in mm from the paper's top: each element's box
            // with half its pen, the white paper itself left out.
            const cases = [
                ['format=400&marks=title,body&title=' + encodeURIComponent('読書感想文') + '&school=' + encodeURIComponent('中央小学校'), 257],
                ['format=240&shift=20&number=999', 257], ['format=182&shift=-20&style=solid&width=10', 257], ['format=100', 257],
                ['layout=landscape&cell=5', 257], ['layout=landscape&cell=40&style=solid&width=10', 257],
                ['layout=a4&cell=5&bind=left', 297], ['layout=a4&cell=40&bind=right&direction=horizontal', 297],
                ['layout=b5&cell=5&direction=horizontal', 257], ['layout=b5&cell=40&bind=left&style=solid&width=10', 257],
            ];
            for (const [query, h] of cases) {
                const page = await open(b, site.base, query + '&numbered=1&heading=' + encodeURIComponent('春') +
                    '&name=' + encodeURIComponent('山田') + '&body=' + encodeURIComponent('はる。'.repeat(40)));
                const lowest = await page.$$eval('#sheets > svg', (all) => Math.max(...all.map((svg) => {
                    let low = 0;
                    for (const e of svg.querySelectorAll('line, rect, path, polyline, polygon, circle, ellipse, text')) {
                        const style = getComputedStyle(e);
                        if (e.localName === 'rect' && style.stroke === 'none' && style.fill === 'rgb(255, 255, 255)') continue;
                        const box = e.getBBox();
                        const pen = style.stroke === 'none' ? 0 : parseFloat(e.closest('[stroke-width]')?.getAttribute('stroke-width') || '0');
                        low = Math.max(low, box.y + box.height + pen / 2);
                    }
                    return low;
                })));
                assert.ok(lowest > 200 && lowest <= h - 0.5, `${query}: ${lowest} mm`);
                await page.close();
            }
        });

        await t.test('印刷 refuses while a problem stands, in the desktop\'s words, and names the field', async () => {
            // The heading starts on the 4th cell of a column (N - 3 cells); the name ends on the
            // one before the last (N - 1).
            const cases = [
                ['format=400', 'heading', 'あ'.repeat(18), '題名が長すぎます（最大 17 字）', 364, 257],
                ['format=100', 'heading', 'あ'.repeat(8), '題名が長すぎます（最大 7 字）', 364, 257],
                ['layout=a4&cell=12', 'name', 'い'.repeat(20), '名前が長すぎます（最大 19 字）', 210, 297],
                ['layout=b5', 'body', 'あ\n｜春《', '本文 2 行目のルビを閉じる》がありません', 182, 257],
            ];
            for (const [settings, field, typed, words, w, h] of cases) {
                const page = await open(b, site.base, settings);
                await page.$eval('#' + field, (e, v) => {
                    e.value = v;
                    e.dispatchEvent(new Event('input', {bubbles: true}));
                }, typed);
                await page.waitForFunction(() => document.body.dataset.refused === '1');
                await stubprint(page);
                await page.click('#print');
                const said = await page.evaluate(() => [document.getElementById('refusal').textContent,
                    document.getElementById('refusal').getAttribute('role'), document.activeElement.id, window.printed,
                    document.getElementById('printhelp').open, document.querySelectorAll('#sheets > svg').length]);
                assert.deepEqual(said, [words + '\n印刷も書き出しもできません。', 'alert', field, 0, false, 1], settings);
                // The browser's own print gets the words on the paper of the layout, no sheet.
                const out = pdf(await printed(page));
                assert.equal(out.sizes.length, 1, settings);
                assert.ok(near(out.sizes[0][0], w) && near(out.sizes[0][1], h), `${settings}: ${out.sizes[0]}`);
                assert.ok(out.text.replace(/\s/g, '').includes(words.replace(/\s/g, '')), `${settings}: ${out.text}`);
                assert.ok(!out.text.includes('Masuwaku'), settings);
                await page.close();
            }

            // The sheets drawn before the problem stay, and print again once it is mended.
            const page = await open(b, site.base, 'heading=' + encodeURIComponent('春') + '&body=' + encodeURIComponent('あ'.repeat(500)));
            await stubprint(page);
            assert.equal(await page.$$eval('#sheets > svg', (s) => s.length), 2);
            await page.type('#heading', 'あ'.repeat(17));
            await page.waitForFunction(() => document.body.dataset.refused === '1');
            assert.deepEqual(await page.evaluate(() => [document.querySelectorAll('#sheets > svg').length,
                document.querySelectorAll('#sheets text[data-line]').length > 0]), [2, true]);
            await page.keyboard.press('Backspace');
            await page.waitForFunction(() => !document.body.dataset.refused);
            assert.equal(await page.$eval('#refusal', (e) => e.textContent), '');
            // The first 印刷 on this device opens the dialog's settings; 印刷する prints.
            await page.click('#print');
            await page.waitForSelector('#printhelp[open]');
            assert.deepEqual(await page.evaluate(() => [window.printed, document.getElementById('printhelppaper').textContent,
                document.activeElement.id]), [0, '用紙：B4 横（364×257 mm）。用紙の一覧では「JIS B4」、向きは「横」です。', 'printhelpgo']);
            await page.click('#printhelpgo');
            await page.waitForSelector('#printhelp:not([open])');
            assert.equal(await page.evaluate(() => window.printed), 1);
            await page.click('#print');
            assert.deepEqual(await page.evaluate(() => [window.printed, document.getElementById('printhelp').open]), [2, false]);
            const out = pdf(await printed(page));
            assert.equal(out.sizes.length, 2);
            await page.close();
        });

        await t.test('the browser\'s own print before the core has come prints why, not a blank page', async () => {
            const page = await (await b.createBrowserContext()).newPage();
            await page.setViewport({width: 1366, height: 768});
            await page.setRequestInterception(true);
            let release = null;
            const held = new Promise((resolve) => {
                release = resolve;
            });
            page.on('request', (r) => (r.url().endsWith('/core.wasm') ? held.then(() => r.continue()) : r.continue()));
            await page.goto(site.base + 'index.html?heading=' + encodeURIComponent('春'), {waitUntil: 'domcontentloaded'});
            const early = pdf(await printed(page));
            assert.equal(early.sizes.length, 1);
            assert.match(early.text.replace(/\s/g, ''), /原稿用紙を準備しています。少し待ってから印刷して下さい。/);
            release();
            await page.waitForSelector('body[data-ready="1"]');
            const later = pdf(await printed(page));
            assert.equal(later.sizes.length, 1);
            assert.doesNotMatch(later.text, /準備/);
            assert.match(later.text.replace(/\s/g, ''), /春/);
            await page.close();
        });

        await t.test('says in the page when WebAssembly is missing, the core does not load or the storage is full', async () => {
            const cases = [
                ['no WebAssembly', (page) => page.evaluateOnNewDocument(() => {
                    delete globalThis.WebAssembly;
                }), 'このブラウザでは WebAssembly が使えないため、原稿用紙を作れません。WebAssembly の使える新しいブラウザで開いて下さい。'],
                ['a broken core', async (page) => {
                    await page.setRequestInterception(true);
                    // A WebAssembly header with a section cut short.
                    page.on('request', (r) => (r.url().endsWith('/core.wasm')
                        ? r.respond({status: 200, contentType: 'application/wasm',
                            body: Buffer.from('AGFzbQEAAAAF', 'base64')})
                        : r.continue()));
                }, '原稿用紙を作るプログラムを読み込めませんでした。ページを読み込み直して下さい。'],
            ];
            for (const [what, spoil, words] of cases) {
                const page = await (await b.createBrowserContext()).newPage();
                await page.setViewport({width: 1366, height: 768});
                await spoil(page);
                await page.goto(site.base + 'index.html', {waitUntil: 'load'});
                await page.waitForFunction(() => document.getElementById('alerts').textContent !== '');
                assert.deepEqual(await page.evaluate(() => [document.getElementById('alerts').getAttribute('role'),
                    Array.from(document.querySelectorAll('#alerts p'), (p) => p.textContent)]), ['alert', [words]], what);
                await stubprint(page);
                await page.click('#print');
                assert.deepEqual(await page.evaluate(() => [document.getElementById('refusal').textContent, window.printed]),
                    [words, 0], what);
                const out = pdf(await printed(page));
                assert.equal(out.sizes.length, 1, what);
                assert.ok(out.text.replace(/\s/g, '').includes(words.replace(/\s/g, '')), `${what}: ${out.text}`);
                await page.close();
            }

            // A storage that refuses every write as full: the settings and the lists say so, once each.
            const page = await (await b.createBrowserContext()).newPage();
            await page.evaluateOnNewDocument(() => {
                Storage.prototype.setItem = () => {
                    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
                };
            });
            await page.goto(site.base + 'index.html', {waitUntil: 'load'});
            await page.waitForSelector('body[data-ready="1"]');
            await page.click('input[name=color][value=red]');
            await page.click('input[name=color][value=blue]');
            await page.click('#lowerforward');
            await page.waitForSelector('#ask[open]');
            await page.click('#askno');
            await page.waitForFunction(() => document.querySelectorAll('#alerts p').length === 2);
            assert.deepEqual(await page.$$eval('#alerts p', (ps) => ps.map((p) => p.textContent)), [
                'ブラウザの保存領域がいっぱいのため、用紙の設定を記憶できませんでした。',
                'ブラウザの保存領域がいっぱいのため、中段・下段の一覧を記憶できませんでした。']);
            await page.close();
        });

        await t.test('at a tablet\'s size: targets of 24 px, the sheet in view while typing, 印刷 at hand', async () => {
            const context = await b.createBrowserContext();
            for (const [w, h] of [[768, 1024], [1366, 768], [375, 667]]) {
                const page = await context.newPage();
                await page.setViewport({width: w, height: h});
                await page.goto(site.base + 'index.html?heading=' + encodeURIComponent('春'), {waitUntil: 'load'});
                await page.waitForSelector('body[data-ready="1"]');
                // Every control one can see, with the label it sits in.
                const small = await page.evaluate(() => Array.from(document.querySelectorAll(
                    'input:not([type=hidden]), select, textarea, button, summary, a[href]'))
                    .filter((e) => e.checkVisibility())
                    .map((e) => {
                        const r = (e.closest('label') || e).getBoundingClientRect();
                        return [e.id || e.name + '=' + e.value, Math.round(r.width * 10) / 10, Math.round(r.height * 10) / 10];
                    })
                    .filter(([, width, height]) => width < 24 || height < 24));
                assert.deepEqual(small, [], `${w} × ${h}`);
                // 印刷 is in the window before any scrolling, and stays while one types in 本文.
                const inwindow = (selector) => page.$eval(selector, (e) => {
                    const r = e.getBoundingClientRect();
                    return r.top >= 0 && r.bottom <= window.innerHeight && r.width > 0;
                });
                assert.equal(await inwindow('#print'), true, `${w} × ${h}`);
                await page.focus('#body');
                await page.keyboard.type('はるがきた。\nはながさいた。\n');
                // 春, and 6 and 7 characters of the body.
                await page.waitForFunction(() => document.getElementById('count').textContent.startsWith('14字'));
                const seen = await page.evaluate(() => {
                    const body = document.getElementById('body').getBoundingClientRect();
                    const shown = Array.from(document.querySelectorAll('#sheets > svg')).map((s) => s.getBoundingClientRect())
                        .filter((r) => r.bottom > 0 && r.top < window.innerHeight && r.right > 0 && r.left < window.innerWidth);
                    // The most of a sheet's height in the window.
                    const most = Math.max(0, ...shown.map((r) => Math.min(r.bottom, window.innerHeight) - Math.max(r.top, 0)));
                    return {active: document.activeElement.id, body: body.top >= 0 && body.top < window.innerHeight, most};
                });
                assert.deepEqual([seen.active, seen.body], ['body', true], `${w} × ${h}`);
                assert.ok(seen.most >= 150, `${w} × ${h}: ${seen.most} px of a sheet in view`);
                assert.equal(await inwindow('#print'), true, `${w} × ${h}`);
                // The typed text is on the sheet in view.
                assert.equal(await page.$$eval('#sheets > svg:first-child text[data-line]', (ts) => ts.map((x) => x.textContent).join('')),
                    '春はるがきた。はながさいた。');
                if (w < 780) {
                    // 拡大: the sheet wider than the window, to be moved about.
                    await page.click('#zoom');
                    assert.deepEqual(await page.evaluate(() => [document.getElementById('zoom').getAttribute('aria-pressed'),
                        document.querySelector('#sheets > svg').getBoundingClientRect().width > window.innerWidth]), ['true', true]);
                    await page.click('#zoom');
                    assert.ok(await page.evaluate(() => document.querySelector('#sheets > svg').getBoundingClientRect().width <= window.innerWidth));
                }
                if (w === 768) await page.screenshot({path: path.join(dir, 'tablet.png')});
                await page.close();
            }
            await context.close();
        });

        await t.test('the address holds 番号を入れる and the first number, and a link gives the same sheet anywhere', async () => {
            const context = await b.createBrowserContext();
            const page = await open(b, site.base, '', context);
            const numbers = () => page.$$eval('#sheets > svg:first-child text:not([data-line])', (ts) =>
                ts.map((t) => t.textContent).filter((x) => /^\d+$/.test(x)));
            const state = () => page.evaluate(() => [location.search, document.getElementById('numbered').checked,
                document.getElementById('number').value]);
            assert.deepEqual(await state(), ['', false, '1']);
            assert.deepEqual(await numbers(), []);
            // A blank sheet numbered by hand, from 5, and again after a reload.
            await page.click('#numbered');
            await page.waitForFunction(() => location.search === '?numbered=1');
            await page.click('#number', {clickCount: 3});
            await page.keyboard.type('5');
            await page.waitForFunction(() => location.search === '?numbered=1&number=5');
            // A B4 sheet holds two pages, numbered one after the other.
            assert.deepEqual(await numbers(), ['5', '6']);
            await page.reload({waitUntil: 'load'});
            await page.waitForSelector('body[data-ready="1"]');
            assert.deepEqual(await state(), ['?numbered=1&number=5', true, '5']);
            assert.deepEqual(await numbers(), ['5', '6']);
            // Taken off by hand: said in the address, and after a reload.
            await page.click('#numbered');
            await page.waitForFunction(() => location.search === '?no-number=&number=5');
            await page.reload({waitUntil: 'load'});
            await page.waitForSelector('body[data-ready="1"]');
            assert.deepEqual((await state()).slice(1), [false, '5']);
            assert.deepEqual(await numbers(), []);
            await page.close();

            // Writing turns the numbers on by itself; that follows the writing, and the address,
            // which never holds the writing, tells nothing of it.
            const typed = await open(b, site.base, '', await b.createBrowserContext());
            await typed.type('#body', 'あ');
            await typed.waitForFunction(() => document.getElementById('numbered').checked);
            await new Promise((done) => setTimeout(done, 700));
            assert.equal(await typed.evaluate(() => location.search), '');
            await typed.close();

            // This device remembers A4, red and no numbers; a link says B4, numbers from 7.
            const other = await open(b, site.base, '', context);
            assert.equal(await other.evaluate(() => location.search), '?no-number=&number=5');
            await other.click('input[name=layout][value=a4]');
            await other.click('input[name=color][value=red]');
            await other.waitForFunction(() => location.search.includes('color=red'));
            await other.goto(site.base + 'index.html?numbered=1&number=7', {waitUntil: 'load'});
            await other.waitForSelector('body[data-ready="1"]');
            await other.waitForSelector('#sheets[data-stale="0"]');
            assert.deepEqual(await other.evaluate(() => [document.querySelector('input[name=layout]:checked').value,
                document.querySelector('input[name=color]:checked').value, document.getElementById('numbered').checked,
                document.querySelector('#sheets > svg').getAttribute('class')]), ['fixed', 'black', true, 'b4']);
            assert.deepEqual(await other.$$eval('#sheets > svg:first-child text:not([data-line])', (ts) =>
                ts.map((t) => t.textContent).filter((x) => /^\d+$/.test(x))), ['7', '8']);
            await context.close();
        });
    } finally {
        await b.close();
        await site.close();
        fs.rmSync(dir, {recursive: true, force: true});
    }
});

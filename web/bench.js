// Sizes and times of the browser edition, measured in Debian's headless Chromium:
//   node bench.js        (after scripts/web; the test packages installed with npm ci)
// The page, its scripts and the WebAssembly gzipped, the deploy folder, the first sheet's text
// in its own face on a school link, a key press in a body of 8,000 characters (also on a CPU
// four times slower) and in a class set of 40, and printing 20 sheets to PDF.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {site, serve, browser, open} = require('./tests/support.js');

const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(site, f)), {level: 9}).length;
const kb = (n) => (n / 1024).toFixed(1) + ' KiB';
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

(async () => {
    const page = ['index.html', 'style.css'].reduce((a, f) => a + gz(f), 0);
    const js = ['app.js', 'mwcore.js', 'lists.js'].reduce((a, f) => a + gz(f), 0);
    console.log(`page (HTML, CSS) gzipped      ${kb(page)}`);
    console.log(`JS gzipped                    ${kb(js)}`);
    console.log(`WebAssembly gzipped           ${kb(gz('core.wasm'))} (${kb(fs.statSync(path.join(site, 'core.wasm')).size)} raw); as corewasm.js ${kb(gz('corewasm.js'))}`);
    console.log(`character list gzipped        ${kb(gz('fonts/cover.js'))}`);
    // The deploy folder, file by file.
    const files = fs.readdirSync(site, {recursive: true}).filter((f) => fs.statSync(path.join(site, f)).isFile()).sort();
    const total = files.reduce((a, f) => a + fs.statSync(path.join(site, f)).size, 0);
    console.log(`deploy folder                 ${kb(total)} in ${files.length} files:`);
    for (const f of files) console.log(`  ${f.padEnd(28)}${kb(fs.statSync(path.join(site, f)).size)}`);

    // The core alone under node, warm: the same request as a key press below.
    {
        const masuwakucore = require('./mwcore.js');
        const core = await masuwakucore.load(fs.readFileSync(path.join(site, 'core.wasm')));
        const paragraph = '春の公園に行きました。「きれいだね。」と、妹が言いました。さくらの花がさいていました。\n';
        const body = paragraph.repeat(Math.ceil(8000 / paragraph.length)).slice(0, 8000);
        const times = [];
        for (let i = 0; i < 60; ++i) {
            const t0 = performance.now();
            core.run({body: body + i, draw: '14-14'});
            times.push(performance.now() - t0);
        }
        console.log(`the core in node, 8,000 characters, one sheet written: ${median(times.slice(30)).toFixed(1)} ms (median of the last 30 of 60)`);
    }

    const server = await serve();
    const b = await browser();
    try {
        const loads = [];
        for (let i = 0; i < 5; ++i) {
            const p = await open(b, server.base, 'format=240&heading=' + encodeURIComponent('春'));
            loads.push(await p.evaluate(() => performance.getEntriesByName('first-sheet')[0].startTime));
            await p.close();
        }
        console.log(`first sheet after load        ${median(loads).toFixed(0)} ms (median of 5; navigation start to the sheet in the DOM)`);

        // The first sheet's text in its own face on a 10 Mbit/s link with 40 ms latency, from an
        // empty cache, and again from the service worker's.
        {
            const composition = '春の公園に行きました。「きれいだね。」と、妹が言いました。さくらの花がさいていました。' +
                '池には大きな魚が泳いでいて、父と兄といっしょに見ました。帰り道、夕日が赤く光っていました。\n';
            const query = 'heading=' + encodeURIComponent('春の公園') + '&class=' + encodeURIComponent('三年二組') +
                '&name=' + encodeURIComponent('山田花子') + '&body=' + encodeURIComponent(composition.repeat(4));
            const firsts = [];
            const faces = [];
            const again = [];
            const watchfaces = () => {
                // Polled each frame from the start: the first sheet in the page, then its text in
                // the Mincho (every piece it needs loaded).
                const poll = () => {
                    const sheet = document.querySelector('#sheets > svg text') && document.querySelector('#sheets > svg');
                    if (sheet) {
                        const text = Array.from(sheet.querySelectorAll('text')).map((t) => t.textContent).join('');
                        if (text && document.fonts.check('16px "ＭＳ 明朝"', text)) {
                            globalThis.facedrawn = performance.now();
                            return;
                        }
                    }
                    requestAnimationFrame(poll);
                };
                requestAnimationFrame(poll);
            };
            for (let i = 0; i < 5; ++i) {
                const context = await b.createBrowserContext();
                const p = await context.newPage();
                await p.setViewport({width: 1366, height: 900});
                await p.emulateNetworkConditions({download: 10e6 / 8, upload: 10e6 / 8, latency: 40});
                await p.evaluateOnNewDocument(watchfaces);
                await p.goto(server.base + 'index.html?' + query, {waitUntil: 'load'});
                await p.waitForFunction(() => globalThis.facedrawn, {timeout: 30000});
                faces.push(await p.evaluate(() => globalThis.facedrawn));
                firsts.push(await p.evaluate(() => performance.getEntriesByName('first-sheet')[0].startTime));
                await p.evaluate(() => navigator.serviceWorker.ready);
                await p.goto(server.base + 'index.html?' + query, {waitUntil: 'load'});
                await p.waitForFunction(() => globalThis.facedrawn, {timeout: 30000});
                again.push(await p.evaluate(() => globalThis.facedrawn));
                await context.close();
            }
            console.log('10 Mbit/s, 40 ms, medians of 5:');
            console.log(`  first sheet in the DOM      ${median(firsts).toFixed(0)} ms (empty cache)`);
            console.log(`  its text in its own face    ${median(faces).toFixed(0)} ms (empty cache); ${median(again).toFixed(0)} ms (next visit, from the service worker)`);
        }

        const p = await open(b, server.base, '');
        const paragraph = '春の公園に行きました。「きれいだね。」と、妹が言いました。さくらの花がさいていました。\n';
        await p.$eval('#body', (e, text) => {
            e.value = text;
            e.dispatchEvent(new Event('input', {bubbles: true}));
        }, paragraph.repeat(Math.ceil(8000 / paragraph.length)).slice(0, 8000));
        await p.waitForFunction(() => document.querySelectorAll('#sheets > svg').length > 1);
        await p.waitForSelector('#sheets[data-stale="0"]');
        const count = await p.$eval('#count', (e) => e.textContent);
        // The sheet where the key goes in, in view: it is redrawn at each key.
        await p.evaluate(() => {
            const all = document.querySelectorAll('#sheets > svg');
            all[Math.floor(all.length / 2)].scrollIntoView();
        });
        const presses = async () => {
        const keys = [];
        const cores = [];
        const redraws = [];
        for (let i = 0; i < 15; ++i) {
            // A key at the middle of the body: every sheet after it changes.
            const r = await p.evaluate(async () => {
                const body = document.getElementById('body');
                const middle = Math.floor(body.value.length / 2);
                performance.clearMeasures();
                const t0 = performance.now();
                // Typed as a key types it: one character into the box at the caret.
                body.focus({preventScroll: true});
                body.setSelectionRange(middle, middle);
                document.execCommand('insertText', false, 'あ');
                await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
                return {
                    key: performance.now() - t0,
                    core: performance.getEntriesByName('core')[0].duration,
                    redraw: performance.getEntriesByName('redraw')[0].duration,
                };
            });
            keys.push(r.key);
            cores.push(r.core);
            redraws.push(r.redraw);
        }
        return {keys, cores, redraws};
        };
        const low = (xs) => Math.min(...xs).toFixed(1);
        const report = ({keys, cores, redraws}) => {
            console.log(`  to the next frame           ${median(keys).toFixed(1)} (${low(keys)}) ms`);
            console.log(`  the core                    ${median(cores).toFixed(1)} (${low(cores)}) ms`);
            console.log(`  core and the sheets in view ${median(redraws).toFixed(1)} (${low(redraws)}) ms`);
        };
        console.log(`key press in 8,000 characters (${count}), medians (least) of 15:`);
        report(await presses());
        await p.emulateCPUThrottling(4);
        console.log('  the same with the CPU slowed 4x (Chromium throttling):');
        report(await presses());
        await p.emulateCPUThrottling(1);

        // A class set of 40 pupils, each with a composition of two sheets.
        {
            const dir = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'masuwaku-roster-'));
            const file = path.join(dir, 'roster.txt');
            fs.writeFileSync(file, Array.from({length: 40}, (_, i) => '生徒' + (i + 1)).join('\n') + '\n');
            await p.$eval('#body', (e, text) => {
                e.value = text;
                e.dispatchEvent(new Event('input', {bubbles: true}));
            }, paragraph.repeat(Math.ceil(600 / paragraph.length)).slice(0, 600));
            await (await p.$('#rosterfile')).uploadFile(file);
            await p.waitForFunction(() => !document.getElementById('classset').disabled);
            await p.click('#classset');
            await p.waitForFunction(() => document.querySelectorAll('#sheets > svg').length >= 40);
            await p.waitForSelector('#sheets[data-stale="0"]');
            const n = await p.$$eval('#sheets > svg', (s) => s.length);
            await p.evaluate(() => document.querySelector('#sheets > svg').scrollIntoView());
            console.log(`key press in a class set of 40 (${n} sheets, 600 characters), medians (least) of 15:`);
            report(await presses());
            await p.click('#classset');
            await p.waitForFunction(() => document.querySelectorAll('#sheets > svg').length < 40);
            fs.rmSync(dir, {recursive: true, force: true});
        }
        await p.$eval('#body', (e) => {
            e.value = 'はる';
            e.dispatchEvent(new Event('input', {bubbles: true}));
        });
        await p.waitForFunction(() => document.querySelectorAll('#sheets > svg').length === 1);
        const empty = await presses();
        console.log(`  the same in a 2-character body, to the next frame ${median(empty.keys).toFixed(1)} (${low(empty.keys)}) ms`);
        console.log(`  machine load average        ${require('node:os').loadavg()[0].toFixed(1)} on ${require('node:os').cpus().length} cores`);

        await p.$eval('#body', (e, text) => {
            e.value = text;
            e.dispatchEvent(new Event('input', {bubbles: true}));
        }, 'あ'.repeat(20 * 400 - 40));
        await p.waitForFunction(() => document.querySelectorAll('#sheets > svg').length === 20);
        await p.waitForSelector('#sheets[data-stale="0"]');
        const t0 = Date.now();
        const pdf = await p.pdf({preferCSSPageSize: true});
        const took = Date.now() - t0;
        console.log(`printing 20 sheets to PDF     ${took} ms, ${kb(pdf.length)} (${kb(pdf.length / 20)} a sheet)`);
        await p.$eval('#body', (e) => {
            e.value = '';
            e.dispatchEvent(new Event('input', {bubbles: true}));
        });
        await p.waitForFunction(() => document.querySelectorAll('#sheets > svg').length === 1);
        const blank = await p.pdf({preferCSSPageSize: true});
        console.log(`one blank 400 sheet as PDF    ${kb(blank.length)}`);
    } finally {
        await b.close();
        await server.close();
    }
})();

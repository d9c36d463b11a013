// Sizes and times of the browser edition, measured in Debian's headless Chromium:
//   node bench.js        (after scripts/web; the test packages installed with npm ci)
// The page, its scripts and the WebAssembly gzipped, the fonts, the first sheet after load, a
// key press in a body of 8,000 characters, and printing 20 sheets to PDF.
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
    for (const f of ['fonts/mincho.woff2', 'fonts/gothic.woff2']) {
        console.log(`${f.padEnd(30)}${kb(fs.statSync(path.join(site, f)).size)}`);
    }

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
                body.value = body.value.slice(0, middle) + 'あ' + body.value.slice(middle);
                body.dispatchEvent(new Event('input', {bubbles: true}));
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
        const {keys, cores, redraws} = await presses();
        const low = (xs) => Math.min(...xs).toFixed(1);
        console.log(`key press in 8,000 characters (${count}), medians (least) of 15:`);
        console.log(`  to the next frame           ${median(keys).toFixed(1)} (${low(keys)}) ms`);
        console.log(`  the core                    ${median(cores).toFixed(1)} (${low(cores)}) ms`);
        console.log(`  core and the sheets in view ${median(redraws).toFixed(1)} (${low(redraws)}) ms`);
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

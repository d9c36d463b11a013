// The page in Debian's headless Chromium: what it prints, how it follows typing, that typed
// markup stays text, that it asks nothing of anyone but its own folder, and what axe finds.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const {program, serve, browser, open} = require('./support.js');

// Page sizes of a PDF in points, from poppler's pdfinfo.
function pdfpages(bytes) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-pdf-'));
    try {
        const file = path.join(dir, 'p.pdf');
        fs.writeFileSync(file, bytes);
        const info = execFileSync('pdfinfo', ['-f', '1', '-l', '100000', file], {encoding: 'utf8'});
        return [...info.matchAll(/^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/gm)].map((m) => [Number(m[1]), Number(m[2])]);
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// The rules of a PDF's first page at 100 dpi: the rows and columns in which a run of dark pixels
// spans at least a fifth of the page, each run of neighbouring ones given as its middle.
function rules(bytes) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-pdf-'));
    try {
        fs.writeFileSync(path.join(dir, 'p.pdf'), bytes);
        execFileSync('pdftoppm', ['-r', '100', '-gray', '-f', '1', '-l', '1', path.join(dir, 'p.pdf'), path.join(dir, 'p')]);
        const pgm = fs.readFileSync(path.join(dir, fs.readdirSync(dir).find((f) => f.endsWith('.pgm'))));
        const head = pgm.toString('latin1', 0, 40).match(/^P5\s+(\d+)\s+(\d+)\s+255\s/);
        const [w, h] = [Number(head[1]), Number(head[2])];
        const pixels = pgm.subarray(head[0].length);
        const dark = (x, y) => pixels[y * w + x] < 160;
        const longest = (n, m, at) => {
            let best = 0;
            let run = 0;
            for (let i = 0; i < m; ++i) {
                run = at(n, i) ? run + 1 : 0;
                best = Math.max(best, run);
            }
            return best;
        };
        const middles = (hits) => {
            const out = [];
            for (let i = 0; i < hits.length; ++i) {
                let j = i;
                while (hits[j + 1]) ++j;
                if (hits[i]) {
                    out.push((i + j) / 2);
                    i = j;
                }
            }
            return out;
        };
        const columns = middles(Array.from({length: w}, (_, x) => longest(x, h, (x, y) => dark(x, y)) >= h / 5));
        const rows = middles(Array.from({length: h}, (_, y) => longest(y, w, (y, x) => dark(x, y)) >= w / 5));
        return {size: [w, h], columns, rows};
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

const mm = (pt) => (pt * 25.4) / 72;
// Chromium sets a page in whole CSS pixels (1/96 inch): 257 mm comes out 257.22 mm.
const near = (a, b) => Math.abs(a - b) <= 25.4 / 96;

test('the page in headless Chromium', async (t) => {
    const site = await serve();
    const b = await browser();
    const outside = [];
    const watch = (page) => page.on('request', (r) => {
        const url = r.url();
        if (!url.startsWith(site.base) && !url.startsWith('data:')) outside.push(url);
    });
    try {
        await t.test('prints one page a sheet at the paper of the layout, without margins', async () => {
            const long = encodeURIComponent('あいうえおかきくけこさしすせそ。\n'.repeat(50));
            for (const [query, w, h] of [
                ['format=240&color=blue&title=読書感想文&heading=春&name=山田&body=' + long, 364, 257],
                ['layout=a4&cell=12&body=' + long, 210, 297],
                ['layout=b5', 182, 257],
            ]) {
                const page = await open(b, site.base, query);
                watch(page);
                const shown = await page.$$eval('#sheets > svg', (s) => s.length);
                const counted = await page.$eval('#count', (e) => e.textContent.split('\u3000')[2]);
                assert.equal(counted, shown + '枚', `${w} × ${h}`);
                const pages = pdfpages(await page.pdf({preferCSSPageSize: true, printBackground: true}));
                assert.equal(pages.length, shown, `${w} × ${h}`);
                for (const [pw, ph] of pages) {
                    assert.ok(near(mm(pw), w) && near(mm(ph), h), `${w} × ${h}: ${mm(pw)} × ${mm(ph)} mm`);
                }
                await page.close();
            }
        });

        await t.test('prints every rule within a pixel at 100 dpi of the program\'s PDF', async () => {
            for (const options of [['--style', 'solid'], ['--format', '182', '--style', 'solid', '--width', '3', '--shift', '5'],
                ['--layout', 'a4', '--cell', '12', '--style', 'solid', '--bind', 'left'],
                ['--layout', 'b5', '--cell', '9', '--style', 'solid', '--width', '2', '--bind', 'right']]) {
                const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-native-'));
                let native;
                try {
                    execFileSync(program, ['--export', path.join(dir, 'n.pdf'), ...options]);
                    native = rules(fs.readFileSync(path.join(dir, 'n.pdf')));
                } finally {
                    fs.rmSync(dir, {recursive: true, force: true});
                }
                const query = [];
                for (let i = 0; i < options.length; i += 2) query.push(options[i].slice(2) + '=' + options[i + 1]);
                const page = await open(b, site.base, query.join('&'));
                watch(page);
                const printed = rules(await page.pdf({preferCSSPageSize: true}));
                await page.close();
                assert.ok(native.columns.length > 10 && native.rows.length >= 2, options.join(' '));
                for (const [what, ours, theirs] of [['columns', printed.columns, native.columns], ['rows', printed.rows, native.rows]]) {
                    assert.equal(ours.length, theirs.length, `${options.join(' ')}: ${what} ${ours} / ${theirs}`);
                    ours.forEach((at, i) => assert.ok(Math.abs(at - theirs[i]) <= 1, `${options.join(' ')}: ${what} ${at} / ${theirs[i]}`));
                }
            }
        });

        await t.test('follows typing: the count and the sheets change', async () => {
            const page = await open(b, site.base, '');
            watch(page);
            assert.equal(await page.$eval('#count', (e) => e.textContent), '0字\u30000行\u30001枚');
            await page.focus('#body');
            await page.keyboard.type('はるがきた。');
            await page.waitForFunction(() => document.getElementById('count').textContent.startsWith('6字'));
            const cells = await page.$$eval('#sheets text[data-line]', (ts) => ts.map((x) => x.textContent).join(''));
            assert.equal(cells, 'はるがきた。');
            assert.match(page.url(), /[?&]body=/);
            // A body of two sheets' length and one more key.
            await page.$eval('#body', (e) => {
                e.value = 'あ'.repeat(500);
                e.dispatchEvent(new Event('input', {bubbles: true}));
            });
            await page.waitForFunction(() => document.querySelectorAll('#sheets > svg').length === 2);
            await page.keyboard.type('い');
            await page.waitForFunction(() => document.getElementById('count').textContent.startsWith('501字'));
            // The second sheet is out of view at first, and drawn soon after.
            await page.waitForFunction(() => {
                const texts = document.querySelectorAll('#sheets > svg:last-child text[data-line]');
                return texts.length && texts[texts.length - 1].textContent === 'い';
            });
            await page.close();
        });

        await t.test('reads a Shift_JIS roster and makes a set for each name', async () => {
            const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-roster-'));
            const file = path.join(dir, '3-2.txt');
            fs.writeFileSync(file, Buffer.from('8e5293630d0a97e996d80d0a', 'hex')); // 山田, 鈴木
            try {
                const page = await open(b, site.base, 'heading=' + encodeURIComponent('春'));
                watch(page);
                const input = await page.$('#rosterfile');
                await input.uploadFile(file);
                await page.waitForFunction(() => document.getElementById('rostername').textContent === '3-2.txt（2人）');
                await page.click('#classset');
                await page.waitForFunction(() => document.querySelectorAll('#sheets > svg').length === 2);
                await page.waitForSelector('#sheets[data-stale="0"]');
                // The sheets out of view are drawn after the one in view.
                await page.waitForFunction(() => Array.from(document.querySelectorAll('#sheets > svg'))
                    .every((svg) => svg.querySelector('text[data-line="2"]') !== null), {timeout: 10000})
                    .catch(() => {});
                const names = await page.$$eval('#sheets > svg', (all) => all.map((svg) =>
                    Array.from(svg.querySelectorAll('text[data-line="2"]'), (t) => t.textContent).join('')));
                assert.deepEqual(names, ['山田', '鈴木']);
                await page.close();
            } finally {
                fs.rmSync(dir, {recursive: true, force: true});
            }
        });

        await t.test('keeps the last settings for the next visit, never the pupil\'s texts', async () => {
            const visits = await b.createBrowserContext();
            let page = await open(b, site.base, 'layout=a4&cell=12&color=red&heading=' + encodeURIComponent('春') + '&name=x&body=y', visits);
            watch(page);
            const kept = await page.evaluate(() => localStorage.getItem('masuwaku-settings'));
            assert.equal(kept, 'layout=a4&cell=12&color=red');
            await page.close();
            page = await open(b, site.base, '', visits);
            assert.deepEqual(await page.evaluate(() => [
                document.querySelector('input[name=layout]:checked').value, document.getElementById('cell').value,
                document.getElementById('body').value, location.search]), ['a4', '12', '', '?layout=a4&cell=12&color=red']);
            await page.click('#forget');
            assert.equal(await page.evaluate(() => localStorage.getItem('masuwaku-settings')), null);
            await page.close();
            page = await open(b, site.base, '', visits);
            assert.equal(await page.evaluate(() => document.querySelector('input[name=layout]:checked').value), 'fixed');
            await visits.close();
        });

        await t.test('draws markup typed into the body as text', async () => {
            const body = '<script>window.pwned=1</script>\n"><img src=x onerror="window.pwned=2">&amp;';
            const page = await open(b, site.base, 'heading=' + encodeURIComponent('"><b>') +
                '&body=' + encodeURIComponent(body));
            watch(page);
            assert.equal(await page.evaluate(() => window.pwned), undefined);
            assert.equal(await page.$$eval('img, b, #sheets script', (e) => e.length), 0);
            const cells = await page.$$eval('#sheets text[data-line]', (ts) => ts.map((x) => x.textContent).join(''));
            for (const ch of ['<', '>', '"', '&', 's', 'o']) assert.ok(cells.includes(ch), ch);
            assert.equal(await page.$eval('#body', (e) => e.value), body);
            await page.close();
        });

        await t.test('axe finds no serious or critical fault', async () => {
            const page = await (await b.createBrowserContext()).newPage();
            watch(page);
            // axe is injected by the test, past the page's own policy.
            await page.setBypassCSP(true);
            await page.goto(site.base + 'index.html?heading=' + encodeURIComponent('春'), {waitUntil: 'load'});
            await page.waitForSelector('body[data-ready="1"]');
            await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
            const result = await page.evaluate(() => globalThis.axe.run(document));
            const bad = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
            assert.deepEqual(bad.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), []);
            await page.close();
        });

        await t.test('asks for nothing outside its own folder', () => {
            assert.ok(site.requests.some((u) => u.endsWith('/fonts/mincho.woff2')));
            assert.deepEqual(outside, []);
            assert.deepEqual(site.requests.filter((u) => !u.startsWith('/page/')), []);
        });
    } finally {
        await b.close();
        await site.close();
    }
});

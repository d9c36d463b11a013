// The page in Debian's headless Chromium: what it prints, how it follows typing, that typed
// markup stays text, that it asks nothing of anyone but its own folder, and what axe finds.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const {top, program, serve, browser, open, exportpdf} = require('./support.js');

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

// A PDF's first page at a resolution, in colour: {w, h, at(x, y) → [r, g, b]}.
function picture(bytes, dpi) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-pdf-'));
    try {
        fs.writeFileSync(path.join(dir, 'p.pdf'), bytes);
        execFileSync('pdftoppm', ['-r', String(dpi), '-f', '1', '-l', '1', path.join(dir, 'p.pdf'), path.join(dir, 'p')]);
        const ppm = fs.readFileSync(path.join(dir, fs.readdirSync(dir).find((f) => f.endsWith('.ppm'))));
        const head = ppm.toString('latin1', 0, 40).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
        const [w, h] = [Number(head[1]), Number(head[2])];
        const pixels = ppm.subarray(head[0].length);
        return {w, h, at: (x, y) => pixels.subarray((y * w + x) * 3, (y * w + x) * 3 + 3)};
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// The black ink of a picture inside a square (in mm) that is not in a blank one: its bounding box
// and centre in mm, and how many pixels.
function ink(written, blank, dpi, [left, top, side]) {
    const px = dpi / 25.4;
    const black = (p) => p[0] < 120 && p[1] < 120 && p[2] < 120;
    let n = 0;
    let sx = 0;
    let sy = 0;
    const box = [Infinity, Infinity, -Infinity, -Infinity];
    for (let y = Math.round(top * px); y < Math.round((top + side) * px); ++y) {
        for (let x = Math.round(left * px); x < Math.round((left + side) * px); ++x) {
            if (!black(written.at(x, y)) || black(blank.at(x, y))) continue;
            ++n;
            sx += x;
            sy += y;
            box[0] = Math.min(box[0], x);
            box[1] = Math.min(box[1], y);
            box[2] = Math.max(box[2], x + 1);
            box[3] = Math.max(box[3], y + 1);
        }
    }
    return {n, centre: [sx / n / px, sy / n / px], box: box.map((v) => v / px)};
}

// The dark pixels of a PDF's first page in grey.
function darkpixels(bytes, dpi) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-pdf-'));
    try {
        fs.writeFileSync(path.join(dir, 'p.pdf'), bytes);
        execFileSync('pdftoppm', ['-r', String(dpi), '-gray', '-f', '1', '-l', '1', path.join(dir, 'p.pdf'), path.join(dir, 'p')]);
        const pgm = fs.readFileSync(path.join(dir, fs.readdirSync(dir).find((f) => f.endsWith('.pgm'))));
        const head = pgm.toString('latin1', 0, 40).match(/^P5\s+(\d+)\s+(\d+)\s+255\s/);
        let n = 0;
        for (let i = head[0].length; i < pgm.length; ++i) n += pgm[i] < 160 ? 1 : 0;
        return n;
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// The options of the command line as the page's address has them.
function queryof(options) {
    const query = [];
    for (let i = 0; i < options.length; i += 2) {
        if (options[i] === '--no-number') {
            query.push('no-number');
            --i;
            continue;
        }
        query.push(options[i].slice(2) + '=' + encodeURIComponent(options[i + 1]));
    }
    return query.join('&');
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
        const own = 'blob:' + new URL(site.base).origin + '/';
        if (!url.startsWith(site.base) && !url.startsWith('data:') && !url.startsWith(own)) outside.push(url);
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

        await t.test('prints 。」 where the program prints it, within 0.2 mm', async () => {
            const dpi = 600;
            for (const options of [['--layout', 'a4', '--cell', '12'], ['--format', '240'], ['--layout', 'b5', '--cell', '20']]) {
                const common = [...options, '--style', 'solid', '--color', 'red', '--no-number'];
                const body = 'はい。」';
                const native = [exportpdf(common, body), exportpdf(common)].map((b) => picture(b, dpi));
                const page = await open(b, site.base, queryof(common) + '&body=' + encodeURIComponent(body));
                watch(page);
                // The pair's cell is the one under い's, whose text stands in the middle of its
                // cell with the baseline 0.38 em below the cell's centre.
                const [x, y, em] = await page.$$eval('#sheets text[data-line]', (ts) => {
                    const t = ts.find((e) => e.textContent === 'い');
                    // Its own, or its group's.
                    return ['x', 'y', 'font-size'].map((a) => Number(t.closest('[' + a + ']').getAttribute(a)));
                });
                const side = em / 0.75;
                const cell = [x - side / 2, y - 0.38 * em + side / 2, side];
                const printed = picture(await page.pdf({preferCSSPageSize: true, printBackground: true}), dpi);
                await page.$eval('#body', (e) => {
                    e.value = '';
                    e.dispatchEvent(new Event('input', {bubbles: true}));
                });
                await page.waitForFunction(() => document.querySelectorAll('#sheets text[data-line]').length === 0);
                const blank = picture(await page.pdf({preferCSSPageSize: true, printBackground: true}), dpi);
                await page.close();
                const ours = ink(printed, blank, dpi, cell);
                const theirs = ink(native[0], native[1], dpi, cell);
                const what = `${options.join(' ')}: ${JSON.stringify(ours)} / ${JSON.stringify(theirs)}`;
                assert.ok(theirs.n > 50 && ours.n > 0.7 * theirs.n && ours.n < 1.3 * theirs.n, what);
                for (const [a, b] of [...ours.box.map((v, i) => [v, theirs.box[i]]), ...ours.centre.map((v, i) => [v, theirs.centre[i]])]) {
                    assert.ok(Math.abs(a - b) <= 0.2, what);
                }
            }
        });

        await t.test('prints dotted rules as dots, as the program does', async () => {
            // A rule whose dash array was dropped would print solid, with about three times the
            // ink; one whose dots were lost, with much less. At the 600 dpi the pens are counted
            // at (Chromium writes each dot as a filled sliver one pen wide, which a coarser
            // raster thins).
            for (const options of [[], ['--format', '100', '--color', 'blue'], ['--layout', 'a4', '--cell', '5'],
                ['--layout', 'b5', '--cell', '7', '--bind', 'right']]) {
                const theirs = darkpixels(exportpdf(options), 600);
                const page = await open(b, site.base, queryof(options));
                watch(page);
                const ours = darkpixels(await page.pdf({preferCSSPageSize: true}), 600);
                await page.close();
                assert.ok(Math.abs(ours - theirs) <= 0.05 * theirs, `${options.join(' ')}: ${ours} / ${theirs}`);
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
            // Kept on the device within half a second while one types, never in the address.
            await page.waitForFunction(() => (JSON.parse(localStorage.getItem('masuwaku-draft')) || {}).body === 'はるがきた。');
            assert.equal(await page.evaluate(() => location.search), '');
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
                await page.waitForFunction(() => document.getElementById('rostername').textContent === '3-2.txt（2人：山田、鈴木）');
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

        await t.test('puts 組 and the school\'s choices in the form, the address and the sheets', async () => {
            const page = await open(b, site.base, 'class=' + encodeURIComponent('三年二組') + '&name=' + encodeURIComponent('山田') +
                '&body=12&rule=' + encodeURIComponent('digits=single') + '&rule=' + encodeURIComponent('heading-cell=centre'));
            watch(page);
            assert.deepEqual(await page.evaluate(() => ['class', 'rule-digits', 'rule-heading-cell', 'rule-bang-space']
                .map((id) => document.getElementById(id).value)), ['三年二組', 'single', 'centre', 'yes']);
            const cells = () => page.$$eval('#sheets text[data-line]', (ts) => ts.map((x) => x.textContent));
            assert.deepEqual(await cells(), ['三', '年', '二', '組', '山', '田', '1', '2']);
            // The address keeps what differs from the start, under the command line's names.
            assert.deepEqual(new URL(page.url()).searchParams.getAll('rule'), ['heading-cell=centre', 'digits=single']);
            await page.select('#rule-digits', 'pair');
            await page.waitForFunction(() => !location.search.includes('digits'));
            assert.deepEqual(await cells(), ['三', '年', '二', '組', '山', '田', '12']);
            await page.select('#rule-bang-space', 'no');
            await page.waitForFunction(() => location.search.includes('rule=bang-space%3Dno'));
            // The choices are kept for the next visit; 組 is the pupil's and is not.
            const kept = new URLSearchParams(await page.evaluate(() => localStorage.getItem('masuwaku-settings')));
            assert.deepEqual(kept.getAll('rule'), ['heading-cell=centre', 'bang-space=no']);
            assert.equal(kept.has('class'), false);
            await page.close();
        });

        await t.test('writes in rows on A4 and B5 when 横書き is chosen, in columns on B4', async () => {
            const page = await open(b, site.base, 'layout=a4&body=' + encodeURIComponent('｜晴天《せいてん》のラーメン。'));
            watch(page);
            const frameoff = () => page.$eval('#directionframe', (f) => f.disabled);
            assert.equal(await frameoff(), false);
            const turned = () => page.$$eval('#sheets text[transform*="rotate"]', (ts) => ts.length);
            assert.ok(await turned() > 0, 'a column turns its long vowel mark');
            await page.click('input[name="direction"][value="horizontal"]');
            await page.waitForFunction(() => location.search.includes('direction=horizontal'));
            await page.waitForFunction(() => document.querySelectorAll('#sheets text[transform*="rotate"]').length === 0);
            // The reading stands above its two cells of the first row.
            assert.deepEqual(await page.$$eval('#sheets text[data-ruby-line]', (ts) =>
                [...new Set(ts.map((x) => x.dataset.rubyLine + ':' + x.dataset.rubyCells))]), ['1:2-3']);
            await page.click('input[name="layout"][value="fixed"]');
            await page.waitForFunction(() => !location.search.includes('direction'));
            assert.equal(await frameoff(), true);
            await page.close();
        });

        await t.test('pages through the lists, adds and deletes after the question, saves them back and clears them', async () => {
            const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-lists-'));
            const three = path.join(top, 'tests', 'fixtures', 'lists', 'three.csv');
            try {
                const visits = await b.createBrowserContext({downloadBehavior: {policy: 'allow', downloadPath: dir}});
                let page = await open(b, site.base, '', visits);
                watch(page);
                // The section's number, its box, its note and where the focus is.
                const state = (s) => page.evaluate((s) => {
                    const box = s === 'lower' ? 'school' : 'title';
                    return [document.getElementById(s + 'rec').textContent, document.getElementById(box).value,
                        document.getElementById(s + 'note').textContent, document.activeElement.id];
                }, s);
                const type = (text) => page.$eval('#school', (e, t) => {
                    e.value = t;
                    e.dispatchEvent(new Event('input', {bubbles: true}));
                }, text);
                // The question asked, as a screen reader hears the dialog's name, and the answer
                // the focus went to; then the answer given, by the keyboard (Enter on the answer at
                // hand, or Escape) or by a click.
                const answer = async (how) => {
                    const dialog = await page.waitForSelector('#ask[open]');
                    const heard = await page.accessibility.snapshot({root: dialog, interestingOnly: false});
                    assert.equal(heard.role, 'dialog');
                    const asked = [heard.name, await page.evaluate(() => document.activeElement.id)];
                    if (how === 'escape' || how === 'enter') await page.keyboard.press(how === 'escape' ? 'Escape' : 'Enter');
                    else await page.click(how === 'yes' ? '#askyes' : '#askno');
                    await page.waitForSelector('#ask:not([open])');
                    return asked;
                };
                const saved = async (expected) => {
                    const file = path.join(dir, 'koumei.csv');
                    fs.rmSync(file, {force: true});
                    await page.click('#lowersave');
                    for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 100));
                    assert.deepEqual(fs.readFileSync(file), expected);
                };

                // Past the end of an empty list each section asks its own question; Escape is いいえ.
                for (const [s, question] of [['middle', '新規に題名を追加登録しますか？'], ['lower', '新規に校名を追加登録しますか？']]) {
                    await page.click(`#${s}forward`);
                    assert.deepEqual(await answer('escape'), [question, 'askyes']);
                    assert.deepEqual(await state(s), ['0/100', '', '追加しませんでした。', `${s}forward`]);
                }

                await (await page.$('#loweropen')).uploadFile(three);
                await page.waitForFunction(() => document.getElementById('lowerrec').textContent === '1/3');
                assert.deepEqual((await state('lower')).slice(0, 3), ['1/3', '中央小学校', 'three.csv（3件）']);
                // Forward shows the next record in the box and on the sheet's lower section.
                await page.click('#lowerforward');
                await page.waitForFunction(() => Array.from(document.querySelectorAll('#sheets text'), (t) => t.textContent).includes('東'));
                assert.deepEqual(await state('lower'), ['2/3', '東小学校', '2件目の校名です（全3件）。', 'lowerforward']);
                // An edit is stored by the next move.
                await type('南小学校');
                await page.click('#lowerforward');
                assert.deepEqual((await state('lower')).slice(0, 2), ['3/3', '\u3000北中学校']);
                assert.equal(await page.$eval('#lowerpick option[value="2"]', (o) => o.textContent), '2　南小学校');
                // At the last record: いいえ leaves it shown, はい empties the box for a new one.
                await page.click('#lowerforward');
                assert.deepEqual(await answer('no'), ['新規に校名を追加登録しますか？', 'askyes']);
                assert.deepEqual(await state('lower'), ['3/3', '\u3000北中学校', '追加しませんでした。', 'lowerforward']);
                await page.focus('#lowerforward');
                await page.keyboard.press('Enter');
                await answer('enter');
                assert.deepEqual(await state('lower'), ['4/新規', '', '4件目に新しい校名を入力して下さい。', 'school']);
                // Markup typed into a record stays text, in the picker too.
                await type('西<i>');
                await saved(Buffer.concat([Buffer.from(fs.readFileSync(three).toString('hex').replace('938c', '93ec'), 'hex'),
                    Buffer.from('"\x90\xbc","<","i",">","","","",""\r\n', 'latin1')]));
                assert.equal((await state('lower'))[0], '4/4');
                assert.equal(await page.$eval('#lowerpick option[value="4"]', (o) => o.textContent), '4　西<i>');
                assert.equal(await page.$$eval('i', (e) => e.length), 0);

                // Delete asks, with いいえ at hand; the next record takes the number.
                await page.click('#lowerback');
                await page.click('#lowerdelete');
                assert.deepEqual(await answer('no'), ['3件目の校名を一覧から削除しますか？', 'askno']);
                assert.deepEqual(await state('lower'), ['3/4', '\u3000北中学校', '削除しませんでした。', 'lowerdelete']);
                await page.click('#lowerdelete');
                await answer('yes');
                assert.deepEqual((await state('lower')).slice(0, 3), ['3/3', '西<i>', '3件目の校名を削除しました（全3件）。']);
                // Picked from the list; back on record 1 does nothing.
                await page.select('#lowerpick', '1');
                await page.click('#lowerback');
                assert.deepEqual((await state('lower')).slice(0, 3), ['1/3', '中央小学校', 'これより前の校名はありません。']);
                await saved(Buffer.concat([Buffer.from(fs.readFileSync(three).toString('hex').replace('938c', '93ec'), 'hex').subarray(0, 0x44),
                    Buffer.from('"\x90\xbc","<","i",">","","","",""\r\n', 'latin1')]));
                await page.close();

                // The next visit finds the lists, outside them until a move; the button clears them.
                page = await open(b, site.base, '', visits);
                const options = () => page.$$eval('#lowerpick option', (o) => o.map((x) => x.textContent));
                assert.deepEqual(await options(), ['（選んでいません）', '1　中央小学校', '2　南小学校', '3　西<i>']);
                assert.equal((await state('lower'))[0], '0/3');
                await page.click('#lowerforward');
                assert.deepEqual((await state('lower')).slice(0, 2), ['1/3', '中央小学校']);
                await page.click('#forget');
                assert.deepEqual(await options(), ['（選んでいません）']);
                assert.equal((await state('lower'))[0], '0/100');
                assert.equal(await page.evaluate(() => localStorage.getItem('masuwaku-lists')), null);
                await page.close();
                page = await open(b, site.base, '', visits);
                assert.deepEqual(await options(), ['（選んでいません）']);
                await visits.close();
            } finally {
                fs.rmSync(dir, {recursive: true, force: true});
            }
        });

        await t.test('keeps the last settings for the next visit, the pupil\'s texts only as the draft', async () => {
            const visits = await b.createBrowserContext();
            let page = await open(b, site.base, 'layout=a4&cell=12&color=red&heading=' + encodeURIComponent('春') + '&name=x&body=y', visits);
            watch(page);
            const kept = await page.evaluate(() => localStorage.getItem('masuwaku-settings'));
            assert.equal(kept, 'layout=a4&cell=12&color=red');
            await page.close();
            page = await open(b, site.base, '', visits);
            assert.deepEqual(await page.evaluate(() => [
                document.querySelector('input[name=layout]:checked').value, document.getElementById('cell').value,
                document.getElementById('body').value, location.search]), ['a4', '12', 'y', '?layout=a4&cell=12&color=red']);
            // A change of the sheet is in the address at once.
            await page.click('input[name=color][value=green]');
            assert.equal(await page.evaluate(() => new Promise((done) => requestAnimationFrame(() =>
                setTimeout(() => done(location.search), 0)))), '?layout=a4&cell=12&color=green');
            // A key typed just after another has its settings still to be kept when they are
            // forgotten: forgetting wins, and the heading never reaches the address.
            await page.type('#heading', 'a');
            const drawn = await page.evaluate(() => Number(document.body.dataset.drawn));
            await page.type('#heading', 'b');
            await page.waitForFunction((n) => Number(document.body.dataset.drawn) > n, {}, drawn);
            await page.click('#forget');
            await new Promise((done) => setTimeout(done, 700));
            assert.deepEqual(await page.evaluate(() => [localStorage.getItem('masuwaku-settings'), location.search,
                localStorage.getItem('masuwaku-draft')]), [null, '?layout=a4&cell=12&color=green', null]);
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
            // The page as it opens, and with a list's question asked.
            for (const asking of [false, true]) {
                if (asking) {
                    await page.click('#lowerforward');
                    await page.waitForSelector('#ask[open]');
                }
                const result = await page.evaluate(() => globalThis.axe.run(document));
                const bad = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
                assert.deepEqual(bad.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], `asking: ${asking}`);
            }
            await page.close();
        });

        await t.test('asks for nothing outside its own folder', () => {
            assert.ok(site.requests.some((u) => /\/fonts\/mincho-kana\.woff2$/.test(u)));
            assert.deepEqual(outside, []);
            assert.deepEqual(site.requests.filter((u) => !u.startsWith('/page/')), []);
        });
    } finally {
        await b.close();
        await site.close();
    }
});

// A spreadsheet's roster in the page: the names it read shown beside its file, and the names'
// column chosen by the teacher where the roster cannot tell or reads the wrong one, as the
// windows let them; the choice kept on the device with the draft, never in the address.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const {serve, browser} = require('./support.js');

// Two columns of kanji, so that the roster cannot tell which holds the names.
const twocolumns = '1,青木,太郎\r\n2,井上,花子\r\n3,上田,次郎\r\n4,森,四郎\r\n';

// What each sheet writes on its name line, sheet by sheet, once all count sheets are drawn.
async function sheetnames(page, count) {
    await page.waitForFunction((n) => document.querySelectorAll('#sheets > svg').length === n, {}, count);
    // Every sheet drawn from the text as it stands, those out of view included.
    await page.waitForSelector('#sheets[data-stale="0"]');
    await page.waitForFunction(() => Array.from(document.querySelectorAll('#sheets > svg'))
        .every((svg) => svg.querySelector('text[data-line="2"]') !== null));
    return page.$$eval('#sheets > svg', (all) => all.map((svg) =>
        Array.from(svg.querySelectorAll('text[data-line="2"]'), (t) => t.textContent).join('')));
}

const namesline = (page) => page.$eval('#rostername', (x) => x.textContent);

async function waitnames(page, text) {
    await page.waitForFunction((t) => document.getElementById('rostername').textContent === t, {}, text)
        .catch(() => {});
    assert.equal(await namesline(page), text);
}

const offered = (page) => page.$$eval('#rostercolumn option', (all) => all.map((o) => o.textContent));

test('a roster\'s names column', async (t) => {
    const b = await browser();
    const server = await serve();
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-roster-'));
    t.after(async () => {
        await b.close();
        await server.close();
        fs.rmSync(dir, {recursive: true, force: true});
    });
    const file = (name, text) => {
        const f = path.join(dir, name);
        fs.writeFileSync(f, text);
        return f;
    };

    // axe is injected by the test, past the page's own policy, which must be lifted before the
    // page loads.
    const page = await (await b.createBrowserContext()).newPage();
    await page.setBypassCSP(true);
    await page.setViewport({width: 1366, height: 900});
    await page.goto(server.base + 'index.html?heading=' + encodeURIComponent('春'), {waitUntil: 'load'});
    await page.waitForSelector('body[data-ready="1"]');
    page.on('dialog', (d) => d.accept());

    await t.test('two name columns: both offered, none read until one is chosen', async () => {
        assert.equal(await page.$eval('#rostercolumnline', (x) => x.hidden), true, 'no roster, no columns');
        await (await page.$('#rosterfile')).uploadFile(file('3-2.csv', twocolumns));
        await waitnames(page, '3-2.csv（0人）');
        assert.equal(await page.$eval('#rostercolumnline', (x) => x.hidden), false);
        assert.deepEqual(await offered(page), ['自動で選ぶ', '1 列目「1」', '2 列目「青木」', '3 列目「太郎」']);
        assert.equal(await page.$eval('#rostercolumn', (x) => x.value), '0');
        assert.match(await page.$eval('#warning', (x) => x.textContent), /名簿のどの列が名前か決められません（2 列目「青木」、3 列目「太郎」）/);
    });

    await t.test('the box and the names line are named and announced', async () => {
        assert.deepEqual(await page.$eval('#rostercolumn', (x) => Array.from(x.labels, (l) => l.textContent)), ['名前の列']);
        assert.equal(await page.$eval('#rostername', (x) => x.getAttribute('aria-live')), 'polite');
        // A finger's target on a tablet.
        await page.setViewport({width: 768, height: 1024});
        const [width, height] = await page.$eval('#rostercolumn', (x) => [x.getBoundingClientRect().width, x.getBoundingClientRect().height]);
        assert.ok(width >= 24 && height >= 24, `${width} × ${height}`);
        await page.setViewport({width: 1366, height: 900});
        await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
        const result = await page.evaluate(() => globalThis.axe.run(document.getElementById('writing')));
        const bad = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
        assert.deepEqual(bad.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), []);
    });

    await t.test('the second name column chosen from the keyboard prints its names', async () => {
        await page.focus('#rostercolumn');
        for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowDown');
        assert.equal(await page.$eval('#rostercolumn', (x) => x.value), '3');
        await waitnames(page, '3-2.csv（4人：太郎、花子、次郎…）');
        assert.doesNotMatch(await page.$eval('#warning', (x) => x.textContent), /決められません/);
        await page.click('#classset');
        assert.deepEqual(await sheetnames(page, 4), ['太郎', '花子', '次郎', '四郎']);
    });

    await t.test('the choice survives a reload, and never reaches the address', async () => {
        await page.waitForFunction(() => {
            const d = JSON.parse(localStorage.getItem('masuwaku-draft') || 'null');
            return d && d.rostercolumn === 3;
        });
        await page.reload({waitUntil: 'load'});
        await page.waitForSelector('body[data-ready="1"]');
        assert.equal(await page.$eval('#rostercolumn', (x) => x.value), '3');
        await waitnames(page, '3-2.csv（4人：太郎、花子、次郎…）');
        assert.deepEqual(await sheetnames(page, 4), ['太郎', '花子', '次郎', '四郎']);
        const address = decodeURIComponent(page.url());
        for (const word of ['太郎', '青木', '3-2.csv', 'rostercolumn']) assert.ok(!address.includes(word), word);
    });

    await t.test('the other column chosen prints the other names', async () => {
        await page.select('#rostercolumn', '2');
        await waitnames(page, '3-2.csv（4人：青木、井上、上田…）');
        assert.deepEqual(await sheetnames(page, 4), ['青木', '井上', '上田', '森']);
    });

    await t.test('a roster of one name a line offers no column, and forgets the last choice', async () => {
        await (await page.$('#rosterfile')).uploadFile(file('3-3.txt', '山田\n鈴木\n'));
        await waitnames(page, '3-3.txt（2人：山田、鈴木）');
        assert.equal(await page.$eval('#rostercolumnline', (x) => x.hidden), true);
        assert.deepEqual(await sheetnames(page, 2), ['山田', '鈴木']);
    });

    await t.test('a header names the columns and reads the names\' one', async () => {
        await (await page.$('#rosterfile')).uploadFile(file('3-4.csv', '番号,氏名,性別\n1,青木 太郎,男\n2,井上 花子,女\n3,上田 次郎,男\n4,森 四郎,男\n'));
        await waitnames(page, '3-4.csv（4人：青木 太郎、井上 花子、上田 次郎…）');
        assert.deepEqual(await offered(page), ['自動で選ぶ', '1 列目「番号」', '2 列目「氏名」', '3 列目「性別」']);
        assert.equal(await page.$eval('#rostercolumn', (x) => x.value), '0');
    });
    await page.close();
});

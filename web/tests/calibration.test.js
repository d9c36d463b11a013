// 印刷の調整 in the page, in Debian's headless Chromium: the ruler's measures give the core's
// correction, kept on the device; the calibration sheet prints true; every later print of the
// page has its rules where the correction puts them; a correction beyond the range is refused.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const {serve, browser, open, pdfrules} = require('./support.js');

const printed = (doc) => doc.pdf({preferCSSPageSize: true, printBackground: true});
// One pixel at 300 dpi, as pdfrules finds a rule.
const pixel = 25.4 / 300;

async function typemeasures(page, measures) {
    for (const [id, value] of Object.entries(measures)) {
        await page.$eval('#cal-' + id, (input, v) => {
            input.value = v;
            input.dispatchEvent(new Event('input', {bubbles: true}));
        }, value);
    }
}

test('印刷の調整 in the page', async (t) => {
    const site = await serve();
    const b = await browser();
    t.after(async () => {
        await b.close();
        await site.close();
    });

    await t.test('the measures give the core correction, kept on this device', async () => {
        const page = await open(b, site.base, 'layout=a4');
        await page.click('#calibrationopen');
        assert.equal(await page.$eval('#calkept', (o) => o.textContent), 'なし');
        // 100 / 0.992 and 100 / 0.994, and a teacher's full-width digits.
        await typemeasures(page, {squarewidth: '99.2', squareheight: '９９．４'});
        assert.equal(await page.$eval('#calresult', (o) => o.textContent),
            'この値での調整：横 100.81 %　縦 100.6 %　右へ 0 mm　下へ 0 mm');
        await page.click('#calkeep');
        assert.equal(await page.evaluate(() => localStorage.getItem('masuwaku-correction')), '100.81,100.6,0,0');
        assert.equal(await page.$eval('#calkept', (o) => o.textContent), '横 100.81 %　縦 100.6 %　右へ 0 mm　下へ 0 mm');
        await page.click('#calreset');
        assert.equal(await page.evaluate(() => localStorage.getItem('masuwaku-correction')), null);
        assert.equal(await page.$eval('#calkept', (o) => o.textContent), 'なし');
        await page.close();
    });

    await t.test('measures beyond the range are refused and nothing is kept', async () => {
        const page = await open(b, site.base, 'layout=b5');
        await page.click('#calibrationopen');
        await typemeasures(page, {squarewidth: '80'});
        assert.match(await page.$eval('#calresult', (o) => o.textContent), /^横の倍率が大きすぎて調整できません/);
        assert.equal(await page.$eval('#calkeep', (x) => x.disabled), true);
        await typemeasures(page, {squarewidth: '', left: '25'});
        assert.match(await page.$eval('#calresult', (o) => o.textContent), /^左右のずれが大きすぎて/);
        // A value beyond the range put into the storage by hand is not applied.
        await page.evaluate(() => localStorage.setItem('masuwaku-correction', '120,100,0,0'));
        const again = await open(b, site.base, 'layout=b5', page.browserContext());
        assert.equal(await again.evaluate(() => document.body.style.getPropertyValue('--correction')), '');
        await page.close();
        await again.close();
    });

    await t.test('the calibration sheet prints true, uncorrected', async () => {
        const page = await open(b, site.base, 'layout=a4');
        await page.evaluate(() => localStorage.setItem('masuwaku-correction', '98.5,101,1.5,-0.5'));
        // The browser's print dialog is not opened here: the PDF is taken while the sheet stands.
        await page.evaluate(() => {
            window.print = () => {};
        });
        await page.click('#calibrationopen');
        await page.click('#calprint');
        assert.equal(await page.$eval('body', (x) => x.dataset.calibrating), '1');
        assert.equal(await page.$$eval('#calibrationsheet [data-measure]', (l) => l.length), 6);
        const {size, columns, rows} = pdfrules(await printed(page));
        assert.ok(Math.abs(size[0] - 210) < 1 && Math.abs(size[1] - 297) < 1, String(size));
        // The long line down the paper, 25 mm in; the square's sides, 100 mm apart.
        assert.ok(columns.some((x) => Math.abs(x - 25) <= pixel), String(columns));
        const square = columns.filter((x) => x > 40 && x < 200);
        assert.equal(square.length, 2, String(columns));
        assert.ok(Math.abs(square[1] - square[0] - 100) <= pixel, String(square));
        const across = rows.filter((y) => y > 40 && y < 200);
        assert.equal(across.length, 2, String(rows));
        assert.ok(Math.abs(across[1] - across[0] - 100) <= pixel, String(across));
        await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
        assert.equal(await page.$eval('body', (x) => x.dataset.calibrating), undefined);
        await page.close();
    });

    await t.test('a kept correction moves every long rule of a print where the formula puts it', async () => {
        const query = 'layout=a4&style=solid&cell=10';
        const plain = await open(b, site.base, query);
        const before = pdfrules(await printed(plain));
        await plain.evaluate(() => localStorage.setItem('masuwaku-correction', '98.5,101,1.5,-0.5'));
        const corrected = await open(b, site.base, query, plain.browserContext());
        const after = pdfrules(await printed(corrected));
        assert.ok(before.columns.length >= 10 && before.rows.length >= 2, JSON.stringify(before));
        const moved = (list, scale, shift) => list.map((v) => v * scale / 100 + shift);
        const near = (want, got) => want.every((w) => got.some((g) => Math.abs(g - w) <= 1.5 * pixel));
        assert.ok(near(moved(before.columns, 98.5, 1.5), after.columns),
            JSON.stringify({want: moved(before.columns, 98.5, 1.5), got: after.columns}));
        assert.ok(near(moved(before.rows, 101, -0.5), after.rows),
            JSON.stringify({want: moved(before.rows, 101, -0.5), got: after.rows}));
        assert.equal(after.columns.length, before.columns.length);
        // Not where they were.
        assert.ok(!near(before.columns, after.columns));
        await plain.close();
        await corrected.close();
    });
});

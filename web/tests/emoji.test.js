// Emoji on the page in headless Chromium: each in one cell, drawn from the device's emoji face;
// one no face of the device has is drawn as 〓 and named in the warning.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const {serve, browser, open} = require('./support.js');

test('emoji on the page', async () => {
    const site = await serve();
    const b = await browser();
    try {
        // U+1FAFF, in the emoji block but given to no character, stands for an emoji newer than
        // the device's face.
        const cases = [
            {body: 'きょうは👍🏽🇯🇵👨\u200D👩\u200D👧😀❤️と', emoji: ['👍🏽', '🇯🇵', '👨\u200D👩\u200D👧', '😀', '❤️'], missing: []},
            {body: 'あ\u{1FAFF}い😀', emoji: ['〓', '😀'], missing: ['\u{1FAFF}']},
        ];
        for (const c of cases) {
            const page = await open(b, site.base, 'layout=a4&body=' + encodeURIComponent(c.body));
            const cells = await page.$$eval('#sheets text[data-cell]', (ts) =>
                ts.map((t) => ({cell: Number(t.dataset.cell), text: t.textContent, emoji: t.closest('[font-family]').getAttribute('font-family').startsWith("'Noto Color Emoji'")})));
            // One cell each, in the order written from the indent on.
            assert.deepEqual(cells.map((x) => x.cell), Array.from(cells, (_, i) => i + 2), c.body);
            assert.deepEqual(cells.filter((x) => x.emoji).map((x) => x.text), c.emoji, c.body);
            const warning = await page.$eval('#warning', (e) => e.textContent);
            assert.equal(warning.includes('このページのフォントにない字'), false, warning);
            if (c.missing.length) {
                assert.ok(warning.includes(c.missing.map((m) => '「' + m + '」').join('') + 'を表せる書体がないため〓で印刷します'), warning);
            } else {
                assert.equal(warning.includes('を表せる書体がない'), false, warning);
            }
            await page.close();
        }
    } finally {
        await b.close();
        await site.close();
    }
});

// A sheet already shown is brought up to date element by element as the pupil types: after each
// edit, every sheet in the page is exactly the one a fresh drawing of the same writing gives.
'use strict';
const assert = require('node:assert/strict');
const test = require('node:test');
const {serve, browser, open} = require('./support.js');

// Every sheet as shown, and the same writing drawn afresh by the page's core and labelled as the
// page labels its sheets.
function compared(page) {
    return page.evaluate(() => {
        const shown = Array.from(document.getElementById('sheets').children, (s) => s.outerHTML);
        const made = window.masuwakupage.core().run(Object.assign({}, window.masuwakupage.options(),
            {draw: '1-' + shown.length}));
        const fresh = made.sheets.map((text, i) => {
            const svg = document.importNode(new DOMParser().parseFromString(text, 'image/svg+xml').documentElement, true);
            const like = document.getElementById('sheets').children[i];
            for (const name of ['class', 'preserveAspectRatio', 'role', 'aria-label']) {
                svg.setAttribute(name, like.getAttribute(name));
            }
            return svg.outerHTML;
        });
        return {shown, fresh};
    });
}

async function edit(page, at, remove, insert) {
    await page.evaluate((at, remove, insert) => {
        const body = document.getElementById('body');
        body.focus();
        body.setSelectionRange(at, at + remove);
        if (insert) document.execCommand('insertText', false, insert);
        else document.execCommand('delete');
    }, at, remove, insert);
    await page.waitForFunction(() => document.getElementById('sheets').dataset.stale === '0');
    // The draw of the last input has happened: the next frame is past it.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
    await page.waitForSelector('#sheets[data-stale="0"]');
}

test('sheets brought up to date in place', async () => {
    const site = await serve();
    const b = await browser();
    try {
        const paragraph = '春の公園に行きました。「きれいだね。」と、妹が言いました。\n';
        const page = await open(b, site.base, 'layout=b5&cell=12&body=' + encodeURIComponent(paragraph.repeat(14)));
        const before = await compared(page);
        assert.ok(before.shown.length >= 3, 'several sheets');
        assert.deepEqual(before.shown, before.fresh);
        // The first sheet's element, kept through every edit below.
        await page.evaluate(() => {
            window.firstsheet = document.getElementById('sheets').children[0];
        });
        const edits = [
            ['a character in the middle', 100, 0, 'あ'],
            ['a reading, which adds its own group', 3, 0, '｜桜《さくら》'],
            ['an emoji, in a face of its own', 40, 0, '😀'],
            ['a run taken out', 10, 30, ''],
            ['a line break near the start', 5, 0, '\n'],
            ['a pair of characters in a cell', 60, 0, 'と、'],
        ];
        for (const [what, at, remove, insert] of edits) {
            await edit(page, at, remove, insert);
            const {shown, fresh} = await compared(page);
            assert.equal(shown.length, fresh.length, what);
            for (let i = 0; i < shown.length; ++i) assert.equal(shown[i], fresh[i], what + ', sheet ' + (i + 1));
        }
        assert.ok(await page.evaluate(() => window.firstsheet === document.getElementById('sheets').children[0]),
            'the sheet in view was brought up to date, not made anew');
        await page.close();
    } finally {
        await b.close();
        await site.close();
    }
});

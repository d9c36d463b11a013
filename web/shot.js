// The picture of the page in the README: a 240 sheet in blue with a title and a composition
// with a class, a name and a reading, in a Chromebook-sized window, from Debian's headless
// Chromium.
//   node shot.js OUT.png [WIDTHxHEIGHT]   (after scripts/web; the test packages installed with npm ci)
'use strict';
const {serve, browser, open} = require('./tests/support.js');

(async () => {
    const out = process.argv[2] || 'screenshot.png';
    const q = new URLSearchParams({
        format: '240', color: 'blue', title: '読書感想文', school: '中央小学校',
        heading: '春《はる》の公園', class: '三年二組', name: '山田 花子',
        body: '日曜日に、家族で公園へ行きました。\n「きれいだね。」と、妹が言いました。さくらの花が、１２本の木にさいていました。\nぼくは、ジュースを飲みながら、花を見ました。',
    });
    const server = await serve();
    const b = await browser();
    try {
        // The window's size: WIDTHxHEIGHT as the second argument (1366x768 unless given).
        const [width, height] = (process.argv[3] || '1366x768').split('x').map(Number);
        const page = await open(b, server.base, q.toString());
        await page.setViewport({width, height});
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({path: out});
    } finally {
        await b.close();
        await server.close();
    }
})();

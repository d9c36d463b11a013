// The pupil's writing: kept as a draft on the device and never in the address or a server's log,
// back after a reload, asked about before leaving; body files and the windows' documents opened
// and saved as the program reads and writes them.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const {top, site, program, serve, browser, open} = require('./support.js');

// The page's folder as a default nginx serves it: an address longer than its buffer (about a
// thousand characters here) answers 414.
function strictserver() {
    const requests = [];
    const server = http.createServer((req, res) => {
        requests.push({url: req.url, status: 0});
        const noted = requests[requests.length - 1];
        const url = new URL(req.url, 'http://localhost');
        const rel = decodeURIComponent(url.pathname).replace(/^\/page\//, '');
        const file = path.join(site, rel === '' ? 'index.html' : rel);
        if (req.url.length > 1000) {
            noted.status = 414;
            res.writeHead(414);
            res.end('414 Request-URI Too Large');
            return;
        }
        if (!url.pathname.startsWith('/page/') || !file.startsWith(site + path.sep) || !fs.existsSync(file)) {
            noted.status = 404;
            res.writeHead(404);
            res.end();
            return;
        }
        noted.status = 200;
        const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
            '.woff2': 'font/woff2', '.wasm': 'application/wasm'};
        res.writeHead(200, {'content-type': types[path.extname(file)] || 'application/octet-stream'});
        fs.createReadStream(file).pipe(res);
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => {
            const base = `http://127.0.0.1:${server.address().port}/page/`;
            resolve({base, requests, close: () => new Promise((r) => server.close(r))});
        });
    });
}

const pupil = {heading: '春の遠足', class: '三年二組', name: '山田 花子', body: 'バスで山に行きました。\n頂上でおにぎりを食べました。'};

// Every way a text can show in an address: as typed, and percent-encoded by either rule.
function forms(text) {
    return [text, encodeURIComponent(text), new URLSearchParams({x: text}).toString().slice(2)];
}

function leaks(address, texts) {
    const seen = [address, decodeURIComponent(address.replace(/\+/g, ' '))];
    return texts.filter((t) => seen.some((a) => forms(t).some((f) => a.includes(f))));
}

async function typepupil(page, texts) {
    for (const [id, text] of Object.entries(texts)) {
        await page.click('#' + id);
        const lines = text.split('\n');
        for (let i = 0; i < lines.length; ++i) {
            if (i > 0) await page.keyboard.press('Enter');
            if (lines[i]) await page.keyboard.sendCharacter(lines[i]);
        }
    }
}

const drafted = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('masuwaku-draft') || 'null'));

async function waitdraft(page, body) {
    await page.waitForFunction((b) => {
        const d = JSON.parse(localStorage.getItem('masuwaku-draft') || 'null');
        return d && d.body === b;
    }, {}, body);
}

const values = (page) => page.evaluate(() =>
    Object.fromEntries(['heading', 'class', 'name', 'body'].map((id) => [id, document.getElementById(id).value])));

// The sheets shown, and the program's SVG documents put into the page the way it puts the
// core's: the same text gives the same markup.
async function shownsheets(page) {
    await page.waitForSelector('#sheets[data-stale="0"]');
    return page.evaluate(() => Array.from(document.getElementById('sheets').children, (s) => s.outerHTML));
}

async function asshown(page, svgs) {
    return page.evaluate((texts) => texts.map((text, i) => {
        const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
        const svg = document.importNode(doc.documentElement, true);
        const shown = document.getElementById('sheets').children[0];
        svg.setAttribute('class', shown.getAttribute('class'));
        svg.setAttribute('preserveAspectRatio', shown.getAttribute('preserveAspectRatio'));
        svg.setAttribute('role', 'img');
        svg.setAttribute('aria-label', (i + 1) + '枚目');
        return svg.outerHTML;
    }), svgs);
}

function nativesheets(document) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-draft-'));
    try {
        execFileSync(program, ['--document', document, '--export', path.join(dir, 'x.svg')], {stdio: 'pipe'});
        if (fs.existsSync(path.join(dir, 'x.svg'))) return [fs.readFileSync(path.join(dir, 'x.svg'), 'utf8')];
        const out = [];
        for (let i = 1; fs.existsSync(path.join(dir, `x-${i}.svg`)); ++i) out.push(fs.readFileSync(path.join(dir, `x-${i}.svg`), 'utf8'));
        return out;
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// What the page hands the browser to download, caught as it goes: {name, bytes}. The page's
// policy lets it fetch nothing, a blob: address included, so the blob is kept as it is made.
async function catchdownloads(page) {
    await page.evaluate(() => {
        window.saved = [];
        const blobs = new Map();
        const make = URL.createObjectURL;
        URL.createObjectURL = (blob) => {
            const url = make(blob);
            blobs.set(url, blob);
            return url;
        };
        const click = HTMLAnchorElement.prototype.click;
        HTMLAnchorElement.prototype.click = function () {
            const blob = blobs.get(this.href);
            if (this.download && blob) {
                window.saved.push(blob.arrayBuffer()
                    .then((b) => ({name: this.download, bytes: Array.from(new Uint8Array(b))})));
            }
            return click.call(this);
        };
    });
}

const downloads = (page) => page.evaluate(() => Promise.all(window.saved));

function tempfile(name, bytes) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-file-'));
    const file = path.join(dir, name);
    fs.writeFileSync(file, bytes);
    return file;
}

test('the pupil\'s writing', async (t) => {
    const b = await browser();
    const server = await serve();
    const strict = await strictserver();
    t.after(async () => {
        await b.close();
        await server.close();
        await strict.close();
    });

    await t.test('never reaches the address or the server, and comes back after a reload', async () => {
        const context = await b.createBrowserContext();
        const page = await open(b, server.base, 'layout=a4&cell=12', context);
        page.on('dialog', (d) => d.accept());
        await typepupil(page, pupil);
        await waitdraft(page, pupil.body);
        const texts = Object.values(pupil).flatMap((v) => v.split('\n'));
        assert.deepEqual(leaks(page.url(), texts), []);
        assert.match(page.url(), /layout=a4/, 'the settings stay in the address');
        await page.reload({waitUntil: 'load'});
        await page.waitForSelector('body[data-ready="1"]');
        assert.deepEqual(await values(page), pupil);
        assert.deepEqual(leaks(page.url(), texts), []);
        for (const url of server.requests) assert.deepEqual(leaks(url, texts), [], url);
        await page.close();
    });

    await t.test('a long composition comes back from a server that refuses long addresses', async () => {
        const page = await open(b, strict.base, 'format=240');
        page.on('dialog', (d) => d.accept());
        const long = 'きょうは晴れでした。みんなで公園に行って、たくさん遊びました。\n'.repeat(60);
        await page.click('#body');
        await page.keyboard.sendCharacter(long);
        await waitdraft(page, long);
        await page.reload({waitUntil: 'load'});
        await page.waitForSelector('body[data-ready="1"]');
        assert.equal(await page.$eval('#body', (x) => x.value), long);
        assert.deepEqual(strict.requests.filter((r) => r.status === 414), []);
        assert.ok(strict.requests.every((r) => r.url.length < 200), 'every address stays short');
        await page.close();
    });

    await t.test('a link\'s texts show once, leave the address, and keep the draft they replace', async () => {
        const context = await b.createBrowserContext();
        let page = await open(b, server.base, '', context);
        page.on('dialog', (d) => d.accept());
        await typepupil(page, {body: '自分の作文'});
        await waitdraft(page, '自分の作文');
        await page.close();
        const model = {heading: 'お手本', name: '先生', body: '山に登った。\n空が青かった。'};
        page = await open(b, server.base, 'layout=b5&' + new URLSearchParams(model).toString(), context);
        page.on('dialog', (d) => d.accept());
        assert.deepEqual(await values(page), {class: '', ...model});
        assert.deepEqual(leaks(page.url(), Object.values(model)), []);
        assert.match(page.url(), /layout=b5/);
        assert.equal(await page.$eval('#restore', (x) => x.hidden), false);
        await page.reload({waitUntil: 'load'});
        await page.waitForSelector('body[data-ready="1"]');
        assert.deepEqual(await values(page), {class: '', ...model}, 'the link\'s text is now the draft');
        await page.click('#restore');
        assert.equal(await page.$eval('#body', (x) => x.value), '自分の作文');
        await page.close();
    });

    await t.test('記憶した設定を消す clears the draft', async () => {
        const context = await b.createBrowserContext();
        const page = await open(b, server.base, '', context);
        page.on('dialog', (d) => d.accept());
        await typepupil(page, {name: '山田 花子', body: '消える作文'});
        await waitdraft(page, '消える作文');
        await page.click('#forget');
        assert.equal(await drafted(page), null);
        await page.reload({waitUntil: 'load'});
        await page.waitForSelector('body[data-ready="1"]');
        assert.deepEqual(await values(page), {heading: '', class: '', name: '', body: ''});
        assert.equal(await drafted(page), null);
        await page.close();
    });

    await t.test('leaving asks while the writing is not saved to a file', async () => {
        const page = await open(b, server.base, '');
        const asked = [];
        page.on('dialog', (d) => {
            asked.push(d.type());
            d.accept();
        });
        await typepupil(page, {body: 'まだ保存していない'});
        await page.reload({waitUntil: 'load'});
        await page.waitForSelector('body[data-ready="1"]');
        assert.deepEqual(asked, ['beforeunload']);
        assert.equal(await page.$eval('#body', (x) => x.value), 'まだ保存していない', 'the draft came back');
        await catchdownloads(page);
        await page.click('#bodysave');
        const [saved] = await downloads(page);
        assert.equal(saved.name, '本文.txt');
        assert.equal(Buffer.from(saved.bytes).toString('utf8'), 'まだ保存していない');
        await page.reload({waitUntil: 'load'});
        await page.waitForSelector('body[data-ready="1"]');
        assert.deepEqual(asked, ['beforeunload'], 'saved to a file: nothing to ask');
        await page.close();
    });

    await t.test('a full storage is said in the page, and taken back once the draft is kept again', async () => {
        const page = await (await b.createBrowserContext()).newPage();
        await page.evaluateOnNewDocument(() => {
            globalThis.storagefull = true;
            const set = Storage.prototype.setItem;
            Storage.prototype.setItem = function (key, value) {
                if (globalThis.storagefull && key.startsWith('masuwaku-draft')) {
                    throw new DOMException('full', 'QuotaExceededError');
                }
                return set.call(this, key, value);
            };
        });
        await page.goto(server.base + 'index.html', {waitUntil: 'load'});
        await page.waitForSelector('body[data-ready="1"]');
        page.on('dialog', (d) => d.accept());
        await typepupil(page, {body: '入らない作文'});
        await page.waitForFunction(() => document.getElementById('alerts').textContent.includes('下書き'));
        assert.match(await page.$eval('#alerts', (x) => x.textContent),
            /下書きをこの端末に保存できません（ブラウザの保存できる量を超えました）。/);
        // It stays said while one goes on typing.
        await typepupil(page, {heading: '題'});
        await page.waitForFunction(() => document.getElementById('count').textContent !== '');
        assert.match(await page.$eval('#alerts', (x) => x.textContent), /下書きをこの端末に保存できません/);
        // Room again (the teacher cleared some): the next key keeps the draft and the alert goes.
        await page.evaluate(() => {
            globalThis.storagefull = false;
        });
        await typepupil(page, {body: 'です'});
        await page.waitForFunction(() => document.querySelectorAll('#alerts p').length === 0);
        assert.doesNotMatch(await page.$eval('#warning', (x) => x.textContent), /下書き/);
        assert.equal(await page.evaluate(() => Object.keys(localStorage).some((k) => k.startsWith('masuwaku-draft') &&
            localStorage.getItem(k).includes('入らない作文です'))), true);
        await page.close();
    });

    await t.test('body files open in the program\'s encodings, and a mixed one is refused in its words', async (tt) => {
        const page = await open(b, server.base, '');
        page.on('dialog', (d) => d.accept());
        const u16 = (text, little) => {
            const b = Buffer.from(text, 'utf16le');
            if (!little) b.swap16();
            return Buffer.concat([Buffer.from(little ? [0xFF, 0xFE] : [0xFE, 0xFF]), b]);
        };
        const cases = [
            // 春の公園 CR LF ①～ in code page 932: ～ is the full-width tilde there.
            {name: 'sjis.txt', bytes: Buffer.from([0x8F, 0x74, 0x82, 0xCC, 0x8C, 0xF6, 0x89, 0x80, 0x0D, 0x0A, 0x87, 0x40, 0x81, 0x60]),
                text: '春の公園\n①\uFF5E'},
            {name: 'euc.txt', bytes: Buffer.from([0xA4, 0xA2, 0x0A, 0x8E, 0xB1]), text: 'あ\nｱ'},
            {name: 'le.txt', bytes: u16('あ😀\r\nい', true), text: 'あ😀\nい'},
            {name: 'be.txt', bytes: u16('あ😀\r\nい', false), text: 'あ😀\nい'},
            {name: 'bom.txt', bytes: Buffer.from('\uFEFFうえ\n', 'utf8'), text: 'うえ\n'},
        ];
        for (const c of cases) {
            await tt.test(c.name, async () => {
                const input = await page.$('#bodyopen');
                await input.uploadFile(tempfile(c.name, c.bytes));
                await page.waitForFunction((name) => document.getElementById('filenote').textContent === name + 'を開きました。', {}, c.name);
                assert.equal(await page.$eval('#body', (x) => x.value), c.text);
            });
        }
        await tt.test('mixed', async () => {
            const input = await page.$('#bodyopen');
            await input.uploadFile(tempfile('mixed.txt', Buffer.concat([Buffer.from('あいう\n'), Buffer.from([0x8F, 0x74])])));
            await page.waitForFunction(() => document.getElementById('filenote').textContent.startsWith('本文のファイル'));
            assert.equal(await page.$eval('#filenote', (x) => x.textContent),
                '本文のファイルを読めませんでした。\nmixed.txt\n文字コードが混ざっています。先頭から 10 バイトの位置（0x8f）の手前まではUTF-8、そこからはShift_JISです。ファイル全体をUTF-8で保存して下さい。');
            assert.equal(await page.$eval('#body', (x) => x.value), 'うえ\n', 'the body is as it was');
        });
        await page.close();
    });

    await t.test('a body is saved as its file was written, and asks before saving UTF-8', async (tt) => {
        const context = await b.createBrowserContext();
        const page = await open(b, server.base, '', context);
        let yes = true;
        const asked = [];
        page.on('dialog', (d) => {
            if (d.type() === 'confirm') asked.push(d.message());
            return yes ? d.accept() : d.dismiss();
        });
        // 春の公園 CR LF ①～ CR LF in code page 932.
        const sjis = Buffer.from([0x8F, 0x74, 0x82, 0xCC, 0x8C, 0xF6, 0x89, 0x80, 0x0D, 0x0A, 0x87, 0x40, 0x81, 0x60, 0x0D, 0x0A]);
        await catchdownloads(page);
        const save = async () => {
            await page.evaluate(() => {
                window.saved = [];
            });
            await page.click('#bodysave');
            return (await downloads(page)).map((d) => ({name: d.name, bytes: Buffer.from(d.bytes)}));
        };
        await tt.test('a Shift_JIS body comes back byte for byte, after a reload too', async () => {
            await (await page.$('#bodyopen')).uploadFile(tempfile('sjis.txt', sjis));
            await page.waitForFunction(() => document.getElementById('filenote').textContent === 'sjis.txtを開きました。');
            assert.deepEqual(await save(), [{name: 'sjis.txt', bytes: sjis}]);
            await page.reload({waitUntil: 'load'});
            await page.waitForSelector('body[data-ready="1"]');
            await catchdownloads(page);
            assert.deepEqual(await save(), [{name: 'sjis.txt', bytes: sjis}]);
            assert.deepEqual(asked, []);
        });
        await tt.test('a character Shift_JIS cannot write asks; no saves nothing', async () => {
            await page.focus('#body');
            await page.keyboard.down('Control');
            await page.keyboard.press('End');
            await page.keyboard.up('Control');
            await page.keyboard.sendCharacter('😀');
            yes = false;
            assert.deepEqual(await save(), []);
            assert.deepEqual(asked, ['「😀」はShift_JISで保存できません。UTF-8で保存しますか？']);
        });
        await tt.test('yes saves UTF-8 with the file\'s line ends, and UTF-8 it stays', async () => {
            yes = true;
            const utf8 = Buffer.from('春の公園\r\n①\uFF5E\r\n😀', 'utf8');
            assert.deepEqual(await save(), [{name: 'sjis.txt', bytes: utf8}]);
            assert.equal(asked.length, 2);
            assert.deepEqual(await save(), [{name: 'sjis.txt', bytes: utf8}]);
            assert.equal(asked.length, 2, 'asked once');
        });
        await tt.test('a document\'s body is a new one, saved in UTF-8 with LF', async () => {
            await (await page.$('#documentopen')).uploadFile(path.join(top, 'tests', 'fixtures', 'documents', 'classset.json'));
            await page.waitForFunction(() => document.getElementById('filenote').textContent === 'classset.jsonを開きました。');
            const body = await page.$eval('#body', (x) => x.value);
            const [saved] = await save();
            assert.deepEqual(saved.bytes, Buffer.from(body, 'utf8'));
        });
        await page.close();
    });

    await t.test('a document the windows saved opens with their sheets', async () => {
        const fixture = path.join(top, 'tests', 'fixtures', 'documents', 'classset.json');
        const page = await open(b, server.base, '');
        page.on('dialog', (d) => d.accept());
        const input = await page.$('#documentopen');
        await input.uploadFile(fixture);
        await page.waitForFunction(() => document.getElementById('filenote').textContent === 'classset.jsonを開きました。');
        const shown = await shownsheets(page);
        const native = nativesheets(fixture);
        assert.ok(native.length > 1, 'a class set of several sheets');
        assert.equal(shown.length, native.length);
        assert.deepEqual(shown, await asshown(page, native));
        // Nothing of it in the address.
        assert.deepEqual(leaks(page.url(), ['遠足の思い出', '三年二組', '山田', '青木', '林']), []);
        await page.close();
    });

    await t.test('a document the page saves opens in the program with the page\'s sheets', async () => {
        const page = await open(b, server.base, 'layout=a4&cell=12&bind=left&color=blue&style=solid&width=2&rule=digits%3Dsingle&number=5');
        page.on('dialog', (d) => d.accept());
        await typepupil(page, {heading: '夏休み', class: '四年一組', name: '佐藤', body: '海で泳いだ。2024年8月。\n'.repeat(30)});
        await catchdownloads(page);
        await page.click('#documentsave');
        const [saved] = await downloads(page);
        assert.equal(saved.name, '作文.json');
        const file = tempfile('page.json', Buffer.from(saved.bytes));
        const shown = await shownsheets(page);
        const native = nativesheets(file);
        assert.ok(native.length > 1);
        assert.deepEqual(shown, await asshown(page, native));
        // And back into a fresh page: the same sheets again.
        const again = await open(b, server.base, '');
        again.on('dialog', (d) => d.accept());
        await (await again.$('#documentopen')).uploadFile(file);
        await again.waitForFunction(() => document.getElementById('filenote').textContent === 'page.jsonを開きました。');
        assert.deepEqual(await shownsheets(again), shown);
        await page.close();
        await again.close();
    });

    await t.test('a file that is no document is refused in the windows\' words', async () => {
        const page = await open(b, server.base, '');
        await (await page.$('#documentopen')).uploadFile(tempfile('other.json', '{"a": 1}'));
        await page.waitForFunction(() => document.getElementById('filenote').textContent !== '');
        assert.equal(await page.$eval('#filenote', (x) => x.textContent),
            'Masuwaku の文書のファイルではありません。\nother.json\n今の設定と本文はそのままです。');
        await page.close();
    });
});

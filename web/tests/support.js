// What the tests share: where the built page and the native program are, a static server for
// the page's folder that notes every request, and Debian's Chromium started headless.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

const top = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.env.MASUWAKU_WEB || path.join(top, 'build-web'));
const program = process.env.MASUWAKU_BIN || path.join(top, 'build', 'src', 'app', 'masuwaku');

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.woff2': 'font/woff2',
};

// Serves the page's folder under /page/ on a free port of the loopback address; anything else
// answers 404. Every request is kept in `requests`.
function serve() {
    const requests = [];
    const server = http.createServer((req, res) => {
        requests.push(req.url);
        const url = new URL(req.url, 'http://localhost');
        const rel = decodeURIComponent(url.pathname).replace(/^\/page\//, '');
        const file = path.join(site, rel === '' ? 'index.html' : rel);
        if (!url.pathname.startsWith('/page/') || !file.startsWith(site + path.sep) ||
            !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            res.writeHead(404);
            res.end();
            return;
        }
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

async function browser() {
    const puppeteer = require('puppeteer-core');
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-chromium-'));
    const b = await puppeteer.launch({
        executablePath: '/usr/bin/chromium',
        headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--no-first-run',
            `--user-data-dir=${profile}`],
    });
    const close = b.close.bind(b);
    b.close = async () => {
        await close();
        fs.rmSync(profile, {recursive: true, force: true});
    };
    return b;
}

// The page loaded with a query, its core ready and every sheet drawn; in a browser context of
// its own (storage included) unless one is given.
async function open(b, base, query, context) {
    const page = await (context || (await b.createBrowserContext())).newPage();
    await page.setViewport({width: 1366, height: 900});
    await page.goto(base + 'index.html' + (query ? '?' + query : ''), {waitUntil: 'load'});
    await page.waitForSelector('body[data-ready="1"]');
    await page.waitForSelector('#sheets[data-stale="0"]');
    return page;
}

module.exports = {top, site, program, serve, browser, open};

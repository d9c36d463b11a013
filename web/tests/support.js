// What the tests share: where the built page and the native program are, a static server for
// the page's folder that notes every request, and Debian's Chromium started headless; for the
// other engines, Firefox ESR over WebDriver BiDi and WebKitGTK's print on an Xvfb of its own,
// with what reads their PDFs.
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
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
};

// Serves the page's folder (or another build's) under /page/ on a free port of the loopback address; anything else
// answers 404. Every request is kept in `requests`.
function serve(folder = site) {
    const requests = [];
    const server = http.createServer((req, res) => {
        requests.push(req.url);
        const url = new URL(req.url, 'http://localhost');
        const rel = decodeURIComponent(url.pathname).replace(/^\/page\//, '');
        const file = path.join(folder, rel === '' ? 'index.html' : rel);
        if (!url.pathname.startsWith('/page/') || !file.startsWith(folder + path.sep) ||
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
            // close() also cuts the connections kept alive, so that the page is truly offline
            // after it.
            resolve({base, requests, close: () => new Promise((r) => {
                server.close(r);
                server.closeAllConnections();
            })});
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

// Firefox ESR from Debian, headless, driven over WebDriver BiDi (no driver of its own); its
// profile is puppeteer's, made and removed with it.
async function firefox() {
    const puppeteer = require('puppeteer-core');
    return puppeteer.launch({
        browser: 'firefox',
        executablePath: '/usr/bin/firefox-esr',
        protocol: 'webDriverBiDi',
        headless: true,
        extraPrefsFirefox: {'browser.shell.checkDefaultBrowser': false, 'app.update.enabled': false},
    });
}

// Run inside the page: the size the unnamed @page asks for, [width, height] in mm, from the
// CSSOM (the last such rule with a size wins, as in the cascade), or null when none has one.
function pagesize() {
    const mm = {mm: 1, cm: 10, in: 25.4, pt: 25.4 / 72, px: 25.4 / 96, q: 0.25};
    let size = null;
    const walk = (rules) => {
        for (const rule of rules) {
            if (rule instanceof CSSPageRule && rule.selectorText === '') {
                const v = rule.style.getPropertyValue('size').trim();
                if (v) size = v;
            } else if (rule.cssRules && !(rule instanceof CSSPageRule)) {
                walk(rule.cssRules);
            }
        }
    };
    for (const sheet of [...document.styleSheets, ...(document.adoptedStyleSheets || [])]) {
        let rules;
        try {
            rules = sheet.cssRules;
        } catch {
            continue; // another origin's sheet: none of the page's
        }
        walk(rules);
    }
    if (size === null) return null;
    const lengths = size.split(/\s+/).map((part) => {
        const m = part.match(/^([\d.]+)([a-z]+)$/i);
        return m && mm[m[2].toLowerCase()] ? Number(m[1]) * mm[m[2].toLowerCase()] : NaN;
    });
    if (lengths.length === 1) lengths.push(lengths[0]);
    return lengths.length === 2 && lengths.every(Number.isFinite) ? lengths : null;
}

// A PDF's pages in mm, [width, height] each, from poppler's pdfinfo.
function pdfsizes(bytes) {
    const {execFileSync} = require('node:child_process');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-pdf-'));
    try {
        const file = path.join(dir, 'p.pdf');
        fs.writeFileSync(file, bytes);
        const info = execFileSync('pdfinfo', ['-f', '1', '-l', '100000', file], {encoding: 'utf8'});
        return [...info.matchAll(/^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/gm)]
            .map((m) => [Number(m[1]) * 25.4 / 72, Number(m[2]) * 25.4 / 72]);
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// The long rules of one page of a PDF (from 1) drawn at a resolution: the rows and columns in
// which a run of dark pixels spans at least a fifth of the page, each run of neighbouring ones
// given by its middle, in mm from the page's top left corner.
function pdfrules(bytes, page = 1, dpi = 300) {
    const {execFileSync} = require('node:child_process');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-pdf-'));
    try {
        fs.writeFileSync(path.join(dir, 'p.pdf'), bytes);
        execFileSync('pdftoppm', ['-r', String(dpi), '-gray', '-f', String(page), '-l', String(page),
            path.join(dir, 'p.pdf'), path.join(dir, 'p')]);
        const pgm = fs.readFileSync(path.join(dir, fs.readdirSync(dir).find((f) => f.endsWith('.pgm'))));
        const head = pgm.toString('latin1', 0, 40).match(/^P5\s+(\d+)\s+(\d+)\s+255\s/);
        const [w, h] = [Number(head[1]), Number(head[2])];
        const pixels = pgm.subarray(head[0].length);
        // The longest run of dark pixels down each column and across each row, in one pass.
        const down = new Uint32Array(w);
        const downbest = new Uint32Array(w);
        const acrossbest = new Uint32Array(h);
        for (let y = 0, i = 0; y < h; ++y) {
            let across = 0;
            for (let x = 0; x < w; ++x, ++i) {
                if (pixels[i] < 160) {
                    ++across;
                    if (across > acrossbest[y]) acrossbest[y] = across;
                    if (++down[x] > downbest[x]) downbest[x] = down[x];
                } else {
                    across = 0;
                    down[x] = 0;
                }
            }
        }
        const middles = (hits) => {
            const out = [];
            for (let i = 0; i < hits.length; ++i) {
                if (!hits[i]) continue;
                let j = i;
                while (hits[j + 1]) ++j;
                out.push(((i + j) / 2 + 0.5) * 25.4 / dpi);
                i = j;
            }
            return out;
        };
        const columns = middles(Array.from(downbest, (n) => n >= h / 5));
        const rows = middles(Array.from(acrossbest, (n) => n >= w / 5));
        return {size: [w * 25.4 / dpi, h * 25.4 / dpi], columns, rows};
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// The program's own PDF for command line options, with a body file when given: every sheet.
function exportpdf(options, body) {
    const {execFileSync} = require('node:child_process');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-native-'));
    try {
        const args = ['--export', path.join(dir, 'n.pdf'), ...options];
        if (body !== undefined) {
            fs.writeFileSync(path.join(dir, 'b.txt'), body);
            args.push('--text', path.join(dir, 'b.txt'));
        }
        execFileSync(program, args);
        return fs.readFileSync(path.join(dir, fs.readdirSync(dir).find((f) => f.endsWith('.pdf'))));
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// An X server of its own for WebKitGTK: Xvfb on the first display from :90 with no socket or
// lock, so that it never meets another one. close() ends it.
async function xvfb() {
    const {spawn} = require('node:child_process');
    for (let n = 90; n < 200; ++n) {
        if (fs.existsSync(`/tmp/.X11-unix/X${n}`) || fs.existsSync(`/tmp/.X${n}-lock`)) continue;
        const server = spawn('Xvfb', [`:${n}`, '-screen', '0', '1400x1000x24', '-nolisten', 'tcp'],
            {stdio: 'ignore'});
        const exited = new Promise((resolve) => server.once('exit', resolve));
        for (let i = 0; i < 100 && server.exitCode === null; ++i) {
            if (fs.existsSync(`/tmp/.X11-unix/X${n}`)) {
                return {
                    display: `:${n}`,
                    close: async () => {
                        if (server.exitCode === null) server.kill('SIGTERM');
                        await exited;
                    },
                };
            }
            await new Promise((r) => setTimeout(r, 50));
        }
        // Taken by a server started meanwhile, or too slow to start: the next one.
        if (server.exitCode === null) server.kill('SIGTERM');
        await exited;
    }
    throw new Error('no free X display');
}

// Pages printed by WebKitGTK into PDF files (webkitprint.py), each given as [address, file], with
// the paper their CSS asks for ('css') or A4; resolves to what the script reports of each:
// {size, sheets, paper}.
function webkitprint(display, pages, paper = 'css') {
    const {execFile} = require('node:child_process');
    const script = path.join(__dirname, 'webkitprint.py');
    return new Promise((resolve, reject) => {
        execFile('/usr/bin/python3', [script, `(${pagesize})()`, `--paper=${paper}`, ...pages.flat()],
            {env: {...process.env, DISPLAY: display, GDK_BACKEND: 'x11', NO_AT_BRIDGE: '1'}, timeout: 300000},
            (error, stdout, stderr) => {
                if (error) reject(new Error(`webkitprint.py: ${stderr || error.message}`));
                else resolve(JSON.parse(stdout.trim().split('\n').pop()));
            });
    });
}

module.exports = {top, site, program, serve, browser, open,
    firefox, pagesize, pdfsizes, pdfrules, exportpdf, xvfb, webkitprint};

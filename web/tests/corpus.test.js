// The shared table of requests (tests/corpus/requests.json) through the page's core and the
// command line: the same sheets byte for byte, the same count, and every request the command line
// refuses refused by the page with the same field, and the roster's or text's line, named.
'use strict';
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const masuwakucore = require('../mwcore.js');

const top = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.env.MASUWAKU_WEB || path.join(top, 'build-web'));
const program = process.env.MASUWAKU_BIN || path.join(top, 'build', 'src', 'app', 'masuwaku');
const corpus = JSON.parse(fs.readFileSync(path.join(top, 'tests', 'corpus', 'requests.json'), 'utf8'));

// What the page names a field by in its words, when its answer is not the refused key.
const fieldwords = {
    heading: ['題名'],
    name: ['名前'],
    class: ['組'],
    roster: ['名簿', '名前'],
    body: ['本文'],
    rule: ['書き方の決まり'],
};

function bodyof(request) {
    const body = request.options.body;
    return body !== undefined && request.repeat ? Array(request.repeat).fill(body).join('\n') : body;
}

// The command line's arguments for a request, its files written into dir.
function argsfor(request, dir) {
    const args = [];
    for (const [key, value] of Object.entries(request.options)) {
        if (key === 'body') {
            fs.writeFileSync(path.join(dir, 'body.txt'), bodyof(request));
            args.push('--text', path.join(dir, 'body.txt'));
        } else if (key === 'roster') {
            fs.writeFileSync(path.join(dir, 'roster.txt'), value);
            args.push('--roster', path.join(dir, 'roster.txt'));
        } else if (key === 'numbered') {
            if (!value) args.push('--no-number');
        } else if (Array.isArray(value)) {
            for (const each of value) args.push('--' + key, each);
        } else {
            args.push('--' + key, value);
        }
    }
    return args;
}

// The command line's answer: its exit status, what it said, the sheets it wrote, and its count.
function commandline(request) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-corpus-'));
    try {
        const args = argsfor(request, dir);
        const made = spawnSync(program, ['--export', path.join(dir, 'x.svg'), ...args], {encoding: 'utf8'});
        const sheets = [];
        if (fs.existsSync(path.join(dir, 'x.svg'))) sheets.push(fs.readFileSync(path.join(dir, 'x.svg'), 'utf8'));
        for (let i = 1; fs.existsSync(path.join(dir, `x-${i}.svg`)); ++i) {
            sheets.push(fs.readFileSync(path.join(dir, `x-${i}.svg`), 'utf8'));
        }
        const counted = spawnSync(program, ['--count', ...args], {encoding: 'utf8'});
        const count = /^(\d+) sheets?, (\d+) lines?, (\d+) characters?$/m.exec(counted.stdout);
        return {
            status: made.status,
            said: made.stderr,
            sheets,
            countstatus: counted.status,
            countsaid: counted.stderr,
            count: count && {sheets: +count[1], lines: +count[2], characters: +count[3]},
        };
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

// The request as the page sends it: the roster's text ticks the class set.
function pagefields(request) {
    const fields = {};
    for (const [key, value] of Object.entries(request.options)) {
        if (key === 'body') fields.body = bodyof(request);
        else if (key === 'numbered') fields.numbered = value ? '1' : '0';
        else if (Array.isArray(value)) fields[key] = value.join('\n');
        else fields[key] = value;
    }
    if ('roster' in fields) fields.classset = '1';
    return fields;
}

// The page's count "C字　L行　N枚".
function pagecount(text) {
    const count = /(\d+)字\u3000(\d+)行\u3000(\d+)枚/.exec(text);
    return count && {characters: +count[1], lines: +count[2], sheets: +count[3]};
}

test('the corpus of requests', async (t) => {
    const core = await masuwakucore.load(fs.readFileSync(path.join(site, 'core.wasm')));
    const blank = core.run({}).sheets[0];

    for (const request of corpus.requests) {
        await t.test(request.name, () => {
            const native = commandline(request);
            const page = core.run(pagefields(request));
            const expect = request.expect || {};
            if (expect.refused) {
                const {field, line, code} = expect.refused;
                const option = field === 'body' ? 'text' : field;
                assert.notEqual(native.status, 0, 'the command line refuses it');
                assert.equal(native.sheets.length, 0, 'the command line writes nothing');
                assert.match(native.said, new RegExp(`--${option}\\b`), 'the command line names the field');
                if (line) assert.match(native.said, new RegExp(`line ${line}\\b`), 'the command line names the line');
                assert.notEqual(native.countstatus, 0, 'the command line refuses to count it');

                assert.notEqual(page.problem, '', `the page refuses it (it said: ${page.warning})`);
                assert.equal(page.sheets.length, 0, 'the page draws nothing');
                if (code) {
                    assert.equal(page.problem, code);
                } else if (page.problem === 'badvalue') {
                    assert.equal(page.key, field, 'the page names the field');
                } else {
                    const words = fieldwords[field] || [];
                    assert.ok(words.some((w) => page.said.includes(w)),
                        `the page names the field ${field}: ${page.said}`);
                }
                if (line) assert.match(page.said, new RegExp(`(^|[^0-9])${line} 行目`), 'the page names the line');
                return;
            }
            assert.equal(native.status, 0, native.said);
            assert.equal(page.problem, '', page.said);
            if (expect.sheets) assert.equal(native.sheets.length, expect.sheets);
            assert.equal(page.sheets.length, native.sheets.length);
            for (let i = 0; i < native.sheets.length; ++i) {
                assert.equal(page.sheets[i], native.sheets[i], `sheet ${i + 1} is the program's`);
            }
            if (expect.notblank) assert.notEqual(page.sheets[0], blank, 'what is typed shows on the sheet');
            assert.equal(native.countstatus, 0, native.countsaid);
            // The page counts one pupil's set, the command line the whole class's sheets.
            if (!('roster' in request.options)) {
                assert.deepEqual(pagecount(page.count), native.count, `the count: ${page.count}`);
            }
        });
    }
});

// The form from the core's table of options: which groups a layout enables, the ranges of the
// sliders, the captions of the colours, the face and practice boxes and the school's choices;
// and what the page cannot hold (a value of a link outside its range or words, a centre column
// too long or with control characters) refused and said, as the command line refuses it.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const {site, serve, browser, open} = require('./support.js');
const masuwakucore = require('../mwcore.js');

// Which layouts take each option, as the sheets have them: the fixed formats only on the fixed
// B4 sheet, the cell side on the custom ones, the binding and rows on the portrait ones, the
// shift, the stars and the centre column on the two B4 ones.
const takenby = {
    format: ['fixed'],
    cell: ['landscape', 'a4', 'b5'],
    bind: ['a4', 'b5'],
    direction: ['a4', 'b5'],
    shift: ['fixed', 'landscape'],
    marks: ['fixed', 'landscape'],
    title: ['fixed', 'landscape'],
    school: ['fixed', 'landscape'],
    style: ['fixed', 'landscape', 'a4', 'b5'],
    face: ['fixed', 'landscape', 'a4', 'b5'],
    practice: ['fixed', 'landscape', 'a4', 'b5'],
};
const groups = {format: 'formatframe', cell: 'cellframe', bind: 'bindframe', direction: 'directionframe',
    shift: 'shiftframe', marks: 'marksframe', title: 'centre'};

test('the table of options from the core', async (t) => {
    const core = await masuwakucore.load(fs.readFileSync(path.join(site, 'core.wasm')));
    const table = core.options();

    await t.test('says which layouts take each option', () => {
        for (const [key, layouts] of Object.entries(takenby)) {
            assert.deepEqual([...table.options[key].layouts].sort(), [...layouts].sort(), key);
        }
    });

    await t.test('gives the ranges, words, start values and captions', () => {
        const o = table.options;
        assert.deepEqual([o.cell.low, o.cell.high, o.cell.start], [5, 40, '10']);
        assert.deepEqual([o.width.low, o.width.high, o.width.start], [1, 10, '1']);
        assert.deepEqual([o.shift.low, o.shift.high, o.shift.start], [-20, 20, '0']);
        assert.deepEqual([o.number.low, o.number.high], [1, 999]);
        assert.deepEqual([o.title.high, o.school.high], [10, 8]);
        assert.deepEqual(o.face.words, ['mincho', 'kyokasho', 'ud']);
        assert.equal(o.face.start, 'mincho');
        assert.equal(o.face.caption, '書体');
        assert.deepEqual(o.practice.words, ['none', 'trace', 'copy', 'trace,copy']);
        assert.equal(o.practice.caption, '練習用紙');
        assert.deepEqual(o.practice.wordcaptions.slice(0, 3), ['なし', 'なぞり書き', '視写']);
        assert.deepEqual(o.color.wordcaptions, ['黒', '灰色', '青', '緑', '水色', '赤', '赤紫', '黄']);
        assert.deepEqual(table.rules.map((r) => r.key), ['heading-cell', 'bang-space', 'title-line', 'line-top', 'digits']);
        assert.deepEqual(table.rules[0].values, ['4', '3', 'centre']);
        assert.deepEqual(table.rules[0].valuecaptions, ['4マス目', '3マス目', '中央']);
    });

    await t.test('refuses what the command line refuses, naming the field', () => {
        const cases = [
            [{layout: 'a4', cell: '41'}, 'cell', 'マスの１辺は5から40までの整数です（41）。'],
            [{rule: ['digits=foo']}, 'rule', '書き方の決まりの値が正しくありません（digits=foo）。'],
            [{title: 'あいうえおかきくけこさ'}, 'title', '題名は10字までです（11字あります）。'],
            [{school: '中央小学校\u0007'}, 'school', '学校名に制御文字は使えません。'],
            [{face: 'gothic'}, 'face', '書体の値が正しくありません（gothic）。'],
            [{practice: 'copy,trace'}, 'practice', '練習用紙の値が正しくありません（copy,trace）。'],
        ];
        for (const [options, key, said] of cases) {
            const made = core.run(options);
            assert.equal(made.problem, 'badvalue', key);
            assert.equal(made.key, key);
            assert.equal(made.said, said);
            assert.equal(made.sheets.length, 0, key);
        }
        // At the ends of their ranges and among their words, the same fields are taken.
        for (const options of [{layout: 'a4', cell: '40'}, {title: 'あいうえおかきくけこ'},
            {school: 'あいうえおかきく'}, {face: 'ud', practice: 'trace,copy'}, {rule: ['digits=single']}]) {
            const made = core.run(options);
            assert.equal(made.problem, '', JSON.stringify(options));
            assert.equal(made.sheets.length, 1);
        }
    });

    await t.test('holds as many records of a list as the page\'s editor', () => {
        assert.equal(table.options['title-record'].high, 100);
        assert.equal(core.listlimit, table.options['title-record'].high);
    });

    await t.test('carries the face and the practice sheet through a document', () => {
        const saved = core.savedocument({face: 'kyokasho', practice: 'copy'});
        assert.ok(saved.ok, saved.key);
        const read = core.opendocument(new TextEncoder().encode(saved.text), 'a.json');
        assert.ok(read.ok);
        assert.equal(read.fields.face, 'kyokasho');
        assert.equal(read.fields.practice, 'copy');
    });
});

test('the page\'s form from the table', async (t) => {
    const site_ = await serve();
    const b = await browser();
    try {
        await t.test('enables the groups of the layout chosen, as the core\'s table says', async () => {
            for (const layout of ['fixed', 'landscape', 'a4', 'b5']) {
                const page = await open(b, site_.base, 'layout=' + layout);
                for (const [key, id] of Object.entries(groups)) {
                    const disabled = await page.$eval('#' + id, (e) => e.disabled);
                    assert.equal(disabled, !takenby[key].includes(layout), `${layout} ${key}`);
                }
                await page.close();
            }
        });

        await t.test('takes its ranges, colours, face, practice and choices from the core', async () => {
            const page = await open(b, site_.base, 'face=ud&practice=trace&rule=digits%3Dsingle');
            const form = await page.evaluate(() => ({
                cell: [document.getElementById('cell').min, document.getElementById('cell').max],
                shift: [document.getElementById('shift').min, document.getElementById('shift').max],
                magenta: document.querySelector('input[value=magenta]').parentNode.textContent.trim(),
                yellow: document.querySelector('input[value=yellow]').parentNode.textContent.trim(),
                faces: Array.from(document.getElementById('face').options, (o) => o.textContent),
                face: document.getElementById('face').value,
                practice: document.getElementById('practice').value,
                digits: document.getElementById('rule-digits').value,
                address: location.search,
            }));
            assert.deepEqual(form.cell, ['5', '40']);
            assert.deepEqual(form.shift, ['-20', '20']);
            assert.equal(form.magenta, '赤紫');
            assert.equal(form.yellow, '黄');
            assert.deepEqual(form.faces, ['明朝体', '教科書体', 'UD書体']);
            assert.equal(form.face, 'ud');
            assert.equal(form.practice, 'trace');
            assert.equal(form.digits, 'single');
            const q = new URLSearchParams(form.address);
            assert.equal(q.get('face'), 'ud');
            assert.equal(q.get('practice'), 'trace');
            await page.close();
        });

        await t.test('says a value of a link it cannot hold, and prints nothing until it is mended', async () => {
            const cases = [
                ['layout=a4&cell=41', 'マスの１辺は5から40までの整数です（41）。'],
                ['rule=digits%3Dfoo', '書き方の決まりの値が正しくありません（digits=foo）。'],
                ['rule=margin%3D1', '書き方の決まりの値が正しくありません（margin=1）。'],
                ['title=' + encodeURIComponent('あいうえおかきくけこさ'), '題名は10字までです（11字あります）。'],
                ['school=' + encodeURIComponent('中央\u0001小'), '学校名に制御文字は使えません。'],
            ];
            for (const [query, said] of cases) {
                const page = await open(b, site_.base, query);
                const shown = await page.evaluate(() => ({
                    warning: document.getElementById('warning').textContent,
                    refused: document.getElementById('printrefused').textContent,
                    title: document.getElementById('title').value,
                }));
                assert.ok(shown.warning.includes(said), query + ': ' + shown.warning);
                assert.ok(shown.refused.startsWith(said), query + ': ' + shown.refused);
                if (query.startsWith('title=')) assert.equal(shown.title, 'あいうえおかきくけこさ'); // not cut
                await page.close();
            }
            // The slider moved by the teacher replaces the value refused.
            const page = await open(b, site_.base, 'layout=a4&cell=41');
            await page.$eval('#cell', (e) => {
                e.value = '12';
                e.dispatchEvent(new Event('input', {bubbles: true}));
            });
            await page.waitForFunction(() => document.getElementById('printrefused').textContent === '');
            await page.close();
        });
    } finally {
        await b.close();
        await site_.close();
    }
});

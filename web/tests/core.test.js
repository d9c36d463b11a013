// The WebAssembly core against the native program: the same options give the same SVG, byte
// for byte, sheet by sheet.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const {site, program} = require('./support.js');
const masuwakucore = require('../mwcore.js');

const body = [
    '春の公園に行きました。「きれいだね。」と、妹が言いました。',
    'さくらの花が、１２本の木にさいていました。２０２４年の春です。',
    '（おわり）……ぼくはジュースを飲んだ。ゃゅょっ――',
].join('\n');
const long = 'あいうえおかきくけこ、さしすせそ。「たちつてと」なにぬねの\n'.repeat(60);

// Options as the page sends them, and the command line that must match.
const cases = [
    {name: 'the start state', options: {}},
    {name: '240 in blue with a title', options: {format: '240', color: 'blue', title: '読書感想文', school: '中央小学校', marks: 'title,body'}},
    {name: '182 solid, wide, shifted', options: {format: '182', style: 'solid', width: '4', shift: '-7', color: 'red'}},
    {name: '100 with the title mark only', options: {format: '100', marks: 'title'}},
    {name: 'B4 landscape 8 mm', options: {layout: 'landscape', cell: '8', color: 'green', school: '𠮷野小'}},
    {name: 'A4 12 mm bound left', options: {layout: 'a4', cell: '12', bind: 'left', color: 'cyan'}},
    {name: 'B5 solid 3 bound right', options: {layout: 'b5', style: 'solid', width: '3', bind: 'right'}},
    {name: 'a composition on the 400 sheet', options: {heading: '春の公園', name: '三年二組 山田 花子', body}},
    {name: 'a composition over several A4 sheets', options: {layout: 'a4', cell: '15', heading: '日記', name: '山田', body: long, number: '7'}},
    {name: 'a long composition on the 240 sheet, numbers off', options: {format: '240', body: long, numbered: false}},
    {name: 'a class, and every school\'s choice away from its start', options: {heading: '春の公園', class: '三年二組', name: '山田',
        body: '「ほんとう！」と言った。2024年の3月12日ー。\nぁ', rule: ['heading-cell=centre', 'bang-space=no', 'line-top=avoid', 'digits=single']}},
    {name: 'a name on the first line when there is no heading', options: {class: '三年二組', name: '山田', body, rule: ['title-line=use', 'heading-cell=3']}},
    {name: 'a horizontal A4 composition with readings', options: {layout: 'a4', cell: '12', direction: 'horizontal',
        heading: '｜夏《なつ》の海', name: '山田', body: '今日は｜晴天《せいてん》だった。2024年、rocketを見た。\n漢字《かんじ》'}},
    {name: 'readings on the 400 sheet', options: {heading: '春《はる》の海', body: '気持《きもち》ちがいい。「はい。」'}},
    {name: 'a body that looks like markup', options: {body: '<script>alert(1)</script>\n"><img src=x onerror=alert(1)>&amp;'}},
];

function argsfor(options, file) {
    const args = ['--export', file];
    const textfile = file.replace(/\.svg$/, '.txt');
    for (const [key, value] of Object.entries(options)) {
        if (key === 'body') {
            fs.writeFileSync(textfile, value);
            args.push('--text', textfile);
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

function nativesheets(options) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'masuwaku-web-'));
    try {
        execFileSync(program, argsfor(options, path.join(dir, 'x.svg')), {stdio: 'pipe'});
        const single = path.join(dir, 'x.svg');
        if (fs.existsSync(single)) return [fs.readFileSync(single, 'utf8')];
        const out = [];
        for (let i = 1; fs.existsSync(path.join(dir, `x-${i}.svg`)); ++i) {
            out.push(fs.readFileSync(path.join(dir, `x-${i}.svg`), 'utf8'));
        }
        return out;
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

test('the WebAssembly core', async (t) => {
    const core = await masuwakucore.load(fs.readFileSync(path.join(site, 'core.wasm')));

    for (const c of cases) {
        await t.test(`draws ${c.name} as the program does`, () => {
            const made = core.run(c.options);
            assert.equal(made.problem, '');
            const native = nativesheets(c.options);
            assert.ok(native.length >= 1);
            assert.equal(made.sheets.length, native.length);
            made.sheets.forEach((svg, i) => assert.equal(svg, native[i], `sheet ${i + 1}`));
        });
    }

    await t.test('counts as the writing tab does', () => {
        assert.equal(core.run({}).count, '0字\u30000行\u30001枚');
        const made = core.run({layout: 'a4', cell: '15', body: long});
        assert.match(made.count, /^\d+字\u3000\d+行\u3000\d+枚$/);
        assert.equal(made.count.split('\u3000')[2], made.sheets.length + '枚');
        assert.match(core.run({layout: 'a4', cell: '12'}).size, /^\d+字\(\d+×\d+\)$/);
        assert.equal(core.run({format: '240'}).size, '');
    });

    await t.test('warns of a heading or a name too long, in the windows\' words', () => {
        const heading = core.run({format: '100', heading: 'あ'.repeat(8)});
        assert.equal(heading.warning, '題名が長すぎます（最大 7 字）\u3000空白も１字に数えます');
        assert.equal(heading.problem, 'headingtoolong');
        assert.equal(heading.limit, 7);
        assert.equal(heading.sheets.length, 0);
        const name = core.run({format: '100', name: 'い'.repeat(10)});
        assert.equal(name.warning, '名前が長すぎます（最大 9 字）\u3000空白も１字に数えます');
        assert.equal(name.problem, 'nametoolong');
    });

    await t.test('makes a set for every name of a class roster', () => {
        const roster = '山田 花子\r\n\r\n　鈴木 一郎　\n佐藤 次郎\n';
        const made = core.run({heading: '春', body, roster, classset: true});
        assert.equal(made.roster, 3);
        assert.equal(made.sheets.length, 3);
        assert.ok(made.sheets[1].includes('>鈴<'));
        assert.equal(core.run({heading: '春', body, roster, classset: false}).sheets.length, 1);
        // A roster with no names is said in the windows' words, and refused as the command line
        // refuses it: no sheets of one pupil without a name in its place.
        const empty = core.run({heading: '春', roster: '\n　\n', classset: true});
        assert.equal(empty.warning, '名簿に名前がありません。');
        assert.equal(empty.problem, 'badroster');
        assert.equal(empty.said, '名簿に名前がありません。');
        assert.equal(empty.roster, 0);
        assert.equal(empty.sheets.length, 0);
        const unticked = core.run({heading: '春', roster: '\n　\n', classset: false});
        assert.equal(unticked.warning, '名簿に名前がありません。');
        assert.equal(unticked.problem, '');
        assert.equal(unticked.sheets.length, 1);
    });

    await t.test('refuses a value outside its choices or range, naming it', () => {
        for (const [options, key] of [
            [{layout: 'a3'}, 'layout'], [{format: '300'}, 'format'], [{layout: 'a4', cell: '41'}, 'cell'],
            [{style: 'dotted', width: '2'}, 'width'], [{color: 'pink'}, 'color'], [{shift: '21'}, 'shift'],
            [{number: '1000'}, 'number'], [{layout: 'b5', bind: 'top'}, 'bind'],
            [{direction: 'horizontal'}, 'direction'], [{layout: 'a4', direction: 'across'}, 'direction'],
            [{rule: ['digits=single', 'digits=three']}, 'rule'], [{rule: ['margin=1']}, 'rule'], [{rule: ['digits']}, 'rule']]) {
            const made = core.run(options);
            assert.equal(made.problem, 'badvalue', JSON.stringify(options));
            assert.equal(made.key, key);
            assert.equal(made.sheets.length, 0);
        }
    });

    await t.test('writes only the sheets asked for, each as the whole set has it', () => {
        const options = {layout: 'a4', cell: '15', body: long};
        const whole = core.run(options).sheets;
        assert.ok(whole.length >= 4);
        for (const [draw, first, last] of [['2-3', 2, 3], ['4', 4, 4], ['0', 1, 0], ['3-999', 3, whole.length]]) {
            const some = core.run(Object.assign({draw}, options)).sheets;
            assert.equal(some.length, whole.length);
            some.forEach((svg, i) => assert.equal(svg, i + 1 >= first && i + 1 <= last ? whole[i] : '', `${draw}: sheet ${i + 1}`));
        }
    });

    await t.test('refuses more sheets than one print job holds', () => {
        const made = core.run({layout: 'a4', cell: '40', body: 'あ\n'.repeat(4100)});
        assert.equal(made.problem, 'toomanysheets');
        assert.equal(made.warning, '用紙が多すぎます（最大 1000 枚）');
    });
});

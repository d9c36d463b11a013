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

    await t.test('offers a roster\'s columns and reads the one chosen', async (tt) => {
        const two = '1,青木,太郎\n2,井上,花子\n3,上田,次郎\n4,森,四郎\n';
        const header = '番号,氏名,ふりがな\n1,青木 太郎,あおき たろう\n2,井上 花子,いのうえ はなこ\n';
        const cases = [
            {name: 'one name a line', roster: '山田\n鈴木\n', column: 0, columns: [], count: 2, names: '山田、鈴木'},
            {name: 'two name columns, none chosen', roster: two, column: 0,
                columns: ['1 列目「1」', '2 列目「青木」', '3 列目「太郎」'], count: 0, names: '',
                warning: '名簿のどの列が名前か決められません（2 列目「青木」、3 列目「太郎」）。名前の列に見出し「氏名」を付けてください。'},
            {name: 'the second chosen', roster: two, column: 3, columns: ['1 列目「1」', '2 列目「青木」', '3 列目「太郎」'],
                count: 4, names: '太郎、花子、次郎…'},
            {name: 'the first chosen', roster: two, column: 2, count: 4, names: '青木、井上、上田…'},
            {name: 'a column past the last', roster: two, column: 5, count: 0, names: '', warning: '名簿に名前がありません。'},
            // The readings go on the sheet as ruby; the names line shows the names alone.
            {name: 'a header with a reading column', roster: header, column: 0,
                columns: ['1 列目「番号」', '2 列目「氏名」', '3 列目「ふりがな」'], count: 2, names: '青木 太郎、井上 花子'},
            {name: 'the reading column chosen', roster: header, column: 3, count: 2, names: 'あおき たろう、いのうえ はなこ'},
        ];
        for (const c of cases) {
            await tt.test(c.name, () => {
                if (c.columns) assert.deepEqual(core.rostercolumns(c.roster), c.columns);
                const made = core.run({heading: '春', roster: c.roster, rostercolumn: String(c.column), classset: false});
                assert.equal(made.roster, c.count);
                assert.equal(made.rosternames, c.names);
                assert.equal(made.warning, c.warning || '');
            });
        }
        // A class set of the column chosen writes its names on the sheets.
        const made = core.run({heading: '春', roster: two, rostercolumn: '3', classset: true});
        assert.equal(made.sheets.length, 4);
        assert.ok(made.sheets[1].includes('>花<') && !made.sheets[1].includes('>井<'));
    });

    await t.test('writes a body back in the encoding and line ends it was read in', async (tt) => {
        const u16 = (text) => Buffer.concat([Buffer.from([0xFF, 0xFE]), Buffer.from(text, 'utf16le')]);
        const files = [
            // 春の公園 CR LF ①～ in code page 932.
            {name: 'Shift_JIS, CR LF', bytes: Buffer.from([0x8F, 0x74, 0x82, 0xCC, 0x8C, 0xF6, 0x89, 0x80, 0x0D, 0x0A, 0x87, 0x40, 0x81, 0x60])},
            {name: 'EUC-JP, LF', bytes: Buffer.from([0xA4, 0xA2, 0x0A, 0x8E, 0xB1, 0x0A])},
            {name: 'UTF-16LE, CR', bytes: u16('あ😀\rい')},
            {name: 'UTF-8 with its mark, CR LF', bytes: Buffer.from('\uFEFFうえ\r\nお', 'utf8')},
            {name: 'UTF-8', bytes: Buffer.from('かき\nく', 'utf8')},
        ];
        for (const f of files) {
            await tt.test(f.name, () => {
                const read = core.readtext(new Uint8Array(f.bytes));
                assert.ok(read.ok);
                const written = core.writetext(read.text, read.format);
                assert.ok(written.ok);
                assert.deepEqual(Buffer.from(written.bytes), f.bytes);
                assert.equal(written.format, read.format);
            });
        }
        await tt.test('a character Shift_JIS has no place for', () => {
            const read = core.readtext(new Uint8Array([0x82, 0xA0, 0x0D, 0x0A, 0x82, 0xA2])); // あ CR LF い
            assert.equal(read.text, 'あ\nい');
            const refused = core.writetext('あ😀\nい', read.format);
            assert.deepEqual(refused, {ok: false, character: '😀', encoding: 'Shift_JIS'});
            // In UTF-8, the file's line ends kept.
            const utf8 = core.writetext('あ😀\nい', read.format, true);
            assert.ok(utf8.ok);
            assert.deepEqual(Buffer.from(utf8.bytes), Buffer.from('あ😀\r\nい', 'utf8'));
            assert.deepEqual(Buffer.from(core.writetext('あ😀\nい', utf8.format).bytes), Buffer.from('あ😀\r\nい', 'utf8'));
        });
        // Every character against glibc's iconv, which the program writes with: each it writes
        // comes out as its bytes (where a character has two places, the one glibc takes), each
        // it cannot write is refused by name.
        const glibc = [
            {name: 'Shift_JIS', iconv: 'CP932', sample: [0x82, 0xA0, 0x0A]},
            {name: 'EUC-JP', iconv: 'EUC-JP', sample: [0xA4, 0xA2, 0x0A, 0x8E, 0xB1, 0x0A]},
            {name: 'UTF-16BE', iconv: 'UTF-16BE', sample: [0xFE, 0xFF, 0x30, 0x42, 0x00, 0x0A], mark: 2},
            {name: 'UTF-16LE', iconv: 'UTF-16LE', sample: [0xFF, 0xFE, 0x42, 0x30, 0x0A, 0x00], mark: 2},
        ];
        for (const g of glibc) {
            await tt.test(`every character as glibc writes it in ${g.name}`, () => {
                const format = core.readtext(new Uint8Array(g.sample)).format;
                const points = [];
                for (let c = 0x20; c < 0x30000; ++c) {
                    if ((c < 0xD800 || c > 0xDFFF) && (c < 0x10000 || c % 97 === 0)) points.push(c);
                }
                // One character a line; iconv -c drops what it cannot write and keeps the line.
                const text = points.map((c) => String.fromCodePoint(c) + '\n').join('');
                const lf = Buffer.from(g.iconv.startsWith('UTF-16') ? (g.iconv === 'UTF-16LE' ? [0x0A, 0] : [0, 0x0A]) : [0x0A]);
                const out = execFileSync('iconv', ['-c', '-f', 'UTF-8', '-t', g.iconv], {input: text, maxBuffer: 1 << 24});
                const lines = [];
                for (let at = 0; at < out.length;) {
                    let end = at;
                    while (!out.subarray(end, end + lf.length).equals(lf)) end += lf.length;
                    lines.push(out.subarray(at, end));
                    at = end + lf.length;
                }
                assert.equal(lines.length, points.length);
                const held = points.filter((c, i) => lines[i].length > 0 || c === 0x0A);
                const written = core.writetext(held.map((c) => String.fromCodePoint(c)).join('\n'), format);
                assert.ok(written.ok);
                const expected = Buffer.concat(lines.filter((l) => l.length > 0).flatMap((l, i) => (i ? [lf, l] : [l])));
                assert.deepEqual(Buffer.from(written.bytes).subarray(g.mark || 0), expected);
                const refused = points.filter((c, i) => lines[i].length === 0 && c !== 0x0A);
                for (const c of refused) {
                    const made = core.writetext('あ' + String.fromCodePoint(c), format);
                    assert.deepEqual(made, {ok: false, character: String.fromCodePoint(c), encoding: g.name}, c.toString(16));
                }
                if (g.name === 'Shift_JIS') assert.ok(refused.length > 0 && held.length > 7000);
            });
        }

        await tt.test('a new body in UTF-8 with LF', () => {
            assert.deepEqual(Buffer.from(core.writetext('あ😀\nい', 0).bytes), Buffer.from('あ😀\nい', 'utf8'));
        });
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

// The title and school-name list files as the page reads and writes them, through its core: the
// records the desktop program reads from the same files, its bytes when it writes them, and code
// page 932 character for character as the desktop's converter has it; and the page's editor,
// the core's, paging through a list.
'use strict';
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const {top, site} = require('./support.js');
const masuwakucore = require('../mwcore.js');
const masuwakulists = require('../lists.js');

let core = null;
test.before(async () => {
    core = await masuwakucore.load(fs.readFileSync(path.join(site, 'core.wasm')));
});
// The list calls as the page makes them; a file read is named koumei.csv.
const lists = {
    read: (bytes, fields) => core.readlist(bytes, fields, 'koumei.csv'),
    write: (records, fields) => core.writelist(records, fields),
    editor: (records, fields) => new masuwakulists.editor(core, records, fields),
};

const fixture = (name) => new Uint8Array(fs.readFileSync(path.join(top, 'tests', 'fixtures', 'lists', name)));
const sjis = (hex) => Buffer.from(hex.replace(/ /g, ''), 'hex');

test('reads every kind of list file as the program does', () => {
    const e = ['', '', ''];
    for (const [file, fields, stop, records] of [
        ['three.csv', 8, 'end', [['中', '央', '小', '学', '校', ...e], ['東', '小', '学', '校', '', ...e], ['　', '北', '中', '学', '校', ...e]]],
        ['handmade.csv', 8, 'end', [['中', '央', '小', '学', '校', ...e], ['東', '小', '学', '校', '', ...e], ['西', '小', '学', '校', '', ...e]]],
        ['quotes.csv', 8, 'end', [['a"b', 'x,y', '1\r\n2', ' ', '"', 'abcd', '', 'e"f']]],
        ['unterminated.csv', 8, 'partial', [['北', '小学校\r\n', '', '', '', '', '', '']]],
        ['badbytes.csv', 8, 'badtext', [['中', '央', '', '', '', '', '', ''], ['南', '小', '', '', '', '', '', '']]],
        ['trailingcomma.csv', 8, 'end', [['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h']]],
        ['singlebyte.csv', 8, 'end', [['ｱ', '\\', '~', '①', '髙', '～', 'Ａ', '8']]],
        ['tenfields.csv', 10, 'end', [['一', '二', '三', '四', '五', '六', '七', '八', '九', '十']]],
        ['empty.csv', 8, 'end', []],
    ]) {
        const read = lists.read(fixture(file), fields);
        assert.equal(read.stop, stop, file);
        assert.deepEqual(read.records, records, file);
    }
});

test('tells what a save would lose after a part of the file was left behind', () => {
    const many = new TextEncoder().encode('"a","","","","","","",""\r\n'.repeat(101));
    const toomany = lists.read(many, 8);
    assert.equal(toomany.records.length, 100);
    assert.equal(toomany.stop, 'toomany');
    assert.equal(toomany.notice, 'koumei.csvには100件を超えるデータがあります。最初の100件だけを読み込みました。' +
        '保存すると、101件目からのデータはなくなります。');
    assert.equal(lists.read(fixture('badbytes.csv'), 8).notice,
        'koumei.csvの2件目に読めない文字があります（ファイルはShift_JISで保存して下さい）。' +
        'その手前までを読み込みました。保存すると、それより後のデータはなくなります。');
    assert.equal(lists.read(fixture('three.csv'), 8).notice, '');
    // Japanese saved as UTF-8 is not taken for Shift_JIS.
    assert.equal(lists.read(new TextEncoder().encode('"中","央","","","","","",""\r\n'), 8).stop, 'badtext');
});

test('writes the bytes the program writes', () => {
    for (const [name, fields, records, bytes] of [
        ['no record', 8, [], Buffer.alloc(0)],
        ['a school name', 8, [['中', '央', '小', '学', '校']],
            Buffer.concat([Buffer.from('"'), sjis('9286'), Buffer.from('","'), sjis('899b'), Buffer.from('","'), sjis('8fac'),
                Buffer.from('","'), sjis('8a77'), Buffer.from('","'), sjis('8d5a'), Buffer.from('","","",""\r\n')])],
        ['quotes and separators', 8, [['a"b', 'x,y', '1\r\n2']], Buffer.from('"a""b","x,y","1\r\n2","","","","",""\r\n')],
        // ¥ and ‾ as their full-width forms; 〜 and − as Windows stores them.
        ['the characters of two forms', 8, [['¥', '‾', '〜', '−']],
            Buffer.from('"\x81\x8f","\x81\x50","\x81\x60","\x81\x7c","","","",""\r\n', 'latin1')],
    ]) {
        const made = lists.write(records, fields);
        assert.equal(made.ok, true, name);
        assert.deepEqual(Buffer.from(made.bytes), bytes, name);
    }
    for (const file of ['three.csv', 'tenfields.csv', 'longfield.csv']) {
        const fields = file === 'tenfields.csv' ? 10 : 8;
        assert.deepEqual(lists.write(lists.read(fixture(file), fields).records, fields).bytes, fixture(file), file);
    }
});

test('refuses a character that code page 932 cannot hold, naming it', () => {
    for (const text of ['𠮷', '😀', 'é']) {
        assert.deepEqual(lists.write([['中'], ['小', 'あ' + text]], 8),
            {ok: false, bad: text, words: '「' + text + '」はShift_JISで保存できません。'});
    }
});

test('writes the records of the shared fixture as the windows write them', () => {
    // The desktop's test (tests/panel/test_listfile.cpp) writes the same records to the same bytes.
    const given = JSON.parse(fs.readFileSync(path.join(top, 'tests', 'fixtures', 'lists', 'written.json'), 'utf8'));
    const made = lists.write(given.records, given.fields);
    assert.equal(made.ok, true, made.words);
    assert.deepEqual(made.bytes, fixture('written.csv'));
});

test('refuses what is no list: more records than a list holds, or records of other fields', () => {
    const record = ['中', '', '', '', '', '', '', ''];
    assert.equal(core.listlimit, 100);
    assert.equal(lists.write(Array(100).fill(record), 8).ok, true);
    assert.deepEqual(lists.write(Array(101).fill(record), 8), {ok: false, bad: '', words: '一覧は100件までです。'});
    // Kept records beyond the limit do not come into the editor.
    assert.equal(lists.editor(Array(101).fill(record), 8).reccount, 100);
    for (const fields of [0, 1, 7, 9, 11]) {
        assert.throws(() => lists.read(fixture('three.csv'), fields), RangeError, `read ${fields}`);
        assert.throws(() => lists.write([record], fields), RangeError, `write ${fields}`);
        assert.throws(() => lists.editor([record], fields), RangeError, `editor ${fields}`);
    }
});

test('encodes every character of code page 932 as iconv does', () => {
    const decoder = new TextDecoder('shift_jis');
    const chars = new Set();
    for (let lead = 0x81; lead <= 0xfc; ++lead) {
        if (lead >= 0xa0 && lead < 0xe0) continue;
        for (let trail = 0x40; trail <= 0xfc; ++trail) {
            const ch = decoder.decode(Uint8Array.of(lead, trail));
            if (ch.length === 1 && ch !== '\ufffd') chars.add(ch);
        }
    }
    for (let c = 0xff61; c <= 0xff9f; ++c) chars.add(String.fromCharCode(c));
    const all = Array.from(chars);
    assert.ok(all.length > 9000);
    // Lists of records of ten fields, a field a character (no byte of a two-byte character is a
    // quote, a comma or a line end): the fields line up with iconv's lines.
    const ours = [];
    for (let at = 0; at < all.length; at += 10 * core.listlimit) {
        const records = [];
        for (let r = at; r < Math.min(all.length, at + 10 * core.listlimit); r += 10) records.push(all.slice(r, r + 10));
        const lines = Buffer.from(lists.write(records, 10).bytes).toString('latin1').split('\r\n').slice(0, -1);
        ours.push(...lines.flatMap((line) => line.split(',')));
    }
    const theirs = execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], {input: all.join('\n')}).toString('latin1').split('\n');
    all.forEach((ch, i) => {
        if (ours[i] !== '"' + theirs[i] + '"') {
            assert.fail(`${ch} U+${ch.codePointAt(0).toString(16)}: ${Buffer.from(ours[i], 'latin1').toString('hex')} / ${Buffer.from(theirs[i], 'latin1').toString('hex')}`);
        }
    });
});

// An editor over records written as their box texts, one character a field.
const recs = (...texts) => texts.map((t) => Array.from({length: 8}, (_, i) => Array.from(t)[i] || ''));
const texts = (e) => e.boxes();

test('pages through a list as the desktop editor does: each move stores the box first', () => {
    const e = lists.editor(recs('中央', '東'), 8);
    assert.equal(e.label(), '0/2');
    assert.equal(e.back('x'), false);
    // Into the list from outside it: nothing to store, the box holds the address's text.
    assert.equal(e.forward('URLの字'), 'moved');
    assert.deepEqual([e.label(), e.shown(), texts(e)], ['1/2', '中央', ['中央', '東']]);
    assert.equal(e.forward('中央小'), 'moved');
    assert.deepEqual([e.label(), e.shown(), texts(e)], ['2/2', '東', ['中央小', '東']]);
    // At the last record: stored, then the question; yes begins record 3, which the next move
    // counts even when empty.
    assert.equal(e.forward('東小'), 'ask');
    assert.deepEqual([e.label(), texts(e)], ['2/2', ['中央小', '東小']]);
    e.begin();
    assert.deepEqual([e.label(), e.shown()], ['3/新規', '']);
    assert.equal(e.back(''), true);
    assert.deepEqual([e.label(), texts(e)], ['2/3', ['中央小', '東小', '']]);
    assert.equal(e.back('東小'), true);
    assert.equal(e.back('中央小'), false);
    assert.equal(e.label(), '1/3');
    // Picked from the list: the box is stored, then record n shown.
    e.jump('西', 3);
    assert.deepEqual([e.label(), texts(e)], ['3/3', ['西', '東小', '']]);
});

test('asks before the first record of an empty list, and counts one from an empty file', () => {
    const none = lists.editor([], 8);
    assert.equal(none.label(), '0/100');
    assert.equal(none.forward('x'), 'ask');
    none.begin();
    assert.equal(none.label(), '1/新規');
    assert.equal(none.store('南'), true);
    assert.deepEqual([none.label(), texts(none)], ['1/1', ['南']]);

    const empty = lists.editor(recs('古い'), 8);
    empty.opened([]);
    assert.deepEqual([empty.label(), empty.shown()], ['1/0', '']);
    assert.equal(empty.forward(''), 'ask');
    assert.deepEqual([empty.label(), texts(empty)], ['1/1', ['']]);
});

test('goes no further than record 100: the hundredth is added from the ninety-ninth', () => {
    const e = lists.editor(recs(...Array.from({length: 99}, (_, i) => String(i + 1))), 8);
    e.jump('', 99);
    assert.equal(e.forward('99'), 'ask');
    e.begin();
    assert.equal(e.label(), '100/新規');
    // On record 100 forward does nothing at all, not even store.
    assert.equal(e.forward('百'), 'limit');
    assert.equal(e.reccount, 99);
    assert.equal(e.back('百'), true);
    assert.deepEqual([e.label(), texts(e)[99]], ['99/100', '百']);
    e.jump('99', 100);
    assert.equal(e.forward('百'), 'limit');
    assert.equal(e.label(), '100/100');
});

test('keeps a field of several characters whole until its box is changed', () => {
    const e = lists.editor([['小学校', '', '北', '', '', '', '', '']], 8);
    e.jump('', 1);
    assert.equal(e.shown(), '小学校　北');
    assert.equal(e.store('小学校　北'), false);
    assert.deepEqual(e.records[0], ['小学校', '', '北', '', '', '', '', '']);
    assert.equal(e.store('小学校　南'), true);
    assert.deepEqual(e.records[0], ['小', '学', '校', '　', '南', '', '', '']);
});

test('deletes the record shown; the next takes its number, or the one before at the end', () => {
    for (const [at, label, shown, left] of [
        [1, '1/2', '東', ['東', '西']],
        [2, '2/2', '西', ['中', '西']],
        [3, '2/2', '東', ['中', '東']],
    ]) {
        const e = lists.editor(recs('中', '東', '西'), 8);
        e.jump('', at);
        assert.equal(e.remove(), true, `at ${at}`);
        assert.deepEqual([e.label(), e.shown(), texts(e)], [label, shown, left], `at ${at}`);
    }
    const one = lists.editor(recs('中'), 8);
    assert.equal(one.remove(), false, 'no record shown yet');
    one.forward('');
    assert.equal(one.remove(), true);
    assert.deepEqual([one.label(), one.shown(), one.reccount], ['0/100', '', 0]);
    // A new record not yet stored is not in the list to delete.
    one.forward('');
    one.begin();
    assert.equal(one.remove(), false);
});

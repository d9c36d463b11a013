// The title and school-name lists in their files: up to 100 records of 10 (titles) or 8 (school
// names) fields, one cell of the centre column each, in a CSV file in Shift_JIS (code page 932)
// that the desktop program and the teachers' spreadsheets read too. The same format both ways:
//   const {records, stop} = masuwakulists.read(bytes, 10);
//   const {bytes, bad} = masuwakulists.write(records, 10);
(function (root) {
    'use strict';

    const maxrecords = 100;

    const blank = (b) => b === 0x20 || b === 0x09;
    const lineend = (b) => b === 0x0d || b === 0x0a;

    // Takes the fields of a file one after the other, in its raw bytes. The bytes that matter
    // here (quote, comma, CR, LF, blank) are all below 0x40, and so never the second byte of a
    // two-byte character.
    function scanner(text) {
        let pos = 0;
        let linestart = true;
        const atend = () => pos >= text.length;
        const trimmed = (from, to) => {
            while (from < to && blank(text[from])) ++from;
            while (to > from && blank(text[to - 1])) --to;
            return text.subarray(from, to);
        };
        const separator = () => {
            if (atend()) {
                linestart = true;
                return;
            }
            const c = text[pos++];
            if (c === 0x2c) {
                linestart = false;
                return;
            }
            if (c === 0x0d && !atend() && text[pos] === 0x0a) ++pos;
            linestart = true;
        };
        return {
            // Only blanks and line ends are left.
            finished() {
                let p = pos;
                while (p < text.length && (blank(text[p]) || lineend(text[p]))) ++p;
                return p === text.length;
            },
            // The next field's bytes, unquoted; null when the file holds no more fields.
            field() {
                if (linestart) {
                    // Blank lines hold no field.
                    while (!atend() && (blank(text[pos]) || lineend(text[pos]))) ++pos;
                    if (atend()) return null;
                } else {
                    while (!atend() && blank(text[pos])) ++pos;
                }
                const out = [];
                if (!atend() && text[pos] === 0x22) {
                    ++pos;
                    // Inside quotes a comma or a line end is text, and "" is one quote.
                    while (!atend()) {
                        let stop = text.indexOf(0x22, pos);
                        if (stop < 0) stop = text.length;
                        out.push(text.subarray(pos, stop));
                        pos = stop;
                        if (atend()) break;
                        ++pos;
                        if (atend() || text[pos] !== 0x22) break;
                        out.push(Uint8Array.of(0x22));
                        ++pos;
                    }
                }
                // Unquoted text, or whatever follows the closing quote, runs to the separator.
                const start = pos;
                while (!atend() && text[pos] !== 0x2c && !lineend(text[pos])) ++pos;
                out.push(trimmed(start, pos));
                separator();
                const joined = new Uint8Array(out.reduce((n, b) => n + b.length, 0));
                let at = 0;
                for (const b of out) {
                    joined.set(b, at);
                    at += b.length;
                }
                return joined;
            },
        };
    }

    // A list saved as UTF-8 by mistake mostly decodes as code page 932 too, into other kanji: a
    // file that is UTF-8 throughout with Japanese in it, or with the UTF-8 mark in front, is
    // taken for what it is, and its Japanese fields are not read as Shift_JIS.
    function savedasutf8(bytes) {
        if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) return true;
        let text;
        try {
            text = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true}).decode(bytes);
        } catch (e) {
            return false;
        }
        return Array.from(text).some((ch) => ch.codePointAt(0) >= 0x800);
    }

    // stop: 'end' (every record read), 'partial' (the file ends inside the last record),
    // 'toomany' (more than 100 records; the first 100 read) or 'badtext' (a field is not
    // Shift_JIS text; reading stopped before it). A record cut short keeps its empty fields.
    function read(bytes, fields) {
        const utf8 = savedasutf8(bytes);
        const decoder = new TextDecoder('shift_jis', {fatal: true});
        const records = [];
        const input = scanner(bytes);
        while (!input.finished()) {
            if (records.length === maxrecords) return {records, stop: 'toomany'};
            const record = new Array(fields).fill('');
            records.push(record);
            for (let f = 0; f < fields; ++f) {
                const raw = input.field();
                if (raw === null) return {records, stop: 'partial'};
                let text = null;
                if (!(utf8 && raw.some((b) => b >= 0x80))) {
                    try {
                        text = decoder.decode(raw);
                    } catch (e) {
                        text = null;
                    }
                }
                if (text === null || text.includes('\ufffd')) return {records, stop: 'badtext'};
                record[f] = text;
            }
        }
        return {records, stop: 'end'};
    }

    // What the teacher is told after a read that left part of the file behind, since a save
    // would drop that part; empty when the whole file was read.
    function notice(name, result) {
        if (result.stop === 'toomany') {
            return name + 'には' + maxrecords + '件を超えるデータがあります。最初の' + maxrecords +
                '件だけを読み込みました。保存すると、' + (maxrecords + 1) + '件目からのデータはなくなります。';
        }
        if (result.stop === 'badtext') {
            return name + 'の' + result.records.length +
                '件目に読めない文字があります（ファイルはShift_JISで保存して下さい）。' +
                'その手前までを読み込みました。保存すると、それより後のデータはなくなります。';
        }
        return '';
    }

    // Code page 932 as the browser decodes it, turned around: each character to its bytes, made
    // once, on the first save. Where two codes read as the same character, the one Windows and
    // the desktop program write wins: JIS X 0208 and the NEC row before the IBM extensions, and
    // those before their NEC-selected copies (lead bytes ED and EE); the user-defined characters
    // last.
    let table = null;
    function codes() {
        if (table) return table;
        table = new Map();
        const decoder = new TextDecoder('shift_jis');
        const leads = [];
        for (let b = 0x81; b <= 0x9f; ++b) leads.push(b);
        for (let b = 0xe0; b <= 0xec; ++b) leads.push(b);
        leads.push(0xfa, 0xfb, 0xfc, 0xed, 0xee);
        for (let b = 0xf0; b <= 0xf9; ++b) leads.push(b); // the user-defined area
        const pair = new Uint8Array(2);
        for (const lead of leads) {
            for (let trail = 0x40; trail <= 0xfc; ++trail) {
                if (trail === 0x7f) continue;
                pair[0] = lead;
                pair[1] = trail;
                const ch = decoder.decode(pair);
                if (ch.length === 1 && ch !== '\ufffd' && !table.has(ch)) table.set(ch, [lead, trail]);
            }
        }
        for (let c = 0xff61; c <= 0xff9f; ++c) table.set(String.fromCharCode(c), [c - 0xff61 + 0xa1]);
        // Characters that code page 932 holds as another code point for the same JIS character:
        // Windows reads them back the same way.
        for (const [from, to] of [['\u301c', '\uff5e'], ['\u2212', '\uff0d'], ['\u2016', '\u2225'],
            ['\u00a2', '\uffe0'], ['\u00a3', '\uffe1'], ['\u00ac', '\uffe2'], ['\u2014', '\u2015']]) {
            if (table.has(to)) table.set(from, table.get(to));
        }
        return table;
    }

    // The bytes of the list ({bytes}), or the first character that code page 932 cannot hold
    // ({bad}). Every field is quoted, a quote doubled, each record ends in CR LF. ¥ and ‾, which
    // code page 932 would turn into \ and ~, are stored as their full-width forms ￥ and ￣.
    function write(records, fields) {
        const map = codes();
        const out = [];
        for (const record of records.slice(0, maxrecords)) {
            for (let f = 0; f < fields; ++f) {
                if (f > 0) out.push(0x2c);
                out.push(0x22);
                const text = String(record[f] || '').replace(/\u00a5/g, '\uffe5').replace(/\u203e/g, '\uffe3');
                for (const ch of text) {
                    const c = ch.codePointAt(0);
                    if (c < 0x80) {
                        out.push(c);
                        if (c === 0x22) out.push(c);
                        continue;
                    }
                    const bytes = map.get(ch);
                    if (!bytes) return {bad: ch};
                    out.push(...bytes);
                }
                out.push(0x22);
            }
            out.push(0x0d, 0x0a);
        }
        return {bytes: Uint8Array.from(out)};
    }

    // A record as its section's box shows it: the fields one after the other, an empty cell
    // before a written one as a full-width blank, cut to the section's cells.
    function boxtext(record, fields) {
        let end = record.length;
        while (end > 0 && record[end - 1] === '') --end;
        const text = record.slice(0, end).map((f) => (f === '' ? '\u3000' : f)).join('');
        return Array.from(text).slice(0, fields).join('');
    }

    // One section's list as its editor pages through it, the desktop's way: recno is the record
    // the box shows (1 to 100), reccount + 1 while a new one is being added, and 0 before the
    // list has been opened or paged into on this visit (the box then holds whatever it held).
    // Every move stores the box into the record shown first; a move past the last record asks
    // before a new one is begun, and nothing goes beyond record 100.
    //   forward(text) → 'moved', 'ask' (then begin() on yes) or 'limit'
    class editor {
        constructor(records, fields) {
            this.records = records;
            this.fields = fields;
            this.recno = 0;
            this.begun = false; // the record shown is a new one begun after a question
        }

        get reccount() {
            return this.records.length;
        }

        adding() {
            return this.recno > this.reccount;
        }

        // 3/12, 13/新規; 0/100 before any list at all; 1/0 for an empty file just opened.
        label() {
            if (this.recno === 0 && this.reccount === 0) return '0/' + maxrecords;
            return this.recno + (this.begun && this.adding() ? '/新規' : '/' + this.reccount);
        }

        // What the box shows of the record recno: empty for one not yet stored.
        shown() {
            const record = this.records[this.recno - 1];
            return record ? boxtext(record, this.fields) : '';
        }

        // The box into the record shown, one character a field; a new record is counted. A box
        // that still shows its record as read leaves the record alone, so that a field of
        // several characters from a file keeps them. True when the list changed.
        store(text) {
            if (this.recno < 1) return false;
            const adding = this.adding();
            if (!adding && this.shown() === text) return false;
            const cells = Array.from(text);
            const record = Array.from({length: this.fields}, (_, i) => cells[i] || '');
            if (adding) {
                this.records.push(record);
                this.begun = false;
            } else {
                this.records[this.recno - 1] = record;
            }
            return true;
        }

        // The list as just read from its file: its first record shown (1/0 for an empty one).
        opened(records) {
            this.records = records;
            this.recno = 1;
            this.begun = false;
        }

        back(text) {
            if (this.recno <= 1) return false;
            this.store(text);
            --this.recno;
            return true;
        }

        forward(text) {
            if (this.recno >= maxrecords) return 'limit';
            if (this.recno === 0) {
                if (this.reccount === 0) return 'ask';
                this.recno = 1;
                return 'moved';
            }
            this.store(text);
            if (this.recno === this.reccount) return 'ask';
            ++this.recno;
            return 'moved';
        }

        // A new record after the last, its box empty.
        begin() {
            this.recno = this.reccount + 1;
            this.begun = true;
        }

        // Straight to record n (1 … reccount), storing the box first.
        jump(text, n) {
            this.store(text);
            if (n >= 1 && n <= this.reccount) this.recno = n;
        }

        // Removes the record shown; the next one takes its number, or the one before when it
        // was the last. False when the box shows no stored record.
        remove() {
            if (this.recno < 1 || this.adding()) return false;
            this.records.splice(this.recno - 1, 1);
            this.recno = Math.min(this.recno, this.reccount);
            return true;
        }
    }

    const api = {maxrecords, read, write, notice, boxtext, editor};
    if (typeof module === 'object' && module.exports) {
        module.exports = api;
    } else {
        root.masuwakulists = api;
    }
})(typeof globalThis !== 'undefined' ? globalThis : this);

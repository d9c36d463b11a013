// The sheets' core compiled to WebAssembly, for the page and for node alike.
//   const core = await masuwakucore.load(wasmbytes);      or load(fetch('core.wasm'))
//   const made = core.run({layout: 'a4', cell: '12', body: '…'});
//   made.sheets: one SVG document a sheet; made.keys: a digest of each sheet's drawing, to pass
//   back as have (their concatenation) so that the core leaves the sheets shown as they are
//   unwritten; made.count, made.warning, made.problem, made.said, made.rosternames …
(function (root) {
    'use strict';

    // The core asks for three calls of the system interface, and only to report a failure it
    // never meets in the page: each answers "not supported".
    const nosys = () => 52;
    const system = {wasi_snapshot_preview1: {fd_close: nosys, fd_seek: nosys, fd_write: nosys}};

    // What mw_run's answer means.
    const problems = ['', 'badvalue', 'headingtoolong', 'nametoolong', 'toomanysheets', 'nogrid', 'ruby', 'badtext',
        'badroster'];

    // source: the WebAssembly's bytes, or a fetch's response (or its promise), compiled as it
    // arrives.
    async function instantiate(source) {
        source = await source;
        if (typeof Response === 'undefined' || !(source instanceof Response)) {
            return (await WebAssembly.instantiate(source, system)).instance;
        }
        if (!source.ok) throw new Error('core.wasm: ' + source.status);
        if (WebAssembly.instantiateStreaming) {
            try {
                return (await WebAssembly.instantiateStreaming(source.clone(), system)).instance;
            } catch (e) {
                // A server that names .wasm otherwise than application/wasm: read it whole.
                if (!(e instanceof TypeError)) throw e;
            }
        }
        return (await WebAssembly.instantiate(await source.arrayBuffer(), system)).instance;
    }

    async function load(source) {
        const instance = await instantiate(source);
        const x = instance.exports;
        x._initialize();
        const encoder = new TextEncoder();
        // The core's answers carry no byte order mark: a U+FEFF at the front is the text's own.
        const decoder = new TextDecoder('utf-8', {ignoreBOM: true});

        function text(which) {
            const at = x.mw_result(which);
            const length = x.mw_resultlength(which);
            return decoder.decode(new Uint8Array(x.memory.buffer, at, length));
        }

        // fields: an object of strings (numbers, booleans and lists are written as the core
        // reads them; bytes go as they are), written into the core's memory as a request.
        function put(fields) {
            const parts = [];
            let size = 0;
            for (const [key, value] of Object.entries(fields)) {
                if (value === undefined || value === null) continue;
                // A list (the school's choices) goes one item a line.
                const written = typeof value === 'boolean' ? (value ? '1' : '0')
                    : Array.isArray(value) ? value.join('\n') : value;
                for (const s of [key, written]) {
                    const b = s instanceof Uint8Array ? s : encoder.encode(String(s));
                    parts.push(b);
                    size += 4 + b.length;
                }
            }
            return putparts(parts, size);
        }

        // Byte strings into the core's memory, each after its length in four bytes.
        function putparts(parts, size) {
            const at = x.mw_alloc(size);
            const view = new DataView(x.memory.buffer, at, size);
            const bytes = new Uint8Array(x.memory.buffer, at, size);
            let p = 0;
            for (const b of parts) {
                view.setUint32(p, b.length, true);
                bytes.set(b, p + 4);
                p += 4 + b.length;
            }
            return [at, size];
        }

        function run(fields) {
            const [at, size] = put(fields);
            const code = x.mw_run(at, size);
            x.mw_free(at);
            const sheets = [];
            const n = x.mw_sheets();
            for (let i = 0; i < n; ++i) sheets.push(text(6 + i));
            const keyed = decoder.decode(new Uint8Array(x.memory.buffer, x.mw_keys(), 16 * n));
            const keys = Array.from({length: n}, (_, i) => keyed.slice(16 * i, 16 * i + 16));
            return {
                problem: code in problems ? problems[code] : 'unknown',
                limit: x.mw_limit(),
                roster: x.mw_roster(),
                count: text(0),
                warning: text(1),
                key: text(2),
                size: text(3),
                said: text(4),
                rosternames: text(5),
                sheets,
                keys,
            };
        }

        // The file calls: {ok, answer}, the answer's bytes (a copy) a text or why not.
        function filecall(call, at, size) {
            const ok = call(at, size) === 1;
            x.mw_free(at);
            const answer = new Uint8Array(x.memory.buffer, x.mw_file(), x.mw_filelength()).slice();
            return {ok, answer};
        }

        // A body file's bytes: {ok, text, format} read as the program reads them, format how
        // the file was written (a number for writetext), or {ok: false, why}.
        function readtext(bytes) {
            const at = x.mw_alloc(bytes.length);
            new Uint8Array(x.memory.buffer, at, bytes.length).set(bytes);
            const {ok, answer} = filecall(x.mw_text, at, bytes.length);
            return ok ? {ok, text: decoder.decode(answer), format: x.mw_textformat()} : {ok, why: decoder.decode(answer)};
        }

        // A body written as a file of format (as readtext gave it; 0 for UTF-8 with LF), or in
        // UTF-8 with its line ends when utf8: {ok, bytes, format} with the format written, or
        // {ok: false, character, encoding}: the first character that encoding cannot write, and
        // the encoding's name.
        function writetext(text, format, utf8) {
            const [at, size] = put({text, format: String(format || 0), utf8: Boolean(utf8)});
            const {ok, answer} = filecall(x.mw_encodetext, at, size);
            if (ok) return {ok, bytes: answer, format: x.mw_textformat()};
            const [character, encoding] = decoder.decode(answer).split('\t');
            return {ok, character, encoding};
        }

        // The columns of a roster's text to choose its names' one among, in the windows' words
        // ("2 列目「氏名」"); none when its lines have one column.
        function rostercolumns(roster) {
            const [at, size] = put({roster});
            const {answer} = filecall(x.mw_rostercolumns, at, size);
            return decoder.decode(answer).split('\n').filter((line) => line !== '');
        }

        // A run of keys and values as the core writes them, to an object.
        function fieldsof(bytes) {
            const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
            const parts = [];
            for (let p = 0; p + 4 <= bytes.length;) {
                const n = view.getUint32(p, true);
                parts.push(decoder.decode(bytes.subarray(p + 4, p + 4 + n)));
                p += 4 + n;
            }
            const out = {};
            for (let i = 0; i + 1 < parts.length; i += 2) out[parts[i]] = parts[i + 1];
            return out;
        }

        // A document file's bytes and name: {ok, fields} as the page's fields, or {ok: false, why}.
        function opendocument(bytes, file) {
            const [at, size] = put({text: bytes, file});
            const {ok, answer} = filecall(x.mw_opendocument, at, size);
            return ok ? {ok, fields: fieldsof(answer)} : {ok, why: decoder.decode(answer)};
        }

        // The page's fields (as run takes them) to the document's text: {ok, text}, or {ok:
        // false, key} with the key refused.
        function savedocument(fields) {
            const [at, size] = put(fields);
            const {ok, answer} = filecall(x.mw_savedocument, at, size);
            return ok ? {ok, text: decoder.decode(answer)} : {ok, key: decoder.decode(answer)};
        }

        // The table of options the form is made from: {options: {key: {key, type, place, start,
        // low, high, layouts, words, caption, wordcaptions}}, order: [keys], rules: [{key, values,
        // caption, valuecaptions}]}.
        function options() {
            x.mw_options();
            const text = decoder.decode(new Uint8Array(x.memory.buffer, x.mw_file(), x.mw_filelength()));
            const split = (field, by) => (field ? field.split(by) : []);
            const out = {options: {}, order: [], rules: []};
            let rules = false;
            for (const line of text.split('\n')) {
                if (!line) continue;
                if (line === 'rule') {
                    rules = true;
                    continue;
                }
                const f = line.split('\t');
                if (rules) {
                    out.rules.push({key: f[0], values: split(f[1], '|'), caption: f[2], valuecaptions: split(f[3], '|')});
                    continue;
                }
                out.options[f[0]] = {key: f[0], type: f[1], place: f[2], start: f[3], low: Number(f[4]),
                    high: Number(f[5]), layouts: split(f[6], ','), words: split(f[7], '|'), caption: f[8],
                    wordcaptions: split(f[9], '|')};
                out.order.push(f[0]);
            }
            return out;
        }

        // The calibration sheet of the fields' paper as SVG text, through fields.correction
        // when given; null when that correction is refused.
        function calibrationsheet(fields) {
            const [at, size] = put(fields);
            const {ok, answer} = filecall(x.mw_calibration, at, size);
            return ok ? decoder.decode(answer) : null;
        }

        // A correction from a ruler's measures on the fields' paper (squarewidth, squareheight,
        // linelength, left, top, right, bottom) or, with fields.correction, that one checked:
        // {ok, correction: 'X,Y,DX,DY', words}, or {ok: false, words} saying why not.
        function correction(fields) {
            const [at, size] = put(fields);
            const {ok, answer} = filecall(x.mw_correction, at, size);
            const text = decoder.decode(answer);
            if (!ok) return {ok, words: text};
            const tab = text.indexOf('\t');
            return {ok, correction: text.slice(0, tab), words: text.slice(tab + 1)};
        }

        // The title and school-name lists, in the format the program reads and writes. Strings
        // go to the core and come back as a run, each after its length.
        function putrun(strings) {
            const parts = strings.map((s) => encoder.encode(String(s)));
            return putparts(parts, parts.reduce((n, b) => n + 4 + b.length, 0));
        }
        function runof(bytes) {
            const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
            const parts = [];
            for (let p = 0; p + 4 <= bytes.length;) {
                const n = view.getUint32(p, true);
                parts.push(decoder.decode(bytes.subarray(p + 4, p + 4 + n)));
                p += 4 + n;
            }
            return parts;
        }

        // A list file's bytes, its records of `fields` fields each (8 for school names, 10 for
        // titles) and file its name: {records, stop, notice}. stop: 'end' (every record read),
        // 'partial' (the file ends inside the last record, which keeps its empty fields),
        // 'toomany' (the first listlimit read) or 'badtext' (a field is not Shift_JIS text;
        // reading stopped before it); notice: what the teacher is told of a part left unread.
        function readlist(bytes, fields, file) {
            const [at, size] = put({bytes, fields, file});
            const {ok, answer} = filecall(x.mw_listread, at, size);
            if (!ok) throw new RangeError('a list record has no ' + fields + ' fields');
            const parts = runof(answer);
            const records = [];
            for (let r = 0, at = 3; r < Number(parts[2]); ++r, at += fields) records.push(parts.slice(at, at + fields));
            return {records, stop: parts[0], notice: parts[1]};
        }

        // Records to their file's bytes: {ok, bytes}, or {ok: false, bad, words} with the first
        // character that code page 932 cannot hold (none when there are more records than a
        // list holds) and what the teacher is told.
        function writelist(records, fields) {
            const strings = [fields];
            for (const record of records) {
                for (let f = 0; f < fields; ++f) strings.push(typeof record[f] === 'string' ? record[f] : '');
            }
            const [at, size] = putrun(strings);
            const {ok, answer} = filecall(x.mw_listwrite, at, size);
            if (ok) return {ok, bytes: answer};
            if (answer.length === 0) throw new RangeError('a list record has no ' + fields + ' fields');
            const [bad, words] = runof(answer);
            return {ok, bad, words};
        }

        // One step of a section's list editor: the step (look, store, open, back, forward,
        // begin, jump, remove) with the editor as it stands, the box's text, the record to jump
        // to and the records (with open, those read). {said, recno, begun, label, shown,
        // records, boxes}: said is moved, ask or limit for forward, '1' or '0' for the others;
        // boxes, each record as its box shows it.
        function editlist({step, fields, recno, begun, text, n, records}) {
            const strings = [step, fields, recno, begun ? '1' : '0', text || '', n || 0];
            for (const record of records) {
                for (let f = 0; f < fields; ++f) strings.push(typeof record[f] === 'string' ? record[f] : '');
            }
            const [at, size] = putrun(strings);
            const {ok, answer} = filecall(x.mw_listedit, at, size);
            if (!ok) throw new RangeError('no list step ' + step + ' of ' + fields + ' fields');
            const parts = runof(answer);
            const count = Number(parts[5]);
            const kept = [];
            for (let r = 0, p = 6; r < count; ++r, p += fields) kept.push(parts.slice(p, p + fields));
            const boxes = parts.slice(6 + count * fields, 6 + count * fields + count);
            return {said: parts[0], recno: Number(parts[1]), begun: parts[2] === '1', label: parts[3], shown: parts[4],
                records: kept, boxes};
        }

        return {run, readtext, writetext, rostercolumns, opendocument, savedocument, options, calibrationsheet, correction, readlist, writelist, editlist,
            listlimit: x.mw_listlimit()};
    }

    const api = {load};
    if (typeof module === 'object' && module.exports) {
        module.exports = api;
    } else {
        root.masuwakucore = api;
    }
})(typeof globalThis !== 'undefined' ? globalThis : this);

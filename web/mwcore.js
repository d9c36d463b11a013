// The sheets' core compiled to WebAssembly, for the page and for node alike.
//   const core = await masuwakucore.load(wasmbytes);      or load(fetch('core.wasm'))
//   const made = core.run({layout: 'a4', cell: '12', body: '…'});
//   made.sheets: one SVG document a sheet; made.keys: a digest of each sheet's drawing, to pass
//   back as have (their concatenation) so that the core leaves the sheets shown as they are
//   unwritten; made.count, made.warning, made.problem …
(function (root) {
    'use strict';

    // The core asks for three calls of the system interface, and only to report a failure it
    // never meets in the page: each answers "not supported".
    const nosys = () => 52;
    const system = {wasi_snapshot_preview1: {fd_close: nosys, fd_seek: nosys, fd_write: nosys}};

    // What mw_run's answer means.
    const problems = ['', 'badvalue', 'headingtoolong', 'nametoolong', 'toomanysheets', 'nogrid', 'ruby'];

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
        const decoder = new TextDecoder('utf-8');

        function text(which) {
            const at = x.mw_result(which);
            const length = x.mw_resultlength(which);
            return decoder.decode(new Uint8Array(x.memory.buffer, at, length));
        }

        // fields: an object of strings (numbers, booleans and lists are written as the core
        // reads them).
        function run(fields) {
            const parts = [];
            let size = 0;
            for (const [key, value] of Object.entries(fields)) {
                if (value === undefined || value === null) continue;
                // A list (the school's choices) goes one item a line.
                const written = typeof value === 'boolean' ? (value ? '1' : '0')
                    : Array.isArray(value) ? value.join('\n') : String(value);
                for (const s of [key, written]) {
                    const b = encoder.encode(s);
                    parts.push(b);
                    size += 4 + b.length;
                }
            }
            const at = x.mw_alloc(size);
            const view = new DataView(x.memory.buffer, at, size);
            const bytes = new Uint8Array(x.memory.buffer, at, size);
            let p = 0;
            for (const b of parts) {
                view.setUint32(p, b.length, true);
                bytes.set(b, p + 4);
                p += 4 + b.length;
            }
            const code = x.mw_run(at, size);
            x.mw_free(at);
            const sheets = [];
            const n = x.mw_sheets();
            for (let i = 0; i < n; ++i) sheets.push(text(4 + i));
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
                sheets,
                keys,
            };
        }

        return {run};
    }

    const api = {load};
    if (typeof module === 'object' && module.exports) {
        module.exports = api;
    } else {
        root.masuwakucore = api;
    }
})(typeof globalThis !== 'undefined' ? globalThis : this);

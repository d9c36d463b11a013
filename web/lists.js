// The title and school-name lists of the centre column, as the page's controls page through them:
// each step is the core's (the page's editor of src/panel/listpager.h, next to the windows' own),
// and the files are read and written by the core in the windows' format (core.readlist and
// core.writelist). The editor keeps what the core answered: the records, one list of fields
// each, the record shown and the texts to show.
//   const e = new masuwakulists.editor(core, records, 8);
//   e.forward(boxtext) → 'moved', 'ask' (then begin() on yes) or 'limit'
(function (root) {
    'use strict';

    class editor {
        constructor(core, records, fields) {
            this.core = core;
            this.fields = fields;
            this.limit = core.listlimit; // the most records a list holds
            this.records = [];
            this.recno = 0; // the record shown; 0 before the list is opened or paged into
            this.begun = false; // the record shown is a new one begun after a question
            this.step('look', '', 0, records);
        }

        // One step of the core's editor, the box's text given; what the step said.
        step(what, text, n, records) {
            const made = this.core.editlist({step: what, fields: this.fields, recno: this.recno, begun: this.begun,
                text, n, records: records || this.records});
            this.records = made.records;
            this.recno = made.recno;
            this.begun = made.begun;
            this.answer = made;
            return made.said;
        }

        get reccount() {
            return this.records.length;
        }

        adding() {
            return this.recno > this.reccount;
        }

        // 3/12, 13/新規; 0/100 before any list at all; 1/0 for an empty file just opened.
        label() {
            return this.answer.label;
        }

        // What the box shows of the record shown.
        shown() {
            return this.answer.shown;
        }

        // Each record as its box shows it.
        boxes() {
            return this.answer.boxes;
        }

        // True when the list changed.
        store(text) {
            return this.step('store', text) === '1';
        }

        opened(records) {
            this.step('open', '', 0, records);
        }

        back(text) {
            return this.step('back', text) === '1';
        }

        forward(text) {
            return this.step('forward', text);
        }

        begin() {
            this.step('begin', '');
        }

        jump(text, n) {
            this.step('jump', text, n);
        }

        remove() {
            return this.step('remove', '') === '1';
        }
    }

    const api = {editor};
    if (typeof module === 'object' && module.exports) {
        module.exports = api;
    } else {
        root.masuwakulists = api;
    }
})(typeof globalThis !== 'undefined' ? globalThis : this);

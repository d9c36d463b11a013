#!/usr/bin/python3
# Prints the page in WebKitGTK to a PDF, as a browser built on it would: loads the address in a
# web view, waits until the core is ready and every sheet is drawn, and prints through
# WebKit2.PrintOperation to a file, without a dialog. Needs an X display (Xvfb in the tests).
#
# Usage: webkitprint.py URL OUT.pdf MEASURE [--paper=css|a4]
#   MEASURE  a JavaScript expression giving the unnamed @page size as [width, height] in mm (or
#            null); its value is reported and, with --paper=css (the default), sets the paper.
#   --paper=a4  prints on A4 whatever the page asks, as WebKitGTK does by itself; so does a page
#            whose @page has no size.
# Prints one line of JSON: {"size": MEASURE's value, "sheets": sheets shown, "paper": [w, h]}.
import json
import sys

import gi

gi.require_version('Gtk', '3.0')
gi.require_version('WebKit2', '4.1')
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

TIMEOUT_S = 60

url, out, measure = sys.argv[1:4]
paper = 'css'
for arg in sys.argv[4:]:
    if arg.startswith('--paper='):
        paper = arg.split('=', 1)[1]

result = {}
failure = []


def quit_with(message=None):
    if message:
        failure.append(message)
    Gtk.main_quit()


def evaluate(script, done):
    def finished(view, task):
        try:
            value = view.evaluate_javascript_finish(task)
        except GLib.Error as e:
            quit_with('script failed: ' + e.message)
            return
        try:
            done(json.loads(value.to_json(0)) if not value.is_undefined() else None)
        except Exception as e:  # noqa: BLE001 - any fault ends the run with its message
            quit_with(f'{type(e).__name__}: {e}')
    view.evaluate_javascript(script, -1, None, None, None, finished)


READY = ('document.body.dataset.ready === "1" && '
         'document.getElementById("sheets").dataset.stale === "0" && '
         'document.fonts.status === "loaded"')


def poll():
    def answered(ready):
        if ready:
            evaluate('[' + measure + ', document.querySelectorAll("#sheets > svg").length]', measured)
        else:
            GLib.timeout_add(100, poll)
    evaluate(READY, answered)
    return False


def measured(value):
    size, sheets = value
    result['size'] = size
    result['sheets'] = sheets
    setup = Gtk.PageSetup()
    if paper == 'css' and size:
        # WebKitGTK lays a print out on the GtkPageSetup's paper and takes no size from CSS @page
        # (a sheet asking for B4 landscape comes out on the default A4, shrunk). A browser on it
        # shows the paper in its dialog; here the paper is the one the page's CSS asks for, so
        # what is checked is how the engine fits the page's sheets on it.
        w, h = size
        setup.set_paper_size(Gtk.PaperSize.new_custom('page', 'page', w, h, Gtk.Unit.MM))
        setup.set_orientation(Gtk.PageOrientation.PORTRAIT)
    else:
        setup.set_paper_size(Gtk.PaperSize.new(Gtk.PAPER_NAME_A4))
    # The page asks for no margins (@page { margin: 0 }); GTK's paper comes with its printer's.
    for side in ('top', 'bottom', 'left', 'right'):
        getattr(setup, 'set_' + side + '_margin')(0, Gtk.Unit.MM)
    result['paper'] = [setup.get_paper_width(Gtk.Unit.MM), setup.get_paper_height(Gtk.Unit.MM)]
    settings = Gtk.PrintSettings()
    settings.set_printer('Print to File')
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_FILE_FORMAT, 'pdf')
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_URI, GLib.filename_to_uri(out, None))
    operation = WebKit2.PrintOperation.new(view)
    operation.set_page_setup(setup)
    operation.set_print_settings(settings)
    operation.connect('failed', lambda op, error: quit_with('print failed: ' + error.message))
    operation.connect('finished', lambda op: quit_with())
    operation.print_()


def loaded(view, event):
    if event == WebKit2.LoadEvent.FINISHED:
        poll()


def load_failed(view, event, uri, error):
    quit_with('load failed: ' + error.message)
    return True


window = Gtk.OffscreenWindow()
window.set_default_size(1366, 900)
view = WebKit2.WebView()
view.connect('load-changed', loaded)
view.connect('load-failed', load_failed)
window.add(view)
window.show_all()
GLib.timeout_add_seconds(TIMEOUT_S, lambda: quit_with('timed out'))
view.load_uri(url)
Gtk.main()

if failure:
    print(failure[0], file=sys.stderr)
    sys.exit(1)
print(json.dumps(result))

#!/usr/bin/python3
# Prints pages in WebKitGTK to PDFs, as a browser built on it would: loads each address in a web
# view, waits until the core is ready and every sheet is drawn, and prints through
# WebKit2.PrintOperation to a file, without a dialog. Needs an X display (Xvfb in the tests).
#
# Usage: webkitprint.py MEASURE [--paper=css|a4] URL OUT.pdf [URL OUT.pdf ...]
#   MEASURE  a JavaScript expression giving the unnamed @page size as [width, height] in mm (or
#            null); its value is reported and, with --paper=css (the default), sets the paper.
#   --paper=a4  prints on A4 whatever the page asks, as WebKitGTK does by itself; so does a page
#            whose @page has no size.
# Prints a JSON list, one {"size": MEASURE's value, "sheets": sheets shown, "paper": [w, h]} a page.
import json
import sys

import gi

gi.require_version('Gtk', '3.0')
gi.require_version('WebKit2', '4.1')
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

TIMEOUT_S = 60  # for each page

measure = sys.argv[1]
paper = 'css'
args = sys.argv[2:]
if args and args[0].startswith('--paper='):
    paper = args.pop(0).split('=', 1)[1]
if not args or len(args) % 2:
    sys.exit('usage: webkitprint.py MEASURE [--paper=css|a4] URL OUT.pdf [URL OUT.pdf ...]')
jobs = list(zip(args[0::2], args[1::2]))

results = []
failure = []
timer = None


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
    results.append({'size': size, 'sheets': sheets,
                    'paper': [setup.get_paper_width(Gtk.Unit.MM), setup.get_paper_height(Gtk.Unit.MM)]})
    settings = Gtk.PrintSettings()
    settings.set_printer('Print to File')
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_FILE_FORMAT, 'pdf')
    settings.set(Gtk.PRINT_SETTINGS_OUTPUT_URI, GLib.filename_to_uri(jobs[len(results) - 1][1], None))
    operation = WebKit2.PrintOperation.new(view)
    operation.set_page_setup(setup)
    operation.set_print_settings(settings)
    operation.connect('failed', lambda op, error: quit_with('print failed: ' + error.message))
    operation.connect('finished', lambda op: GLib.idle_add(start_next))
    operation.print_()


def start_next():
    global timer, view
    if timer is not None:
        GLib.source_remove(timer)
        timer = None
    if len(results) == len(jobs):
        quit_with()
        return False
    url = jobs[len(results)][0]
    timer = GLib.timeout_add_seconds(TIMEOUT_S, lambda: quit_with('timed out: ' + url))
    # Each page in a view of its own with storage of its own, as a first visit: nothing the
    # page before it remembered reaches it.
    if view is not None:
        window.remove(view)
        view.destroy()
    manager = WebKit2.WebsiteDataManager.new_ephemeral()
    view = WebKit2.WebView.new_with_context(WebKit2.WebContext.new_with_website_data_manager(manager))
    view.connect('load-changed', loaded)
    view.connect('load-failed', load_failed)
    window.add(view)
    view.show()
    view.load_uri(url)
    return False


def loaded(view, event):
    if event == WebKit2.LoadEvent.FINISHED:
        poll()


def load_failed(view, event, uri, error):
    quit_with('load failed: ' + error.message)
    return True


window = Gtk.OffscreenWindow()
window.set_default_size(1366, 900)
window.show_all()
view = None
GLib.idle_add(start_next)
Gtk.main()

if failure:
    print(failure[0], file=sys.stderr)
    sys.exit(1)
print(json.dumps(results))

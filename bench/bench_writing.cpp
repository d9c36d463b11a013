// The writing tab on the real widgets: one character typed into a body of 8,000 characters until
// the count under it says the new figures, and the preview of a 20-sheet composition paged from
// one sheet to the next until the canvas has painted it.

#include "app/settingspanel.h"
#include "output/fonts.h"
#include "output/previewwindow.h"
#include "panel/writingstate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTextEdit>

#include <benchmark/benchmark.h>

using namespace masuwaku;

namespace {

// Pupil's prose: short sentences, commas, dialogue, two-digit numbers.
QString prose(int characters) {
    const QString sentence =
        QStringLiteral("きのうは12月のはじめの日でした。ぼくたちは、朝から公園へ行きました。");
    const QString dialogue = QStringLiteral("「見て、リスだよ。」と、ゆうたくんが言いました。\n");
    QString text;
    while (text.size() < characters) {
        text += text.size() % 3 == 0 ? dialogue : sentence;
    }
    text.truncate(characters);
    return text;
}

// Until the count under the body says what it is to say: at once, or when the typesetting of a
// long body has come back to the window.
bool waitforcount(QLabel* count, const QString& before) {
    for (int turn = 0; turn < 100000 && count->text() == before; ++turn) {
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
    }
    return count->text() != before;
}

void BM_typeonecharacter(benchmark::State& state) {
    settingspanel panel;
    panel.applystartstate();
    panel.setCurrentIndex(3);
    panel.show();
    auto* body = panel.findChild<QTextEdit*>(QStringLiteral("Text23"));
    auto* count = panel.findChild<QLabel*>(QStringLiteral("Label24"));
    body->setPlainText(prose(static_cast<int>(state.range(0))));
    waitforcount(count, QStringLiteral("0字　0行　1枚"));
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    bool added = false;
    for (auto _ : state) {
        const QString before = count->text();
        // One key, then the count as the teacher reads it.
        QKeyEvent press(QEvent::KeyPress, added ? Qt::Key_Backspace : Qt::Key_unknown,
                        Qt::NoModifier, added ? QString() : QStringLiteral("あ"));
        QApplication::sendEvent(body, &press);
        added = !added;
        const bool changed = waitforcount(count, before);
        count->repaint();
        if (!changed) {
            state.SkipWithError("the count did not change");
            break;
        }
    }
    state.counters["characters"] = static_cast<double>(panel.state().writing.body.size() / 3);
}
// 8,000 characters, and a body just within the sheet limit: about 950 sheets of 400 as the school
// rules lay it out (past the limit the count stops, and a key no longer changes it).
BENCHMARK(BM_typeonecharacter)->Arg(8000)->Arg(380000)->Unit(benchmark::kMillisecond);

// A body just within the sheet limit opened as 開く... opens it, until the window shows it and its
// count.
void BM_openlargebody(benchmark::State& state) {
    settingspanel panel;
    panel.applystartstate();
    panel.setCurrentIndex(3);
    panel.show();
    auto* count = panel.findChild<QLabel*>(QStringLiteral("Label24"));
    const std::string text = prose(static_cast<int>(state.range(0))).toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        bodyfromfile(panel.state().writing, "", "");
        panel.refreshchanged();
        QApplication::processEvents();
        const QString before = count->text();
        state.ResumeTiming();
        bodyfromfile(panel.state().writing, text, "/tmp/body.txt");
        panel.refreshchanged();
        if (!waitforcount(count, before)) {
            state.SkipWithError("the count did not change");
            break;
        }
        panel.repaint();
    }
}
BENCHMARK(BM_openlargebody)->Arg(380000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 10 MB body, far past the sheet limit: one key in the window (the box, the state, the count
// sent off to its thread), and apart from it the count's own work on that thread, which stops
// at the limit. Run under /usr/bin/time -v for the window's peak memory.
void BM_typeintotenmegabytes(benchmark::State& state) {
    settingspanel panel;
    panel.applystartstate();
    panel.setCurrentIndex(3);
    panel.show();
    auto* body = panel.findChild<QTextEdit*>(QStringLiteral("Text23"));
    body->setPlainText(prose(10'000'000 / 3));
    QApplication::processEvents();
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    bool added = false;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, added ? Qt::Key_Backspace : Qt::Key_unknown,
                        Qt::NoModifier, added ? QString() : QStringLiteral("あ"));
        QApplication::sendEvent(body, &press);
        added = !added;
        QApplication::processEvents();
    }
    state.counters["bytes"] = static_cast<double>(panel.state().writing.body.size());
}
BENCHMARK(BM_typeintotenmegabytes)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_countpastthelimit(benchmark::State& state) {
    writingstate writing;
    setbody(writing, prose(10'000'000 / 3).toStdString());
    const sheetsettings settings;
    for (auto _ : state) {
        const writingcount counted = countwriting(writing, settings);
        if (!counted.layout.stopped) {
            state.SkipWithError("the count went to the end of the body");
            break;
        }
    }
}
BENCHMARK(BM_countpastthelimit)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_pagetonextsheet(benchmark::State& state) {
    sheetsettings settings;
    writingstate writing;
    setbody(writing, prose(8000).toStdString());
    const setresult made = makesheetset(settings, requestof(writing));
    if (made.pages.size() < 20) {
        state.SkipWithError("the composition is shorter than 20 sheets");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        previewwindow window(made.pages, QString(), printcommand());
        window.show();
        QApplication::processEvents(); // the window shown, its neighbours drawn while idle
        auto* canvas = window.findChild<previewcanvas*>(QStringLiteral("Picture1"));
        state.ResumeTiming();
        for (int sheet = 1; sheet < window.sheets(); ++sheet) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QApplication::sendEvent(&window, &down);
            canvas->repaint();
            // The teacher looks at the sheet: the idle time in which the next is drawn.
            state.PauseTiming();
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
    state.counters["sheets"] = static_cast<double>(made.pages.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(made.pages.size() - 1));
}
BENCHMARK(BM_pagetonextsheet)->Unit(benchmark::kMillisecond)->Iterations(3);

// A sheet the preview has not drawn yet: what paging costs when the teacher pages faster than
// the idle time draws ahead.
void BM_drawonesheetforthepreview(benchmark::State& state) {
    sheetsettings settings;
    writingstate writing;
    setbody(writing, prose(8000).toStdString());
    const setresult made = makesheetset(settings, requestof(writing));
    previewwindow window(made.pages, QString(), printcommand());
    auto* canvas = window.findChild<previewcanvas*>(QStringLiteral("Picture1"));
    std::size_t sheet = 0;
    for (auto _ : state) {
        const QImage image = canvas->render(made.pages[sheet++ % made.pages.size()]);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_drawonesheetforthepreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    installfontsubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The preview command and the print job with the densest sheet (landscape, 5 mm cells).
// Printing goes to a CUPS scheduler of the benchmark's own, as in the tests; the time ends
// when the job has been handed to CUPS.

#include "output/fonts.h"
#include "output/previewwindow.h"
#include "output/printjob.h"

#include "privatecups.h"

#include <QApplication>
#include <QPaintEvent>

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>

using namespace masuwaku;

namespace {

masuwaku::testing::privatecups* cups = nullptr;

sheetsettings densest(penstyle style) {
    sheetsettings s;
    s.layout = layoutkind::landscape;
    s.fixedformat = 0;
    s.cellside = 5;
    s.linestyle = style;
    return s;
}

printjob jobfor() {
    printjob job;
    job.dialog = nullptr; // the dialog is the user's time, not ours
    job.setstatus = [](const QString& text) { benchmark::DoNotOptimize(text.size()); };
    return job;
}

// Counts the paint events of a widget.
class paintcounter : public QObject {
public:
    int painted = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++painted;
        }
        return QObject::eventFilter(watched, event);
    }
};

// From the command to the window on the screen with its page painted.
void BM_previewopen(benchmark::State& state, penstyle style) {
    const sheetsettings settings = densest(style);
    QWidget main;
    main.resize(900, 600);
    main.show();
    QApplication::processEvents();
    for (auto _ : state) {
        auto window = std::make_unique<previewwindow>(settings, printcommand(), &main);
        paintcounter counter;
        window->findChild<previewcanvas*>()->installEventFilter(&counter);
        window->show();
        while (counter.painted == 0) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_previewopen, dotted, penstyle::dotted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_previewopen, solid, penstyle::solid)->Unit(benchmark::kMillisecond);

// One job on the printer the main window keeps, until CUPS has the document.
void BM_printjob(benchmark::State& state, penstyle style) {
    if (!cups->isrunning()) {
        state.SkipWithError("cupsd could not be started");
        return;
    }
    const printjob job = jobfor();
    const sheetset sheet{sheetpage{densest(style), {}, 0}};
    QPrinter printer(QPrinter::HighResolution);
    for (auto _ : state) {
        if (const printresult printed = printsheets(job, printer, sheet);
            !printed || *printed != printoutcome::printed) {
            state.SkipWithError("the job failed");
            break;
        }
        state.PauseTiming();
        cups->waitidle();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_printjob, dotted, penstyle::dotted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_printjob, solid, penstyle::solid)->Unit(benchmark::kMillisecond);

// The same with a printer made for the job: the first print of a run.
void BM_printjobfreshprinter(benchmark::State& state) {
    if (!cups->isrunning()) {
        state.SkipWithError("cupsd could not be started");
        return;
    }
    const printjob job = jobfor();
    const sheetset sheet{sheetpage{densest(penstyle::dotted), {}, 0}};
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        if (const printresult printed = printsheets(job, printer, sheet);
            !printed || *printed != printoutcome::printed) {
            state.SkipWithError("the job failed");
            break;
        }
        state.PauseTiming();
        cups->waitidle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_printjobfreshprinter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    auto scheduler = std::make_unique<masuwaku::testing::privatecups>();
    cups = scheduler.get();
    cups->useinprocess();
    QApplication app(argc, argv);
    installfontsubstitutes();
    if (!cups->start()) {
        std::cerr << "no CUPS for the print benchmarks: " << cups->why().toStdString() << "\n";
    } else if (const auto made =
                   cups->addqueue(QStringLiteral("masuwakupdf"),
                                  cups->folder() + QStringLiteral("/printed.pdf"), true);
               !made.ok) {
        std::cerr << "cannot add the queue: " << made.output.toStdString() << "\n";
    }
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

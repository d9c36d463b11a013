// main() of the test programs that print through a CUPS scheduler of their own: the scheduler's
// socket is named before anything asks for printers (libcups reads CUPS_SERVER once), then the
// application, the program's fonts and the scheduler with its one queue, the default printer.

#include "output/fonts.h"

#include "privatecups.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace masuwaku::testing {
privatecups* cups = nullptr;
} // namespace masuwaku::testing

int main(int argc, char** argv) {
    using namespace masuwaku::testing;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    auto scheduler = std::make_unique<privatecups>();
    cups = scheduler.get();
    cups->useinprocess();
    QApplication app(argc, argv);
    masuwaku::installfontsubstitutes();
    if (cups->start()) {
        const commandresult made = cups->addqueue(queue, printedpath(), true);
        if (!made.ok) {
            std::cerr << "cannot add the queue: " << made.output.toStdString() << "\n";
            return 1;
        }
    }
    const int result = RUN_ALL_TESTS();
    scheduler.reset();
    return result;
}

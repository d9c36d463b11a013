#pragma once
// Qt as the program starts it: quietly where XDG_RUNTIME_DIR is unset (cron, ssh, su), and
// without a display for an export or a scripted print.

#include <QGuiApplication>

#include <memory>

namespace masuwaku {

// Qt would pick a private runtime folder of its own and complain about it; this picks the same
// folder quietly. The single-copy lock lives there.
void quietruntimedir();

// The application object that fonts and printing need, on no display unless the environment
// names a platform, with the sheets' font substitutes in place. argc must outlive it.
std::unique_ptr<QGuiApplication> headlessapplication(int& argc, char** argv);

} // namespace masuwaku

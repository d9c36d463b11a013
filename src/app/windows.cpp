#include "windows.h"

#include "appresources.h"
#include "genmain.h"
#include "opening.h"
#include "singlecopy.h"

#include "output/fonts.h"
#include "output/qtsetup.h"
#include "render/drawsurface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include <utility>

#include <unistd.h>

namespace masuwaku {

startup::startup(const QString& lockfolder, asker ask, std::filesystem::path listfolder)
    : asking(std::move(ask)), lists(std::move(listfolder)),
      lock(std::make_unique<singlecopy>(lockfolder)) {}

startup::~startup() = default;

void startup::start() {
    splashwindow = std::make_unique<opening>();
    connect(splashwindow.get(), &opening::timeup, this, &startup::Timer1_Timer);
    splashwindow->show();
    // The main window's controls are made while the splash is up, so that its second is
    // not lost; the window is loaded and shown only when the second is over.
    QTimer::singleShot(0, this, &startup::build);
}

void startup::build() {
    if (main) {
        return;
    }
    main = std::make_unique<genmain>(lists);
    main->setasker(asking);
    connect(main.get(), &genmain::ended, this, [this] { emit ended(0); });
}

void startup::Timer1_Timer() {
    build();
    // Loading the main window takes the splash away first, its timer with it.
    if (splashwindow) {
        splashwindow->unload();
        // Its own timer is what brought us here: let Qt delete it once that is over.
        splashwindow.release()->deleteLater();
    }
    if (!main->Form_Load(*lock)) {
        emit ended(0);
        return;
    }
    main->show();
}

void setupapplication(QApplication& app) {
    loadresources();
    installfontsubstitutes();
    app.setWindowIcon(programicon());
    // The program speaks Japanese whatever the locale: so do Qt's own buttons and dialogs.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("org.masuwaku.Masuwaku"));
    QFont font;
    font.setFamilies(facesfor(fontpgothic));
    font.setPointSize(9);
    QApplication::setFont(font);
    // The program ends when the main window says so, not when the splash goes.
    QApplication::setQuitOnLastWindowClosed(false);
}

int runwindows(int argc, char** argv, const std::filesystem::path& listfolder) {
    quietruntimedir();
    QApplication app(argc, argv);
    setupapplication(app);
    startup windows(singlecopy::userfolder(), askuser, listfolder);
    QObject::connect(&windows, &startup::ended, &app,
                     [](int status) { QCoreApplication::exit(status); });
    windows.start();
    return QApplication::exec();
}

} // namespace masuwaku

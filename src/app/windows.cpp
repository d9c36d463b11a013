#include "windows.h"

#include "appresources.h"
#include "genmain.h"
#include "opening.h"
#include "singlecopy.h"

#include "output/fonts.h"
#include "render/drawsurface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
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

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Whether an X server answers at the display, asked the way Qt's own plugin will ask. Without
// the library there is nothing to ask with: Qt will say what it finds.
bool xserveranswers(const std::string& display) {
    void* xcb = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr) {
        return true;
    }
    using connectfn = void* (*)(const char*, int*);
    using errorfn = int (*)(void*);
    using disconnectfn = void (*)(void*);
    const auto connect = reinterpret_cast<connectfn>(::dlsym(xcb, "xcb_connect"));
    const auto haserror = reinterpret_cast<errorfn>(::dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<disconnectfn>(::dlsym(xcb, "xcb_disconnect"));
    bool answers = true;
    if (connect != nullptr && haserror != nullptr && disconnect != nullptr) {
        void* connection = connect(display.c_str(), nullptr);
        answers = connection != nullptr && haserror(connection) == 0;
        if (connection != nullptr) {
            disconnect(connection);
        }
    }
    ::dlclose(xcb);
    return answers;
}

bool waylandanswers(const std::string& display) {
    std::string path = display;
    if (!path.starts_with('/')) {
        path = environment("XDG_RUNTIME_DIR") + "/" + display;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return true;
    }
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

const char* const useexport =
    "; to write a sheet to a file without one, use --export FILE (see --help)";

} // namespace

std::string displayproblem() {
    std::string platform = environment("QT_QPA_PLATFORM");
    platform = platform.substr(0, platform.find(':'));
    if (platform == "offscreen" || platform.starts_with("minimal")) {
        return "the windows need a display, and QT_QPA_PLATFORM=" + platform + " shows none" +
               useexport;
    }
    const std::string x = environment("DISPLAY");
    const std::string wayland = environment("WAYLAND_DISPLAY");
    if ((platform.empty() || platform == "xcb") && !x.empty()) {
        return xserveranswers(x) ? std::string()
                                 : "cannot open the display '" + x + "'" + useexport;
    }
    if ((platform.empty() || platform.starts_with("wayland")) && !wayland.empty()) {
        return waylandanswers(wayland)
                   ? std::string()
                   : "cannot open the Wayland display '" + wayland + "'" + useexport;
    }
    if (!platform.empty() && platform != "xcb" && !platform.starts_with("wayland")) {
        return {}; // a platform of its own (eglfs, vnc): Qt knows it better
    }
    return std::string("no display to open the windows on") + useexport;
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

namespace {

// Without XDG_RUNTIME_DIR (cron, ssh, su) Qt picks a private folder of its own and complains
// about it; pick the same folder quietly. The single-copy lock lives there.
void quietruntimedir() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return;
    }
    const QString dir =
        QDir::tempPath() + QStringLiteral("/runtime-%1").arg(static_cast<qulonglong>(getuid()));
    QDir().mkpath(dir);
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.toLocal8Bit());
}

} // namespace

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

#include "windows.h"

#include "appresources.h"
#include "genmain.h"
#include "opening.h"
#include "singlecopy.h"

#include "output/fonts.h"
#include "output/qtsetup.h"
#include "sheets/drawsurface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include <utility>

#include <unistd.h>

namespace masuwaku {

namespace {

// The texts of Qt's print and file dialogs that its Japanese catalogues leave in English.
class fillintranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char*, int) const override {
        static const QHash<QString, QString> words{
            {QStringLiteral("Double Sided Printing"), QStringLiteral("両面印刷")},
            {QStringLiteral("Long side binding"), QStringLiteral("長辺綴じ")},
            {QStringLiteral("Short side binding"), QStringLiteral("短辺綴じ")},
            {QStringLiteral("Off"), QStringLiteral("しない")},
            {QStringLiteral("Pages"), QStringLiteral("ページ指定")},
            {QStringLiteral("Specify pages or ranges separated by commas. Ranges are specified by "
                            "two numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, "
                            "6, 7 and 9."),
             QStringLiteral("印刷するページを「,」で区切って書きます。続くページは「-」でつなぎます"
                            "（3,5-7,9 は 3、5、6、7、9 ページ）。")},
            {QStringLiteral("Advanced"), QStringLiteral("詳細設定")},
            {QStringLiteral("Job Options"), QStringLiteral("ジョブの設定")},
            {QStringLiteral("There are conflicts in some options. Please fix them."),
             QStringLiteral("同時には選べない設定があります。選び直して下さい。")},
            {QStringLiteral("Invalid Pages Definition"),
             QStringLiteral("ページの指定が正しくありません")},
            {QStringLiteral("%1 does not follow the correct syntax. Please use ',' to separate "
                            "ranges and pages, '-' to define ranges and make sure ranges do not "
                            "intersect with each other."),
             QStringLiteral("「%1」はページの指定として読めません。ページは「,」で区切り、続くペ"
                            "ージは「-」でつなぎ、同じページを二度指定しないで下さい。")},
            {QStringLiteral("Page Setup Conflicts"), QStringLiteral("用紙の設定が両立しません")},
            {QStringLiteral("Advanced Option Conflicts"), QStringLiteral("詳細設定が両立しません")},
            {QStringLiteral("Duplex Settings Conflicts"),
             QStringLiteral("両面印刷の設定が両立しません")},
            {QStringLiteral("There are conflicts in page setup options. Do you want to fix them?"),
             QStringLiteral("用紙の設定に同時には選べないものがあります。直しますか？")},
            {QStringLiteral("There are conflicts in some advanced options. Do you want to fix "
                            "them?"),
             QStringLiteral("詳細設定に同時には選べないものがあります。直しますか？")},
            {QStringLiteral("There are conflicts in duplex settings. Do you want to fix them?"),
             QStringLiteral("両面印刷の設定に同時には選べないものがあります。直しますか？")},
            {QStringLiteral("Folder"), QStringLiteral("フォルダ")},
            {QStringLiteral("Drive"), QStringLiteral("ドライブ")},
        };
        if (context == nullptr) {
            return {};
        }
        // Only the dialogs': a short word of another context may mean something else.
        const QLatin1String from(context);
        if (!from.startsWith(QLatin1String("QPrint")) &&
            from != QLatin1String("QAbstractFileIconProvider") &&
            from != QLatin1String("QFileDialog")) {
            return {};
        }
        return words.value(QString::fromUtf8(source));
    }

    bool isEmpty() const override { return false; }
};

} // namespace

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
    // The program speaks Japanese whatever the locale: so do Qt's own buttons and dialogs, with
    // every catalogue Qt has for it, and our words where those have none. The last installed is
    // asked first: ours only for what Qt's leave in English.
    QCoreApplication::installTranslator(new fillintranslator(&app));
    const QDir catalogues(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    for (const QString& file : catalogues.entryList({QStringLiteral("qt*_ja.qm")}, QDir::Files)) {
        auto* translator = new QTranslator(&app);
        if (translator->load(catalogues.filePath(file))) {
            QCoreApplication::installTranslator(translator);
        } else {
            delete translator;
        }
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

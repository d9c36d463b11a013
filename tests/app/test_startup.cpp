// Start-up: the splash and its second, the main window after it, the refusal of a second
// running copy (with a real first copy), a lock left by a crash, and no display at all.

#include "privatexserver.h"
#include "shellsupport.h"

#include "app/opening.h"
#include "app/windows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

using namespace masuwaku;
using masuwaku::testing::recordingasker;

namespace {

// Generous: the first copy may be built with the sanitizers on a busy machine.
constexpr int patience = 60'000;

QString lockfile(const QTemporaryDir& folder) {
    return folder.filePath(QStringLiteral("masuwaku.lock"));
}

// A real copy of the program on an X server of our own, whose runtime folder is ours.
class firstcopy {
public:
    explicit firstcopy(const QTemporaryDir& folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
        // Its lists, and anything else it would keep for the user, go to our folder as well.
        env.insert(QStringLiteral("XDG_DATA_HOME"), folder.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), folder.path()); // its lists
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(x.display()));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(MASUWAKU_EXE), {});
    }
    ~firstcopy() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // Waits until the copy has loaded its main window, which takes the lock.
    bool holdslock(const QString& path) {
        const QByteArray pid = QByteArray::number(process.processId());
        return QTest::qWaitFor(
            [&] {
                QFile file(path);
                return process.state() == QProcess::Running && file.open(QIODevice::ReadOnly) &&
                       file.readLine().trimmed() == pid;
            },
            patience);
    }

    masuwaku::testing::privatexserver x;
    QProcess process;
};

struct launch {
    recordingasker answers;
    startup windows;
    QSignalSpy ended;

    explicit launch(const QTemporaryDir& folder)
        : windows(folder.path(), answers.fn(), folder.path().toStdString()),
          ended(&windows, &startup::ended) {
        QApplication::setQuitOnLastWindowClosed(false);
        answers.answer = QMessageBox::Ok;
        windows.start();
    }

    bool mainshown() {
        return QTest::qWaitFor(
            [&] { return windows.mainwindow() && windows.mainwindow()->isVisible(); }, patience);
    }
};

} // namespace

TEST(startup, splashshowsnameversionandicononly) {
    opening splash;
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.windowType(), Qt::SplashScreen);
    EXPECT_GE(splash.width(), 369);
    EXPECT_GE(splash.height(), 209);
    QStringList texts;
    int pictures = 0;
    for (const QLabel* label : splash.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) {
            ++pictures;
            EXPECT_EQ(label->pixmap().size(), QSize(65, 65));
        } else {
            texts << label->text();
        }
    }
    texts.sort();
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Masuwaku"), QStringLiteral("Ver." MASUWAKU_VERSION),
                           QStringLiteral("原稿用紙自動作成")}));
    EXPECT_EQ(pictures, 1);
    const auto* product = splash.findChild<QLabel*>(QStringLiteral("product"));
    EXPECT_TRUE(product->font().italic());
    EXPECT_EQ(product->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(
        splash.findChild<QLabel*>(QStringLiteral("title"))->palette().color(QPalette::WindowText),
        QColor(Qt::red));

    auto* timer = splash.findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_FALSE(timer->isActive());
    splash.show();
    EXPECT_TRUE(timer->isActive());
    splash.unload();
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(splash.isVisible());
}

TEST(startup, splashgiveswaytothemainwindowafteritssecond) {
    QTemporaryDir folder;
    launch run(folder);
    ASSERT_NE(run.windows.splash(), nullptr);
    EXPECT_TRUE(run.windows.splash()->isVisible());
    EXPECT_TRUE(run.windows.mainwindow() == nullptr || !run.windows.mainwindow()->isVisible());

    ASSERT_TRUE(run.mainshown());
    EXPECT_EQ(run.windows.splash(), nullptr);
    EXPECT_TRUE(run.answers.asked.empty());
    EXPECT_EQ(run.ended.count(), 0);
    EXPECT_TRUE(QFile::exists(lockfile(folder)));

    run.windows.mainwindow()->close();
    EXPECT_EQ(run.ended.count(), 1);
    EXPECT_EQ(run.ended.first().first().toInt(), 0);
}

TEST(startup, secondcopyisrefusedwhilethefirstrunsandnotafteritcrashed) {
    QTemporaryDir folder;
    firstcopy first(folder);
    ASSERT_TRUE(first.holdslock(lockfile(folder)));

    {
        launch second(folder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return second.ended.count() == 1; }, patience));
        ASSERT_EQ(second.answers.asked.size(), 1u);
        const messagerequest& asked = second.answers.asked.front();
        EXPECT_EQ(asked.text, QStringLiteral("すでに実行されています"));
        EXPECT_EQ(asked.buttons, QMessageBox::Ok);
        EXPECT_EQ(asked.icon, QMessageBox::NoIcon);
        EXPECT_FALSE(second.windows.mainwindow()->isVisible());
        EXPECT_EQ(second.windows.splash(), nullptr);
        EXPECT_EQ(first.process.state(), QProcess::Running);
    }

    // A crash leaves the lock file behind; it must not lock the user out.
    first.process.kill();
    ASSERT_TRUE(first.process.waitForFinished());
    ASSERT_TRUE(QFile::exists(lockfile(folder)));
    launch third(folder);
    ASSERT_TRUE(third.mainshown());
    EXPECT_TRUE(third.answers.asked.empty());
    EXPECT_EQ(third.ended.count(), 0);
}

TEST(singlecopy, oneholderatatimeandnorefusalwithoutalockfolder) {
    QTemporaryDir folder;
    {
        singlecopy first(folder.path());
        singlecopy second(folder.path());
        EXPECT_TRUE(first.acquire());
        EXPECT_FALSE(second.acquire());
    }
    singlecopy again(folder.path());
    EXPECT_TRUE(again.acquire());

    // A folder that cannot be made tells nothing about other copies: do not refuse.
    QFile plain(folder.filePath(QStringLiteral("plainfile")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    singlecopy blocked(folder.filePath(QStringLiteral("plainfile/sub")));
    EXPECT_TRUE(blocked.acquire());
    singlecopy nowhere{QString()};
    EXPECT_TRUE(nowhere.acquire());
}

namespace {

// An X display no server holds on this machine: neither its socket (in the folder or in the
// abstract namespace, which /proc/net/unix lists) nor its lock file, so that nothing answers
// and nothing is waited for, whatever servers the machine runs.
std::string unanswereddisplay() {
    QFile sockets(QStringLiteral("/proc/net/unix"));
    const QByteArray open = sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : QByteArray();
    for (int n = 77;; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (!QFileInfo::exists(socket) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) &&
            !open.contains((socket + QLatin1Char('\n')).toLatin1())) {
            return ":" + std::to_string(n);
        }
    }
}

} // namespace

// No display, one that nobody answers, or one that shows nothing: one line that says so and
// points to --export, status 1, and no lists' folder made or seeded.
TEST(startup, withoutausabledisplaythewindowsaynotstarted) {
    struct displaycase {
        const char* name;
        std::vector<std::pair<const char*, std::string>> set;
        std::string says;
    };
    const std::string nobody = unanswereddisplay();
    const displaycase cases[] = {
        {"no display at all", {}, "no display"},
        {"an X display nobody answers",
         {{"DISPLAY", nobody}},
         "cannot open the display '" + nobody + "'"},
        {"a Wayland display nobody answers",
         {{"WAYLAND_DISPLAY", "wayland-77"}},
         "cannot open the Wayland display"},
        {"offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, "QT_QPA_PLATFORM=offscreen"},
    };
    for (const displaycase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            env.remove(QString::fromLatin1(name));
        }
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
        for (const auto& [name, value] : c.set) {
            env.insert(QString::fromLatin1(name), QString::fromStdString(value));
        }
        const QString lists = folder.filePath(QStringLiteral("lists"));
        QDir().mkpath(lists);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(MASUWAKU_EXE), {QStringLiteral("--data-dir"), lists});
        ASSERT_TRUE(process.waitForFinished(patience));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
        const QByteArray error = process.readAllStandardError();
        EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
        EXPECT_TRUE(error.endsWith('\n'));
        EXPECT_TRUE(error.contains("--export")) << error.toStdString();
        EXPECT_TRUE(error.contains(c.says.c_str())) << error.toStdString();
        EXPECT_TRUE(QDir(lists).isEmpty()) << "the lists' folder was seeded";
    }
}

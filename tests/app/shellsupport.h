#pragma once
// What the tests of the program's shell share: an asker that records and answers, and a
// main window loaded as at start-up, with its lock in a temporary folder and what it remembers
// between runs in another.

#include "app/asker.h"
#include "app/genmain.h"
#include "app/singlecopy.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace masuwaku::testing {

struct recordingasker {
    std::vector<messagerequest> asked;
    QMessageBox::StandardButton answer = QMessageBox::No;

    asker fn() {
        return [this](QWidget*, const messagerequest& request) {
            asked.push_back(request);
            return answer;
        };
    }
};

// QSettings of the process point at a folder of its own, never the user's settings.
inline void usetemporarysettings() {
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
}

// A window that starts from nothing remembered (forget), or from what an earlier window of the
// test left, as the next run of the program does.
struct loadedwindow {
    QTemporaryDir folder;
    singlecopy lock{folder.path()};
    recordingasker answers;
    std::unique_ptr<genmain> window;

    explicit loadedwindow(bool forget = true) {
        usetemporarysettings();
        if (forget) {
            QSettings(QStringLiteral("masuwaku"), QStringLiteral("masuwaku")).clear();
        }
        QApplication::setQuitOnLastWindowClosed(false);
        // The lists' folder too is a temporary one: the user's lists stay untouched.
        window = std::make_unique<genmain>(std::filesystem::path(folder.path().toStdString()));
        window->setasker(answers.fn());
        loaded = window->Form_Load(lock);
    }

    bool loaded = false;
};

// The text so many times over, for a box filled to its limit or past it.
inline QString repeated(const QString& text, int times) {
    QString out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Tests of the main window as loaded at start-up, its controls found by their given names.
class mainwindowtest : public ::testing::Test {
protected:
    template <typename control = QWidget> control* get(const char* name) {
        auto* found = w.window->findChild<control*>(QString::fromLatin1(name));
        if (found == nullptr) {
            ADD_FAILURE() << "no control " << name;
            throw std::runtime_error("missing control");
        }
        return found;
    }

    // The warning under the writing tab's body.
    QString warning() { return get<QLabel>("Label25")->text(); }

    loadedwindow w;
};

} // namespace masuwaku::testing

#pragma once
// What the tests of the program's shell share: an asker that records and answers, and a
// main window loaded as at start-up, with its lock in a temporary folder.

#include "app/asker.h"
#include "app/genmain.h"
#include "app/singlecopy.h"

#include <QApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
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

struct loadedwindow {
    QTemporaryDir folder;
    singlecopy lock{folder.path()};
    recordingasker answers;
    std::unique_ptr<genmain> window;

    loadedwindow() {
        QApplication::setQuitOnLastWindowClosed(false);
        // The lists' folder too is a temporary one: the user's lists stay untouched.
        window = std::make_unique<genmain>(std::filesystem::path(folder.path().toStdString()));
        window->setasker(answers.fn());
        loaded = window->Form_Load(lock);
    }

    bool loaded = false;
};

} // namespace masuwaku::testing

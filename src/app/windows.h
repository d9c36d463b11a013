#pragma once
// Start-up of the windows: the splash for a second, then the main window, or the refusal when
// another copy already runs.

#include "app/asker.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>

class QApplication;

namespace masuwaku {

class genmain;
class opening;
class singlecopy;

class startup : public QObject {
    Q_OBJECT
public:
    // lockfolder holds the single-copy lock; ask answers the main window's message boxes;
    // listfolder holds the title and school-name lists.
    startup(const QString& lockfolder, asker ask, std::filesystem::path listfolder = {});
    ~startup() override;

    // Shows the splash; its timer brings up the main window.
    void start();

    opening* splash() const { return splashwindow.get(); }
    genmain* mainwindow() const { return main.get(); }

signals:
    // The program is to end with this exit status.
    void ended(int status);

private:
    void build();
    void Timer1_Timer();

    asker asking;
    std::filesystem::path lists;
    std::unique_ptr<singlecopy> lock;
    std::unique_ptr<opening> splashwindow;
    std::unique_ptr<genmain> main;
};

// Fonts, icon and names that every window of the program expects.
void setupapplication(QApplication& app);

// The windows, from the splash to the end, with the lists of listfolder; returns the exit
// status.
int runwindows(int argc, char** argv, const std::filesystem::path& listfolder);

} // namespace masuwaku

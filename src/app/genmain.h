#pragma once
// The main window genmain: menu, tool bar, the settings panel, the picture buttons and the
// status bar. It lives for the whole run and holds every setting in its controls.

#include "app/asker.h"
#include "output/outputcommands.h"

#include <QMainWindow>
#include <QString>

#include <filesystem>
#include <memory>

class QAction;
class QPushButton;
class QToolButton;

namespace masuwaku {

class centreeditor;
class documentfiles;
class writingfiles;
class helpwindow;
class settingspanel;
class singlecopy;
class statusbar;

class genmain : public QMainWindow {
    Q_OBJECT
public:
    // listfolder holds koumei.csv and daimei.csv: the folder chosen for this run.
    explicit genmain(const std::filesystem::path& listfolder = {}, QWidget* parent = nullptr);
    ~genmain() override;

    // Every message box of the window goes through this; tests answer in its place.
    void setasker(asker ask);
    QMessageBox::StandardButton ask(const messagerequest& request);

    // Runs before the window is first shown. Refuses a second copy (false: the program is to
    // end), else sets the start state.
    bool Form_Load(singlecopy& lock);

    settingspanel* panel() const { return settingstabs; }
    writingfiles& writingfilecommands() { return *files; }
    // 文書を開く... and 文書を保存...: everything set up, in one file.
    documentfiles& documentcommands() { return *documents; }

    // Status panel 2, where the print job says what it is doing.
    void setstatustext(const QString& text);
    QString statustext() const;

    // The help page the help command shows, by its bare file name.
    const QString& helpfilename() const { return helpfile; }

    void previewcommand();
    void printcommand();
    // Saves the sheet as PDF, SVG or PNG: the file menu's "書き出し(&E)...".
    void exportcommand();
    // Print, preview and export, with the printer and file dialogs a test answers.
    outputcommands& output() { return outputs; }
    void exitcommand();
    // 印刷の調整...: the calibration of the printer print jobs go to, modal.
    void calibrationcommand();
    void helpcommand();
    void aboutcommand();

signals:
    // The program is to end now: confirmed exit, or the window closed by its title bar.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override { return nullptr; }

private:
    void buildactions();
    void buildmenu();
    void buildtoolbar();
    QWidget* buildbuttons();
    void centre();

    settingspanel* settingstabs = nullptr;
    statusbar* statusline = nullptr;
    QPushButton* cancelbutton = nullptr; // Command4: Esc presses it
    QAction* previewaction = nullptr;
    QAction* printaction = nullptr;
    QAction* exportaction = nullptr;
    QAction* opendocumentaction = nullptr;
    QAction* savedocumentaction = nullptr;
    QAction* exitaction = nullptr;
    QAction* helpaction = nullptr;
    QAction* aboutaction = nullptr;
    helpwindow* help = nullptr;
    asker asking = askuser;
    QString helpfile;
    outputcommands outputs;
    // The centre-column editor on tab 1, with the two lists for the whole run.
    std::unique_ptr<centreeditor> editor;
    // The writing tab's files: the body and the roster.
    std::unique_ptr<writingfiles> files;
    std::unique_ptr<documentfiles> documents;
    QString statuswarning; // the writing tab's warning the status bar shows, if any
};

} // namespace masuwaku

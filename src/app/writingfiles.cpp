/*
 * Runs the writing tab's file commands on the panel's shared writing state. The constructor
 * connects the open, save and roster buttons. Each command gets a path through the dialog seams,
 * reads or encodes the text, writes the result into panel.state().writing, and then calls
 * refreshchanged so the controls show it. open first calls mayleave, which can itself call save,
 * so an unsaved body is dealt with before it is replaced.
 */
#include "writingfiles.h"

#include "settingspanel.h"

#include "files/safefile.h"
#include "output/outputcommands.h"
#include "output/sheetexport.h"
#include "texts/textfile.h"
#include "words/japanese.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QPushButton>

#include <optional>
#include <utility>

namespace masuwaku {

namespace {

const QString textfilter = QStringLiteral("テキスト (*.txt);;すべてのファイル (*)");
const QString rosterdialogtitle = QStringLiteral("名簿を開く");
// What a spreadsheet saves (CSV, tab-separated) as well as a typed list.
const QString rosterfilter =
    QStringLiteral("名簿 (*.txt *.csv *.tsv);;テキスト (*.txt);;すべてのファイル (*)");

// The box is not editable, so the answer is one of the offered items; indexOf returns the first
// item with that text.
int askcolumn(QWidget* parent, const QStringList& columns) {
    bool chosen = false;
    const QString column = QInputDialog::getItem(
        parent, QStringLiteral("名簿"),
        QStringLiteral("どの列が名前ですか。名前の列を選んで下さい。"), columns, 0, false, &chosen);
    return chosen ? static_cast<int>(columns.indexOf(column)) : -1;
}

// Turns a path kept in the state as bytes back into a displayable name, decoded as a file name and
// shown with the platform's separators.
QString shown(const std::string& path) {
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path)));
}

} // namespace

// Only roster() passes rosterdialogtitle, so only its dialog gets the spreadsheet filter; every
// other title gets the plain text filter.
QString askopentext(QWidget* parent, const QString& title, const QString& start) {
    return askopenpath(parent, title, start,
                       title == rosterdialogtitle ? rosterfilter : textfilter);
}

QString asksavetext(QWidget* parent, const QString& title, const QString& start) {
    return asksavepath(parent, title, start, textfilter, QStringLiteral("txt"));
}

writingfiles::writingfiles(settingspanel& panel, messageasker ask, QObject* parent)
    : filecommands(&panel, QStringLiteral("本文"), std::move(ask), askopentext, asksavetext,
                   parent),
      choosecolumn(askcolumn), panel(panel) {
    const writingcontrols& controls = panel.writingsection();
    connect(controls.open, &QPushButton::clicked, this, &writingfiles::open);
    connect(controls.save, &QPushButton::clicked, this, &writingfiles::save);
    connect(controls.roster, &QPushButton::clicked, this, &writingfiles::roster);
}

// Dialogs open in the current body file's folder; with no body file yet, they open in the export
// folder.
QString writingfiles::startfolder() const {
    const std::string& file = panel.state().writing.bodyfile;
    if (!file.empty()) {
        return QFileInfo(QFile::decodeName(QByteArray::fromStdString(file))).absolutePath();
    }
    return exportfolder();
}

bool writingfiles::open() {
    // The unsaved body is asked about before the dialog appears. Cancelling there, or later,
    // leaves the state untouched.
    if (!mayleave()) {
        return false;
    }
    const QString path = chosen(openfile, QStringLiteral("本文を開く"), startfolder());
    if (path.isEmpty()) {
        return false;
    }
    const std::filesystem::path file = filesystempath(path);
    textread text = readtext(file);
    if (!text.ok()) {
        failed(QStringLiteral("本文のファイルを読めませんでした。"), path,
               QString::fromStdString(japanesecause(text)));
        return false;
    }
    // The format is kept alongside the text so that save can write the file back in the same
    // encoding and line ends.
    bodyfromfile(panel.state().writing, std::move(text.decoded.text), file.string(),
                 text.decoded.format);
    panel.refreshchanged();
    return true;
}

bool writingfiles::save() {
    const std::string& current = panel.state().writing.bodyfile;
    QString start =
        current.empty() ? QDir(startfolder()).filePath(QStringLiteral("本文.txt")) : shown(current);
    const QString path = chosen(savefile, QStringLiteral("本文を保存"), start);
    if (path.isEmpty()) {
        return false;
    }
    const std::filesystem::path file = filesystempath(path);
    // Written back as the file was read: its encoding and its line ends.
    textformat format = panel.state().writing.bodyformat;
    std::string unstorable;
    // When a character cannot be stored in the file's encoding, encodetext returns no bytes and
    // puts that character in unstorable for the question.
    std::optional<std::string> bytes = encodetext(panel.state().writing.body, format, &unstorable);
    if (!bytes) {
        const QMessageBox::StandardButton answer =
            asked(QStringLiteral("「%1」は%2で保存できません。UTF-8で保存しますか？")
                      .arg(QString::fromStdString(unstorable),
                           QString::fromStdString(encodingname(format.encoding))),
                  QMessageBox::Question, QMessageBox::Yes | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes) {
            return false;
        }
        // Only the encoding changes; the line ends read from the file are kept.
        format.encoding = textencoding::utf8;
        bytes = encodetext(panel.state().writing.body, format);
        if (!bytes) {
            return false;
        }
    }
    const writeoutcome written = writeregularfile(file, *bytes);
    // On a failed write nothing in the state changes, so the body still counts as unsaved.
    if (!written.status) {
        failed(QStringLiteral("本文を保存できませんでした。"), path,
               QString::fromStdString(describejapanese(written.status)) +
                   QStringLiteral("別の名前か別のフォルダに保存して下さい。"));
        return false;
    }
    // Records the path and the format actually written, which is UTF-8 if the fallback was taken.
    bodysaved(panel.state().writing, file.string(), format);
    panel.refreshchanged();
    return true;
}

bool writingfiles::roster() {
    // Its messages are the roster's, not the body's.
    const QString rostertitle = QStringLiteral("名簿");
    const QString path = chosen(openfile, rosterdialogtitle, startfolder());
    if (path.isEmpty()) {
        return false;
    }
    const textread text = readtext(filesystempath(path));
    if (!text.ok()) {
        failed(QStringLiteral("名簿のファイルを読めませんでした。"), path,
               QString::fromStdString(japanesecause(text)), rostertitle);
        return false;
    }
    writingstate& writing = panel.state().writing;
    // The names are first read without a column. Only if readroster reports several possible
    // columns, and choosecolumn is set, is the teacher asked.
    outcome<std::vector<rosterentry>> names = rosterlinesof(text.decoded.text);
    // Several columns that could be the names: the teacher says which.
    if (const rosterread read = readroster(text.decoded.text);
        read.problem.code == problemcode::rostercolumns && choosecolumn) {
        QStringList offered;
        for (std::size_t i = 0; i < read.problem.columns.size(); ++i) {
            // Example: columns {2, 3} with firsts {"青木 太郎"} offer "2 列目「青木 太郎」" and "3 列目「」". A
            // missing first name leaves the quotes empty.
            offered << QStringLiteral("%1 列目「%2」")
                           .arg(read.problem.columns[i])
                           .arg(i < read.problem.firsts.size()
                                    ? QString::fromStdString(read.problem.firsts[i])
                                    : QString());
        }
        const int chosen = choosecolumn(&panel, offered);
        // A cancel (-1) or any out-of-range place stops here, and the previous roster stays.
        if (chosen < 0 || chosen >= static_cast<int>(read.problem.columns.size())) {
            return false;
        }
        names = rosterlinesof(text.decoded.text,
                              read.problem.columns[static_cast<std::size_t>(chosen)]);
    }
    if (!names) {
        tell(QStringLiteral("%1\n%2").arg(QString::fromStdString(names.message()),
                                          QDir::toNativeSeparators(path)),
             rostertitle);
        // A failed read clears the roster, its file and the class set, so no class set is left
        // pointing at an emptied roster.
        setroster(writing, {});
        writing.rosterfile.clear();
        writing.classset = false;
        panel.refreshchanged();
        return false;
    }
    setroster(writing, std::move(names).value());
    // Only the file name is kept, for the label; the folder is dropped.
    writing.rosterfile = QFileInfo(path).fileName().toStdString();
    panel.refreshchanged();
    return true;
}

bool writingfiles::mayleave(bool* saved) {
    // An unchanged body needs no question.
    if (!panel.state().writing.bodychanged) {
        return true;
    }
    const QMessageBox::StandardButton answer =
        asked(QStringLiteral("本文が保存されていません。保存しますか？"), QMessageBox::Question,
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        const bool done = save();
        if (saved != nullptr) {
            *saved = done;
        }
        return done;
    }
    // No lets the caller go on; Cancel, or closing the box, stops it.
    return answer == QMessageBox::No;
}

} // namespace masuwaku

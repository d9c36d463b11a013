// ルビ...: the words selected in the heading, the name or the body get their reading as markup,
// typed in place of the selection, so that the teacher sees and can mend what was written.

#include "settingspanel.h"

#include "typeset/ruby.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <string_view>

namespace masuwaku {

namespace {

std::optional<QString> askwithdialog(QWidget* parent, const QString& base) {
    bool ok = false;
    const QString reading = QInputDialog::getText(
        parent, QStringLiteral("ルビ"), QStringLiteral("「%1」の読み方（ふりがな）:").arg(base),
        QLineEdit::Normal, QString(), &ok);
    if (!ok) {
        return std::nullopt;
    }
    return reading;
}

// The words to be given a reading, in the box's text: UTF-16 positions [begin, end) and the
// base as it stands in the cells.
struct chosenwords {
    int begin = 0;
    int end = 0;
    QString base;
};

// A selection over a line end is no base: only its first line is taken. Markup the selection
// touches is taken whole, and the base is what stands in the cells, so choosing words that
// already have a reading gives them a new one.
chosenwords choose(const QString& text, int begin, int end) {
    const int linestart = begin == 0 ? 0 : static_cast<int>(text.lastIndexOf(u'\n', begin - 1)) + 1;
    const qsizetype found = text.indexOf(u'\n', begin);
    const int lineend = found < 0 ? static_cast<int>(text.size()) : static_cast<int>(found);
    const QString line = text.mid(linestart, lineend - linestart);
    const QByteArray bytes = line.toUtf8();
    const auto byteat = [&line, linestart](int at) {
        return static_cast<std::size_t>(line.left(at - linestart).toUtf8().size());
    };
    const rubychoice choice =
        chooserubybase(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                       byteat(begin), byteat(std::min(end, lineend)));
    const auto unitat = [&bytes, linestart](std::size_t at) {
        return linestart +
               static_cast<int>(
                   QString::fromUtf8(bytes.constData(), static_cast<qsizetype>(at)).size());
    };
    return {unitat(choice.begin), unitat(choice.end), QString::fromStdString(choice.base)};
}

QString markup(const QString& base, const QString& reading) {
    return QString::fromStdString(rubymarkup(base.toStdString(), reading.toStdString()));
}

} // namespace

void settingspanel::addreading() {
    QWidget* box = lasttextbox != nullptr ? lasttextbox : writing.body;
    auto* line = qobject_cast<QLineEdit*>(box);
    int begin = 0;
    int end = 0;
    if (line != nullptr) {
        const bool remembered =
            lastselection.box == line && !lastselection.text.isEmpty() &&
            line->text().mid(lastselection.start, lastselection.text.size()) == lastselection.text;
        if (line->hasSelectedText()) {
            begin = line->selectionStart();
            end = begin + static_cast<int>(line->selectedText().size());
        } else if (remembered) {
            begin = lastselection.start;
            end = begin + static_cast<int>(lastselection.text.size());
        }
    } else {
        const QTextCursor cursor = writing.body->textCursor();
        begin = cursor.selectionStart();
        end = cursor.selectionEnd();
    }
    // The body's plain text has one character for each position of its cursor, line ends too.
    const chosenwords chosen =
        choose(line != nullptr ? line->text() : writing.body->toPlainText(), begin, end);

    const auto tell = [this](const QString& text) {
        QMessageBox::information(this, QStringLiteral("ルビ"), text);
    };
    if (chosen.base.isEmpty()) {
        tell(QStringLiteral("読み方を付ける言葉を選んでから押してください。"));
        box->setFocus();
        return;
    }
    if (rubycharacters(chosen.base.toStdString()).size() >
        static_cast<std::size_t>(maxbaselength)) {
        tell(QStringLiteral("ルビは %1 字までの言葉に付けます。「%2」は長すぎます。")
                 .arg(maxbaselength)
                 .arg(chosen.base));
        box->setFocus();
        return;
    }
    const std::optional<QString> reading =
        askreading ? askreading(this, chosen.base) : askwithdialog(this, chosen.base);
    // What the markup cannot hold goes first: a reading of only 《》 is no reading.
    QString spoken = reading ? *reading : QString();
    spoken.remove(u'《').remove(u'》');
    spoken = spoken.trimmed();
    if (spoken.isEmpty()) {
        box->setFocus();
        return;
    }
    const QString marked = markup(chosen.base, spoken);
    if (line != nullptr) {
        line->setSelection(chosen.begin, chosen.end - chosen.begin);
        line->insert(marked); // in place of the selection
    } else {
        QTextCursor cursor = writing.body->textCursor();
        cursor.setPosition(chosen.begin);
        cursor.setPosition(chosen.end, QTextCursor::KeepAnchor);
        cursor.insertText(marked);
        writing.body->setTextCursor(cursor);
    }
    box->setFocus();
}

} // namespace masuwaku

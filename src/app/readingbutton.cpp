// ルビ...: the words selected in the heading, the name or the body get their reading as markup,
// typed in place of the selection, so that the teacher sees and can mend what was written.

#include "settingspanel.h"

#include "render/ruby.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace masuwaku {

namespace {

std::optional<QString> askwithdialog(QWidget* parent, const QString& base) {
    if (base.isEmpty()) {
        QMessageBox::information(parent, QStringLiteral("ルビ"),
                                 QStringLiteral("読み方を付ける言葉を選んでから押してください。"));
        return std::nullopt;
    }
    bool ok = false;
    const QString reading = QInputDialog::getText(
        parent, QStringLiteral("ルビ"), QStringLiteral("「%1」の読み方（ふりがな）:").arg(base),
        QLineEdit::Normal, QString(), &ok);
    if (!ok) {
        return std::nullopt;
    }
    return reading;
}

QString markup(const QString& base, const QString& reading) {
    return QString::fromStdString(rubymarkup(base.toStdString(), reading.toStdString()));
}

} // namespace

void settingspanel::addreading() {
    QWidget* box = lasttextbox != nullptr ? lasttextbox : writing.body;
    auto* line = qobject_cast<QLineEdit*>(box);
    QTextCursor cursor = writing.body->textCursor();
    // A selection over a line end is no base: only its first line is taken.
    const bool remembered =
        line != nullptr && lastselection.box == line &&
        line->text().mid(lastselection.start, lastselection.text.size()) == lastselection.text;
    QString base = line == nullptr           ? cursor.selectedText()
                   : line->hasSelectedText() ? line->selectedText()
                   : remembered              ? lastselection.text
                                             : QString();
    base = base.section(QChar(0x2029), 0, 0).section(QLatin1Char('\n'), 0, 0);
    const std::optional<QString> reading =
        askreading ? askreading(this, base) : askwithdialog(this, base);
    const QString spoken = reading ? reading->trimmed() : QString();
    if (base.isEmpty() || spoken.isEmpty()) {
        box->setFocus();
        return;
    }
    if (line != nullptr) {
        const int start = line->hasSelectedText() ? line->selectionStart() : lastselection.start;
        line->setSelection(start, static_cast<int>(base.size()));
        line->insert(markup(base, spoken)); // in place of the selection
    } else {
        cursor.setPosition(std::min(cursor.anchor(), cursor.position()));
        cursor.setPosition(cursor.position() + static_cast<int>(base.size()),
                           QTextCursor::KeepAnchor);
        cursor.insertText(markup(base, spoken));
        writing.body->setTextCursor(cursor);
    }
    box->setFocus();
}

} // namespace masuwaku

/*
 * Calibrates one printer against a printed sheet. The teacher picks a printer and the dialog shows
 * the correction stored for it. The print callback prints the sheet with no correction, and later
 * with the stored one as a check. Every edit to the seven measure boxes reruns measure, which
 * reads them, asks makecorrection for a correction and keeps it in made/madeok. keep stores that
 * correction for the chosen printer, and reset stores the empty correction and clears the boxes.
 */
#include "calibrationdialog.h"

#include "output/printercorrections.h"
#include "words/japanese.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace masuwaku {

namespace {

// Two decimals with trailing zeros and a bare point removed: 20.00 becomes "20", 12.50 becomes
// "12.5", and -0.25 becomes "−0.25" with U+2212, which reading turns back into '-'.
QString number(double v) {
    QString text = QString::number(v, 'f', 2);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    // A minus sign, not a hyphen, as a number is printed.
    if (text.startsWith(u'-')) {
        text.replace(0, 1, QChar(0x2212));
    }
    return text;
}

// What a teacher types: half- or full-width digits, a point or a full-width one. A box left empty
// is a measure not taken; anything else that is no number is no measure at all.
struct typedmeasure {
    // Defaults to "a number, none given", which is what an empty box reads as.
    bool number = true;
    std::optional<double> value;
};

typedmeasure reading(const QString& typed) {
    QString text;
    for (const QChar ch : typed.trimmed()) {
        // Full-width digits map onto ASCII by their offset from U+FF10, so "１２．５" becomes "12.5"
        // and reads as 12.5.
        if (ch.unicode() >= 0xFF10 && ch.unicode() <= 0xFF19) {
            text += QChar(u'0' + (ch.unicode() - 0xFF10));
        } else if (ch == QChar(0xFF0E)) {
            text += u'.';
        } else if (ch == QChar(0xFF0D) || ch == QChar(0x2212)) {
            text += u'-';
        } else {
            text += ch;
        }
    }
    if (text.isEmpty()) {
        // An empty or all-space box gives number true with no value: a measure not taken, which
        // does not block the others.
        return {};
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok) {
        return {false, std::nullopt};
    }
    return {true, v};
}

// name is the box's object name, caption its visible label with its shortcut, and accessible what
// a screen reader says and what an error message quotes.
struct measurefield {
    const char* name;
    const char* caption;
    const char* accessible;
};

// In the order of rulermeasures.
constexpr std::array<measurefield, 7> fields{{
    {"squarewidth", "正方形の横(&W)", "正方形の横（mm）"},
    {"squareheight", "正方形の縦(&H)", "正方形の縦（mm）"},
    {"linelength", "長い線の長さ(&L)", "長い線の長さ（mm）"},
    {"leftedge", "左上の十字：左端から", "左上の十字の左端からの距離（mm）"},
    {"topedge", "左上の十字：上端から", "左上の十字の上端からの距離（mm）"},
    {"rightedge", "右下の十字：右端から", "右下の十字の右端からの距離（mm）"},
    {"bottomedge", "右下の十字：下端から", "右下の十字の下端からの距離（mm）"},
}};

} // namespace

QString correctionlabel(const printcorrection& c) {
    return QString::fromStdString(correctionwords(c));
}

calibrationdialog::calibrationdialog(const QStringList& names, const QString& current,
                                     const paperinfo& paper, printsheet print, QWidget* parent)
    : QDialog(parent), paper(paper), print(std::move(print)) {
    setObjectName(QStringLiteral("calibration"));
    setWindowTitle(QStringLiteral("印刷の調整"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QFormLayout;
    printers = new QComboBox;
    printers->setObjectName(QStringLiteral("printer"));
    printers->addItems(names);
    // A current printer that the list lacks is still added, so setCurrentText below can select it.
    if (!current.isEmpty() && !names.contains(current)) {
        printers->addItem(current);
    }
    printers->setCurrentText(current);
    printers->setAccessibleName(QStringLiteral("調整するプリンタ"));
    auto* printerlabel = new QLabel(QStringLiteral("プリンタ(&R)"));
    printerlabel->setBuddy(printers);
    top->addRow(printerlabel, printers);
    const QString papername = QString::fromUtf8(paper.name) +
                              (paper.landscape ? QStringLiteral(" 横") : QStringLiteral(" 縦"));
    auto* paperlabel = new QLabel(QStringLiteral("%1（基本設定の用紙）").arg(papername));
    paperlabel->setObjectName(QStringLiteral("paper"));
    top->addRow(QStringLiteral("用紙"), paperlabel);
    kept = new QLabel;
    kept->setObjectName(QStringLiteral("kept"));
    top->addRow(QStringLiteral("いまの調整"), kept);
    layout->addLayout(top);

    auto* first = new QPushButton(QStringLiteral("調整用紙を印刷(&P)"));
    first->setObjectName(QStringLiteral("printsheet"));
    first->setAccessibleDescription(
        QStringLiteral("調整なしで調整用紙を印刷します。拡大・縮小なしで印刷してください。"));
    layout->addWidget(first);

    auto* steps =
        new QLabel(QStringLiteral("印刷した調整用紙を定規で測り、測った値（mm）を入れてください。"
                                  "測らなかったところは空けておきます。"));
    steps->setWordWrap(true);
    layout->addWidget(steps);

    auto* grid = new QGridLayout;
    const double line = longlinelength(paper);
    // Indexed like fields: the size each measure should come to on paper, shown as the placeholder
    // and as the correct value beside the box.
    const double truth[] = {squareside,  squareside,  line,       cornerinset,
                            cornerinset, cornerinset, cornerinset};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(fields[i].name));
        box->setAccessibleName(QString::fromUtf8(fields[i].accessible));
        box->setPlaceholderText(number(truth[i]));
        box->setMaximumWidth(90);
        auto* label = new QLabel(QString::fromUtf8(fields[i].caption));
        label->setBuddy(box);
        const int row = static_cast<int>(i);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("mm（正しくは %1 mm）").arg(number(truth[i]))),
                        row, 2);
        // Every keystroke recomputes, so the result line and the keep button always follow the
        // boxes.
        connect(box, &QLineEdit::textChanged, this, [this] { measure(); });
        measures[i] = box;
    }
    layout->addLayout(grid);

    result = new QLabel;
    result->setObjectName(QStringLiteral("result"));
    result->setWordWrap(true);
    layout->addWidget(result);

    auto* buttons = new QHBoxLayout;
    keepbutton = new QPushButton(QStringLiteral("この調整を使う(&S)"));
    keepbutton->setObjectName(QStringLiteral("keep"));
    resetbutton = new QPushButton(QStringLiteral("元に戻す(&U)"));
    resetbutton->setObjectName(QStringLiteral("reset"));
    resetbutton->setAccessibleDescription(QStringLiteral("このプリンタの調整をやめます。"));
    auto* check = new QPushButton(QStringLiteral("確かめの印刷(&C)"));
    check->setObjectName(QStringLiteral("printcheck"));
    check->setAccessibleDescription(QStringLiteral("いまの調整で調整用紙をもう一度印刷します。"));
    auto* close = new QPushButton(QStringLiteral("閉じる"));
    close->setObjectName(QStringLiteral("close"));
    for (QPushButton* button : {first, keepbutton, resetbutton, check, close}) {
        // Enter in a measure's box is no press of a button.
        button->setAutoDefault(false);
    }
    buttons->addWidget(keepbutton);
    buttons->addWidget(resetbutton);
    buttons->addWidget(check);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(printers, &QComboBox::currentTextChanged, this, [this] { showkept(); });
    connect(first, &QPushButton::clicked, this, [this] {
        if (this->print) {
            // The first sheet goes out through an empty correction, so the measures are of the
            // printer alone; print may be empty and is then not called.
            this->print(printer(), printcorrection{});
        }
    });
    connect(check, &QPushButton::clicked, this, [this] {
        if (this->print) {
            // The check uses the stored correction for the chosen printer, not the unsaved one in
            // made.
            this->print(printer(), storedcorrection(printer()));
        }
    });
    connect(keepbutton, &QPushButton::clicked, this, [this] { keep(); });
    connect(resetbutton, &QPushButton::clicked, this, [this] { reset(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // These two calls set the kept label, the result line and both buttons' enabled states before
    // the dialog is first shown.
    showkept();
    measure();
}

QString calibrationdialog::printer() const {
    return printers->currentText();
}

void calibrationdialog::showkept() {
    const printcorrection c = storedcorrection(printer());
    // An identity correction is shown as none and disables reset, as there is nothing to undo.
    kept->setText(identity(c) ? QStringLiteral("なし") : correctionlabel(c));
    resetbutton->setEnabled(!identity(c));
}

void calibrationdialog::measure() {
    // Cleared first, so the early return on a bad box leaves keep doing nothing.
    madeok = false;
    rulermeasures m;
    // In fields' order, so box i fills the rulermeasures member for field i.
    std::optional<double>* targets[] = {&m.squarewidth, &m.squareheight, &m.linelength, &m.left,
                                        &m.top,         &m.right,        &m.bottom};
    for (std::size_t i = 0; i < measures.size(); ++i) {
        const typedmeasure read = reading(measures[i]->text());
        if (!read.number) {
            // The first box that is not a number stops the reading, and its name and text are
            // quoted.
            result->setText(QStringLiteral("%1：「%2」は数ではありません。")
                                .arg(QString::fromUtf8(fields[i].accessible), measures[i]->text()));
            keepbutton->setEnabled(false);
            return;
        }
        *targets[i] = read.value;
    }
    // This local shadows the member, which is why the member is written as this->made below.
    const correctionresult made = makecorrection(paper, m);
    if (made.problem == measurefault::none) {
        this->made = made.correction;
        madeok = true;
        result->setText(QStringLiteral("この値での調整：") + correctionlabel(made.correction));
    } else {
        // On a fault the previous made is left as it was, but madeok stays false, so keep ignores
        // it.
        result->setText(QString::fromStdString(measurewords(made)));
    }
    keepbutton->setEnabled(madeok);
}

void calibrationdialog::keep() {
    if (madeok) {
        storecorrection(printer(), made);
        showkept();
    }
}

void calibrationdialog::reset() {
    // Storing the empty correction stands for having none; clearing each box fires textChanged, so
    // measure reruns on the empty boxes.
    storecorrection(printer(), printcorrection{});
    for (QLineEdit* box : measures) {
        box->clear();
    }
    showkept();
}

} // namespace masuwaku

#include "panelparts.h"

#include "base/settings.h"
#include "panel/writingstate.h"
#include "sheets/drawsurface.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <limits>
#include <utility>

namespace masuwaku {

qsizetype charcount(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        }
        ++count;
    }
    return count;
}

void deselectall(QButtonGroup& group) {
    const bool exclusive = group.exclusive();
    group.setExclusive(false);
    for (QAbstractButton* button : group.buttons()) {
        button->setChecked(false);
    }
    group.setExclusive(exclusive);
}

QFont charbox::boxfont() {
    QFont font(QString::fromUtf8(fontpgothic.data(), static_cast<qsizetype>(fontpgothic.size())));
    font.setPointSizeF(11.25);
    return font;
}

int charbox::side() {
    return QFontMetrics(boxfont()).height() + 6;
}

onelinevalidator::onelinevalidator(QObject* parent, std::function<void()> joined)
    : QValidator(parent), joined(std::move(joined)) {}

QValidator::State onelinevalidator::validate(QString& input, int& pos) const {
    const bool control = std::any_of(input.cbegin(), input.cend(), [](QChar c) {
        return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
    });
    if (control) {
        bool joins = false;
        const qsizetype fromend = input.size() - pos;
        input = QString::fromStdString(oneline(input.toStdString(), &joins));
        pos = static_cast<int>(std::clamp<qsizetype>(input.size() - fromend, 0, input.size()));
        if (joins && joined) {
            joined();
        }
    }
    return Acceptable;
}

charbox::charbox(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
    setFrame(false);
    setFont(boxfont());
    QPalette grey = palette();
    grey.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    setPalette(grey);
    setAlignment(Qt::AlignCenter);
    setToolTip(QStringLiteral("１字ずつ入力して下さい。"));
    setFixedSize(side(), side());
    // keepshort limits typing; a field from a list file is held whole, however long.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new onelinevalidator(this));
    setText(QString::fromUtf8(blankcell));
    shown = text();
    // textEdited comes before textChanged, so keepshort still sees the text before the edit.
    // After keepshort has cut an edit, textChanged still carries the uncut text: read the box.
    connect(this, &QLineEdit::textEdited, this, &charbox::keepshort);
    connect(this, &QLineEdit::textChanged, this, [this] { shown = text(); });
}

// What an edit put in: the text between what it kept of the start and of the end.
void charbox::keepshort(const QString& edited) {
    if (charcount(edited) <= 1) {
        return;
    }
    qsizetype front = 0;
    while (front < edited.size() && front < shown.size() && edited[front] == shown[front]) {
        ++front;
    }
    qsizetype back = 0;
    while (back < edited.size() - front && back < shown.size() - front &&
           edited[edited.size() - 1 - back] == shown[shown.size() - 1 - back]) {
        ++back;
    }
    // A surrogate pair is not split at either end.
    if (front > 0 && front < edited.size() && edited[front].isLowSurrogate()) {
        --front;
    }
    QString inserted = edited.mid(front, edited.size() - front - back);
    if (inserted.isEmpty()) {
        return; // a deletion: a long text from a list shrinks
    }
    // The first character of what came in: one typed key, or the start of a paste.
    const qsizetype first = inserted[0].isHighSurrogate() && inserted.size() > 1 ? 2 : 1;
    setText(inserted.left(first));
    setCursorPosition(static_cast<int>(first));
}

headedbox::headedbox(const QString& name, const QString& heading, const QColor& colour,
                     QWidget* parent)
    : QFrame(parent), colour(colour) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    label = new QLabel(heading, this);
    label->setObjectName(name);
    label->setAutoFillBackground(true);
    QPalette white = label->palette();
    white.setColor(QPalette::Window, colour);
    white.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(white);
    label->setMargin(2);
    outer->addWidget(label, 0, Qt::AlignLeft | Qt::AlignTop);
    inner = new QVBoxLayout;
    inner->setContentsMargins(8, 2, 8, 6);
    inner->setSpacing(4);
    outer->addLayout(inner, 1);
}

void headedbox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(colour, 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

paperpicture::paperpicture(const QString& name, QSize paper, const QString& top,
                           const QString& bottom, QWidget* parent)
    : QWidget(parent), paper(paper), top(top), bottom(bottom) {
    setObjectName(name);
    setFixedSize(paper + QSize(4, 4));
}

void paperpicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect sheet(QPoint(0, 0), paper - QSize(1, 1));
    painter.fillRect(sheet.translated(3, 3), QColor(0x80, 0x80, 0x80));
    painter.fillRect(sheet, Qt::white);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(sheet);
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    painter.setFont(small);
    painter.setPen(Qt::black);
    painter.drawText(sheet, Qt::AlignCenter, bottom.isEmpty() ? top : top + '\n' + bottom);
}

rulepicture::rulepicture(const QString& name, bool dotted, QWidget* parent)
    : QWidget(parent), dotted(dotted) {
    setObjectName(name);
    setMinimumSize(66, 44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void rulepicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A corner of a sheet: three columns of four cells, each column followed by its gap of
    // 0.4 cell, as large as the picture allows.
    const int columns = 3;
    const int rows = 4;
    const double fit = std::min((width() - 8) / (columns + 0.4 * (columns - 1)),
                                (height() - 8) / static_cast<double>(rows));
    const int cell = std::clamp(static_cast<int>(fit), 6, 18);
    const int gap = std::max(2, cell * 2 / 5);
    const int wide = columns * cell + (columns - 1) * gap;
    const int left = (width() - wide) / 2;
    const int topedge = (height() - rows * cell) / 2;
    painter.fillRect(QRect(left - 4, topedge - 4, wide + 8, rows * cell + 8), Qt::white);
    painter.setPen(QPen(Qt::black, 1, dotted ? Qt::DotLine : Qt::SolidLine));
    for (int column = 0; column < columns; ++column) {
        const int x = left + column * (cell + gap);
        for (int row = 0; row < rows; ++row) {
            painter.drawRect(x, topedge + row * cell, cell, cell);
        }
    }
}

columnpicture::columnpicture(int boxside, QWidget* parent) : QWidget(parent), boxside(boxside) {
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void columnpicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(QColor(0x00, 0xA0, 0x00), 1));
    const int half = boxside / 2 + 5;
    const int middle = width() / 2;
    painter.drawLine(middle - half, 0, middle - half, height());
    painter.drawLine(middle + half, 0, middle + half, height());
    painter.drawLine(middle - half, 3, middle + half, 3);
    painter.drawLine(middle - half, height() - 4, middle + half, height() - 4);
}

QRadioButton* makeoption(const QString& name, const QString& caption, QButtonGroup* group) {
    auto* option = new QRadioButton(caption);
    option->setObjectName(name);
    group->addButton(option);
    // Tab comes into a group on its chosen option, however it was chosen. Qt moves the group's
    // stop only with the keyboard's focus, so a choice made by the program (a remembered
    // direction, a new layout) or by a screen reader's action left Tab on another option, read
    // out as not chosen.
    QObject::connect(option, &QRadioButton::toggled, option, [option](bool on) {
        if (!on || option->group() == nullptr) {
            return;
        }
        for (QAbstractButton* member : option->group()->buttons()) {
            const int policy = member->focusPolicy();
            member->setFocusPolicy(static_cast<Qt::FocusPolicy>(
                member == option ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
        }
    });
    return option;
}

QLabel* makelabel(const QString& name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

QGroupBox* makeframe(const QString& name, const QString& caption) {
    auto* frame = new QGroupBox(caption);
    frame->setObjectName(name);
    return frame;
}

QPushButton* makebutton(const QString& name, const QString& caption, const QString& tip) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

// Read-only and out of the Tab order: the scroll bar beside it takes the keys, and a screen
// reader hears its value there.
QLineEdit* echobox(const QString& name, Qt::Alignment alignment, int maxlength, const QString& tip,
                   QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(alignment);
    if (maxlength > 0) {
        box->setMaxLength(maxlength);
    }
    box->setToolTip(tip);
    return box;
}

} // namespace masuwaku

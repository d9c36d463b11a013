#pragma once
// Small pieces the settings panel is built from: the one-character boxes, the coloured
// heading rectangles and the little pictures.

#include "output/wheelstep.h"

#include <QButtonGroup>
#include <QColor>
#include <QFrame>
#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace masuwaku {

// Characters as a person counts them: a surrogate pair such as 𠮷 is one.
qsizetype charcount(const QString& text);

// An exclusive group refuses to lose its last selection; the layout rules need it empty.
void deselectall(QButtonGroup& group);

// A one-line box never holds a tab or a line end, which no sheet prints and no document keeps:
// a paste of several lines or spreadsheet cells is joined with spaces (oneline), and joined is
// called when it was.
class onelinevalidator : public QValidator {
public:
    explicit onelinevalidator(QObject* parent, std::function<void()> joined = {});
    State validate(QString& input, int& pos) const override;

private:
    std::function<void()> joined;
};

// A centre-column box. What is typed or pasted replaces what the box holds, one character of it
// (counted as charcount does; maxLength would count UTF-16 units); a longer text set by the
// program, from a list file, stays whole until something is typed over it.
class charbox : public QLineEdit {
public:
    charbox(const QString& name, QWidget* parent);
    static QFont boxfont();
    static int side(); // the boxes are square

private:
    void keepshort(const QString& edited);
    QString shown; // the text before the edit being checked
};

// A rectangle in the heading's colour with the heading at its top-left corner; the groups
// go into body().
class headedbox : public QFrame {
public:
    headedbox(const QString& name, const QString& heading, const QColor& colour,
              QWidget* parent = nullptr);
    QLabel* heading() const { return label; }
    QVBoxLayout* body() const { return inner; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour;
    QLabel* label = nullptr;
    QVBoxLayout* inner = nullptr;
};

// A sheet of paper with a grey shadow and up to two caption lines on it.
class paperpicture : public QWidget {
public:
    paperpicture(const QString& name, QSize paper, const QString& top, const QString& bottom,
                 QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize paper;
    QString top;
    QString bottom;
};

// A few cells ruled dotted or solid, above the line-style options.
class rulepicture : public QWidget {
public:
    rulepicture(const QString& name, bool dotted, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool dotted = true;
};

// The centre column as printed, in green guide lines on white, behind its boxes.
class columnpicture : public QWidget {
public:
    explicit columnpicture(int boxside, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int boxside = 0;
};

// Controls carrying their given names.
QRadioButton* makeoption(const QString& name, const QString& caption, QButtonGroup* group);
QLabel* makelabel(const QString& name, const QString& text);
QGroupBox* makeframe(const QString& name, const QString& caption);
QPushButton* makebutton(const QString& name, const QString& caption, const QString& tip);

// A read-only box that echoes a scroll bar or shows a label.
QLineEdit* echobox(const QString& name, Qt::Alignment alignment, int maxlength, const QString& tip,
                   QWidget* parent = nullptr);

} // namespace masuwaku

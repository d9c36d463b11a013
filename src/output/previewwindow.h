#pragma once
// The preview windows preb4, prea4 and preb5: the sheet at its printed size, drawn once when
// the window opens, on a white page in a grey scrollable viewport.

#include "printjob.h"

#include "document/sheetset.h"
#include "sheets/sheetgeometry.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QWheelEvent;

namespace masuwaku {

enum class previewkind { b4, a4, b5 };

// The window that shows a sheet's paper.
previewkind previewfor(const paperinfo& paper);

// The fixed design of one window; sizes in twips (1/1440 inch).
struct scrollrange {
    int minimum = 0;
    int maximum = 0;
    int smallstep = 0;
    int pagestep = 0;
    int start = 0;
};

struct previewdesign {
    const char* name = "";
    const char* caption = "";
    int windowwidth = 0;
    int windowheight = 0;
    int viewportwidth = 0; // the viewport stands at 120,120, the canvas at 120,120 inside it
    int viewportheight = 0;
    double canvaswidthmm = 0;
    double canvasheightmm = 0;
    int printx = 0; // Command3
    int backx = 0;  // Command1
    int buttony = 0;
    bool hscroll = true;
    scrollrange horizontal;
    scrollrange vertical;
    double verticalunit = 1; // twips per unit of VScroll1
};

const previewdesign& designfor(previewkind kind);

// Picture1: the white page, keeping its drawing in an image.
class previewcanvas : public QWidget {
    Q_OBJECT
public:
    previewcanvas(QSize size, double dpi, QWidget* parent);

    // A page as the canvas shows it, at the canvas's size and resolution.
    QImage render(const sheetpage& page) const;
    // Shows an image drawn before: paging through a set draws no sheet twice.
    void show(const QImage& image);
    const QImage& image() const { return kept; }
    // Shown whole within room, made smaller; an invalid size: at its true size again.
    void fitinto(QSize room);
    bool isfitted() const { return fitted; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage kept;
    double dpi = 96;
    QSize truesize;
    bool fitted = false;
};

// The window's 印刷: the main window's print command for the document the window shows, with the
// dialog and any message over parent. It says why a print failed; the window only stays open.
using printcommand = std::function<printresult(QWidget* parent)>;

// A class set's sheets as the count and the print question say them: "30人　150枚（1人 5枚）".
QString classsetcount(const sheetset& pages);

// What 印刷 in a class set's preview prints: the pupil shown, or every pupil.
enum class printchoice { cancel, pupil, everyone };
using printchooser = std::function<printchoice(QWidget* parent, const QString& text)>;
// The real question: この人だけ, 全員 or キャンセル.
printchoice askpupiloreveryone(QWidget* parent, const QString& text);

class previewwindow : public QDialog {
    Q_OBJECT
public:
    // The watch on the keyboard's focus ends with the window, before its parts are gone.
    ~previewwindow() override { disconnect(focuswatch); }

    // Loads the window for the settings' layout and draws the sheet once.
    previewwindow(const sheetsettings& settings, printcommand print, QWidget* parent = nullptr);
    // A set of several sheets, paged with 前の用紙 and 次の用紙 (PageUp, PageDown). whose is the
    // pupil whose set it is, for the caption of a class set.
    previewwindow(const sheetset& pages, const QString& whose, printcommand print,
                  QWidget* parent = nullptr);
    // A class set: every pupil's sheets, each page's pupil the place of its name in pupils. The
    // window shows one pupil's set at a time, chosen from the list Combopupils or with 前の人 and
    // 次の人, and names the pupil in its caption.
    previewwindow(const sheetset& pages, const std::vector<QString>& pupils, printcommand print,
                  QWidget* parent = nullptr);

    previewkind kind() const { return shown; }
    // Device pixels per inch the canvas is drawn at, and the pixels of one twip.
    double dpi() const { return screendpi; }
    int pixels(double twips) const;

    // The outcome of the last print from this window: cancelled before any.
    const printresult& lastprint() const { return printed; }

    // A class set's 印刷 asks with choose whether to print the pupil shown, through printpupil,
    // or everyone, through the window's print command. Unset: everyone, without a question.
    std::function<printresult(const sheetset& pages, QWidget* parent)> printpupil;
    printchooser choose = askpupiloreveryone;

    // The sheet shown, from 0, of how many: in a class set, of the pupil shown.
    int sheet() const { return current - from; }
    int sheets() const { return to - from; }
    void showsheet(int index);

    // The pupil shown, from 0, of how many; one "pupil" for a document that is no class set.
    int pupil() const { return shownpupil; }
    int pupils() const { return static_cast<int>(names.size()); }
    // Shows the first sheet of a pupil's set.
    void showpupil(int index);

protected:
    // The wheel anywhere over the page scrolls it by the bars' small step per notch:
    // vertically, or across with Shift.
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMetaObject::Connection focuswatch;
    void HScroll1_valueChanged(int value);
    void VScroll1_valueChanged(int value);
    void Command3_clicked();
    void build();
    void buildpupils();
    void drawnext();
    void showpage(int page);
    void enablepaging();
    void fitranges();
    void placecanvas();

    sheetset pages;
    std::vector<QImage> drawn; // each sheet once, when first needed or when the window is idle
    int current = 0;           // into pages
    // The pupils of a class set, and the pages of the one shown: from .. to - 1.
    std::vector<QString> names;
    std::vector<int> firstpages; // each pupil's first page, and one past the last page
    int shownpupil = 0;
    int from = 0;
    int to = 0;
    QComboBox* pupillist = nullptr;
    QPushButton* previouspupil = nullptr;
    QPushButton* nextpupil = nullptr;
    QLabel* position = nullptr;
    QPushButton* previous = nullptr;
    QPushButton* next = nullptr;
    QPushButton* fit = nullptr; // fitsheet: the whole sheet in the window, or at its size
    previewkind shown;
    previewdesign design;
    printcommand print;
    double screendpi = 96;
    QWidget* viewport = nullptr;
    previewcanvas* canvas = nullptr;
    QScrollBar* hbar = nullptr;
    QScrollBar* vbar = nullptr;
    printresult printed = printoutcome::cancelled;
    QPoint wheelrest;      // the part of a notch a fine wheel has turned so far
    bool scrolled = false; // VScroll1 has moved since the window opened
};

// The preview windows' own small icon.
QIcon previewicon();

} // namespace masuwaku

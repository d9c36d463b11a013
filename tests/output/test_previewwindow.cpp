// The preview windows: which opens for which layout, their controls, the canvas at the
// printed size drawn once, scrolling to the page's ends, Esc, and printing from them.

#include "document/documentservice.h"
#include "output/outputcommands.h"
#include "output/previewwindow.h"
#include "output/sheetexport.h"

#include "pdfsummary.h"
#include "printresults.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include "layoutsettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace masuwaku;
using namespace masuwaku::testing;

namespace {

struct windowcase {
    layoutkind layout;
    const char* name;
    const char* caption;
    double widthmm, heightmm;
    scrollrange horizontal; // all zero: no HScroll1
    scrollrange vertical;
    double verticalunit; // twips
};

const windowcase windows[] = {
    {layoutkind::fixed,
     "preb4",
     "ﾌﾟﾚﾋﾞｭｰ(B4)",
     374,
     255,
     {-100, 10300, 400, 6000, 10300},
     {-100, 8000, 400, 5000, -100},
     1.008462},
    {layoutkind::landscape,
     "preb4",
     "ﾌﾟﾚﾋﾞｭｰ(B4)",
     374,
     255,
     {-100, 10300, 400, 6000, 10300},
     {-100, 8000, 400, 5000, -100},
     1.008462},
    {layoutkind::a4portrait,
     "prea4",
     "ﾌﾟﾚﾋﾞｭｰ(A4)",
     208,
     292,
     {-100, 900, 400, 6000, 900},
     {-100, 11350, 400, 6000, -100},
     0.8979452},
    {layoutkind::b5portrait,
     "preb5",
     "ﾌﾟﾚﾋﾞｭｰ(B5)",
     176,
     255,
     {},
     {-100, 7800, 400, 5000, -100},
     1.071},
};

void expectrange(const QScrollBar& bar, const scrollrange& range) {
    EXPECT_EQ(bar.minimum(), range.minimum);
    EXPECT_EQ(bar.maximum(), range.maximum);
    EXPECT_EQ(bar.singleStep(), range.smallstep);
    EXPECT_EQ(bar.pageStep(), range.pagestep);
    EXPECT_EQ(bar.value(), range.start);
}

bool allwhite(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if ((line[x] & 0xffffff) != 0xffffff) {
                return false;
            }
        }
    }
    return true;
}

void pressescape(QWidget& widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

class previewtest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output());
    }

    QString output() const { return dir.filePath(QStringLiteral("sheet.pdf")); }

    // The window's print command: the sheet of the settings on the fixture's printer, with a
    // dialog that answers in place of the user.
    printcommand job(const sheetsettings& settings, bool accept = true) {
        return [this, settings, accept](QWidget* parent) {
            printjob j;
            j.dialog = [this, accept](QPrinter&, QWidget* over) {
                dialogparents.push_back(over);
                return accept;
            };
            j.setstatus = [this](const QString& text) { statuses.push_back(text); };
            j.parent = parent;
            return printsheets(j, printer, sheetset{sheetpage{settings, {}, 0}});
        };
    }

    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
    std::vector<QWidget*> dialogparents;
    std::vector<QString> statuses;
    int reads = 0;
};

} // namespace

// Which window, its caption, controls, sizes and scroll bars.
TEST_F(previewtest, windowsforlayouts) {
    for (const windowcase& c : windows) {
        SCOPED_TRACE(c.name);
        const sheetsettings settings = layoutsettings(c.layout);
        previewwindow window(settings, job(settings));
        EXPECT_EQ(window.objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(window.isModal());
        EXPECT_FALSE(window.windowIcon().isNull());
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        // Opens at its designed size, and may be made larger.
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(window.size(), window.minimumSize());
        EXPECT_GT(window.maximumSize().width(), window.width());

        auto* viewport = window.findChild<QWidget*>(QStringLiteral("Picture2"));
        auto* canvas = window.findChild<previewcanvas*>(QStringLiteral("Picture1"));
        ASSERT_TRUE(viewport && canvas);
        EXPECT_EQ(canvas->parentWidget(), viewport);
        EXPECT_EQ(viewport->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
        EXPECT_EQ(canvas->toolTip(), QStringLiteral("印刷されるイメージです。"));
        const double pxpermm = window.dpi() / 25.4;
        EXPECT_EQ(canvas->width(), std::lround(c.widthmm * pxpermm));
        EXPECT_EQ(canvas->height(), std::lround(c.heightmm * pxpermm));
        // At the right end of the sheet, where vertical writing begins.
        EXPECT_EQ(canvas->pos(),
                  QPoint(c.horizontal.maximum != 0 ? -window.pixels(c.horizontal.maximum)
                                                   : window.pixels(120),
                         window.pixels(120)));
        EXPECT_EQ(viewport->mapTo(&window, QPoint(0, 0)),
                  QPoint(window.pixels(120), window.pixels(120)));

        auto* print = window.findChild<QPushButton*>(QStringLiteral("Command3"));
        auto* back = window.findChild<QPushButton*>(QStringLiteral("Command1"));
        ASSERT_TRUE(print && back);
        EXPECT_EQ(print->text(), QStringLiteral("印刷(&P)"));
        EXPECT_EQ(print->toolTip(), QStringLiteral("用紙に印刷をします。"));
        EXPECT_EQ(back->text(), QStringLiteral("戻る(&X)"));
        EXPECT_EQ(back->toolTip(), QStringLiteral("メイン画面に戻ります。"));

        auto* vbar = window.findChild<QScrollBar*>(QStringLiteral("VScroll1"));
        auto* hbar = window.findChild<QScrollBar*>(QStringLiteral("HScroll1"));
        ASSERT_TRUE(vbar);
        expectrange(*vbar, c.vertical);
        EXPECT_EQ(hbar != nullptr, c.horizontal.maximum != 0);
        if (hbar) {
            expectrange(*hbar, c.horizontal);
        }
    }
}

// The bars move the canvas by their units; at the ends the page's far edges show inside
// the viewport, and back at the start the margin is a little narrower than at opening.
TEST_F(previewtest, scrollingreachesthewholepage) {
    for (const windowcase& c : windows) {
        SCOPED_TRACE(c.name);
        const sheetsettings settings = layoutsettings(c.layout);
        previewwindow window(settings, job(settings));
        auto* viewport = window.findChild<QWidget*>(QStringLiteral("Picture2"));
        auto* canvas = window.findChild<QWidget*>(QStringLiteral("Picture1"));
        auto* vbar = window.findChild<QScrollBar*>(QStringLiteral("VScroll1"));
        auto* hbar = window.findChild<QScrollBar*>(QStringLiteral("HScroll1"));
        const int start = window.pixels(120);

        vbar->setValue(vbar->minimum() + vbar->singleStep());
        EXPECT_EQ(canvas->y(), -window.pixels(300 * c.verticalunit));
        vbar->setValue(vbar->maximum());
        EXPECT_EQ(canvas->y(), -window.pixels(vbar->maximum() * c.verticalunit));
        EXPECT_LE(canvas->geometry().bottom(), viewport->height() - 1);
        EXPECT_EQ(canvas->x(), hbar ? -window.pixels(hbar->value()) : start);
        vbar->setValue(-100);
        EXPECT_EQ(canvas->y(), window.pixels(100 * c.verticalunit));
        EXPECT_LT(canvas->y(), start);

        if (hbar) {
            hbar->setValue(hbar->maximum());
            EXPECT_EQ(canvas->x(), -window.pixels(hbar->maximum()));
            EXPECT_LE(canvas->geometry().right(), viewport->width() - 1);
            hbar->setValue(-100);
            EXPECT_EQ(canvas->x(), window.pixels(100));
        } else {
            EXPECT_LE(canvas->geometry().right(), viewport->width() - 1);
        }
    }
}

// The wheel over the page scrolls it by the bars' small step per notch, down and up, and across
// with Shift; a wheel over a bar moves that bar by one small step too.
namespace {

// Where anything but white stands in a picture, as shares of its width and height.
QRectF inkextent(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int left = rgb.width(), top = rgb.height(), right = -1, bottom = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            if (qGray(rgb.pixel(x, y)) < 200) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {};
    }
    return QRectF(double(left) / rgb.width(), double(top) / rgb.height(),
                  double(right - left + 1) / rgb.width(), double(bottom - top + 1) / rgb.height());
}

} // namespace

// Made larger, the window shows more of the sheet and the bars still reach its far edges; 用紙全体
// shows the whole sheet within the window, smaller, the sheet's own picture; pressed again, the
// sheet is back at its size where the bars put it.
TEST_F(previewtest, enlargedandfittedtothewindow) {
    for (const windowcase& c : windows) {
        SCOPED_TRACE(c.name);
        const sheetsettings settings = layoutsettings(c.layout);
        previewwindow window(settings, job(settings));
        window.show();
        QApplication::processEvents();
        auto* viewport = window.findChild<QWidget*>(QStringLiteral("Picture2"));
        auto* canvas = window.findChild<previewcanvas*>(QStringLiteral("Picture1"));
        auto* vbar = window.findChild<QScrollBar*>(QStringLiteral("VScroll1"));
        auto* hbar = window.findChild<QScrollBar*>(QStringLiteral("HScroll1"));
        auto* fit = window.findChild<QPushButton*>(QStringLiteral("fitsheet"));
        ASSERT_TRUE(viewport && canvas && vbar && fit);
        const QSize truesize = canvas->size();

        const QSize small = viewport->size();
        window.resize(window.size() + QSize(300, 200));
        QApplication::processEvents();
        EXPECT_EQ(viewport->size(), small + QSize(300, 200));
        vbar->setValue(vbar->maximum());
        EXPECT_LE(canvas->geometry().bottom(), viewport->height() - 1);
        EXPECT_GE(canvas->geometry().bottom(), viewport->height() - 1 - window.pixels(400));
        if (hbar) {
            EXPECT_EQ(hbar->value(), hbar->maximum()); // still at the right end
            EXPECT_LE(canvas->geometry().right(), viewport->width() - 1);
            if (canvas->width() > viewport->width()) {
                EXPECT_GE(canvas->geometry().right(), viewport->width() - 1 - window.pixels(400));
            }
        }

        fit->click();
        EXPECT_TRUE(canvas->isfitted());
        EXPECT_TRUE(viewport->rect().contains(canvas->geometry()));
        EXPECT_FALSE(vbar->isEnabled());
        // The whole sheet, as large as the window allows, its proportions kept.
        EXPECT_TRUE(canvas->width() >= viewport->width() - 2 * window.pixels(120) - 1 ||
                    canvas->height() >= viewport->height() - 2 * window.pixels(120) - 1);
        EXPECT_NEAR(double(canvas->width()) / canvas->height(),
                    double(truesize.width()) / truesize.height(), 0.01);
        // What is drawn spans the same share of the fitted picture as of the sheet at its size.
        const QRectF whole = inkextent(canvas->image());
        const QRectF fitted = inkextent(canvas->grab().toImage());
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_NEAR(fitted.left(), whole.left(), 0.02);
        EXPECT_NEAR(fitted.top(), whole.top(), 0.02);
        EXPECT_NEAR(fitted.right(), whole.right(), 0.02);
        EXPECT_NEAR(fitted.bottom(), whole.bottom(), 0.02);

        fit->click();
        EXPECT_FALSE(canvas->isfitted());
        EXPECT_EQ(canvas->size(), truesize);
        EXPECT_TRUE(vbar->isEnabled());
        EXPECT_EQ(canvas->y(), -window.pixels(vbar->value() * c.verticalunit));
    }
}

TEST_F(previewtest, wheelscrollsthepagebyonestepanotch) {
    const sheetsettings settings = layoutsettings(layoutkind::fixed);
    previewwindow window(settings, job(settings));
    auto* canvas = window.findChild<QWidget*>(QStringLiteral("Picture1"));
    auto* vbar = window.findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    auto* hbar = window.findChild<QScrollBar*>(QStringLiteral("HScroll1"));
    const auto turn = [&](QWidget* over, int notch, Qt::KeyboardModifiers modifiers) {
        const QPointF middle = QPointF(over->rect().center());
        QWheelEvent wheel(middle, over->mapToGlobal(middle), QPoint(), QPoint(0, notch),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
    };
    const int top = vbar->value();
    turn(canvas, -120, Qt::NoModifier); // towards you: further down the page
    EXPECT_EQ(vbar->value(), top + vbar->singleStep());
    turn(canvas, -240, Qt::NoModifier);
    EXPECT_EQ(vbar->value(), top + 3 * vbar->singleStep());
    turn(canvas, 120, Qt::NoModifier);
    EXPECT_EQ(vbar->value(), top + 2 * vbar->singleStep());
    hbar->setValue(hbar->minimum()); // it opens at the right end
    const int left = hbar->value();
    turn(canvas, -120, Qt::ShiftModifier);
    EXPECT_EQ(hbar->value(), left + hbar->singleStep());
    EXPECT_EQ(vbar->value(), top + 2 * vbar->singleStep());
    turn(vbar, -120, Qt::NoModifier);
    EXPECT_EQ(vbar->value(), top + 3 * vbar->singleStep());
    EXPECT_TRUE(vbar->focusPolicy() & Qt::TabFocus);
}

// The sheet is drawn once, at its printed size, exactly as the same rows draw it for a file,
// and kept: scrolling and repainting do not draw it again.
TEST_F(previewtest, drawnonceattheprintedsize) {
    for (const windowcase& c : windows) {
        SCOPED_TRACE(c.name);
        const sheetsettings settings = layoutsettings(c.layout);
        previewwindow window(settings, job(settings));
        auto* canvas = window.findChild<previewcanvas*>(QStringLiteral("Picture1"));
        const QImage drawn = canvas->image();
        ASSERT_FALSE(drawn.isNull());
        EXPECT_FALSE(allwhite(drawn));

        // The PNG export of the same sheet at the screen's resolution, pixel for pixel.
        const QString png = dir.filePath(QStringLiteral("sheet.png"));
        const outcome<void> written =
            exportset(sheetset{sheetpage{settings, {}, 0}}, filesystempath(png), exportformat::png,
                      window.dpi());
        ASSERT_TRUE(written) << written.message();
        const QImage file = QImage(png).convertToFormat(QImage::Format_RGB32);
        const QRect common = QRect(QPoint(0, 0), drawn.size()).intersected(file.rect());
        EXPECT_EQ(drawn.copy(common), file.copy(common));

        window.show();
        window.findChild<QScrollBar*>(QStringLiteral("VScroll1"))->setValue(2000);
        window.repaint();
        EXPECT_EQ(canvas->image().cacheKey(), drawn.cacheKey());
    }
}

// No sheet for the settings: no frame nor rule, only the reason written across the middle of the
// white page.
TEST_F(previewtest, sayswhywhennorenderermatches) {
    sheetsettings none = layoutsettings(layoutkind::fixed);
    none.fixedformat = 0;
    previewwindow window(none, job(none));
    EXPECT_EQ(window.objectName(), QStringLiteral("preb4"));
    const QImage shown = window.findChild<previewcanvas*>(QStringLiteral("Picture1"))->image();
    ASSERT_FALSE(shown.isNull());
    EXPECT_FALSE(allwhite(shown)) << "the reason is written";
    const int band = shown.height() / 3;
    EXPECT_TRUE(allwhite(shown.copy(0, 0, shown.width(), band))) << "no frame at the top";
    EXPECT_TRUE(allwhite(shown.copy(0, shown.height() - band, shown.width(), band)))
        << "none at the bottom";
}

TEST_F(previewtest, escapeandbackclose) {
    const sheetsettings settings = layoutsettings(layoutkind::a4portrait);
    {
        previewwindow window(settings, job(settings));
        window.show();
        pressescape(window);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
    {
        previewwindow window(settings, job(settings));
        window.show();
        window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_TRUE(statuses.empty());
    EXPECT_FALSE(QFile::exists(output()));
}

// Paged to the last sheet from the keyboard, the keyboard stays on 次の用紙 and hears where it
// is; the button greys once the keyboard leaves it, and comes back with a sheet to go to.
TEST_F(previewtest, thekeyboardstaysonthelastsheetsbutton) {
    const sheetsettings settings = layoutsettings(layoutkind::a4portrait);
    const sheetset pages{sheetpage{settings, {}, 1}, sheetpage{settings, {}, 2},
                         sheetpage{settings, {}, 3}};
    previewwindow window(pages, QString(), job(settings));
    window.show();
    window.activateWindow();
    for (int turn = 0; turn < 100 && !window.isActiveWindow(); ++turn) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(window.isActiveWindow());
    // Space as the keyboard gives it: the button is pressed, and clicked as it comes up.
    const auto space = [](QWidget* button) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(button, &press);
        QApplication::sendEvent(button, &release);
    };
    auto* next = window.findChild<QPushButton*>(QStringLiteral("Command4"));
    auto* previous = window.findChild<QPushButton*>(QStringLiteral("Command2"));
    ASSERT_NE(next, nullptr);
    next->setFocus();
    for (const char* said : {"用紙 2 / 3", "用紙 3 / 3"}) {
        space(next);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(next)->text(QAccessible::Description),
                  QString::fromUtf8(said));
    }
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_TRUE(next->isEnabled()) << "it has the keyboard";
    space(next); // nothing beyond: stays
    EXPECT_EQ(QApplication::focusWidget(), next);
    previous->setFocus();
    EXPECT_FALSE(next->isEnabled());
    space(previous);
    EXPECT_TRUE(next->isEnabled());
}

// Printing uses the window's own dialog, over the window, and closes the window only once
// the document has ended.
TEST_F(previewtest, printclosesonlyafterthedocumentended) {
    const sheetsettings settings = layoutsettings(layoutkind::b5portrait);
    {
        SCOPED_TRACE("printed");
        previewwindow window(settings, job(settings));
        window.show();
        window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(said(window.lastprint()), "printed");
        EXPECT_EQ(dialogparents, std::vector<QWidget*>{&window});
        EXPECT_EQ(statuses, (std::vector<QString>{preparingtext(13), statusblank()}));
        EXPECT_EQ(summarisepdf(output()).pages, 1);
    }
    {
        SCOPED_TRACE("cancelled");
        statuses.clear();
        previewwindow window(settings, job(settings, false));
        window.show();
        window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(said(window.lastprint()), "cancelled");
        EXPECT_TRUE(statuses.empty());
    }
    {
        SCOPED_TRACE("failed");
        statuses.clear();
        const QString missing = dir.filePath(QStringLiteral("missing/sheet.pdf"));
        printer.setOutputFileName(missing);
        previewwindow window(settings, job(settings));
        window.show();
        window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(said(window.lastprint()),
                  "failed: 「" + missing.toStdString() + "」に印刷を始められませんでした。");
        EXPECT_EQ(statuses, std::vector<QString>{preparingtext(13)});
    }
}

// The preview command reads the settings once and opens the window of their layout,
// modally over the window that asked; Esc brings the user back.
TEST_F(previewtest, previewcommandopensthewindowofthelayout) {
    QWidget main;
    main.show();
    for (const windowcase& c : windows) {
        SCOPED_TRACE(c.name);
        reads = 0;
        QString opened;
        QWidget* parent = nullptr;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal) {
                opened = modal->objectName();
                parent = modal->parentWidget();
                pressescape(*modal);
            }
        });
        outputcommands commands(
            &main,
            [this, &c] {
                ++reads;
                return layoutsettings(c.layout);
            },
            [](const QString&) {});
        commands.preview();
        EXPECT_EQ(opened, QString::fromLatin1(c.name));
        EXPECT_EQ(parent, &main);
        EXPECT_EQ(reads, 1);
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

namespace {

// A composition of at least five numbered sheets; with names, a class set of them.
sheetset composed(const std::vector<std::string>& names, int least) {
    documentrequest request;
    request.settings = layoutsettings(layoutkind::fixed);
    request.text.heading = "遠足";
    request.text.classname = "三年二組";
    request.text.name = "山田 花子";
    for (int i = 0; i < 500; ++i) {
        request.text.body += "字";
    }
    request.sheets = least;
    request.numbered = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        request.roster.push_back({static_cast<int>(i + 1), names[i]});
    }
    return makedocument(request).pages;
}

// What the window shows: the viewport with the page in it.
QImage shownpicture(previewwindow& window) {
    QApplication::processEvents();
    return window.findChild<QWidget*>(QStringLiteral("Picture2"))->grab().toImage();
}

QPushButton* button(previewwindow& window, const char* name) {
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

// Every sheet, fitted with 用紙全体 or at its size, is the same picture however it was reached:
// fitted first and then paged or passed from pupil to pupil, or reached at its size and fitted
// there. A sheet first drawn while fitted is no different at its size afterwards either.
TEST_F(previewtest, asheetisthesamepicturehoweveritwasreached) {
    const std::vector<QString> pupils{QStringLiteral("山田 花子"), QStringLiteral("川口 一"),
                                      QStringLiteral("林 大地")};
    struct setcase {
        const char* name;
        sheetset pages;
        bool classset;
    };
    const setcase cases[] = {
        {"five sheets", composed({}, 5), false},
        {"class set", composed({"山田 花子", "川口 一", "林 大地"}, 2), true},
    };
    for (const setcase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto open = [&](previewwindow*& window) {
            window = c.classset ? new previewwindow(c.pages, pupils, printcommand())
                                : new previewwindow(c.pages, QString(), printcommand());
            window->show();
            QApplication::processEvents();
        };
        const int sheets = c.classset ? 2 : 5;
        ASSERT_EQ(c.pages.size(), static_cast<std::size_t>(c.classset ? 3 * sheets : sheets));
        const int people = c.classset ? 3 : 1;
        for (int pupil = 0; pupil < people; ++pupil) {
            for (int sheet = 0; sheet < sheets; ++sheet) {
                SCOPED_TRACE(
                    QStringLiteral("pupil %1 sheet %2").arg(pupil).arg(sheet).toStdString());
                previewwindow* fitfirst = nullptr;
                previewwindow* fitlast = nullptr;
                open(fitfirst);
                open(fitlast);
                // Fitted, then on to the sheet by the buttons, as the teacher goes.
                button(*fitfirst, "fitsheet")->click();
                shownpicture(*fitfirst);
                for (int k = 0; k < pupil; ++k) {
                    button(*fitfirst, "Commandnextpupil")->click();
                    shownpicture(*fitfirst);
                }
                for (int k = 0; k < sheet; ++k) {
                    button(*fitfirst, "Command4")->click();
                    shownpicture(*fitfirst);
                }
                // At its size to the sheet, then fitted.
                fitlast->showpupil(pupil);
                fitlast->showsheet(sheet);
                const QImage atsize = shownpicture(*fitlast);
                button(*fitlast, "fitsheet")->click();
                const QImage fitted = shownpicture(*fitlast);
                ASSERT_EQ(fitfirst->pupil(), pupil);
                ASSERT_EQ(fitfirst->sheet(), sheet);
                EXPECT_NE(fitted, atsize);
                EXPECT_TRUE(shownpicture(*fitfirst) == fitted);
                button(*fitfirst, "fitsheet")->click();
                EXPECT_TRUE(shownpicture(*fitfirst) == atsize);
                delete fitfirst;
                delete fitlast;
            }
        }
    }
}

// 印刷 in a class set's preview asks whether to print the pupil shown or everyone, saying how
// many sheets each is, and prints what was chosen.
TEST_F(previewtest, aclasssetprintsthepupilshownoreveryone) {
    const sheetset pages = composed({"山田 花子", "川口 一", "林 大地"}, 2);
    ASSERT_EQ(pages.size(), 6u);
    const sheetset second(pages.begin() + 2, pages.begin() + 4);
    ASSERT_EQ(second.front().pupil, 1u);
    ASSERT_EQ(second.back().pupil, 1u);
    struct choicecase {
        printchoice choice;
        bool pupilprinted, everyoneprinted, closed;
    };
    for (const choicecase& c : {choicecase{printchoice::pupil, true, false, true},
                                choicecase{printchoice::everyone, false, true, true},
                                choicecase{printchoice::cancel, false, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        bool everyone = false;
        std::vector<sheetset> printed;
        std::vector<QString> asked;
        previewwindow window(pages,
                             std::vector<QString>{QStringLiteral("山田 花子"),
                                                  QStringLiteral("川口 一"),
                                                  QStringLiteral("林 大地")},
                             [&](QWidget*) -> printresult {
                                 everyone = true;
                                 return printoutcome::printed;
                             });
        window.printpupil = [&](const sheetset& some, QWidget*) -> printresult {
            printed.push_back(some);
            return printoutcome::printed;
        };
        window.choose = [&](QWidget*, const QString& text) {
            asked.push_back(text);
            return c.choice;
        };
        window.show();
        window.showpupil(1);
        button(window, "Command3")->click();
        EXPECT_EQ(asked, std::vector<QString>{QStringLiteral(
                             "印刷する用紙を選んで下さい。\nこの人だけ：川口 一（2枚）\n"
                             "全員：3人　6枚（1人 2枚）")});
        EXPECT_EQ(printed,
                  c.pupilprinted ? std::vector<sheetset>{second} : std::vector<sheetset>{});
        EXPECT_EQ(everyone, c.everyoneprinted);
        EXPECT_EQ(window.isVisible(), !c.closed);
    }
}

// The count of a class set's sheets: the whole, and one pupil's when all are alike.
TEST(classsetcount, saysthewholeandeachpupils) {
    const auto set = [](std::vector<std::size_t> pupils) {
        sheetset pages;
        for (const std::size_t pupil : pupils) {
            pages.push_back(sheetpage{{}, {}, 0, pupil});
        }
        return pages;
    };
    EXPECT_EQ(classsetcount(set({0, 0, 1, 1, 2, 2})), QStringLiteral("3人　6枚（1人 2枚）"));
    EXPECT_EQ(classsetcount(set({0, 1, 1, 2})), QStringLiteral("3人　4枚"));
    EXPECT_EQ(classsetcount(set({0, 0, 0})), QStringLiteral("1人　3枚"));
}

// The question itself: its three buttons named for a screen reader as they read, この人だけ the
// default, Esc the same as キャンセル; each answers what it says.
TEST(printchoicequestion, namesitsbuttonsandanswersthem) {
    struct answercase {
        const char* press; // a button's accessible name, or empty for Esc
        printchoice expected;
    };
    for (const answercase& c :
         {answercase{"この人だけ", printchoice::pupil}, answercase{"全員", printchoice::everyone},
          answercase{"キャンセル", printchoice::cancel}, answercase{"", printchoice::cancel}}) {
        SCOPED_TRACE(c.press);
        QStringList names;
        QString title;
        QString defaultname;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            QAbstractButton* pressed = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                const QString name =
                    QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name);
                names << name;
                if (name == QString::fromUtf8(c.press)) {
                    pressed = b;
                }
            }
            if (QPushButton* d = box->defaultButton()) {
                defaultname = QAccessible::queryAccessibleInterface(d)->text(QAccessible::Name);
            }
            if (pressed != nullptr) {
                pressed->click();
            } else {
                pressescape(*box);
            }
        });
        EXPECT_EQ(askpupiloreveryone(nullptr, QStringLiteral("印刷する用紙を選んで下さい。")),
                  c.expected);
        names.sort();
        QStringList expected{QStringLiteral("この人だけ"), QStringLiteral("全員"),
                             QStringLiteral("キャンセル")};
        expected.sort();
        EXPECT_EQ(names, expected);
        EXPECT_EQ(defaultname, QStringLiteral("この人だけ"));
        EXPECT_EQ(title, QStringLiteral("印刷"));
    }
}

// The settings panel: its start state, the rules that keep its controls consistent, the
// scroll-bar echoes, the one-character boxes, and the record readsettings builds from it.

#include "app/settingspanel.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace masuwaku;

// Readable failures.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace masuwaku {
// Google Test finds this overload by argument-dependent lookup because it sits in the masuwaku
// namespace, so a failed EXPECT_EQ on two records prints their fields instead of raw bytes. The
// enum fields are cast to int and print as numbers. The three mark flags print as bools run
// together: marks on, title mark on and body mark off print as "marks 110".
void PrintTo(const sheetsettings& s, std::ostream* out) {
    *out << "{layout " << static_cast<int>(s.layout) << ", format " << s.fixedformat << ", style "
         << static_cast<int>(s.linestyle) << ", width " << s.linewidth << ", colour " << s.linecolor
         << ", shift " << s.shift << ", bind " << s.bindshift << ", side " << s.cellside
         << ", marks " << s.marks << s.titlemark << s.bodymark << ", lower";
    // Each cell is printed in brackets so that an empty cell still shows, as "[]", and a cell
    // holding one space shows as "[ ]".
    for (const std::string& cell : s.lowertext) {
        *out << " [" << cell << "]";
    }
    *out << ", middle";
    for (const std::string& cell : s.middletext) {
        *out << " [" << cell << "]";
    }
    *out << "}";
}
} // namespace masuwaku

namespace {

// The full-width space that every one-character box holds at the start and after a layout change
// resets it. Tests compare box texts against this, not against an empty string.
const QString fullspace = QStringLiteral("　");

// The literals in this file are UTF-8. Converting them with fromUtf8 lets the Japanese captions
// and characters compare equal to the QStrings the widgets return.
QString qs(const char* text) {
    return QString::fromUtf8(text);
}

// The caption a person reads on a control.
QString caption(const QWidget* widget) {
    // The casts are tried in turn, and the first that fits gives the caption. For a line edit the
    // caption is its text, so Text1 reads " " at the start.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
        return frame->title();
    }
    if (const auto* box = qobject_cast<const QLineEdit*>(widget)) {
        return box->text();
    }
    // Any other widget kind has no caption, so the table row for it must expect an empty string.
    return {};
}

// Builds 18 names in a fixed order. The first eight, Text1moji to Text8moji, are the boxes whose
// texts readsettings reports as lowertext[0..7]. The next ten, Text11moji to Text20moji, map to
// middletext[0..9], so Text15moji is middletext[4].
QStringList boxnames() {
    QStringList names;
    for (int i = 1; i <= 8; ++i) {
        names << QStringLiteral("Text%1moji").arg(i);
    }
    for (int i = 11; i <= 20; ++i) {
        names << QStringLiteral("Text%1moji").arg(i);
    }
    return names;
}

// Types text key by key; QTest::keyClicks only knows ASCII keys.
void typetext(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane takes two UTF-16 units and must be sent as one key.
        // For "𠮷" the first unit is a high surrogate, so the length is 2 and both units travel in
        // one event. A trailing lone high surrogate at the end of the text is sent alone.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, length);
        // Skips the low surrogate just consumed. Together with the loop's ++i, this moves i past
        // the whole character.
        i += length - 1;
        // Key_unknown carries no key code, so the line edit acts only on the event's text and
        // inserts it as if typed.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(widget, &release);
    }
}

// A person at the panel: finds controls by name, clicks, slides and reads them.
class paneluser {
public:
    // The panel is put into its start state before it is shown. Every test that builds a paneluser
    // therefore starts from the same controls, values and texts as a fresh run.
    paneluser() {
        sheet.applystartstate();
        sheet.show();
    }

    template <typename control = QWidget> control* get(const QString& name) {
        // Searches the panel's whole child tree by object name. The name must match exactly, and
        // the control must be of the requested type, or nothing is found.
        auto* found = sheet.findChild<control*>(name);
        if (found == nullptr) {
            ADD_FAILURE() << "no control " << name.toStdString();
            // The throw ends the calling test at once rather than returning null to code that
            // would dereference it. ADD_FAILURE has already recorded which name was missing.
            throw std::runtime_error("missing control");
        }
        return found;
    }

    // Brings the control's tab to the front, as a person must before using it, and lets the
    // page take its size.
    void showtabof(QWidget* widget) {
        // Looks at every tab page and brings forward the one that contains the widget. Clicks and
        // slides aim at geometry that is only valid once the page is current.
        for (int i = 0; i < sheet.count(); ++i) {
            if (sheet.widget(i)->isAncestorOf(widget) && sheet.currentIndex() != i) {
                sheet.setCurrentIndex(i);
                // Lets the newly current page lay itself out. The rects that click and slide read
                // must already be in place when they compute their points.
                QCoreApplication::processEvents();
            }
        }
    }

    // On the round or square mark of an option or check box, in the middle of a push button.
    void click(const char* name) {
        auto* button = get<QAbstractButton>(qs(name));
        showtabof(button);
        // Push buttons are clicked in their middle. Radio and check buttons replace this point
        // with the centre of their indicator, where a person's click is sure to toggle them.
        QPoint where = button->rect().center();
        QStyleOptionButton option;
        // The style needs the button's rect, state and font to place the indicator, and initFrom
        // copies these from the widget.
        option.initFrom(button);
        if (qobject_cast<QRadioButton*>(button) != nullptr) {
            where = button->style()
                        ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button)
                        .center();
        } else if (qobject_cast<QCheckBox*>(button) != nullptr) {
            where = button->style()
                        ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, button)
                        .center();
        }
        // A click on a disabled button is ignored by the widget. Tests use this to show that a
        // locked option does not change.
        QTest::mouseClick(button, Qt::LeftButton, {}, where);
    }

    // Clicks the scroll bar's arrows until it shows the target; a disabled bar does not move.
    void slide(const char* name, int target) {
        auto* bar = get<QScrollBar>(qs(name));
        showtabof(bar);
        // The arrow buttons at the ends of a horizontal bar are treated as squares as tall as the
        // bar. Half the height is then the centre of the left arrow, measured from either end.
        const int arrow = bar->height() / 2;
        const QPoint left(arrow, arrow);
        const QPoint right(bar->width() - arrow, arrow);
        // Each arrow click moves the bar one single step, which is 1 on all three bars. Reaching
        // -20 from 0 on HScroll3 takes 20 clicks. The guard of 100 ends the loop when a disabled
        // bar never moves, which leaves the value unchanged for the test to check.
        for (int guard = 0; guard < 100 && bar->value() != target; ++guard) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->value() < target ? right : left);
        }
    }

    // Opens the box's section, as its open button does, without a list.
    QLineEdit* openbox(const QString& name) {
        // The boxes start disabled. Opening their section is what enables them for typing.
        auto* box = get<QLineEdit>(name);
        // A box belongs to the lower section when the lower section's box list holds it, and
        // otherwise it is taken as a middle box. A name outside both lists would therefore open
        // the middle section.
        sectionstate& section =
            sheet.lowersection().boxes.contains(box) ? sheet.state().lower : sheet.state().middle;
        section.open = true;
        // Applies the changed section state to the controls. Without it, open would be set but the
        // box would stay disabled.
        sheet.refresh();
        return box;
    }

    // Selects what a box holds and types over it.
    void typeinto(const char* name, const QString& typed) {
        auto* box = openbox(qs(name));
        // Selecting everything first makes the typed character, or the Delete key, replace
        // whatever the box held.
        box->selectAll();
        if (typed.isEmpty()) {
            // An empty text is entered as a Delete over the selection. This leaves the box empty,
            // and readsettings then reports an empty string for that cell.
            QTest::keyClick(box, Qt::Key_Delete);
        } else {
            typetext(box, typed);
        }
    }

    // These four readers look a control up by name each time. A name that is missing or of the
    // wrong type fails the test through get.
    bool enabled(const char* name) { return get(qs(name))->isEnabled(); }
    bool selected(const char* name) { return get<QAbstractButton>(qs(name))->isChecked(); }
    QString text(const char* name) { return get<QLineEdit>(qs(name))->text(); }
    int value(const char* name) { return get<QScrollBar>(qs(name))->value(); }

    // The boxes as the centre-column editor leaves them after loading a record.
    void fillboxes() {
        // Puts "字" in all 18 boxes. A test can then see whether a layout change reset them to the
        // full-width space.
        for (const QString& name : boxnames()) {
            get<QLineEdit>(name)->setText(QStringLiteral("字"));
        }
    }

    // The panel under test. It is driven through tab-widget calls: count, widget, currentIndex,
    // setCurrentIndex and tabText.
    settingspanel sheet;
};

class panel : public ::testing::Test, public paneluser {
protected:
    // Clicks and slides need real geometry, so each fixture test waits until the window is on
    // screen. The ASSERT stops the test if it never appears.
    void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet)); }
};

// ---------------------------------------------------------------------------------------------
// Start state and the fixed texts

TEST_F(panel, StartStateMatchesAFreshRun) {
    // The panel itself carries the object name SSTab1, and the first tab is current at the start.
    EXPECT_EQ(sheet.objectName(), QStringLiteral("SSTab1"));
    EXPECT_EQ(sheet.currentIndex(), 0);
    // A default-constructed record is the start state. Later tests express every expected record
    // as a change from it.
    EXPECT_EQ(sheet.readsettings(), sheetsettings{});

    struct expectation {
        const char* name;
        bool enabled;
    };
    // Every control's enabled state at the start. The fixed layout is chosen, so the custom group,
    // the print position, the shift-free parts, the editing frames and the mark details are
    // locked.
    const expectation states[] = {
        {"Frame7", true},     {"Option6", true},   {"Option1", true},   {"Option2", true},
        {"Option3", true},    {"Frame1", true},    {"Option4", true},   {"Option5", true},
        {"Option7", true},    {"Option8", true},   {"Frame5", false},   {"HScroll1", false},
        {"Label1", false},    {"Label2", false},   {"Text1", false},    {"Label17", false},
        {"Text4", false},     {"Frame8", false},   {"Option13", false}, {"Option14", false},
        {"Option15", false},  {"Frame6", true},    {"Option9", true},   {"Option10", true},
        {"HScroll2", false},  {"Label3", false},   {"Label5", false},   {"Label6", false},
        {"Text2", false},     {"Frame2", true},    {"HScroll3", true},  {"Text3", true},
        {"Label14", true},    {"Label15", true},   {"Label16", true},   {"Frame9", true},
        {"Frame3", false},    {"Command3", false}, {"rew", false},      {"ff", false},
        {"lblrec", false},    {"Command5", true},  {"Command6", true},  {"Frame4", false},
        {"Command12", false}, {"rew1", false},     {"ff1", false},      {"Lblrec1", false},
        {"Command11", true},  {"Command13", true}, {"Frame10", true},   {"Option11", true},
        {"Option12", true},   {"Frame11", false},  {"Check1", false},   {"Check2", false},
        {"Label21", false},   {"Label22", false},
    };
    for (const expectation& state : states) {
        EXPECT_EQ(enabled(state.name), state.enabled) << state.name;
    }
    // Check1 and Check2 start ticked even though they are disabled, because locking the mark
    // details keeps their ticks. Option16 is the first colour option.
    for (const char* name :
         {"Option6", "Option4", "Option9", "Option16", "Option11", "Check1", "Check2"}) {
        EXPECT_TRUE(selected(name)) << name;
    }
    for (const char* name : {"Option13", "Option14", "Option15"}) {
        EXPECT_FALSE(selected(name)) << name;
    }
    // The side bar holds 10 while its echoes are blank. The fixed layout shows one space in Text1
    // and 13 spaces in Text4 instead of numbers.
    EXPECT_EQ(value("HScroll1"), 10);
    EXPECT_EQ(text("Text1"), QStringLiteral(" "));
    EXPECT_EQ(text("Text4"), QString(13, u' '));
    EXPECT_EQ(value("HScroll2"), 1);
    EXPECT_EQ(text("Text2"), QStringLiteral("1"));
    EXPECT_EQ(value("HScroll3"), 0);
    EXPECT_EQ(text("Text3"), QStringLiteral("0"));
    // All 18 one-character boxes start holding the full-width space, and all are disabled until
    // their section is opened.
    for (const QString& name : boxnames()) {
        auto* box = get<QLineEdit>(name);
        EXPECT_EQ(box->text(), fullspace) << name.toStdString();
        EXPECT_FALSE(box->isEnabled()) << name.toStdString();
    }
    // Both record counters start at zero of 100.
    EXPECT_EQ(get<QLabel>(QStringLiteral("lblrec"))->text(), QStringLiteral("0/100"));
    EXPECT_EQ(get<QLabel>(QStringLiteral("Lblrec1"))->text(), QStringLiteral("0/100"));
}

TEST_F(panel, ControlsShowTheirCaptionsAndTips) {
    // The tab captions list, in parentheses, the layouts each tab applies to.
    EXPECT_EQ(sheet.tabText(0), qs("基本設定 （定型 , B5縦 , A4縦 , B4/A4横）"));
    EXPECT_EQ(sheet.tabText(1), qs("中央部分の設定 （定型 , B4/A4横）"));
    EXPECT_EQ(sheet.tabText(2), qs("マークの設定 （定型 , B4/A4横）"));

    struct texts {
        const char* name;
        const char* caption;
        const char* tip;
    };
    // An empty tip means the control must have no tooltip at all, so a tip added by mistake fails
    // the row.
    const texts table[] = {
        {"headpaper", "　用紙　", ""},
        {"Frame7", "用紙のサイズ", ""},
        {"Option6", "B4/A4定型", ""},
        {"Option1", "B5縦", ""},
        {"Option2", "A4縦", ""},
        {"Option3", "B4/A4横", ""},
        {"headfixed", "　定型　", ""},
        {"Frame1", "文字数", ""},
        {"Option4", "400字（20×20）", ""},
        {"Option5", "240字（15×16）", ""},
        {"Option7", "182字（13×14）", ""},
        {"Option8", "100字（10×10）", ""},
        {"headcustom", "　カスタマイズ　", ""},
        {"Frame5", "マスの大きさ/文字数", ""},
        {"Text1", " ", "左のスクロールバーを動かして入力して下さい。"},
        {"Label2", "マスの１辺", ""},
        {"Label1", "mm", ""},
        {"Label17", "文字数（縦×横）", ""},
        {"Frame8", "印刷の位置", ""},
        {"Option13", "標準", ""},
        {"Option14", "左綴じ/右寄り", ""},
        {"Option15", "右綴じ/左寄り", ""},
        {"headsettings", "　設定　", ""},
        {"Frame6", "罫線の種類", ""},
        {"Option9", "点線", "点線で印刷します。"},
        {"Option10", "実線", "実線で印刷します。"},
        {"Label6", "太さ", ""},
        {"Text2", "1", "右のスクロールバーを動かして入力して下さい。"},
        {"Label3", "細い", ""},
        {"Label5", "太い", ""},
        {"Frame2", "位置の微調整(Ｂ４用紙)", ""},
        {"Label14", "左へ", ""},
        {"Label16", "右へ", ""},
        {"Text3", "0", "左のスクロールバーを動かして入力して下さい。"},
        {"Label15", "mm", ""},
        {"Frame9", "罫線の色", ""},
        {"Label19", "　中段　", ""},
        {"Frame4", "中段の編集", ""},
        {"Command11", "開く", "題名のファイルを開きます。"},
        {"Command12", "保存", "題名のファイルを保存します。"},
        {"Command13", "閉じる", "題名のファイルを閉じます。"},
        {"rew1", "<", "前に戻ります。"},
        {"ff1", ">", "次へ進みます。"},
        {"Lblrec1", "0/100", "全ページに対して、このページの位置を表します。"},
        {"Label18", "　下段　", ""},
        {"Frame3", "下段の編集", ""},
        {"Command5", "開く", "学校名のファイルを開きます。"},
        {"Command3", "保存", "学校名のファイルを保存します。"},
        {"Command6", "閉じる", "学校名のファイルを閉じます。"},
        {"rew", "<", "前に戻ります。"},
        {"ff", ">", "次へ進みます。"},
        {"lblrec", "0/100", "全ページに対して、このページの位置を表します。"},
        {"Label23",
         "※中段・下段の編集は、各マスに１文字ずつ入力して下さい。「Tab」キーで次のマスに移動できま"
         "す。",
         ""},
        {"headmarks", "　マークの設定　", ""},
        {"Frame10", "マークの有無", ""},
        {"Option11", "マークをつけない", ""},
        {"Option12", "マークをつける", ""},
        {"Frame11", "マークの位置と種類", ""},
        {"Label21", "題名書き出し位置のマーク", ""},
        {"Check1", "１行目４マス目の横に★印をつける", ""},
        {"Label22", "本文書き出し位置のマーク", ""},
        {"Check2", "３行目２マス目の横に★印をつける", ""},
    };
    for (const texts& row : table) {
        const QWidget* widget = get(qs(row.name));
        EXPECT_EQ(caption(widget), qs(row.caption)) << row.name;
        EXPECT_EQ(widget->toolTip(), qs(row.tip)) << row.name;
    }

    // The colour options show their captions in the colour they stand for.
    const struct {
        const char* name;
        const char* caption;
        QRgb rgb;
    } colours[] = {
        {"Option16", "■B", 0x000000}, {"Option17", "■G", 0x808080},  {"Option18", "■C", 0x0000FF},
        {"Option19", "■G", 0x00FF00}, {"Option20", "■LB", 0x00FFFF}, {"Option21", "■R", 0xFF0000},
        {"Option22", "■M", 0xFF00FF}, {"Option23", "■Y", 0xFFFF00},
    };
    // Each colour option's caption is drawn in the palette's WindowText colour. QRgb keeps alpha
    // in its top byte, so masking with 0xFFFFFF compares only red, green and blue. For example,
    // Option21 must be pure red, 0xFF0000.
    for (const auto& colour : colours) {
        const auto* option = get<QRadioButton>(qs(colour.name));
        EXPECT_EQ(option->text(), qs(colour.caption)) << colour.name;
        EXPECT_EQ(option->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, colour.rgb)
            << colour.name;
    }

    const struct {
        const char* name;
        int minimum, maximum, step, page;
    } bars[] = {{"HScroll1", 5, 40, 1, 5}, {"HScroll2", 1, 10, 1, 1}, {"HScroll3", -20, 20, 1, 5}};
    for (const auto& bar : bars) {
        const auto* control = get<QScrollBar>(qs(bar.name));
        EXPECT_EQ(control->orientation(), Qt::Horizontal) << bar.name;
        EXPECT_EQ(control->minimum(), bar.minimum) << bar.name;
        EXPECT_EQ(control->maximum(), bar.maximum) << bar.name;
        EXPECT_EQ(control->singleStep(), bar.step) << bar.name;
        EXPECT_EQ(control->pageStep(), bar.page) << bar.name;
    }
    // The four echo boxes are read-only, so their texts change only when the panel rewrites them.
    for (const char* name : {"Text1", "Text2", "Text3", "Text4"}) {
        EXPECT_TRUE(get<QLineEdit>(qs(name))->isReadOnly()) << name;
    }
}

// ---------------------------------------------------------------------------------------------
// Layout rules

struct layoutcase {
    const char* option;
    // Whether the layout is on portrait paper. This enables the print-position group and locks the
    // B4-only controls, which are the fine shift, the open and close buttons and the marks choice.
    bool portrait;
    // Whether the layout is the fixed one. This enables the fixed-format group and locks the
    // custom side controls.
    bool fixed;
    // The echoes expected after the layout's reset. A custom layout shows "10" and a count such as
    // "200字(20×10)", while the fixed layout shows blanks.
    const char* text1;
    const char* text4;
};

// Runs the same test once for each layout option, taking the case from GetParam.
class layoutrules : public panel, public ::testing::WithParamInterface<layoutcase> {};

// Every setting the rules touch is first moved away from what the layout will set, and the
// settings they must leave alone are moved too.
TEST_P(layoutrules, ResetTheGroupsTheLayoutUsesAndLeaveTheRest) {
    const layoutcase& c = GetParam();
    // Option3 comes first because the shift bar and the marks choice are only enabled on a B4
    // layout. With it chosen, the slides and clicks that follow really move them.
    click("Option3");
    slide("HScroll1", 23);
    slide("HScroll3", -7);
    click("Option12");
    click("Option10");
    slide("HScroll2", 6);
    click("Option21");
    // Unticks the body mark, so the check at the end shows the layout left the tick alone.
    click("Check2");
    // Clicking the option that is already chosen runs no rules. For the Option3 case the test
    // first moves to Option1, picks a print position and sets the side to 30, so the final click
    // on Option3 has something to reset.
    if (std::string(c.option) == "Option3") {
        click("Option1");
        click("Option14");
        slide("HScroll1", 30);
    }
    fillboxes();
    // Confirms that the side really moved away from 10 before the layout is chosen: 30 for the
    // Option3 case and 23 for the others.
    ASSERT_EQ(value("HScroll1"), std::string(c.option) == "Option3" ? 30 : 23);

    click(c.option);

    const bool b4 = !c.portrait;
    for (const char* name : {"Frame8", "Option13", "Option14", "Option15"}) {
        EXPECT_EQ(enabled(name), c.portrait) << name;
    }
    // Portrait layouts select the standard print position. B4 layouts leave the whole group empty,
    // so Option14, chosen earlier in the Option3 case, must be cleared.
    EXPECT_EQ(selected("Option13"), c.portrait);
    EXPECT_FALSE(selected("Option14"));
    EXPECT_FALSE(selected("Option15"));

    for (const char* name :
         {"Frame5", "HScroll1", "Label1", "Label2", "Text1", "Label17", "Text4"}) {
        EXPECT_EQ(enabled(name), !c.fixed) << name;
    }
    // The side returns to 10 on every layout, custom or fixed.
    EXPECT_EQ(value("HScroll1"), 10);
    EXPECT_EQ(text("Text1"), qs(c.text1));
    EXPECT_EQ(text("Text4"), qs(c.text4));

    for (const char* name : {"Frame1", "Option4", "Option5", "Option7", "Option8"}) {
        EXPECT_EQ(enabled(name), c.fixed) << name;
    }
    // Option4, the 400-cell format, is reselected only for the fixed layout. Custom layouts leave
    // the fixed-format group with nothing selected.
    EXPECT_EQ(selected("Option4"), c.fixed);
    for (const char* name : {"Option5", "Option7", "Option8"}) {
        EXPECT_FALSE(selected(name)) << name;
    }

    for (const char* name : {"Frame2", "Label14", "Label15", "Label16", "HScroll3", "Text3"}) {
        EXPECT_EQ(enabled(name), b4) << name;
    }
    // The fine shift returns to 0 on every layout, including the B4 ones where it stays enabled.
    EXPECT_EQ(text("Text3"), QStringLiteral("0"));
    EXPECT_EQ(value("HScroll3"), 0);

    // Every layout change resets all 18 boxes to the full-width space and locks them, whatever
    // fillboxes put there.
    for (const QString& name : boxnames()) {
        EXPECT_EQ(get<QLineEdit>(name)->text(), fullspace) << name.toStdString();
        EXPECT_FALSE(get(name)->isEnabled()) << name.toStdString();
    }
    for (const char* name : {"Command3", "rew", "ff", "Frame3", "lblrec", "Command12", "rew1",
                             "ff1", "Frame4", "Lblrec1"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    // The open and close buttons of both sections are usable only on a B4 layout. The save and
    // navigation buttons stay locked on every layout.
    for (const char* name : {"Command5", "Command6", "Command11", "Command13"}) {
        EXPECT_EQ(enabled(name), b4) << name;
    }

    for (const char* name : {"Frame10", "Option11", "Option12"}) {
        EXPECT_EQ(enabled(name), b4) << name;
    }

    // Left alone: line style and width, colour, marks and their details.
    EXPECT_TRUE(selected("Option10"));
    // Width 6, chosen under solid lines, survives the layout change, and its echo still reads "6".
    EXPECT_EQ(value("HScroll2"), 6);
    EXPECT_EQ(text("Text2"), QStringLiteral("6"));
    EXPECT_TRUE(enabled("HScroll2"));
    EXPECT_TRUE(selected("Option21"));
    EXPECT_TRUE(selected("Option12"));
    EXPECT_TRUE(selected("Check1"));
    // Check2 was unticked during setup and stays so; the layout does not restore the tick.
    EXPECT_FALSE(selected("Check2"));
    // The mark details stay enabled on every layout because the marks option is still chosen. Only
    // the choice itself is locked on portrait paper.
    for (const char* name : {"Frame11", "Check1", "Check2", "Label21", "Label22"}) {
        EXPECT_TRUE(enabled(name)) << name;
    }
}

// The test name suffix is the option's name. The custom counts are cells across by rows at side
// 10: 20×10 gives 200 on B5, 24×12 gives 288 on A4, and 20×20 gives 400 on B4/A4.
INSTANTIATE_TEST_SUITE_P(everylayout, layoutrules,
                         ::testing::Values(layoutcase{"Option6", false, true, " ", "             "},
                                           layoutcase{"Option1", true, false, "10", "200字(20×10)"},
                                           layoutcase{"Option2", true, false, "10", "288字(24×12)"},
                                           layoutcase{"Option3", false, false, "10",
                                                      "400字(20×20)"}),
                         [](const auto& info) { return std::string(info.param.option); });

// With the side already at 10 the scroll bar raises no change, so the layout's own texts
// must show it.
TEST(layoutrulesfromstart, CustomLayoutShowsSideTenStraightAway) {
    const struct {
        const char* option;
        const char* text4;
    } cases[] = {
        {"Option1", "200字(20×10)"}, {"Option2", "288字(24×12)"}, {"Option3", "400字(20×20)"}};
    // Each case builds a fresh panel, so the side bar sits at 10 when the layout is chosen. Its
    // value therefore does not change, and the echoes must come from the layout's own rules.
    for (const auto& c : cases) {
        paneluser fresh;
        fresh.click(c.option);
        EXPECT_EQ(fresh.text("Text1"), QStringLiteral("10")) << c.option;
        EXPECT_EQ(fresh.text("Text4"), qs(c.text4)) << c.option;
        // Going back to the fixed layout blanks both echoes again, even though the side stays 10.
        fresh.click("Option6");
        EXPECT_EQ(fresh.text("Text1"), QStringLiteral(" ")) << c.option;
        EXPECT_EQ(fresh.text("Text4"), QString(13, u' ')) << c.option;
    }
}

TEST_F(panel, OptionsActWhenTheyBecomeSelectedNotWhenClickedAgain) {
    click("Option3");
    fillboxes();
    // Clicking a radio button that is already checked does not uncheck it or run the layout rules,
    // so the filled boxes keep their text.
    click("Option3"); // already chosen: the typed title stays
    EXPECT_EQ(text("Text11moji"), QStringLiteral("字"));

    // A selection by the program runs the rules as a click does.
    get<QRadioButton>(QStringLiteral("Option1"))->setChecked(true);
    // Choosing Option1 by the program empties the boxes, fills Text4 with the B5 count and selects
    // the standard print position, just as a click does.
    EXPECT_EQ(text("Text11moji"), fullspace);
    EXPECT_EQ(text("Text4"), qs("200字(20×10)"));
    EXPECT_TRUE(selected("Option13"));
}

TEST_F(panel, FixedLayoutAgainReselectsFourHundred) {
    // Option5 is chosen, and then a custom layout clears the fixed-format selection. Returning to
    // the fixed layout must pick Option4 again rather than restore Option5.
    click("Option5");
    click("Option3");
    click("Option6");
    EXPECT_TRUE(selected("Option4"));
    EXPECT_FALSE(selected("Option5"));
}

TEST_F(panel, PortraitLayoutsSelectStandardEachTimeAndB4LayoutsNone) {
    click("Option1");
    // Option14 is chosen on B5. The move to A4, though still portrait, resets the group to the
    // standard position.
    click("Option14");
    click("Option2");
    EXPECT_TRUE(selected("Option13"));
    EXPECT_FALSE(selected("Option14"));
    click("Option15");
    click("Option3");
    for (const char* name : {"Option13", "Option14", "Option15"}) {
        EXPECT_FALSE(selected(name)) << name;
    }
    // With no print position selected, the binding shift in the record is 0.
    EXPECT_EQ(sheet.readsettings().bindshift, 0);
}

// 縦書き / 横書き is offered on the portrait papers; a B4 layout shows and draws vertical and
// keeps the choice for the next portrait layout.
TEST_F(panel, DirectionOnThePortraitLayoutsOnly) {
    for (const char* name : {"Framedirection", "Optionvertical", "Optionhorizontal"}) {
        // The direction group is locked under the fixed layout that starts the panel.
        EXPECT_FALSE(enabled(name)) << name; // the fixed layout at the start
    }
    EXPECT_TRUE(selected("Optionvertical"));
    EXPECT_EQ(get<QAbstractButton>(qs("Optionhorizontal"))->text(), qs("横書き"));
    // The option's accessible name, which a screen reader announces, matches its caption.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(get(qs("Optionhorizontal")))->text(QAccessible::Name),
        qs("横書き"));

    click("Option2");
    EXPECT_TRUE(enabled("Optionhorizontal"));
    EXPECT_EQ(text("Text4"), qs("288字(24×12)"));
    click("Optionhorizontal");
    EXPECT_EQ(sheet.readsettings().direction, writingdirection::horizontal);
    // Horizontal writing on A4 at side 10 gives 17 cells across and 17 rows, so 17×17 = 289. This
    // differs from the 288 (24×12) of vertical writing.
    EXPECT_EQ(text("Text4"), qs("289字(17×17)")); // 17 cells a row, 17 rows
    slide("HScroll1", 5);
    // At side 5 horizontal A4 gives 35×34 = 1190 cells.
    EXPECT_EQ(text("Text4"), qs("1190字(35×34)"));

    // B4 locks the direction group and shows vertical. The record also reports vertical, though
    // the horizontal choice is kept.
    click("Option3");
    EXPECT_FALSE(enabled("Optionhorizontal"));
    EXPECT_TRUE(selected("Optionvertical"));
    EXPECT_EQ(sheet.readsettings().direction, writingdirection::vertical);

    // Back on portrait paper the kept horizontal choice returns. B5 at side 10 then gives 14×14 =
    // 196, against 20×10 = 200 for vertical.
    click("Option1");
    EXPECT_TRUE(selected("Optionhorizontal"));
    EXPECT_EQ(sheet.readsettings().direction, writingdirection::horizontal);
    EXPECT_EQ(text("Text4"), qs("196字(14×14)"));
    click("Optionvertical");
    EXPECT_EQ(sheet.readsettings().direction, writingdirection::vertical);
    EXPECT_EQ(text("Text4"), qs("200字(20×10)"));
}

TEST_F(panel, ShiftReturnsToZeroThroughAPortraitLayout) {
    click("Option3");
    slide("HScroll3", -7);
    // The echo shows the minus sign for a negative shift.
    ASSERT_EQ(text("Text3"), QStringLiteral("-7"));
    // A portrait layout resets the shift to 0 and locks the bar.
    click("Option1");
    EXPECT_EQ(text("Text3"), QStringLiteral("0"));
    EXPECT_EQ(value("HScroll3"), 0);
    // Because the bar is locked, slide's clicks have no effect and its guard ends the loop.
    slide("HScroll3", 5); // disabled in a portrait layout: does not move
    EXPECT_EQ(value("HScroll3"), 0);
    // Returning to B4 does not restore -7; both the echo and the record read 0.
    click("Option3");
    EXPECT_EQ(text("Text3"), QStringLiteral("0"));
    EXPECT_EQ(sheet.readsettings().shift, 0);
}

TEST_F(panel, ChangingBetweenTheB4LayoutsAlsoEmptiesTheBoxes) {
    fillboxes();
    // Moving from the fixed layout to Option3 empties the boxes, although both layouts are B4.
    click("Option3");
    for (const QString& name : boxnames()) {
        EXPECT_EQ(get<QLineEdit>(name)->text(), fullspace) << name.toStdString();
    }
    fillboxes();
    // The move back, from Option3 to the fixed layout, empties them as well.
    click("Option6");
    for (const QString& name : boxnames()) {
        EXPECT_EQ(get<QLineEdit>(name)->text(), fullspace) << name.toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// Line style and marks

TEST_F(panel, DottedLinesLockTheWidthAtOne) {
    // The width bar starts locked under dotted lines, so it stays at 1.
    slide("HScroll2", 6); // locked at start
    EXPECT_EQ(value("HScroll2"), 1);

    click("Option10");
    for (const char* name : {"HScroll2", "Label3", "Label5", "Label6", "Text2"}) {
        EXPECT_TRUE(enabled(name)) << name;
    }
    slide("HScroll2", 6);
    EXPECT_EQ(text("Text2"), QStringLiteral("6"));

    // Choosing dotted lines again forces the width to 1 and rewrites its echo.
    click("Option9");
    EXPECT_EQ(value("HScroll2"), 1);
    EXPECT_EQ(text("Text2"), QStringLiteral("1"));
    for (const char* name : {"HScroll2", "Label3", "Label5", "Label6", "Text2"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }

    // Solid lines unlock the bar again but do not bring back the earlier width 6.
    click("Option10");
    EXPECT_EQ(value("HScroll2"), 1);
    EXPECT_TRUE(enabled("HScroll2"));
}

TEST_F(panel, MarksOptionUnlocksTheDetailsAndKeepsTheTicks) {
    const char* details[] = {"Frame11", "Check1", "Check2", "Label21", "Label22"};
    click("Option12");
    for (const char* name : details) {
        EXPECT_TRUE(enabled(name)) << name;
    }
    // Unticks the title mark while the details are enabled.
    click("Check1");
    // Choosing no marks locks the details but keeps their ticks: Check1 stays unticked and Check2
    // stays ticked.
    click("Option11");
    for (const char* name : details) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    EXPECT_FALSE(selected("Check1"));
    EXPECT_TRUE(selected("Check2"));
    click("Option12");
    // Choosing marks again keeps the title mark unticked; nothing re-ticks it.
    EXPECT_FALSE(selected("Check1"));
}

TEST_F(panel, PortraitLayoutLocksTheMarksChoiceButNotItsDetails) {
    click("Option12");
    click("Option1");
    // A portrait layout locks the marks choice. The chosen option stays selected, so its details
    // stay enabled.
    EXPECT_FALSE(enabled("Frame10"));
    EXPECT_TRUE(selected("Option12"));
    EXPECT_TRUE(enabled("Frame11"));
    EXPECT_TRUE(enabled("Check1"));
    EXPECT_TRUE(enabled("Check2"));
    // The click lands on a disabled button and is ignored.
    click("Option11"); // locked: the click changes nothing
    EXPECT_TRUE(selected("Option12"));
}

// ---------------------------------------------------------------------------------------------
// Scroll-bar echoes

TEST_F(panel, CellSideShowsItsSizeLabelForThePaper) {
    // Counts at several sides. On B4/A4 landscape, side 5 gives 40×42 = 1680, side 19 gives 10×10
    // = 100 and side 25 gives 8×8 = 64. On B5, side 40 gives 5×2 = 10. Rows that repeat Option3
    // click an option already chosen, so the side is not reset and the bar slides on from its last
    // value.
    const struct {
        const char* layout;
        int side;
        const char* text1;
        const char* text4;
    } cases[] = {
        {"Option2", 5, "5", "1200字(48×25)"},  {"Option3", 5, "5", "1680字(40×42)"},
        {"Option3", 19, "19", "100字(10×10)"}, {"Option3", 25, "25", "64字(8×8)"},
        {"Option1", 40, "40", "10字(5×2)"},    {"Option2", 11, "11", "242字(22×11)"},
        {"Option1", 13, "13", "120字(15×8)"},
    };
    for (const auto& c : cases) {
        click(c.layout);
        slide("HScroll1", c.side);
        EXPECT_EQ(text("Text1"), qs(c.text1)) << c.layout << " " << c.side;
        EXPECT_EQ(text("Text4"), qs(c.text4)) << c.layout << " " << c.side;
        // The record's cellside follows the bar on every paper.
        EXPECT_EQ(sheet.readsettings().cellside, c.side) << c.layout;
    }
}

TEST_F(panel, FixedLayoutProgramChangeOfTheSideRewritesOnlyItsEcho) {
    // Under the fixed layout, a program change of the side updates Text1 to the number but leaves
    // Text4 as 13 spaces.
    get<QScrollBar>(QStringLiteral("HScroll1"))->setValue(7);
    EXPECT_EQ(text("Text1"), QStringLiteral("7"));
    EXPECT_EQ(text("Text4"), QString(13, u' '));
}

TEST_F(panel, ShiftEchoCarriesTheSignOnlyWhenNegative) {
    const struct {
        int shift;
        const char* shown;
    } cases[] = {{-5, "-5"}, {-20, "-20"}, {20, "20"}, {3, "3"}, {0, "0"}};
    for (const auto& c : cases) {
        slide("HScroll3", c.shift);
        EXPECT_EQ(text("Text3"), qs(c.shown));
        EXPECT_EQ(sheet.readsettings().shift, c.shift);
    }
    // A change by the program echoes too.
    get<QScrollBar>(QStringLiteral("HScroll3"))->setValue(-5);
    EXPECT_EQ(text("Text3"), QStringLiteral("-5"));
}

// ---------------------------------------------------------------------------------------------
// readsettings, field by field: each case starts from a fresh run, acts as a user, and names
// the only fields that change.

struct readcase {
    const char* name;
    // Acts as a person on a fresh panel.
    std::function<void(paneluser&)> act;
    // Changes a default record into the expected one by setting only the fields the action
    // changes. A case that leaves it untouched expects the action to end back at the start values.
    std::function<void(sheetsettings&)> expect;
};

const std::vector<readcase>& readcases() {
    using t = paneluser;
    // Built once, on the first call, and kept for later calls.
    static const std::vector<readcase> cases = {
        {"b5portrait", [](t& p) { p.click("Option1"); },
         [](sheetsettings& s) {
             s.layout = layoutkind::b5portrait;
             // The custom layouts report fixedformat 0 in place of the start value.
             s.fixedformat = 0;
         }},
        {"a4portrait", [](t& p) { p.click("Option2"); },
         [](sheetsettings& s) {
             s.layout = layoutkind::a4portrait;
             s.fixedformat = 0;
         }},
        {"landscape", [](t& p) { p.click("Option3"); },
         [](sheetsettings& s) {
             s.layout = layoutkind::landscape;
             s.fixedformat = 0;
         }},
        {"fixedagain",
         [](t& p) {
             p.click("Option3");
             p.click("Option6");
         },
         [](sheetsettings&) {}},
        {"format240", [](t& p) { p.click("Option5"); },
         [](sheetsettings& s) { s.fixedformat = 240; }},
        {"format182", [](t& p) { p.click("Option7"); },
         [](sheetsettings& s) { s.fixedformat = 182; }},
        {"format100", [](t& p) { p.click("Option8"); },
         [](sheetsettings& s) { s.fixedformat = 100; }},
        {"solid", [](t& p) { p.click("Option10"); },
         [](sheetsettings& s) { s.linestyle = penstyle::solid; }},
        {"solidwidth7",
         [](t& p) {
             p.click("Option10");
             p.slide("HScroll2", 7);
         },
         [](sheetsettings& s) {
             s.linestyle = penstyle::solid;
             s.linewidth = 7;
         }},
        {"dottedagainwidth1",
         [](t& p) {
             p.click("Option10");
             p.slide("HScroll2", 7);
             // Going back to dotted lines resets the width to 1, so the whole record matches the
             // start again.
             p.click("Option9");
         },
         [](sheetsettings&) {}},
        {"colour17", [](t& p) { p.click("Option17"); }, [](sheetsettings& s) { s.linecolor = 8; }},
        {"colour18", [](t& p) { p.click("Option18"); }, [](sheetsettings& s) { s.linecolor = 9; }},
        {"colour19", [](t& p) { p.click("Option19"); }, [](sheetsettings& s) { s.linecolor = 10; }},
        {"colour20", [](t& p) { p.click("Option20"); }, [](sheetsettings& s) { s.linecolor = 11; }},
        {"colour21", [](t& p) { p.click("Option21"); }, [](sheetsettings& s) { s.linecolor = 12; }},
        {"colour22", [](t& p) { p.click("Option22"); }, [](sheetsettings& s) { s.linecolor = 13; }},
        {"colour23", [](t& p) { p.click("Option23"); }, [](sheetsettings& s) { s.linecolor = 14; }},
        {"colourback",
         [](t& p) {
             p.click("Option23");
             p.click("Option16");
         },
         [](sheetsettings&) {}},
        {"shiftleft", [](t& p) { p.slide("HScroll3", -12); },
         [](sheetsettings& s) { s.shift = -12; }},
        {"shiftright", [](t& p) { p.slide("HScroll3", 9); }, [](sheetsettings& s) { s.shift = 9; }},
        {"bindstandard", [](t& p) { p.click("Option2"); },
         [](sheetsettings& s) {
             s.layout = layoutkind::a4portrait;
             s.fixedformat = 0;
         }},
        {"bindleft",
         [](t& p) {
             p.click("Option2");
             // The left-bound option gives a binding shift of 8 and the right-bound one -8. The
             // standard position leaves it at its start value.
             p.click("Option14");
         },
         [](sheetsettings& s) {
             s.layout = layoutkind::a4portrait;
             s.fixedformat = 0;
             s.bindshift = 8;
         }},
        {"bindright",
         [](t& p) {
             p.click("Option1");
             p.click("Option15");
         },
         [](sheetsettings& s) {
             s.layout = layoutkind::b5portrait;
             s.fixedformat = 0;
             s.bindshift = -8;
         }},
        {"cellside",
         [](t& p) {
             p.click("Option3");
             p.slide("HScroll1", 33);
         },
         [](sheetsettings& s) {
             s.layout = layoutkind::landscape;
             s.fixedformat = 0;
             s.cellside = 33;
         }},
        {"cellsideblankinfixed",
         [](t& p) {
             p.click("Option3");
             p.slide("HScroll1", 33);
             // The fixed layout resets the side to 10, so the 33 set before it leaves no trace in
             // the record.
             p.click("Option6");
         },
         [](sheetsettings&) {}},
        {"marks", [](t& p) { p.click("Option12"); }, [](sheetsettings& s) { s.marks = true; }},
        {"notitlemark",
         [](t& p) {
             p.click("Option12");
             p.click("Check1");
         },
         [](sheetsettings& s) {
             s.marks = true;
             s.titlemark = false;
         }},
        {"nobodymark",
         [](t& p) {
             p.click("Option12");
             p.click("Check2");
         },
         [](sheetsettings& s) {
             s.marks = true;
             s.bodymark = false;
         }},
        {"nomarkskeepsticks",
         [](t& p) {
             p.click("Option12");
             p.click("Check2");
             // With marks off the record reports marks false, yet the unticked body mark still
             // shows as bodymark false.
             p.click("Option11");
         },
         [](sheetsettings& s) { s.bodymark = false; }},
        {"lowertext",
         [](t& p) {
             p.typeinto("Text1moji", qs("山"));
             // "𠮷" takes two UTF-16 units yet fills one box, and it is stored in the record as
             // UTF-8.
             p.typeinto("Text8moji", qs("𠮷"));
             // Deleting the full-width space leaves the cell empty, so the record holds "" rather
             // than the space.
             p.typeinto("Text4moji", QString());
         },
         [](sheetsettings& s) {
             s.lowertext[0] = "山";
             s.lowertext[7] = "𠮷";
             s.lowertext[3] = "";
         }},
        {"middletext",
         [](t& p) {
             p.typeinto("Text11moji", qs("題"));
             // A typed ordinary space is kept as " ", distinct from an empty cell.
             p.typeinto("Text20moji", qs(" "));
             // Text set by the program is kept whole, so the record holds all three characters.
             p.get<QLineEdit>(qs("Text15moji"))->setText(qs("長い字"));
         },
         [](sheetsettings& s) {
             s.middletext[0] = "題";
             s.middletext[9] = " ";
             s.middletext[4] = "長い字";
         }},
    };
    return cases;
}

TEST(readsettings, EveryFieldFollowsItsControls) {
    for (const readcase& c : readcases()) {
        SCOPED_TRACE(c.name);
        // A fresh panel for each case keeps one case's actions out of the next. SCOPED_TRACE adds
        // the case name to any failure.
        paneluser fresh;
        c.act(fresh);
        // The expected record starts from the default, which is also the panel's start record.
        sheetsettings expected;
        c.expect(expected);
        EXPECT_EQ(fresh.sheet.readsettings(), expected);
    }
}

// ---------------------------------------------------------------------------------------------
// The one-character boxes

// A box holds one character: what is typed or pasted replaces it, and of a paste or a
// conversion committed at once the first character stays.
TEST_F(panel, TypingReplacesTheCharacterOfABox) {
    // Opening the middle section enables the box so that typing reaches it.
    auto* box = openbox(QStringLiteral("Text11moji"));
    box->selectAll();
    typetext(box, qs("日"));
    EXPECT_EQ(box->text(), qs("日"));
    // With the cursor after the character and nothing selected, the typed "x" still replaces it
    // rather than being appended.
    QTest::keyClick(box, Qt::Key_End);
    typetext(box, qs("x"));
    EXPECT_EQ(box->text(), qs("x"));
    QTest::keyClick(box, Qt::Key_Home);
    typetext(box, qs("本"));
    EXPECT_EQ(box->text(), qs("本"));

    // One character that takes two UTF-16 units, and the same character again.
    typetext(box, qs("𠮷"));
    EXPECT_EQ(box->text(), qs("𠮷"));
    typetext(box, qs("𠮷"));
    EXPECT_EQ(box->text(), qs("𠮷"));

    // An input-method commit of two characters keeps only the first, and the record shows it as
    // middletext[0].
    QInputMethodEvent commit;
    commit.setCommitString(qs("学校"));
    QApplication::sendEvent(box, &commit);
    EXPECT_EQ(box->text(), qs("学"));
    EXPECT_EQ(sheet.readsettings().middletext[0], "学");

    // Deleting the whole content gives an empty cell in the record.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(sheet.readsettings().middletext[0], "");
}

// A longer text from a list stays whole until something is typed over it; deleting shortens it.
TEST_F(panel, LongerTextFromAListStaysWholeUntilTypedOver) {
    auto* box = openbox(QStringLiteral("Text3moji"));
    // Text set by the program is not cut to one character.
    box->setText(qs("中学校"));
    EXPECT_EQ(box->text(), qs("中学校"));
    EXPECT_EQ(sheet.readsettings().lowertext[2], "中学校");
    QTest::keyClick(box, Qt::Key_End);
    // Backspace at the end removes one character and keeps the rest.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), qs("中学"));
    // Typing over the shortened text replaces it with the single typed character, and the record
    // follows.
    typetext(box, qs("町"));
    EXPECT_EQ(box->text(), qs("町"));
    EXPECT_EQ(sheet.readsettings().lowertext[2], "町");
}

TEST_F(panel, TabMovesDownTheBoxes) {
    // Shows the middle tab and activates the window. Keyboard focus only moves inside the active
    // window.
    sheet.setCurrentIndex(1);
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    for (const QString& name : boxnames()) {
        // Tab passes over disabled widgets, so every box's section is opened first.
        openbox(name);
    }
    // The two runs are checked separately, Text1moji to Text8moji and Text11moji to Text20moji, so
    // no step from the last box of one run to the other is expected.
    for (const auto& [first, last] : {std::pair{1, 8}, std::pair{11, 20}}) {
        auto* box = get(QStringLiteral("Text%1moji").arg(first));
        box->setFocus(Qt::OtherFocusReason);
        for (int i = first + 1; i <= last; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Ends the test before dereferencing a null focus widget.
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget()->objectName(),
                      QStringLiteral("Text%1moji").arg(i));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Keyboard and wheel

// A click on a scroll bar's arrow gives it the keyboard: the arrow keys then move that bar and
// nothing else (they once moved the paper choice, which emptied the centre column).
TEST_F(panel, ArrowKeysAfterAClickOnABarMoveOnlyThatBar) {
    click("Option3");
    // Gives the paper choice the keyboard first. A key that still reached the option group would
    // change the layout and empty the title box.
    get<QRadioButton>(QStringLiteral("Option3"))->setFocus();
    typeinto("Text11moji", qs("題"));
    // The record before the keys. Afterwards only the cell side may differ from it.
    const sheetsettings before = sheet.readsettings();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    showtabof(get(qs("HScroll1")));
    slide("HScroll1", 12);
    auto* bar = get<QScrollBar>(qs("HScroll1"));
    // The arrow clicks made by slide must have moved the focus to the bar.
    EXPECT_EQ(QApplication::focusWidget(), bar);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    // Two presses move the value two steps either way. The test checks the distance and not the
    // direction.
    EXPECT_EQ(std::abs(bar->value() - 12), 2);
    sheetsettings expected = before;
    // Copies the bar's value into the expected record, so only the cell side is allowed to differ.
    expected.cellside = static_cast<std::int16_t>(bar->value());
    EXPECT_EQ(sheet.readsettings(), expected);
    EXPECT_EQ(text("Text11moji"), qs("題"));
    EXPECT_TRUE(selected("Option3"));
}

// Tab stops on the three scroll bars and passes over the boxes that only echo them.
TEST_F(panel, TabReachesTheBarsNotTheirEchoes) {
    // The B4 custom layout enables the side and shift bars, and solid lines enable the width bar.
    // All three are then reachable by Tab.
    click("Option3");
    click("Option10");
    sheet.setCurrentIndex(0);
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    get(qs("Option3"))->setFocus(Qt::TabFocusReason);
    QStringList reached;
    // Collects the object names of 40 successive Tab stops, starting from the paper choice.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    for (const char* bar : {"HScroll1", "HScroll2", "HScroll3"}) {
        EXPECT_TRUE(reached.contains(qs(bar))) << bar << ": " << reached.join(' ').toStdString();
    }
    for (const char* echo : {"Text1", "Text2", "Text3", "Text4"}) {
        EXPECT_FALSE(reached.contains(qs(echo))) << echo;
    }
}

// Tab comes into a group of options on the chosen one, whether it was chosen with the keyboard,
// by the program or by a screen reader's action (a click without the focus), so that what is
// read out is the choice in force. Shift+Tab comes back onto it too.
TEST_F(panel, TabComesIntoAGroupOnItsChoice) {
    struct groupcase {
        const char* chosen;
        const char* before; // the stop before the group
        std::vector<const char*> group;
    };
    // For each group: the option to choose, the stop just before the group, and all the group's
    // options.
    const groupcase cases[] = {
        {"Optionhorizontal", "Option13", {"Optionvertical", "Optionhorizontal"}},
        {"Option15", "HScroll1", {"Option13", "Option14", "Option15"}},
        {"Option21",
         "HScroll2",
         {"Option16", "Option17", "Option18", "Option19", "Option20", "Option21", "Option22",
          "Option23"}},
    };
    // A4 portrait enables the direction and print-position groups. Solid lines unlock the width
    // bar.
    click("Option2");
    click("Option10"); // the width bar takes the stop before the colours
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    // Every option in the group gets focus, in reverse order, so the group's first option has had
    // it last. A Tab landing on the remembered option instead of the choice then shows as a
    // failure.
    for (const groupcase& c : cases) {
        // Each has had the keyboard, the first last.
        for (auto option = c.group.rbegin(); option != c.group.rend(); ++option) {
            get(qs(*option))->setFocus(Qt::TabFocusReason);
        }
        // click() checks the option without moving the focus, as an action from assistive software
        // would.
        get<QAbstractButton>(qs(c.chosen))->click(); // an action that leaves the focus
        EXPECT_TRUE(selected(c.chosen));
        get(qs(c.before))->setFocus(Qt::TabFocusReason);
        // Tab from the stop before the group must land on the chosen option, not the one that had
        // focus last.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), qs(c.chosen)) << c.chosen;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Tab leaves the group, and Shift+Tab must come back onto the choice.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), qs(c.chosen)) << c.chosen;
    }
    // A choice the program makes: back from B4/A4定型, A4縦 shows the remembered 横書き again.
    get(qs("Optionvertical"))->setFocus(Qt::TabFocusReason);
    // The fixed layout locks the direction group. Returning to A4 selects the kept horizontal
    // choice by the program.
    click("Option6");
    click("Option2");
    ASSERT_TRUE(selected("Optionhorizontal"));
    get(qs("Option13"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), qs("Optionhorizontal"));
}

// One wheel notch over a scroll bar is one small step, whatever the system's lines per notch.
TEST_F(panel, AWheelNotchIsOneStep) {
    // The custom B4 layout and solid lines enable all three bars, so the wheel can move each one.
    click("Option3");
    click("Option10");
    for (const auto& [name, start] :
         {std::pair{"HScroll1", 10}, std::pair{"HScroll2", 1}, std::pair{"HScroll3", 0}}) {
        auto* bar = get<QScrollBar>(qs(name));
        showtabof(bar);
        const QPointF middle = QPointF(bar->rect().center());
        int moves = 0;
        // 120 is one standard wheel notch in the angle-delta units Qt uses. Two notches one way
        // and one back must each move the bar one step, leaving it one step from where it started.
        for (const int notch : {-120, -120, 120}) {
            const int before = bar->value();
            // The delta is given only as an angle, with no pixel delta and no inversion, as an
            // ordinary mouse wheel sends it.
            QWheelEvent wheel(middle, bar->mapToGlobal(middle), QPoint(), QPoint(0, notch),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &wheel);
            EXPECT_EQ(std::abs(bar->value() - before), 1) << name;
            moves += bar->value() - before;
        }
        // Each move is one step, so the net of the three notches is one step.
        EXPECT_EQ(std::abs(moves), 1) << name;
        EXPECT_NE(bar->value(), start) << name;
    }
}

// ---------------------------------------------------------------------------------------------
// Option groups that must be able to stand empty

TEST_F(panel, GroupsStandEmptyAndAcceptAChoiceAgain) {
    click("Option1");
    click("Option14");
    // The B4 fixed layout leaves the print-position group with nothing selected.
    click("Option6"); // no print position
    // The group accepts a selection again: portrait paper selects the standard position.
    click("Option2");
    EXPECT_TRUE(selected("Option13"));
    click("Option15");
    EXPECT_TRUE(selected("Option15"));
    // After standing empty the group still allows only one choice at a time.
    EXPECT_FALSE(selected("Option13")); // still one at a time
    // A custom layout leaves the fixed-format group with no option selected.
    click("Option1");                   // no fixed format
    for (const char* name : {"Option4", "Option5", "Option7", "Option8"}) {
        EXPECT_FALSE(selected(name)) << name;
    }
    // The fixed layout reselects Option4, and a click on another format replaces it.
    click("Option6");
    click("Option8");
    EXPECT_TRUE(selected("Option8"));
    EXPECT_FALSE(selected("Option4"));
}

} // namespace

int main(int argc, char** argv) {
    // QApplication must exist before any test builds a widget. It is created first and kept alive
    // until every test has run.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

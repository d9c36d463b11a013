// The main window genmain: start state, menu, tool bar, picture buttons, status bar, and the
// exit, help and about commands. Offscreen, controls found by name.

#include "shellsupport.h"

#include "app/aboutbox.h"
#include "app/helpwindow.h"
#include "app/settingspanel.h"
#include "app/statusbar.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>

using namespace masuwaku;
using masuwaku::testing::loadedwindow;

namespace {

QString paneltext(const genmain& window, int panel) {
    // Panels are counted from 1 here, as the start-state test reads them: printer, job text, date,
    // time.
    return window.findChild<statusbar*>(QStringLiteral("StatusBar1"))->text(panel);
}

QAction* action(const genmain& window, const char* name) {
    // Null when no action has that name; callers use the result directly.
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

// A tool-bar button, pressed as a person presses it.
void press(const genmain& window, const char* name) {
    // click() sends the same signals as a person's click, so the action behind the button runs.
    window.findChild<QToolButton*>(QString::fromLatin1(name))->click();
}

// Runs a modal window's command and, once the window is up, does something to it.
int withmodal(const std::function<void()>& command, const std::function<void(QWidget*)>& todo) {
    int seen = 0;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++seen;
            todo(modal);
        }
    });
    command();
    // 1 when the modal window was found and handled, 0 when it never appeared.
    return seen;
}

} // namespace

TEST(genmain, loadsintothestartstate) {
    loadedwindow w;
    ASSERT_TRUE(w.loaded);
    EXPECT_TRUE(w.answers.asked.empty());
    const genmain& window = *w.window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("原稿用紙自動作成  Masuwaku"));
    // The window can be minimized but not maximized.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);

    auto* panel = window.findChild<settingspanel*>(QStringLiteral("SSTab1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel, window.panel());
    EXPECT_EQ(panel->currentIndex(), 0);

    EXPECT_EQ(window.helpfilename(), QStringLiteral("masuwaku.html"));

    // Built from the same system values the window reads, so the check holds on a machine with or
    // without printers.
    EXPECT_EQ(paneltext(window, 1), printerpanel(QPrinterInfo::defaultPrinterName(),
                                                 !QPrinterInfo::availablePrinterNames().isEmpty()));
    EXPECT_TRUE(paneltext(window, 2).isEmpty());
    EXPECT_EQ(paneltext(window, 3), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    // Hours with one or two digits, minutes with two, e.g. 9:05 or 13:40.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d$"))
                    .match(paneltext(window, 4))
                    .hasMatch());
    // One label for each of the four panels.
    EXPECT_EQ(
        window.findChild<QStatusBar*>(QStringLiteral("StatusBar1"))->findChildren<QLabel*>().size(),
        4);
}

// The window's load leaves every control of the panel as the start state sets it, and the
// editor made with the window changes none of them.
TEST(genmain, panelloadsasthestartstatesetsit) {
    loadedwindow w;
    ASSERT_TRUE(w.loaded);
    // A panel made alone and put in its start state is the reference each control of the window's
    // panel is matched against by name.
    settingspanel fresh;
    fresh.applystartstate();
    const settingspanel* loaded = w.window->panel();
    int compared = 0;
    for (const QWidget* want : fresh.findChildren<QWidget*>()) {
        const QString name = want->objectName();
        // Unnamed widgets and Qt's own parts, named with the qt_ prefix, have no counterpart to
        // look up.
        if (name.isEmpty() || name.startsWith(QStringLiteral("qt_"))) {
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        const auto* got = loaded->findChild<const QWidget*>(name);
        // ASSERT ends the test at the first control the loaded panel lacks.
        ASSERT_NE(got, nullptr);
        ++compared;
        EXPECT_EQ(got->isEnabled(), want->isEnabled());
        // Each kind is compared on the one property that holds its state. Other kinds are compared
        // only on being enabled.
        if (const auto* button = qobject_cast<const QAbstractButton*>(want)) {
            EXPECT_EQ(qobject_cast<const QAbstractButton*>(got)->isChecked(), button->isChecked());
        } else if (const auto* box = qobject_cast<const QLineEdit*>(want)) {
            EXPECT_EQ(qobject_cast<const QLineEdit*>(got)->text(), box->text());
        } else if (const auto* label = qobject_cast<const QLabel*>(want)) {
            EXPECT_EQ(qobject_cast<const QLabel*>(got)->text(), label->text());
        } else if (const auto* bar = qobject_cast<const QScrollBar*>(want)) {
            EXPECT_EQ(qobject_cast<const QScrollBar*>(got)->value(), bar->value());
        }
    }
    // Guards against a loop that passes because it compared almost nothing.
    EXPECT_GE(compared, 90); // every named control, not a handful
    EXPECT_EQ(loaded->currentIndex(), 0);
    // The panel also reads back as a default-constructed sheetsettings.
    EXPECT_EQ(loaded->readsettings(), sheetsettings{});
}

TEST(genmain, printerpanelsayswhatthereis) {
    struct testcase {
        QString name;
        bool any;
        QString text;
    };
    // A named default printer; no printer installed at all; printers present but no default, so
    // the name is empty.
    const testcase cases[] = {
        {QStringLiteral("Office_Laser"), true, QStringLiteral("通常使うプリンタ ： Office_Laser")},
        {QString(), false, QStringLiteral("プリンタがインストールされていません")},
        {QString(), true, QStringLiteral("通常使うプリンタ ： （設定されていません）")},
    };
    for (const testcase& c : cases) {
        EXPECT_EQ(printerpanel(c.name, c.any), c.text) << c.name.toStdString();
    }
}

TEST(genmain, menuholdsitsitemsinorder) {
    loadedwindow w;
    const QList<QAction*> menus = w.window->menuBar()->actions();
    // Two top-level menus, file and help.
    ASSERT_EQ(menus.size(), 2);
    struct item {
        const char* name;
        const char* text; // empty for a separator
    };
    const std::vector<std::pair<QString, std::vector<item>>> expected = {
        {QStringLiteral("ﾌｧｲﾙ(&F)"),
         {{"opendocme", "文書を開く(&O)..."},
          {"savedocme", "文書を保存(&S)..."},
          {"sendoc", ""},
          {"preme", "ﾌﾟﾚﾋﾞｭｰ(&V)"},
          {"insatsume", "印刷(&P)"},
          {"exportme", "書き出し(&E)..."},
          {"sen", ""},
          {"endme", "終了(&X)"}}},
        {QStringLiteral("ﾍﾙﾌﾟ(&H)"),
         {{"helpme", "ﾍﾙﾌﾟ(&H)"}, {"sen2", ""}, {"verme", "ﾊﾞｰｼﾞｮﾝ情報(&A)"}}},
    };
    for (std::size_t m = 0; m < expected.size(); ++m) {
        EXPECT_EQ(menus[static_cast<qsizetype>(m)]->text(), expected[m].first);
        const QList<QAction*> items = menus[static_cast<qsizetype>(m)]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[m].second.size()));
        for (std::size_t i = 0; i < expected[m].second.size(); ++i) {
            const item& e = expected[m].second[i];
            const QAction* a = items[static_cast<qsizetype>(i)];
            EXPECT_EQ(a->objectName(), QString::fromLatin1(e.name));
            // An item with empty text must be a separator, and a separator must have empty text.
            EXPECT_EQ(a->isSeparator(), *e.text == '\0') << e.name;
            if (!a->isSeparator()) {
                // UTF-8 is used because the captions hold half-width katakana.
                EXPECT_EQ(a->text(), QString::fromUtf8(e.text));
            }
        }
    }
}

// Each button of the tool bar is the tool bar's view of the command's one action: the menu item
// and the picture button trigger the same action.
TEST(genmain, toolbarhasfourbuttonsaroundaseparator) {
    loadedwindow w;
    auto* bar = w.window->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->iconSize(), QSize(16, 16));
    const QList<QAction*> buttons = bar->actions();
    // nullptr marks the separator at position 3, which has no tool tip.
    const char* tips[] = {"[ﾌｧｲﾙ]-[ﾌﾟﾚﾋﾞｭｰ]", "[ﾌｧｲﾙ]-[印刷]", nullptr, "[ﾌｧｲﾙ]-[終了]",
                          "[ﾍﾙﾌﾟ]-[ﾍﾙﾌﾟ]"};
    // The separator's action carries the name Button3.
    const char* commands[] = {"preme", "insatsume", "Button3", "endme", "helpme"};
    ASSERT_EQ(buttons.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QAction* b = buttons[i];
        EXPECT_EQ(b->objectName(), QString::fromLatin1(commands[i]));
        if (tips[i] == nullptr) {
            EXPECT_TRUE(b->isSeparator());
            continue;
        }
        const QWidget* button = bar->widgetForAction(buttons[i]);
        // Button widgets are named by position, i + 1, so the exit button at index 3 is Button4.
        EXPECT_EQ(button->objectName(), QStringLiteral("Button%1").arg(i + 1));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(tips[i]));
        // Every button needs an icon that renders at the bar's 16 × 16 size.
        EXPECT_FALSE(b->icon().pixmap(16, 16).isNull()) << i + 1;
    }
    // The tool bar's preview button is the very action object of the file menu's preview item.
    EXPECT_EQ(action(*w.window, "preme"), buttons[0]);
}

TEST(genmain, picturebuttonsstandintheirframeswithcaptionsandtips) {
    loadedwindow w;
    struct button {
        const char* name;
        const char* frame;
        const char* caption;
        const char* tip;
    };
    const button buttons[] = {
        {"Command7", "Frame12", "基本設定(&B)", "基本設定の画面を表示します。"},
        {"Command8", "Frame12", "中央部分(&C)", "Ｂ４版中央部設定の画面を表示します。"},
        {"Command9", "Frame12", "ﾏｰｸの設定(&M)", "★印の設定の画面を表示します。"},
        {"Command10", "Frame12", "本文(&T)", "本文の画面を表示します。"},
        {"Command2", "Frame13", "ﾌﾟﾚﾋﾞｭｰ(&V)", "印刷のイメージを表示します。"},
        {"insatsu", "Frame13", "印刷(&P)", "用紙に印刷をします。"},
    };
    for (const button& b : buttons) {
        auto* found = w.window->findChild<QToolButton*>(QString::fromLatin1(b.name));
        ASSERT_NE(found, nullptr) << b.name;
        // The four tab buttons stand in Frame12, preview and print in Frame13.
        EXPECT_EQ(found->parentWidget()->objectName(), QString::fromLatin1(b.frame)) << b.name;
        EXPECT_EQ(found->text(), QString::fromUtf8(b.caption)) << b.name;
        EXPECT_EQ(found->toolTip(), QString::fromUtf8(b.tip)) << b.name;
        EXPECT_EQ(found->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << b.name;
        EXPECT_FALSE(found->icon().isNull()) << b.name;
    }
}

TEST(genmain, tabbuttonsshowtheirtabs) {
    loadedwindow w;
    w.window->show();
    // Mouse clicks need the window on screen, so wait for it to be exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    settingspanel* panel = w.window->panel();
    ASSERT_EQ(panel->count(), 4);
    EXPECT_EQ(panel->tabText(3), QStringLiteral("本文の設定 （全用紙）"));
    // Each from another tab, so that a button that did nothing would show.
    const std::pair<const char*, int> buttons[] = {{"Command9", 2},  {"Command7", 0},
                                                   {"Command10", 3}, {"Command8", 1},
                                                   {"Command7", 0},  {"Command9", 2}};
    for (const auto& [name, tab] : buttons) {
        auto* button = w.window->findChild<QToolButton*>(QString::fromLatin1(name));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(panel->currentIndex(), tab) << name;
    }
    // Their access keys, which no other control of the window may take.
    w.window->activateWindow();
    // Alt keys reach the buttons only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_B, 0}, {Qt::Key_C, 1}, {Qt::Key_M, 2}, {Qt::Key_T, 3}, {Qt::Key_B, 0}};
    for (const auto& [key, tab] : keys) {
        QTest::keyClick(w.window.get(), key, Qt::AltModifier);
        // An access key presses its button the way a click does, after a short animation.
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->currentIndex() == tab; }))
            << QKeySequence(key).toString().toStdString();
    }
}

TEST(genmain, exitasksandendsonlyonyes) {
    const std::pair<const char*, std::function<void(genmain&)>> triggers[] = {
        {"endme", [](genmain& g) { action(g, "endme")->trigger(); }},
        {"tool-bar button 4", [](genmain& g) { press(g, "Button4"); }},
        {"Command4",
         [](genmain& g) { g.findChild<QPushButton*>(QStringLiteral("Command4"))->click(); }},
        {"Esc",
         [](genmain& g) {
             // From deep inside the panel, as a user would press it.
             g.panel()->findChild<QRadioButton*>()->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }},
    };
    for (const auto& [name, trigger] : triggers) {
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            SCOPED_TRACE(std::string(name) + (answer == QMessageBox::Yes ? " Yes" : " No"));
            // A fresh window for each run, so a window ended by Yes does not carry into the next.
            loadedwindow w;
            w.answers.answer = answer;
            w.window->show();
            w.window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
            // Tab 2 is set first, so a No can be checked to leave the panel where it was.
            w.window->panel()->setCurrentIndex(2);
            QSignalSpy ended(w.window.get(), &genmain::ended);

            trigger(*w.window);

            ASSERT_EQ(w.answers.asked.size(), 1u);
            const messagerequest& asked = w.answers.asked.front();
            EXPECT_EQ(asked.text, QStringLiteral("終了しますか？"));
            EXPECT_EQ(asked.title, QStringLiteral("終了"));
            EXPECT_EQ(asked.icon, QMessageBox::Question);
            EXPECT_EQ(asked.buttons, QMessageBox::Yes | QMessageBox::No);
            // ended is sent once on Yes and never on No.
            EXPECT_EQ(ended.count(), answer == QMessageBox::Yes ? 1 : 0);
            if (answer == QMessageBox::No) {
                EXPECT_TRUE(w.window->isVisible());
                EXPECT_EQ(w.window->panel()->currentIndex(), 2);
            }
        }
    }
}

// A text box must not keep the key to itself: Esc in a centre-column box asks too.
TEST(genmain, escinacentrecolumnboxasks) {
    loadedwindow w;
    w.window->show();
    w.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    // Command8 shows the tab holding Frame4. The frame and box are enabled by hand, since a
    // disabled box cannot take focus.
    w.window->findChild<QToolButton*>(QStringLiteral("Command8"))->click();
    w.window->findChild<QGroupBox*>(QStringLiteral("Frame4"))->setEnabled(true);
    auto* box = w.window->findChild<QLineEdit*>(QStringLiteral("Text11moji"));
    box->setEnabled(true);
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_EQ(w.answers.asked.size(), 1u);
    EXPECT_EQ(w.answers.asked.front().text, QStringLiteral("終了しますか？"));
    // Esc leaves the box's full-width space as it was.
    EXPECT_EQ(box->text(), QStringLiteral("　"));
}

TEST(genmain, closingbythetitlebarendswithoutaquestion) {
    loadedwindow w;
    w.window->show();
    QSignalSpy ended(w.window.get(), &genmain::ended);
    // close() goes the way the title bar's close does: no question, and ended is sent once.
    EXPECT_TRUE(w.window->close());
    EXPECT_TRUE(w.answers.asked.empty());
    EXPECT_EQ(ended.count(), 1);
}

TEST(genmain, toolbarseparatordoesnothing) {
    loadedwindow w;
    w.window->show();
    QSignalSpy ended(w.window.get(), &genmain::ended);
    // Triggering it asks nothing, opens no help window and brings up no modal window.
    action(*w.window, "Button3")->trigger(); // the separator: nothing
    EXPECT_TRUE(w.answers.asked.empty());
    EXPECT_EQ(ended.count(), 0);
    EXPECT_EQ(w.window->findChild<helpwindow*>(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(genmain, helpopensthenamedpageinonewindowownedbythemainwindow) {
    loadedwindow w;
    w.window->show();
    press(*w.window, "Button5");
    auto* help = w.window->findChild<helpwindow*>(QStringLiteral("helpwindow"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->parentWidget(), w.window.get());
    // The window opens on the page named by the main window's helpfilename.
    EXPECT_EQ(help->page(), w.window->helpfilename());
    help->close();

    // Opening help a second time, from the menu, reuses the closed window. There is still one, and
    // it is visible again.
    action(*w.window, "helpme")->trigger();
    EXPECT_EQ(w.window->findChildren<helpwindow*>().size(), 1);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(w.answers.asked.empty());
}

TEST(genmain, helppagecoverseverysettingandthelists) {
    // A help window with no parent, so the page can be checked without a main window.
    helpwindow help(nullptr);
    ASSERT_TRUE(help.showpage(QStringLiteral("masuwaku.html")));
    const QString text = help.findChild<QTextBrowser*>()->toPlainText();
    for (const char* topic :
         {"用紙を選ぶ",     "B4/A4定型",    "B5縦",          "A4縦",          "B4/A4横",
          "400字（20×20）", "マスの１辺",   "点線",          "実線",          "太さ",
          "罫線の色",       "位置の微調整", "左綴じ/右寄り", "右綴じ/左寄り", "マークをつける",
          "中段",           "下段",         "開く",          "保存",          "閉じる",
          "daimei.csv",     "koumei.csv",   "/新規",         "本文の設定",    "ぶら下げ",
          "1マス下げ",      "名簿",         "番号を入れる"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
    }
    EXPECT_EQ(help.windowTitle(), QStringLiteral("原稿用紙自動作成  Masuwaku ヘルプ"));
    // The picture of a written sheet comes with the page.
    const QVariant picture = help.findChild<QTextBrowser*>()->document()->resource(
        QTextDocument::ImageResource, QUrl(QStringLiteral("qrc:/help/sample.png")));
    EXPECT_FALSE(picture.value<QImage>().isNull());
    // Only bare names of our own pages.
    for (const char* name : {"nosuchpage.html", "", "../help/masuwaku.html", "/etc/passwd"}) {
        EXPECT_FALSE(help.showpage(QString::fromLatin1(name))) << name;
    }
    EXPECT_EQ(help.page(), QStringLiteral("masuwaku.html"));
}

// The help page tells the program as it is: every Alt key of the main window is in its table of
// keys, the topics of today's windows are there, and what the program no longer does is not.
// It is a document with headings and links a screen reader moves between.
TEST(genmain, helppagetellstodaysprogram) {
    loadedwindow w;
    helpwindow help(nullptr);
    ASSERT_TRUE(help.showpage(QStringLiteral("masuwaku.html")));
    auto* browser = help.findChild<QTextBrowser*>();
    const QString text = browser->toPlainText();

    // "Alt + B / C / M / T", "Alt + O、Ctrl + O", "Alt + 1 ～ 5": the keys the page names.
    QString named;
    // Captures what follows "Alt + ": a letter or digit, further letters after " / ", and an
    // optional range to a digit after "～". For "Alt + 1 ～ 5" it captures "1 ～ 5".
    const QRegularExpression alt(QStringLiteral("Alt \\+ ([0-9A-Z](?: / [A-Z])*(?: ～ [0-9])?)"));
    for (auto found = alt.globalMatch(text); found.hasNext();) {
        QString keys = found.next().captured(1);
        if (keys.contains(QStringLiteral("～"))) {
            // A range is expanded character by character from its first to its last: for "1 ～ 5",
            // 1 through 5 are added.
            for (QChar k = keys.front(); k <= keys.back(); k = QChar(k.unicode() + 1)) {
                named += k;
            }
        }
        // The capture is added as it stands, so "B / C / M / T" puts each of B, C, M and T into
        // named. The spaces and slashes it also adds match no key letter.
        named += keys;
    }
    const auto letterof = [](const QString& caption) {
        // The mnemonic comes from the & in the caption, and right(1) keeps the key after the
        // modifier: 基本設定(&B) gives Alt+B, then B.
        const QKeySequence key = QKeySequence::mnemonic(caption);
        return key.isEmpty() ? QString() : key.toString().right(1);
    };
    QStringList captions;
    for (QAbstractButton* button : w.window->findChildren<QAbstractButton*>()) {
        captions.append(button->text());
    }
    for (QLabel* label : w.window->findChildren<QLabel*>()) {
        // A label with a buddy passes its & key on to that control, so its caption counts as well.
        if (label->buddy() != nullptr) {
            captions.append(label->text());
        }
    }
    for (QAction* menu : w.window->menuBar()->actions()) {
        captions.append(menu->text());
    }
    for (const QString& caption : captions) {
        const QString letter = letterof(caption);
        EXPECT_TRUE(letter.isEmpty() || named.contains(letter)) << caption.toStdString();
    }
    // The shortcuts of the file menu, as the actions have them.
    for (const char* name : {"opendocme", "savedocme"}) {
        // Kept as Qt writes it, e.g. Ctrl+O, then spaced as the page writes it, Ctrl + O.
        const QString shortcut = action(*w.window, name)->shortcut().toString();
        ASSERT_FALSE(shortcut.isEmpty()) << name;
        EXPECT_TRUE(
            text.contains(QString(shortcut).replace(QStringLiteral("+"), QStringLiteral(" + "))))
            << shortcut.toStdString();
    }

    for (const char* topic :
         {"文書を保存", "文書を開く", "組", "書き方の決まり", "題名の位置", "行頭の小さな字",
          ".csv", ".tsv", "氏名", "ふりがな", "前の人(B)", "次の人(N)", "用紙全体(Z)", "ルビ",
          "書く向き", "次に起動したとき", "masuwaku.conf", "同じ文字コードと改行のまま",
          "Shift_JIS のファイルは Shift_JIS のまま"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << topic;
    }
    // The page once said these; the program does otherwise.
    for (const char* untrue :
         {"『　』、（　）で始まる段落は、下げずに", "UTF-8 のテキストファイルに保存",
          "設定は保存されません", "設定や入力中の文字は保存されません",
          "最初の人の分が表示されます", "1行に1人の名前を書いたテキストファイルを選び"}) {
        EXPECT_FALSE(text.contains(QString::fromUtf8(untrue))) << untrue;
    }

    // Headings of the document's own, a level for the sections and one for their parts, and
    // every link of the contents leads to a place on the page.
    std::map<int, int> headings;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        // Counts the blocks at each heading level in the document.
        if (const int level = block.blockFormat().headingLevel(); level > 0) {
            ++headings[level];
        }
    }
    // One title, 17 sections, and at least 8 parts within them.
    EXPECT_EQ(headings[1], 1);
    EXPECT_EQ(headings[2], 17);
    EXPECT_GE(headings[3], 8);
    const QString html = browser->toHtml();
    // Each in-page link href="#name" must have an anchor name="name" somewhere in the HTML.
    const QRegularExpression link(QStringLiteral("href=\"#([a-z]+)\""));
    int links = 0;
    // links is counted in the loop's step, once for each match.
    for (auto found = link.globalMatch(html); found.hasNext(); ++links) {
        const QString name = found.next().captured(1);
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(name))) << name.toStdString();
    }
    EXPECT_GE(links, 17);
}

TEST(genmain, aboutboxshowsnameandversionandclosesonescandok) {
    loadedwindow w;
    w.window->show();
    std::vector<QString> texts;
    bool closedbyesc = false;
    // Triggers the version item; once the box is up, checks where it belongs and what it shows,
    // then closes it with Esc.
    const int seen = withmodal([&] { action(*w.window, "verme")->trigger(); },
                               [&](QWidget* modal) {
                                   EXPECT_EQ(modal->objectName(), QStringLiteral("copy"));
                                   EXPECT_EQ(modal->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
                                   EXPECT_EQ(modal->parentWidget(), w.window.get());
                                   for (const QLabel* label : modal->findChildren<QLabel*>()) {
                                       texts.push_back(label->text());
                                   }
                                   QTest::keyClick(modal, Qt::Key_Escape);
                                   closedbyesc = !modal->isVisible();
                               });
    // The box came up exactly once, and Esc closed it.
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(closedbyesc);
    // The version text is "Ver." joined at compile time with MASUWAKU_VERSION.
    for (const char* text : {"原稿用紙自動作成", "Masuwaku", "Ver." MASUWAKU_VERSION}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), QString::fromUtf8(text)), texts.end())
            << text;
    }

    // The same box, made directly: a queued click on its OK button ends exec() with Accepted.
    aboutbox copy(w.window.get());
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(copy.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    EXPECT_EQ(copy.exec(), QDialog::Accepted);
    EXPECT_TRUE(w.answers.asked.empty());
}

TEST(genmain, onlytoolbarandstatusbarfollowthewidth) {
    loadedwindow w;
    w.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    QWidget* frame = w.window->findChild<QGroupBox*>(QStringLiteral("Frame12"));
    const QRect panel = w.window->panel()->geometry();
    const QRect buttons = frame->geometry();
    // The window grows by 300 × 200, and processEvents lets the layouts apply the new size.
    w.window->resize(w.window->width() + 300, w.window->height() + 200);
    QApplication::processEvents();
    // The panel and the button frame keep their geometry; only the tool bar and the status bar
    // follow the width.
    EXPECT_EQ(w.window->panel()->geometry(), panel);
    EXPECT_EQ(frame->geometry(), buttons);
    EXPECT_EQ(w.window->findChild<QToolBar*>()->width(), w.window->width());
    EXPECT_EQ(w.window->statusBar()->width(), w.window->width());
}

TEST(genmain, statuspaneltwotakesthejobstext) {
    loadedwindow w;
    w.window->setstatustext(QStringLiteral("印刷準備中... (用紙サイズ：B4)"));
    EXPECT_EQ(paneltext(*w.window, 2), QStringLiteral("印刷準備中... (用紙サイズ：B4)"));
    EXPECT_EQ(w.window->statustext(), QStringLiteral("印刷準備中... (用紙サイズ：B4)"));
    // 32 spaces are kept as set, not trimmed, and they go to panel 2 only, not to the printer
    // panel.
    w.window->setstatustext(QString(32, QLatin1Char(' ')));
    EXPECT_EQ(paneltext(*w.window, 2), QString(32, QLatin1Char(' ')));
    EXPECT_NE(paneltext(*w.window, 1), QString(32, QLatin1Char(' ')));
}

// At the system's font the main window opens as large as its contents ask, within the screen,
// and that fits a small 1024 × 600 screen with room for a title bar.
TEST(genmain, startsizefitsasmallscreen) {
    loadedwindow w;
    w.window->show();
    const QSize size = w.window->size();
    // The sizes are printed to the log to help when the checks below fail.
    std::cout << "[ note ] main window " << size.width() << " x " << size.height() << "\n";
    auto* scroller = w.window->findChild<QScrollArea*>(QStringLiteral("scroller"));
    ASSERT_NE(scroller, nullptr);
    const QSize content = scroller->widget()->sizeHint();
    const QSize view = scroller->viewport()->size();
    const QSize room = w.window->screen()->availableGeometry().size();
    std::cout << "[ note ] contents " << content.width() << " x " << content.height()
              << ", in view " << view.width() << " x " << view.height() << ", screen "
              << room.width() << " x " << room.height() << "\n";
    // Each way, the contents are whole in view, or the window already takes the screen's room.
    EXPECT_TRUE(view.width() >= content.width() || size.width() >= room.width());
    EXPECT_TRUE(view.height() >= content.height() || size.height() >= room.height());
    // And with all of the contents in view and no bar to scroll them, it fits 1024 × 600 with
    // room for a title bar.
    const auto bar = [](const QScrollBar* b, int extent) { return b->isVisible() ? extent : 0; };
    // The window width minus the view and a shown vertical bar leaves the frame around the
    // contents.
    const int across = size.width() - view.width() -
                       bar(scroller->verticalScrollBar(), scroller->verticalScrollBar()->width());
    const int down =
        size.height() - view.height() -
        bar(scroller->horizontalScrollBar(), scroller->horizontalScrollBar()->height());
    EXPECT_LE(content.width() + across, 1024);
    // 32 pixels of the 600 are kept for a title bar. E.g. contents 540 high with 20 around need
    // 560, which is within 568.
    EXPECT_LE(content.height() + down, 600 - 32);
    EXPECT_GE(size.width(), w.window->minimumSizeHint().width());
    EXPECT_GE(size.height(), w.window->minimumSizeHint().height());
}

// On a 1024 × 600 screen with a task bar the window shrinks to 1024 × 560 and every control
// stays within reach: shown, or brought into view as Tab reaches it.
TEST(genmain, shrinkstoascreenwithataskbar) {
    loadedwindow w;
    w.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    w.window->resize(1024, 560);
    // The short wait lets the resize and layout settle before sizes are read.
    QTest::qWait(50);
    EXPECT_LE(w.window->height(), 560);
    EXPECT_LE(w.window->width(), 1024);
    auto* scroller = w.window->findChild<QScrollArea*>(QStringLiteral("scroller"));
    ASSERT_NE(scroller, nullptr);
    QWidget* view = scroller->viewport();
    // A box taller than the view (the body's) is brought in from its top, where typing starts.
    const auto inview = [view](QWidget* control) {
        const QRect shown(control->mapTo(view, QPoint(0, 0)), control->size());
        // A box taller than the view passes when its top is in the upper half of the view and it
        // stays within the view's width.
        if (shown.height() > view->height()) {
            return shown.top() >= 0 && shown.top() < view->height() / 2 && shown.left() >= 0 &&
                   shown.right() <= view->rect().right();
        }
        return view->rect().contains(shown);
    };
    // Each of the four tabs is shown in turn, so every page's controls are reached.
    for (int tab = 0; tab < 4; ++tab) {
        w.window->panel()->setCurrentIndex(tab);
        QApplication::processEvents();
        for (QWidget* control : scroller->widget()->findChildren<QWidget*>()) {
            // A control whose focus goes to another (the tab widget's to its tab bar) is
            // reached as that one is.
            if (!control->isVisible() || control->focusPolicy() == Qt::NoFocus ||
                !control->isEnabled() || control->focusProxy() != nullptr) {
                continue;
            }
            // Focus is given as Tab gives it, then the scroll area brings the control into view
            // with no margin.
            control->setFocus(Qt::TabFocusReason);
            scroller->ensureWidgetVisible(control, 0, 0);
            QApplication::processEvents();
            const QPoint at = control->mapTo(view, QPoint(0, 0));
            EXPECT_TRUE(inview(control))
                << tab << " " << control->objectName().toStdString() << " at " << at.x() << ","
                << at.y() << " " << control->width() << "x" << control->height() << " in "
                << view->width() << "x" << view->height();
        }
    }
}

// Every control of the main window that takes input is reached by Tab and tells a screen reader
// what it is; so does every box that only shows a value.
TEST(genmain, everycontrolisfocusableandnamed) {
    loadedwindow w;
    w.window->show();
    int checked = 0;
    for (QWidget* widget : w.window->findChildren<QWidget*>()) {
        // Only buttons, sliders and line boxes are checked.
        const bool button = qobject_cast<QAbstractButton*>(widget) != nullptr;
        const bool slider = qobject_cast<QAbstractSlider*>(widget) != nullptr;
        const auto* box = qobject_cast<QLineEdit*>(widget);
        if (!button && !slider && box == nullptr) {
            continue;
        }
        if (widget->objectName() == QStringLiteral("Command4") ||
            widget->objectName().startsWith(QStringLiteral("qt_")) ||
            widget->parentWidget()->objectName().startsWith(QStringLiteral("qt_"))) {
            continue; // the hidden cancel button, and Qt's own parts of its widgets
        }
        const std::string name =
            widget->objectName().toStdString() + " (" + widget->metaObject()->className() + ")";
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(spoken, nullptr) << name;
        const QString said =
            spoken->text(QAccessible::Name) + spoken->text(QAccessible::Description);
        EXPECT_FALSE(said.trimmed().isEmpty()) << name << " says nothing";
        // A read-only box shows a value but takes no input.
        const bool takesinput = box == nullptr || !box->isReadOnly();
        const auto* option = qobject_cast<QRadioButton*>(widget);
        // In a group with a chosen option, only that option takes Tab.
        if (option != nullptr && option->group() != nullptr &&
            option->group()->checkedButton() != nullptr) {
            // Tab reaches a group on its chosen option, the arrow keys the others from there.
            EXPECT_EQ(bool(widget->focusPolicy() & Qt::TabFocus),
                      option == option->group()->checkedButton())
                << name << " is not its group's one stop for Tab";
        } else if (takesinput) {
            EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus) << name << " is not reached by Tab";
        } else {
            // A read-only box must not be a Tab stop.
            EXPECT_FALSE(widget->focusPolicy() & Qt::TabFocus) << name << " stops Tab for nothing";
        }
        ++checked;
    }
    // More than 60 controls must be checked, so the loop cannot pass by checking almost nothing.
    EXPECT_GT(checked, 60);
    const auto spoken = [&](const char* name) {
        return QAccessible::queryAccessibleInterface(
                   w.window->findChild<QWidget*>(QString::fromLatin1(name)))
            ->text(QAccessible::Name);
    };
    // Boxes with one character each are named by their list and the place of their character.
    EXPECT_EQ(spoken("Text13moji"), QStringLiteral("題名 3字目"));
    EXPECT_EQ(spoken("Text5moji"), QStringLiteral("校名 5字目"));
}

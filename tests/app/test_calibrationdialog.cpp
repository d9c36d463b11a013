// 印刷の調整: the dialog over the printer's kept correction, offscreen. What a ruler gives is the
// core's to compute; here: which printer it is kept for, what each button prints, and refusals.

#include "app/calibrationdialog.h"
#include "app/settingspanel.h"
#include "output/printercorrections.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace masuwaku;

namespace {

const paperinfo a4{210, 297, 9, false, "A4"};

// The settings of the process in a folder of their own, before anything reads them.
struct temporarysettings {
    QTemporaryDir folder;
    temporarysettings() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }
};

class calibration : public ::testing::Test {
protected:
    template <typename T> T* child(const char* name) {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void type(const char* box, const QString& text) { child<QLineEdit>(box)->setText(text); }
    QString said(const char* label) { return child<QLabel>(label)->text(); }

    temporarysettings settings;
    std::vector<std::pair<QString, std::string>> printed; // printer, correction
    calibrationdialog dialog{{QStringLiteral("staffroom"), QStringLiteral("library")},
                             QStringLiteral("staffroom"),
                             a4,
                             [this](const QString& printer, const printcorrection& c) {
                                 printed.emplace_back(printer, correctiontext(c));
                                 return true;
                             }};
};

} // namespace

// The dialog names its printer and its paper; the first print is the sheet as the printer prints
// it unaided, the measures give the correction, この調整を使う keeps it for that printer alone,
// the check prints through it, and 元に戻す forgets it.
TEST_F(calibration, keptforitsprinter) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("印刷の調整"));
    EXPECT_EQ(dialog.printer(), QStringLiteral("staffroom"));
    EXPECT_EQ(said("paper"), QStringLiteral("A4 縦（基本設定の用紙）"));
    EXPECT_EQ(said("kept"), QStringLiteral("なし"));
    EXPECT_FALSE(child<QPushButton>("keep")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("reset")->isEnabled());

    child<QPushButton>("printsheet")->click();
    // 100 / 0.992; the long line down an A4 sheet, 250 / 247.5; typed in full width.
    type("squarewidth", QStringLiteral("99.2"));
    type("linelength", QStringLiteral("２４７．５"));
    EXPECT_EQ(said("result"),
              QStringLiteral("この値での調整：横 100.81 %　縦 101.01 %　右へ 0 mm　下へ 0 mm"));
    child<QPushButton>("keep")->click();
    EXPECT_EQ(storedcorrection(QStringLiteral("staffroom")),
              (printcorrection{100.81, 101.01, 0, 0}));
    EXPECT_EQ(storedcorrection(QStringLiteral("library")), printcorrection{});
    EXPECT_EQ(said("kept"), QStringLiteral("横 100.81 %　縦 101.01 %　右へ 0 mm　下へ 0 mm"));
    child<QPushButton>("printcheck")->click();

    // Another printer of the list: its own, none yet.
    child<QComboBox>("printer")->setCurrentText(QStringLiteral("library"));
    EXPECT_EQ(said("kept"), QStringLiteral("なし"));
    child<QPushButton>("printcheck")->click();
    child<QComboBox>("printer")->setCurrentText(QStringLiteral("staffroom"));
    child<QPushButton>("reset")->click();
    EXPECT_EQ(storedcorrection(QStringLiteral("staffroom")), printcorrection{});
    EXPECT_EQ(said("kept"), QStringLiteral("なし"));
    EXPECT_EQ(child<QLineEdit>("squarewidth")->text(), QString());

    const std::vector<std::pair<QString, std::string>> expected{
        {QStringLiteral("staffroom"), "100,100,0,0"},
        {QStringLiteral("staffroom"), "100.81,101.01,0,0"},
        {QStringLiteral("library"), "100,100,0,0"},
    };
    EXPECT_EQ(printed, expected);
}

// Measures that give no correction, or one beyond 90–110 % and ±10 mm, are said and cannot be
// kept.
TEST_F(calibration, refused) {
    struct refusedcase {
        const char* box;
        const char* typed;
        const char* words; // the start of what is said
    };
    const refusedcase cases[] = {
        {"squarewidth", "80", "横の倍率が大きすぎて調整できません"},
        {"squareheight", "113", "縦の倍率が大きすぎて調整できません"},
        {"leftedge", "21", "左右のずれが大きすぎて調整できません"},
        {"bottomedge", "0", "測った値は 0 より大きい数で入れてください。"},
        {"topedge", "十", "左上の十字の上端からの距離（mm）：「十」は数ではありません。"},
        {"squarewidth", "", "定規で測った値を入れてください。"},
    };
    for (const refusedcase& c : cases) {
        SCOPED_TRACE(c.typed);
        for (QLineEdit* box : dialog.findChildren<QLineEdit*>()) {
            box->clear();
        }
        type(c.box, QString::fromUtf8(c.typed));
        EXPECT_TRUE(said("result").startsWith(QString::fromUtf8(c.words)))
            << said("result").toStdString();
        EXPECT_FALSE(child<QPushButton>("keep")->isEnabled());
    }
    EXPECT_EQ(storedcorrection(QStringLiteral("staffroom")), printcorrection{});
}

// Every box is named for a screen reader and reached by its label's key.
TEST_F(calibration, accessible) {
    for (const char* name : {"squarewidth", "squareheight", "linelength", "leftedge", "topedge",
                             "rightedge", "bottomedge"}) {
        QLineEdit* box = child<QLineEdit>(name);
        EXPECT_FALSE(box->accessibleName().isEmpty()) << name;
        EXPECT_NE(box->focusPolicy() & Qt::TabFocus, 0) << name;
    }
    EXPECT_FALSE(child<QComboBox>("printer")->accessibleName().isEmpty());
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
    }
}

// 基本設定 carries 印刷の調整..., which asks the main window for the dialog.
TEST(calibrationbutton, onthebasictab) {
    settingspanel panel;
    auto* button = panel.widget(0)->findChild<QPushButton*>(QStringLiteral("calibrationbutton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("印刷の調整..."));
    QSignalSpy asked(&panel, &settingspanel::calibrationasked);
    button->click();
    EXPECT_EQ(asked.count(), 1);
}

#pragma once
// The controls of the writing tab: the panel makes them and shows the state in them; the file
// commands behind its buttons belong to the main window.

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class QPushButton;
class QSpinBox;

namespace masuwaku {

struct writingcontrols {
    QLineEdit* heading = nullptr;    // Text21: 題名
    QLineEdit* classname = nullptr;  // Textclass: 組
    QLineEdit* name = nullptr;       // Text22: 名前
    QLabel* namenote = nullptr;      // Labelnamenote: a class set takes the roster's names
    QTextEdit* body = nullptr;       // Text23: 本文
    QPushButton* open = nullptr;     // Command14: 開く...
    QPushButton* save = nullptr;     // Command15: 保存...
    QPushButton* roster = nullptr;   // Command16: 名簿...
    QPushButton* ruby = nullptr;     // Commandruby: ルビ..., a reading for the selected words
    QLabel* rosterfile = nullptr;    // Label26: the roster's file and its names
    QCheckBox* classset = nullptr;   // Check3: 名簿の全員分を印刷する
    QCheckBox* numbered = nullptr;   // Check4: 番号を入れる
    QSpinBox* firstnumber = nullptr; // UpDown1: the first number
    QLabel* count = nullptr;         // Label24: "N字　M行　K枚"
    QLabel* warning = nullptr;       // Label25: a heading or name too long, in red
    QComboBox* face = nullptr;       // Comboface: 書体
    QComboBox* practice = nullptr;   // Combopractice: 練習用紙
    QGroupBox* rulesframe = nullptr; // Framerules: 書き方の決まり
    // One box a choice, in the order of rulechoices(); each item's data is the value as the
    // command line spells it.
    std::array<QComboBox*, 5> rules{};
};

} // namespace masuwaku

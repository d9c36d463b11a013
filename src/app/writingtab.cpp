// Tab 3: the composition written into the grid. Its count follows the sheet chosen on the other
// tabs, and the layout never touches its text.

#include "panelparts.h"
#include "settingspanel.h"

#include "options/optiontable.h"
#include "options/optionwords.h"
#include "output/emojiface.h"
#include "output/fonts.h"
#include "sheets/drawsurface.h"
#include "typeset/ruby.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStringList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <span>
#include <tuple>
#include <utility>

namespace masuwaku {

namespace {

QLineEdit* linebox(const QString& name, const QString& spoken, const QString& tip) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setAccessibleName(spoken);
    box->setToolTip(tip);
    return box;
}

// A body box in the sheet's own Mincho face, with room between the lines.
QTextEdit* bodybox() {
    auto* box = new QTextEdit;
    box->setObjectName(QStringLiteral("Text23"));
    box->setAccessibleName(QStringLiteral("本文"));
    box->setToolTip(QStringLiteral("１行が１段落です。段落の最初の字下げは自動で入ります。"));
    QFont font = sheetfont(fontmincho, 12, false);
    box->setFont(font);
    box->setTabChangesFocus(true);
    box->setAcceptRichText(false);
    box->setLineWrapMode(QTextEdit::WidgetWidth);
    box->setMinimumHeight(160);
    return box;
}

constexpr int linespacing = 150; // per cent of the line

QTextBlockFormat spacedformat() {
    QTextBlockFormat spaced;
    spaced.setLineHeight(linespacing, QTextBlockFormat::ProportionalHeight);
    return spaced;
}

// Each paragraph of the box from position from to position to one and a half lines apart, kept
// as the text changes. Only the paragraphs without the spacing are touched: a paragraph typed
// after another takes its format already, and a long body is not laid out again.
void spacelines(QTextEdit* box, int from, int to) {
    QTextDocument* doc = box->document();
    const auto spaced = [](const QTextBlock& block) {
        return block.blockFormat().lineHeightType() == QTextBlockFormat::ProportionalHeight &&
               block.blockFormat().lineHeight() == linespacing;
    };
    const QTextBlock end = doc->findBlock(to).next();
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block != end;) {
        if (spaced(block)) {
            block = block.next();
            continue;
        }
        QTextBlock last = block;
        while (last.next().isValid() && last.next() != end && !spaced(last.next())) {
            last = last.next();
        }
        QTextCursor cursor(block);
        cursor.setPosition(last.position(), QTextCursor::KeepAnchor);
        cursor.mergeBlockFormat(spacedformat());
        block = last.next();
    }
}

// The box's text replaced as one edit, every paragraph spaced as it goes in: the body is laid
// out once, however long. Like setPlainText, it leaves nothing to undo.
void setspacedtext(QTextEdit* box, const QString& text) {
    QTextDocument* doc = box->document();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(spacedformat());
    cursor.insertText(text);
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
}

// The names of the boxes of 書き方の決まり, in the order of rulechoices(), which holds their
// captions and values.
constexpr std::array<const char*, 5> ruleboxnames{"Comboheading", "Combobang", "Combotitleline",
                                                  "Combolinetop", "Combodigits"};

QString fromview(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A box of words, each item shown by its caption (the word itself where it has none) with the
// word as its data: an option's, or a school rule's.
QComboBox* choicebox(const char* name, std::string_view caption,
                     std::span<const std::string_view> words,
                     std::span<const std::string_view> captions) {
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    combo->setAccessibleName(fromview(caption));
    combo->setFocusPolicy(Qt::StrongFocus);
    for (std::size_t i = 0; i < words.size(); ++i) {
        combo->addItem(fromview(i < captions.size() ? captions[i] : words[i]), fromview(words[i]));
    }
    return combo;
}

QComboBox* choicebox(const char* name, const optionentry& option) {
    return choicebox(name, option.caption, option.words, option.wordcaptions);
}

} // namespace

QWidget* settingspanel::writingtab() {
    auto* box = new headedbox(QStringLiteral("headwriting"), QStringLiteral("　本文　"),
                              QColor(0x80, 0x00, 0x80));
    writingcontrols& w = writing;

    w.heading = linebox(QStringLiteral("Text21"), QStringLiteral("題名"),
                        QStringLiteral("１行目の４マス目から書く題名です。"));
    w.classname = linebox(QStringLiteral("Textclass"), QStringLiteral("組"),
                          QStringLiteral("名前の前に書く組です（三年二組）。名簿の全員分を印刷"
                                         "するときも、全員の用紙に入ります。"));
    w.name = linebox(QStringLiteral("Text22"), QStringLiteral("名前"),
                     QStringLiteral("２行目の下から２マス目で終わる名前です。組との間は１マス"
                                    "空きます。"));
    w.namenote = makelabel(QStringLiteral("Labelnamenote"), QStringLiteral("名簿の名前を使います"));
    w.namenote->setVisible(false);
    auto* nameline = new QHBoxLayout;
    nameline->addWidget(w.name, 1);
    nameline->addWidget(w.namenote);
    w.body = bodybox();
    auto* fields = new QGridLayout;
    // Alt and the letter puts the keyboard in the box.
    const auto caption = [](const char* name, const QString& text, QWidget* box) {
        QLabel* label = makelabel(QString::fromLatin1(name), text);
        label->setBuddy(box);
        return label;
    };
    fields->addWidget(caption("Label28", QStringLiteral("題名(&D)"), w.heading), 0, 0);
    fields->addWidget(w.heading, 0, 1);
    QLabel* classlabel = caption("Labelclass", QStringLiteral("組(&K)"), w.classname);
    fields->addWidget(classlabel, 1, 0);
    fields->addWidget(w.classname, 1, 1);
    fields->addWidget(caption("Label29", QStringLiteral("名前(&N)"), w.name), 2, 0);
    fields->addLayout(nameline, 2, 1);
    fields->addWidget(caption("Label30", QStringLiteral("本文(&W)"), w.body), 3, 0, Qt::AlignTop);
    fields->addWidget(w.body, 3, 1);
    fields->setRowStretch(3, 1);

    // Both read aloud by what they show, the numbers and the warning themselves.
    w.count = makelabel(QStringLiteral("Label24"), QString());
    w.count->setAccessibleDescription(QStringLiteral("字数、行数、枚数"));
    w.warning = makelabel(QStringLiteral("Label25"), QString());
    QPalette red = w.warning->palette();
    red.setColor(QPalette::WindowText, QColor(0xD0, 0x00, 0x00));
    w.warning->setPalette(red);
    auto* below = new QHBoxLayout;
    below->addWidget(w.count);
    below->addSpacing(16);
    below->addWidget(w.warning, 1);
    fields->addLayout(below, 4, 1);

    w.open = makebutton(QStringLiteral("Command14"), QStringLiteral("開く(&O)..."),
                        QStringLiteral("本文のファイルを開きます。（Ctrl+O）"));
    w.save = makebutton(QStringLiteral("Command15"), QStringLiteral("保存(&S)..."),
                        QStringLiteral("本文をファイルに保存します。（Ctrl+S）"));
    w.roster = makebutton(QStringLiteral("Command16"), QStringLiteral("名簿(&R)..."),
                          QStringLiteral("名簿のファイルを選びます。１行に１人の名前を書いたもの"
                                         "か、表計算ソフトで保存した表（CSV、タブ区切り）です。"));
    w.ruby = makebutton(QStringLiteral("Commandruby"), QStringLiteral("ルビ(&U)..."),
                        QStringLiteral("選んだ言葉に読み方（ふりがな）を付けます。"));
    for (QPushButton* button : {w.open, w.save, w.roster, w.ruby}) {
        button->setAccessibleDescription(button->toolTip());
    }
    w.rosterfile = makelabel(QStringLiteral("Label26"), QString());
    w.rosterfile->setWordWrap(true);
    w.classset = new QCheckBox(QStringLiteral("名簿の全員分を印刷する(&Z)"));
    w.classset->setObjectName(QStringLiteral("Check3"));
    w.numbered = new QCheckBox(QStringLiteral("番号を入れる(&I)"));
    w.numbered->setObjectName(QStringLiteral("Check4"));
    w.firstnumber = new QSpinBox;
    w.firstnumber->setObjectName(QStringLiteral("UpDown1"));
    w.firstnumber->setRange(firstnumberrange.low, firstnumberrange.high);
    w.firstnumber->setAccessibleName(QStringLiteral("最初の番号"));
    w.firstnumber->setToolTip(QStringLiteral("１枚目の№に入る番号です。"));
    auto* first = new QHBoxLayout;
    first->addSpacing(16);
    QLabel* firstlabel = makelabel(QStringLiteral("Label27"), QStringLiteral("最初の番号(&J)"));
    firstlabel->setBuddy(w.firstnumber);
    first->addWidget(firstlabel);
    first->addWidget(w.firstnumber);
    first->addStretch(1);

    auto* commands = new QVBoxLayout;
    commands->addWidget(w.open);
    commands->addWidget(w.save);
    commands->addWidget(w.ruby);
    commands->addSpacing(12);
    commands->addWidget(w.roster);
    commands->addWidget(w.rosterfile);
    commands->addWidget(w.classset);
    commands->addSpacing(12);
    commands->addWidget(w.numbered);
    commands->addLayout(first);
    commands->addStretch(1);

    w.rulesframe = new QGroupBox(QStringLiteral("書き方の決まり"));
    w.rulesframe->setObjectName(QStringLiteral("Framerules"));
    auto* choices = new QFormLayout(w.rulesframe);
    const std::vector<rulechoice>& rules = rulechoices();
    static_assert(ruleboxnames.size() == std::tuple_size_v<decltype(w.rules)>);
    for (std::size_t i = 0; i < w.rules.size() && i < rules.size(); ++i) {
        const rulechoice& made = rules[i];
        QComboBox* combo =
            choicebox(ruleboxnames[i], made.caption, made.values, made.valuecaptions);
        // Alt and the box's number, 1 to 5 from the top.
        choices->addRow(QStringLiteral("%1(&%2)").arg(fromview(made.caption)).arg(i + 1), combo);
        w.rules[i] = combo;
    }
    // 書体 and 練習用紙: how the composition is written out, on one row under the body, where
    // the body's box gives up the height they take.
    auto* writtenout = new QHBoxLayout;
    w.face = choicebox("Comboface", optionof(optionid::face));
    w.practice = choicebox("Combopractice", optionof(optionid::practice));
    w.practice->setToolTip(QStringLiteral("なぞり書き：本文を薄い灰色で印刷します。視写：本文の行の"
                                          "隣に、書き写す空の行を設けます。"));
    for (QComboBox* box : {w.face, w.practice}) {
        const bool face = box == w.face;
        // Y for shotai, L for a lesson's sheet: letters the tab's other captions leave free.
        auto* caption = new QLabel(
            QStringLiteral("%1(&%2)")
                .arg(fromview(optionof(face ? optionid::face : optionid::practice).caption))
                .arg(face ? QLatin1Char('Y') : QLatin1Char('L')));
        caption->setBuddy(box);
        writtenout->addWidget(caption);
        writtenout->addWidget(box);
        writtenout->addSpacing(12);
    }
    writtenout->addStretch(1);
    fields->addLayout(writtenout, 5, 1);
    commands->insertSpacing(commands->count() - 1, 12); // above the stretch
    commands->insertWidget(commands->count() - 1, w.rulesframe);

    auto* row = new QHBoxLayout;
    row->addLayout(fields, 1);
    row->addSpacing(12);
    row->addLayout(commands);
    box->body()->addLayout(row);

    auto* page = new QWidget;
    auto* down = new QVBoxLayout(page);
    down->setContentsMargins(6, 6, 6, 6);
    down->addWidget(box);

    // Anywhere on the tab: Ctrl+O and Ctrl+S for the body's file; Ctrl+Y redoes in every box,
    // beside the desktop's own Ctrl+Shift+Z.
    for (const auto& [key, button] :
         {std::pair{QKeySequence::Open, w.open}, std::pair{QKeySequence::Save, w.save}}) {
        auto* shortcut = new QShortcut(QKeySequence(key), page);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
    const auto redo = [page](QWidget* box, auto again) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), box);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, page, again);
    };
    redo(w.heading, [box = w.heading] { box->redo(); });
    redo(w.name, [box = w.name] { box->redo(); });
    redo(w.body, [box = w.body] { box->redo(); });
    return page;
}

void settingspanel::bindwriting() {
    const writingcontrols& w = writing;
    for (QLineEdit* box : {w.heading, w.classname, w.name}) {
        box->setValidator(new onelinevalidator(box, [this, box] {
            linenote = QStringLiteral("%1の改行とタブは空白にしました").arg(box->accessibleName());
            linejoined = true;
        }));
        // textEdited comes before textChanged, which counts again and shows the note.
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (!linejoined) {
                linenote.clear();
            }
            linejoined = false;
        });
    }
    connect(w.heading, &QLineEdit::textChanged, this, [this] {
        act([this](panelstate& s) {
            setheading(s.writing, writing.heading->text().toStdString());
        });
    });
    connect(w.classname, &QLineEdit::textChanged, this, [this] {
        act([this](panelstate& s) {
            setclassname(s.writing, writing.classname->text().toStdString());
        });
    });
    connect(w.name, &QLineEdit::textChanged, this, [this] {
        act([this](panelstate& s) { setname(s.writing, writing.name->text().toStdString()); });
    });
    connect(w.body, &QTextEdit::textChanged, this, [this] {
        act([this](panelstate& s) {
            setbody(s.writing, writing.body->toPlainText().toStdString());
            bodyshown = s.writing.body;
        });
    });
    // A paragraph however it came in (typed, pasted, read aloud into the box) gets the spacing:
    // the paragraphs the change touched.
    connect(w.body->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) {
                if (!spacing) {
                    spacing = true;
                    spacelines(writing.body, position, position + added);
                    spacing = false;
                }
            });
    // The box is the teacher's once changed, by a click, a key or a screen reader's toggle: it
    // no longer follows the text. The panel's own showing of the state is no change (act).
    focuswatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == writing.heading || now == writing.name || now == writing.body) {
            lasttextbox = now;
        }
    });
    for (QLineEdit* box : {w.heading, w.name}) {
        connect(box, &QLineEdit::selectionChanged, this, [this, box] {
            if (box->hasFocus()) {
                lastselection = {box, box->selectionStart(), box->selectedText()};
            }
        });
    }
    connect(w.ruby, &QPushButton::clicked, this, &settingspanel::addreading);
    connect(w.numbered, &QCheckBox::toggled, this,
            [this](bool on) { act([on](panelstate& s) { setnumbered(s.writing, on); }); });
    connect(w.classset, &QCheckBox::toggled, this,
            [this](bool on) { act([on](panelstate& s) { s.writing.classset = on; }); });
    connect(w.firstnumber, &QSpinBox::valueChanged, this,
            [this](int n) { act([n](panelstate& s) { s.writing.firstnumber = n; }); });
    connect(w.face, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing && index >= 0) {
            act([index](panelstate& s) { s.writing.face = facewords[index].value; });
        }
    });
    connect(w.practice, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing && index >= 0) {
            act([index](panelstate& s) { s.writing.practice = practicewords[index].value; });
        }
    });
    // A choice counts again at once, and is remembered for the next run.
    for (std::size_t i = 0; i < w.rules.size(); ++i) {
        QComboBox* combo = w.rules[i];
        connect(combo, &QComboBox::currentIndexChanged, this, [this, i, combo] {
            if (showing) {
                return;
            }
            const std::string keyvalue = std::string(rulechoices()[i].key) + "=" +
                                         combo->currentData().toString().toStdString();
            act([&keyvalue](panelstate& s) { parserule(keyvalue, s.writing.rules); });
            emit ruleschosen(current.writing.rules);
        });
    }
}

void settingspanel::refreshwriting() {
    const writingstate& s = current.writing;
    const writingcontrols& w = writing;
    const QString heading = QString::fromStdString(s.heading);
    if (w.heading->text() != heading) {
        w.heading->setText(heading);
    }
    const QString classname = QString::fromStdString(s.classname);
    if (w.classname->text() != classname) {
        w.classname->setText(classname);
    }
    const QString name = QString::fromStdString(s.name);
    if (w.name->text() != name) {
        w.name->setText(name);
    }
    // A class set writes the roster's names: the typed one waits, greyed, for the next single copy.
    w.name->setEnabled(!classset(s));
    w.namenote->setVisible(classset(s));

    // The box is written only when the state's body is not what it shows: a long body is not
    // read out of the box and compared at every key.
    if (s.body != bodyshown) {
        setspacedtext(w.body, QString::fromStdString(s.body));
        bodyshown = s.body;
    }
    w.numbered->setChecked(s.numbered);
    w.firstnumber->setValue(s.firstnumber);
    w.firstnumber->setEnabled(s.numbered);
    w.classset->setChecked(s.classset);
    w.classset->setEnabled(!s.roster.empty());
    // The first names read, so that a wrong column is seen at once.
    QStringList firstnames;
    for (std::size_t i = 0; i < std::min<std::size_t>(s.roster.size(), 3); ++i) {
        const rubytext read = parseruby(s.roster[i]);
        firstnames << QString::fromStdString(read.error == rubyerror::none ? read.plain
                                                                           : s.roster[i]);
    }
    w.rosterfile->setText(s.rosterfile.empty()
                              ? QString()
                              : QStringLiteral("%1（%2人：%3）")
                                    .arg(QString::fromStdString(s.rosterfile))
                                    .arg(s.roster.size())
                                    .arg(firstnames.join(QStringLiteral("、")) +
                                         (s.roster.size() > 3 ? QStringLiteral("…") : QString())));
    for (std::size_t i = 0; i < w.rules.size(); ++i) {
        const int index =
            w.rules[i]->findData(QString::fromStdString(rulevalue(s.rules, rulechoices()[i].key)));
        if (index >= 0 && w.rules[i]->currentIndex() != index) {
            w.rules[i]->setCurrentIndex(index);
        }
    }
    for (const auto& [combo, word] : {std::pair{w.face, wordof(facewords, s.face)},
                                      std::pair{w.practice, wordof(practicewords, s.practice)}}) {
        const int index = combo->findData(fromview(word));
        if (index >= 0 && combo->currentIndex() != index) {
            combo->setCurrentIndex(index);
        }
    }
    describeboxes();
    recount(s, readsettings());
}

namespace {

// Up to this many bytes the body is counted at once, well within a key press; a longer one is
// typeset on another thread while the window goes on.
constexpr std::size_t countatonce = 64 * 1024;

bool samecount(const writingstate& a, const writingstate& b) {
    return a.heading == b.heading && a.classname == b.classname && a.name == b.name &&
           a.body == b.body && a.classset == b.classset && a.roster == b.roster &&
           a.rules == b.rules && a.practice == b.practice && a.face == b.face;
}

} // namespace

void settingspanel::recount(const writingstate& state, const sheetsettings& settings) {
    if (hascount && settings == countedsettings && samecount(state, counted)) {
        return; // a change elsewhere on the panel: the count stands
    }
    hascount = true;
    counted = state;
    countedsettings = settings;
    const std::uint64_t generation = ++countgeneration;
    if (state.body.size() < countatonce) {
        showcount(countwriting(state, settings));
        return;
    }
    QtConcurrent::run([state, settings] {
        return countwriting(state, settings);
    }).then(this, [this, generation](const writingcount& made) {
        if (generation == countgeneration) {
            showcount(made);
        }
    });
}

void settingspanel::showcount(const writingcount& made) {
    if (const QString count = QString::fromStdString(made.count); writing.count->text() != count) {
        writing.count->setText(count);
        describeboxes();
    }
    QString warning = QString::fromStdString(made.warning);
    if (const QString missing = missingwarning(missingcharacters(made.layout.groups));
        !missing.isEmpty()) {
        warning += (warning.isEmpty() ? QString() : QStringLiteral("\u3000")) + missing;
    }
    if (const QString absent = missingfacewarning(counted.face); !absent.isEmpty()) {
        warning += (warning.isEmpty() ? QString() : QStringLiteral("\u3000")) + absent;
    }
    if (!linenote.isEmpty()) {
        warning += (warning.isEmpty() ? QString() : QStringLiteral("\u3000")) + linenote;
    }
    if (writing.warning->text() != warning) {
        writing.warning->setText(warning);
        if (!warning.isEmpty()) {
            // Said at once by a screen reader, wherever the teacher is in the window.
            QAccessibleEvent alert(writing.warning, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
        describeboxes();
        emit writingwarning(warning);
    }
}

// The warning is also part of what the heading, the name and the body say of themselves: a
// screen reader tells a change in the description of the box the keyboard is in, where an
// alert from a label elsewhere reaches it on some desktops only. A description is set only
// when it changes, or every key would have it read again.
// The count goes there too, without its characters, which change at every key: the lines
// and sheets are said when they change.
void settingspanel::describeboxes() {
    const QString warning = writing.warning->text();
    QString count = writing.count->text();
    if (const qsizetype gap = count.indexOf(QChar(0x3000)); gap > 0 && count[gap - 1] == u'字') {
        count = count.mid(gap + 1);
    }
    const auto describe = [&warning, &count](QWidget* box, const QString& own) {
        QStringList parts;
        for (const QString& part : {warning, count, own}) {
            if (!part.isEmpty()) {
                parts.append(part);
            }
        }
        const QString said = parts.join(QStringLiteral("。"));
        if (box->accessibleDescription() != said) {
            box->setAccessibleDescription(said);
        }
    };
    describe(writing.heading, writing.heading->toolTip());
    describe(writing.classname, writing.classname->toolTip());
    // A class set writes the roster's names: the note says why the box is greyed.
    describe(writing.name,
             classset(current.writing) ? writing.namenote->text() : writing.name->toolTip());
    describe(writing.body, writing.body->toolTip());
}

} // namespace masuwaku

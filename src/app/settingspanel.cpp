/*
 * Keeps the panel a view of one panelstate value, current. Every control's signal goes through
 * act, which runs one rule on the state. Then refresh writes the whole state back into every
 * control, and changed is emitted. While refresh writes, showing is true, so the signals raised by
 * its own setChecked, setValue and setText calls are dropped by act instead of looping back. The
 * constructor builds the tabs and shows the state before it binds anything, so the first showing
 * raises no change.
 */
#include "settingspanel.h"

#include "panelparts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <initializer_list>

namespace masuwaku {

namespace {

// Sets one enabled flag on each widget. The lists in refresh group a frame with the controls
// inside it, so they turn on and off together.
void enable(std::initializer_list<QWidget*> widgets, bool enabled) {
    for (QWidget* widget : widgets) {
        widget->setEnabled(enabled);
    }
}

void settext(QLineEdit* box, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // Writes only when the text differs. While a person types, textChanged runs act and then
    // refresh, and rewriting the same text would send the cursor back to 0 in the middle of their
    // typing.
    if (box->text() != shown) {
        box->setText(shown);
        box->setCursorPosition(0); // a field longer than its box shows its beginning
    }
}

void setlabel(QLabel* label, const std::string& text) {
    label->setText(QString::fromStdString(text));
}

// Checks the option at index in the group, or none of them.
void select(QButtonGroup& group, const QList<QRadioButton*>& options, int index) {
    // A negative index, such as -1 for an unset bindshift, clears the group. Any other index must
    // lie within options.
    if (index < 0) {
        deselectall(group);
    } else if (!options[index]->isChecked()) {
        options[index]->setChecked(true);
    }
}

} // namespace

settingspanel::settingspanel(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("SSTab1"));
    addTab(basictab(), QStringLiteral("基本設定 （定型 , B5縦 , A4縦 , B4/A4横）"));
    addTab(centretab(), QStringLiteral("中央部分の設定 （定型 , B4/A4横）"));
    addTab(markstab(), QStringLiteral("マークの設定 （定型 , B4/A4横）"));
    addTab(writingtab(), QStringLiteral("本文の設定 （全用紙）"));
    setCurrentIndex(0);
    // refresh runs before bind, so the controls take the state's values while nothing is connected
    // yet.
    refresh();
    bind();
}

void settingspanel::applystartstate() {
    // Replaces the whole state, not just the parts a person changed, and emits no changed signal.
    current = startstate();
    refresh();
    setCurrentIndex(0);
}

sheetsettings settingspanel::readsettings() const {
    // Derived from current alone: the controls themselves are never read.
    return masuwaku::readsettings(current);
}

void settingspanel::refreshchanged() {
    refresh();
    emit changed();
}

void settingspanel::bind() {
    // Each option is paired with the kind that applylayout is given when the option turns on.
    const std::pair<QRadioButton*, layoutkind> layouts[] = {
        {fixedlayout, layoutkind::fixed},
        {b5layout, layoutkind::b5portrait},
        {a4layout, layoutkind::a4portrait},
        {landscapelayout, layoutkind::landscape},
    };
    // An option acts when it becomes selected, by a click or by the program; a click on the
    // option already chosen changes nothing.
    for (const auto& [option, layout] : layouts) {
        connect(option, &QRadioButton::toggled, this, [this, layout = layout](bool on) {
            if (on) {
                act([layout](panelstate& s) { applylayout(s, layout); });
            }
        });
    }
    // formats[i] stands for fixedformats[i], and positions and colours below pair by index in the
    // same way, so each list and its table must keep the same order. refresh maps back through
    // choiceindex and rulecolourindex.
    for (qsizetype i = 0; i < formats.size(); ++i) {
        const std::int16_t format = fixedformats[static_cast<std::size_t>(i)];
        connect(formats[i], &QRadioButton::toggled, this, [this, format](bool on) {
            if (on) {
                act([format](panelstate& s) { s.fixedformat = format; });
            }
        });
    }
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const std::int16_t offset = bindingoffsets[static_cast<std::size_t>(i)];
        connect(positions[i], &QRadioButton::toggled, this, [this, offset](bool on) {
            if (on) {
                act([offset](panelstate& s) { s.bindshift = offset; });
            }
        });
    }
    for (const auto& [option, direction] :
         {std::pair{verticalwriting, writingdirection::vertical},
          std::pair{horizontalwriting, writingdirection::horizontal}}) {
        connect(option, &QRadioButton::toggled, this, [this, direction = direction](bool on) {
            // Tested here as well as in act because directionchosen is emitted outside act.
            // Without it, every refresh that switched the checked option would tell the main
            // window a direction had been chosen.
            if (on && !showing) {
                act([direction](panelstate& s) { applydirection(s, direction); });
                emit directionchosen(direction);
            }
        });
    }
    connect(dottedrules, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            act([](panelstate& s) { applylinestyle(s, penstyle::dotted); });
        }
    });
    connect(solidrules, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            act([](panelstate& s) { applylinestyle(s, penstyle::solid); });
        }
    });
    for (qsizetype i = 0; i < colours.size(); ++i) {
        const std::int16_t index = rulecolours[static_cast<std::size_t>(i)].palette;
        connect(colours[i], &QRadioButton::toggled, this, [this, index](bool on) {
            if (on) {
                act([index](panelstate& s) { s.linecolor = index; });
            }
        });
    }
    connect(nomarks, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            act([](panelstate& s) { applymarks(s, false); });
        }
    });
    connect(withmarks, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            act([](panelstate& s) { applymarks(s, true); });
        }
    });
    // Check boxes act on both states, unlike the radio options, since unchecking is a change of
    // the state too.
    connect(titlemarkcheck, &QCheckBox::toggled, this,
            [this](bool on) { act([on](panelstate& s) { s.titlemark = on; }); });
    connect(bodymarkcheck, &QCheckBox::toggled, this,
            [this](bool on) { act([on](panelstate& s) { s.bodymark = on; }); });

    // The scroll bars: every change of the value, by a person or the program.
    connect(cellsidescroll, &QScrollBar::valueChanged, this,
            [this](int v) { act([v](panelstate& s) { setcellside(s, v); }); });
    connect(widthscroll, &QScrollBar::valueChanged, this,
            [this](int v) { act([v](panelstate& s) { setlinewidth(s, v); }); });
    connect(shiftscroll, &QScrollBar::valueChanged, this,
            [this](int v) { act([v](panelstate& s) { setshift(s, v); }); });

    // What stands in a box is what the sheet prints, typed or set by the program.
    for (auto [controls, section] :
         {std::pair{&lower, &panelstate::lower}, std::pair{&middle, &panelstate::middle}}) {
        for (qsizetype i = 0; i < controls->boxes.size(); ++i) {
            QLineEdit* box = controls->boxes[i];
            // The box, not the signal: a box that cut an edit short still sends the uncut text.
            connect(box, &QLineEdit::textChanged, this, [this, section = section, i, box] {
                // The [&] capture reaches section, i and box, which are members of the enclosing
                // lambda and live for the whole call.
                act([&](panelstate& s) {
                    (s.*section).cells.at(static_cast<std::size_t>(i)) = box->text().toStdString();
                });
            });
        }
    }
    bindwriting();
}

void settingspanel::refresh() {
    // Stays true until refreshwriting has run as well, so it is cleared only on the last line.
    showing = true;
    const panelstate& s = current;

    // fixed, b5portrait and a4portrait map to 0, 1 and 2; any other kind shows the landscape
    // option.
    select(*layoutgroup, {fixedlayout, b5layout, a4layout, landscapelayout},
           static_cast<int>(s.layout == layoutkind::fixed        ? 0
                            : s.layout == layoutkind::b5portrait ? 1
                            : s.layout == layoutkind::a4portrait ? 2
                                                                 : 3));
    select(*formatgroup, formats, choiceindex(fixedformats, s.fixedformat));
    select(*positiongroup, positions, s.bindshift ? choiceindex(bindingoffsets, *s.bindshift) : -1);
    // Where the layout writes only in columns, the choice shows what the sheet does.
    select(*directiongroup, {verticalwriting, horizontalwriting},
           s.directions && s.direction == writingdirection::horizontal ? 1 : 0);
    select(*stylegroup, {dottedrules, solidrules}, s.linestyle == penstyle::dotted ? 0 : 1);
    select(*colourgroup, colours, rulecolourindex(s.linecolor));
    select(*marksgroup, {nomarks, withmarks}, s.marks ? 1 : 0);
    titlemarkcheck->setChecked(s.titlemark);
    bodymarkcheck->setChecked(s.bodymark);

    // setValue raises valueChanged only for a new value, and act returns at once in either case
    // while showing is set.
    cellsidescroll->setValue(s.cellside);
    settext(cellsideecho, s.cellsideecho);
    settext(sizelabelbox, s.sizelabel);
    widthscroll->setValue(s.linewidth);
    settext(widthecho, s.linewidthecho);
    shiftscroll->setValue(s.shift);
    settext(shiftecho, s.shiftecho);

    // Each frame and the controls inside it follow one flag of the state, so a part the layout
    // does not use is greyed as a whole.
    enable({positionframe, positions[0], positions[1], positions[2]}, s.printposition);
    enable({directionframe, verticalwriting, horizontalwriting}, s.directions);
    enable({cellsizeframe, cellsidescroll, millimetres, cellsidelabel, cellsideecho, countlabel,
            sizelabelbox},
           s.cellsize);
    enable({formatframe, formats[0], formats[1], formats[2], formats[3]}, s.fixedformats);
    enable({shiftframe, leftlabel, shiftmm, rightlabel, shiftscroll, shiftecho}, s.fineshift);
    enable({widthscroll, thinlabel, thicklabel, widthlabel, widthecho}, s.width);
    enable({markchoiceframe, nomarks, withmarks}, s.markchoice);
    enable({markdetailsframe, titlemarkcheck, bodymarkcheck, titlemarklabel, bodymarklabel},
           s.markdetails);

    showsection(lower, s.lower);
    showsection(middle, s.middle);
    refreshwriting();
    showing = false;
}

void settingspanel::showsection(const sectioncontrols& controls, const sectionstate& section) {
    // The boxes stand inside the frame, which must be usable first for them to be.
    if (section.open) {
        controls.frame->setEnabled(true);
    }
    for (qsizetype i = 0; i < controls.boxes.size(); ++i) {
        QLineEdit* box = controls.boxes[i];
        const auto f = static_cast<std::size_t>(i);
        // A box beyond the section's cells shows an empty text.
        settext(box, f < section.cells.size() ? section.cells[f] : std::string());
        box->setEnabled(section.open);
    }
    enable({controls.save, controls.back, controls.forward, controls.record}, section.open);
    // Turned off again after the boxes when the section is closed; when it is open, it was already
    // turned on above.
    controls.frame->setEnabled(section.open);
    // The open and close buttons follow their own flag, listbuttons, not section.open.
    enable({controls.open, controls.close}, section.listbuttons);
    setlabel(controls.record, section.label);
}

settingspanel::~settingspanel() {
    disconnect(focuswatch);
}

} // namespace masuwaku

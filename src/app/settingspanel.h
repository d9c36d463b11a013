#pragma once
// The tabbed settings panel SSTab1: a thin view of the panel state. Every control is bound to
// the state once; a person's (or a test's) change runs the rule of the state and the view shows
// the result. readsettings reads the state, not the controls.

#include "panel/panelstate.h"
#include "panel/writingstate.h"
#include "sectioncontrols.h"
#include "writingcontrols.h"

#include <QList>
#include <QTabWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace masuwaku {

class settingspanel : public QTabWidget {
    Q_OBJECT
public:
    explicit settingspanel(QWidget* parent = nullptr);
    ~settingspanel() override;

    // The state of a fresh run, set on top of the design values when the main window loads.
    void applystartstate();

    // The settings record as the panel holds it now.
    sheetsettings readsettings() const;

    const panelstate& state() const { return current; }
    // For the centre-column editor, which changes its sections' part of the state: it calls
    // refresh() afterwards.
    panelstate& state() { return current; }
    // Shows the state in the controls.
    void refresh();
    // Shows the state after a change made to it from outside (the centre-column editor) and
    // says that it changed.
    void refreshchanged();

    // The controls of the two centre-column sections, made here and driven by the editor.
    const sectioncontrols& lowersection() const { return lower; }
    const sectioncontrols& middlesection() const { return middle; }
    // The writing tab's controls, whose file commands the main window runs.
    const writingcontrols& writingsection() const { return writing; }

    // Asks for the reading of the selected words (ルビ...): nothing when the teacher cancels.
    // A test answers in place of the dialog.
    using readingasker =
        std::function<std::optional<QString>(QWidget* parent, const QString& base)>;
    void setreadingasker(readingasker ask) { askreading = std::move(ask); }

signals:
    // Anything a sheet is drawn from has changed: paper, format, side, rules or centre column.
    void changed();
    // The warning under the body has changed: a heading or name too long, too many sheets;
    // empty once nothing is wrong.
    void writingwarning(const QString& text);
    // The teacher chose one of the school's ways of writing on the writing tab: the main window
    // remembers them for the next run.
    void ruleschosen(const schoolrules& rules);
    // The teacher chose 縦書き or 横書き: the main window remembers it for the next run.
    void directionchosen(writingdirection direction);
    // 印刷の調整... on the basic tab: the main window opens the printer's calibration.
    void calibrationasked();

private:
    struct sectionnames;

    QWidget* basictab();
    QWidget* paperframe();
    QWidget* customframes();
    QWidget* ruleframes();
    QWidget* centretab();
    QWidget* sectionbox(sectioncontrols& section, const sectionnames& names);
    QWidget* markstab();
    QWidget* writingtab();
    void bind();
    void bindwriting();
    void refreshwriting();
    void recount(const writingstate& state, const sheetsettings& settings);
    void showcount(const writingcount& counted);
    void describeboxes();
    // ルビ...: the selection of the heading, the name or the body, whichever had the keyboard
    // last, with its reading as markup.
    void addreading();

    // Runs a rule on the state for a change made in a control, then shows the result.
    template <typename rule> void act(rule&& change) {
        if (showing) {
            return; // the view's own writing, not a person's change
        }
        change(current);
        refresh();
        emit changed();
    }
    void showsection(const sectioncontrols& controls, const sectionstate& section);

    panelstate current = designstate();
    bool showing = false;  // the view is writing the state into the controls
    bool spacing = false;  // the body box's paragraphs are being spaced
    std::string bodyshown; // the body as the box holds it

    // tab 0: paper
    QButtonGroup* layoutgroup = nullptr;
    QRadioButton* fixedlayout = nullptr;     // Option6
    QRadioButton* b5layout = nullptr;        // Option1
    QRadioButton* a4layout = nullptr;        // Option2
    QRadioButton* landscapelayout = nullptr; // Option3
    // fixed formats
    QGroupBox* formatframe = nullptr; // Frame1
    QButtonGroup* formatgroup = nullptr;
    QList<QRadioButton*> formats; // Option4, 5, 7, 8: 400, 240, 182, 100
    // cell size
    QGroupBox* cellsizeframe = nullptr;   // Frame5
    QScrollBar* cellsidescroll = nullptr; // HScroll1
    QLineEdit* cellsideecho = nullptr;    // Text1
    QLabel* cellsidelabel = nullptr;      // Label2
    QLabel* millimetres = nullptr;        // Label1
    QLabel* countlabel = nullptr;         // Label17
    QLineEdit* sizelabelbox = nullptr;    // Text4
    // print position
    QGroupBox* positionframe = nullptr; // Frame8
    QButtonGroup* positiongroup = nullptr;
    QList<QRadioButton*> positions; // Option13, 14, 15: 0, +8, -8
    // writing direction
    QGroupBox* directionframe = nullptr; // Framedirection
    QButtonGroup* directiongroup = nullptr;
    QRadioButton* verticalwriting = nullptr;   // Optionvertical, 縦書き
    QRadioButton* horizontalwriting = nullptr; // Optionhorizontal, 横書き
    // rules
    QButtonGroup* stylegroup = nullptr;
    QRadioButton* dottedrules = nullptr; // Option9
    QRadioButton* solidrules = nullptr;  // Option10
    QLabel* widthlabel = nullptr;        // Label6
    QLineEdit* widthecho = nullptr;      // Text2
    QLabel* thinlabel = nullptr;         // Label3
    QScrollBar* widthscroll = nullptr;   // HScroll2
    QLabel* thicklabel = nullptr;        // Label5
    // fine shift
    QGroupBox* shiftframe = nullptr;   // Frame2
    QLabel* leftlabel = nullptr;       // Label14
    QScrollBar* shiftscroll = nullptr; // HScroll3
    QLabel* rightlabel = nullptr;      // Label16
    QLineEdit* shiftecho = nullptr;    // Text3
    QLabel* shiftmm = nullptr;         // Label15
    // colours
    QButtonGroup* colourgroup = nullptr;
    QList<QRadioButton*> colours; // Option16 .. Option23

    // tab 1
    sectioncontrols middle; // Text11moji .. Text20moji, the title
    sectioncontrols lower;  // Text1moji .. Text8moji, the school name

    // tab 2
    QGroupBox* markchoiceframe = nullptr; // Frame10
    QButtonGroup* marksgroup = nullptr;
    QRadioButton* nomarks = nullptr;       // Option11
    QRadioButton* withmarks = nullptr;     // Option12
    QGroupBox* markdetailsframe = nullptr; // Frame11
    QLabel* titlemarklabel = nullptr;      // Label21
    QCheckBox* titlemarkcheck = nullptr;   // Check1
    QLabel* bodymarklabel = nullptr;       // Label22
    QCheckBox* bodymarkcheck = nullptr;    // Check2

    // tab 3
    writingcontrols writing;
    QWidget* lasttextbox = nullptr; // of the heading, the name and the body
    // Follows the focus over the whole application, and so must end with the panel: the
    // widgets' own destructors move the focus after the panel's part of the object is gone.
    QMetaObject::Connection focuswatch;
    // A line box forgets its selection when the keyboard leaves it: the last one it had.
    struct lineselection {
        QLineEdit* box = nullptr;
        int start = -1;
        QString text;
    } lastselection;
    readingasker askreading;
    // Said after the count's warning when a paste into a line box was joined into one line,
    // until the next edit of a line box.
    QString linenote;
    bool linejoined = false;
    // What the count under the body was made from. A long body is typeset away from the
    // window's thread, and only the latest of the typesettings under way is shown.
    writingstate counted;
    sheetsettings countedsettings;
    bool hascount = false;
    std::uint64_t countgeneration = 0;
};

} // namespace masuwaku

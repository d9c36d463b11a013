#include "genmain.h"

#include "aboutbox.h"
#include "appresources.h"
#include "calibrationdialog.h"
#include "helpwindow.h"
#include "settingspanel.h"
#include "singlecopy.h"
#include "statusbar.h"
#include "twips.h"

#include "centreeditor.h"
#include "documentfiles.h"
#include "options/optionwords.h"
#include "sheets/sheetgeometry.h"
#include "typeset/ruby.h"
#include "writingfiles.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace masuwaku {

namespace {

QToolButton* picturebutton(const char* name, const QString& caption, const QString& tip,
                           const QString& icon, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(tip);
    button->setIcon(ownicon(icon));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumSize(twips(1335), twips(855));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// The school's ways of writing are the one thing a run leaves for the next: every other control
// starts as the program always starts. They are kept as the command line spells them.
const QString rulesentry = QStringLiteral("writing/rules");

QSettings remembered() {
    return QSettings(QStringLiteral("masuwaku"), QStringLiteral("masuwaku"));
}

// A choice this program no longer knows is left at its default.
schoolrules rememberedrules() {
    schoolrules rules;
    for (const QString& keyvalue : remembered().value(rulesentry).toStringList()) {
        parserule(keyvalue.toStdString(), rules);
    }
    return rules;
}

void rememberrules(const schoolrules& rules) {
    QStringList entries;
    for (const std::string& keyvalue : formatrules(rules)) {
        entries.append(QString::fromStdString(keyvalue));
    }
    remembered().setValue(rulesentry, entries);
}

// 縦書き or 横書き, remembered the same way.
const QString directionentry = QStringLiteral("sheet/direction");

writingdirection remembereddirection() {
    const std::string word = remembered().value(directionentry).toString().toStdString();
    const writingdirection* direction = wordvalue(directionwords, word);
    return direction != nullptr ? *direction : writingdirection::vertical;
}

void rememberdirection(writingdirection direction) {
    remembered().setValue(directionentry,
                          QString::fromUtf8(std::string(wordof(directionwords, direction))));
}

} // namespace

genmain::genmain(const std::filesystem::path& listfolder, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      outputs(
          this, [this] { return settingstabs->readsettings(); },
          [this](const QString& text) { setstatustext(text); }) {
    setObjectName(QStringLiteral("genmain"));
    outputs.warn = [this](QWidget*, const QString& text) {
        ask({text, QStringLiteral("書き出し"), QMessageBox::Warning, QMessageBox::Ok});
    };
    outputs.readdocument = [this] {
        return documentrequestof(settingstabs->state().writing, settingstabs->readsettings());
    };
    outputs.printwarn = [this](QWidget*, const QString& text) {
        ask({text, QStringLiteral("印刷"), QMessageBox::Warning, QMessageBox::Ok});
    };
    // 書き出し proposes the open document's name, else the heading as it prints.
    outputs.exportname = [this] {
        if (documents && !documents->file().isEmpty()) {
            return QFileInfo(documents->file()).completeBaseName();
        }
        const std::string& heading = settingstabs->state().writing.heading;
        const rubytext read = parseruby(heading);
        return QString::fromStdString(read.error == rubyerror::none ? read.plain : heading);
    };
    outputs.previewwarn = [this](QWidget*, const QString& text) {
        ask({text, QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), QMessageBox::Warning, QMessageBox::Ok});
    };
    outputs.printconfirm = [this](QWidget*, const QString& text) {
        return ask({text, QStringLiteral("印刷"), QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes;
    };
    outputs.confirm = [this](QWidget*, const QString& text) {
        return ask({text, QStringLiteral("書き出し"), QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes;
    };
    setWindowTitle(QStringLiteral("原稿用紙自動作成  Masuwaku"));
    setWindowIcon(programicon());

    buildactions();
    buildmenu();
    buildtoolbar();

    // Only the tool bar and the status bar follow the window's width; the rest keeps its place.
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    settingstabs = new settingspanel(central);
    grid->addWidget(settingstabs, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(buildbuttons(), 0, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    // On a screen lower than the window's contents (1024 × 600 less a task bar) the window
    // shrinks and scrolls, Tab bringing each control into view; it opens at its contents' size.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("scroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    scroller->setWidget(central);
    setCentralWidget(scroller);
    files = std::make_unique<writingfiles>(*settingstabs,
                                           [this](const messagerequest& r) { return ask(r); });
    documents = std::make_unique<documentfiles>(*settingstabs, *files,
                                                [this](const messagerequest& r) { return ask(r); });
    // The open document names the window, and its changes mark it.
    documents->shown = [this] {
        const QString file = documents->file();
        setWindowTitle(file.isEmpty() ? QStringLiteral("原稿用紙自動作成  Masuwaku")
                                      : QStringLiteral("%1[*] - 原稿用紙自動作成  Masuwaku")
                                            .arg(QFileInfo(file).fileName()));
        setWindowModified(documents->modified());
    };
    editor = std::make_unique<centreeditor>(*settingstabs, koumeilistin(listfolder),
                                            daimeilistin(listfolder),
                                            [this](const messagerequest& r) { return ask(r); });

    statusline = new statusbar(this);
    setStatusBar(statusline);
    // A warning caused on another tab (another paper, format or cell side) is seen there too,
    // and goes from the status bar when it goes from the writing tab.
    connect(settingstabs, &settingspanel::writingwarning, this, [this](const QString& text) {
        if (!text.isEmpty() && settingstabs->currentIndex() != 3) {
            statusline->settext(2, text);
            statuswarning = text;
        } else if (!statuswarning.isEmpty() && statusline->text(2) == statuswarning) {
            statusline->settext(2, statusblank());
            statuswarning.clear();
        }
    });

    // Esc presses the cancel button, wherever the focus is in this window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, cancelbutton, &QPushButton::click);

    // The scroll area's own hint stops at 36 × 24 lines of text, short of the tabs: the window
    // opens at what the tabs ask plus its bars, as far as the screen has room.
    QSize start = sizeHint() - scroller->sizeHint() + central->sizeHint();
    start = start.expandedTo(QSize(twips(12360), twips(7515)));
    if (const QScreen* screen = this->screen()) {
        const QSize room = screen->availableGeometry().size() - (frameGeometry().size() - size());
        // Cut short one way, the window makes room the other way for the bar that scrolls it.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
        if (start.width() > room.width()) {
            start.rheight() += bar;
        }
        if (start.height() > room.height()) {
            start.rwidth() += bar;
        }
        start = start.boundedTo(room);
    }
    resize(start);
}

genmain::~genmain() = default;

// One action per command: the menu, the tool bar and the picture buttons all trigger it.
void genmain::buildactions() {
    const auto make = [this](const char* name, const QString& text, const char* icon,
                             const char* tip, void (genmain::*command)()) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        if (icon != nullptr) {
            action->setIcon(ownicon(QString::fromLatin1(icon)));
        }
        if (tip != nullptr) {
            action->setToolTip(QString::fromUtf8(tip)); // what the tool bar shows
        }
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    previewaction = make("preme", QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&V)"), "preview16.svg",
                         "[ﾌｧｲﾙ]-[ﾌﾟﾚﾋﾞｭｰ]", &genmain::previewcommand);
    printaction = make("insatsume", QStringLiteral("印刷(&P)"), "print16.svg", "[ﾌｧｲﾙ]-[印刷]",
                       &genmain::printcommand);
    exportaction = make("exportme", QStringLiteral("書き出し(&E)..."), nullptr, nullptr,
                        &genmain::exportcommand);
    // Ctrl+O and Ctrl+S are the body's on the writing tab: the document's take Shift as well.
    opendocumentaction = new QAction(QStringLiteral("文書を開く(&O)..."), this);
    opendocumentaction->setObjectName(QStringLiteral("opendocme"));
    opendocumentaction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    connect(opendocumentaction, &QAction::triggered, this, [this] { documents->open(); });
    savedocumentaction = new QAction(QStringLiteral("文書を保存(&S)..."), this);
    savedocumentaction->setObjectName(QStringLiteral("savedocme"));
    savedocumentaction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(savedocumentaction, &QAction::triggered, this, [this] { documents->save(); });
    exitaction = make("endme", QStringLiteral("終了(&X)"), "exit16.svg", "[ﾌｧｲﾙ]-[終了]",
                      &genmain::exitcommand);
    helpaction = make("helpme", QStringLiteral("ﾍﾙﾌﾟ(&H)"), "help16.svg", "[ﾍﾙﾌﾟ]-[ﾍﾙﾌﾟ]",
                      &genmain::helpcommand);
    aboutaction =
        make("verme", QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"), nullptr, nullptr, &genmain::aboutcommand);
}

void genmain::buildmenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->setObjectName(QStringLiteral("fileme"));
    file->addAction(opendocumentaction);
    file->addAction(savedocumentaction);
    file->addSeparator()->setObjectName(QStringLiteral("sendoc"));
    file->addAction(previewaction);
    file->addAction(printaction);
    file->addAction(exportaction);
    file->addSeparator()->setObjectName(QStringLiteral("sen"));
    file->addAction(exitaction);

    QMenu* helpmenu = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    helpmenu->setObjectName(QStringLiteral("helpmenu"));
    helpmenu->addAction(helpaction);
    helpmenu->addSeparator()->setObjectName(QStringLiteral("sen2"));
    helpmenu->addAction(aboutaction);
}

// Buttons 1 to 5, the third a separator; each button is the tool bar's view of its action.
void genmain::buildtoolbar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, bar);
    const std::pair<QAction*, const char*> buttons[] = {
        {previewaction, "ﾌﾟﾚﾋﾞｭｰ"}, {printaction, "印刷"}, {nullptr, nullptr},
        {exitaction, "終了"},       {helpaction, "ﾍﾙﾌﾟ"},
    };
    int index = 0;
    for (const auto& [action, shortname] : buttons) {
        ++index;
        const QString name = QStringLiteral("Button%1").arg(index);
        if (action == nullptr) {
            bar->addSeparator()->setObjectName(name);
            continue;
        }
        bar->addAction(action);
        QWidget* button = bar->widgetForAction(action);
        button->setObjectName(name);
        button->setAccessibleName(QString::fromUtf8(shortname));
        button->setFocusPolicy(Qt::TabFocus); // the keyboard reaches every control
    }
}

QWidget* genmain::buildbuttons() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* upper = new QGroupBox(column);
    upper->setObjectName(QStringLiteral("Frame12"));
    auto* inupper = new QVBoxLayout(upper);
    auto* basicbutton = picturebutton("Command7", QStringLiteral("基本設定(&B)"),
                                      QStringLiteral("基本設定の画面を表示します。"),
                                      QStringLiteral("basic32.svg"), upper);
    auto* centrebutton = picturebutton("Command8", QStringLiteral("中央部分(&C)"),
                                       QStringLiteral("Ｂ４版中央部設定の画面を表示します。"),
                                       QStringLiteral("centre32.svg"), upper);
    auto* marksbutton = picturebutton("Command9", QStringLiteral("ﾏｰｸの設定(&M)"),
                                      QStringLiteral("★印の設定の画面を表示します。"),
                                      QStringLiteral("mark32.svg"), upper);
    auto* writingbutton = picturebutton("Command10", QStringLiteral("本文(&T)"),
                                        QStringLiteral("本文の画面を表示します。"),
                                        QStringLiteral("text32.svg"), upper);
    inupper->addWidget(basicbutton);
    inupper->addWidget(centrebutton);
    inupper->addWidget(marksbutton);
    inupper->addWidget(writingbutton);
    // Alt+T: the writing tab, with the keyboard in 題名.
    connect(writingbutton, &QToolButton::clicked, this, [this] {
        settingstabs->setCurrentIndex(3);
        settingstabs->writingsection().heading->setFocus(Qt::ShortcutFocusReason);
    });
    connect(basicbutton, &QToolButton::clicked, this, [this] { settingstabs->setCurrentIndex(0); });
    connect(centrebutton, &QToolButton::clicked, this,
            [this] { settingstabs->setCurrentIndex(1); });
    connect(marksbutton, &QToolButton::clicked, this, [this] { settingstabs->setCurrentIndex(2); });

    // The cancel button: it has no place of its own on screen, only the Esc key.
    cancelbutton = new QPushButton(QStringLiteral("end"), upper);
    cancelbutton->setObjectName(QStringLiteral("Command4"));
    cancelbutton->setFixedSize(twips(495), twips(255));
    cancelbutton->hide();
    connect(cancelbutton, &QPushButton::clicked, exitaction, &QAction::trigger);

    auto* lower = new QGroupBox(column);
    lower->setObjectName(QStringLiteral("Frame13"));
    auto* inlower = new QVBoxLayout(lower);
    auto* previewbutton = picturebutton("Command2", QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&V)"),
                                        QStringLiteral("印刷のイメージを表示します。"),
                                        QStringLiteral("preview32.svg"), lower);
    auto* printbutton =
        picturebutton("insatsu", QStringLiteral("印刷(&P)"), QStringLiteral("用紙に印刷をします。"),
                      QStringLiteral("print32.svg"), lower);
    inlower->addWidget(previewbutton);
    inlower->addWidget(printbutton);
    // The picture buttons keep their own captions and pictures; the command is the action's.
    for (const auto& [button, action] :
         {std::pair{previewbutton, previewaction}, std::pair{printbutton, printaction}}) {
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    }

    layout->addWidget(upper);
    layout->addSpacing(8);
    layout->addWidget(lower);
    return column;
}

void genmain::setasker(asker ask) {
    asking = std::move(ask);
}

QMessageBox::StandardButton genmain::ask(const messagerequest& request) {
    return asking(this, request);
}

bool genmain::Form_Load(singlecopy& lock) {
    // Placed first, so that even the refusal stands in the middle of the screen.
    centre();
    if (!lock.acquire()) {
        ask({QStringLiteral("すでに実行されています"), QString(), QMessageBox::NoIcon,
             QMessageBox::Ok});
        return false;
    }
    settingstabs->applystartstate();
    settingstabs->state().writing.rules = rememberedrules();
    applydirection(settingstabs->state(), remembereddirection());
    settingstabs->refresh();
    connect(settingstabs, &settingspanel::ruleschosen, this, &rememberrules);
    connect(settingstabs, &settingspanel::directionchosen, this, &rememberdirection);
    connect(settingstabs, &settingspanel::calibrationasked, this, &genmain::calibrationcommand);
    settingstabs->setCurrentIndex(0);
    statusline->settext(1, printerpanel(QPrinterInfo::defaultPrinterName(),
                                        !QPrinterInfo::availablePrinterNames().isEmpty()));
    helpfile = QStringLiteral("masuwaku.html");
    return true;
}

void genmain::centre() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
}

void genmain::setstatustext(const QString& text) {
    statusline->settext(2, text);
    // The print job holds the event loop until the document has ended: paint now, or the
    // preparing text is never seen.
    statusline->repaint();
}

QString genmain::statustext() const {
    return statusline->text(2);
}

void genmain::previewcommand() {
    outputs.preview();
}

void genmain::printcommand() {
    outputs.print();
}

void genmain::calibrationcommand() {
    const paperinfo paper = makesheetgeometry(settingstabs->readsettings()).paper();
    calibrationdialog* shown = nullptr;
    calibrationdialog dialog(
        printernames(), outputs.printer().printerName(), paper,
        [this, &shown](const QString& printer, const printcorrection& correction) {
            const printresult printed = outputs.printcalibration(printer, correction, shown);
            return printed.ok() && printed.value() == printoutcome::printed;
        },
        this);
    shown = &dialog;
    dialog.exec();
}

void genmain::exportcommand() {
    outputs.exportsheet();
}

void genmain::exitcommand() {
    // An unsaved document (or, with none open, body) first: Cancel there leaves everything as
    // it was. Saved on the way, the teacher has already said to end: no second question.
    bool saved = false;
    if (!documents->mayleave(&saved)) {
        return;
    }
    if (saved) {
        emit ended();
        return;
    }
    const QMessageBox::StandardButton answer =
        ask({QStringLiteral("終了しますか？"), QStringLiteral("終了"), QMessageBox::Question,
             QMessageBox::Yes | QMessageBox::No});
    if (answer == QMessageBox::Yes) {
        emit ended();
    }
}

void genmain::helpcommand() {
    if (help == nullptr) {
        help = new helpwindow(this);
        QRect place = help->frameGeometry();
        place.moveCenter(frameGeometry().center());
        if (const QScreen* screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            place.moveTop(std::max(place.top(), room.top()));
            place.moveLeft(std::clamp(place.left(), room.left(), room.right() - place.width()));
        }
        help->move(place.topLeft());
    }
    // Like the help viewer's own answer, a missing page is not the user's concern here.
    help->showpage(helpfile);
    help->show();
    help->raise();
    help->activateWindow();
}

void genmain::aboutcommand() {
    aboutbox copy(this);
    copy.exec();
}

void genmain::closeEvent(QCloseEvent* event) {
    if (!documents->mayleave()) {
        event->ignore();
        return;
    }
    event->accept();
    emit ended();
}

} // namespace masuwaku

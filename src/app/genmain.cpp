#include "genmain.h"

#include "aboutbox.h"
#include "appresources.h"
#include "helpwindow.h"
#include "settingspanel.h"
#include "singlecopy.h"
#include "statusbar.h"
#include "twips.h"

#include "centreeditor.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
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

} // namespace

genmain::genmain(const std::filesystem::path& listfolder, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      outputs(
          this, [this] { return SSTab1->readsettings(); },
          [this](const QString& text) { setstatustext(text); }) {
    setObjectName(QStringLiteral("genmain"));
    outputs.warn = [this](QWidget*, const QString& text) {
        ask({text, QStringLiteral("書き出し"), QMessageBox::Warning, QMessageBox::Ok});
    };
    outputs.confirm = [this](QWidget*, const QString& text) {
        return ask({text, QStringLiteral("書き出し"), QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No}) == QMessageBox::Yes;
    };
    setWindowTitle(QStringLiteral("原稿用紙自動作成  Masuwaku"));
    setWindowIcon(programicon());

    buildmenu();
    buildtoolbar();

    // Only the tool bar and the status bar follow the window's width; the rest keeps its place.
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    SSTab1 = new settingspanel(central);
    grid->addWidget(SSTab1, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(buildbuttons(), 0, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    setCentralWidget(central);
    editor =
        std::make_unique<centreeditor>(*SSTab1, koumeilistin(listfolder), daimeilistin(listfolder),
                                       [this](const messagerequest& r) { return ask(r); });

    StatusBar1 = new statusbar(this);
    setStatusBar(StatusBar1);

    // Esc presses the cancel button, wherever the focus is in this window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, Command4, &QPushButton::click);

    resize(QSize(twips(12360), twips(7515)).expandedTo(sizeHint()));
}

genmain::~genmain() = default;

void genmain::buildmenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->setObjectName(QStringLiteral("fileme"));
    QAction* preme = file->addAction(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&V)"));
    preme->setObjectName(QStringLiteral("preme"));
    connect(preme, &QAction::triggered, this, &genmain::previewcommand);
    QAction* insatsume = file->addAction(QStringLiteral("印刷(&P)"));
    insatsume->setObjectName(QStringLiteral("insatsume"));
    connect(insatsume, &QAction::triggered, this, &genmain::printcommand);
    QAction* exportme = file->addAction(QStringLiteral("書き出し(&E)..."));
    exportme->setObjectName(QStringLiteral("exportme"));
    connect(exportme, &QAction::triggered, this, &genmain::exportcommand);
    file->addSeparator()->setObjectName(QStringLiteral("sen"));
    QAction* endme = file->addAction(QStringLiteral("終了(&X)"));
    endme->setObjectName(QStringLiteral("endme"));
    connect(endme, &QAction::triggered, this, &genmain::exitcommand);

    QMenu* helpmenu = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    helpmenu->setObjectName(QStringLiteral("helpmenu"));
    QAction* helpme = helpmenu->addAction(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    helpme->setObjectName(QStringLiteral("helpme"));
    connect(helpme, &QAction::triggered, this, &genmain::helpcommand);
    helpmenu->addSeparator()->setObjectName(QStringLiteral("sen2"));
    QAction* verme = helpmenu->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"));
    verme->setObjectName(QStringLiteral("verme"));
    connect(verme, &QAction::triggered, this, &genmain::aboutcommand);
}

void genmain::buildtoolbar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, bar);

    struct button {
        int index;
        const char* icon;
        const char* caption;
        const char* tip;
    };
    // Button 3 is the separator.
    constexpr button buttons[] = {
        {1, "preview16.svg", "ﾌﾟﾚﾋﾞｭｰ", "[ﾌｧｲﾙ]-[ﾌﾟﾚﾋﾞｭｰ]"},
        {2, "print16.svg", "印刷", "[ﾌｧｲﾙ]-[印刷]"},
        {4, "exit16.svg", "終了", "[ﾌｧｲﾙ]-[終了]"},
        {5, "help16.svg", "ﾍﾙﾌﾟ", "[ﾍﾙﾌﾟ]-[ﾍﾙﾌﾟ]"},
    };
    for (const button& b : buttons) {
        if (b.index == 4) {
            bar->addSeparator()->setObjectName(QStringLiteral("Button3"));
        }
        QAction* action =
            bar->addAction(ownicon(QString::fromLatin1(b.icon)), QString::fromUtf8(b.caption));
        action->setObjectName(QStringLiteral("Button%1").arg(b.index));
        action->setToolTip(QString::fromUtf8(b.tip));
        const int index = b.index;
        connect(action, &QAction::triggered, this, [this, index] { Toolbar1_ButtonClick(index); });
    }
}

QWidget* genmain::buildbuttons() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* upper = new QGroupBox(column);
    upper->setObjectName(QStringLiteral("Frame12"));
    auto* inupper = new QVBoxLayout(upper);
    auto* Command7 = picturebutton("Command7", QStringLiteral("基本設定(&B)"),
                                   QStringLiteral("基本設定の画面を表示します。"),
                                   QStringLiteral("basic32.svg"), upper);
    auto* Command8 = picturebutton("Command8", QStringLiteral("中央部分(&C)"),
                                   QStringLiteral("Ｂ４版中央部設定の画面を表示します。"),
                                   QStringLiteral("centre32.svg"), upper);
    auto* Command9 = picturebutton("Command9", QStringLiteral("ﾏｰｸの設定(&M)"),
                                   QStringLiteral("Ｂ４版中央部設定の画面を表示します。"),
                                   QStringLiteral("mark32.svg"), upper);
    inupper->addWidget(Command7);
    inupper->addWidget(Command8);
    inupper->addWidget(Command9);
    connect(Command7, &QToolButton::clicked, this, &genmain::Command7_clicked);
    connect(Command8, &QToolButton::clicked, this, &genmain::Command8_clicked);
    connect(Command9, &QToolButton::clicked, this, &genmain::Command9_clicked);

    // The cancel button: it has no place of its own on screen, only the Esc key.
    Command4 = new QPushButton(QStringLiteral("end"), upper);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setFixedSize(twips(495), twips(255));
    Command4->hide();
    connect(Command4, &QPushButton::clicked, this, &genmain::Command4_clicked);

    auto* lower = new QGroupBox(column);
    lower->setObjectName(QStringLiteral("Frame13"));
    auto* inlower = new QVBoxLayout(lower);
    auto* Command2 = picturebutton("Command2", QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&V)"),
                                   QStringLiteral("印刷のイメージを表示します。"),
                                   QStringLiteral("preview32.svg"), lower);
    auto* insatsu =
        picturebutton("insatsu", QStringLiteral("印刷(&P)"), QStringLiteral("用紙に印刷をします。"),
                      QStringLiteral("print32.svg"), lower);
    inlower->addWidget(Command2);
    inlower->addWidget(insatsu);
    connect(Command2, &QToolButton::clicked, this, &genmain::Command2_clicked);
    connect(insatsu, &QToolButton::clicked, this, &genmain::insatsu_clicked);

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
    SSTab1->applystartstate();
    SSTab1->setCurrentIndex(0);
    StatusBar1->settext(1, printerpanel(QPrinterInfo::defaultPrinterName(),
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
    StatusBar1->settext(2, text);
    // The print job holds the event loop until the document has ended: paint now, or the
    // preparing text is never seen.
    StatusBar1->repaint();
}

QString genmain::statustext() const {
    return StatusBar1->text(2);
}

void genmain::previewcommand() {
    outputs.preview();
}

void genmain::printcommand() {
    outputs.print();
}

void genmain::exportcommand() {
    outputs.exportsheet();
}

void genmain::exitcommand() {
    const QMessageBox::StandardButton answer =
        ask({QStringLiteral("終了しますか？\r"), QStringLiteral("終了"), QMessageBox::Question,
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
    event->accept();
    emit ended();
}

void genmain::Toolbar1_ButtonClick(int index) {
    switch (index) {
    case 1:
        previewcommand();
        break;
    case 2:
        printcommand();
        break;
    case 4:
        exitcommand();
        break;
    case 5:
        helpcommand();
        break;
    default:
        break;
    }
}

void genmain::Command7_clicked() {
    SSTab1->setCurrentIndex(0);
}
void genmain::Command8_clicked() {
    SSTab1->setCurrentIndex(1);
}
void genmain::Command9_clicked() {
    SSTab1->setCurrentIndex(2);
}
void genmain::Command2_clicked() {
    previewcommand();
}
void genmain::insatsu_clicked() {
    printcommand();
}
void genmain::Command4_clicked() {
    exitcommand();
}

} // namespace masuwaku

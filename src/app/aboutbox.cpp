/*
 * Builds the about dialog as a vertical stack that cannot be resized. It holds a red title, then
 * the program icon beside a sunken panel with the product name, version and notice, then a
 * horizontal rule and a centred OK button. The window flags offer only a title and a close button.
 * The layout's fixed-size constraint pins the dialog to its contents, and OK accepts the dialog.
 */
#include "aboutbox.h"

#include "appresources.h"
#include "brandlabels.h"
#include "twips.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace masuwaku {

aboutbox::aboutbox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("copy"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));

    auto* layout = new QVBoxLayout(this);
    // SetFixedSize makes the dialog take its layout's size hint and forbids resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);

    auto* title = brandlabel(QStringLiteral("原稿用紙自動作成"),
                             japanesefont("ＭＳ ゴシック", 20.25), Qt::red, this);
    title->setObjectName(QStringLiteral("title"));
    layout->addWidget(title);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(16);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    // The pixmap and the label share one size, twips(975) on each side, so the icon is neither
    // scaled by the label nor given a margin.
    icon->setPixmap(programicon().pixmap(twips(975), twips(975)));
    icon->setFixedSize(twips(975), twips(975));
    middle->addWidget(icon, 0, Qt::AlignTop);

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("box"));
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inbox = new QVBoxLayout(box);
    inbox->setContentsMargins(18, 8, 18, 10);
    inbox->setSpacing(4);
    auto* product = brandlabel(QStringLiteral("Masuwaku"), romanfont(21.75, true), Qt::blue, box);
    product->setObjectName(QStringLiteral("product"));
    inbox->addWidget(product);
    auto* version = brandlabel(versiontext(), romanfont(13.5), Qt::black, box);
    version->setObjectName(QStringLiteral("version"));
    inbox->addWidget(version);
    auto* notice = brandlabel(QStringLiteral("Copyright \u00A9 The Masuwaku developers"),
                              romanfont(10.5), Qt::black, box);
    notice->setObjectName(QStringLiteral("notice"));
    inbox->addWidget(notice);
    middle->addWidget(box, 1);
    layout->addLayout(middle);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);

    // OK is the default button; Esc rejects the dialog, so it serves as the cancel button too.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    ok->setMinimumWidth(twips(1215));
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Command1_clicked only calls accept(), which closes the dialog with the Accepted result.
    connect(ok, &QPushButton::clicked, this, &aboutbox::Command1_clicked);
}

void aboutbox::Command1_clicked() {
    accept();
}

} // namespace masuwaku

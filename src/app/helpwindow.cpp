/*
 * A top-level window over a text browser that reads pages only from the :/help resource folder:
 * the owner calls showpage with a bare file name, and page reports the name shown. Its title
 * follows each page's title, and Esc closes it.
 */
#include "helpwindow.h"

#include "appresources.h"
#include "twips.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace masuwaku {

namespace {

const QString helpfolder = QStringLiteral(":/help");

} // namespace

helpwindow::helpwindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    loadresources();
    setObjectName(QStringLiteral("helpwindow"));
    setWindowTitle(QStringLiteral("ﾍﾙﾌﾟ"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("browser"));
    browser->setSearchPaths({helpfolder});
    browser->setOpenExternalLinks(true);
    browser->document()->setDocumentMargin(12);
    layout->addWidget(browser);
    // A page without a title keeps the title already shown, at first the one set above.
    connect(browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser->documentTitle();
        if (!title.isEmpty()) {
            setWindowTitle(title);
        }
    });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(twips(10800), twips(9600));
}

bool helpwindow::showpage(const QString& name) {
    // A bare name only: the pages all live in one folder of their own.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) ||
        !QFileInfo::exists(helpfolder + QLatin1Char('/') + name)) {
        return false;
    }
    // The relative URL is resolved against the search path set in the constructor.
    browser->setSource(QUrl(name));
    return true;
}

QString helpwindow::page() const {
    // The source is the URL as showpage set it, so this is that bare name.
    return browser->source().toString();
}

} // namespace masuwaku

#pragma once
// The help window: our own help pages, shown for the main window that owns it.

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace masuwaku {

class helpwindow : public QWidget {
    Q_OBJECT
public:
    explicit helpwindow(QWidget* owner);

    // Shows a help page by its bare file name, looked up among the program's help pages.
    // False when there is no such page; the window then keeps what it showed.
    bool showpage(const QString& name);

    // The page shown, by its bare file name; empty before the first page.
    QString page() const;

private:
    QTextBrowser* browser = nullptr;
};

} // namespace masuwaku

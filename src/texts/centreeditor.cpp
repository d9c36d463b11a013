#include "centreeditor.h"

#include "render/settings.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace masuwaku {

namespace {

template <typename control> control* named(const QWidget& panel, const QString& name) {
    auto* found = panel.findChild<control*>(name);
    if (found == nullptr) {
        throw std::logic_error("the panel has no control " + name.toStdString());
    }
    return found;
}

sectioncontrols controlsnamed(const QWidget& panel, int firstbox, int boxcount, const char* frame,
                              const char* open, const char* save, const char* close,
                              const char* back, const char* forward, const char* record) {
    sectioncontrols parts;
    for (int i = 0; i < boxcount; ++i) {
        parts.boxes.append(named<QLineEdit>(panel, QStringLiteral("Text%1moji").arg(firstbox + i)));
    }
    parts.frame = named<QGroupBox>(panel, QString::fromLatin1(frame));
    parts.open = named<QPushButton>(panel, QString::fromLatin1(open));
    parts.save = named<QPushButton>(panel, QString::fromLatin1(save));
    parts.close = named<QPushButton>(panel, QString::fromLatin1(close));
    parts.back = named<QPushButton>(panel, QString::fromLatin1(back));
    parts.forward = named<QPushButton>(panel, QString::fromLatin1(forward));
    parts.record = named<QLabel>(panel, QString::fromLatin1(record));
    return parts;
}

// The section's own message, and on a second line what went wrong, when the file says.
QString withcause(const QString& message, const liststatus& status) {
    const std::string cause = japanesecause(status);
    return cause.empty() ? message : message + QLatin1Char('\n') + QString::fromStdString(cause);
}

} // namespace

sectioncontrols lowercontrols(const QWidget& panel) {
    return controlsnamed(panel, 1, koumeifields, "Frame3", "Command5", "Command3", "Command6",
                         "rew", "ff", "lblrec");
}

sectioncontrols middlecontrols(const QWidget& panel) {
    return controlsnamed(panel, 11, daimeifields, "Frame4", "Command11", "Command12", "Command13",
                         "rew1", "ff1", "Lblrec1");
}

sectiontexts lowertexts() {
    return {QStringLiteral("koumei.csvがありません"),
            QStringLiteral("校名のデータが開かれていません"),
            QStringLiteral("新規に校名を追加登録しますか？")};
}

sectiontexts middletexts() {
    return {QStringLiteral("daimei.csvがありません"),
            QStringLiteral("題名のデータが開かれていません"),
            QStringLiteral("新規に題名を追加登録しますか？")};
}

centresection::centresection(textlist& list, sectioncontrols controls, sectiontexts texts,
                             askfn ask)
    : list(list), parts(std::move(controls)), texts(std::move(texts)), ask(std::move(ask)) {
    if (parts.boxes.size() != list.fields) {
        throw std::logic_error("a section needs one box per field of its list");
    }
}

void centresection::getdata() {
    const std::vector<std::string>& record = list.record(list.recno);
    for (qsizetype f = 0; f < parts.boxes.size(); ++f) {
        QLineEdit* box = parts.boxes[f];
        box->setText(QString::fromStdString(record.at(static_cast<std::size_t>(f))));
        // A field longer than its box shows its beginning.
        box->setCursorPosition(0);
    }
}

bool centresection::setdata() {
    // Record 0 does not exist: the list was never opened. A record beyond the next new one is
    // left from a list that was open before its file went missing at the last Open; storing it
    // would save a list without it and count a record the user never saw.
    if (list.recno < 1 || list.recno > maxrecords || list.recno > list.reccount + 1) {
        return false;
    }
    std::vector<std::string>& record = list.record(list.recno);
    for (qsizetype f = 0; f < parts.boxes.size(); ++f) {
        record.at(static_cast<std::size_t>(f)) = parts.boxes[f]->text().toStdString();
    }
    return true;
}

void centresection::newdata() {
    for (QLineEdit* box : parts.boxes) {
        box->setText(QString());
    }
}

void centresection::open() {
    enable(true);
    list.reccount = 0;
    showcount();
    if (const liststatus loaded = loadlist(list); !loaded) {
        tell(withcause(texts.missing, loaded));
        return;
    }
    list.recno = 1;
    getdata();
    showcount();
    // A save would drop what was left unread: say so now, not after the save.
    if (const std::string notice = readnotice(list); !notice.empty()) {
        tell(QString::fromStdString(notice));
    }
}

void centresection::save() {
    store();
}

void centresection::back() {
    if (list.recno == 1) {
        return;
    }
    if (!store()) {
        return;
    }
    --list.recno;
    getdata();
    showcount();
}

void centresection::forward() {
    if (list.recno == maxrecords) {
        return;
    }
    if (!store()) {
        return;
    }
    if (list.recno == list.reccount) {
        if (ask({texts.question, QString(), QMessageBox::NoIcon,
                 QMessageBox::Yes | QMessageBox::No}) != QMessageBox::Yes) {
            return;
        }
        newdata();
        list.recno = static_cast<std::int16_t>(list.reccount + 1);
        shownew();
        parts.boxes.front()->setFocus(Qt::OtherFocusReason);
    } else if (list.recno < list.reccount) {
        ++list.recno;
        getdata();
        showcount();
        parts.boxes.front()->setFocus(Qt::OtherFocusReason);
    }
}

// Stores nothing and saves nothing: typing since the last store is gone.
void centresection::close() {
    for (QLineEdit* box : parts.boxes) {
        box->setText(QString::fromUtf8(blankcell));
    }
    enable(false);
}

// The boxes into record recno, a new record counted, and the whole list to its file.
bool centresection::store() {
    if (!setdata()) {
        tell(texts.notopen);
        return false;
    }
    if (list.reccount < list.recno) {
        ++list.reccount;
        showcount();
    }
    if (const liststatus saved = savelist(list); !saved) {
        tell(withcause(texts.notopen, saved));
        return false;
    }
    return true;
}

void centresection::showcount() {
    parts.record->setText(QStringLiteral("%1/%2").arg(list.recno).arg(list.reccount));
}

void centresection::shownew() {
    parts.record->setText(QStringLiteral("%1/新規").arg(list.recno));
}

// The open and close buttons are not the section's: only the paper layout locks them.
void centresection::enable(bool enabled) {
    // The boxes stand inside the frame, which must be enabled first for them to be usable.
    if (enabled) {
        parts.frame->setEnabled(true);
    }
    for (QLineEdit* box : parts.boxes) {
        box->setEnabled(enabled);
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{parts.save, parts.back, parts.forward, parts.record}) {
        control->setEnabled(enabled);
    }
    parts.frame->setEnabled(enabled);
}

void centresection::tell(const QString& text) {
    ask({text, QString(), QMessageBox::NoIcon, QMessageBox::Ok});
}

centreeditor::centreeditor(QWidget& panel, textlist& koumeilist, textlist& daimeilist, askfn ask,
                           QObject* parent)
    : QObject(parent), lower(koumeilist, lowercontrols(panel), lowertexts(), ask),
      middle(daimeilist, middlecontrols(panel), middletexts(), ask) {
    const sectioncontrols l = lowercontrols(panel);
    connect(l.open, &QPushButton::clicked, this, &centreeditor::Command5_clicked);
    connect(l.save, &QPushButton::clicked, this, &centreeditor::Command3_clicked);
    connect(l.close, &QPushButton::clicked, this, &centreeditor::Command6_clicked);
    connect(l.back, &QPushButton::clicked, this, &centreeditor::rew_clicked);
    connect(l.forward, &QPushButton::clicked, this, &centreeditor::ff_clicked);
    const sectioncontrols m = middlecontrols(panel);
    connect(m.open, &QPushButton::clicked, this, &centreeditor::Command11_clicked);
    connect(m.save, &QPushButton::clicked, this, &centreeditor::Command12_clicked);
    connect(m.close, &QPushButton::clicked, this, &centreeditor::Command13_clicked);
    connect(m.back, &QPushButton::clicked, this, &centreeditor::rew1_clicked);
    connect(m.forward, &QPushButton::clicked, this, &centreeditor::ff1_clicked);
}

} // namespace masuwaku

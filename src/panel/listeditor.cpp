#include "listeditor.h"
#include "words/japanese.h"

#include <utility>

namespace masuwaku {

namespace {

// The section's own message, and on a second line what went wrong, when the file says.
std::string withcause(const std::string& message, const liststatus& status) {
    const std::string cause = japanesecause(status);
    return cause.empty() ? message : message + "\n" + cause;
}

} // namespace

sectiontexts lowertexts() {
    return {"koumei.csvがありません", "校名のデータが開かれていません",
            "新規に校名を追加登録しますか？"};
}

sectiontexts middletexts() {
    return {"daimei.csvがありません", "題名のデータが開かれていません",
            "新規に題名を追加登録しますか？"};
}

listeditor::listeditor(textlist list, sectiontexts texts)
    : records(std::move(list)), texts(std::move(texts)) {}

void listeditor::getdata(sectionstate& section) const {
    const std::vector<std::string>& record = records.record(records.recno);
    section.cells.assign(record.begin(), record.end());
}

bool listeditor::setdata(const sectionstate& section) {
    // Record 0 does not exist: the list was never opened. A record beyond the next new one is
    // left from a list that was open before its file went missing at the last Open; storing it
    // would save a list without it and count a record the user never saw.
    if (records.recno < 1 || records.recno > maxrecords || records.recno > records.reccount + 1) {
        return false;
    }
    std::vector<std::string>& record = records.record(records.recno);
    for (std::size_t f = 0; f < record.size() && f < section.cells.size(); ++f) {
        record[f] = section.cells[f];
    }
    return true;
}

void listeditor::newdata(sectionstate& section) {
    section.cells.assign(section.cells.size(), std::string());
}

void listeditor::open(sectionstate& section, const askfn& ask) {
    section.open = true;
    records.reccount = 0;
    showcount(section);
    if (const liststatus loaded = loadlist(records); !loaded) {
        tell(ask, withcause(texts.missing, loaded));
        return;
    }
    records.recno = 1;
    getdata(section);
    showcount(section);
    // A save would drop what was left unread: say so now, not after the save.
    if (const std::string notice = readnotice(records); !notice.empty()) {
        tell(ask, notice);
    }
}

void listeditor::save(sectionstate& section, const askfn& ask) {
    store(section, ask);
}

void listeditor::back(sectionstate& section, const askfn& ask) {
    if (records.recno == 1 || !store(section, ask)) {
        return;
    }
    --records.recno;
    getdata(section);
    showcount(section);
}

bool listeditor::forward(sectionstate& section, const askfn& ask) {
    if (records.recno == maxrecords || !store(section, ask)) {
        return false;
    }
    if (records.recno == records.reccount) {
        if (ask({texts.question, true}) != answer::yes) {
            return false;
        }
        newdata(section);
        records.recno = static_cast<std::int16_t>(records.reccount + 1);
        section.label = std::to_string(records.recno) + "/新規";
        return true;
    }
    if (records.recno < records.reccount) {
        ++records.recno;
        getdata(section);
        showcount(section);
        return true;
    }
    return false;
}

// Stores nothing and saves nothing: typing since the last store is gone.
void listeditor::close(sectionstate& section) const {
    closesection(section);
}

// The boxes into record recno, a new record counted, and the whole list to its file.
bool listeditor::store(sectionstate& section, const askfn& ask) {
    if (!setdata(section)) {
        tell(ask, texts.notopen);
        return false;
    }
    if (records.reccount < records.recno) {
        ++records.reccount;
        showcount(section);
    }
    if (const liststatus saved = savelist(records); !saved) {
        tell(ask, withcause(texts.notopen, saved));
        return false;
    }
    return true;
}

void listeditor::showcount(sectionstate& section) const {
    section.label = std::to_string(records.recno) + "/" + std::to_string(records.reccount);
}

void listeditor::tell(const askfn& ask, const std::string& text) const {
    ask({text, false});
}

} // namespace masuwaku

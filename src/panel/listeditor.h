#pragma once
// One section of the centre-column editor without Qt: the list it pages through, the record it
// shows, and what the section must show and say after each button. The school name (lower
// section, koumei.csv) and the title (middle section, daimei.csv) are this one class with their
// own list and texts.

#include "panelstate.h"
#include "texts/textlist.h"

#include <functional>
#include <string>

namespace masuwaku {

// What a section says to the user.
struct sectiontexts {
    std::string missing;  // Open found no file
    std::string notopen;  // a store or a save failed
    std::string question; // add a new record after the last?
};

sectiontexts lowertexts();
sectiontexts middletexts();

// A message box: a question with Yes and No, or a message with OK.
struct prompt {
    std::string text;
    bool yesno = false;
};
enum class answer { ok, yes, no };
using askfn = std::function<answer(const prompt&)>;

class listeditor {
public:
    listeditor(textlist list, sectiontexts texts);

    void getdata(sectionstate& section) const;  // the boxes show record recno
    bool setdata(const sectionstate& section);  // record recno takes the boxes as they stand
    static void newdata(sectionstate& section); // every box empty

    // The five buttons. Forward returns true when the focus is to go to the first box.
    void open(sectionstate& section, const askfn& ask);
    void save(sectionstate& section, const askfn& ask);
    void back(sectionstate& section, const askfn& ask);
    bool forward(sectionstate& section, const askfn& ask);
    void close(sectionstate& section) const;

    const textlist& list() const { return records; }
    textlist& list() { return records; }

private:
    bool store(sectionstate& section, const askfn& ask);
    void showcount(sectionstate& section) const;
    void tell(const askfn& ask, const std::string& text) const;

    textlist records;
    sectiontexts texts;
};

} // namespace masuwaku

#include "recordpick.h"

#include <utility>

namespace masuwaku {

pickedrecord pickrecord(textlist list, int n) {
    pickedrecord picked;
    const std::string file = list.file.string();
    if (const liststatus loaded = loadlist(list); !loaded) {
        picked.error = "cannot read " + file + ": " + englishcause(loaded);
        return picked;
    }
    if (n < 1 || n > list.reccount) {
        picked.error = file + " holds " + std::to_string(list.reccount) +
                       (list.reccount == 1 ? " record" : " records") + ", so record " +
                       std::to_string(n) + " does not exist";
        return picked;
    }
    // The record where reading stopped holds only what came before the bad text: a sheet
    // made from it would silently lack part of its name.
    if (list.stop == readstop::badtext && n >= list.reccount) {
        picked.error = "record " + std::to_string(n) + " of " + file +
                       " cannot be read whole: it holds text that is not Shift_JIS";
        return picked;
    }
    picked.ok = true;
    picked.fields = std::move(list.record(n));
    return picked;
}

} // namespace masuwaku

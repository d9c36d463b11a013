#include "recordpick.h"

#include "words/english.h"

#include <utility>

namespace masuwaku {

outcome<std::vector<std::string>> pickrecord(textlist list, int n) {
    const std::string file = list.file.string();
    if (const liststatus loaded = loadlist(list); !loaded) {
        return failure{"cannot read " + file + ": " + englishcause(loaded)};
    }
    if (n < 1 || n > list.reccount) {
        return failure{file + " holds " + std::to_string(list.reccount) +
                       (list.reccount == 1 ? " record" : " records") + ", so record " +
                       std::to_string(n) + " does not exist"};
    }
    // The record where reading stopped holds only what came before the bad text: a sheet
    // made from it would silently lack part of its name.
    if (list.stop == readstop::badtext && n >= list.reccount) {
        return failure{"record " + std::to_string(n) + " of " + file +
                       " cannot be read whole: it holds text that is not Shift_JIS"};
    }
    return std::move(list.record(n));
}

} // namespace masuwaku

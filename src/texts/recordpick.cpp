#include "recordpick.h"

#include <utility>

namespace masuwaku {

pickedrecord pickrecord(textlist list, int n) {
    pickedrecord picked;
    const std::string name = list.file.filename().string();
    const std::string folder = list.file.parent_path().string();
    if (!loadlist(list)) {
        picked.error = "there is no " + name + " in " + folder + " (or it cannot be read)";
        return picked;
    }
    if (n < 1 || n > list.reccount) {
        std::string why;
        if (list.stop == readstop::badtext) {
            why = " before text that is not Shift_JIS";
        } else if (list.stop == readstop::ioerror) {
            why = " before a read error";
        }
        picked.error = name + " in " + folder + " holds " + std::to_string(list.reccount) +
                       (list.reccount == 1 ? " record" : " records") + why + ", so record " +
                       std::to_string(n) + " does not exist";
        return picked;
    }
    picked.ok = true;
    picked.fields = std::move(list.record(n));
    return picked;
}

} // namespace masuwaku

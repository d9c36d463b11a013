#pragma once
// Characters of a UTF-8 text are Unicode code points: 𠮷 is one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace masuwaku {

// The code points of a text, each as its own UTF-8 string; nothing for malformed UTF-8.
std::optional<std::vector<std::string>> splitcodepoints(std::string_view text);

} // namespace masuwaku

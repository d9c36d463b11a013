#pragma once
// Whether the windows can be shown, asked before any window library is loaded. Qt would abort
// with a page of its own where no display answers.

#include <string>

namespace masuwaku {

// Empty when there is a display a person can see the windows on; otherwise the one line that
// says why not.
std::string displayproblem();

} // namespace masuwaku

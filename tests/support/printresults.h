#pragma once
// A print's result in words a test compares: "printed", "cancelled", "noprinter", or
// "failed: " and the reason the teacher reads.

#include "output/printjob.h"

#include <string>

namespace masuwaku::testing {

inline std::string said(const printresult& result) {
    if (!result) {
        return "failed: " + result.message();
    }
    switch (*result) {
    case printoutcome::printed:
        return "printed";
    case printoutcome::cancelled:
        return "cancelled";
    case printoutcome::noprinter:
        return "noprinter";
    }
    return "unknown";
}

} // namespace masuwaku::testing

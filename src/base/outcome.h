#pragma once
// What an operation that can fail gives back: its value, or why not. One shape for every layer,
// so that a failure is never a bare bool that lost its reason. The message says it in the words of
// the front end it is made for; a failure of drawing or of making an export's files carries its
// code and data as well (its message, if any, English), for the windows and the page to say it in
// Japanese.

#include <optional>
#include <string>
#include <utility>

namespace masuwaku {

// Why a sheet was not drawn, or an export's files not made.
enum class outputfault {
    none,      // the message alone says it
    cellside,  // the sheet has no grid: the cell side (given) is outside low..high
    format,    // the fixed layout has no format of (given) characters
    nosheet,   // a set of no sheet
    pdfstart,  // the PDF writer did not start
    pdfpage,   // the PDF writer did not start page (page)
    pdffinish, // the PDF writer did not finish
    memory,    // no memory for the picture of page (page)
    pngwriter, // the PNG writer failed on page (page)
    thrown,    // drawing page (page) threw; detail: what it said
};

struct outputproblem {
    outputfault code = outputfault::none;
    int page = 0; // the page of the set, from 1; 0 for none
    int given = 0;
    int low = 0;
    int high = 0;
    std::string detail = {};
    explicit operator bool() const { return code != outputfault::none; }
    bool operator==(const outputproblem&) const = default;
};

struct failure {
    explicit failure(std::string message, outputproblem problem = {})
        : message(std::move(message)), problem(std::move(problem)) {}
    std::string message;
    outputproblem problem;
};

template <typename T> class outcome {
public:
    outcome(T value) : held(std::move(value)) {}
    outcome(failure why) : why(std::move(why)) {}

    explicit operator bool() const { return held.has_value(); }
    bool ok() const { return held.has_value(); }
    const T& value() const& { return *held; }
    T& value() & { return *held; }
    T&& value() && { return std::move(*held); }
    const T& operator*() const& { return *held; }
    const T* operator->() const { return &*held; }
    const std::string& message() const { return why.message; }
    const outputproblem& problem() const { return why.problem; }
    // The failure as it came, to pass up unchanged.
    const failure& reason() const { return why; }

private:
    std::optional<T> held;
    failure why{std::string()};
};

template <> class outcome<void> {
public:
    outcome() = default;
    outcome(failure why) : failed(true), why(std::move(why)) {}

    explicit operator bool() const { return !failed; }
    bool ok() const { return !failed; }
    const std::string& message() const { return why.message; }
    const outputproblem& problem() const { return why.problem; }
    const failure& reason() const { return why; }

private:
    bool failed = false;
    failure why{std::string()};
};

} // namespace masuwaku

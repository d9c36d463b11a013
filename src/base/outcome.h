#pragma once
// What an operation that can fail gives back: its value, or the message that says why not.
// One shape for every layer, so that a failure is never a bare bool that lost its reason.

#include <optional>
#include <string>
#include <utility>

namespace masuwaku {

struct failure {
    std::string message;
};

template <typename T> class outcome {
public:
    outcome(T value) : held(std::move(value)) {}
    outcome(failure why) : why(std::move(why.message)) {}

    explicit operator bool() const { return held.has_value(); }
    bool ok() const { return held.has_value(); }
    const T& value() const& { return *held; }
    T& value() & { return *held; }
    T&& value() && { return std::move(*held); }
    const T& operator*() const& { return *held; }
    const T* operator->() const { return &*held; }
    const std::string& message() const { return why; }

private:
    std::optional<T> held;
    std::string why;
};

template <> class outcome<void> {
public:
    outcome() = default;
    outcome(failure why) : failed(true), why(std::move(why.message)) {}

    explicit operator bool() const { return !failed; }
    bool ok() const { return !failed; }
    const std::string& message() const { return why; }

private:
    bool failed = false;
    std::string why;
};

} // namespace masuwaku

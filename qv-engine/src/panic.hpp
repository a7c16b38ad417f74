// Broken invariants stop the current thread of work through a panic: an
// exception carrying the message and where it was raised. It is caught at
// every thread entry and in the self-test's guard; failures that callers are
// meant to handle are returned as values instead.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace qv {

class Panic : public std::runtime_error {
public:
    Panic(std::string message, std::source_location where)
        : std::runtime_error(message), where_(where) {}
    const std::source_location& where() const { return where_; }

private:
    std::source_location where_;
};

[[noreturn]] void panic(std::string message,
                        std::source_location where = std::source_location::current());

}  // namespace qv

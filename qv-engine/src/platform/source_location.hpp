// std::source_location for clang 14. libstdc++ 12 declares it only when the
// compiler has __builtin_source_location, which clang gained in version 15;
// here the same record is made from the older builtins, so that panics name
// their place under both compilers (and both sanitizer builds). The build
// puts this file before every source when compiling with clang 14; with any
// other compiler it only includes <source_location>.
#pragma once

#include <source_location>

#if defined(__clang__) && !__has_builtin(__builtin_source_location)
#include <cstdint>

namespace std {

struct source_location {
    static constexpr source_location current(std::uint_least32_t line = __builtin_LINE(),
                                             std::uint_least32_t column = __builtin_COLUMN(),
                                             const char* file = __builtin_FILE(),
                                             const char* function = __builtin_FUNCTION()) noexcept {
        source_location where;
        where.line_ = line;
        where.column_ = column;
        where.file_ = file;
        where.function_ = function;
        return where;
    }

    constexpr source_location() noexcept = default;
    constexpr std::uint_least32_t line() const noexcept { return line_; }
    constexpr std::uint_least32_t column() const noexcept { return column_; }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }

private:
    std::uint_least32_t line_ = 0;
    std::uint_least32_t column_ = 0;
    const char* file_ = "";
    const char* function_ = "";
};

}  // namespace std
#endif

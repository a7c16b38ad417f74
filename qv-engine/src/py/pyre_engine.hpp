// The PCRE2 side of the regular-expression module, shared by its source files:
// one run of the engine with the thread's match limit, and the helpers that
// turn its results into spans.
#pragma once

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "qv-engine/src/py/pyre.hpp"

namespace qv {

// Backtracking steps after which a match gives up.
inline constexpr std::uint32_t kRegexMatchLimit = 1000000;

// Other "re.error: {}" with `message`.
PyError regex_error(std::string_view message);
// The engine's message for an error code.
std::string regex_engine_message(int code);

// Runs the pattern over one subject, reusing its match data between calls
// and checking the subject's UTF-8 only on the first run.
class RegexRunner {
public:
    RegexRunner(const PyPattern& pattern, std::string_view subject);
    ~RegexRunner();
    RegexRunner(const RegexRunner&) = delete;
    RegexRunner& operator=(const RegexRunner&) = delete;

    // One match from byte `start` with the match-time `options` (ANCHORED,
    // ENDANCHORED): true with the spans in `found`, false when nothing
    // matches, or the engine's error.
    PyResultOf<bool> run(std::size_t start, std::uint32_t options, ReGroups& found);

private:
    const PyPattern& pattern_;
    std::string_view subject_;
    pcre2_match_data* data_;
    bool checked_ = false;
};

}  // namespace qv

// Regular expressions of the value runtime: compiled patterns (kind Pattern)
// and matches (kind Match) with the operations of the dialect's `re` module.
//
// [SECTION] Bodies
// [SECTION] Compiling
// [SECTION] Matching and collecting
// [SECTION] findall, split, sub
// [SECTION] Match methods
// [SECTION] Pattern methods
//
// Patterns are written in the dialect's syntax, translated (pyre_translate)
// and compiled by PCRE2 with UTF and Unicode properties on. One compiled
// program serves all four uses: the anchored forms of match, fullmatch and a
// fullmatch from a later start are match-time options (ANCHORED,
// ENDANCHORED), so nothing is compiled at match time and the translated text
// is never wrapped (a trailing comment in verbose mode would swallow a wrapper).
//
// The engine gives up after 1,000,000 backtracking steps; every operation
// then fails with Other "re.error: match limit exceeded".
//
// Positions handed in and out count characters (code points); a match keeps
// its group spans as byte offsets into its subject.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qv-engine/src/py/value.hpp"

struct pcre2_real_code_8;

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Bodies
// ---------------------------------------------------------------------------

// The body of a Pattern value: shared and never changed.
struct PyPattern : PyOpaqueBox {
    pcre2_real_code_8* code = nullptr;  // the translated pattern
    std::string text;                    // the pattern as it was given
    // (name, group number) of each named group, in group-number order.
    std::vector<std::pair<std::string, std::uint32_t>> named_groups;
    std::uint32_t group_count = 0;       // capturing groups, group 0 not counted

    ~PyPattern() override;
    std::string repr_text() const override;  // re.compile('...')
};

// One group of one match: byte offsets into the subject.
struct ReSpan {
    bool present = false;
    std::size_t start = 0;
    std::size_t end = 0;
};

// Groups 0 to the group count of one match.
using ReGroups = std::vector<ReSpan>;

// The body of a Match value: shared and never changed.
struct PyMatch : PyOpaqueBox {
    ReGroups groups;
    PyValue pattern;  // the Pattern, for its named groups
    PyValue subject;  // the Str that was matched

    const PyPattern& pattern_body() const { return pattern.body<PyPattern>(); }
    std::string_view subject_text() const { return subject.as_str(); }
    std::string_view group_text(std::size_t group) const;
    std::string repr_text() const override;  // <re.Match object; span=(s, e), match='...'>
};

// ---------------------------------------------------------------------------
// [SECTION] Compiling
// ---------------------------------------------------------------------------

// The Pattern of a text, from the thread's cache or freshly compiled (and then
// cached). A pattern that does not translate or compile fails with Other
// "re.error: {}" holding the engine's message; failures are not cached.
PyResult compile_regex(std::string_view pattern);

// ---------------------------------------------------------------------------
// [SECTION] Matching and collecting
// ---------------------------------------------------------------------------

// "match", "search" or (any other name) "fullmatch" of `subject` (a Str) from
// the character position `start`: a Match, None, or an Other error.
PyResult re_match_op(const PyValue& pattern, std::string_view op, const PyValue& subject,
                     std::int64_t start);

// Every successive match of the pattern in `subject`, searched from the
// beginning: after an empty match the search moves on one character, and an
// empty match right where the previous match ended is skipped.
PyResultOf<std::vector<ReGroups>> re_collect_matches(const PyValue& pattern,
                                                     std::string_view subject);

// A Match value for groups found in the Str `subject`.
PyValue match_value_new(const PyValue& pattern, const PyValue& subject, ReGroups groups);

// ---------------------------------------------------------------------------
// [SECTION] findall, split, sub
// ---------------------------------------------------------------------------

// List of the whole matches (no groups), of group 1 (one group) or of tuples
// of groups 1..n; a group that did not take part gives the empty text.
PyResult re_findall(const PyValue& pattern, std::string_view subject, std::int64_t start);

// The pieces between matches, each followed by the texts of the groups (None
// for a group that did not take part); `max_split` 0 or below splits at every
// match.
PyResult re_split(const PyValue& pattern, std::string_view subject, std::int64_t max_split);

// Every match replaced: `repl` is a template Str (\1, \g<name>, \n ...) or a
// Function given the Match, whose result goes in by its str form. Any other
// repl fails with Type "repl must be a str or a function", but only when
// something matched.
PyResult re_sub(const PyValue& pattern, const PyValue& repl, const PyValue& subject);

// ---------------------------------------------------------------------------
// [SECTION] Match methods
// ---------------------------------------------------------------------------

// group, start, end, span, groups, groupdict; another name fails with
// Unsupported "Match.{}". A group argument that names no group fails with Index.
PyResult match_call_method(const PyValue& match, std::string_view name, const PyValue* args,
                           std::size_t count);

// The text of a group (Str name or Int number), None when it did not take
// part, Index for an unknown group.
PyResult match_group_value(const PyValue& match, const PyValue& group);

// ---------------------------------------------------------------------------
// [SECTION] Pattern methods
// ---------------------------------------------------------------------------

// sub, search, match, fullmatch, split, findall with their argument checks;
// another name fails with Unsupported "re.{}".
PyResult pattern_call_method(const PyValue& pattern, std::string_view name, const PyValue* args,
                             std::size_t count);

}  // namespace qv

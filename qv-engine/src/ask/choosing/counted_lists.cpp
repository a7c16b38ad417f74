#include "qv-engine/src/ask/choosing/counted_lists.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/placement/leftover_numbers.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

std::optional<std::size_t> count_at(const Token& t) {
    static constexpr std::string_view kWords[] = {"two",   "three", "four",   "five",    "six",      "seven",
                                                  "eight", "nine",  "ten",    "eleven",  "twelve",   "thirteen",
                                                  "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen",
                                                  "twenty"};
    if (t.kind == TokenKind::Number) {
        if (!std::isfinite(t.value) || t.value < 2.0 || t.value > 50.0 || t.value != std::floor(t.value) ||
            t.text.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(t.value);
    }
    for (std::size_t i = 0; i < std::size(kWords); ++i) {
        if (t.lower == kWords[i]) return i + 2;
    }
    return std::nullopt;
}

// A plural noun of things ("towns", "wards"), not a unit or a word of time.
bool counted_noun(const Token& t) {
    if (t.kind != TokenKind::Word || t.lower.size() < 4 || t.lower.back() != 's') return false;
    const std::string normal = normalize_word(t.lower);
    if (normal == t.lower || is_stop_word(normal)) return false;
    static constexpr std::string_view kNot[] = {"years", "days", "weeks", "months", "hours", "minutes", "seconds",
                                                "metres", "meters", "miles", "kilometres", "kilometers", "times",
                                                "degrees", "decimals", "places", "digits", "rows", "columns",
                                                "cells", "bins", "iterations", "steps"};
    return std::find(std::begin(kNot), std::end(kNot), t.lower) == std::end(kNot);
}

// The noun a count at k counts: "the 9 towns", "six wards", "nine rural towns".
std::optional<std::size_t> counted_noun_after(const std::vector<Token>& t, std::size_t k) {
    std::size_t noun = k + 1;
    if (noun >= t.size()) return std::nullopt;
    // a word of description, no joining word: "5 with semivariances" counts nothing
    if (noun + 1 < t.size() && t[noun].kind == TokenKind::Word && !is_stop_word(t[noun].lower) &&
        !counted_noun(t[noun]) && counted_noun(t[noun + 1])) {
        ++noun;
    }
    if (!counted_noun(t[noun])) return std::nullopt;
    return noun;
}

}  // namespace

void check_counted_lists(ValueReaderState& s, const ReaderContext& c) {
    std::vector<std::size_t> lengths;
    for (const NamedInput& read : s.candidate.inputs) {
        if (read.value.kind() != InputValue::Kind::Json) continue;
        const JsonValue& v = read.value.as_json();
        if (v.kind == JsonKind::Array && v.items.size() >= 2) lengths.push_back(v.items.size());
    }
    if (lengths.empty()) return;
    const std::vector<Token>& t = c.tokens;
    // the counts the question says, with what each counts
    std::vector<std::pair<std::size_t, std::string>> counts;
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        const std::optional<std::size_t> n = count_at(t[k]);
        const std::optional<std::size_t> noun = n ? counted_noun_after(t, k) : std::nullopt;
        if (noun) counts.emplace_back(*n, normalize_word(t[*noun].lower));
    }
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        const std::optional<std::size_t> n = count_at(t[k]);
        if (!n) continue;
        const std::optional<std::size_t> counted = counted_noun_after(t, k);
        if (!counted) continue;
        const std::size_t noun = *counted;
        // a count is weighed only against lists of the things it counts:
        // "3 field assistants" holds no value of any list
        if (counts_workers_or_gear(t[noun].lower)) continue;
        // a count the reading placed, or one of things an input names ("2 sites", "5 GPs"), is no count of the data
        if (t[k].kind == TokenKind::Number) {
            const bool set_aside = std::any_of(s.candidate.left_over.begin(), s.candidate.left_over.end(),
                                               [&](const LeftoverValue& v) { return v.set_aside && v.position == k; });
            if (!set_aside) continue;
        }
        // things a single input counts ("two sites" of p) are no count of the data
        const std::string normal = normalize_word(t[noun].lower);
        const bool names_count = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [&](const ProcedureInput& in) {
            return (in.type == "integer" || in.type == "number") && input_words(in).count(normal) != 0;
        });
        if (names_count) continue;
        // nor is a count the reading took as a value ("which two sites" beside p = 2)
        const bool read_as_value = std::any_of(s.candidate.inputs.begin(), s.candidate.inputs.end(), [&](const NamedInput& r) {
            return (r.value.kind() == InputValue::Kind::Integer && r.value.as_integer() == static_cast<std::int64_t>(*n)) ||
                   (r.value.kind() == InputValue::Kind::Float && r.value.as_float() == static_cast<double>(*n));
        });
        if (read_as_value) continue;
        // two things may be the lists themselves ("two polylines"); a count of a list's values holds
        if (*n < 3 || std::find(lengths.begin(), lengths.end(), *n) != lengths.end()) continue;
        // a list that another count names ("6 fields ... the 4 plots" beside
        // four values) holds the things of that count, not of this one
        const auto close = std::find_if(lengths.begin(), lengths.end(), [&](std::size_t l) {
            const bool named_otherwise = std::any_of(counts.begin(), counts.end(), [&](const auto& other) {
                return other.first == l && other.second != normal;
            });
            return !named_otherwise && (l > *n ? l - *n : *n - l) <= 2;
        });
        if (close == lengths.end()) continue;
        s.candidate.doubt.push_back("the question counts " + t[k].text + " " + t[noun].text + ", and the list read holds " +
                                    std::to_string(*close) + " values");
        return;
    }
}

}  // namespace qv

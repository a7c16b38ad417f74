/*
 * Scans the question for words that count own values in, and records a doubt on the candidate when
 * it finds them. The assumptions are tested first, and the tokens are read only when one of them
 * speaks of own values as excluded.
 */
#include "qv-engine/src/ask/placement/own_values.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace qv {

namespace {

constexpr std::size_t kReach = 6;

// Both strings must stand in one assumption; "own" in one and "excluded" in another do not count.
bool excludes_own_values(const Procedure& p) {
    return std::any_of(p.assumptions.begin(), p.assumptions.end(), [](const std::string& a) {
        return a.find("own") != std::string::npos && a.find("excluded") != std::string::npos;
    });
}

bool is_one_of(std::string_view w, std::span<const std::string_view> words) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

}  // namespace

void check_own_values(ValueReaderState& s, const ReaderContext& c) {
    static constexpr std::array<std::string_view, 11> kIn = {"count",   "counts", "counted", "include", "includes",
                                                              "included", "including", "too", "also", "well", "plus"};
    static constexpr std::array<std::string_view, 14> kOut = {"exclude", "excludes", "excluded", "excluding", "leave",
                                                               "leaving", "left",     "omit",     "omitted",   "without",
                                                               "not",   "don't",    "except",   "out"};
    if (!excludes_own_values(c.procedure)) return;
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].lower != "own" && t[k].lower != "itself" && t[k].lower != "self") continue;
        // The window is half open and cut at the ends of the question: at k = 2 of 5 tokens it
        // runs from 0 to 5.
        const std::size_t from = k > kReach ? k - kReach : 0, to = std::min(t.size(), k + kReach + 1);
        bool in = false, out = false;
        for (std::size_t j = from; j < to; ++j) {
            in = in || is_one_of(t[j].lower, kIn);
            out = out || is_one_of(t[j].lower, kOut);
        }
        // An excluding word outweighs a counting one: "own values are not counted" holds both
        // "not" and "counted" and raises no doubt.
        if (in && !out) {
            s.candidate.doubt.push_back("the question counts each unit's own values, which this capability leaves out");
            return;
        }
    }
}

}  // namespace qv

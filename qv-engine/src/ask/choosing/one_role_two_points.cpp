/*
 * Looks in a sentence for "from" followed by an "and" with at least two placed numbers on each
 * side, and adds one doubt quoting both halves. It relies on the use marks in s.used, so the
 * numbers must have been placed in inputs before it runs.
 */
#include "qv-engine/src/ask/choosing/one_role_two_points.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/placement/set_off_restatements.hpp"

namespace qv {

namespace {

// Two latitudes and two longitudes: two points, not a point and two
// standard parallels.
bool takes_two_points(const Procedure& p) {
    auto count = [&](std::string_view axis) {
        return std::count_if(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
            return in.type == "number" && in.symbol.starts_with(axis);
        });
    };
    // Inputs lat, lat_1, lat_2 and lon count three latitudes but one longitude, so they do not
    // qualify.
    return count("lat") >= 2 && count("lon") >= 2;
}

bool says_other_role(const Token& t) {
    return one_of(t.lower, {"to", "towards", "toward", "till", "until", "between", "->", "\u2192", "target", "into"});
}

std::size_t placed_numbers(const ValueReaderState& s, const std::vector<Token>& t, std::size_t begin, std::size_t end) {
    std::size_t n = 0;
    for (std::size_t k = begin; k < end && k < t.size() && k < s.used.size(); ++k) {
        // Numbers set aside as context do not count towards a point.
        n += t[k].kind == TokenKind::Number && s.used[k].use == TokenUse::Input ? 1 : 0;
    }
    return n;
}

}  // namespace

void check_one_role_two_points(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    if (!takes_two_points(c.procedure)) return;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].lower != "from") continue;
        std::size_t end = i + 1;
        while (end < t.size() && !is_sentence_mark(t[end])) ++end;
        // The search runs past the sentence to the last token, so a role named in a later sentence
        // also ends the check without a doubt.
        if (std::any_of(t.begin() + static_cast<std::ptrdiff_t>(i) + 1, t.end(), says_other_role)) return;
        for (std::size_t j = i + 1; j < end; ++j) {
            if (t[j].lower != "and") continue;
            // An "and" inside a point is passed over: in "from 46.5 and 7.9 and 46.6 and 8.0" the
            // first has one number before it and three after, the second has two on each side and
            // splits the points.
            if (placed_numbers(s, t, i + 1, j) < 2 || placed_numbers(s, t, j + 1, end) < 2) continue;
            std::size_t last = end;
            while (last > j + 1 && t[last - 1].kind == TokenKind::Symbol) --last;
            // Trailing symbols are trimmed from the second quoted point only.
            s.candidate.doubt.push_back("the question gives two points the one role 'from' ('" + span_text(t, i + 1, j) +
                                        "' and '" + span_text(t, j + 1, last) +
                                        "') and names no other role: say which is which");
            return;
        }
    }
}

}  // namespace qv

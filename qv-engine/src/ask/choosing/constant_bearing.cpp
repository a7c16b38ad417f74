/*
 * Raises a doubt where a question's bearing is not the one a rhumb-line capability gives. Nothing
 * happens unless some output's meaning speaks of a constant bearing. After that, a question that
 * asks for a bearing without naming the method is doubted at once, and one that names it is
 * searched for a word of one end or of the way back. A call adds one doubt at most.
 */
#include "qv-engine/src/ask/choosing/constant_bearing.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/choosing/named_variants.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

bool names_a_bearing(const std::string& w) {
    return w == "bearing" || w == "bearings" || w == "course" || w == "azimuth" || w == "heading";
}

bool names_an_end(const std::string& w) {
    static constexpr std::string_view kWords[] = {"initial", "final", "starting", "start", "departure", "arrival",
                                                  "forward", "back",  "reverse",  "return", "end", "outbound",
                                                  "inbound"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

}  // namespace

void check_constant_bearing(ValueReaderState& s, const ReaderContext& c) {
    const bool constant = std::any_of(c.procedure.outputs.begin(), c.procedure.outputs.end(), [](const ProcedureOutput& o) {
        return uni_lower(o.meaning).find("constant bearing") != std::string::npos;
    });
    if (!constant) return;
    const std::vector<Token>& t = c.tokens;
    // A bearing from one point to another, said with no word of the rhumb
    // line, is the initial azimuth of the geodesic: the constant bearing is
    // another value, given only when the rhumb line is named.
    const bool asks_bearing =
        std::any_of(t.begin(), t.end(), [](const Token& w) { return names_a_bearing(w.lower) || w.lower == "direction"; });
    // "direction" counts here but not in the scan below, which looks only for the words of
    // names_a_bearing. The scan is therefore reached when the method is named or no bearing is
    // asked.
    if (asks_bearing && !names_own_method(t, c.procedure.key)) {
        s.candidate.doubt.push_back(
            "the question asks for a bearing and does not name the rhumb line: a bearing from one point to another is "
            "the initial geodesic azimuth, which this capability does not compute");
        return;
    }
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (!names_a_bearing(t[k].lower)) continue;
        // Looks at the two tokens before the bearing word, so "initial true bearing" is caught as
        // well as "initial bearing". The test on k keeps the unsigned index from wrapping at the
        // start of the question.
        for (std::size_t b = k >= 2 ? k - 2 : 0; b < k; ++b) {
            if (!names_an_end(t[b].lower)) continue;
            s.candidate.doubt.push_back("the question asks for the " + t[b].lower + " " + t[k].lower +
                                        ", and a rhumb line keeps one bearing");
            return;
        }
    }
}

}  // namespace qv

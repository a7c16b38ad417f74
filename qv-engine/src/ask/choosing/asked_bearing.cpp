#include "qv-engine/src/ask/choosing/asked_bearing.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

bool names_a_bearing(const std::string& w) {
    return w == "azimuth" || w == "azimuths" || w == "bearing" || w == "bearings";
}

// Any direction or angle in a capability's text: its inputs or results may
// then be the bearing asked, and the words that choose between them decide.
bool text_holds_a_direction(const std::string& text) {
    static constexpr std::string_view kWords[] = {"azimuth",   "bearing",  "direction",   "aspect", "heading",
                                                  "course",    "angle",    "orientation", "rotation",
                                                  "convergence", "track"};
    const std::string lower = uni_lower(text);
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

bool holds_a_direction(const Procedure& p) {
    auto words_hold = [](const std::vector<std::string>& words) {
        return std::any_of(words.begin(), words.end(), text_holds_a_direction);
    };
    for (const ProcedureInput& in : p.inputs) {
        if (text_holds_a_direction(in.symbol + " " + in.meaning + " " + in.reading) || words_hold(in.words)) return true;
    }
    for (const ProcedureOutput& out : p.outputs) {
        if (text_holds_a_direction(out.symbol + " " + out.meaning + " " + out.reading) || words_hold(out.words)) return true;
    }
    return text_holds_a_direction(p.name);
}

}  // namespace

void check_asked_bearing(ValueReaderState& s, const ReaderContext& c) {
    const auto asked = std::find_if(c.tokens.begin(), c.tokens.end(), [](const Token& t) { return names_a_bearing(t.lower); });
    if (asked == c.tokens.end() || holds_a_direction(c.procedure)) return;
    s.candidate.doubt.push_back("the question names " + std::string(asked->lower.starts_with("a") ? "an " : "a ") +
                                asked->lower + ", and this capability has no direction among its inputs or results");
}

}  // namespace qv

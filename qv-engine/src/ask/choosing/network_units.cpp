#include "qv-engine/src/ask/choosing/network_units.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/notation/pasted_edges.hpp"

namespace qv {

namespace {

// The unit of length or time a word names; a letter alone ("m", "s", "h")
// may be a label of the story, and names none.
std::string unit_named(const Token& t) {
    if (t.kind != TokenKind::Word || t.lower.size() < 2) return {};
    return network_unit_name(t.lower);
}

}  // namespace

void check_network_result_unit(ValueReaderState& s, const ReaderContext& c) {
    const bool network = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                                     [](const ProcedureInput& in) { return in.type == "edges"; });
    if (!network) return;
    const std::vector<Token>& tokens = c.tokens;
    std::size_t last_number = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List) last_number = k;
    }
    // the unit of the lengths: said of the edges ("Roads (miles)", "lengths in km") before the data ends
    std::string lengths = s.edge_unit;
    for (std::size_t k = 1; k + 1 < tokens.size() && k < last_number && lengths.empty(); ++k) {
        const bool bracketed = tokens[k - 1].text == "(" && tokens[k + 1].text == ")";
        if (bracketed || tokens[k - 1].lower == "in") lengths = unit_named(tokens[k]);
    }
    if (lengths.empty()) return;
    // the unit the result is asked in: "in km" after the data, "how many minutes"
    std::string asked;
    for (std::size_t k = last_number + 1; k + 1 < tokens.size(); ++k) {
        if (tokens[k].lower == "in") {
            if (std::string u = unit_named(tokens[k + 1]); !u.empty()) asked = u;
        }
    }
    for (const std::string& w : asked_unit_words(tokens)) {
        if (std::string u = network_unit_name(w); !u.empty() && w.size() >= 2) asked = u;
    }
    if (asked.empty() || asked == lengths) return;
    s.candidate.doubt.push_back("the question asks for the result in " + asked + ", and the network's lengths are in " +
                                lengths);
}

}  // namespace qv

/*
 * Accepts a central meridian of 0 stated in the question when an input's meaning says the
 * procedure already fixes it there. The tokens are marked as read and an entry for the answer is
 * recorded, but no input is filled.
 */
#include "qv-engine/src/ask/placement/fixed_meridian.hpp"

#include <algorithm>

#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// The input whose meaning fixes the central meridian at 0, when no input
// takes a meridian.
const ProcedureInput* fixing_input(const Procedure& p) {
    const ProcedureInput* fixing = nullptr;
    for (const ProcedureInput& in : p.inputs) {
        const std::string meaning = uni_lower(in.meaning);
        // An input that takes a meridian rules this reading out, even if a fixing input was found
        // before it.
        if (in.symbol == "lon0" || meaning.rfind("central meridian", 0) == 0) return nullptr;
        if (meaning.find("central meridian 0") != std::string::npos) fixing = &in;
    }
    return fixing;
}

bool is_degree_mark(std::string_view t) { return t == "\u00b0" || t == "\u00ba"; }

}  // namespace

void read_fixed_central_meridian(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* fixing = fixing_input(c.procedure);
    if (!fixing) return;
    const std::vector<Token>& t = c.tokens;
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i].lower != "central" || t[i + 1].lower != "meridian") continue;
        std::size_t k = i + 2;
        if (t[k].text == "=" || t[k].text == ":" || t[k].lower == "at" || t[k].lower == "is") ++k;
        // A meridian other than 0 is left unmarked, and the search goes on to a later mention.
        if (k >= t.size() || t[k].kind != TokenKind::Number || s.used[k] || t[k].value != 0.0) continue;
        std::size_t end = k + 1;
        if (end < t.size() && is_degree_mark(t[end].text)) ++end;
        // "0 E" or "0° W": either side of Greenwich is Greenwich
        if (end < t.size() && (t[end].text == "E" || t[end].text == "W")) ++end;
        // For "central meridian = 0 ° E" in six tokens, k is 3 and end is 6, so the label, the
        // sign and the mark are all read with the number.
        for (std::size_t j = i; j < end; ++j) s.used[j] = TokenUse::Input;
        s.candidate.unused.push_back(
            {fixing->symbol, std::string(kAgreedCentralMeridian), "the central meridian 0 that the question states is this capability's own"});
        return;
    }
}

}  // namespace qv

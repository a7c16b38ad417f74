#include "qv-engine/src/ask/placement/system_names.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// A projection whose definition a question can write out: it takes its
// parameters (a false easting, standard parallels, a scale factor) as inputs.
bool takes_definition(const Procedure& p) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [](const ProcedureInput& in) {
        return in.symbol == "FE" || in.symbol == "lat1" || in.symbol == "k0";
    });
}

// An input a system's name could give: a zone, or any whole number.
bool named_by_system(const ProcedureInput& in) {
    return in.type == "integer" || in.symbol.find("zone") != std::string::npos ||
           uni_lower(in.meaning).find("zone") != std::string::npos;
}

bool capitalised(const Token& t) {
    return t.kind == TokenKind::Word && t.text.size() >= 2 && t.text[0] >= 'A' && t.text[0] <= 'Z' && !is_stop_word(t.lower);
}

}  // namespace

void set_aside_defined_system_names(ValueReaderState& s, const ReaderContext& c) {
    const Procedure& p = c.procedure;
    if (!takes_definition(p) || !s.candidate.needs.empty() || !s.candidate.assumed.empty()) return;
    for (const ProcedureInput& in : p.inputs) {
        const bool read = std::any_of(s.candidate.inputs.begin(), s.candidate.inputs.end(),
                                      [&](const NamedInput& r) { return r.name == in.symbol; });
        if (!read || named_by_system(in)) return;
    }
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 1; k + 1 < t.size(); ++k) {
        if (t[k].kind != TokenKind::Number || s.used[k] || t[k].value < 0.0 || t[k].value != std::trunc(t[k].value)) continue;
        // the name right before it, "zone" between or not, and the bracket of its datum or code after it
        if (t[k + 1].text != "(") continue;
        std::size_t j = k - 1;
        if (t[j].lower == "zone" && j > 0) --j;
        if (!capitalised(t[j]) || (j > 0 && !capitalised(t[j - 1]) && t[j - 1].lower != "in" && t[j - 1].lower != "the")) {
            continue;
        }
        s.used[k] = TokenUse::SetAside;
        const std::string kind(kDefinedSystemName);
        // the number reader may have counted it as a value no input took
        auto left = std::find_if(s.candidate.left_over.begin(), s.candidate.left_over.end(),
                                 [&](const LeftoverValue& v) { return v.position == k; });
        if (left == s.candidate.left_over.end()) {
            leave_unplaced(s.candidate, {k, t[k].text, kind, true, true});
        } else if (!left->set_aside) {
            left->set_aside = left->named = true;
            left->kind = kind;
            if (s.candidate.unread > 0) --s.candidate.unread;
        }
    }
}

}  // namespace qv

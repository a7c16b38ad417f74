#include "qv-engine/src/ask/placement/result_ranges.hpp"

#include <cmath>
#include <string>

namespace qv {

namespace {

// How many words before the bracket may name the result: "hillshade value (".
constexpr std::size_t kNameReach = 2;

bool is_range_mark(const Token& t) { return t.text == "-" || t.text == "\u2013" || t.lower == "to"; }

// Whether the whole number `bound` stands in the text as a number of its own.
bool states_number(std::string_view text, double bound) {
    const std::string digits = std::to_string(static_cast<long long>(bound));
    for (std::size_t at = text.find(digits); at != std::string_view::npos; at = text.find(digits, at + 1)) {
        const auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
        const bool alone = (at == 0 || (!digit(at - 1) && text[at - 1] != '.')) && !digit(at + digits.size()) &&
                           !(at + digits.size() < text.size() && text[at + digits.size()] == '.' && digit(at + digits.size() + 1));
        if (alone) return true;
    }
    return false;
}

// The output a few words before `open` name by its symbol ("hillshade").
const ProcedureOutput* named_output(const std::vector<Token>& tokens, std::size_t open, const Procedure& p) {
    for (std::size_t k = open, seen = 0; k-- > 0 && seen < kNameReach; ++seen) {
        if (tokens[k].kind != TokenKind::Word) return nullptr;
        const std::string w = normalize_word(tokens[k].lower);
        for (const ProcedureOutput& out : p.outputs) {
            if (normalize_word(uni_lower(out.symbol)) == w) return &out;
        }
    }
    return nullptr;
}

}  // namespace

void set_aside_result_ranges(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t open = 0; open + 3 < t.size(); ++open) {
        if (t[open].text != "(") continue;
        const std::size_t a = open + 1;
        std::size_t b = a + 1;
        if (t[a].kind != TokenKind::Number || t[a].value != 0.0) continue;
        if (b < t.size() && is_range_mark(t[b])) ++b;
        if (b >= t.size() || t[b].kind != TokenKind::Number) continue;
        const double bound = std::fabs(t[b].value);
        if (!(bound > 0.0) || bound != std::trunc(bound) || bound > 1e9) continue;
        // the range ends its bracket or its first part: "(0-255)", "(0-255, not rounded)"
        if (b + 1 >= t.size() || (t[b + 1].text != ")" && t[b + 1].text != "," && t[b + 1].text != ";")) continue;
        const ProcedureOutput* out = named_output(t, open, c.procedure);
        if (!out || !states_number(out->meaning, bound) || s.used[a] || s.used[b]) continue;
        for (std::size_t k = a; k <= b; ++k) s.used[k] = TokenUse::SetAside;
        leave_unplaced(s.candidate, {a, t[a].text + "-" + t[b].text.substr(t[b].text.front() == '-' ? 1 : 0),
                                     "the scale of " + out->symbol, true, true});
    }
}

}  // namespace qv

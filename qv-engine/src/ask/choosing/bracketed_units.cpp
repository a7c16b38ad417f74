#include "qv-engine/src/ask/choosing/bracketed_units.hpp"

#include <string>

#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// The most words a unit in brackets is weighed with.
constexpr std::size_t kUnitWords = 4;

// The input's own words of what it is measured in: its meaning and words.
WordSet unit_words_of(const ProcedureInput& in) {
    WordSet out = own_label_words(in);
    insert_content_words(out, in.meaning);
    for (const std::string& row : in.words) insert_content_words(out, row);
    return out;
}

}  // namespace

void check_bracketed_units(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 0; k + 3 < t.size() && k < s.used.size(); ++k) {
        if (t[k].kind != TokenKind::Number || s.used[k].use != TokenUse::Input || s.pasted[k]) continue;
        if (t[k + 1].text != "(" || t[k + 2].lower != "in") continue;
        // "210, 250, 230 (in thousands)": said of a whole run, read with it
        if (k >= 2 && t[k - 1].text == "," && t[k - 2].kind == TokenKind::Number) continue;
        std::size_t end = k + 3;
        std::string unit;
        std::string written;
        while (end < t.size() && end < k + 3 + kUnitWords && t[end].kind == TokenKind::Word && !s.used[end]) {
            unit += (unit.empty() ? "" : " ") + t[end].lower;
            written += (written.empty() ? "" : " ") + t[end].text;
            ++end;
        }
        if (unit.empty() || end >= t.size() || t[end].text != ")") continue;
        if (parse_unit(unit) || parse_unit(t[k + 3].text)) continue;
        // an input's own unit, as the capability words it ("(in coordinate units)")
        bool own = false;
        for (const ProcedureInput& in : c.procedure.inputs) {
            const WordSet words = unit_words_of(in);
            bool all = true;
            for (std::size_t w = k + 3; w < end && all; ++w) {
                const std::string n = normalize_word(t[w].lower);
                all = is_stop_word(n) || words.count(n) != 0;
            }
            own = own || all;
        }
        if (own) continue;
        s.candidate.doubt.push_back("'" + written + "' is said as the unit of " + t[k].text +
                                    ", and is not a unit this program knows");
        return;
    }
}

}  // namespace qv

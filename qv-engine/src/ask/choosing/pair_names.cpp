#include "qv-engine/src/ask/choosing/pair_names.hpp"

#include <string>

#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/notation/paste_keys.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

void check_pair_names(ValueReaderState& s, const ReaderContext& c) {
    WordSet names;
    for (const ProcedureInput& in : c.procedure.inputs) {
        names.insert(normalize_word(uni_lower(in.symbol)));
        for (const std::string& w : content_words(in.meaning)) names.insert(w);
    }
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t i = 0; i + 5 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::List || s.pasted[i]) continue;
        const std::size_t o = i + 1;
        if (tokens[o].text != "(" || tokens[o + 2].text != "," || tokens[o + 4].text != ")") continue;
        const Token& a = tokens[o + 1];
        const Token& b = tokens[o + 3];
        if (a.kind != TokenKind::Word || b.kind != TokenKind::Word) continue;
        // "(km, projected)" says the unit of a pair's numbers and that they
        // are of a plane, no names of them: the unit is the unit readers' to
        // weigh. Any other word beside a unit ("(km, geographic)") is doubted.
        const auto unit_at = [&](std::size_t k) {
            std::optional<UnitReading> u = read_unit_tokens(tokens, k - 1);
            return u && u->token_count == 1;
        };
        const auto plane_word = [](const Token& t) { return is_key_of(t.lower, KeyClass::PlaneWord); };
        if ((unit_at(o + 1) && (plane_word(b) || unit_at(o + 3))) || (unit_at(o + 3) && plane_word(a))) continue;
        // the word beside a unit is the one the doubt names
        const bool unit_first = unit_at(o + 1);
        for (const Token* t : {unit_first ? &b : &a, unit_first ? &a : &b}) {
            if (names.count(normalize_word(t->lower))) continue;
            s.candidate.doubt.push_back("the pair " + tokens[i].text + " is named (" + a.text + ", " + b.text +
                                        "), and '" + t->text + "' names no input of this capability");
            return;
        }
    }
}

}  // namespace qv

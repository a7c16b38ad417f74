#include "qv-engine/src/ask/choosing/pair_names.hpp"

#include <string>

#include "qv-engine/src/ask/reader/reader_base.hpp"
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
        for (const Token* t : {&a, &b}) {
            if (names.count(normalize_word(t->lower))) continue;
            s.candidate.doubt.push_back("the pair " + tokens[i].text + " is named (" + a.text + ", " + b.text +
                                        "), and '" + t->text + "' names no input of this capability");
            return;
        }
    }
}

}  // namespace qv

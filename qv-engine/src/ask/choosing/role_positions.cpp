#include "qv-engine/src/ask/choosing/role_positions.hpp"

#include <string>

#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

bool names_far_end(std::string_view w) { return one_of(w, {"last", "final", "end", "far", "farthest", "furthest"}); }

// The roles an input's meaning places at the start of a list: the word in
// brackets after "starting at" ("starting at 0 (the observer)").
WordSet roles_at_start(const Procedure& p) {
    WordSet roles;
    for (const ProcedureInput& in : p.inputs) {
        const std::vector<Token> t = tokenize_text(in.meaning);
        for (std::size_t i = 0; i + 1 < t.size(); ++i) {
            if (t[i].lower != "starting" || t[i + 1].lower != "at") continue;
            for (std::size_t k = i + 2; k < t.size() && t[k].text != ")"; ++k) {
                if (t[k].kind == TokenKind::Word && !is_stop_word(t[k].lower)) roles.insert(normalize_word(t[k].lower));
            }
        }
    }
    return roles;
}

}  // namespace

void check_role_positions(ValueReaderState& s, const ReaderContext& c) {
    const WordSet roles = roles_at_start(c.procedure);
    if (roles.empty()) return;
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || !roles.count(normalize_word(tokens[i].lower))) continue;
        // "the observer is at the last point", "observer at the far end"
        std::size_t k = i + 1;
        if (k < tokens.size() && one_of(tokens[k].lower, {"is", "stands", "sits", "was"})) ++k;
        if (k >= tokens.size() || tokens[k].lower != "at") continue;
        ++k;
        if (k < tokens.size() && tokens[k].lower == "the") ++k;
        if (k >= tokens.size() || !names_far_end(tokens[k].lower)) continue;
        s.candidate.doubt.push_back("the question places the " + tokens[i].text + " at the " + tokens[k].text +
                                    " end, and this capability reads it at the start");
        return;
    }
}

}  // namespace qv

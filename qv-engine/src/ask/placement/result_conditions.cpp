/*
 * Removes words from a number's context when they name something other than that number: results
 * written before "at", or the procedure's own name repeated in brackets. Both functions first
 * collect the words and erase only once the whole stretch qualifies, so one foreign word leaves
 * the context unchanged.
 */
#include "qv-engine/src/ask/placement/result_conditions.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/text/unicode.hpp"

namespace qv {

void drop_result_words_before_at(std::vector<ContextWord>& context, std::size_t position, const Procedure& p,
                                 const std::vector<Token>& tokens) {
    if (position < 2 || tokens[position - 1].lower != "at") return;
    // the words of the results' symbols and meanings
    WordSet results;
    for (const ProcedureOutput& out : p.outputs) {
        results.insert(normalize_word(uni_lower(out.symbol)));
        insert_content_words(results, out.meaning);
    }
    // the words right before "at", back to the clause's start: each a result's
    WordSet named;
    // Looks back over at most four tokens, stop words included: for a number at position 6, tokens
    // 4 down to 1. A token that is not a word ends the clause.
    for (std::size_t k = position - 1; k-- > 0 && position - 1 - k <= 4;) {
        const Token& t = tokens[k];
        if (t.kind != TokenKind::Word) break;
        const std::string w = normalize_word(t.lower);
        if (is_stop_word(w)) continue;
        if (!results.count(w)) return;
        named.insert(w);
    }
    if (named.empty()) return;
    std::erase_if(context, [&](const ContextWord& cw) { return named.count(cw.word) != 0; });
}

void drop_method_words_in_brackets(std::vector<ContextWord>& context, std::size_t after, const Procedure& p,
                                   const std::vector<Token>& tokens) {
    if (after >= tokens.size() || tokens[after].text != "(") return;
    WordSet name;
    insert_content_words(name, p.name);
    WordSet said;
    // A number or other non-word inside the brackets means they may hold more than a name, so
    // nothing is dropped.
    for (std::size_t k = after + 1; k < tokens.size() && tokens[k].text != ")"; ++k) {
        if (tokens[k].kind != TokenKind::Word) return;
        const std::string w = normalize_word(tokens[k].lower);
        if (is_stop_word(w)) continue;
        if (!name.count(w)) return;
        said.insert(w);
    }
    std::erase_if(context, [&](const ContextWord& cw) { return said.count(cw.word) != 0; });
}

}  // namespace qv

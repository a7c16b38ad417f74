#include "qv-engine/src/ask/choosing/asked_how_names.hpp"

#include "qv-engine/src/ask/choosing/named_results.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

std::vector<std::string> own_result_asked_how(const Procedure& p, const std::vector<Token>& tokens) {
    for (std::size_t i = 0; i + 4 < tokens.size(); ++i) {
        if (tokens[i].lower != "how" || tokens[i + 1].kind != TokenKind::Word ||
            !one_of(tokens[i + 2].lower, {"is", "are", "was", "were"}) || tokens[i + 3].lower != "the") {
            continue;
        }
        // "How many hectares is that, and how long is the perimeter?": a
        // result asked after another in its sentence is the second asked
        bool second = false;
        for (std::size_t j = i; j > 0 && !is_sentence_mark(tokens[j - 1]); --j) {
            second = second || one_of(tokens[j - 1].lower, {"and", "what", "which", "how", "where", "plus", "also"});
        }
        if (second) continue;
        std::vector<std::string> words;
        std::size_t k = i + 4;
        for (; k < tokens.size() && tokens[k].kind == TokenKind::Word && words.size() < 5; ++k) {
            if (is_stop_word(tokens[k].lower) || is_phrase_break_word(tokens[k].lower)) break;
            words.push_back(without_apostrophes(tokens[k].lower));
        }
        // the thing closes its sentence: "how long is the flight from A" asks no result by name
        if (words.empty() || (k < tokens.size() && !is_sentence_mark(tokens[k]))) continue;
        const std::vector<std::string> said = result_naming_words(words);
        if (said.empty()) continue;
        if (result_named_exactly(p, words)) return words;
        const ProcedureOutput* held = nullptr;
        std::size_t holding = 0;
        for (const ProcedureOutput& out : p.outputs) {
            if (!own_name_holds(out, said)) continue;
            held = &out;
            ++holding;
        }
        if (holding == 1 && held) return words;
    }
    return {};
}

}  // namespace qv

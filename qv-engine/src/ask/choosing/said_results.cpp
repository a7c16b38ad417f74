#include "qv-engine/src/ask/choosing/said_results.hpp"

#include <optional>

#include "qv-engine/src/ask/choosing/target_output.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

std::string result_said_or_main(const Procedure& p, const std::vector<Token>& tokens) {
    WordSet inputs;
    for (const ProcedureInput& in : p.inputs) {
        insert_content_words(inputs, in.meaning);
        insert_symbol_and_pieces(inputs, in.symbol);
    }
    std::optional<std::string> found;
    for (const std::string& said : question_words(tokens)) {
        const std::string w = normalize_word(said);
        const std::string word = everyday_result_word(p, w).value_or(w);
        if (word.size() < 3 || inputs.count(word) || inputs.count(w)) continue;
        for (const ProcedureOutput& out : p.outputs) {
            WordSet own;
            insert_content_words(own, out.meaning);
            insert_symbol_and_pieces(own, out.symbol);
            if (!own.count(word)) continue;
            if (found && *found != out.symbol) return p.primary;
            found = out.symbol;
        }
    }
    return found.value_or(p.primary);
}

}  // namespace qv

#include "qv-engine/src/ask/choosing/said_results.hpp"

#include <optional>

#include "qv-engine/src/ask/choosing/target_output.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

std::string result_said_or_main(const Procedure& p, const std::vector<Token>& tokens) {
    WordSet inputs;
    for (const ProcedureInput& in : p.inputs) {
        insert_content_words(inputs, in.meaning);
        insert_symbol_and_pieces(inputs, in.symbol);
    }
    std::optional<std::string> found;
    auto take = [&](const ProcedureOutput& out) {
        if (found && *found != out.symbol) return false;
        found = out.symbol;
        return true;
    };
    for (const std::string& said : question_words(tokens)) {
        const std::string w = normalize_word(said);
        const std::string word = everyday_result_word(p, w).value_or(w);
        for (const ProcedureOutput& out : p.outputs) {
            // a result's symbol said whole ("x", "k", "omega"), or the head
            // of its meaning ("length" of "length of the geodesic"), not the
            // words of what it is of ("geodesic", "polygon") nor a piece of
            // a symbol ("weighted" of "weighted_std_distance")
            bool names = normalize_word(uni_lower(out.symbol)) == w;
            if (!names && word.size() >= 3 && !inputs.count(word) && !inputs.count(w)) {
                const std::vector<Token> meaning = tokenize_text(reader_text(out));
                const std::vector<std::string> head = read_name_phrase(meaning, 0, meaning.size()).head;
                names = !head.empty() && normalize_word(head.back()) == word;
            }
            if (names && !take(out)) return p.primary;
        }
    }
    return found.value_or(p.primary);
}

}  // namespace qv

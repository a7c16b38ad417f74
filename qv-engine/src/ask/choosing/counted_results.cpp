#include "qv-engine/src/ask/choosing/counted_results.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// The noun that "how many" counts ("how many cells"), or nothing where the
// question asks no count or asks a measure ("how many metres", "how many km2").
std::optional<std::string> counted_noun(const std::vector<Token>& tokens) {
    for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
        if (tokens[i].lower != "many" || tokens[i - 1].lower != "how") continue;
        if (tokens[i + 1].kind != TokenKind::Word || read_unit_tokens(tokens, i)) return std::nullopt;
        return tokens[i + 1].text;
    }
    return std::nullopt;
}

// A result that is a code or letters: its kind is text, or the head of its
// meaning (before "of", a bracket or a colon) names a code or a letter.
bool is_code_or_text(const ProcedureOutput& out) {
    if (out.kind == "text") return true;
    const std::string meaning = uni_lower(out.meaning);
    std::size_t end = meaning.size();
    for (std::string_view stop : {" of ", "(", ":"}) end = std::min(end, meaning.find(stop));
    const std::vector<Token> head = tokenize_text(meaning.substr(0, end));
    for (const Token& t : head) {
        if (t.lower == "code" || t.lower == "codes" || t.lower == "letter" || t.lower == "letters") return true;
    }
    return false;
}

}  // namespace

void check_counted_result(ValueReaderState& s, const ReaderContext& c) {
    // a reading that names no result answers with the capability's main one
    const std::string asked = s.candidate.target.value_or(c.procedure.primary);
    const auto target = std::find_if(c.procedure.outputs.begin(), c.procedure.outputs.end(),
                                     [&](const ProcedureOutput& o) { return o.symbol == asked; });
    if (target == c.procedure.outputs.end() || !is_code_or_text(*target)) return;
    const std::optional<std::string> noun = counted_noun(c.tokens);
    if (!noun) return;
    s.candidate.doubt.push_back("the question asks how many " + *noun + ", and " + target->symbol +
                                " is a code, not a count");
}

}  // namespace qv

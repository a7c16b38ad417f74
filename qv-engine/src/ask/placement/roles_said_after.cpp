#include "qv-engine/src/ask/placement/roles_said_after.hpp"

namespace qv {

namespace {

// Where the role word stands after "as" from j: past the comma, "as" and a
// determiner; nothing when the words are not so.
std::optional<std::size_t> role_word_after_as(const std::vector<Token>& tokens, std::size_t j) {
    if (j < tokens.size() && tokens[j].text == ",") ++j;
    if (j >= tokens.size() || tokens[j].lower != "as") return std::nullopt;
    ++j;
    if (j < tokens.size() && one_of(tokens[j].lower, {"the", "my", "our", "your", "a", "an", "its"})) ++j;
    if (j >= tokens.size() || tokens[j].kind != TokenKind::Word) return std::nullopt;
    return j;
}

// A noun of a role: "observer", "target", "origin"; not the prepositions
// "from" and "to", which say no role after "as".
std::optional<WordRole> role_noun(const Token& t) {
    if (one_of(t.lower, {"from", "to", "towards", "toward"})) return std::nullopt;
    return role_of_word(t.lower, RoleSort::Point);
}

}  // namespace

std::optional<WordRole> role_said_as_after(const std::vector<Token>& tokens, std::size_t last) {
    const std::optional<std::size_t> j = role_word_after_as(tokens, last + 1);
    if (!j) return std::nullopt;
    return role_noun(tokens[*j]);
}

bool role_said_of_value_before(const std::vector<Token>& tokens, std::size_t k, std::size_t stop) {
    if (stop == 0 || k >= tokens.size()) return false;
    const std::optional<std::size_t> j = role_word_after_as(tokens, stop);
    return j && *j == k && role_noun(tokens[k]).has_value();
}

}  // namespace qv

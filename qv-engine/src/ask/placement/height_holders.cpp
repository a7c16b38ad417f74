// A height belongs to the noun it is written with: the noun after it ("a 30 m
// mast", "a 2 m tall observer") or before it in its clause ("observer eye
// height 30 m"). That noun's role comes from the noun itself (observer,
// target), from the word that governs it ("from the top of a 30 m tower",
// "see a 2 m person", "seen by a 2 m observer") and from the verb it is the
// subject of ("a 1.7 m hiker sees"). Words that give two roles give none.
#include "qv-engine/src/ask/placement/height_holders.hpp"

#include <algorithm>

namespace qv {

namespace {

bool ends_clause(const Token& t) {
    return t.kind == TokenKind::Number || t.kind == TokenKind::List || t.text == "," || t.text == ";" ||
           t.text == "." || t.text == "?" || t.text == ":" || t.text == "!" || t.lower == "and";
}

bool is_determiner(std::string_view w) { return w == "a" || w == "an" || w == "the" || w == "one" || w == "my"; }

struct Said {
    std::vector<std::pair<WordRole, std::string>> roles;
    void add(WordRole r, const std::string& word) { roles.emplace_back(r, word); }
};

// The noun phrase after the value: "tall observer", "radio mast"; its last
// position, or none when the value is not written before a noun.
std::optional<std::size_t> noun_after(const std::vector<Token>& tokens, std::size_t t, std::size_t width, Said& said) {
    std::size_t k = t + 1 + width;
    bool adjective = false;
    while (k < tokens.size() && (tokens[k].lower == "tall" || tokens[k].lower == "high" || tokens[k].text == "-")) {
        adjective = adjective || tokens[k].text != "-";
        ++k;
    }
    const bool determined = t > 0 && is_determiner(tokens[t - 1].lower);
    if (!adjective && !determined) return std::nullopt;
    std::optional<std::size_t> last;
    for (std::size_t words = 0; k < tokens.size() && words < 3; ++k, ++words) {
        const Token& w = tokens[k];
        if (w.kind != TokenKind::Word || is_stop_word(w.lower) || is_looking_verb(tokens, k)) break;
        if (std::optional<WordRole> r = role_of_word(w.lower, RoleSort::Holder)) said.add(*r, w.text);
        last = k;
    }
    return last;
}

// The words before the value in its clause ("observer eye height 30 m"):
// the position of the first of them.
std::size_t words_before(const std::vector<Token>& tokens, std::size_t t, Said& said) {
    std::size_t k = t;
    for (std::size_t words = 0; k > 0 && words < 4; --k, ++words) {
        const Token& w = tokens[k - 1];
        if (w.text == "=") continue;
        if (w.kind != TokenKind::Word || ends_clause(w)) break;
        if (std::optional<WordRole> r = role_of_word(w.lower, RoleSort::Holder)) said.add(*r, w.text);
    }
    return k;
}

// The word that governs the phrase starting at `start`: "from (the top of)",
// a verb of looking ("see (the top of)"), "by" after "seen".
void governing_word(const std::vector<Token>& tokens, std::size_t start, Said& said) {
    for (std::size_t k = start, words = 0; k > 0 && words < 4; --k, ++words) {
        const Token& w = tokens[k - 1];
        if (w.kind != TokenKind::Word || ends_clause(w)) return;
        if (w.lower == "from") return said.add(WordRole::First, w.text);
        // "visible to a 2 m tall observer" is seen by it
        const bool seen_by = k >= 2 && (tokens[k - 2].lower == "visible" || tokens[k - 2].lower == "invisible" ||
                                        tokens[k - 2].lower == "hidden");
        if (w.lower == "to" && seen_by) return said.add(WordRole::First, w.text);
        if (w.lower == "to" || w.lower == "towards") return said.add(WordRole::Second, w.text);
        if (is_looking_verb(tokens, k - 1)) return said.add(WordRole::Second, w.text);
        if (w.lower == "by" && k >= 2 && (tokens[k - 2].lower == "seen" || tokens[k - 2].lower == "visible" ||
                                          tokens[k - 2].lower == "viewed" || tokens[k - 2].lower == "spotted")) {
            return said.add(WordRole::First, w.text);
        }
        if (w.lower != "the" && w.lower != "top" && w.lower != "of" && w.lower != "a" && w.lower != "an") return;
    }
}

// "a 1.7 m hiker sees ...", "can a 2 m tall observer see": the noun is the
// subject of a verb of looking right after it.
void subject_of(const std::vector<Token>& tokens, std::size_t last, Said& said) {
    const std::size_t k = last + 1;
    if (k < tokens.size() && is_looking_verb(tokens, k)) said.add(WordRole::First, tokens[k].text);
}

std::optional<WordRole> holder_at(const std::vector<Token>& tokens, std::size_t k) {
    if (tokens[k].kind != TokenKind::Word) return std::nullopt;
    return role_of_word(tokens[k].lower, RoleSort::Holder);
}

}  // namespace

std::optional<std::pair<WordRole, WordRole>> respective_roles(const std::vector<Token>& tokens, std::size_t first,
                                                              std::size_t second, std::size_t after) {
    // the two values joined: "500 m and 12000 m", "500 m, 12000 m"
    for (std::size_t k = first + 1; k < second; ++k) {
        if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List || tokens[k].text == ";" ||
            tokens[k].text == ".") {
            return std::nullopt;
        }
    }
    // the things named just before them, joined by "and": "origin and point
    // heights", "the heights of the observer and the target are"
    std::vector<std::size_t> things;
    bool joined = false;
    for (std::size_t k = first, words = 0; k > 0 && words < 9; --k) {
        const Token& t = tokens[k - 1];
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List || t.text == ";" || t.text == "." ||
            t.text == "?") {
            break;
        }
        if (t.kind != TokenKind::Word) continue;
        ++words;
        if (holder_at(tokens, k - 1)) things.push_back(k - 1);
        if (things.size() == 1 && t.lower == "and") joined = true;
        if (things.size() == 2) break;
    }
    if (things.size() == 2 && joined) return std::pair{*holder_at(tokens, things[1]), *holder_at(tokens, things[0])};
    // "... respectively": the things in the order the question names them
    std::size_t k = after;
    if (k < tokens.size() && tokens[k].text == ",") ++k;
    if (k >= tokens.size() || tokens[k].lower != "respectively") return std::nullopt;
    std::vector<std::pair<WordRole, std::string>> named;
    for (std::size_t j = 0; j < first; ++j) {
        const std::optional<WordRole> r = holder_at(tokens, j);
        if (!r) continue;
        for (const auto& [role, word] : named) {
            if (word == tokens[j].lower) return std::nullopt;  // named twice: its order is not one
        }
        named.emplace_back(*r, tokens[j].lower);
    }
    if (named.size() != 2) return std::nullopt;
    return std::pair{named[0].first, named[1].first};
}

std::optional<HolderRole> height_holder_role(const std::vector<Token>& tokens, std::size_t t, std::size_t width) {
    Said said;
    if (std::optional<std::size_t> last = noun_after(tokens, t, width, said)) {
        const bool determined = t > 0 && is_determiner(tokens[t - 1].lower);
        governing_word(tokens, determined ? t - 1 : t, said);
        subject_of(tokens, *last, said);
    } else {
        const std::size_t start = words_before(tokens, t, said);
        if (start < t) governing_word(tokens, start, said);
    }
    if (said.roles.empty()) return std::nullopt;
    HolderRole out;
    out.role = said.roles[0].first;
    for (const auto& [role, word] : said.roles) {
        if (role != *out.role) out.role.reset();
        if (out.words.find("'" + word + "'") == std::string::npos) {
            out.words += (out.words.empty() ? "'" : " and '") + word + "'";
        }
    }
    return out;
}

}  // namespace qv

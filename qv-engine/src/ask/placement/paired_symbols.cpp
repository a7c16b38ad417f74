// Which of two groups written with the same symbols is the origin.
#include "qv-engine/src/ask/placement/paired_symbols.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "qv-engine/src/ask/notation/role_words.hpp"

namespace qv {

namespace {

bool takes_symbol(const Procedure& p, std::string_view symbol) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) { return in.symbol == symbol; });
}

bool is_assignment(const std::vector<Token>& tokens, std::size_t k, std::string_view symbol) {
    return k + 2 < tokens.size() && tokens[k].lower == symbol && (tokens[k + 1].text == "=" || tokens[k + 1].text == ":") &&
           tokens[k + 2].kind == TokenKind::Number;
}

// The token before k, skipping an opening bracket: "cam = {lat: ...}".
std::optional<std::size_t> before_bracket(const std::vector<Token>& tokens, std::size_t k) {
    while (k > 0 && (tokens[k - 1].text == "{" || tokens[k - 1].text == "(")) --k;
    if (k == 0) return std::nullopt;
    return k - 1;
}

// The role the words before a group give it: the nearest role word back to
// the values of the group before ("ground station:", "satellite at this
// instant:", "origin"); a frame's origin is the first point.
std::optional<WordRole> role_before(const std::vector<Token>& tokens, std::size_t k) {
    while (k > 0) {
        const Token& t = tokens[--k];
        if (t.kind == TokenKind::Number) break;
        if (t.kind != TokenKind::Word) continue;
        std::optional<WordRole> role = role_of_word(t.lower, RoleSort::Holder);
        if (!role) role = role_of_word(t.lower, RoleSort::Point);
        if (!role) continue;
        return *role == WordRole::Centre ? WordRole::First : *role;
    }
    return std::nullopt;
}

// The name given to a group: "cam" in "cam = {lat: ...}" or "cam: lat=...".
std::string group_name(const std::vector<Token>& tokens, std::size_t k) {
    const std::optional<std::size_t> sign = before_bracket(tokens, k);
    if (!sign || *sign == 0 || (tokens[*sign].text != "=" && tokens[*sign].text != ":")) return {};
    const Token& name = tokens[*sign - 1];
    if (name.kind != TokenKind::Word || is_stop_word(name.lower)) return {};
    return name.lower;
}

// Whether the question takes the named group as the origin of the other:
// "relative to cam", "with respect to cam", "from cam", "wrt cam".
bool named_as_origin(const std::vector<Token>& tokens, const std::string& name) {
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        if (tokens[k].lower != name) continue;
        std::size_t j = k - 1;
        if (tokens[j].lower == "the" && j > 0) --j;
        const std::string_view w = tokens[j].lower;
        const bool to = w == "to" && j > 0 && (tokens[j - 1].lower == "relative" || tokens[j - 1].lower == "respect");
        if (to || w == "from" || w == "wrt") return true;
    }
    return false;
}

}  // namespace

std::string paired_symbol(const Procedure& p, const std::vector<Token>& tokens, std::size_t symbol) {
    const std::string written = tokens[symbol].lower;
    if (written != "lat" && written != "lon" && written != "h") return {};
    const std::string origin = written + "0";
    if (!takes_symbol(p, written) || !takes_symbol(p, origin)) return {};
    std::vector<std::size_t> at;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (is_assignment(tokens, k, written)) at.push_back(k);
    }
    if (at.size() != 2 || (at[0] != symbol && at[1] != symbol)) return {};
    // each group opens with its latitude: the words before it give its role
    auto opening = [&](std::size_t k) {
        for (std::size_t j = k, back = 0; back <= 12 && j < tokens.size(); --j, ++back) {
            if (is_assignment(tokens, j, "lat")) return j;
            if (j == 0) break;
        }
        return k;
    };
    const std::size_t first = opening(at[0]), second = opening(at[1]);
    std::optional<WordRole> a = role_before(tokens, first), b = role_before(tokens, second);
    if (!a || !b || *a == *b) {
        const std::string name_a = group_name(tokens, first), name_b = group_name(tokens, second);
        if (name_a.empty() || name_b.empty() || name_a == name_b) return {};
        const bool origin_a = named_as_origin(tokens, name_a), origin_b = named_as_origin(tokens, name_b);
        if (origin_a == origin_b) return {};
        a = origin_a ? WordRole::First : WordRole::Second;
        b = origin_b ? WordRole::First : WordRole::Second;
    }
    const WordRole role = symbol == at[0] ? *a : *b;
    return role == WordRole::First ? origin : written;
}

}  // namespace qv

#include "qv-engine/src/ask/placement/point_codes.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/notation/role_words.hpp"

namespace qv {

namespace {

bool is_height_word(const std::string& w) { return one_of(w, {"h", "height", "altitude", "elevation", "hae"}); }

// A code of capitals and digits, two to six long, with a capital first:
// "OP", "TGT", "GCS", "UAV", "P12". A hemisphere or compass letter pair is none.
bool is_code(const Token& t) {
    const std::string& w = t.text;
    if (t.kind != TokenKind::Word || w.size() < 2 || w.size() > 6 || w[0] < 'A' || w[0] > 'Z') return false;
    if (!std::all_of(w.begin(), w.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); })) return false;
    return !one_of(w, {"NE", "NW", "SE", "SW", "NNE", "ENE", "ESE", "SSE", "SSW", "WSW", "WNW", "NNW"});
}

bool opens_clause(const std::vector<Token>& tokens, std::size_t k) {
    return k == 0 || (tokens[k - 1].kind == TokenKind::Symbol && one_of(tokens[k - 1].text, {";", ".", "|", "/"}));
}

}  // namespace

std::size_t after_height_label(const std::vector<Token>& tokens, std::size_t k) {
    std::size_t j = k;
    if (j < tokens.size() && tokens[j].lower == "ellipsoidal") ++j;
    if (j >= tokens.size() || !is_height_word(tokens[j].lower)) return k;
    ++j;
    if (j < tokens.size() && (tokens[j].text == "=" || tokens[j].text == ":")) ++j;
    return j;
}

bool coded_in_written_order(const std::vector<Token>& tokens, std::span<const std::size_t> firsts) {
    if (firsts.size() < 2) return false;
    std::vector<std::string> codes;
    for (std::size_t first : firsts) {
        if (first == 0) return false;
        std::size_t c = first - 1;
        if (tokens[c].text == ":" && c > 0) --c;
        if (!is_code(tokens[c]) || !opens_clause(tokens, c)) return false;
        if (std::find(codes.begin(), codes.end(), tokens[c].text) != codes.end()) return false;
        codes.push_back(tokens[c].text);
        // "TGT" written first abbreviates the other end's word: the order is no role
        const WordRole by_place = codes.size() == 1 ? WordRole::First : WordRole::Second;
        if (const std::optional<WordRole> said = role_abbreviated_by(tokens[c].text); said && *said != by_place) return false;
        // a code written again elsewhere may be given a role there
        const std::size_t at = c;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            if (k != at && tokens[k].text == tokens[c].text) return false;
        }
    }
    return true;
}

}  // namespace qv

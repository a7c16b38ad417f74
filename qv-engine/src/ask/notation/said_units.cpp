#include "qv-engine/src/ask/notation/said_units.hpp"

#include <algorithm>

namespace qv {

std::string said_unit(const std::vector<Token>& tokens, std::initializer_list<std::string_view> nouns,
                      std::string (*unit_name)(std::string_view lower_word)) {
    constexpr std::size_t kReach = 3;  // "lengths are given in m"
    auto is_noun = [&](const Token& t) {
        return t.kind == TokenKind::Word && std::find(nouns.begin(), nouns.end(), t.lower) != nouns.end();
    };
    std::string unit;
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word) continue;
        // the words before the unit that say which one it is: "nautical
        // miles", "US survey feet"; a square or cubic one is no length
        std::size_t first = k;
        std::string word = tokens[k].lower;
        const bool mile = one_of(word, {"mile", "miles", "mi"});
        const bool foot = one_of(word, {"foot", "feet", "ft"});
        if (one_of(tokens[k - 1].lower, {"square", "sq", "cubic"})) continue;
        if (mile && one_of(tokens[k - 1].lower, {"nautical", "statute"})) {
            first = k - 1;
            if (tokens[k - 1].lower == "nautical") word = "nmi";
        } else if ((mile || foot) && tokens[k - 1].lower == "survey") {
            first = k >= 2 && tokens[k - 2].lower == "us" ? k - 2 : k - 1;
            word = mile ? "mius" : "ftus";
        }
        if (first == 0) continue;
        const std::string u = unit_name(word);
        if (u.empty()) continue;
        bool said = false;
        if (tokens[first - 1].lower == "in") {
            // "(all in feet)", "everything in km": said of every quantity
            for (std::size_t j = first - 1, seen = 0; j > 0 && seen < kReach && !said; --j, ++seen) {
                said = is_noun(tokens[j - 1]) || one_of(tokens[j - 1].lower, {"all", "everything"});
            }
        }
        // "distances 0, 1, 2 km": a unit written once after a run of numbers the noun heads
        if (tokens[first - 1].kind == TokenKind::Number) {
            std::size_t j = first - 1, numbers = 1;
            while (j >= 2 && tokens[j - 1].text == "," && tokens[j - 2].kind == TokenKind::Number) j -= 2, ++numbers;
            if (j >= 1 && (tokens[j - 1].text == ":" || tokens[j - 1].text == "=")) --j;
            said = said || (numbers >= 2 && j >= 1 && is_noun(tokens[j - 1]));
        }
        // "elevations (ft)"
        if (first >= 2 && tokens[first - 1].text == "(" && k + 1 < tokens.size() && tokens[k + 1].text == ")") {
            said = said || is_noun(tokens[first - 2]);
        }
        if (!said) continue;
        if (!unit.empty() && unit != u) return {};  // two units said: neither is the one
        unit = u;
    }
    return unit;
}

}  // namespace qv

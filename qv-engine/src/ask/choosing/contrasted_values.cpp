/*
 * Scans the question for a number, an optional unit, "for", a case of one to three words, an
 * optional comma and "but", and doubts the reading at the first such run.
 */
#include "qv-engine/src/ask/choosing/contrasted_values.hpp"

#include <string>

namespace qv {

namespace {

// The longest case a value is said for ("for light", "for visible light").
constexpr std::size_t kMaxCaseWords = 3;

}  // namespace

void check_contrasted_values(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    // The shortest run is four tokens, as in "0.13 for light but", so a later start cannot match.
    for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number || s.pasted[i]) continue;
        std::size_t k = i + 1;
        // a unit written after the value
        if (k < tokens.size() && tokens[k].kind == TokenKind::Word && tokens[k].lower != "for") ++k;
        if (k >= tokens.size() || tokens[k].lower != "for") continue;
        const std::size_t first = ++k;
        while (k < tokens.size() && k - first < kMaxCaseWords && tokens[k].kind == TokenKind::Word &&
               tokens[k].lower != "but") {
            ++k;
        }
        if (k == first) continue;
        if (k < tokens.size() && tokens[k].text == ",") ++k;
        if (k >= tokens.size() || tokens[k].lower != "but") continue;
        std::string said;
        // Rebuilds the run up to "but" with its own spacing and no commas: "0.13 for light, but"
        // is quoted as "0.13 for light".
        for (std::size_t j = i; j < k; ++j) {
            if (tokens[j].text == ",") continue;
            if (!said.empty() && tokens[j].space_before) said += ' ';
            said += tokens[j].text;
        }
        s.candidate.doubt.push_back("the question says " + said + ", but then sets this case apart from it");
        return;
    }
}

}  // namespace qv

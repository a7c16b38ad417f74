/*
 * Scans the question's tokens for "equal to", "same as" or "equals" with a word on each side and,
 * at the first such phrase whose right side does not run into a number, adds one doubt quoting it.
 */
#include "qv-engine/src/ask/choosing/stated_equalities.hpp"

#include <string>

namespace qv {

void check_stated_equalities(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    // Starting at 1 and stopping one short keeps both tokens[i - 1] and tokens[i + 1] in range.
    for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
        if (s.pasted[i] || s.formula[i]) continue;
        std::size_t k = 0;
        if (tokens[i].lower == "equal" && tokens[i + 1].lower == "to") {
            k = i + 2;
        } else if (tokens[i].lower == "same" && tokens[i + 1].lower == "as") {
            k = i + 2;
        } else if (tokens[i].lower == "equals") {
            k = i + 1;
        } else {
            continue;
        }
        // a word on each side: a quantity named, not a value ("equal to 5 m")
        if (tokens[i - 1].kind != TokenKind::Word) continue;
        if (k < tokens.size() && tokens[k].lower == "the") ++k;
        if (k >= tokens.size() || tokens[k].kind != TokenKind::Word) continue;
        std::size_t end = k;
        while (end < tokens.size() && tokens[end].kind == TokenKind::Word) ++end;
        // In "width equals about 5" the run of words is just "about" and the 5 ends it, so a value
        // is given and no doubt is raised.
        if (end < tokens.size() && tokens[end].kind == TokenKind::Number) continue;
        std::string said;
        // Only one word before the phrase is quoted: "diagonal distance equal to the cell size"
        // gives 'distance equal to the cell size'.
        for (std::size_t j = i - 1; j < end; ++j) {
            if (!said.empty() && tokens[j].space_before) said += ' ';
            said += tokens[j].text;
        }
        s.candidate.doubt.push_back("the question states '" + said +
                                    "', a relation this capability does not take as an input");
        return;
    }
}

}  // namespace qv

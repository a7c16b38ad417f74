// Two labels said side by side ("lon, lat", "x/y", "northing and easting"):
// the order in which a question says its pairs are written.
#pragma once

#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

// Whether some word and the next, with at most a comma, a slash or "and"
// between them, satisfy said(first, second) (lower-case words).
template <class Said>
bool some_label_pair(const std::vector<Token>& tokens, Said said) {
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        std::size_t j = k + 1;
        if (tokens[j].text == "," || tokens[j].text == "/" || tokens[j].lower == "and") ++j;
        if (j >= tokens.size()) break;
        if (said(tokens[k].lower, tokens[j].lower)) return true;
    }
    return false;
}

}  // namespace qv

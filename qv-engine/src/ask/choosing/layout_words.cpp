/*
 * Blanks "row" and "column" words that merely describe layout, so that they cannot pick a
 * row-standardised option. One table sorts spellings into layout nouns and words of standardising,
 * and both tests read it through the same lookup. Each noun is kept only if a word of
 * standardising lies within reach on either side, and other words pass through untouched.
 */
#include "qv-engine/src/ask/choosing/layout_words.hpp"

#include <algorithm>
#include <string_view>

namespace qv {

namespace {

enum class LayoutClass { Noun, Standardising };

struct LayoutRow {
    std::string_view spelling;
    LayoutClass word_class;
};

constexpr LayoutRow kRows[] = {
    {"row", LayoutClass::Noun},                       {"rows", LayoutClass::Noun},
    {"column", LayoutClass::Noun},                    {"columns", LayoutClass::Noun},
    {"col", LayoutClass::Noun},                       {"cols", LayoutClass::Noun},
    {"standardised", LayoutClass::Standardising},     {"standardized", LayoutClass::Standardising},
    {"standardise", LayoutClass::Standardising},      {"standardize", LayoutClass::Standardising},
    {"standardising", LayoutClass::Standardising},    {"standardizing", LayoutClass::Standardising},
    {"standardisation", LayoutClass::Standardising},  {"standardization", LayoutClass::Standardising},
    {"normalised", LayoutClass::Standardising},       {"normalized", LayoutClass::Standardising},
    {"normalise", LayoutClass::Standardising},        {"normalize", LayoutClass::Standardising},
    {"normalisation", LayoutClass::Standardising},    {"normalization", LayoutClass::Standardising},
    {"stochastic", LayoutClass::Standardising},       {"transform", LayoutClass::Standardising},
    {"transformed", LayoutClass::Standardising},      {"transformation", LayoutClass::Standardising},
    {"std", LayoutClass::Standardising},              {"stdized", LayoutClass::Standardising},
    // "each row divided by its sum", "rows sum to one"
    {"divided", LayoutClass::Standardising},          {"divide", LayoutClass::Standardising},
    {"sum", LayoutClass::Standardising},              {"sums", LayoutClass::Standardising},
};

// The match is on the whole lower-case spelling, with no stemming, so each inflection or regional
// spelling needs its own row in the table.
bool is_of(std::string_view w, LayoutClass c) {
    return std::any_of(std::begin(kRows), std::end(kRows),
                       [&](const LayoutRow& r) { return r.word_class == c && r.spelling == w; });
}

}  // namespace

std::vector<std::string> without_layout_nouns(std::vector<std::string> words) {
    // a word of standardising two words off at most: "standardised by rows",
    // "rows are standardised", "row-standardised", "each row divided by its sum"
    constexpr std::size_t kReach = 2;
    std::vector<bool> blank(words.size(), false);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!is_of(words[i], LayoutClass::Noun)) continue;
        bool beside = false;
        // The window is cut at both ends of the list; the test on i keeps the unsigned subtraction
        // from wrapping. In "rows are standardised" the noun at 0 looks at 0 to 2 and finds the
        // word at 2, so it stays; in "rows in the same order" it sees only "in" and "the", and is
        // blanked.
        for (std::size_t k = i > kReach ? i - kReach : 0; k <= i + kReach && k < words.size(); ++k) {
            beside = beside || (k != i && is_of(words[k], LayoutClass::Standardising));
        }
        blank[i] = !beside;
    }
    // A blanked word becomes an empty string rather than being erased, so the list keeps its
    // length and the other words keep their positions.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (blank[i]) words[i].clear();
    }
    return words;
}

}  // namespace qv

/*
 * Maps program-style names to typeset symbols through one fixed table, either for a single name or
 * inside a longer text. The single-name path answers with an empty string when the name is no
 * symbol, whereas the text path copies what it does not recognise. The text path is also stricter
 * about which table entries it applies, because ordinary words stand beside the symbols.
 */
#include "qv-engine/src/text/symbol_text.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace qv {

namespace {

// Symbols whose written form is not the code's own.
constexpr std::array<std::pair<std::string_view, std::string_view>, 36> kTypeset{{
    {"d_obs", "d\u2092"},
    {"d_exp", "d\u2091"},
    {"Is", "I\u1d62"},
    {"Gs", "G\u1d62"},
    {"Zs", "z\u1d62"},
    {"lat", "\u03c6"},
    {"lon", "\u03bb"},
    {"lat1", "\u03c6\u2081"},
    {"lon1", "\u03bb\u2081"},
    {"lat2", "\u03c6\u2082"},
    {"lon2", "\u03bb\u2082"},
    {"lat_center", "\u03c6"},
    {"lon_center", "\u03bb"},
    {"lat_error", "\u0394\u03c6"},
    {"lon_error", "\u0394\u03bb"},
    {"lat_mid", "\u03c6\u2098"},
    {"lon_mid", "\u03bb\u2098"},
    {"phi", "\u03c6"},
    {"pi", "\u03c0"},
    {"chi2", "\u03c7\u00b2"},
    {"kappa", "\u03ba"},
    {"alpha", "\u03b1"},
    {"beta", "\u03b2"},
    {"gamma", "\u03b3"},
    {"omega", "\u03c9"},
    {"theta_prime", "\u03b8\u2032"},
    {"m1", "m\u2081"},
    {"m2", "m\u2082"},
    {"s0", "S\u2080"},
    {"P1_fit", "P\u2081"},
    {"p_value", "p"},
    {"r_squared", "R\u00b2"},
    {"R_gauss", "\u221a(MN)"},
    {"I_xy", "I\u2093\u1d67"},
    {"EI", "E[I]"},
    {"EG", "E[G]"},
}};

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string_view typeset(std::string_view symbol) {
    // The match is exact and case-sensitive. No entry has an empty written form, so callers can
    // read an empty result as "not in the table".
    for (const auto& [code, written] : kTypeset)
        if (code == symbol) return written;
    return {};
}

// Written as it is: one or two characters ("R", "z", "EI"), or capitals and
// digits ("NDVI", "EVI2").
bool symbol_already(std::string_view symbol) {
    if (symbol.empty() || symbol.find('_') != std::string_view::npos) return false;
    if (!std::isalpha(static_cast<unsigned char>(symbol.front()))) return false;
    // Length alone decides here, whatever the case: "z" and "x1" pass, while a longer name such as
    // "slope" fails at its first small letter below.
    if (symbol.size() <= 2) return true;
    for (char c : symbol)
        if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)))) return false;
    return true;
}

}  // namespace

std::string symbol_text(std::string_view symbol) {
    // The table must be asked first, since "Is" and "pi" are short enough to pass symbol_already
    // and would be returned untypeset.
    if (const std::string_view written = typeset(symbol); !written.empty()) return std::string(written);
    return symbol_already(symbol) ? std::string(symbol) : std::string();
}

std::string formula_text(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        if (word_char(text[i]) && (i == 0 || !word_char(text[i - 1]))) {
            std::size_t end = i;
            while (end < text.size() && word_char(text[end])) ++end;
            const std::string_view word = text.substr(i, end - i);
            // An underscore marks a word as a code, which makes replacement unambiguous. Entries
            // without one, such as "Is" or "beta", could be plain words in a sentence and are left
            // alone, except "pi" and "phi".
            const bool joined = word.find('_') != std::string_view::npos;
            if (word == "sqrt") {
                // "sqrt(x)" as "√(x)", "sqrt 2" as "√2".
                out += "\u221a";
                i = end;
                // The blank is dropped only before a word character; in "sqrt (x)" it stays.
                if (i + 1 < text.size() && text[i] == ' ' && word_char(text[i + 1])) ++i;
                continue;
            }
            if (const std::string_view written = typeset(word);
                !written.empty() && (joined || word == "pi" || word == "phi"))
                out += written;
            else
                out += word;
            i = end;
            continue;
        }
        // (">" and "<" may come escaped, as in a figure's markup.)
        if (text.compare(i, 2, ">=") == 0 || text.compare(i, 5, "&gt;=") == 0) {
            out += "\u2265";
            // The escaped form "&gt;=" takes five bytes and the bare one two. The test still reads
            // the first byte of the operator because i has not moved yet.
            i += text[i] == '&' ? 5 : 2;
        } else if (text.compare(i, 2, "<=") == 0 || text.compare(i, 5, "&lt;=") == 0) {
            out += "\u2264";
            i += text[i] == '&' ? 5 : 2;
        } else if (text.compare(i, 2, "!=") == 0) {
            out += "\u2260";
            i += 2;
        } else if (text[i] == '*' && i > 0 && i + 1 < text.size() && text[i - 1] == ' ' && text[i + 1] == ' ') {
            // Only a star with a blank on both sides is a multiplication sign here, so "a * b"
            // changes while "2*x" and "Gi*" keep theirs. The blanks themselves are copied
            // separately.
            out += "\u00d7";
            ++i;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace qv

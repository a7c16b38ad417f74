/*
 * Turns engine codes, symbols and units into display text by scanning the bytes once and rewriting
 * whole words or marks. Running text first has its formulas typeset, then its underscore codes put
 * into words, and its unit powers raised last. Unit strings take a shorter path of their own that
 * ends in the same power step. No state is kept between calls.
 */
#include "qv-engine/src/text/people_text.hpp"

#include <array>
#include <cctype>
#include <utility>

#include "qv-engine/src/text/plain_number.hpp"
#include "qv-engine/src/text/symbol_text.hpp"

namespace qv {

namespace {

bool letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Choice codes whose words are not the code's own.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kChoiceWords{{
    {"gi_star", "Gi*"},
    {"gi", "Gi"},
    {"earth_refraction", "Earth's curvature and refraction"},
    {"cylindrical_equal_area", "cylindrical equal-area"},
    {"row", "row-standardised"},
}};

bool word_char(char c) { return letter(c) || digit(c) || c == '_'; }

}  // namespace

std::string choice_words(std::string_view choice) {
    // The table needs an exact match and is tried first, so "gi_star" gives "Gi*" and not "gi
    // star".
    for (const auto& [code, words] : kChoiceWords)
        if (code == choice) return std::string(words);
    std::string out(choice);
    for (char& c : out)
        if (c == '_') c = ' ';
    return out;
}

std::string people_words(std::string_view whole) {
    const std::string typeset = formula_text(whole);
    const std::string_view text = typeset;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (word_char(text[i]) && (i == 0 || !word_char(text[i - 1]))) {
            std::size_t end = i;
            while (end < text.size() && word_char(text[end])) ++end;
            const std::string_view word = text.substr(i, end - i);
            // Only words with an inner underscore count as codes. A plain "row" in a sentence
            // therefore stays "row", although choice_words alone would make it "row-standardised".
            const bool joined = word.find('_') != std::string_view::npos && word.front() != '_' && word.back() != '_';
            out += joined ? choice_words(word) : std::string(word);
            i = end;
            continue;
        }
        out += text[i++];
    }
    // Powers come last because replacing underscores can create a unit: "12_um" first becomes "12
    // um", which this pass then writes with the micro sign.
    return raised_unit_powers(out);
}

std::string raised_unit_powers(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A caret after a digit is left alone, so "10^3" keeps its form while "m^3" is raised.
        const bool after_unit = i > 0 && (letter(text[i - 1]) || text[i - 1] == ')');
        if (text[i] == '^' && after_unit) {
            std::size_t end = i + 1;
            if (end < text.size() && text[end] == '-') ++end;
            const std::size_t digits = end;
            while (end < text.size() && digit(text[end])) ++end;
            // Without a digit after the caret and optional minus, as in "x^n", the caret is copied
            // as it stands.
            if (end > digits) {
                out += superscript_text(text.substr(i + 1, end - i - 1));
                // Stops one short of the end because the loop's own increment takes the last step.
                i = end - 1;
                continue;
            }
        }
        // "um" standing alone after a number: micrometres.
        if (text.compare(i, 2, "um") == 0 && i >= 2 && text[i - 1] == ' ' && digit(text[i - 2]) &&
            (i + 2 == text.size() || !(letter(text[i + 2]) || digit(text[i + 2]) || text[i + 2] == '_'))) {
            out += "\u00b5m";
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string unit_text(std::string_view unit) {
    std::string out;
    std::size_t i = 0;
    while (i < unit.size()) {
        if (letter(unit[i])) {
            std::size_t end = i;
            while (end < unit.size() && letter(unit[end])) ++end;
            // Taking the whole run of letters keeps "um" inside a longer word from being replaced.
            const std::string_view word = unit.substr(i, end - i);
            out += word == "um" ? "\u00b5m" : word == "ohm" ? "\u03a9" : std::string(word);
            i = end;
            continue;
        }
        out += unit[i] == '*' ? std::string("\u00b7") : std::string(1, unit[i]);
        ++i;
    }
    return raised_unit_powers(out);
}

}  // namespace qv

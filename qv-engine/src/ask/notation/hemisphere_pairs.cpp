// A latitude and a longitude each written with its hemisphere word, side by
// side: "63,43 Norte / 10,39 Este", "Sul 41,28, Leste 174,77", "of South
// 41.28°, East 174.77°". Alone, a word of another language after a bare
// number may be another word ("12 sur 20", "este" is also "this"), and an
// English word before an angle may be a way to go ("from north 30°"); two of
// them on the two axes, next to each other, are a point.
#include <vector>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

// A number with its hemisphere word: [begin, end) spans both.
struct HemisphereUnit {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t number = 0;  // where the number starts
    WordClass axis = WordClass::Latitude;
};

// The hemisphere a whole word of the tables names from `begin` to `end`,
// the rows agreeing; a capital letter only in English ("N", "E").
std::optional<WordClass> hemisphere_word(const NotationText& t, std::size_t begin, std::size_t end) {
    if (begin >= end || end - begin > 20) return std::nullopt;
    std::string w;
    for (std::size_t k = begin; k < end; ++k) utf8_append(w, t[k]);
    if (end - begin == 1) {
        if (t[begin] < 'A' || t[begin] > 'Z') return std::nullopt;
        return direction_of(w, WordForm::Letter, language_bit(Language::English));
    }
    return direction_of(w, WordForm::Word);
}

// The end of a number from i: digits with a decimal point or comma, then a degree sign.
std::optional<std::size_t> number_end(const NotationText& t, std::size_t i) {
    if (!is_digit_at(t, i) || (i > 0 && (is_alnum_at(t, i - 1) || t[i - 1] == '.' || t[i - 1] == ','))) {
        return std::nullopt;
    }
    std::size_t k = i;
    while (is_digit_at(t, k)) ++k;
    if ((t[k] == '.' || t[k] == ',') && is_digit_at(t, k + 1)) {
        ++k;
        while (is_digit_at(t, k)) ++k;
    }
    if (is_alnum_at(t, k)) return std::nullopt;
    const std::size_t mark = skip_blanks(t, k);
    if (t[mark] != kDegreeSign) return k;
    k = mark + 1;
    // the minutes and seconds after it: 33°52'10"
    for (const char32_t part : {U'\'', U'"'}) {
        std::size_t d = skip_blanks(t, k);
        if (!is_digit_at(t, d)) break;
        while (is_digit_at(t, d) || (t[d] == '.' && is_digit_at(t, d + 1))) ++d;
        if (t[d] != part) break;
        k = d + 1;
    }
    return k;
}

std::size_t word_end(const NotationText& t, std::size_t i) {
    while (is_letter_at(t, i)) ++i;
    return i;
}

// Every number of the text with a hemisphere word right after it, and every
// one with such a word right before it (past a ':'). A number with both is
// left out: which of its neighbours the word belongs to is not clear.
std::vector<HemisphereUnit> hemisphere_units(const NotationText& t) {
    std::vector<HemisphereUnit> units;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const std::optional<std::size_t> end = number_end(t, i);
        if (!end) continue;
        std::optional<HemisphereUnit> after, before;
        const std::size_t a = skip_blanks(t, *end);
        if (is_letter_at(t, a) && (a > *end || !is_digit_at(t, *end - 1))) {
            const std::size_t e = word_end(t, a);
            if (std::optional<WordClass> c = hemisphere_word(t, a, e); c && !is_digit_at(t, e)) {
                after = HemisphereUnit{i, e, i, axis_of(*c)};
            }
        }
        std::size_t b = i;
        while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
        if (b > 0 && t[b - 1] == ':') --b;
        while (b > 0 && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
        std::size_t s = b;
        while (s > 0 && is_letter_at(t, s - 1)) --s;
        if (s < b && !(s > 0 && is_alnum_at(t, s - 1))) {
            if (std::optional<WordClass> c = hemisphere_word(t, s, b)) before = HemisphereUnit{s, *end, i, axis_of(*c)};
        }
        if (after && !before) units.push_back(*after);
        if (before && !after) units.push_back(*before);
        i = *end - 1;
    }
    return units;
}

// Whether only blanks and one ',', '/', ';' or "and" stand in [begin, end).
bool only_a_separator(const NotationText& t, std::size_t begin, std::size_t end) {
    std::size_t k = skip_blanks(t, begin);
    if (k < end && (t[k] == ',' || t[k] == '/' || t[k] == ';')) k = skip_blanks(t, k + 1);
    else if (k < end && word_at(t, k) == "and") k = skip_blanks(t, k + 3);
    return k == end;
}

}  // namespace

bool paired_hemisphere_number(const NotationText& t, std::size_t number) {
    const std::vector<HemisphereUnit> units = hemisphere_units(t);
    for (std::size_t u = 0; u < units.size(); ++u) {
        if (units[u].number != number) continue;
        const bool with_next = u + 1 < units.size() && units[u + 1].axis != units[u].axis &&
                               only_a_separator(t, units[u].end, units[u + 1].begin);
        const bool with_previous = u > 0 && units[u - 1].axis != units[u].axis &&
                                   only_a_separator(t, units[u - 1].end, units[u].begin);
        return with_next || with_previous;
    }
    return false;
}

}  // namespace qv

// Numbers with thousands separators, quantities of length and speed with
// their units as symbols or words, and map scales in the forms people write.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/stranded_in.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

namespace {

struct UnitName {
    std::string_view first;   // lower case for words; as written for symbols
    std::string_view second;  // the second word of a two-word name, or empty
    std::string_view symbol;  // the symbol the reader takes
    bool word;                // matched without regard to case
};

// Units of length and speed. "nm" is the navigator's nautical mile: no
// capability takes a length in nanometres.
constexpr UnitName kUnits[] = {
    {"m", "", "m", false},          {"km", "", "km", false},        {"cm", "", "cm", false},
    {"mm", "", "mm", false},        {"NM", "", "nmi", false},       {"nm", "", "nmi", false},
    {"nmi", "", "nmi", false},      {"mi", "", "mi", false},        {"ft", "", "ft", false},
    {"yd", "", "yd", false},        {"kn", "", "nmi/h", false},     {"kt", "", "nmi/h", false},
    {"kts", "", "nmi/h", false},    {"inch", "", "inch", true},     {"inches", "", "inch", true},
    {"metre", "", "m", true},       {"metres", "", "m", true},      {"meter", "", "m", true},
    {"meters", "", "m", true},      {"kilometre", "", "km", true},  {"kilometres", "", "km", true},
    {"kilometer", "", "km", true},  {"kilometers", "", "km", true}, {"centimetre", "", "cm", true},
    {"centimetres", "", "cm", true}, {"centimeter", "", "cm", true}, {"centimeters", "", "cm", true},
    {"millimetre", "", "mm", true}, {"millimetres", "", "mm", true}, {"millimeter", "", "mm", true},
    {"millimeters", "", "mm", true}, {"nautical", "mile", "nmi", true}, {"nautical", "miles", "nmi", true},
    {"mile", "", "mi", true},       {"miles", "", "mi", true},      {"foot", "", "ft", true},
    {"feet", "", "ft", true},       {"yard", "", "yd", true},       {"yards", "", "yd", true},
    {"knot", "", "nmi/h", true},    {"knots", "", "nmi/h", true},
    // the metric units in the plural of the languages the tables hold ("7,35
    // metros"; never the singular "metro", a railway in English)
    {"metros", "", "m", true},      {"metri", "", "m", true},       {"mètres", "", "m", true},
    {"quilómetros", "", "km", true}, {"quilômetros", "", "km", true}, {"kilómetros", "", "km", true},
    {"kilometros", "", "km", true}, {"chilometri", "", "km", true}, {"kilomètres", "", "km", true},
    {"centímetros", "", "cm", true}, {"centimetros", "", "cm", true}, {"centimetri", "", "cm", true},
    {"centimètres", "", "cm", true},
    // the land mile said apart from the nautical one
    {"statute", "mile", "mi", true}, {"statute", "miles", "mi", true},
};

// The word or symbol that starts at i as written (letters only).
std::string letters_at(const NotationText& t, std::size_t i) {
    std::string w;
    while (i < t.size() && t[i] < 0x80 && is_letter_at(t, i)) w.push_back(static_cast<char>(t[i++]));
    return w;
}

std::string lower(std::string w) {
    for (char& ch : w) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    return w;
}

// The count a multiplier word after a number says: "million" and its
// abbreviations "mln", "mn"; "billion" and "bn"; "thousand"; "hundred"; the
// number-group words of the vocabulary tables ("lakh", "crore"). 0 for any other word.
double multiplier_word(std::string_view w) {
    if (w == "million" || w == "mln" || w == "mn") return 1e6;
    if (w == "billion" || w == "bn") return 1e9;
    if (w == "thousand") return 1e3;
    if (w == "hundred") return 1e2;
    return number_group_value(w);
}

// A number written in words: "two", "twelve", "forty".
bool is_number_word(std::string_view w) {
    static constexpr std::string_view kWords[] = {
        "one",     "two",     "three",     "four",     "five",    "six",     "seven",   "eight",  "nine",
        "ten",     "eleven",  "twelve",    "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
        "eighteen", "nineteen", "twenty",  "thirty",   "forty",   "fifty",   "sixty",   "seventy", "eighty",
        "ninety"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

bool scale_word_before(const NotationText& t, std::size_t i) {
    std::size_t k = i;
    for (int words = 0; words < 5 && k > 0; ++words) {
        while (k > 0 && !is_letter_at(t, k - 1)) --k;
        std::size_t b = k;
        while (b > 0 && is_letter_at(t, b - 1)) --b;
        const std::string w = word_at(t, b);
        if (w == "scale" || w == "map" || w == "chart" || w == "sheet" || w == "plan" || w == "print") return true;
        k = b;
    }
    return false;
}

enum class InAfterNumber { Inches, Preposition, Ambiguous };

// The words of the sentence that holds i, before i, lower-cased.
std::vector<std::string> sentence_words_before(const NotationText& t, std::size_t i) {
    std::size_t start = i;
    // a point between digits is a decimal point, not the end of a sentence
    while (start > 0 && t[start - 1] != '?' && t[start - 1] != '!' && t[start - 1] != '\n' &&
           !(t[start - 1] == '.' && !is_digit_at(t, start))) {
        --start;
    }
    std::vector<std::string> words;
    for (std::size_t j = start; j < i; ++j) {
        if (is_letter_at(t, j) && (j == 0 || !is_alnum_at(t, j - 1))) words.push_back(word_at(t, j));
    }
    return words;
}

// "in" after a number is inches where it cannot be the preposition: before
// the end, a mark, or a word that says a measure ("2 in on the map", "1 in to
// the mile", "3 in long"). It is the preposition before a number, a
// determiner, a fixed phrase or a unit the value is asked in ("1 in 50 000",
// "5 in the box", "7 in total", "46.2 in degrees"). Before any other word
// ("196.85 in cells") it may be either: the value is refused, never read bare.
InAfterNumber read_in_after_number(const NotationText& t, std::size_t i) {
    const std::size_t k = skip_blanks(t, i + 2);
    const char32_t c = t[k];
    if (c == '?' && ends_with_stranded_in(sentence_words_before(t, i))) return InAfterNumber::Preposition;
    if (c == 0 || c == '\n' || c == ',' || c == ';' || c == ')' || c == '=' || c == '?') return InAfterNumber::Inches;
    if (c == '.') return is_digit_at(t, k + 1) ? InAfterNumber::Preposition : InAfterNumber::Inches;
    // a dash set apart closes a restatement ("6.5 cm — 2.559 in — apart")
    if (c == 0x2014 || c == 0x2013 || (c == '-' && (t[k + 1] == ' ' || t[k + 1] == 0))) return InAfterNumber::Inches;
    if (is_digit_at(t, k) || c == '-' || c == '(' || c == '[') return InAfterNumber::Preposition;
    const std::string w = word_at(t, k);
    for (std::string_view x : {"on", "is", "are", "equals", "represents", "corresponds", "to", "of", "and", "long",
                               "wide", "apart", "across", "measured"}) {
        if (w == x) return InAfterNumber::Inches;
    }
    for (std::string_view x :
         {"the", "a", "an", "this", "that", "these", "those", "each", "every", "all", "any", "some", "its", "their",
          "our", "my", "your", "his", "her", "which", "what", "whose", "total", "order", "reverse", "turn", "between",
          "degrees", "degree", "deg", "radians", "grads", "mils", "decimal", "decimals", "dms", "minutes", "seconds",
          "metres", "meters", "m", "km", "kilometres", "kilometers", "feet", "ft", "miles", "mi", "yards", "epsg",
          "utm", "wgs", "exact", "straight"}) {
        if (w == x) return InAfterNumber::Preposition;
    }
    // "in nautical miles", "in km": the unit a value is asked in
    if (w.empty() || read_length_unit(t, k)) return InAfterNumber::Preposition;
    // the last of a list of numbers ("counts 250, 80, 120 in tracts"): its
    // neighbours carry no unit, so neither does it
    std::size_t b = i;
    while (b > 0 && t[b - 1] == ' ') --b;
    while (b > 0 && (is_digit_at(t, b - 1) || t[b - 1] == '.')) --b;
    while (b > 0 && t[b - 1] == ' ') --b;
    if (b > 1 && t[b - 1] == ',' && is_digit_at(t, b - 2)) return InAfterNumber::Preposition;
    return InAfterNumber::Ambiguous;
}

// The start of the word that ends just before i past blanks, if it is `w`.
std::optional<std::size_t> word_ending_before(const NotationText& t, std::size_t i, std::string_view w) {
    while (i > 0 && (t[i - 1] == ' ' || t[i - 1] == '\t')) --i;
    if (i < w.size()) return std::nullopt;
    const std::size_t b = i - w.size();
    if (word_at(t, b) != w) return std::nullopt;
    return b;
}

// Whether the length read over [begin, end) is said to lie downwards
// ("120 m below the ellipsoid", "18 m under the ground", "down 18 m", "at a
// depth of 120 m", "depth 30 m"): where the length's reading starts, so that "a depth of"
// is read with it, or nothing.
std::optional<std::size_t> said_downwards(const NotationText& t, std::size_t begin, std::size_t end) {
    const std::size_t k = skip_blanks(t, end);
    const std::string after = word_at(t, k);
    if (after == "below" || after == "beneath" || after == "deep" || after == "underground") return begin;
    // "at 120 m depth"
    if (after == "depth" && word_ending_before(t, begin, "at")) return begin;
    if (after == "under" && word_at(t, skip_blanks(t, k + 5)) == "the") return begin;
    if (word_ending_before(t, begin, "down")) return begin;
    // "a depth of 30 m", "depth 30 m", "depth: 30 m", "depth = 30 m"
    std::size_t label = begin;
    while (label > 0 && t[label - 1] == ' ') --label;
    if (label > 0 && (t[label - 1] == ':' || t[label - 1] == '=')) --label;
    const std::optional<std::size_t> of = word_ending_before(t, begin, "of");
    const std::optional<std::size_t> depth = word_ending_before(t, of ? *of : label, "depth");
    if (!depth) return std::nullopt;
    // "depth" names no input: the phrase reads as the signed length alone
    if (std::optional<std::size_t> article = word_ending_before(t, *depth, "a")) return *article;
    if (std::optional<std::size_t> article = word_ending_before(t, *depth, "the")) return *article;
    return *depth;
}

}  // namespace

namespace {

// "(US survey)" or "(international)" after a unit of feet or miles says which
// foot it is: the symbol of that one and the end of the bracket, or nothing.
std::optional<UnitWritten> foot_said_after(const NotationText& t, const UnitWritten& u) {
    const bool feet = u.symbol == "ft";
    if (!feet && u.symbol != "mi") return std::nullopt;
    std::size_t k = skip_blanks(t, u.end);
    if (t[k] != '(') return std::nullopt;
    k = skip_blanks(t, k + 1);
    std::string said = lower(letters_at(t, k));
    k += said.size();
    if (said == "us") {
        k = skip_blanks(t, k);
        said = lower(letters_at(t, k));
        k += said.size();
    }
    k = skip_blanks(t, k);
    if (t[k] != ')' || (said != "survey" && said != "international")) return std::nullopt;
    UnitWritten r = u;
    r.symbol = said == "international" ? u.symbol : feet ? "ftUS" : "miUS";
    r.end = k + 1;
    r.canonical = false;
    r.rewritten = true;
    return r;
}

// A unit of the field's names written from i: read in its symbol, or
// refused with the reason its length is not one.
std::optional<UnitWritten> named_unit(const NotationText& t, std::size_t i) {
    const std::optional<FieldNameAt> f = unit_name_at(t, i);
    if (!f) return std::nullopt;
    UnitWritten r;
    r.end = f->end;
    r.canonical = false;
    r.rewritten = true;
    if (f->row->unit.empty()) {
        r.refusal = "is not read: " + std::string(f->row->detail);
        return r;
    }
    r.symbol = std::string(f->row->unit);
    r.scale = f->row->unit_scale;
    r.area = r.symbol == "ha";
    return r;
}

// An inch mark right after a number ("1.75\""), where the question says its
// values are in inches and the mark closes no quotation opened on its line.
// Without that word the mark may be seconds of arc, and is left to the reader.
bool inch_mark_at(const NotationText& t, std::size_t i) {
    if ((t[i] != '"' && t[i] != U'\u2033') || i == 0 || !is_digit_at(t, i - 1) || is_alnum_at(t, i + 1)) return false;
    std::size_t quotes = 0;
    for (std::size_t k = i; k > 0 && t[k - 1] != '\n'; --k) {
        quotes += t[k - 1] == '"' && !(k >= 2 && is_digit_at(t, k - 2)) ? 1 : 0;
    }
    if (quotes % 2 != 0) return false;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (k > 0 && is_alnum_at(t, k - 1)) continue;
        const std::string w = word_at(t, k);
        if (w == "inch" || w == "inches") return true;
    }
    return false;
}

}  // namespace

std::optional<UnitWritten> read_length_unit(const NotationText& t, std::size_t i) {
    if (std::optional<UnitWritten> named = named_unit(t, i)) return named;
    if (inch_mark_at(t, i)) return UnitWritten{"inch", i + 1, false};
    const std::string w = letters_at(t, i);
    // "m²", "km/h", "m^2" and "m3" are other kinds
    const char32_t after = t[i + w.size()];
    if (w.empty() || is_digit_at(t, i + w.size()) || after == 0x00B2 || after == 0x00B3 || after == '^' ||
        after == '/') {
        return std::nullopt;
    }
    const std::string l = lower(w);
    if (w == "in" && read_in_after_number(t, i) == InAfterNumber::Inches) return UnitWritten{"inch", i + 2, false};
    for (const UnitName& u : kUnits) {
        if (u.word ? l != u.first : w != u.first) continue;
        std::size_t end = i + w.size();
        if (!u.second.empty()) {
            const std::size_t k = skip_blanks(t, end);
            const std::string w2 = lower(letters_at(t, k));
            if (w2 != u.second) continue;
            end = k + w2.size();
        }
        // "2 in." is inches only where a word cannot follow; kept to the reader
        UnitWritten r;
        r.symbol = std::string(u.symbol);
        r.end = end;
        r.canonical = !u.word && w == u.symbol;
        if (std::optional<UnitWritten> which = foot_said_after(t, r)) return which;
        return r;
    }
    // "sq mi", "square kilometres": the square of a length unit
    if ((l == "sq" || l == "square") && !is_alnum_at(t, i + w.size())) {
        std::size_t k = i + w.size();
        if (l == "sq" && t[k] == '.') ++k;
        k = skip_blanks(t, k);
        if (k == i + w.size()) return std::nullopt;
        std::optional<UnitWritten> side = read_length_unit(t, k);
        if (!side || side->area || !side->refusal.empty() || side->symbol.find('/') != std::string::npos) {
            return std::nullopt;
        }
        side->symbol += "^2";
        side->canonical = false;
        side->rewritten = true;
        side->area = true;
        return side;
    }
    return std::nullopt;
}

namespace {

// "250k", "1.5 M", "1321.0789 K": a letter after a number may count
// thousands or millions, or name a unit; the thing keeps the number and the
// letter, so that a capability whose input is taken in the unit the letter
// names ("K2 (kelvin)") reads it.
TypedThing letter_after_number(const NotationText& t, std::size_t begin, std::size_t end, double value,
                               std::string letter) {
    TypedThing r = refused_thing(t, begin, end, "may count thousands or millions, or name a unit");
    r.value = value;
    r.unit = std::move(letter);
    return r;
}

}  // namespace

double times_power_of_ten(double written, double times) {
    const double exponent = std::round(std::log10(times));
    if (!std::isfinite(written) || !(times > 0.0) || std::pow(10.0, exponent) != times) return written * times;
    // The shortest decimal that reads back as `written` holds the digits as
    // they were written; its exponent takes the power of ten.
    char digits[64];
    const std::to_chars_result out = std::to_chars(digits, digits + sizeof digits, written, std::chars_format::scientific);
    if (out.ec != std::errc()) return written * times;
    std::string text(digits, out.ptr);
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return written * times;
    const int power = std::stoi(text.substr(e + 1)) + static_cast<int>(exponent);
    text = text.substr(0, e) + "e" + std::to_string(power);
    double value = 0.0;
    const std::from_chars_result in = std::from_chars(text.data(), text.data() + text.size(), value);
    if (in.ec != std::errc()) return written * times;
    return value;
}

std::optional<TypedThing> read_quantity(const NotationText& t, std::size_t i) {
    // a minus sign after a blank, "=", "(" or ":" is the number's
    double sign = 1.0;
    std::size_t k0 = i;
    if (t[i] == '-' && is_digit_at(t, i + 1) &&
        (i == 0 || t[i - 1] == ' ' || t[i - 1] == '=' || t[i - 1] == '(' || t[i - 1] == ':')) {
        sign = -1.0;
        k0 = i + 1;
    } else if (!number_starts_at(t, i)) {
        return std::nullopt;
    }
    std::optional<DigitsRead> n = read_grouped(t, k0, true);
    if (!n) return std::nullopt;
    TypedThing q;
    q.begin = i;
    q.end = n->end;
    q.value = sign * n->value;
    q.grouped = n->grouped;
    q.by_label = n->by_label;
    const std::size_t k = skip_blanks(t, n->end);
    if (std::optional<UnitWritten> unit = read_length_unit(t, k)) {
        if (!unit->refusal.empty()) return refused_thing(t, i, unit->end, unit->refusal);
        q.kind = ThingKind::Quantity;
        q.unit = unit->symbol;
        q.end = unit->end;
        q.value *= unit->scale;
        q.unit_in_words = unit->rewritten;
        q.as_read = !q.grouped && unit->canonical;
        const bool length = unit->symbol != "nmi/h" && !unit->area;
        if (std::optional<std::size_t> from = length ? said_downwards(t, i, q.end) : std::nullopt) {
            q.begin = *from;
            if (sign < 0) {
                return refused_thing(t, q.begin, q.end, "has a minus sign and is said to lie below: it says the sign twice");
            }
            q.value = -q.value;
            q.as_read = false;
        } else if (length && sign > 0) {
            // "3.85 m south", "2,150 m west", "1.4 m down": a component against its axis;
            // "3.85 m north-west" lies along no axis and is no component at all
            const std::size_t w = skip_blanks(t, q.end);
            const std::string word = word_at(t, w);
            const bool cardinal = word == "north" || word == "south" || word == "east" || word == "west";
            const std::string second = cardinal && t[w + word.size()] == '-' ? word_at(t, w + word.size() + 1) : "";
            if (second == "east" || second == "west") {
                q.against = word + second;
                q.against_end = w + word.size() + 1 + second.size();
            } else if ((word == "south" || word == "west" || word == "down") && t[w + word.size()] != '-') {
                q.against = word == "south" ? "north" : word == "west" ? "east" : "up";
                q.against_end = w + word.size();
            }
        }
        return q;
    }
    if (word_at(t, k) == "in" && !is_letter_at(t, k + 2) && read_in_after_number(t, k) == InAfterNumber::Ambiguous) {
        return refused_thing(t, i, k + 2, "may be a length in inches or a number followed by the word \"in\"");
    }
    // "250k" or "1.5M" standing alone may count thousands or name a unit
    const char32_t suffix = t[n->end];
    if (!n->grouped && (suffix == 'k' || suffix == 'K' || suffix == 'M') && !is_alnum_at(t, n->end + 1) &&
        t[n->end + 1] != '/' && t[n->end + 1] != '-') {
        return letter_after_number(t, i, n->end + 1, n->value, std::string(1, static_cast<char>(suffix)));
    }
    // "8.5 million", "250 thousand", "12.4 mln": the multiplier said in words
    // or their abbreviations; a capital "M" or a "k" apart from the number
    // may as well name a unit, and is refused as the joined form is
    const std::string as_written = letters_at(t, k);
    if (k > n->end && (as_written == "M" || as_written == "k" || as_written == "K") && !n->grouped &&
        !is_alnum_at(t, k + 1) && t[k + 1] != '/' && t[k + 1] != '-' && t[k + 1] != '=') {
        return letter_after_number(t, i, k + 1, n->value, as_written);
    }
    const std::string said = lower(as_written);
    // "8375 mN": a small letter then a capital is a unit and an axis letter
    // (metres north of a mine grid), no abbreviation of "million"
    const bool mixed_case = as_written.size() >= 2 && as_written[0] >= 'a' && as_written[0] <= 'z' &&
                            std::any_of(as_written.begin() + 1, as_written.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
    double times = mixed_case ? 0.0 : multiplier_word(said);
    if (times != 0.0 && k > n->end && t[k + said.size()] != '-' && !is_alnum_at(t, k + said.size())) {
        std::size_t end = k + said.size();
        // "2.5 hundred thousand": each further multiplier counts the ones before;
        // one that does not ("5 million hundred") leaves the number unread
        for (;;) {
            const std::size_t w = skip_blanks(t, end);
            const std::string next = lower(letters_at(t, w));
            const double more = w > end ? multiplier_word(next) : 0.0;
            if (more == 0.0 || is_alnum_at(t, w + next.size())) break;
            if (more <= times) return refused_thing(t, i, w + next.size(), "is no number as written");
            times *= more;
            end = w + next.size();
        }
        q.kind = ThingKind::Number;
        q.value = times_power_of_ten(q.value, times);
        q.multiplier = times;
        q.end = end;
        q.grouped = true;  // written as the reader reads it
        return q;
    }
    if (!n->grouped) return std::nullopt;
    q.kind = ThingKind::Number;
    return q;
}

std::optional<TypedThing> read_lettered_coordinate(const NotationText& t, std::size_t i) {
    if ((t[i] != 'E' && t[i] != 'N') || is_alnum_at(t, i + 1) || (i > 0 && is_alnum_at(t, i - 1))) return std::nullopt;
    // "630084 E 5707840 N": a letter after a number with no letter of its own
    // before it is that number's, not the next one's
    std::size_t p = i;
    while (p > 0 && t[p - 1] == ' ') --p;
    if (p > 0 && is_digit_at(t, p - 1)) {
        // past the groups of a number written in blanks: "E 512 880.4  N"
        while (p > 0 && (is_digit_at(t, p - 1) || t[p - 1] == '.' || (t[p - 1] == ' ' && p > 1 && is_digit_at(t, p - 2)))) {
            --p;
        }
        while (p > 0 && t[p - 1] == ' ') --p;
        const bool own_letter = p > 0 && (t[p - 1] == 'E' || t[p - 1] == 'N') && !(p > 1 && is_alnum_at(t, p - 2));
        if (!own_letter) return std::nullopt;
    }
    std::size_t k = skip_blanks(t, i + 1);
    if (t[k] == '=' || t[k] == ':') k = skip_blanks(t, k + 1);
    double sign = 1.0;
    if (t[k] == '-' && is_digit_at(t, k + 1)) {
        sign = -1.0;
        ++k;
    }
    // one value follows its label, so blanks group it as a scale's do: "E 652 469.0"
    std::optional<DigitsRead> n = read_grouped(t, k, true, true);
    if (!n || n->value < 10000.0) return std::nullopt;
    const std::size_t after = skip_blanks(t, n->end);
    if (t[n->end] == kDegreeSign || t[n->end] == '\'' || is_letter_at(t, n->end)) return std::nullopt;
    TypedThing c = typed_thing(ThingKind::Number, i, n->end, sign * n->value);
    c.grouped = n->grouped;
    c.by_label = n->by_label;
    c.named = t[i] == 'E' ? "easting" : "northing";
    if (std::optional<UnitWritten> unit = read_length_unit(t, after)) {
        if (unit->symbol != "m" && unit->symbol != "km" && unit->symbol != "ft") return std::nullopt;
        c.kind = ThingKind::Quantity;
        c.unit = unit->symbol;
        c.end = unit->end;
    }
    return c;
}

std::optional<TypedThing> read_scale(const NotationText& t, std::size_t i) {
    if (!number_starts_at(t, i) || t[i] != '1' || is_digit_at(t, i + 1) || t[i + 1] == '.') return std::nullopt;
    std::size_t k = skip_blanks(t, i + 1);
    char mark = 0;
    if (t[k] == ':' || t[k] == '/') {
        mark = static_cast<char>(t[k]);
        k = skip_blanks(t, k + 1);
    } else if (word_at(t, k) == "to") {
        mark = 't';
        k = skip_blanks(t, k + 2);
    } else {
        return std::nullopt;
    }
    std::optional<DigitsRead> n = read_grouped(t, k, true, true);
    if (!n) return std::nullopt;
    // "1:250k" is 1:250 000 and "1:1M" 1:1 000 000; "1:1m" may be a length in metres
    double value = n->value;
    std::size_t end = n->end;
    const char32_t suffix = t[end];
    const bool multiplied = !n->grouped && (suffix == 'k' || suffix == 'K' || suffix == 'M' || suffix == 'm') &&
                            !is_alnum_at(t, end + 1);
    if (multiplied && suffix == 'm') {
        return refused_thing(t, i, end + 1, "may be a scale of millions or a length in metres");
    }
    // "1:1 million", "1 : 250 thousand": the multiplier said in words
    const std::size_t w = skip_blanks(t, end);
    const std::string said = multiplied || n->grouped || w == end ? std::string() : word_at(t, w);
    const double times = said == "million" ? 1e6 : said == "thousand" ? 1e3 : 0.0;
    if (multiplied) {
        value = times_power_of_ten(value, suffix == 'M' ? 1e6 : 1e3);
        ++end;
        if (value != std::round(value)) return std::nullopt;
    } else if (times != 0.0) {
        value = times_power_of_ten(value, times);
        end = w + said.size();
        if (value != std::round(value)) return std::nullopt;
    } else if (!n->integer || is_letter_at(t, end) || (t[end] == '.' && is_digit_at(t, end + 1))) {
        return std::nullopt;
    }
    if (mark == ':' && value < 100) return std::nullopt;
    if (mark == '/' && value < 1000) return std::nullopt;
    if (mark == 't' && !(value >= 1000 && (n->grouped || multiplied || times != 0.0 || scale_word_before(t, i)))) {
        return std::nullopt;
    }
    TypedThing s = typed_thing(ThingKind::Scale, i, end, value);
    s.grouped = n->grouped;
    s.as_read = !n->grouped && !multiplied && times == 0.0 && mark != '/';
    return s;
}

}  // namespace qv

namespace qv {

std::optional<TypedThing> read_multiplier_said_apart(const NotationText& t, std::size_t i) {
    if (word_at(t, i) != "in" || is_alnum_at(t, i + 2)) return std::nullopt;
    const std::size_t k = skip_blanks(t, i + 2);
    const std::string w = lower(letters_at(t, k));
    if (k == i + 2 || w.size() < 2 || w.back() != 's' || is_alnum_at(t, k + w.size())) return std::nullopt;
    if (multiplier_word(std::string_view(w).substr(0, w.size() - 1)) == 0.0) return std::nullopt;
    return refused_thing(t, i, k + w.size(), "is not read: the values it counts are written whole or each with its multiplier");
}

std::optional<TypedThing> read_number_in_words(const NotationText& t, std::size_t i) {
    if (!is_letter_at(t, i)) return std::nullopt;
    const std::string first = lower(letters_at(t, i));
    if (!is_number_word(first) || is_alnum_at(t, i + first.size())) return std::nullopt;
    std::size_t k = i + first.size();
    // "twenty-five", "twenty five"
    if (t[k] == '-' || t[k] == ' ') {
        const std::size_t w = t[k] == '-' ? k + 1 : skip_blanks(t, k);
        const std::string unit = lower(letters_at(t, w));
        if (is_number_word(unit) && !is_alnum_at(t, w + unit.size())) k = w + unit.size();
    }
    const std::size_t w = skip_blanks(t, k);
    const std::string said = lower(letters_at(t, w));
    if (w == k || multiplier_word(said) == 0.0 || is_alnum_at(t, w + said.size())) return std::nullopt;
    return refused_thing(t, i, w + said.size(), "is a number in words, which is not read; write it in digits");
}

}  // namespace qv

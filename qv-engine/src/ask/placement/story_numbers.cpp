#include "qv-engine/src/ask/placement/story_numbers.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/placement/leftover_numbers.hpp"
#include "qv-engine/src/ask/placement/own_names.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

constexpr double kFirstYear = 1800;
constexpr double kLastYear = 2099;

bool is_year(const Token& t) {
    return is_digits_number(t) && t.text.size() == 4 && t.value >= kFirstYear && t.value <= kLastYear;
}

// tokens[k] written on to the tokens on either side of it
bool glued(const std::vector<Token>& tokens, std::size_t k) {
    return k > 0 && k + 1 < tokens.size() && !tokens[k].space_before && !tokens[k + 1].space_before;
}

// "2022-2023", "2019-2024": two years joined by a hyphen, the later after.
// Returns the first year's token.
std::optional<std::size_t> year_span(const std::vector<Token>& tokens, std::size_t position) {
    auto span_at = [&](std::size_t first) {
        return first + 2 < tokens.size() && is_year(tokens[first]) && tokens[first + 1].text == "-" && glued(tokens, first + 1) &&
               is_year(tokens[first + 2]) && tokens[first + 2].value > tokens[first].value && tokens[first].space_before &&
               (first + 3 >= tokens.size() || tokens[first + 3].space_before || tokens[first + 3].kind == TokenKind::Symbol);
    };
    if (span_at(position)) return position;
    if (position >= 2 && span_at(position - 2)) return position - 2;
    return std::nullopt;
}

// "123+450": the surveyor's chainage, kilometres and three digits of metres
// joined by a plus. Returns the first number's token.
std::optional<std::size_t> plus_chainage(const std::vector<Token>& tokens, std::size_t position) {
    auto at = [&](std::size_t first) {
        return first + 2 < tokens.size() && is_digits_number(tokens[first]) && tokens[first].space_before &&
               tokens[first + 1].text == "+" && glued(tokens, first + 1) && is_digits_number(tokens[first + 2]) &&
               tokens[first + 2].text.size() == 3 &&
               (first + 3 >= tokens.size() || tokens[first + 3].space_before || tokens[first + 3].kind == TokenKind::Symbol);
    };
    if (at(position)) return position;
    if (position >= 2 && at(position - 2)) return position - 2;
    return std::nullopt;
}

// "n° 3", "no. 214/2B", "Nr. 12", "# 7": a number sign of some language's
// table (or "#") before the number, or before the first of numbers joined by
// a slash or a hyphen with no blank.
bool after_number_sign(const std::vector<Token>& tokens, std::size_t position) {
    std::size_t first = position;
    while (first >= 2 && one_of(tokens[first - 1].text, {"/", "-"}) && !tokens[first].space_before &&
           !tokens[first - 1].space_before && tokens[first - 2].kind == TokenKind::Number) {
        first -= 2;
    }
    if (first == 0) return false;
    const Token& mark = tokens[first - 1];
    if (mark.text == "#" || (mark.kind == TokenKind::Word && is_number_sign(mark.lower))) return true;
    // the sign written as a word and its mark: "no" ".", "n" "°"
    if (first < 2 || mark.kind != TokenKind::Symbol || mark.space_before) return false;
    return tokens[first - 2].kind == TokenKind::Word && is_number_sign(tokens[first - 2].lower + mark.text);
}

// "at 1600 (sun azimuth 245°)", "um 0930.": four digits of hours and
// minutes after the word that says a time of the clock follows, its clause
// or bracket closing after them. No unit, second value or range follows.
bool clock_time_at(const std::vector<Token>& tokens, std::size_t position) {
    const Token& t = tokens[position];
    if (position == 0 || !is_digits_number(t) || t.text.size() != 4 || !is_clock_word(tokens[position - 1].lower)) return false;
    const int hours = (t.text[0] - '0') * 10 + (t.text[1] - '0');
    const int minutes = (t.text[2] - '0') * 10 + (t.text[3] - '0');
    if (hours > 23 || minutes > 59 || read_unit_tokens(tokens, position)) return false;
    const std::size_t next = position + 1;
    if (next >= tokens.size()) return true;
    if (!one_of(tokens[next].text, {".", ",", ";", ":", "(", ")", "?", "!"})) return false;
    // "at 1600, 2400": the first of two coordinates
    return !(next + 1 < tokens.size() && one_of(tokens[next].text, {",", ";"}) &&
             (tokens[next + 1].kind == TokenKind::Number || tokens[next + 1].kind == TokenKind::List));
}

// `2291,"Hauptbahnhof Süd",48.14,11.56`: a whole number that opens a row
// of comma-separated fields, written on to a comma and a quoted name, is
// the row's key, the id of what the row describes.
bool keys_a_row(const std::vector<Token>& tokens, std::size_t position) {
    if (!is_digits_number(tokens[position]) || position + 2 >= tokens.size()) return false;
    const Token& comma = tokens[position + 1];
    const Token& quote = tokens[position + 2];
    if (comma.text != "," || comma.space_before || quote.space_before || !one_of(quote.text, {"\"", "'"})) return false;
    // the row's first field: nothing of the row before it
    return position == 0 || !one_of(tokens[position - 1].text, {",", ";"});
}

// "108 ambulance planning": a whole number opening the question or a
// sentence after a full stop, right before a singular noun that is no unit, no word of the
// capability and counts nothing (a count is said with the plural).
bool opens_before_singular_noun(const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    if (!is_digits_number(tokens[position]) || tokens[position].value < 2) return false;
    // the question's first word, or the first after a full stop, an article
    // that opens it between ("The 108 ambulance is at ...")
    std::size_t opening = position;
    if (opening > 0 && is_determiner(tokens[opening - 1].lower)) --opening;
    if (opening > 0 && !one_of(tokens[opening - 1].text, {".", "!", "?"})) return false;
    if (position + 2 >= tokens.size()) return false;
    const Token& noun = tokens[position + 1];
    if (noun.kind != TokenKind::Word || !noun.space_before || noun.text != noun.lower || noun.lower.size() < 3) return false;
    if (!std::all_of(noun.lower.begin(), noun.lower.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) return false;
    // "7 pax visited": a count of people is read by its own rule
    if (is_stop_word(noun.lower) || leftover::is_plural_noun(noun.lower) || counts_people(noun.lower) || parse_unit(noun.text)) {
        return false;
    }
    if (leftover::capability_words(c.procedure, true).count(normalize_word(noun.lower))) return false;
    // the noun heads a phrase of the story: another word follows it
    return tokens[position + 2].kind == TokenKind::Word;
}

// "the 2D fallback", "our 4G router": a whole number with one capital
// written on to it, before a lower-case noun, names a kind of the thing. A
// hemisphere or an axis letter ("45N", "3X") and a zone's band ("zone 32U",
// "UTM 33T") are coordinates, and a unit ("5K", "2M") is a quantity.
// Returns the letter's token.
std::optional<std::size_t> lettered_kind(const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    if (!is_digits_number(tokens[position]) || position + 2 >= tokens.size()) return std::nullopt;
    const Token& letter = tokens[position + 1];
    const Token& noun = tokens[position + 2];
    if (letter.space_before || letter.kind != TokenKind::Word || letter.text.size() != 1 || letter.text[0] < 'A' ||
        letter.text[0] > 'Z') {
        return std::nullopt;
    }
    if (one_of(letter.text, {"N", "S", "E", "W", "X", "Y", "Z", "K", "M", "G", "T", "B"}) || parse_unit(letter.text)) {
        return std::nullopt;
    }
    if (position > 0 && (is_zone_word(tokens[position - 1].lower) || tokens[position - 1].lower == "utm")) return std::nullopt;
    if (noun.kind != TokenKind::Word || !noun.space_before || noun.text != noun.lower || noun.lower.size() < 3 ||
        is_stop_word(noun.lower) || parse_unit(noun.text)) {
        return std::nullopt;
    }
    if (!std::all_of(noun.lower.begin(), noun.lower.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) return std::nullopt;
    // "the 3D distance" says what is asked: a word of the capability is no thing of the story
    if (leftover::capability_words(c.procedure, true).count(normalize_word(noun.lower))) return std::nullopt;
    return position + 1;
}

// "report 2023/118", "TP 3546/1", "Zorblat 78/7": two whole numbers joined
// by a slash with no blank, right after the word of the thing they number,
// name a document or a parcel. A word some input of a capability is named
// by ("scale 1/25000", "ratio 3/4"), a unit or a word of the capability
// leaves them a value; a third number ("14/03/2021") makes them no name.
// Returns the first number's token.
std::optional<std::size_t> slashed_name(const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    auto at = [&](std::size_t first) {
        if (first == 0 || first + 2 >= tokens.size()) return false;
        if (!is_digits_number(tokens[first]) || !tokens[first].space_before || tokens[first + 1].text != "/" ||
            !glued(tokens, first + 1) || !is_digits_number(tokens[first + 2])) {
            return false;
        }
        const std::size_t after = first + 3;
        // a clause's mark may close it ("2023/118:", "112/4."), not another
        // part of a date or a time ("14/03/2021", "12/4:30")
        if (after < tokens.size() && !tokens[after].space_before) {
            const bool closing_mark = one_of(tokens[after].text, {".", ":"}) &&
                                      (after + 1 >= tokens.size() || tokens[after + 1].space_before);
            const bool other_mark = tokens[after].kind == TokenKind::Symbol && !one_of(tokens[after].text, {"/", "-", ":", "."});
            if (!closing_mark && !other_mark) return false;
        }
        const Token& noun = tokens[first - 1];
        if (noun.kind != TokenKind::Word || is_stop_word(noun.lower) || is_determiner(noun.lower)) return false;
        // a code in capitals ("TP", "KM") is no unit written in lower case
        const bool capitals = noun.text != noun.lower && noun.text.size() >= 2 &&
                              std::all_of(noun.text.begin(), noun.text.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
        if (parse_unit(noun.text) || (!capitals && parse_unit(noun.lower))) return false;
        const std::string w = normalize_word(noun.lower);
        return !leftover::pack_input_words(c.pack).count(w) && !leftover::capability_words(c.procedure, true).count(w);
    };
    if (at(position)) return position;
    if (position >= 2 && at(position - 2)) return position - 2;
    return std::nullopt;
}

// "our 40 zorbs", "my 3 flurbs": a whole number after a possessive, before
// a plural noun that is no unit and no word of any capability's inputs,
// counts things of the person's own ("our 1000 households"), never a
// measure ("our 40 m mast" has its unit).
bool counts_own_things(const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    if (position == 0 || position + 1 >= tokens.size() || !is_digits_number(tokens[position])) return false;
    if (!is_possessive(tokens[position - 1].lower)) return false;
    const Token& noun = tokens[position + 1];
    if (noun.kind != TokenKind::Word || !noun.space_before || noun.text != noun.lower || noun.lower.size() < 3) return false;
    if (!leftover::is_plural_noun(noun.lower) || parse_unit(noun.text) || read_unit_tokens(tokens, position)) return false;
    const std::string w = normalize_word(noun.lower);
    return !leftover::pack_input_words(c.pack).count(w) && !leftover::capability_words(c.procedure, true).count(w);
}

}  // namespace

bool says_a_clock_time(const ReaderContext& c, std::size_t position) {
    return position < c.tokens.size() && clock_time_at(c.tokens, position);
}

bool names_a_kind_of_thing(const ReaderContext& c, std::size_t position) {
    return position < c.tokens.size() && lettered_kind(c, position).has_value();
}

bool names_or_counts_own(const ReaderContext& c, std::size_t position) {
    return position < c.tokens.size() && (slashed_name(c, position) || counts_own_things(c, position));
}

bool joins_a_chainage(const std::vector<Token>& tokens, std::size_t plus) {
    return plus > 0 && plus_chainage(tokens, plus - 1) == plus - 1;
}

std::optional<LeftoverValue> weigh_story_number(const ValueReaderState& s, const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    if (position >= tokens.size() || tokens[position].kind != TokenKind::Number) return std::nullopt;
    const Procedure& p = c.procedure;
    LeftoverValue v;
    v.position = position;
    v.text = tokens[position].text;
    v.named = true;
    if (const std::optional<std::size_t> first = year_span(tokens, position)) {
        v.kind = "span of years";
        v.set_aside = !leftover::has_open_number(p, s.filled);
        // the span is said once, with its first year
        if (v.set_aside) v.text = position == *first ? tokens[*first].text + "-" + tokens[*first + 2].text : std::string();
        return v;
    }
    if (const std::optional<std::size_t> first = plus_chainage(tokens, position)) {
        v.kind = "position along a line";
        v.set_aside = !leftover::has_open_number(p, s.filled);
        if (v.set_aside) v.text = position == *first ? tokens[*first].text + "+" + tokens[*first + 2].text : std::string();
        return v;
    }
    if (is_digits_number(tokens[position]) && after_number_sign(tokens, position)) {
        v.kind = "label";
        v.set_aside = !leftover::may_name_input(c.pack, p, s.filled, tokens[position].text, true) &&
                      !leftover::has_open_number(p, s.filled);
        return v;
    }
    if (const std::optional<std::size_t> letter = lettered_kind(c, position)) {
        v.kind = "label";
        v.set_aside = !leftover::may_name_input(c.pack, p, s.filled, tokens[position].text, false) &&
                      !leftover::has_open_number(p, s.filled);
        if (v.set_aside) v.text = tokens[position].text + tokens[*letter].text + " " + tokens[*letter + 1].text;
        return v;
    }
    if (const std::optional<std::size_t> first = slashed_name(c, position)) {
        v.kind = "label";
        v.set_aside = !leftover::may_name_input(c.pack, p, s.filled, tokens[position].text, true) &&
                      !leftover::has_open_number(p, s.filled);
        // said once, with the word it numbers
        if (v.set_aside) {
            v.text = position == *first ? tokens[*first - 1].text + " " + tokens[*first].text + "/" + tokens[*first + 2].text
                                        : std::string();
        }
        return v;
    }
    if (counts_own_things(c, position)) {
        v.kind = tokens[position + 1].text;
        v.set_aside = !leftover::has_open_number(p, s.filled);
        return v;
    }
    if (clock_time_at(tokens, position)) {
        v.kind = "time";
        v.set_aside = !leftover::has_open_number(p, s.filled);
        return v;
    }
    if (keys_a_row(tokens, position)) {
        v.kind = "id";
        v.set_aside = !leftover::may_name_input(c.pack, p, s.filled, tokens[position].text, true) &&
                      !leftover::has_open_number(p, s.filled);
        return v;
    }
    if (opens_before_singular_noun(c, position)) {
        v.kind = "label";
        v.set_aside = !leftover::may_name_input(c.pack, p, s.filled, tokens[position].text, false) &&
                      !leftover::has_open_number(p, s.filled);
        if (v.set_aside) v.text = tokens[position].text + " " + tokens[position + 1].text;
        return v;
    }
    return std::nullopt;
}

}  // namespace qv

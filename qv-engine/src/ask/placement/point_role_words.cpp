// The role words around a stated point: the words before and after it that
// make it the first point, the second or a centre, and the names written
// as letters or as a place's name.
#include "qv-engine/src/ask/placement/point_reading.hpp"

#include <algorithm>
#include <optional>

#include "qv-engine/src/ask/notation/role_words.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/placement/label_pairs.hpp"
#include "qv-engine/src/ask/placement/roles_said_after.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

bool is_centre_role_word(std::string_view w) { return role_of_word(w, RoleSort::Point) == WordRole::Centre; }

// The role a named point takes where the question writes its name after a
// role word ("from A to B, A = 35 S 18 E, B = ...").
PointRole role_of_name(const std::vector<Token>& tokens, const std::string& name) {
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word || tokens[k].text != name) continue;
        if (k + 1 < tokens.size() && (tokens[k + 1].text == "=" || tokens[k + 1].text == ":")) continue;
        if (is_first_role_word(tokens[k - 1].lower)) return PointRole::First;
        if (is_second_role_word(tokens[k - 1].lower)) return PointRole::Second;
    }
    return PointRole::None;
}

// The role an ordinal point name ("first point", "second point" at `at`) is
// given where the question names it again after a role word: "start =
// second point", "from the second point to the first point". Nothing when
// it is not named again so; a name given two roles gives no role either.
std::optional<PointRole> ordinal_name_role(const std::vector<Token>& tokens, std::size_t at) {
    std::optional<PointRole> found;
    for (std::size_t m = 0; m < tokens.size(); ++m) {
        if (m == at || tokens[m].lower != tokens[at].lower) continue;
        // "the first point", or "the first" alone before "to" or a clause's end ("from the second to the first")
        const bool named = m + 1 == tokens.size() || tokens[m + 1].lower == tokens[at + 1].lower ||
                           tokens[m + 1].kind == TokenKind::Symbol || tokens[m + 1].lower == "to";
        if (!named) continue;
        std::size_t j = m;
        while (j > 0 && (tokens[j - 1].text == "=" || tokens[j - 1].text == ":" || tokens[j - 1].lower == "is" ||
                         tokens[j - 1].lower == "the" || tokens[j - 1].lower == "at")) {
            --j;
        }
        if (j == 0 || tokens[j - 1].kind != TokenKind::Word) continue;
        const std::string& w = tokens[j - 1].lower;
        if (w == "first" || w == "second") continue;
        const PointRole role = is_first_role_word(w)    ? PointRole::First
                               : is_second_role_word(w) ? PointRole::Second
                                                        : PointRole::None;
        if (role == PointRole::None) continue;
        if (found && *found != role) return PointRole::None;
        found = role;
    }
    return found;
}

// Whether the role word at j is one noun of a thing's name of several
// ("Tower base", "GNSS reference", "antenna mount"): a word of the name
// stands right before it, or a small-letter noun right after it. A noun
// that holds one end of a line of sight ("observer", "target") names the
// role itself.
bool in_compound_name(const std::vector<Token>& tokens, std::size_t j) {
    if (role_of_word(tokens[j].lower, RoleSort::Holder)) return false;
    auto name_word = [&](std::size_t i) {
        const Token& t = tokens[i];
        return t.kind == TokenKind::Word && t.text.size() >= 2 && !is_stop_word(t.lower) && !names_a_role(tokens, i) &&
               !is_filler_before_point(t.lower);
    };
    if (j > 0 && name_word(j - 1)) return true;
    if (j + 1 < tokens.size() && name_word(j + 1)) {
        const std::string& next = tokens[j + 1].text;
        return next[0] >= 'a' && next[0] <= 'z';
    }
    return false;
}

// The end a possessive at k gives the thing it owns: the writer's ("my",
// "our") the first, another person's ("his", "their") the second.
std::optional<PointRole> speaker_role(const std::vector<Token>& tokens, std::size_t k) {
    const std::optional<WordRole> said = role_of_word(tokens[k].lower, RoleSort::Speaker);
    if (!said) return std::nullopt;
    return *said == WordRole::First ? PointRole::First : PointRole::Second;
}

// "I am at", "I'm standing at", "we are at", "my QTH in JO62 is", "our
// boat at", "my station:" right before the point: the writer's own place,
// the end a line is looked along from. A role word before the possessive
// ("centred on my QTH", "from my station") says the point's role instead.
bool writer_stands_at(const std::vector<Token>& tokens, std::size_t first, std::size_t stop) {
    constexpr std::size_t kOwnedWords = 3;  // "my QTH in JO62 is"
    if (first <= stop + 1) return false;
    std::size_t j = first - 1;
    if (one_of(tokens[j].lower, {"at", "on", "in"})) {
        std::size_t k = j;
        while (k > stop && one_of(tokens[k - 1].lower, {"standing", "currently", "now", "located", "right"})) --k;
        if (k > stop && one_of(tokens[k - 1].lower, {"i'm", "we're"})) return true;
        if (k > stop + 1 && one_of(tokens[k - 1].lower, {"am", "are", "stand", "sit"}) &&
            one_of(tokens[k - 2].lower, {"i", "we"})) {
            return true;
        }
    }
    if (!one_of(tokens[j].lower, {"is", "at", ":", "="})) return false;
    if (j > stop && tokens[j].lower == "at" && tokens[j - 1].lower == "is") --j;
    for (std::size_t words = 0, k = j; k > stop && words <= kOwnedWords; --k, ++words) {
        const Token& t = tokens[k - 1];
        if (t.kind != TokenKind::Word || names_a_role(tokens, k - 1)) return false;
        if (speaker_role(tokens, k - 1) != PointRole::First) continue;
        if (words == 0) return false;  // "my" with no noun
        for (std::size_t m = k - 1, seen = 0; m > stop && seen < 2; --m, ++seen) {
            if (tokens[m - 1].kind == TokenKind::Word && names_a_role(tokens, m - 1)) return false;
        }
        return true;
    }
    return false;
}

}  // namespace

bool is_first_role_word(std::string_view w) { return role_of_word(w, RoleSort::Point) == WordRole::First; }
bool is_second_role_word(std::string_view w) { return role_of_word(w, RoleSort::Point) == WordRole::Second; }

// A centre word at k that names a map's centre or a frame's origin, not a
// place such as "the town centre".
bool is_centre_role_at(const std::vector<Token>& tokens, std::size_t k) {
    return is_centre_role_word(tokens[k].lower) && !is_place_centre(tokens, k);
}

// A name written as a letter, or one or two letters and a number: "A",
// "B", "P1", "WP12". The hemisphere letters are no names, nor two letters
// without a number ("UK").
bool is_letter_name(const Token& t) {
    const std::string& w = t.text;
    auto capital = [](char ch) { return ch >= 'A' && ch <= 'Z'; };
    auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    if (t.kind != TokenKind::Word || w.empty() || w.size() > 5 || !capital(w[0])) return false;
    if (w.size() == 1 && (w == "N" || w == "S" || w == "E" || w == "W")) return false;
    const std::size_t letters = w.size() > 1 && capital(w[1]) ? 2 : 1;
    if (letters == 2 && w.size() == 2) return false;
    return w.size() - letters <= 3 && std::all_of(w.begin() + static_cast<std::ptrdiff_t>(letters), w.end(), digit);
}

// A full stop within an abbreviation of small letters ("i.e.", "e.g."),
// which ends no clause.
bool is_abbreviation_dot(const std::vector<Token>& tokens, std::size_t k) {
    auto small_letter = [&](std::size_t j) {
        return j < tokens.size() && tokens[j].kind == TokenKind::Word && tokens[j].text.size() == 1 &&
               tokens[j].text[0] >= 'a' && tokens[j].text[0] <= 'z';
    };
    if (k == 0 || tokens[k].text != "." || !small_letter(k - 1)) return false;
    return (k >= 2 && tokens[k - 2].text == ".") || (small_letter(k + 1) && k + 2 < tokens.size() && tokens[k + 2].text == ".");
}

// The role named by the words before the point, back to the previous value
// or the start of the clause, the nearest word first.
PointRole role_before(const std::vector<Token>& tokens, std::size_t first, std::size_t stop, bool& by_noun) {
    std::size_t seen = 0;
    by_noun = false;
    bool past_comma = false;
    if (writer_stands_at(tokens, first, stop)) return PointRole::First;
    for (std::size_t k = first; k > stop && seen < 6; --k) {
        const Token& t = tokens[k - 1];
        if (t.kind == TokenKind::Symbol && (t.text == "." || t.text == ";" || t.text == "?") &&
            !is_abbreviation_dot(tokens, k - 1)) {
            break;
        }
        // a value between them belongs to the words: "latitude of origin 0
        // ...: project 48.1 N 11.6 E" names no origin point
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) break;
        if (t.text == ",") past_comma = true;
        if (t.kind != TokenKind::Word) continue;
        // a point named by a letter ("B = 30 S 31 E", "P3: ...") takes the
        // role its name was given
        if (seen == 0 && is_letter_name(t) && k < first &&
            (tokens[k].text == "=" || tokens[k].text == ":")) {
            return role_of_name(tokens, t.text);
        }
        // "Me: 39.7 N ...": the one who writes labels their own position, the
        // end a line is looked along from
        if (seen == 0 && k < first && (tokens[k].text == "=" || tokens[k].text == ":") &&
            one_of(t.lower, {"me", "i", "us", "we", "myself"})) {
            return PointRole::First;
        }
        ++seen;
        // "ENU of 47.1 N 8.2 E": the point a result is asked of, whatever
        // was said before it ("taking ... as the origin, ENU of ...")
        if (seen == 1 && t.lower == "of" && k >= 2 && tokens[k - 2].kind == TokenKind::Word &&
            !names_a_role(tokens, k - 2) && !is_stop_word(tokens[k - 2].lower)) {
            return PointRole::None;
        }
        // "relative to", "with respect to" and "as seen from" name the origin
        if (t.lower == "to" && k >= 2 && (tokens[k - 2].lower == "relative" || tokens[k - 2].lower == "respect")) {
            return PointRole::First;
        }
        // "no false origin" names the false easting and northing, no centre
        const bool false_origin = t.lower == "origin" && k >= 2 && tokens[k - 2].lower == "false";
        if (is_centre_role_at(tokens, k - 1) && !false_origin) return PointRole::Centre;
        // "first point 40 N 10 W" where "start = second point": the ordinal is a name
        if ((t.lower == "first" || t.lower == "second") && k < tokens.size() && tokens[k].lower == "point") {
            if (std::optional<PointRole> named = ordinal_name_role(tokens, k - 1)) return *named;
        }
        // "the far tower": the end of the line away from the one who speaks
        // "..., 95 m as the observer and the tower at ...": said of the point before
        if (role_said_of_value_before(tokens, k - 1, stop)) return PointRole::None;
        const bool far_end = t.lower == "far" && k >= 2 && tokens[k - 2].lower == "the" && k < first &&
                             tokens[k].kind == TokenKind::Word && !is_stop_word(tokens[k].lower);
        if (is_second_role_word(t.lower) || far_end) {
            // "from the balloon at ...": the preposition gives the noun's role
            std::size_t j = k - 1;
            while (j > stop && (tokens[j - 1].lower == "the" || tokens[j - 1].lower == "a" || tokens[j - 1].lower == "an")) --j;
            const bool noun = t.lower != "to" && t.lower != "towards" && t.lower != "toward";
            if (noun && j > stop && tokens[j - 1].lower == "from") return PointRole::First;
            // "relative to the drone at ...": the words make it the origin, whatever the noun
            if (noun && j > stop + 1 && tokens[j - 1].lower == "to" &&
                (tokens[j - 2].lower == "relative" || tokens[j - 2].lower == "respect")) {
                return PointRole::First;
            }
            by_noun = noun && !far_end && in_compound_name(tokens, k - 1);
            return PointRole::Second;
        }
        // "his station", "your receiver": a first end's noun owned by
        // another than the one who writes is the other end, unless a word of
        // a role stands before it ("from his station")
        if (is_first_role_word(t.lower) && t.lower != "from" && k >= 2 && !past_comma) {
            const std::optional<PointRole> owner = speaker_role(tokens, k - 2);
            const bool preposition = k >= 3 && names_a_role(tokens, k - 3);
            if (owner == PointRole::Second && !preposition) return PointRole::Second;
        }
        if (is_first_role_word(t.lower)) {
            // "centred on home port, St John's, 47 N 52 W": a centre word
            // further back names the point, "home" is part of its name
            for (std::size_t j = k - 1; j > stop && seen < 6; --j) {
                const Token& u = tokens[j - 1];
                if (u.kind == TokenKind::Symbol && (u.text == "." || u.text == ";" || u.text == "?")) break;
                if (u.kind == TokenKind::Number || u.kind == TokenKind::List) break;
                if (u.kind != TokenKind::Word) continue;
                ++seen;
                if (is_centre_role_at(tokens, j - 1)) return PointRole::Centre;
                if (is_second_role_word(u.lower) || is_first_role_word(u.lower)) break;
            }
            by_noun = t.lower != "from" && in_compound_name(tokens, k - 1);
            return PointRole::First;
        }
    }
    return PointRole::None;
}

// The role said by the words right after a point, to the end of its clause:
// "46.56 N 8.33 E, h = 1930 m, is my local ENU origin." names the origin. A
// clause that goes on to another value ("..., with the centre at 40 N")
// names that value's role, not this point's.
PointRole role_after(const std::vector<Token>& tokens, std::size_t last) {
    std::size_t seen = 0;
    PointRole role = PointRole::None;
    for (std::size_t k = last + 1; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Symbol && (t.text == "." || t.text == ";" || t.text == "?")) break;
        // "taking 47.1 N 8.2 E, 650 m as the local origin, ENU of ...": a
        // comma after the role word ends the words said of this point
        if (role != PointRole::None && t.text == ",") break;
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return PointRole::None;
        if (t.kind != TokenKind::Word || role != PointRole::None) continue;
        if (++seen > 6 || is_first_role_word(t.lower) || is_second_role_word(t.lower)) return PointRole::None;
        if (is_centre_role_at(tokens, k)) role = PointRole::Centre;
    }
    return role;
}

bool is_filler_before_point(std::string_view w) {
    return w == "at" || w == "is" || w == "located" || w == "lies" || w == "sits" || w == "stands" || w == "position";
}

bool names_a_role(const std::vector<Token>& tokens, std::size_t k) {
    const std::string& w = tokens[k].lower;
    return is_first_role_word(w) || is_second_role_word(w) || is_centre_role_at(tokens, k);
}

// A word written as a place's name: a capital, then small letters.
bool is_place_name(const Token& t) {
    if (t.kind != TokenKind::Word || t.text.size() < 3 || is_stop_word(t.lower)) return false;
    if (t.text[0] < 'A' || t.text[0] > 'Z') return false;
    return std::all_of(t.text.begin() + 1, t.text.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
}

}  // namespace qv

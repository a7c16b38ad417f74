// The names a question gives its points and the roles those names take where
// they are written again: a name after a role word, a viewpoint, the holder
// of a height, a label given to an unnamed point.
#include "qv-engine/src/ask/placement/point_reading.hpp"

#include <algorithm>
#include <optional>

#include "qv-engine/src/ask/notation/role_words.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/placement/label_pairs.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

// Whether the word at k links a label to the name it is given: "A is",
// "A =", "A:", "let P be".
bool links_label(const Token& t) { return one_of(t.lower, {"is", "be", "=", ":"}); }

// "A is Berlin (52.5, 13.4)", "let P be Reykjavik (64.15 N 21.94 W)", "WP1
// is Zorvik buoy (50.1 N 5.05 W)", "Q = (...)": the label and the words of
// the name between it and the bracket (or the point) at `open`, or none.
std::vector<std::size_t> label_linked_names(const std::vector<Token>& tokens, std::size_t open) {
    std::size_t k = open;
    std::vector<std::size_t> names;
    while (k > 0 && names.size() < 4 && tokens[k - 1].kind == TokenKind::Word && !links_label(tokens[k - 1]) &&
           !is_stop_word(tokens[k - 1].lower) && !names_a_role(tokens, k - 1) && !is_letter_name(tokens[k - 1])) {
        names.push_back(--k);
    }
    // a name of several words starts with a capital ("Harrow Rock", "Zorvik buoy")
    if (names.size() > 1 && !is_place_name(tokens[names.back()])) return {};
    // "WP1 is the Zorvik buoy": an article between
    if (k > 0 && !names.empty() && one_of(tokens[k - 1].lower, {"the", "a", "an"})) --k;
    if (k < 2 || !links_label(tokens[k - 1]) || !is_letter_name(tokens[k - 2])) return {};
    names.push_back(k - 2);
    return names;
}

// "Berlin (A) 52.5 N 13.4 E", "Berlin (A): ...": the bracketed letter
// before the point at k, and the place's name before the bracket.
std::vector<std::size_t> bracketed_label_names(const std::vector<Token>& tokens, std::size_t k) {
    if (k < 3 || tokens[k - 1].text != ")" || !is_letter_name(tokens[k - 2]) || tokens[k - 3].text != "(") return {};
    std::vector<std::size_t> names{k - 2};
    if (k >= 4 && is_place_name(tokens[k - 4]) && !names_a_role(tokens, k - 4)) names.push_back(k - 4);
    return names;
}

// "WP1 (Zorvik buoy) 50.1 N 5.05 W", "SD3 (WGS84): 31.77 N ...": the letter
// before a bracketed aside that ends right before the point at k.
std::vector<std::size_t> label_before_aside(const std::vector<Token>& tokens, std::size_t k) {
    if (k < 3 || tokens[k - 1].text != ")") return {};
    std::size_t open = k - 1;
    while (open > 0 && k - open < 6 && tokens[open - 1].text != "(") --open;
    if (open < 2 || tokens[open - 1].text != "(" || !is_letter_name(tokens[open - 2])) return {};
    return {open - 2};
}

// The letter name that opens the clause of a point whose bracket or first
// token is at `open`, with no role word nor value between: "WP1 lies off
// Zorvik (...)". None otherwise.
std::optional<std::size_t> clause_opening_letter(const std::vector<Token>& tokens, std::size_t open) {
    for (std::size_t k = open, words = 0; k > 0 && words < 5; --k, ++words) {
        const Token& t = tokens[k - 1];
        if (t.kind != TokenKind::Word || names_a_role(tokens, k - 1)) return std::nullopt;
        const bool opens = k == 1 || one_of(tokens[k - 2].text, {".", ";", ",", ":"}) || tokens[k - 2].lower == "and";
        if (opens) return is_letter_name(t) ? std::optional<std::size_t>(k - 1) : std::nullopt;
    }
    return std::nullopt;
}

// The words that name a point where the question writes "the corner
// reflector on the mast is at 47.35 N 8.49 E": the nouns before the words
// that place it, back to the clause's start or another value.
// With `role_nouns`, a noun that usually gives a role ("balloon",
// "aircraft") is a name too.
std::vector<std::size_t> point_name_words(const std::vector<Token>& tokens, std::size_t first, bool role_nouns = false) {
    std::size_t k = first;
    while (k > 0 && (tokens[k - 1].text == ":" || tokens[k - 1].text == "," || tokens[k - 1].text == "=" ||
                     (tokens[k - 1].kind == TokenKind::Word && is_filler_before_point(tokens[k - 1].lower)))) {
        --k;
    }
    // "A (50 N, 1 W)": the bracket opens the point its name is written before
    if (k == first && k > 1 && tokens[k - 1].text == "(" && is_letter_name(tokens[k - 2])) --k;
    if (std::vector<std::size_t> bracketed = bracketed_label_names(tokens, k); !bracketed.empty()) return bracketed;
    if (std::vector<std::size_t> aside = label_before_aside(tokens, k); !aside.empty()) return aside;
    std::vector<std::size_t> names;
    if (k == first) {
        // "Auckland 36.84 S 174.77 E; Sydney ...": a place's name written
        // right before its point, at the start of its clause
        // "A 50 N 1 W; B ...", "point B 48 N 5 W": a letter that names it
        const bool clause_start = k == 1 || (k > 1 && (tokens[k - 2].text == ";" || tokens[k - 2].text == "." ||
                                                       tokens[k - 2].text == "," || tokens[k - 2].lower == "point"));
        if (k > 0 && (is_place_name(tokens[k - 1]) || is_letter_name(tokens[k - 1])) &&
            !names_a_role(tokens, k - 1) && clause_start) {
            names.push_back(k - 1);
        }
        // "centred on London (51.5, -0.13)": the place's name right before its bracket
        const std::size_t bracket = tokens[k].text.starts_with("(") || k == 0 ? k : k - 1;
        if (names.empty() && bracket > 0 && tokens[bracket].text.starts_with("(") && is_place_name(tokens[bracket - 1]) &&
            !names_a_role(tokens, bracket - 1)) {
            names.push_back(bracket - 1);
        }
        // "A is Berlin (52.5, 13.4)", "B = Paris 48.9 N 2.4 E", "let P be
        // Bergen (60.39 N 5.32 E)": the letter and the place both name it
        const std::size_t open = k > 0 && tokens[k - 1].text == "(" ? k - 1 : k;
        if (std::vector<std::size_t> linked = label_linked_names(tokens, open); !linked.empty()) return linked;
        // "WP1 lies off Zorvik (50.1 N 5.05 W)": the letter that opens the
        // point's clause names it too
        if (const std::optional<std::size_t> opener = clause_opening_letter(tokens, open)) names.push_back(*opener);
        return names;
    }
    for (std::size_t words = 0; k > 0 && words < 5; --k, ++words) {
        const Token& t = tokens[k - 1];
        const bool role_word = role_nouns ? t.lower == "from" || t.lower == "to" : names_a_role(tokens, k - 1);
        if (t.kind != TokenKind::Word || t.lower == "and" || role_word) break;
        // "A is 50 N 1 W", "point B lies at ...": the letter is the whole name
        if (words == 0 && is_letter_name(t)) return {k - 1};
        if (t.text.size() >= 3 && !is_stop_word(t.lower)) names.push_back(k - 1);
    }
    return names;
}

// The role a name written again gives its point by the word right before
// it, where that word is no role word of its own: "set at A", "the bearing
// at A" say where the one who looks or sets out stands. None otherwise.
PointRole mention_role(const std::vector<Token>& tokens, std::size_t k) {
    // "bearing B to A": the name before "to" another name is where the line starts
    if (k + 2 < tokens.size() && one_of(tokens[k + 1].lower, {"to", "towards", "toward"}) &&
        (is_letter_name(tokens[k + 2]) || is_place_name(tokens[k + 2]))) {
        return PointRole::First;
    }
    // "where is the tower base relative to the shack": the name before
    // "relative to" is the point placed about the other
    if (k + 2 < tokens.size() && tokens[k + 2].lower == "to" &&
        (tokens[k + 1].lower == "relative" || tokens[k + 1].lower == "respect")) {
        return PointRole::Second;
    }
    // "the drone is my origin", "B as the start": the role noun the name is said to be
    if (k + 2 < tokens.size() && one_of(tokens[k + 1].lower, {"is", "as", "being", "was"})) {
        std::size_t j = k + 2;
        const bool determiner = j < tokens.size() && one_of(tokens[j].lower, {"my", "the", "our", "your", "a", "an"});
        if (determiner) ++j;
        if (j < tokens.size() && tokens[j].kind == TokenKind::Word && (determiner || tokens[k + 1].lower == "as")) {
            if (is_centre_role_at(tokens, j)) return PointRole::Centre;
            if (is_first_role_word(tokens[j].lower) && tokens[j].lower != "from") return PointRole::First;
            if (is_second_role_word(tokens[j].lower) && tokens[j].lower != "to") return PointRole::Second;
        }
    }
    if (k == 0 || tokens[k - 1].lower != "at") return PointRole::None;
    // "at" before a name that leads to a value ("at A (1, 2)") places it, gives no role
    if (k + 1 < tokens.size() && (tokens[k + 1].kind == TokenKind::Number || tokens[k + 1].text == "(")) {
        return PointRole::None;
    }
    // "ending at A", "starting at B": the role word before "at" says which end
    if (k >= 2 && is_second_role_word(tokens[k - 2].lower)) return PointRole::Second;
    return PointRole::First;
}

bool is_viewing_word(std::string_view w) {
    return w == "seen" || w == "viewed" || w == "observed" || w == "sighted" || w == "looking" || w == "watched" ||
           w == "spotted";
}

// The names of the point whose first token is `first`, as point_name_words
// finds them, or the noun written right before it ("USGS epicentre 37.166 N").
std::vector<std::size_t> names_of_point(const std::vector<Token>& tokens, std::size_t first) {
    std::vector<std::size_t> names = point_name_words(tokens, first);
    if (names.empty() && first > 0 && tokens[first - 1].kind == TokenKind::Word && tokens[first - 1].text.size() >= 4 &&
        !is_stop_word(tokens[first - 1].lower) && !names_a_role(tokens, first - 1) &&
        std::all_of(tokens[first - 1].text.begin(), tokens[first - 1].text.end(),
                    [](char ch) { return ch >= 'a' && ch <= 'z'; })) {
        names.push_back(first - 1);
    }
    return names;
}

// Whether the word at k writes one of the names again (not where they name the point).
bool writes_name_again(const std::vector<Token>& tokens, const std::vector<std::size_t>& names, std::size_t k) {
    if (tokens[k].kind != TokenKind::Word || std::find(names.begin(), names.end(), k) != names.end()) return false;
    // a letter is a name only as written: "A", not the article "a"
    return std::any_of(names.begin(), names.end(), [&](std::size_t n) {
        return is_letter_name(tokens[n]) ? tokens[n].text == tokens[k].text : tokens[n].lower == tokens[k].lower;
    });
}

// The role a name written again at k gives its point: the nearest role word
// among the three words before it ("to see the reflector", "from B to A"),
// or "at" right before it ("set at A"). `by_from` says whether it was "from".
PointRole role_of_mention(const std::vector<Token>& tokens, std::size_t k, bool& by_from) {
    by_from = false;
    if (const PointRole at = mention_role(tokens, k); at != PointRole::None) return at;
    for (std::size_t j = k, words = 0; j > 0 && words < 3; --j) {
        const Token& w = tokens[j - 1];
        if (w.kind != TokenKind::Word) break;
        ++words;
        if (is_first_role_word(w.lower)) {
            by_from = w.lower == "from";
            return PointRole::First;
        }
        // "relative to the shack", "with respect to B": the origin, as the
        // same words before a point say
        if (w.lower == "to" && j >= 2 && (tokens[j - 2].lower == "relative" || tokens[j - 2].lower == "respect")) {
            return PointRole::First;
        }
        if (is_second_role_word(w.lower)) return PointRole::Second;
        if (is_centre_role_at(tokens, j - 1)) return PointRole::Centre;
    }
    return PointRole::None;
}

// A name as written, without a possessive "'s" ("the balloon's position").
std::string_view without_possessive(std::string_view w) {
    for (std::string_view s : {"'s", "\u2019s"}) {
        if (w.size() > s.size() && w.substr(w.size() - s.size()) == s) return w.substr(0, w.size() - s.size());
    }
    return w;
}

}  // namespace

// The role a point's name is given elsewhere in the question: "the radar
// is at ..., the reflector is at ... to see the reflector" makes the
// reflector the second point. Names given two roles give none.
PointRole role_of_point_name(const std::vector<Token>& tokens, std::size_t first) {
    const std::vector<std::size_t> names = names_of_point(tokens, first);
    PointRole found = PointRole::None;
    // "centred on the epicentre ... its distance from the epicentre": a map's
    // centre is where its distances are measured from
    bool from_only = true;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (!writes_name_again(tokens, names, k)) continue;
        bool by_from = false;
        PointRole role = role_of_mention(tokens, k, by_from);
        if (role == PointRole::First && !by_from) from_only = false;
        if (role == PointRole::None) continue;
        if (found != PointRole::None && found != role) {
            const bool centre_and_from = from_only && (found == PointRole::Centre || role == PointRole::Centre) &&
                                         (found == PointRole::First || role == PointRole::First);
            if (!centre_and_from) return PointRole::Contradicted;
            role = PointRole::Centre;
        }
        found = role;
    }
    return found;
}

// The places a point's names are written again with a role word that
// agrees with the role the point was given ("far from Kyiv" of a map
// centred on Kyiv, "from B to A" of the first and second points): the
// reading took them in with that role.
std::vector<std::size_t> agreeing_role_mentions(const std::vector<Token>& tokens, std::size_t first, PointRole role) {
    std::vector<std::size_t> out;
    if (role == PointRole::None || role == PointRole::Contradicted) return out;
    const std::vector<std::size_t> names = names_of_point(tokens, first);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (!writes_name_again(tokens, names, k)) continue;
        bool by_from = false;
        PointRole said = role_of_mention(tokens, k, by_from);
        // "the dish as seen from ..." makes the dish what is looked at
        std::size_t next = k + 1;
        if (next < tokens.size() && tokens[next].lower == "as") ++next;
        if (said == PointRole::None && next + 1 < tokens.size() && is_viewing_word(tokens[next].lower) &&
            tokens[next + 1].lower == "from") {
            said = PointRole::Second;
        }
        const bool agrees = said == role || (role == PointRole::Centre && said == PointRole::First && by_from);
        if (agrees) out.push_back(k);
    }
    return out;
}

// The role the question gives a point's name by saying where it is seen
// from: "the dish as seen from the balloon", "viewed from the aircraft",
// "from the balloon's position" make the balloon and the aircraft the
// observer and the dish the target, whatever the nouns usually are. Names
// given two roles give none.
PointRole viewpoint_role(const std::vector<Token>& tokens, std::size_t first) {
    const std::vector<std::size_t> names = point_name_words(tokens, first, true);
    PointRole found = PointRole::None;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word || std::find(names.begin(), names.end(), k) != names.end()) continue;
        const std::string_view name = without_possessive(tokens[k].lower);
        const bool is_name =
            std::any_of(names.begin(), names.end(), [&](std::size_t n) { return tokens[n].lower == name; });
        if (!is_name) continue;
        PointRole role = PointRole::None;
        // "seen from the balloon", "from the balloon's position"
        for (std::size_t j = k, words = 0; j > 0 && words < 3; --j, ++words) {
            const Token& w = tokens[j - 1];
            if (w.kind != TokenKind::Word) break;
            if (w.lower != "from") continue;
            const bool seen = j >= 2 && is_viewing_word(tokens[j - 2].lower);
            std::size_t after = k + 1;
            if (name.size() == tokens[k].lower.size() && after < tokens.size() && tokens[after].lower == "'s") ++after;
            const bool place = name.size() != tokens[k].lower.size() || after != k + 1;
            const bool position = place && after < tokens.size() &&
                                  (tokens[after].lower == "position" || tokens[after].lower == "location" ||
                                   tokens[after].lower == "viewpoint" || tokens[after].lower == "perspective");
            if (seen || position) role = PointRole::First;
            break;
        }
        // "the dish as seen from ..."
        std::size_t next = k + 1;
        if (next < tokens.size() && tokens[next].lower == "as") ++next;
        if (next + 1 < tokens.size() && is_viewing_word(tokens[next].lower) && tokens[next + 1].lower == "from") {
            role = PointRole::Second;
        }
        if (role == PointRole::None) continue;
        if (found != PointRole::None && found != role) return PointRole::None;
        found = role;
    }
    return found;
}

// "aim the camera at the dish at 47.1 N 8.2 E", "must point at the balloon
// at ...": a point that a verb of looking before it in its clause looks at.
bool looked_at(const std::vector<Token>& tokens, std::size_t first) {
    std::size_t words = 0;
    for (std::size_t k = first; k > 0 && words < 8; --k) {
        const Token& t = tokens[k - 1];
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return false;
        if (t.kind == TokenKind::Symbol) {
            if (t.text == "." || t.text == ";" || t.text == "?") return false;
            continue;
        }
        ++words;
        if (t.lower == "from" || t.lower == "and") return false;
        if (t.lower != "at" && t.lower != "towards" && t.lower != "toward") continue;
        // "point the antenna at 52 N 4 E" says where the antenna is: what is
        // looked at is a thing named between the word and its point
        const bool thing_between = std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(k),
                                               tokens.begin() + static_cast<std::ptrdiff_t>(first), [](const Token& u) {
                                                   return u.kind == TokenKind::Word && !is_stop_word(u.lower);
                                               });
        if (!thing_between) continue;
        for (std::size_t j = k - 1, verb_words = 0; j > 0 && verb_words < 4; --j, ++verb_words) {
            if (tokens[j - 1].kind != TokenKind::Word) break;
            if (is_looking_verb(tokens, j - 1)) return true;
        }
    }
    return false;
}

// "the balloon at 47.3 N 8.5 E, 12000 m, must aim its camera at ...", "the
// tower at ... sees ...": the point whose clause goes on to a verb of
// looking is the one that looks.
bool looks_from(const std::vector<Token>& tokens, std::size_t last) {
    std::size_t words = 0;
    for (std::size_t k = last + 1; k < tokens.size() && words < 5; ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return false;
        if (t.kind == TokenKind::Symbol) {
            if (t.text == "." || t.text == ";" || t.text == "?" || t.text == ":") return false;
            continue;
        }
        ++words;
        if (t.lower == "and" || t.lower == "from" || t.lower == "to") return false;
        if (is_looking_verb(tokens, k)) return true;
    }
    return false;
}

// The point's names as written, for a message: "A", "the dish".
std::string written_name(const std::vector<Token>& tokens, std::size_t first) {
    std::vector<std::size_t> names = point_name_words(tokens, first);
    std::sort(names.begin(), names.end());
    std::string out;
    for (std::size_t k : names) out += (out.empty() ? "" : " ") + tokens[k].text;
    return out.empty() ? "a point" : "'" + out + "'";
}

// A letter name written right after a role word ("from WP2", "to B")
// where some point took its place by the order written, not by a role, and
// no point carries that name: the role said is not read. Its token, or none.
std::optional<std::size_t> role_of_unnamed_label(const std::vector<Token>& tokens,
                                                 const std::vector<StatedPoint>& points) {
    if (std::none_of(points.begin(), points.end(), [](const StatedPoint& p) { return p.role == PointRole::None; })) {
        return std::nullopt;
    }
    std::vector<std::string> carried;
    for (const StatedPoint& p : points) {
        for (std::size_t n : names_of_point(tokens, p.first)) carried.push_back(tokens[n].text);
    }
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        if (!is_letter_name(tokens[k]) || tokens[k].text == "I") continue;
        if (!is_first_role_word(tokens[k - 1].lower) && !is_second_role_word(tokens[k - 1].lower)) continue;
        if (std::find(carried.begin(), carried.end(), tokens[k].text) == carried.end()) return k;
    }
    return std::nullopt;
}

// The role of the thing whose height is read after a point ("..., antenna at
// 1528 m ellipsoidal height"), where its noun gives one.
PointRole role_of_height_holder(const std::vector<Token>& tokens, const StatedPoint& p) {
    for (std::size_t k : p.height_tokens) {
        if (k + 1 >= tokens.size() || tokens[k + 1].lower != "at" || tokens[k].kind != TokenKind::Word) continue;
        if (is_first_role_word(tokens[k].lower)) return PointRole::First;
        if (is_second_role_word(tokens[k].lower)) return PointRole::Second;
    }
    return PointRole::None;
}

// The role the question gives the point's name, its role nouns included,
// where it writes the name again ("from the reference", "relative to the
// shack"); none when it gives none or two.
PointRole role_said_of_name(const std::vector<Token>& tokens, std::size_t first, std::vector<std::size_t>* mentions) {
    const std::vector<std::size_t> names = point_name_words(tokens, first, true);
    PointRole found = PointRole::None;
    std::vector<std::size_t> said_at;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (!writes_name_again(tokens, names, k)) continue;
        // a name of several words is written again at its last word
        if (k + 1 < tokens.size() && writes_name_again(tokens, names, k + 1)) continue;
        bool by_from = false;
        std::size_t start = k;
        while (start > 0 && writes_name_again(tokens, names, start - 1)) --start;
        PointRole said = role_of_mention(tokens, start, by_from);
        // "the tower base relative to": the last word of the name before "relative to"
        if (said == PointRole::None) said = mention_role(tokens, k);
        if (said == PointRole::None) continue;
        if (found != PointRole::None && found != said) return PointRole::None;
        found = said;
        for (std::size_t j = start; j <= k; ++j) said_at.push_back(j);
    }
    if (mentions) *mentions = std::move(said_at);
    return found;
}

// The roles the points keep once a noun's role gives way: where two points
// would take one pair, one by the words said of it and the other only by a
// noun of its name, the noun's is no role ("Shack (origin): ... Tower base:
// ..."). Points of one role by nouns alone, or by words alone, keep them,
// and the question stays refused.
std::vector<PointRole> roles_after_nouns_give_way(const std::vector<StatedPoint>& points, bool local_frame) {
    std::vector<PointRole> roles;
    for (const StatedPoint& p : points) roles.push_back(p.role);
    // in a local frame an origin is the first point, the one looked from
    auto slot = [&](PointRole r) { return local_frame && r == PointRole::Centre ? PointRole::First : r; };
    for (PointRole r : {PointRole::First, PointRole::Second, PointRole::Centre}) {
        std::size_t said = 0, by_noun = 0;
        for (const StatedPoint& p : points) {
            if (slot(p.role) != r) continue;
            ++(p.noun_role ? by_noun : said);
        }
        if (said != 1 || by_noun == 0) continue;
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (slot(points[k].role) == r && points[k].noun_role) roles[k] = PointRole::None;
        }
    }
    return roles;
}

}  // namespace qv

/*
 * Tells from a word's neighbours whether it stands where a question says how something is
 * computed. One table pairs spellings with the place they mark, and every test reads it. The
 * widest test looks at the word itself, then back for a word such as "via", then ahead for a noun
 * such as "method"; two narrower ones return a joined suffix or spot the last noun of "by the
 * ...". Nothing is kept between calls.
 */
#include "qv-engine/src/ask/choosing/word_places.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace qv {

namespace {

// Spellings are compared whole, so a plural counts only with a row of its own: "methods" has one,
// "models" has none. "weighted" stands here twice, as suffix and as variant, so a lookup must test
// the place too. The position tests below do not consult the VariantWord rows.
constexpr std::array kRows = {
    PlaceWordRow{"method", PlaceWord::MethodNoun},         PlaceWordRow{"methods", PlaceWord::MethodNoun},
    PlaceWordRow{"algorithm", PlaceWord::MethodNoun},      PlaceWordRow{"approach", PlaceWord::MethodNoun},
    PlaceWordRow{"technique", PlaceWord::MethodNoun},      PlaceWordRow{"procedure", PlaceWord::MethodNoun},
    PlaceWordRow{"model", PlaceWord::MethodNoun},          PlaceWordRow{"formula", PlaceWord::MethodNoun},
    PlaceWordRow{"equation", PlaceWord::MethodNoun},       PlaceWordRow{"rule", PlaceWord::MethodNoun},
    PlaceWordRow{"projection", PlaceWord::MethodNoun},     PlaceWordRow{"index", PlaceWord::MethodNoun},
    PlaceWordRow{"test", PlaceWord::MethodNoun},           PlaceWordRow{"statistic", PlaceWord::MethodNoun},
    PlaceWordRow{"estimator", PlaceWord::MethodNoun},      PlaceWordRow{"estimate", PlaceWord::MethodNoun},
    PlaceWordRow{"kernel", PlaceWord::MethodNoun},         PlaceWordRow{"weighting", PlaceWord::MethodNoun},
    PlaceWordRow{"weights", PlaceWord::MethodNoun},        PlaceWordRow{"correction", PlaceWord::MethodNoun},
    PlaceWordRow{"transformation", PlaceWord::MethodNoun}, PlaceWordRow{"transform", PlaceWord::MethodNoun},
    PlaceWordRow{"variant", PlaceWord::MethodNoun},        PlaceWordRow{"convention", PlaceWord::MethodNoun},
    PlaceWordRow{"interpolation", PlaceWord::MethodNoun},  PlaceWordRow{"interpolator", PlaceWord::MethodNoun},
    PlaceWordRow{"function", PlaceWord::MethodNoun},       PlaceWordRow{"criterion", PlaceWord::MethodNoun},
    PlaceWordRow{"scheme", PlaceWord::MethodNoun},         PlaceWordRow{"distance", PlaceWord::MethodNoun},
    PlaceWordRow{"metric", PlaceWord::MethodNoun},         PlaceWordRow{"measure", PlaceWord::MethodNoun},
    PlaceWordRow{"line", PlaceWord::MethodNoun},           PlaceWordRow{"curve", PlaceWord::MethodNoun},
    PlaceWordRow{"filter", PlaceWord::MethodNoun},         PlaceWordRow{"smoothing", PlaceWord::MethodNoun},
    PlaceWordRow{"operator", PlaceWord::MethodNoun},       PlaceWordRow{"coefficient", PlaceWord::MethodNoun},
    PlaceWordRow{"datum", PlaceWord::MethodNoun},          PlaceWordRow{"ellipsoid", PlaceWord::MethodNoun},
    PlaceWordRow{"spheroid", PlaceWord::MethodNoun},       PlaceWordRow{"sphere", PlaceWord::MethodNoun},
    PlaceWordRow{"mode", PlaceWord::MethodNoun},           PlaceWordRow{"adjustment", PlaceWord::MethodNoun},
    PlaceWordRow{"reduction", PlaceWord::MethodNoun},      PlaceWordRow{"solution", PlaceWord::MethodNoun},
    PlaceWordRow{"ratio", PlaceWord::MethodNoun},          PlaceWordRow{"error", PlaceWord::MethodNoun},
    PlaceWordRow{"using", PlaceWord::MethodIntroducer},    PlaceWordRow{"via", PlaceWord::MethodIntroducer},
    PlaceWordRow{"by", PlaceWord::MethodIntroducer},
    PlaceWordRow{"weighted", PlaceWord::MethodSuffix},     PlaceWordRow{"based", PlaceWord::MethodSuffix},
    PlaceWordRow{"corrected", PlaceWord::MethodSuffix},    PlaceWordRow{"adjusted", PlaceWord::MethodSuffix},
    PlaceWordRow{"oblique", PlaceWord::VariantWord},       PlaceWordRow{"transverse", PlaceWord::VariantWord},
    PlaceWordRow{"polar", PlaceWord::VariantWord},         PlaceWordRow{"equatorial", PlaceWord::VariantWord},
    PlaceWordRow{"normal", PlaceWord::VariantWord},        PlaceWordRow{"skew", PlaceWord::VariantWord},
    PlaceWordRow{"rotated", PlaceWord::VariantWord},       PlaceWordRow{"modified", PlaceWord::VariantWord},
    PlaceWordRow{"tangent", PlaceWord::VariantWord},       PlaceWordRow{"secant", PlaceWord::VariantWord},
    PlaceWordRow{"spherical", PlaceWord::VariantWord},     PlaceWordRow{"ellipsoidal", PlaceWord::VariantWord},
    PlaceWordRow{"authalic", PlaceWord::VariantWord},      PlaceWordRow{"conformal", PlaceWord::VariantWord},
    PlaceWordRow{"equidistant", PlaceWord::VariantWord},   PlaceWordRow{"azimuthal", PlaceWord::VariantWord},
    PlaceWordRow{"cylindrical", PlaceWord::VariantWord},   PlaceWordRow{"conic", PlaceWord::VariantWord},
    PlaceWordRow{"pseudo", PlaceWord::VariantWord},        PlaceWordRow{"interrupted", PlaceWord::VariantWord},
    PlaceWordRow{"reverse", PlaceWord::VariantWord},       PlaceWordRow{"inverse", PlaceWord::VariantWord},
    PlaceWordRow{"approximate", PlaceWord::VariantWord},   PlaceWordRow{"simplified", PlaceWord::VariantWord},
    PlaceWordRow{"extended", PlaceWord::VariantWord},      PlaceWordRow{"local", PlaceWord::VariantWord},
    PlaceWordRow{"double", PlaceWord::VariantWord},        PlaceWordRow{"single", PlaceWord::VariantWord},
    PlaceWordRow{"one", PlaceWord::VariantWord},           PlaceWordRow{"two", PlaceWord::VariantWord},
    PlaceWordRow{"three", PlaceWord::VariantWord},         PlaceWordRow{"variable", PlaceWord::VariantWord},
    PlaceWordRow{"adaptive", PlaceWord::VariantWord},      PlaceWordRow{"weighted", PlaceWord::VariantWord},
};

// Words that may stand between a method's name and its noun ("the Freeman
// (1991) method", "Besag's L transformation"): up to this many, and one
// bracket.
constexpr std::size_t kMaxBetween = 3;

bool is_article(std::string_view w) { return w == "the" || w == "a" || w == "an"; }

}  // namespace

std::span<const PlaceWordRow> place_word_rows() { return kRows; }

// No row has an empty spelling, so the empty piece after a trailing hyphen matches nothing.
bool is_place_word(std::string_view lower_word, PlaceWord place) {
    return std::any_of(kRows.begin(), kRows.end(),
                       [&](const PlaceWordRow& r) { return r.place == place && r.spelling == lower_word; });
}

namespace {

// "distance-weighted", "model-based": a piece joined to a method's suffix
bool joined_to_method_suffix(std::span<const Token> tokens, std::size_t i) {
    const std::string& lower = tokens[i].lower;
    // Walks the pieces between hyphens. In "distance-weighted" the dash is at 8, so the next piece
    // runs from 9 to the end, 17. With no dash left, min turns npos into the size, and from = size
    // + 1 ends the loop.
    for (std::size_t from = 0; from <= lower.size();) {
        const std::size_t dash = std::min(lower.find('-', from), lower.size());
        // The first piece is skipped, since a suffix needs something before it: plain "weighted"
        // is joined to nothing. A later piece counts even in the middle of the word, whereas
        // method_suffix_joined looks at the last piece alone.
        if (from > 0 && is_place_word(std::string_view(lower).substr(from, dash - from), PlaceWord::MethodSuffix)) {
            return true;
        }
        from = dash + 1;
    }
    // The same join when the hyphen is a token of its own. A space before it, as in "population -
    // weighted", means no join.
    return i + 2 < tokens.size() && tokens[i + 1].text == "-" && !tokens[i + 1].space_before &&
           is_place_word(tokens[i + 2].lower, PlaceWord::MethodSuffix);
}

// "using kriging", "by the great ellipse": the words after the one that
// brings a method in, up to its noun
bool after_method_introducer(std::span<const Token> tokens, std::size_t i) {
    // At most three words may stand between the introducer and `i`. From "ellipse" in "by the
    // great ellipse" the walk passes "great" and "the", then finds "by" with two between. `before`
    // stays one above the index read, so the unsigned count cannot wrap.
    for (std::size_t before = i, between = 0; before > 0 && between <= kMaxBetween; --before, ++between) {
        const Token& t = tokens[before - 1];
        if (t.kind != TokenKind::Word) break;
        // Tested ahead of the stop words, so an introducer that is itself a stop word is found and
        // does not end the walk.
        if (is_place_word(t.lower, PlaceWord::MethodIntroducer)) return true;
        if (is_stop_word(t.lower) && !is_article(t.lower)) break;
    }
    return false;
}

}  // namespace

// Tries a hyphen inside the word first, then a hyphen token after it. The result is the table's
// own spelling, not a view of the token, so it outlives `tokens`.
std::string_view method_suffix_joined(std::span<const Token> tokens, std::size_t i) {
    if (i >= tokens.size() || tokens[i].kind != TokenKind::Word) return {};
    const std::string& lower = tokens[i].lower;
    const std::size_t dash = lower.rfind('-');
    if (dash != std::string::npos && dash > 0) {
        const std::string_view last = std::string_view(lower).substr(dash + 1);
        for (const PlaceWordRow& r : kRows) {
            if (r.place == PlaceWord::MethodSuffix && r.spelling == last) return r.spelling;
        }
    }
    if (i + 2 < tokens.size() && tokens[i + 1].text == "-" && !tokens[i + 1].space_before) {
        for (const PlaceWordRow& r : kRows) {
            if (r.place == PlaceWord::MethodSuffix && r.spelling == tokens[i + 2].lower) return r.spelling;
        }
    }
    return {};
}

bool heads_by_the_phrase(std::span<const Token> tokens, std::size_t i) {
    if (i >= tokens.size() || tokens[i].kind != TokenKind::Word) return false;
    // Only the last word of a phrase can be its head: in "by the great ellipse", "great" is
    // followed by a word and is refused.
    if (i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Word) return false;
    // "by the Horn method", "by the shortest lines": a noun that only says
    // a method is named; the name before it is weighed where names are
    std::string_view head = tokens[i].lower;
    // Drops a plural s so that "lines" is found as "line"; the size test keeps a lone "s" from
    // becoming empty.
    if (head.size() > 1 && head.back() == 's') head.remove_suffix(1);
    if (is_place_word(head, PlaceWord::MethodNoun)) return false;
    // The article must follow "by" directly, with at most three words between it and `i`. From
    // "ellipse" at 3 in "by the great ellipse", before = 3 sees "great", and before = 2 finds
    // "the" at 1 and "by" at 0. The bound of 2 keeps before - 2 from wrapping.
    for (std::size_t before = i, between = 0; before >= 2 && between <= kMaxBetween; --before, ++between) {
        if (tokens[before - 1].kind != TokenKind::Word) return false;
        if (tokens[before - 2].lower == "by" && is_article(tokens[before - 1].lower)) return before - 1 < i;
    }
    return false;
}

bool in_method_place(std::span<const Token> tokens, std::size_t i) {
    if (i >= tokens.size() || tokens[i].kind != TokenKind::Word) return false;
    if (joined_to_method_suffix(tokens, i)) return true;
    const std::string& lower = tokens[i].lower;
    // "the index", "a correction": the noun of a method itself
    if (is_place_word(lower, PlaceWord::MethodNoun)) return true;
    if (after_method_introducer(tokens, i)) return true;
    // "the Freeman (1991) method", "Besag's L transformation"
    std::size_t between = 0;
    bool bracket = false;
    // Looks ahead for a noun that the word may stand before. Stop words do not end this scan as
    // they end the walk back; they count among the words between.
    for (std::size_t k = i + 1; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Word) {
            // the noun itself, its last piece when hyphenated ("earth-refraction correction")
            std::string_view w = t.lower;
            if (const std::size_t dash = w.rfind('-'); dash != std::string_view::npos) w = w.substr(dash + 1);
            if (is_place_word(w, PlaceWord::MethodNoun)) return true;
            // The noun is tested before this count, so it may be the fourth word after `i`, with
            // three between; a fourth word that is no noun ends the scan.
            if (++between > kMaxBetween) return false;
            continue;
        }
        if (t.text == "'" || t.text == "\u2019" || t.text == "-") continue;
        // Words inside the bracket are not counted: in "Freeman (1991) method" nothing stands
        // between. Without a closing bracket k runs to the end and the answer is false; a second
        // bracket ends the scan.
        if (t.text == "(" && !bracket) {
            bracket = true;
            while (k < tokens.size() && tokens[k].text != ")") ++k;
            continue;
        }
        return false;
    }
    return false;
}

}  // namespace qv

#include "qv-engine/src/ask/placement/own_names.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/placement/leftover_numbers.hpp"
#include "qv-engine/src/ask/placement/story_numbers.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// The words that head the label of an input of some capability, as its
// meaning or its first row of words begins ("order of the surface", "distance
// power p", "zoom level (0-24)") and its symbol's pieces: the nouns a value
// of a method or a quantity is written after ("order 2", "power 3"). The
// words after "of" or a bracket tell what the value belongs to ("latitude of
// the point"), a thing, not a value's name.
const WordSet& pack_parameter_words(const ModelPack& pack) {
    thread_local const Procedure* cached_for = nullptr;
    thread_local std::size_t cached_count = 0;
    thread_local WordSet words;
    if (cached_for == pack.procedures.data() && cached_count == pack.procedures.size()) return words;
    words.clear();
    auto heads = [&](std::string_view label) {
        for (const Token& t : tokenize_text(label)) {
            if (t.kind == TokenKind::Symbol && one_of(t.text, {"(", ",", ";", ":", "[", "="})) break;
            if (t.kind != TokenKind::Word) continue;
            if (one_of(t.lower, {"of", "in", "at", "from", "for", "to", "on", "per", "with", "between", "along"})) break;
            if (!is_stop_word(t.lower)) words.insert(normalize_word(t.lower));
        }
    };
    for (const Procedure& p : pack.procedures) {
        for (const ProcedureInput& in : p.inputs) {
            heads(in.meaning);
            if (!in.words.empty()) heads(in.words.front());
            const std::string symbol = uni_lower(in.symbol);
            for (std::size_t b = 0; b <= symbol.size();) {
                const std::size_t e = std::min(symbol.find('_', b), symbol.size());
                if (e > b) words.insert(normalize_word(symbol.substr(b, e - b)));
                b = e + 1;
            }
        }
    }
    cached_for = pack.procedures.data();
    cached_count = pack.procedures.size();
    return words;
}

// "the 2021 address register,", "2024 mapping (": a year written before
// the noun of the thing it dates, one or two words no input or result of the
// capability is named by and no count, where the phrase ends. No quantity is
// written so: "the 2000 points" counts, "a 2000 m line" measures.
bool dates_a_thing(const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    if (position >= tokens.size() || !is_digits_number(tokens[position]) || tokens[position].text.size() != 4) return false;
    const double year = tokens[position].value;
    if (year < 1800 || year > 2099 || !tokens[position].space_before) return false;
    // opens its phrase: the question's start, an article, a comma or a bracket
    if (position > 0) {
        const Token& before = tokens[position - 1];
        const bool opens = one_of(before.lower, {"the", "a", "an", "our", "my", "their", "this", "his", "her"}) ||
                           one_of(before.text, {",", "(", ":", ";", "."});
        if (!opens) return false;
    }
    constexpr std::size_t kMostWords = 2;
    std::size_t k = position + 1;
    for (; k < tokens.size() && tokens[k].kind == TokenKind::Word; ++k) {
        const Token& w = tokens[k];
        if (k - position > kMostWords || w.lower.size() < 3 || w.text != w.lower || is_stop_word(w.lower) ||
            leftover::is_plural_noun(w.lower)) {
            return false;
        }
        if (!std::all_of(w.lower.begin(), w.lower.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) return false;
        if (parse_unit(w.text) || leftover::capability_words(c.procedure, true).count(normalize_word(w.lower))) return false;
    }
    // the phrase ends at the question's end or at a mark of its clause
    if (k == position + 1) return false;
    return k == tokens.size() || one_of(tokens[k].text, {",", "(", ")", ":", ";", ".", "?", "!"});
}

// The length unit written before the number, "km 12", "at km 42.6 to
// 44.1": a position along a line (a chainage) that names a place on it,
// with no quantity's number before the unit. Returns the unit's token.
std::optional<std::size_t> chainage_unit(const std::vector<Token>& tokens, std::size_t position) {
    static const Dimension length = parse_unit("m").unit->dim;
    auto unit_before = [&](std::size_t k) -> std::optional<std::size_t> {
        if (k == 0 || tokens[k].kind != TokenKind::Number || !tokens[k].space_before) return std::nullopt;
        const Token& u = tokens[k - 1];
        // "Km 21 marker": a unit written with a capital only where it opens a sentence
        const bool opens = k == 1 || is_sentence_mark(tokens[k - 2]);
        if (u.kind != TokenKind::Word || u.text.size() < 2 || (u.text != u.lower && !(opens && u.text.substr(1) == u.lower.substr(1)))) {
            return std::nullopt;
        }
        const UnitParse parsed = parse_unit(u.text == u.lower ? u.text : u.lower);
        if (!parsed || !dimension_eq(parsed.unit->dim, length)) return std::nullopt;
        if (k >= 2 && (tokens[k - 2].kind == TokenKind::Number || tokens[k - 2].kind == TokenKind::List ||
                       tokens[k - 2].text == "/" || tokens[k - 2].text == "=")) {
            return std::nullopt;
        }
        return k - 1;
    };
    std::optional<std::size_t> unit = unit_before(position);
    // the far end of a stretch, "km 42.6 to 44.1"
    if (!unit && position >= 2 && one_of(tokens[position - 1].lower, {"to", "-", "\u2013"})) {
        unit = unit_before(position - 2);
    }
    if (!unit) return std::nullopt;
    // a quantity after it is stated with its own unit: "km 12 m" is no chainage
    if (position + 1 < tokens.size() &&
        (tokens[position + 1].kind == TokenKind::Number || read_unit_tokens(tokens, position))) {
        return std::nullopt;
    }
    return unit;
}

}  // namespace

// A plural counts ("iterations 5"), a verb's noun ("smoothing 3") or a noun
// led in by "with" may set a method's parameter: those stay values.
bool names_by_other_noun(const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    if (position == 0 || position >= tokens.size() || !is_digits_number(tokens[position])) return false;
    if (!tokens[position].space_before) return false;
    const Token& noun = tokens[position - 1];
    if (noun.kind != TokenKind::Word || noun.lower.size() < 3) return false;
    if (!std::all_of(noun.lower.begin(), noun.lower.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) return false;
    if (!leftover::ends_a_name(tokens, position)) return false;
    // "flurb 168 and ...", "flurb 3 for ...": a word that may join the number
    // to what follows as a value leaves it one
    if (position + 1 < tokens.size() &&
        one_of(tokens[position + 1].lower, {"and", "or", "to", "with", "for", "from", "by", "as", "has", "had"})) {
        return false;
    }
    // "Metro 8900000, Lakeside 2100000": one of a run of things each said
    // with its number is a value of the run; "Flur 4, parcel 1187:" heads
    // what follows its colon
    if (position + 3 < tokens.size() && one_of(tokens[position + 1].text, {",", ";"}) &&
        tokens[position + 2].kind == TokenKind::Word && tokens[position + 3].kind == TokenKind::Number &&
        !(position + 4 < tokens.size() && tokens[position + 4].text == ":")) {
        return false;
    }
    // a bound or an estimate is said before a value ("at least 0", "roughly 5",
    // "max 3"): an adverb or a word of degree is no noun
    if (noun.lower.ends_with("ly") || one_of(noun.lower, {"least", "most", "max", "min", "maximum", "minimum", "circa"})) {
        return false;
    }
    // a capital inside a sentence names a thing as a whole ("Kertau 1968",
    // "Hong Kong 1980" are datums): only the first word of a sentence may be
    // a noun written with one
    const bool opens_sentence = position == 1 || one_of(tokens[position - 2].text, {".", "!", "?", ";", ":"});
    if (noun.text != noun.lower && !opens_sentence) return false;
    // nouns read by the rules of items, work and places keep their readings
    if (leftover::names_item_or_work(noun.lower)) return false;
    // a verb's noun has a stem before its "-ing" ("smoothing"); "ring" has none
    const bool verbal = noun.lower.size() >= 6 && noun.lower.ends_with("ing");
    if (is_stop_word(noun.lower) || leftover::is_plural_noun(noun.lower) || verbal) return false;
    // a word of place or direction before a number is no noun ("along 0")
    if (leftover::says_where_or_how(noun.lower) ||
        one_of(noun.lower, {"near", "beyond", "around", "within", "without", "toward", "towards", "against", "among",
                            "upon", "onto", "beside", "inside", "outside", "past", "since", "until", "till", "than",
                            "like", "via", "about"})) {
        return false;
    }
    if (parse_unit(noun.text) || parse_unit(noun.lower)) return false;
    // a verb's object is counted, not named: "we can buy 2", "to place 3"
    if (position >= 2 && one_of(tokens[position - 2].lower, {"with", "using", "via", "by", "=", "can", "could", "will",
                                                             "would", "shall", "should", "must", "may", "might", "to",
                                                             "we", "i", "you", "they", "he", "she", "it", "let", "lets",
                                                             "please", "do", "does", "did"})) {
        return false;
    }
    // "Build 2-nearest ...": a number glued to what follows is a part of a word
    if (position + 1 < tokens.size() && !tokens[position + 1].space_before && tokens[position + 1].text == "-") {
        return false;
    }
    const std::string w = normalize_word(noun.lower);
    if (leftover::capability_words(c.procedure, true).count(w)) return false;
    // a noun some input's words hold names a value where the number is short
    // ("base 36", "path 7"); a number of four digits or more after a noun no
    // input's name begins with is an identifier ("point 1187")
    if (!leftover::pack_input_words(c.pack).count(w)) return true;
    return tokens[position].text.size() >= 4 && !pack_parameter_words(c.pack).count(w);
}

std::optional<LeftoverValue> weigh_own_name(const ValueReaderState& s, const ReaderContext& c, std::size_t position,
                                            bool codes) {
    const std::vector<Token>& tokens = c.tokens;
    if (position >= tokens.size() || tokens[position].kind != TokenKind::Number) return std::nullopt;
    const Procedure& p = c.procedure;
    const Token& tok = tokens[position];
    LeftoverValue v;
    v.position = position;
    v.text = tok.text;
    v.named = true;
    // a number that names a thing of the person's, or a place along a line,
    // is set aside only where no open input could take it
    if (names_by_other_noun(c, position)) {
        v.kind = "label";
        v.set_aside = !leftover::may_name_input(c.pack, p, s.filled, tok.text, false) &&
                      !leftover::has_open_number(p, s.filled);
        if (v.set_aside) v.text = leftover::item_name(tokens, position);
        return v;
    }
    if (dates_a_thing(c, position)) {
        v.kind = "year";
        v.set_aside = !leftover::has_open_number(p, s.filled);
        return v;
    }
    if (const std::optional<std::size_t> unit = chainage_unit(tokens, position)) {
        v.kind = "position along a line";
        v.set_aside = !leftover::has_open_number(p, s.filled);
        if (v.set_aside) v.text = tokens[*unit].text + " " + tok.text;
        return v;
    }
    if (codes && in_written_code(tokens, position)) {
        v.kind = "code";
        v.set_aside = !leftover::may_name_input(c.pack, p, s.filled, tok.text, true);
        return v;
    }
    return weigh_story_number(s, c, position);
}

}  // namespace qv

// A doubt need not be a negated verb of knowing: the person may hedge a
// clause ("the first row might be the south edge") or put a question about
// a role or a value ("or is beta the attractiveness exponent?", "the drone
// is my origin, right?"). When the clause speaks of what the capability
// reads, the answer would rest on a guess the person left open.
#include "qv-engine/src/ask/choosing/stated_hedges.hpp"

#include "qv-engine/src/ask/placement/claimed_results.hpp"

#include <algorithm>
#include <array>

#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

// Words that leave what their clause says open by themselves.
constexpr auto kHedges = std::to_array<std::string_view>({"might", "maybe", "perhaps", "possibly", "sometimes"});
// Modal words that hedge only before a verb ("may be", "could have"); "May"
// alone is a month.
constexpr auto kModals = std::to_array<std::string_view>({"may", "could"});
constexpr auto kModalVerbs = std::to_array<std::string_view>({"be", "have", "differ", "vary"});
// Words that open a question of alternatives after "or" ("or is it ...?").
constexpr auto kQuestionVerbs =
    std::to_array<std::string_view>({"is", "are", "was", "were", "does", "do", "should", "would"});
// Words that turn a statement into a question put back to the reader.
constexpr auto kTags = std::to_array<std::string_view>({"right", "correct", "yes", "ok", "okay", "yeah"});
// What a value's unit or scale is called: said unknown, the value cannot be read.
constexpr auto kUnitWords = std::to_array<std::string_view>({"unit", "units", "scale", "factor", "scaling"});
constexpr auto kDeterminers = std::to_array<std::string_view>({"my", "the", "our", "your", "a", "an", "its", "their"});

template <std::size_t N>
bool in(const std::array<std::string_view, N>& table, std::string_view w) {
    return std::find(table.begin(), table.end(), w) != table.end();
}

bool ends_clause(const Token& t) {
    return t.kind == TokenKind::Symbol && (is_sentence_mark(t) || t.text == "," || t.text == ":" || t.text == ";" ||
                                           t.text == "\u2014" || t.text == "\u2013" || (t.text == "-" && t.space_before));
}

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last token
};

Span clause_at(const std::vector<Token>& tokens, std::size_t at) {
    Span out{at, at + 1};
    while (out.begin > 0 && !ends_clause(tokens[out.begin - 1])) --out.begin;
    while (out.end < tokens.size() && !ends_clause(tokens[out.end])) ++out.end;
    return out;
}

// Whether a span speaks of what the capability reads: a value, or a word of
// the capability other than the hedge's own.
bool speaks_of_the_field(const ReaderContext& c, std::size_t position, Span span, std::size_t hedge) {
    for (std::size_t j = span.begin; j < span.end; ++j) {
        const Token& t = c.tokens[j];
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return true;
        if (t.kind != TokenKind::Word || j == hedge) continue;
        for (const std::string& piece : split_text(without_apostrophes(t.lower), '-')) {
            const std::string w = normalize_word(piece);
            if (w.size() >= 2 && !is_stop_word(w) && capability_has_word(c.index, position, w)) return true;
        }
    }
    return false;
}

// A role named as a noun in the span ("my origin", "the base"), not a
// preposition that places a point ("to", "from").
bool names_a_role(const std::vector<Token>& tokens, Span span) {
    for (std::size_t j = span.begin + 1; j < span.end; ++j) {
        if (tokens[j].kind == TokenKind::Word && in(kDeterminers, tokens[j - 1].lower) &&
            is_role_word(normalize_word(tokens[j].lower))) {
            return true;
        }
    }
    return false;
}

bool is_question_mark(const Token& t) { return t.kind == TokenKind::Symbol && t.text == "?"; }

std::string doubt(const Token& t) { return "the question states a doubt ('" + t.text + "') about what it asks"; }


// "... or the reverse", "or vice versa": the person offers the roles both ways.
bool offers_reversed_roles(const std::vector<Token>& tokens, std::size_t i) {
    auto word = [&](std::size_t k) -> std::string_view { return k < tokens.size() ? std::string_view(tokens[k].lower) : ""; };
    std::size_t k = i + 1;
    if (word(k) == "vice" && word(k + 1) == "versa") return true;
    if (word(k) == "the") ++k;
    if (one_of(word(k), {"reverse", "opposite", "converse", "inverse"})) {
        // "or the inverse distance": a noun after it makes it a name
        return k + 1 >= tokens.size() || tokens[k + 1].kind != TokenKind::Word || one_of(word(k + 1), {"way", "direction", "order"});
    }
    return word(k) == "other" && one_of(word(k + 1), {"way", "direction", "order"});
}

// The words of the tokens from `begin` to `end`, hyphenated ones apart
// ("g-star" as "g" "star"), each with the token it comes from.
struct WordsOf {
    std::vector<std::string> words;
    std::vector<std::size_t> token;
};

WordsOf words_of(const std::vector<Token>& tokens, std::size_t begin, std::size_t end) {
    WordsOf out;
    for (std::size_t k = begin; k < end && k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Symbol && t.text != "*") break;
        if (t.kind != TokenKind::Word) {
            out.words.push_back(t.lower);
            out.token.push_back(k);
            continue;
        }
        for (const std::string& piece : split_text(without_apostrophes(t.lower), '-')) {
            out.words.push_back(piece);
            out.token.push_back(k);
        }
    }
    return out;
}

bool spells(const std::vector<std::string>& words, std::size_t at, const std::vector<std::string_view>& spelling) {
    if (at + spelling.size() > words.size()) return false;
    for (std::size_t n = 0; n < spelling.size(); ++n) {
        const std::string_view w = spelling[n];
        if (words[at + n] != w && without_apostrophes(std::string(w)) != words[at + n]) return false;
    }
    return true;
}

// The method, statistic or variant the field's names spell in `words`,
// ending at its last word (at_end) or starting at its first; the longest.
const FieldName* method_spelled(const std::vector<std::string>& words, bool at_end, bool projections = false,
                                std::size_t* length = nullptr) {
    const FieldName* best = nullptr;
    std::size_t longest = 0;
    for (const FieldName& f : field_names()) {
        const bool method = f.kind == FieldKind::Statistic || f.kind == FieldKind::Interpolation ||
                            f.kind == FieldKind::Bearing || f.kind == FieldKind::Variant;
        if (!(projections ? f.kind == FieldKind::Projection : method)) continue;
        for (std::string_view spelling : field_parts(f.names, '|')) {
            const std::vector<std::string_view> parts = field_parts(spelling, ' ');
            if (parts.empty() || parts.size() > words.size() || parts.size() <= longest) continue;
            if (std::find(parts.begin(), parts.end(), "#") != parts.end()) continue;
            if (spells(words, at_end ? words.size() - parts.size() : 0, parts)) {
                best = &f;
                longest = parts.size();
            }
        }
    }
    if (length) *length = longest;
    return best;
}

// The content words of the phrase that ends right before `end` (back to a
// mark or a small word), or that starts at `begin`, at most three.
std::vector<std::string> or_side_words(const std::vector<Token>& tokens, std::size_t at, bool backwards) {
    constexpr std::size_t kLongest = 3;
    std::vector<std::string> out;
    for (std::size_t n = 0; n < kLongest; ++n) {
        if (backwards ? at < n + 1 : at + n >= tokens.size()) break;
        const Token& t = tokens[backwards ? at - n - 1 : at + n];
        if (t.kind != TokenKind::Word || is_stop_word(t.lower)) break;
        for (const std::string& piece : split_text(t.lower, '-')) out.push_back(normalize_word(piece));
    }
    return out;
}

bool in_name(const AskIndex& index, std::size_t position, const std::string& w) {
    const std::vector<std::string>& name = index.name_words[position].words;
    return std::binary_search(name.begin(), name.end(), w);
}

// "rhumb line or great circle": the words on one side of "or" name this
// capability and the other side's name another one, neither the other's.
// `left_end` is one past the left side's last token, `right_begin` the
// right side's first ("and/or" lies between them).
bool offers_another_capability(const ReaderContext& c, std::size_t position, std::size_t left_end, std::size_t right_begin) {
    const std::vector<std::string> before = or_side_words(c.tokens, left_end, true);
    const std::vector<std::string> after = or_side_words(c.tokens, right_begin, false);
    if (before.empty() || after.empty()) return false;
    const std::string& key = c.index.capabilities[position].key;
    // a side that names this capability's method ("loxodrome") sets the
    // other side against its name alone, not against every word it knows
    auto names_our_method = [&](const std::vector<std::string>& side, const std::vector<std::string>& other) {
        const FieldName* named = method_spelled(side, true);
        if (!named) named = method_spelled(side, false);
        return named && computes(*named, key) && std::find(other.begin(), other.end(), side.back()) == other.end();
    };
    auto only_ours = [&](const std::vector<std::string>& side, const std::vector<std::string>& other) {
        return names_our_method(side, other) || std::any_of(side.begin(), side.end(), [&](const std::string& w) {
            return in_name(c.index, position, w) && std::find(other.begin(), other.end(), w) == other.end();
        });
    };
    auto names_rival = [&](const std::vector<std::string>& side, bool against_name_only) {
        for (std::size_t q = 0; q < c.index.name_words.size(); ++q) {
            if (q == position) continue;
            const bool names = std::any_of(side.begin(), side.end(), [&](const std::string& w) {
                return w.size() >= 3 && in_name(c.index, q, w) && !in_name(c.index, position, w) &&
                       (against_name_only || !capability_has_word(c.index, position, w));
            });
            if (names) return true;
        }
        return false;
    };
    return (only_ours(before, after) && names_rival(after, names_our_method(before, after))) ||
           (only_ours(after, before) && names_rival(before, names_our_method(after, before)));
}
// "either way round", "whichever direction", "whichever you prefer": the
// person leaves the order of the roles, or the reading, open.
bool leaves_order_open(const std::vector<Token>& tokens, std::size_t i) {
    if (!one_of(tokens[i].lower, {"either", "whichever"}) || i + 1 >= tokens.size()) return false;
    if (one_of(tokens[i + 1].lower, {"way", "ways", "direction", "directions", "order", "round", "around"})) return true;
    return tokens[i].lower == "whichever" && one_of(tokens[i + 1].lower, {"you", "is", "suits", "works", "one"});
}

// "Web Mercator or Mercator", "UTM or plain transverse Mercator": two
// projections computed apart, the right one perhaps after a word or two
// that describe it ("plain", "ordinary", a word never seen).
// The two as written ("Web Mercator or plain Mercator"), or none.
std::optional<std::string> two_projections_offered(const std::vector<std::string>& left, const std::vector<std::string>& right) {
    std::size_t left_length = 0, right_length = 0;
    const FieldName* a = method_spelled(left, true, true, &left_length);
    if (!a || a->computes.empty()) return std::nullopt;
    for (std::size_t skip = 0; skip < 3 && skip < right.size(); ++skip) {
        if (skip > 0 && (is_stop_word(right[skip - 1]) || right[skip - 1].find_first_of("0123456789") != std::string::npos)) {
            return std::nullopt;
        }
        const std::vector<std::string> rest(right.begin() + static_cast<std::ptrdiff_t>(skip), right.end());
        const FieldName* b = method_spelled(rest, false, true, &right_length);
        if (!b) continue;
        if (b->computes.empty() || b->computes == a->computes) return std::nullopt;
        std::string said;
        for (std::size_t n = left.size() - left_length; n < left.size(); ++n) said += left[n] + " ";
        said += "or";
        for (std::size_t n = 0; n < skip + right_length; ++n) said += " " + right[n];
        return said;
    }
    return std::nullopt;
}

// "local Gi or Gi*", "IDW or kriging": the named methods on the two sides
// of "or" are computed apart (another capability, or another choice of one),
// so the person offers two readings. "Gi* (or G-star)" names one twice.
// `before` is one past the last token of the left side.
std::optional<std::string> offers_two_named_methods(const std::vector<Token>& tokens, std::size_t before, std::size_t or_at) {
    constexpr std::size_t kWidest = 6;
    const WordsOf left = words_of(tokens, before > kWidest ? before - kWidest : 0, before);
    // the left side is the words just before "or", past any mark
    std::size_t from = 0;
    for (std::size_t k = before; k-- > (before > kWidest ? before - kWidest : 0);) {
        if (tokens[k].kind == TokenKind::Symbol && tokens[k].text != "*") {
            from = k + 1;
            break;
        }
    }
    const WordsOf left_side = from == 0 ? left : words_of(tokens, from, before);
    std::size_t after = or_at + 1;
    if (after < tokens.size() && (tokens[after].text == "(" || one_of(tokens[after].lower, {"the", "a"}))) ++after;
    const WordsOf right = words_of(tokens, after, after + kWidest);
    if (left_side.words.empty() || right.words.empty()) return std::nullopt;
    const FieldName* a = method_spelled(left_side.words, true);
    const FieldName* b = method_spelled(right.words, false);
    // "Gi or Gi*": the same name, once with the star of its other variant
    const bool starred = right.words.size() >= 2 && right.words[1] == "*" && right.words[0] == left_side.words.back() &&
                         (left_side.words.size() < 2 || left_side.words.back() != "*");
    const bool starred_left = left_side.words.size() >= 2 && left_side.words.back() == "*" &&
                              left_side.words[left_side.words.size() - 2] == right.words[0] &&
                              (right.words.size() < 2 || right.words[1] != "*");
    if (!starred && !starred_left && (!a || !b)) {
        if (const std::optional<std::string> two = two_projections_offered(left_side.words, right.words)) {
            return std::string(kOfferedMethods) + " ('" + *two + "'): ask one of them";
        }
    }
    if (!starred && !starred_left && (!a || !b || a->computes == b->computes)) return std::nullopt;
    if (!starred && !starred_left && (a->computes.empty() || b->computes.empty())) return std::nullopt;
    return std::string(kOfferedMethods) + " ('" + tokens[before - 1].text + " or " + tokens[after].text +
           (after + 1 < tokens.size() && tokens[after + 1].text == "*" ? "*" : "") + "'): ask one of them";
}

// "the second point is both my station and the target", "serves as both
// origin and destination": one point given two roles, at least one a word
// of a role, the other any noun. The noun after each of "both" and "and",
// past a determiner; nothing where they are the same word.
std::optional<std::string> two_roles_of_one_point(const std::vector<Token>& tokens, std::size_t i) {
    if (tokens[i].lower != "both" || i == 0 || !one_of(tokens[i - 1].lower, {"is", "as", "was", "be", "being"})) {
        return std::nullopt;
    }
    auto noun_at = [&](std::size_t k) -> std::optional<std::size_t> {
        if (k < tokens.size() && in(kDeterminers, tokens[k].lower)) ++k;
        if (k >= tokens.size() || tokens[k].kind != TokenKind::Word || is_stop_word(tokens[k].lower)) return std::nullopt;
        return k;
    };
    const std::optional<std::size_t> first = noun_at(i + 1);
    if (!first) return std::nullopt;
    // the first role may take a word before its noun ("my home station")
    std::size_t and_at = *first + 1;
    if (and_at < tokens.size() && tokens[and_at].kind == TokenKind::Word && tokens[and_at].lower != "and") ++and_at;
    if (and_at >= tokens.size() || tokens[and_at].lower != "and") return std::nullopt;
    const std::optional<std::size_t> second = noun_at(and_at + 1);
    if (!second) return std::nullopt;
    const std::string a = normalize_word(tokens[and_at - 1].lower), b = normalize_word(tokens[*second].lower);
    if (a == b || (!is_role_word(a) && !is_role_word(b))) return std::nullopt;
    return "the question gives one point two roles ('both " + tokens[and_at - 1].text + " and " + tokens[*second].text +
           "'): ask one of them";
}

}  // namespace

std::optional<std::string> stated_hedge(const ValueReaderState& s, const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::Word || (i < s.formula.size() && s.formula[i])) continue;
        const std::string w = without_apostrophes(t.lower);
        const bool next_is_verb = i + 1 < tokens.size() && in(kModalVerbs, tokens[i + 1].lower);
        if (in(kHedges, w) || (in(kModals, w) && next_is_verb)) {
            if (speaks_of_the_field(c, position, clause_at(tokens, i), i)) return doubt(t);
            continue;
        }
        if (w == "unknown") {
            const Span span = clause_at(tokens, i);
            for (std::size_t j = span.begin; j < span.end; ++j) {
                if (in(kUnitWords, tokens[j].lower)) return doubt(t);
            }
            continue;
        }
        if (leaves_order_open(tokens, i)) {
            return "the question offers two readings ('" + t.text + " " + tokens[i + 1].text + "'): ask one of them";
        }
        if (std::optional<std::string> roles = two_roles_of_one_point(tokens, i)) return roles;
        if (w == "or" && offers_reversed_roles(tokens, i)) {
            return "the question offers two readings ('or " + tokens[i + 1].text + "...'): ask one of them";
        }
        if (w == "or" && i > 0) {
            // "and/or" offers the same two readings as "or"
            const std::size_t before = i >= 2 && tokens[i - 1].text == "/" && tokens[i - 2].lower == "and" ? i - 2 : i;
            if (before > 0) {
                if (std::optional<std::string> two = offers_two_named_methods(tokens, before, i)) return two;
            }
            if (before != i && offers_another_capability(c, position, before, i + 1)) {
                return std::string(kOfferedMethods) + " ('" + tokens[before - 1].text + " and/or " + tokens[i + 1].text +
                       "'): ask one of them";
            }
        }
        if (w == "or" && offers_another_capability(c, position, i, i + 1)) {
            return std::string(kOfferedMethods) + " ('" + tokens[i - 1].text + " or " + tokens[i + 1].text +
                   "'): ask one of them";
        }
        // "- or is beta the attractiveness exponent?"
        const bool opens_clause = i == 0 || ends_clause(tokens[i - 1]);
        if (w == "or" && opens_clause && i + 1 < tokens.size() && in(kQuestionVerbs, tokens[i + 1].lower)) {
            std::size_t end = i + 1;
            while (end < tokens.size() && !is_sentence_mark(tokens[end])) ++end;
            if (end < tokens.size() && is_question_mark(tokens[end]) && speaks_of_the_field(c, position, {i, end}, i)) {
                return doubt(t);
            }
            continue;
        }
        // "the drone is my origin this time, right?"
        if (in(kTags, w) && i + 1 < tokens.size() && is_question_mark(tokens[i + 1]) && i > 0) {
            const std::size_t before = ends_clause(tokens[i - 1]) && i >= 2 ? i - 2 : i - 1;
            if (names_a_role(tokens, clause_at(tokens, before))) return doubt(t);
        }
    }
    return std::nullopt;
}

bool is_story_tag(const ReaderContext& c, std::size_t position, std::size_t i) {
    const std::vector<Token>& tokens = c.tokens;
    if (i == 0 || i + 2 >= tokens.size() || tokens[i - 1].text != ",") return false;
    if (!one_of(without_apostrophes(tokens[i].lower), {"isnt", "arent", "wasnt", "werent", "doesnt", "dont", "didnt", "wont", "shouldnt", "wouldnt"})) {
        return false;
    }
    if (!one_of(tokens[i + 1].lower, {"it", "they", "you", "we", "he", "she", "there", "i", "that"})) return false;
    if (!is_question_mark(tokens[i + 2])) return false;
    // the clause the tag closes, back to the sentence's start
    std::size_t begin = i - 1;
    while (begin > 0 && !is_sentence_mark(tokens[begin - 1])) --begin;
    if (!speaks_of_the_field(c, position, {begin, i - 1}, i)) return true;
    // "the easting of ... is about 428 km, isn't it?": a figure claimed for a
    // result, compared beside the answer; the tag asks that, and negates nothing
    for (std::size_t k = begin; k + 1 < i; ++k) {
        if (c.tokens[k].kind == TokenKind::Number && claimed_result(c.tokens, k, c.procedure)) return true;
    }
    // "the tile of ... at zoom 9 is what I need, isn't it?": what the clause
    // says of its subject is the person's want, no value nor word of the
    // capability; the tag asks that, not what the subject holds
    std::size_t verb = i - 1;
    while (verb > begin && !one_of(tokens[verb - 1].lower, {"is", "are", "was", "were"})) --verb;
    if (verb == begin) return false;
    const Span said{verb, i - 1};
    const bool of_the_person = std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(said.begin),
                                           tokens.begin() + static_cast<std::ptrdiff_t>(said.end),
                                           [](const Token& t) { return one_of(t.lower, {"i", "we", "me", "us"}); });
    return of_the_person && !speaks_of_the_field(c, position, said, i);
}

}  // namespace qv

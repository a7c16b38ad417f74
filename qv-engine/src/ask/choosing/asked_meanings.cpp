#include "qv-engine/src/ask/choosing/asked_meanings.hpp"

#include <algorithm>
#include <span>

#include "qv-engine/src/ask/choosing/named_results.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// The words a result's own name says when it is a direction, or a value at
// the end of a way.
constexpr std::string_view kDirectionNames[] = {"azimuth", "bearing", "aspect", "direction", "heading", "course"};
constexpr std::string_view kEndNames[] = {"destination", "end", "final", "arrival"};
// The nouns a question asks a direction by.
constexpr std::string_view kDirectionNouns[] = {"azimuth", "bearing", "heading", "course", "direction"};
// Words that say the end of the way said right before a direction noun
// ("final course", "arrival heading").
constexpr std::string_view kEndModifiers[] = {"final", "arrival", "terminal", "closing"};
// A direction back along the way ("back azimuth", "reverse bearing") points
// opposite to the travel at the end: no result gives it (the forward
// azimuth on arrival is not it), so it is asked and meant by none.
constexpr std::string_view kBackModifiers[] = {"back", "reverse"};
// Words of arriving anywhere in the sentence ("on arrival", "as I arrive");
// "final" and "finally" say the end only of a direction already asked, since
// "finally" also orders what a question asks and "final" is part of results' own names.
constexpr std::string_view kArrivalWords[] = {"arrive", "arrives", "arrived", "arriving", "arrival"};
constexpr std::string_view kFinalWords[] = {"final", "finally"};
// Verbs that say the end of the way only after a word of time ("when I get
// there", "once we reach it"): "the bearing to reach B" asks the way there.
constexpr std::string_view kReachingWords[] = {"reach", "reaches", "reached", "reaching", "land", "lands", "landing"};
// "get" says it only with where it gets ("get there", "gets in")
constexpr std::string_view kGettingWords[] = {"get", "gets", "got", "getting"};
constexpr std::string_view kGettingEnds[] = {"there", "in", "to"};
constexpr std::string_view kTimeWords[] = {"when", "once", "as", "until", "till", "upon", "after", "time"};

bool own_name_says(const ProcedureOutput& out, std::span<const std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) {
        const std::vector<std::string> words = result_naming_words({std::string(n)});
        return !words.empty() && own_name_holds(out, words);
    });
}

bool is_asking_word(std::string_view w) { return one_of(w, {"which", "what", "where", "how"}); }

// The last piece of a hyphenated word, the word itself otherwise ("azimuth"
// of "back-azimuth").
std::string_view noun_piece(std::string_view w) {
    const std::size_t dash = w.rfind('-');
    return dash == std::string_view::npos ? w : w.substr(dash + 1);
}

// Whether a piece before the noun of the word at `i`, or the word before
// it, says the end of the way ("back-azimuth", "final course").
bool modified_by(const std::vector<Token>& tokens, std::size_t i, std::span<const std::string_view> modifiers) {
    const std::string& w = tokens[i].lower;
    const std::vector<std::string> pieces = split_text(w, '-');
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
        if (one_of(pieces[k], modifiers)) return true;
    }
    return i > 0 && tokens[i - 1].kind == TokenKind::Word && one_of(noun_piece(tokens[i - 1].lower), modifiers);
}

bool end_modified(const std::vector<Token>& tokens, std::size_t i) {
    return modified_by(tokens, i, kEndModifiers) || modified_by(tokens, i, kBackModifiers);
}

// Whether the sentence from `start` says the arrival: a word of arriving
// ("on arrival", "as I arrive"), or a verb of reaching after a word of time
// a few words before it ("when I get there", "once it reaches the coast").
bool says_arrival(const std::vector<Token>& tokens, std::size_t start) {
    constexpr std::size_t kTimeReach = 3;
    for (std::size_t i = start; i < tokens.size() && !is_sentence_mark(tokens[i]); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        if (one_of(tokens[i].lower, kArrivalWords)) return true;
        const bool getting = one_of(tokens[i].lower, kGettingWords) && i + 1 < tokens.size() &&
                             one_of(tokens[i + 1].lower, kGettingEnds);
        if (!getting && !one_of(tokens[i].lower, kReachingWords)) continue;
        for (std::size_t back = 1; back <= kTimeReach && back <= i - start; ++back) {
            if (one_of(tokens[i - back].lower, kTimeWords)) return true;
        }
    }
    return false;
}

// The word at `i` labels the value after it ("heading 60", "course of 45",
// "azimuth = 200").
bool labels_a_value(const std::vector<Token>& tokens, std::size_t i) {
    const auto number_at = [&](std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Number; };
    const bool joins = i + 1 < tokens.size() && one_of(tokens[i + 1].lower, {"=", ":", "of", "is"});
    return number_at(i + 1) || (joins && number_at(i + 2));
}

// "What is my heading as I arrive?", "the azimuth on arrival", "final
// course after 800 km": a word of direction that labels no value (no number
// right after it) in a sentence that says the arrival, or said of the end
// by the word before it.
bool direction_noun_asked(const std::vector<Token>& tokens, std::size_t i, std::size_t sentence_start) {
    if (!one_of(noun_piece(tokens[i].lower), kDirectionNouns)) return false;
    const auto number_at = [&](std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Number; };
    if (i + 1 < tokens.size() && one_of(tokens[i + 1].lower, {"=", ":"})) return false;
    if (labels_a_value(tokens, i)) return false;
    if (end_modified(tokens, i)) return true;
    for (std::size_t k = i + 1; k < tokens.size() && k <= i + 3; ++k) {
        if (tokens[k].kind == TokenKind::Number || is_sentence_mark(tokens[k])) break;
        if (k == i + 1 && tokens[k].lower == "of") return false;
    }
    if (number_at(i + 2)) return false;
    return says_arrival(tokens, sentence_start);
}

}  // namespace

namespace {

constexpr std::string_view kBoundaryNames[] = {"perimeter", "boundary", "circumference", "outline"};

// "How long is the outline?", "how many metres of hedge would go all round
// it?": a length asked in a sentence that says the way round the thing (its
// outline, boundary, or round it) asks the length of its boundary.
bool asks_length_round(const std::vector<Token>& tokens) {
    bool length = false, round = false, joined = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (is_sentence_mark(t)) {
            if (length && round) return true;
            length = round = joined = false;
            continue;
        }
        if (t.kind != TokenKind::Word) continue;
        // "How big is the plot and how long is the walk round it?": a length
        // asked after another result is the second asked, not the headline
        if (t.lower == "and" && !length) joined = true;
        if (joined) continue;
        if (t.lower == "how" && i + 1 < tokens.size() && one_of(tokens[i + 1].lower, {"long", "far"})) length = true;
        if (t.lower == "how" && i + 2 < tokens.size() && tokens[i + 1].lower == "many") {
            if (const std::optional<UnitReading> unit = read_unit_tokens(std::span<const Token>(tokens), i + 1)) {
                length = length || unit->parsed.dim == whole_dimension({0, 1, 0, 0, 0, 0, 0, 0});
            }
        }
        if (one_of(t.lower, {"outline", "boundary", "perimeter", "circumference"})) round = true;
        if (one_of(t.lower, {"round", "around"}) && i + 1 < tokens.size() &&
            one_of(tokens[i + 1].lower, {"it", "them", "the", "its", "their", "this", "that"})) {
            round = true;
        }
    }
    return length && round;
}

}  // namespace

MeaningAsked result_asked_by_meaning(const Procedure& p, const std::vector<Token>& tokens) {
    MeaningAsked m;
    if (asks_length_round(tokens)) {
        std::vector<const ProcedureOutput*> meant;
        for (const ProcedureOutput& out : p.outputs) {
            if (own_name_says(out, kBoundaryNames)) meant.push_back(&out);
        }
        m.asked = true;
        m.boundary = true;
        m.meant = meant.size();
        if (meant.size() == 1) m.symbol = meant[0]->symbol;
        return m;
    }
    // the direction asked: "which way", "what direction", or facing in a
    // sentence that asks ("which way does it face", "where am I facing")
    std::size_t direction = tokens.size(), sentence_start = 0;
    bool asking = false, joined = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (is_sentence_mark(t)) {
            sentence_start = i + 1;
            asking = joined = false;
            continue;
        }
        if (t.kind != TokenKind::Word) continue;
        // "slope in degrees, and which way does it face?": a direction asked
        // after another result is the second asked, not the headline
        if (t.lower == "and") joined = true;
        if (joined) continue;
        if (one_of(t.lower, {"way", "direction"}) && i > sentence_start && one_of(tokens[i - 1].lower, {"which", "what"})) {
            direction = i;
            break;
        }
        if (asking && one_of(t.lower, {"face", "faces", "facing"})) {
            direction = i;
            break;
        }
        if (direction_noun_asked(tokens, i, sentence_start)) {
            direction = i;
            break;
        }
        asking = asking || is_asking_word(t.lower);
    }
    if (direction == tokens.size()) return m;
    // the end of the way, asked in the same sentence: "when I arrive", "on
    // arrival", "at the end", "where it ends up"
    bool at_end = says_arrival(tokens, sentence_start);
    for (std::size_t i = sentence_start; i < tokens.size() && !is_sentence_mark(tokens[i]); ++i) {
        const std::string& w = tokens[i].lower;
        if (one_of(w, kFinalWords) || (i == direction && end_modified(tokens, i))) at_end = true;
        if (w == "end" && i + 1 < tokens.size() && one_of(tokens[i + 1].lower, {"up", "point"})) at_end = true;
        if (w == "end" && i >= 2 && tokens[i - 1].lower == "the" && one_of(tokens[i - 2].lower, {"at", "by"})) at_end = true;
    }
    m.asked = true;
    m.at_end = at_end;
    if (modified_by(tokens, direction, kBackModifiers)) return m;
    std::vector<const ProcedureOutput*> meant;
    for (const ProcedureOutput& out : p.outputs) {
        if (!own_name_says(out, kDirectionNames)) continue;
        if (at_end && !own_name_says(out, kEndNames)) continue;
        meant.push_back(&out);
    }
    m.meant = meant.size();
    m.at_end = at_end;
    if (meant.size() == 1) m.symbol = meant[0]->symbol;
    return m;
}

bool asks_a_direction_not_given(const Procedure& p, const std::vector<Token>& tokens) {
    const std::vector<std::string> asked = asked_words(tokens);
    // a direction noun of the asked phrase that labels no value ("a constant
    // heading of 45.5" states one)
    bool direction = false;
    for (std::size_t i = 0; i < tokens.size() && !direction; ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        const std::string_view noun = noun_piece(tokens[i].lower);
        if (noun == "direction" || !one_of(noun, kDirectionNouns) || labels_a_value(tokens, i)) continue;
        direction = std::find(asked.begin(), asked.end(), without_apostrophes(tokens[i].lower)) != asked.end();
    }
    return direction && std::none_of(p.outputs.begin(), p.outputs.end(),
                                     [](const ProcedureOutput& out) { return own_name_says(out, kDirectionNames); });
}

}  // namespace qv

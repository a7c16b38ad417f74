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

bool own_name_says(const ProcedureOutput& out, std::span<const std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [&](std::string_view n) {
        const std::vector<std::string> words = result_naming_words({std::string(n)});
        return !words.empty() && own_name_holds(out, words);
    });
}

bool is_asking_word(std::string_view w) { return one_of(w, {"which", "what", "where", "how"}); }

// Whether the sentence from `start` says the arrival ("as I arrive", "on
// arrival", "when it gets there" is not read): the words of arriving only,
// since "final" and "end" are parts of results' own names.
bool says_arrival(const std::vector<Token>& tokens, std::size_t start) {
    for (std::size_t i = start; i < tokens.size() && !is_sentence_mark(tokens[i]); ++i) {
        if (one_of(tokens[i].lower, {"arrive", "arrives", "arrived", "arriving", "arrival"})) return true;
    }
    return false;
}

// "What is my heading as I arrive?", "the azimuth on arrival": a word of
// direction that labels no value (no number right after it) in a sentence
// that says the arrival.
bool direction_noun_asked(const std::vector<Token>& tokens, std::size_t i, std::size_t sentence_start) {
    if (!one_of(tokens[i].lower, {"azimuth", "bearing", "heading", "course", "direction"})) return false;
    for (std::size_t k = i + 1; k < tokens.size() && k <= i + 3; ++k) {
        if (tokens[k].kind == TokenKind::Number || is_sentence_mark(tokens[k])) break;
        if (k == i + 1 && one_of(tokens[k].lower, {"=", ":", "of"})) return false;
    }
    for (std::size_t k = i + 1; k < tokens.size() && k <= i + 2; ++k) {
        if (tokens[k].kind == TokenKind::Number) return false;
    }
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
    bool at_end = false;
    for (std::size_t i = sentence_start; i < tokens.size() && !is_sentence_mark(tokens[i]); ++i) {
        const std::string& w = tokens[i].lower;
        if (one_of(w, {"arrive", "arrives", "arrived", "arriving", "arrival", "finally", "final"})) at_end = true;
        if (w == "end" && i + 1 < tokens.size() && one_of(tokens[i + 1].lower, {"up", "point"})) at_end = true;
        if (w == "end" && i >= 2 && tokens[i - 1].lower == "the" && one_of(tokens[i - 2].lower, {"at", "by"})) at_end = true;
    }
    m.asked = true;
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

}  // namespace qv

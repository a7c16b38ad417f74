// Words that point away from a capability, and the words that tell it from
// another capability reading the same inputs.
#include "qv-engine/src/ask/choosing/compound_heads.hpp"
#include "qv-engine/src/ask/choosing/word_checks.hpp"

#include <algorithm>
#include <cstdio>
#include <array>
#include <cmath>

#include "qv-engine/src/ask/choosing/agreeing_negations.hpp"
#include "qv-engine/src/ask/choosing/legend_words.hpp"
#include "qv-engine/src/ask/choosing/method_modifiers.hpp"
#include "qv-engine/src/ask/choosing/negations.hpp"
#include "qv-engine/src/ask/choosing/rival_shapes.hpp"
#include "qv-engine/src/ask/choosing/target_output.hpp"
#include "qv-engine/src/ask/choosing/word_places.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"
#include "qv-engine/src/ask/placement/leftover_numbers.hpp"
#include "qv-engine/src/ask/placement/set_off_restatements.hpp"
#include "qv-engine/src/ask/placement/story_numbers.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/ask/reader/choice_names.hpp"

namespace qv {

namespace {

constexpr std::array<std::string_view, 30> kOperationWords = {
    "divided", "divide", "ratio", "times", "plus", "minus", "multiplied", "multiply", "product", "squared",
    "square", "root", "twice", "double", "triple", "half", "adding", "add", "subtract", "subtracting",
    "difference", "quotient", "reciprocal", "inverse", "percent", "percentage", "fraction", "proportion",
    "total", "combined"};

constexpr std::size_t kMaxOtherKeys = 64;

bool is_operation_word(std::string_view w) {
    return std::find(kOperationWords.begin(), kOperationWords.end(), w) != kOperationWords.end();
}

}  // namespace

bool is_choosing_word(std::string_view w) {
    static constexpr std::string_view kWords[] = {
        "every", "each", "all", "both", "either", "any", "itself", "themselves", "first", "second", "third",
        "last", "one", "two", "three", "four", "five", "other", "another", "same", "whole", "own", "only"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

bool is_ranking_word(std::string_view w) {
    static constexpr std::string_view kWords[] = {
        "largest", "biggest", "smallest", "highest", "lowest",    "greatest",  "least",   "maximum", "minimum",
        "outer",   "outermost", "inner", "innermost", "top",      "bottom",    "extreme", "farthest", "furthest"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

namespace {

// Words before "square" that make it a cell of a grid.
bool names_a_cell(std::string_view before) {
    static constexpr std::string_view kWords[] = {
        "every", "each",   "middle", "centre", "center",  "central", "corner", "neighbouring", "neighboring",
        "adjacent", "grid", "which", "any",  "same",  "top",    "bottom", "outer",   "inner",   "edge",   "one"};
    return std::find(std::begin(kWords), std::end(kWords), before) != std::end(kWords);
}

// "square" before a unit of length: "square metres", "square km".
bool names_an_area_unit(std::span<const Token> tokens, std::size_t i) {
    if (i + 1 >= tokens.size() || tokens[i + 1].kind != TokenKind::Word) return false;
    static constexpr std::string_view kLengths[] = {"metres", "meters", "metre", "meter", "m", "km", "kilometres",
                                                    "kilometers", "feet", "ft", "miles", "mi", "yards", "cm", "mm"};
    return std::find(std::begin(kLengths), std::end(kLengths), tokens[i + 1].lower) != std::end(kLengths);
}

bool counts_cells(std::string_view w) {
    static constexpr std::string_view kWords[] = {"four", "six", "eight", "nine", "sixteen", "twenty-five", "all", "neighbouring", "neighboring", "adjacent"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

// "every square", "the middle square of the grid": a cell of a grid, not a power.
bool cell_square(std::span<const Token> tokens, std::size_t i) {
    if (i + 1 < tokens.size() && tokens[i + 1].lower == "root") return false;
    // "nine squares", "9 squares"
    if (tokens[i].lower == "squares") return i > 0 && (tokens[i - 1].kind == TokenKind::Number || counts_cells(tokens[i - 1].lower));
    return i > 0 && names_a_cell(tokens[i - 1].lower);
}

// The signs and names by which a method's text writes an operation word.
std::vector<std::string_view> operation_signs(std::string_view w, std::string_view next) {
    if (w == "square" && next == "root") return {"sqrt"};
    if (w == "root") return {"sqrt"};
    if (w == "square" || w == "squared") return {"^2"};
    if (w == "minus" || w == "subtract" || w == "subtracting" || w == "difference") return {" - "};
    if (w == "plus" || w == "adding" || w == "add") return {" + "};
    if (w == "total") return {"sum"};
    if (w == "divided" || w == "divide" || w == "quotient") return {"/"};
    if (w == "times" || w == "multiplied" || w == "multiply" || w == "product") return {"*", " x "};
    return {};
}

// An operation word inside brackets that the capability's method writes
// itself ("(square root of the sum of the squared differences)" beside
// "TRI = sqrt(sum (z_i - z_0)^2)"): the question restates the method.
bool describes_own_method(const Procedure& p, std::span<const Token> tokens, std::size_t i, std::string_view w) {
    std::size_t open = i;
    while (open > 0 && tokens[open - 1].text != "(" && tokens[open - 1].text != ")") --open;
    std::size_t close = i + 1;
    while (close < tokens.size() && tokens[close].text != ")" && tokens[close].text != "(") ++close;
    if (open == 0 || tokens[open - 1].text != "(" || close == tokens.size() || tokens[close].text != ")") return false;
    const std::string_view next = i + 1 < tokens.size() ? std::string_view(tokens[i + 1].lower) : std::string_view();
    const std::string method = uni_lower(p.method);
    for (std::string_view sign : operation_signs(w, next)) {
        if (method.find(sign) != std::string::npos) return true;
    }
    return false;
}

// The instruments and ways of surveying that gave the question's values
// ("GPS coordinates", "the GNSS traverse", "RTK"): how a value was
// measured, never what is computed from it, whatever capability's search
// words name them.
bool names_an_instrument(std::string_view w) {
    static constexpr std::string_view kWords[] = {"gps", "gnss", "rtk", "dgps", "ppk", "lidar", "sonar", "gpr"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

// At least 2 characters, each an upper-case letter or a digit.
bool is_acronym(std::string_view text) {
    std::u32string cps = code_points(text);
    if (cps.size() < 2) return false;
    for (char32_t c : cps) {
        if (!(c >= '0' && c <= '9') && !uni_is_uppercase(c)) return false;
    }
    return true;
}

// "Q2", "Q5": a question's number, written as a word.
bool numbers_a_question(std::string_view text) {
    if (text.size() < 2 || (text[0] != 'Q' && text[0] != 'q')) return false;
    return std::all_of(text.begin() + 1, text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// "the total of the weights" where a result is the "sum of all weights":
// the word after "total of" is a word of a result that is a sum.
bool names_a_sum_result(const Procedure& p, std::span<const Token> tokens, std::size_t total) {
    std::size_t k = total + 1;
    if (k >= tokens.size() || tokens[k].lower != "of") return false;
    ++k;
    while (k < tokens.size() && (tokens[k].lower == "the" || tokens[k].lower == "all")) ++k;
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word) return false;
    const std::string summed = normalize_word(without_apostrophes(tokens[k].lower));
    return std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& out) {
        const std::vector<std::string> words = content_words(out.meaning);
        return std::find(words.begin(), words.end(), "sum") != words.end() &&
               std::find(words.begin(), words.end(), summed) != words.end();
    });
}

// "3 × 3 grid", "5 * 5 cells": the cross between the sides of a grid.
bool names_a_grid_size(std::span<const Token> tokens, std::size_t cross) {
    static constexpr std::string_view kGrids[] = {"grid", "cells", "matrix", "raster", "window", "dem", "array",
                                                  "block", "quadrats", "lattice"};
    if (cross == 0 || cross + 2 >= tokens.size() || tokens[cross - 1].kind != TokenKind::Number ||
        tokens[cross + 1].kind != TokenKind::Number || tokens[cross + 2].kind != TokenKind::Word) {
        return false;
    }
    return std::find(std::begin(kGrids), std::end(kGrids), tokens[cross + 2].lower) != std::end(kGrids);
}

// "divide by n" where the capability states the population form ("divisor n").
bool states_own_divisor(const Procedure& p, std::span<const Token> tokens, std::size_t divide) {
    if (divide + 2 >= tokens.size() || tokens[divide + 1].lower != "by" || tokens[divide + 2].lower != "n") return false;
    // "by n - 1" is the other form
    if (divide + 3 < tokens.size() && tokens[divide + 3].text == "-") return false;
    return states_population_divisor(p);
}

bool has_letter(std::string_view text) {
    for (char32_t c : code_points(text)) {
        if (!(c >= '0' && c <= '9')) return true;
    }
    return false;
}

// "how many" or "how much" ends at `i`: a unit after it ("how many metres",
// "how many km2") says how the asked quantity is measured.
bool asks_how_many(std::span<const Token> tokens, std::size_t i) {
    return i > 0 && (tokens[i].lower == "many" || tokens[i].lower == "much") && tokens[i - 1].lower == "how";
}

// Marks the tokens that spell the unit written after a number ("500 mi"): a
// unit says how a value is measured, never what the question is about, so a
// unit that this capability's own texts happen not to use ("mi" where they
// write "km") is no word that points away from it.
std::vector<bool> unit_token_flags(std::span<const Token> tokens) {
    std::vector<bool> flags(tokens.size(), false);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Number && !asks_how_many(tokens, i)) continue;
        if (std::optional<UnitReading> unit = read_unit_tokens(tokens, i)) {
            for (std::size_t k = 1; k <= unit->token_count && i + k < tokens.size(); ++k) flags[i + k] = true;
        }
    }
    return flags;
}

std::string not_mentioned(std::string_view w) {
    return "the question asks about '" + std::string(w) + "', which this capability does not mention";
}

// A capability mentions the values of its own choices ("WGS84", "GRS80",
// "north") even where none of its texts happens to write them.
bool names_a_choice(const Procedure& p, std::string_view word) {
    for (const ProcedureInput& in : p.inputs) {
        for (const std::string& choice : in.choices) {
            if (normalize_word(uni_lower(choice)) == word) return true;
        }
    }
    return in_other_choice_name(p, word);
}

// A name written with a capital ("Sydney", "Tokyo") that only the example
// questions of the pack use is a place in the question, not its subject.
bool is_example_only_name(const AskIndex& index, const Token& t, const std::string& word) {
    std::u32string cps = code_points(t.text);
    if (cps.size() < 2 || cps[0] < U'A' || cps[0] > U'Z' || is_acronym(t.text)) return false;
    for (const IndexedCapability& cap : index.capabilities) {
        for (const WordField& f : cap.fields) {
            if (f.factor != kExamplesFactor && f.words.count(word)) return false;
        }
    }
    return true;
}

bool is_capitalised_word(const Token& t) {
    std::u32string cps = code_points(t.text);
    return t.kind == TokenKind::Word && cps.size() >= 2 && uni_is_uppercase(cps[0]) && !is_acronym(t.text);
}

// "Half Dome", "Ben Nevis", "Julian Alps": a run of two or more capitalised
// words, one of which no capability knows, is the name of a place or a
// person; its words ("half") are no words of the question's subject.
bool in_proper_name(const AskIndex& index, std::span<const Token> tokens, std::size_t i) {
    if (!is_capitalised_word(tokens[i])) return false;
    std::size_t first = i, last = i;
    while (first > 0 && is_capitalised_word(tokens[first - 1]) && tokens[first].space_before) --first;
    while (last + 1 < tokens.size() && is_capitalised_word(tokens[last + 1]) && tokens[last + 1].space_before) ++last;
    if (first == last) return false;
    for (std::size_t k = first; k <= last; ++k) {
        if (!index_word_weight(index, normalize_word(without_apostrophes(tokens[k].lower)))) return true;
    }
    return false;
}

// One of the keywords of `p` holding `word` is said whole: a keyword of one
// word, or one whose every content word the question says.
bool says_a_keyword_with(const Procedure& p, const std::string& word, const WordSet& question) {
    for (const std::string& k : p.keywords) {
        WordSet words;
        insert_content_words(words, k);
        if (words.count(word) && count_shared_words(words, question) == words.size()) return true;
    }
    return false;
}

// The question says the name of `p`: two words of it, or all of a shorter one.
bool says_name(const Procedure& p, const WordSet& question) {
    WordSet name;
    insert_content_words(name, p.name);
    const std::size_t shared = count_shared_words(name, question);
    return shared > 0 && shared >= std::min<std::size_t>(2, name.size());
}

// Whether `word` names another capability (its name, key or keywords) or an
// input or a result of one: only such a word says the question is about
// something this one lacks. Any other word (a place, a purpose, "true"
// bearings, "ambulance") is context.
bool names_another_quantity(const ReaderContext& c, std::size_t position, const std::string& word,
                            const std::vector<NamedInput>* filled) {
    const AskIndex& index = c.index;
    WordSet question;
    for (const std::string& w : question_words(c.tokens)) question.insert(normalize_word(w));
    for (std::size_t i = 0; i < index.capabilities.size(); ++i) {
        if (i == position) continue;
        // the rival's name said ("rhumb line", "Douglas-Peucker") names it
        // whatever the data; one word of it, a word of its keywords, of its
        // inputs' or results' meanings only where it could hold the lists
        // read ("shop" of the Huff model's stores beside points alone, "drone"
        // of a camera beside a terrain profile, "mean" blood lead beside a
        // weights matrix)
        bool in_name = false, in_keywords = false, in_meanings = false;
        for (const WordField& f : index.capabilities[i].fields) {
            if (!f.words.count(word)) continue;
            in_name = in_name || f.factor == kNameFactor || f.factor == kKeyFactor;
            in_keywords = in_keywords || f.factor == kKeywordsFactor;
            in_meanings = in_meanings || f.factor == kMeaningsFactor;
        }
        if (!in_name && !in_keywords && !in_meanings) continue;
        const Procedure* rival = find_procedure_by_key(c.pack.procedures, index.capabilities[i].key);
        if (!rival || (in_name && says_name(*rival, question))) return true;
        if (in_name) in_meanings = true;
        // a keyword of several words is said whole or not at all: "hill" is
        // no "hill shading", "district" no "district compactness"
        if (!in_meanings && !says_a_keyword_with(*rival, word, question)) continue;
        if (filled && !rival_could_hold_lists(*rival, c.procedure, *filled)) continue;
        return true;
    }
    return false;
}

// Whether `word` belongs to the name of another capability said whole ("on
// the rhumb line", "Moran's I and Geary's C") or to one of its keywords of
// several words said whole ("flow accumulation"): the question names that
// capability wherever the word stands.
bool says_another_capability(const ReaderContext& c, std::size_t position, const std::string& word) {
    WordSet question;
    for (const std::string& w : question_words(c.tokens)) question.insert(normalize_word(w));
    for (std::size_t i = 0; i < c.index.capabilities.size(); ++i) {
        if (i == position) continue;
        bool in_name = false, in_keywords = false;
        for (const WordField& f : c.index.capabilities[i].fields) {
            if (!f.words.count(word)) continue;
            in_name = in_name || f.factor == kNameFactor || f.factor == kKeyFactor;
            in_keywords = in_keywords || f.factor == kKeywordsFactor;
        }
        if (!in_name && !in_keywords) continue;
        const Procedure* rival = find_procedure_by_key(c.pack.procedures, c.index.capabilities[i].key);
        if (!rival) return true;
        if (in_name && says_name(*rival, question)) return true;
        for (const std::string& k : rival->keywords) {
            WordSet words;
            insert_content_words(words, k);
            if (words.size() >= 2 && words.count(word) && count_shared_words(words, question) == words.size()) return true;
        }
    }
    return false;
}

// Whether `word` is in the name, key or keywords of a capability other than
// the one at `position`: it names that capability, whatever its place.
bool names_a_capability(const AskIndex& index, std::size_t position, const std::string& word) {
    for (std::size_t i = 0; i < index.capabilities.size(); ++i) {
        if (i == position) continue;
        for (const WordField& f : index.capabilities[i].fields) {
            const bool naming = f.factor == kNameFactor || f.factor == kKeyFactor || f.factor == kKeywordsFactor;
            if (naming && f.words.count(word)) return true;
        }
    }
    return false;
}

// A word in the name, key or keywords of another capability that at most
// one other capability holds ("lcc", "ortho"): it names that capability
// wherever the asking clause says it; a word many hold ("row", "grid",
// "line") names one only by its place.
bool names_one_capability(const ReaderContext& c, std::size_t position, const std::string& word) {
    const std::optional<float> weight = index_word_weight(c.index, word);
    const float n = static_cast<float>(c.index.capabilities.size());
    return weight && *weight >= std::log(n / 2.0f + 1.0f) - 1e-4f && names_a_capability(c.index, position, word);
}

// "TGT 35.1850N 33.4700E", "TP 3546/1 (52.51, 13.42)", "GCS: 36.6N": an
// acronym written right before the values it heads names the thing they
// locate ("UAV 36.64N" of a drone, whatever capability's keywords say
// "UAV"), unless it is in the name of another capability ("UTM 33N").
bool labels_following_values(const ReaderContext& c, std::size_t i) {
    const std::vector<Token>& t = c.tokens;
    std::size_t k = i + 1;
    if (k < t.size() && (t[k].text == ":" || t[k].text == "=" || t[k].text == "(")) ++k;
    if (k >= t.size() || (t[k].kind != TokenKind::Number && t[k].kind != TokenKind::List)) return false;
    const std::string w = normalize_word(t[i].lower);
    for (const IndexedCapability& cap : c.index.capabilities) {
        for (const WordField& f : cap.fields) {
            const bool naming = f.factor == kNameFactor || f.factor == kKeyFactor;
            if (naming && f.words.count(w)) return false;
        }
    }
    return true;
}

// "The wreck position in the old records is 41°43'32\" N, ...": a noun
// saying where something is, in the statement that gives the point this
// reading placed, names that point; it asks about no other capability's
// "position".
bool names_stated_position(std::span<const Token> tokens, const TokenMarks& used, std::size_t i) {
    static constexpr std::string_view kPointNouns[] = {"position", "location", "whereabouts", "fix"};
    const std::string& w = tokens[i].lower;
    if (std::find(std::begin(kPointNouns), std::end(kPointNouns), w) == std::end(kPointNouns)) return false;
    for (std::size_t k = i + 1, words = 0; k < tokens.size() && words <= 5; ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Number) return false;
        if (is_sentence_mark(t)) return false;
        if (t.kind == TokenKind::Word) ++words;
        const bool states = t.lower == "is" || t.lower == "was" || t.text == ":" || t.text == "=";
        if (!states) continue;
        // the values right after it, a coordinate set aside included (one
        // coordinate of the point may be all that is asked): one of them placed
        for (std::size_t v = k + 1; v < tokens.size() && v < used.size(); ++v) {
            if (tokens[v].kind == TokenKind::Word || is_sentence_mark(tokens[v])) return false;
            if (used[v]) return true;
        }
        return false;
    }
    return false;
}

// A word joined to the next by "/" with no space ("lat/lon", "slope/aspect",
// "x/y") pairs the two words; it divides nothing.
bool pairs_words(std::span<const Token> tokens, std::size_t slash) {
    return slash > 0 && slash + 1 < tokens.size() && !tokens[slash].space_before &&
           !tokens[slash + 1].space_before && tokens[slash - 1].kind == TokenKind::Word &&
           tokens[slash + 1].kind == TokenKind::Word;
}

// Whether the words from `first` on spell one of the results' meanings
// whole ("ellipsoidal height" of h), `step` words apart (1 after the word,
// -1 before it, read backwards).
bool spells_result_meaning(const Procedure& p, std::span<const Token> tokens, std::size_t first, int step) {
    for (const ProcedureOutput& out : p.outputs) {
        std::vector<std::string> words = split_text(uni_lower(out.meaning), ' ');
        if (words.size() < 2 || words.size() > 3) continue;
        if (step < 0) std::reverse(words.begin(), words.end());
        bool all = true;
        for (std::size_t k = 0; k < words.size() && all; ++k) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(first) + step * static_cast<std::ptrdiff_t>(k);
            all = at >= 0 && at < static_cast<std::ptrdiff_t>(tokens.size()) &&
                  tokens[static_cast<std::size_t>(at)].lower == words[k];
        }
        if (all) return true;
    }
    return false;
}

// The word a result's own words begin with, before their brackets: "east"
// of "east (easting offset, e): ...", "up" of "up (u, height ...)".
bool names_result_by_head(const ProcedureOutput& out, const std::string& word) {
    for (const std::string& text : out.words) {
        std::string head = uni_lower(text.substr(0, text.find_first_of("(:,")));
        while (!head.empty() && head.back() == ' ') head.pop_back();
        if (!head.empty() && head.find(' ') == std::string::npos && normalize_word(head) == word) return true;
    }
    return false;
}

// "az" of azimuth, "el" of elevation: the start of a word of the result,
// two letters at least.
bool shortens_result_word(const ProcedureOutput& out, const std::string& w) {
    if (utf8_length(w) < 2) return false;
    WordSet words;
    insert_content_words(words, out.meaning);
    insert_content_words(words, out.symbol);
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& word) { return word.size() > w.size() && word.starts_with(w); });
}

// "dissimilarity / gini / theil H", "lat / lon / ellipsoidal height": a
// slash between two of the capability's results lists them; it divides nothing.
bool lists_results(const Procedure& p, std::span<const Token> tokens, std::size_t slash) {
    if (slash == 0 || slash + 1 >= tokens.size()) return false;
    if (spells_result_meaning(p, tokens, slash + 1, 1) || spells_result_meaning(p, tokens, slash - 1, -1)) {
        const Token& before = tokens[slash - 1];
        const Token& after = tokens[slash + 1];
        auto symbol = [&](const Token& t) {
            return std::any_of(p.outputs.begin(), p.outputs.end(),
                               [&](const ProcedureOutput& out) { return uni_lower(out.symbol) == t.lower; });
        };
        if (symbol(before) || symbol(after) || (spells_result_meaning(p, tokens, slash + 1, 1) &&
                                                spells_result_meaning(p, tokens, slash - 1, -1))) {
            return true;
        }
    }
    auto result = [&](const Token& t) {
        if (t.kind != TokenKind::Word) return false;
        const std::string w = normalize_word(t.lower);
        // "convex-hull ratio": every part of a hyphenated word is a piece of one result's symbol
        const std::vector<std::string> parts = split_text(t.lower, '-');
        return std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& out) {
            const std::vector<std::string> pieces = split_text(uni_lower(out.symbol), '_');
            const bool all_parts = std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
                return std::find(pieces.begin(), pieces.end(), part) != pieces.end();
            });
            return all_parts || normalize_word(uni_lower(out.symbol)) == w || names_result_by_head(out, w) ||
                   shortens_result_word(out, w);
        });
    };
    return result(tokens[slash - 1]) && result(tokens[slash + 1]);
}

// "(Black population / total): 1240/3100, 2210/3600": a slash between two
// words that names the two parts of the values the question writes as
// "a/b" pairs, two of them at least; it divides nothing.
bool labels_written_pairs(std::span<const Token> tokens, std::size_t slash) {
    if (slash == 0 || slash + 1 >= tokens.size() || tokens[slash - 1].kind != TokenKind::Word ||
        tokens[slash + 1].kind != TokenKind::Word) {
        return false;
    }
    std::size_t pairs = 0;
    for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
        if (tokens[k].text == "/" && !tokens[k].space_before && !tokens[k + 1].space_before &&
            tokens[k - 1].kind == TokenKind::Number && tokens[k + 1].kind == TokenKind::Number) {
            ++pairs;
        }
    }
    return pairs >= 2;
}

// "0/1" written without blanks: the two values of a mask or a binary weight.
bool is_binary_scale(std::span<const Token> tokens, std::size_t slash) {
    return slash > 0 && slash + 1 < tokens.size() && !tokens[slash].space_before && !tokens[slash + 1].space_before &&
           tokens[slash - 1].kind == TokenKind::Number && tokens[slash - 1].text == "0" &&
           tokens[slash + 1].kind == TokenKind::Number && tokens[slash + 1].text == "1";
}

// "aged 65+", "the 18+ population": a plus written on to a number with
// nothing after it to add says "or more"; it joins no two values.
bool says_or_more(std::span<const Token> tokens, std::size_t plus) {
    if (plus == 0 || tokens[plus].space_before || tokens[plus - 1].kind != TokenKind::Number) return false;
    if (plus + 1 == tokens.size()) return true;
    const Token& next = tokens[plus + 1];
    return next.space_before || (next.kind == TokenKind::Symbol && next.text != "(" && next.text != "-");
}

// A result of `p` that the word names (its symbol, or a word of its
// meaning) and that is an angle: a latitude, a longitude, a bearing.
bool names_an_angle_result(const ReaderContext& c, const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    const std::string w = normalize_word(without_apostrophes(t.lower));
    const Dimension* angle = kind_dimension(c.pack, "angle");
    return std::any_of(c.procedure.outputs.begin(), c.procedure.outputs.end(), [&](const ProcedureOutput& out) {
        const std::string meaning = uni_lower(out.meaning);
        const Dimension* dim = kind_dimension(c.pack, out.kind);
        const bool in_degrees = (angle && dim && dimension_eq(*dim, *angle)) || meaning.find("degree") != std::string::npos;
        if (!in_degrees) return false;
        if (normalize_word(uni_lower(out.symbol)) == w || long_form_of(uni_lower(out.symbol)) == w) return true;
        const std::vector<std::string> words = content_words(out.meaning);
        return std::find(words.begin(), words.end(), w) != words.end();
    });
}

// "Latitude / longitude?": a slash between two results that are angles
// lists them; a ratio of two angles is no quantity anyone asks for.
bool lists_angle_results(const ReaderContext& c, std::size_t slash) {
    return slash > 0 && slash + 1 < c.tokens.size() && names_an_angle_result(c, c.tokens[slash - 1]) &&
           names_an_angle_result(c, c.tokens[slash + 1]);
}

// "the neighbours' median rent (y)": a word of a phrase that the question
// labels with the symbol of an input this reading filled names that input's
// data; it says what the values are, not what is computed from them.
bool in_labelled_data_name(std::span<const Token> tokens, const std::vector<NamedInput>& read, std::size_t i) {
    constexpr std::size_t kMaxPhrase = 6;
    std::size_t k = i;
    auto in_phrase = [&](const Token& t) {
        return t.kind == TokenKind::Word || t.text == "'" || t.text == "\u2019" || t.text == "-";
    };
    while (k < tokens.size() && k - i < kMaxPhrase && in_phrase(tokens[k])) ++k;
    if (k + 2 >= tokens.size() || tokens[k].text != "(" || tokens[k + 2].text != ")" ||
        tokens[k + 1].kind != TokenKind::Word) {
        return false;
    }
    // "(m)", "(km)": a unit in brackets says how the values are measured
    if (parse_unit(tokens[k + 1].text).unit) return false;
    const std::string& label = tokens[k + 1].text;
    return std::any_of(read.begin(), read.end(), [&](const NamedInput& in) { return in.name == label; });
}

// "the primacy (biggest / second)": a slash in brackets right after the name
// of a result that is itself a ratio ("largest / second largest
// population") restates how that result is formed; it asks for no other.
bool restates_result_ratio(const Procedure& p, std::span<const Token> tokens, std::size_t slash) {
    std::size_t open = slash;
    while (open > 0 && tokens[open - 1].text != "(" && tokens[open - 1].text != ")" && !is_sentence_mark(tokens[open - 1])) {
        --open;
    }
    if (open < 2 || tokens[open - 1].text != "(" || tokens[open - 2].kind != TokenKind::Word) return false;
    std::size_t close = slash + 1;
    while (close < tokens.size() && tokens[close].text != ")" && tokens[close].text != "(") {
        if (tokens[close].kind == TokenKind::Number || is_sentence_mark(tokens[close])) return false;
        ++close;
    }
    if (close == tokens.size() || tokens[close].text != ")") return false;
    const std::string named = normalize_word(tokens[open - 2].lower);
    return std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& out) {
        if (normalize_word(uni_lower(out.symbol)) != named || out.meaning.find(" / ") == std::string::npos) return false;
        // every word in the brackets is one of the ratio's own, or says which
        // by rank ("biggest" for "largest"); any other word may form another
        WordSet own;
        insert_content_words(own, out.meaning);
        for (std::size_t k = open; k < close; ++k) {
            if (tokens[k].kind != TokenKind::Word) continue;
            const std::string w = normalize_word(tokens[k].lower);
            if (!is_stop_word(w) && !own.count(w) && !is_ranking_word(w)) return false;
        }
        return true;
    });
}

bool gives_a_length(const ReaderContext& c) {
    const Dimension* length = kind_dimension(c.pack, "length");
    for (const ProcedureOutput& out : c.procedure.outputs) {
        const Dimension* dim = kind_dimension(c.pack, out.kind);
        if (length && dim && dimension_eq(*dim, *length)) return true;
    }
    return false;
}

// "squared" in "R squared" names the result r_squared.
bool names_a_symbol_piece(const Procedure& p, std::string_view word) {
    // a symbol written whole ("S0", "EG") names its own input or result
    auto has_piece = [&](const std::string& symbol) {
        if (normalize_word(uni_lower(symbol)) == word) return true;
        if (symbol.find('_') == std::string::npos) return false;
        for (const std::string& piece : split_text(uni_lower(symbol), '_')) {
            if (piece == word) return true;
        }
        return false;
    };
    return std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& o) { return has_piece(o.symbol); }) ||
           std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& i) { return has_piece(i.symbol); });
}

// Whether the word `w` of the token at `i` is said by another token too.
bool said_elsewhere(std::span<const Token> tokens, std::size_t i, std::string_view w) {
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (k == i || tokens[k].kind != TokenKind::Word) continue;
        for (const std::string& piece : split_text(tokens[k].lower, '-')) {
            if (normalize_word(without_apostrophes(piece)) == w) return true;
        }
    }
    return false;
}

// A capability with a list of weights among its inputs weighs by values
// the person states, whatever they are called.
bool takes_stated_weights(const Procedure& p) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [](const ProcedureInput& in) {
        return in.type == "vector" && (uni_lower(in.symbol).find("weight") != std::string::npos ||
                                       uni_lower(in.meaning).find("weight") != std::string::npos);
    });
}

bool mentions(const ReaderContext& c, std::size_t position, std::string_view word) {
    // "lat", "lon": the field's short forms of words the capability writes in full
    const std::string_view full = long_form_of(word);
    return capability_has_word(c.index, position, word) || names_a_choice(c.procedure, word) ||
           names_a_symbol_piece(c.procedure, word) || (!full.empty() && capability_has_word(c.index, position, full));
}

// "Combined ratio (%) by region: R1 104.2, ...": a name that carries its
// unit in brackets is the heading of values the question states, not an
// operation on them; "the ratio (%) of A to B" still operates.
bool names_values_with_unit(std::span<const Token> tokens, std::size_t i) {
    std::size_t k = i + 1;
    while (k < tokens.size() && k <= i + 2 && tokens[k].kind == TokenKind::Word) ++k;
    if (k + 2 >= tokens.size() || tokens[k].text != "(") return false;
    std::size_t close = k + 2;
    if (tokens[k + 1].text != "%") {
        std::optional<UnitReading> unit = read_unit_tokens(tokens, k);
        if (!unit) return false;
        close = k + 1 + unit->token_count;
    }
    if (close >= tokens.size() || tokens[close].text != ")") return false;
    if (close + 1 >= tokens.size()) return true;
    const std::string& next = tokens[close + 1].lower;
    return next != "of" && next != "to" && next != "between" && next != "from" && next != "over";
}

// "(before I add the W)", "(we round it later)": a bracket in which the
// asker says what they will do themselves speaks of their own steps, not of
// what is computed; its numbers are still read or refused as any other.
std::vector<bool> own_step_flags(std::span<const Token> tokens) {
    std::vector<bool> flags(tokens.size(), false);
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].text != "(") continue;
        std::size_t k = i + 1;
        static constexpr std::string_view kLinks[] = {"before", "after", "once", "then", "so", "since", "because", "when"};
        if (std::find(std::begin(kLinks), std::end(kLinks), tokens[k].lower) != std::end(kLinks)) ++k;
        if (k >= tokens.size() || (contraction_base(tokens[k].lower) != "i" && contraction_base(tokens[k].lower) != "we")) {
            continue;
        }
        std::size_t close = k;
        while (close < tokens.size() && tokens[close].text != ")" && tokens[close].text != "(") ++close;
        if (close == tokens.size() || tokens[close].text != ")") continue;
        for (std::size_t j = i + 1; j < close; ++j) flags[j] = tokens[j].kind == TokenKind::Word;
        i = close;
    }
    return flags;
}

// "+/-" written without blanks: the sign of a tolerance, no sum nor ratio.
bool in_plus_minus(std::span<const Token> tokens, std::size_t i) {
    for (std::size_t start = i >= 2 ? i - 2 : 0; start <= i && start + 2 < tokens.size(); ++start) {
        if (tokens[start].text == "+" && tokens[start + 1].text == "/" && tokens[start + 2].text == "-" &&
            !tokens[start + 1].space_before && !tokens[start + 2].space_before) {
            return true;
        }
    }
    return false;
}

// "total", "combined": the whole of the result they stand beside, where
// that noun is a result of the capability.
bool names_whole_result(std::string_view w) { return w == "total" || w == "combined"; }

// Whether the word token `t` names a result or word of capability `p` (at
// index `position`), as written or by its English gloss ("distancia").
bool names_own_result(const ReaderContext& c, std::size_t position, const Token& t) {
    if (t.kind != TokenKind::Word) return false;
    if (mentions(c, position, normalize_word(without_apostrophes(t.lower)))) return true;
    for (std::string_view gloss : quantity_glosses(t.lower)) {
        if (mentions(c, position, normalize_word(gloss))) return true;
    }
    return false;
}

// Whether the operation word (or "+") at `i` computes with what it
// joins. One that joins a result of this capability to another ("the
// geohash, plus the longitude of the cell centre") lists what is asked;
// "times" after a word ("drive times") is a noun. A number beside it always
// operates.
bool operates(const ReaderContext& c, std::size_t p, std::size_t i, std::string_view w) {
    const std::vector<Token>& tokens = c.tokens;
    // "course + dist": a result's word shortened is its own word
    auto own_word = [&](std::string_view o) {
        return mentions(c, p, o) || (utf8_length(o) >= 3 && std::any_of(c.procedure.outputs.begin(), c.procedure.outputs.end(),
                                                                          [&](const ProcedureOutput& out) {
                                                                              return shortens_result_word(out, std::string(o));
                                                                          }));
    };
    const bool number_before = i > 0 && tokens[i - 1].kind == TokenKind::Number;
    const bool number_after = i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Number;
    // "rates 5.2, 6.1, 8.7 percent": the unit of a list of values
    const bool ends_a_list = number_before && i >= 3 && (tokens[i - 2].text == "," || tokens[i - 2].lower == "and") &&
                             tokens[i - 3].kind == TokenKind::Number;
    if ((w == "percent" || w == "percentage") && ends_a_list && !number_after) return false;
    // "did it 4 times last week": a count of occasions, no product; "3 times
    // the distance" still multiplies
    if (w == "times" && number_before && !number_after) {
        const std::string_view next = i + 1 < tokens.size() ? std::string_view(tokens[i + 1].lower) : std::string_view();
        return one_of(next, {"the", "as", "that", "this", "its", "their", "a", "an"});
    }
    if (number_before || number_after) return true;
    if (names_values_with_unit(tokens, i)) return false;
    // "how many in total": an amount asked, nothing added
    if (w == "total" && i > 0 && tokens[i - 1].lower == "in") return false;
    // "total sill", "combined weight", "distancia total": a result of this
    // capability named with its adjective, before or after it, in any
    // language's word for it; before any other noun the word still adds
    auto own_token = [&](const Token& t) {
        return (t.kind == TokenKind::Word && own_word(normalize_word(without_apostrophes(t.lower)))) ||
               names_own_result(c, p, t);
    };
    if (names_whole_result(w) && ((i + 1 < tokens.size() && own_token(tokens[i + 1])) ||
                                  (i > 0 && own_token(tokens[i - 1])))) {
        return false;
    }
    // "divide by n" where the capability states its divisor n
    if ((w == "divide" || w == "divided") && states_own_divisor(c.procedure, tokens, i)) return false;
    // "S0, the total of the weights": a result whose meaning is that sum ("sum of all weights")
    if (w == "total" && names_a_sum_result(c.procedure, tokens, i)) return false;
    if (w == "times") {
        const bool noun = i > 0 && tokens[i - 1].kind == TokenKind::Word && tokens[i - 1].lower != "many" &&
                          !(i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Word &&
                            (tokens[i + 1].lower == "the" || tokens[i + 1].lower == "as"));
        return !noun;
    }
    if (w == "plus") {
        std::size_t k = i + 1;
        while (k < tokens.size() && tokens[k].kind == TokenKind::Word && is_stop_word(tokens[k].lower)) ++k;
        // the words up to the end of the joined phrase are all this capability's
        bool listed = false;
        // "curvature + refraction correction": two words of the capability
        // joined as "and" would join them; the noun they share after them is
        // weighed as any other word of the question
        const bool own_before = i > 0 && tokens[i - 1].kind == TokenKind::Word &&
                                own_word(normalize_word(without_apostrophes(tokens[i - 1].lower)));
        for (; k < tokens.size() && tokens[k].kind == TokenKind::Word; ++k) {
            const std::string n = normalize_word(without_apostrophes(tokens[k].lower));
            // "plus EVI2 and NDVI to compare": a word that joins no more
            // results ends the listed phrase; what it says is the purpose
            if (listed && is_stop_word(n) && !one_of(n, {"and", "or", "the", "a", "an", "its", "their"})) break;
            if (is_stop_word(n)) continue;
            // "+ total geodesic length": the whole of the result that follows
            if (names_whole_result(n) && k + 1 < tokens.size() && tokens[k + 1].kind == TokenKind::Word) continue;
            if (!own_word(n)) return !(listed && own_before);
            listed = true;
        }
        return !listed;
    }
    return true;
}

// How the question says a keyword that `p` has and `other` lacks: in full,
// a keyword of two content words or more ("constant course" of a rhumb line,
// not of a geodesic; "constant compass heading" says "constant heading"), or
// only word for word, one of fewer content words ("how far": the shortest
// distance, unless the words of a rhumb line are said).
enum class KeywordSaid { None, WordForWord, InFull };

KeywordSaid says_own_keyword(const Procedure& p, const Procedure& other, const WordSet& question,
                             const std::vector<std::string>& question_phrase) {
    KeywordSaid said = KeywordSaid::None;
    for (const std::string& k : p.keywords) {
        if (std::find(other.keywords.begin(), other.keywords.end(), k) != other.keywords.end()) continue;
        WordSet words;
        insert_content_words(words, k);
        if (words.size() >= 2 && count_shared_words(words, question) == words.size()) return KeywordSaid::InFull;
        const std::vector<std::string> phrase = phrase_words(k);
        if (phrase.size() >= 2 && says_phrase(phrase, question_phrase)) said = KeywordSaid::WordForWord;
    }
    return said;
}

// Which side of a pair of ways of going this capability's name stands on:
// the plain one ("geodesic") beside a marked one ("rhumb line"), or the
// marked one beside the plain one; None for any other pair.
enum class MethodMark { None, Plain, Marked };

bool names_method(const std::vector<TopicWord>& name, WordClass c) {
    return std::any_of(name.begin(), name.end(), [&](const TopicWord& w) { return is_word_of(w.word, c); });
}

MethodMark method_mark(const std::vector<TopicWord>& own, const std::vector<TopicWord>& other) {
    if (names_method(own, WordClass::PlainMethod) && !names_method(own, WordClass::MarkedMethod) &&
        names_method(other, WordClass::MarkedMethod) && !names_method(other, WordClass::PlainMethod)) {
        return MethodMark::Plain;
    }
    if (names_method(own, WordClass::MarkedMethod) && !names_method(own, WordClass::PlainMethod) &&
        names_method(other, WordClass::PlainMethod) && !names_method(other, WordClass::MarkedMethod)) {
        return MethodMark::Marked;
    }
    return MethodMark::None;
}

// "keeps heading 045", "holding her course": a verb that keeps a course,
// then the course, with at most two words between ("a", "her", "the same").
bool keeps_a_course(const std::vector<Token>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || !is_word_of(tokens[i].lower, WordClass::Keeping)) continue;
        for (std::size_t k = i + 1; k < tokens.size() && k <= i + 3 && tokens[k].kind == TokenKind::Word; ++k) {
            if (is_word_of(tokens[k].lower, WordClass::Course)) return true;
        }
    }
    return false;
}

// The question names the marked way of going of `marked`: a marking word of
// its name ("loxodrome", "rhumb" of "rhumb-line" said whole), a keyword it
// has and `plain` lacks, said in full ("steady course"), or a course kept.
template <typename SaysWhole>
bool names_marked_method(const Procedure& marked, const Procedure& plain, const std::vector<TopicWord>& marked_name,
                         const WordSet& words, const SaysWhole& says_whole, const WordSet& question,
                         const std::vector<std::string>& question_phrase, const std::vector<Token>& tokens) {
    if (keeps_a_course(tokens)) return true;
    // a marking word said of the path ("along the 52nd parallel")
    for (const std::string& w : words) {
        if (is_word_of(w, WordClass::MarkedMethod)) return true;
    }
    for (const TopicWord& w : marked_name) {
        if (!is_word_of(w.word, WordClass::MarkedMethod)) continue;
        if (w.source ? says_whole(*w.source) : (question.count(w.word) || words.count(w.word))) return true;
    }
    return says_own_keyword(marked, plain, question, question_phrase) == KeywordSaid::InFull;
}

// Words outside the asking clause are context, except a word of the name of
// a capability that takes the very same inputs: the question's values fill
// both, so the word tells the two apart wherever it is written ("go 300 nmi
// along the geodesic, ... what's the destination" is no rhumb line).
bool names_a_rival_outside(ValueReaderState& s, const ReaderContext& c, std::size_t p,
                           const std::vector<bool>& unit_tokens, const std::vector<bool>& legend, std::size_t verb,
                           std::size_t clause_end) {
    std::vector<std::string> sharing = capabilities_sharing_inputs(c.index, c.procedure.inputs);
    std::erase(sharing, c.procedure.key);
    if (sharing.empty()) return false;
    WordSet question;
    for (const std::string& w : question_words(c.tokens)) question.insert(normalize_word(w));
    auto weight_of = [&](const std::string& w) { return index_word_weight(c.index, w).value_or(0.0f); };
    std::vector<TopicWord> own_name = list_topic_words(c.procedure.name);
    for (const std::string& key : sharing) {
        const Procedure* other = find_procedure_by_key(c.pack.procedures, key);
        if (!other) continue;
        WordSet rival_name;
        for (TopicWord& w : list_topic_words(other->name)) rival_name.insert(std::move(w.word));
        const auto rival_at = std::find_if(c.index.capabilities.begin(), c.index.capabilities.end(),
                                           [&](const IndexedCapability& cap) { return cap.key == key; });
        if (rival_at == c.index.capabilities.end()) continue;
        const std::size_t rival_position = static_cast<std::size_t>(rival_at - c.index.capabilities.begin());
        // a word of this capability's own name that the rival never uses,
        // said as well ("geodesic or rhumb destination"), leaves the two for
        // the choice between readings
        const bool own_said = std::any_of(own_name.begin(), own_name.end(), [&](const TopicWord& w) {
            return question.count(w.word) && !capability_has_word(c.index, rival_position, w.word) &&
                   weight_of(w.word) >= s.specific_word_threshold &&
                   !head_said_without_its_compound(c.procedure.name, w.word, question);
        });
        for (std::size_t i = 0; i < c.tokens.size(); ++i) {
            if (i >= verb && i < clause_end) continue;
            const Token& t = c.tokens[i];
            if (t.kind != TokenKind::Word || unit_tokens[i] || s.pasted[i] || s.negated[i]) continue;
            if (legend[i] || is_bare_length_unit(t.lower)) continue;
            const std::string w = normalize_word(without_apostrophes(t.lower));
            if (!rival_name.count(w) || mentions(c, p, w) || own_said) continue;
            add_doubt_of_word(s.candidate, c.index, w, not_mentioned(w));
            return true;
        }
    }
    return false;
}

// A word the capability at `p` does not use that names another capability,
// or an input or a result of one, specifically enough (used by at most
// about 15 capabilities): the question's values may be that one's.
bool argues_for_a_rival(const ReaderContext& c, std::size_t p, float threshold, std::string_view word,
                        const std::vector<NamedInput>* filled) {
    if (is_choosing_word(word)) return false;
    const std::string w(word);
    std::optional<float> weight = index_word_weight(c.index, w);
    return weight && *weight >= threshold && !mentions(c, p, w) && names_another_quantity(c, p, w, filled);
}

}  // namespace

std::size_t capability_position(const AskIndex& index, std::string_view key) {
    for (std::size_t i = 0; i < index.capabilities.size(); ++i) {
        if (index.capabilities[i].key == key) return i;
    }
    return index.capabilities.size();
}

bool names_a_place(const std::vector<Token>& tokens, std::string_view word) {
    // the nouns of the places a question's point stands at, among its role words
    static constexpr std::string_view kPlaces[] = {"station", "site", "observer", "origin", "base", "home", "receiver",
                                                   "antenna", "viewpoint"};
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word || normalize_word(without_apostrophes(tokens[k].lower)) != word) continue;
        // the modifier and its place noun, nothing between them, the phrase ending there
        const Token& noun = tokens[k + 1];
        if (noun.kind != TokenKind::Word) continue;
        const std::string n = normalize_word(noun.lower);
        if (std::find(std::begin(kPlaces), std::end(kPlaces), n) == std::end(kPlaces)) continue;
        if (k + 2 < tokens.size() && tokens[k + 2].kind == TokenKind::Word && !is_stop_word(tokens[k + 2].lower)) continue;
        return true;
    }
    return false;
}

bool asks_point_in_own_frame(const ReaderContext& c, std::string_view word) {
    static constexpr std::string_view kPointNouns[] = {"position", "location", "whereabouts", "fix"};
    if (std::find(std::begin(kPointNouns), std::end(kPointNouns), word) == std::end(kPointNouns)) return false;
    WordSet name;
    insert_content_words(name, c.procedure.name);
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t k = 0; k + 2 < tokens.size(); ++k) {
        if (tokens[k].kind != TokenKind::Word || normalize_word(tokens[k].lower) != word) continue;
        if (tokens[k + 1].lower != "in" || tokens[k + 2].kind != TokenKind::Word) continue;
        if (name.count(normalize_word(tokens[k + 2].lower))) return true;
    }
    return false;
}

bool word_argues_for_a_rival(const ReaderContext& c, float threshold, std::string_view word, const std::vector<NamedInput>* filled) {
    const std::size_t p = capability_position(c.index, c.procedure.key);
    return p < c.index.capabilities.size() && argues_for_a_rival(c, p, threshold, word, filled);
}

bool word_names_a_rival(const ReaderContext& c, float threshold, std::string_view word, const std::vector<NamedInput>* filled) {
    const std::size_t p = capability_position(c.index, c.procedure.key);
    if (p == c.index.capabilities.size() || is_choosing_word(word)) return p < c.index.capabilities.size();
    const std::string w(word);
    std::optional<float> weight = index_word_weight(c.index, w);
    return !weight || *weight < threshold || names_another_quantity(c, p, w, filled);
}

WordSet asked_unit_words(const std::vector<Token>& tokens) {
    WordSet words;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (!asks_how_many(tokens, i)) continue;
        if (std::optional<UnitReading> unit = read_unit_tokens(tokens, i)) {
            for (std::size_t k = 1; k <= unit->token_count && i + k < tokens.size(); ++k) {
                if (tokens[i + k].kind == TokenKind::Word) words.insert(normalize_word(tokens[i + k].lower));
            }
        }
    }
    return words;
}

void add_word_doubt(CandidateReading& r, std::string text, std::vector<std::string> rivals) {
    r.doubt.push_back(text);
    r.word_doubts.push_back(WordDoubt{std::move(text), std::move(rivals), {}});
}

void add_doubt_of_word(CandidateReading& r, const AskIndex& index, std::string_view word, std::string text) {
    WordDoubt d{text, {}, {}};
    const std::string w(word);
    // A word in the names of many capabilities ("coordinates") names none.
    const float specific = std::log(static_cast<float>(index.capabilities.size()) / 15.0f + 1.0f);
    const std::optional<float> weight = index_word_weight(index, w);
    const bool names = weight && *weight >= specific;
    // only the capabilities whose fields hold the word (in capability order)
    // can be rivals
    if (const auto holding = index.postings.find(w); holding != index.postings.end()) {
        for (const WordPosting& posting : holding->second) {
            const IndexedCapability& cap = index.capabilities[posting.capability];
            if (cap.key == r.key) continue;
            bool meaning = false, name = false;
            for (const WordField& f : cap.fields) {
                if (!f.words.count(w)) continue;
                meaning = meaning || f.factor == kMeaningsFactor;
                name = name || f.factor == kNameFactor || f.factor == kKeyFactor || f.factor == kKeywordsFactor;
            }
            if (meaning || name) d.rivals.push_back(cap.key);
            if (name && names) d.named.push_back(cap.key);
        }
    }
    r.doubt.push_back(std::move(text));
    r.word_doubts.push_back(std::move(d));
}

bool is_role_word(std::string_view w) {
    static constexpr std::string_view kWords[] = {
        // the first point, node or place of a question
        "from", "start", "starting", "started", "origin", "observer", "center", "centered", "station", "depart",
        "departs", "departing", "departure", "leaving", "leave", "begin", "beginning", "base", "based", "site",
        "receiver", "antenna", "viewpoint", "standing", "home",
        // the second one
        "to", "end", "ending", "destination", "target", "contact", "arrive", "arriving", "arrival", "towards",
        "toward", "finish", "finishing", "satellite", "aircraft", "goal"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

bool is_request_word(std::string_view w) {
    static constexpr std::string_view kWords[] = {"convert", "converted", "converting", "conversion", "please",
                                                  "need", "want", "write", "calc"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

namespace {

// "the minimum of the DEM", "the highest of the points": a ranking word
// that picks one item of data an input of the capability holds.
bool picks_from_an_input(const ReaderContext& c, std::size_t i, std::string_view w) {
    const std::vector<Token>& t = c.tokens;
    if (!is_ranking_word(w) || i + 1 >= t.size() || t[i + 1].lower != "of") return false;
    for (std::size_t k = i + 2; k < t.size() && k <= i + 4 && t[k].kind == TokenKind::Word; ++k) {
        const std::string noun = normalize_word(t[k].lower);
        for (const ProcedureInput& in : c.procedure.inputs) {
            if (in.type != "number" && !in.type.empty() && input_words(in).count(noun)) return true;
        }
    }
    return false;
}

// "convert to MGRS", "as WKT", "into ECEF": the word right after a lead to
// the form a result is asked in.
bool names_a_form_asked(std::span<const Token> tokens, std::size_t i) {
    if (i == 0 || tokens[i - 1].kind != TokenKind::Word) return false;
    return one_of(tokens[i - 1].lower, {"to", "into", "as", "in"});
}

// A value of a choice some capability takes ("GRS80", "NAD27"): an
// ellipsoid or datum, a convention wherever it is written.
bool names_any_choice(const ModelPack& pack, std::string_view word) {
    return std::any_of(pack.procedures.begin(), pack.procedures.end(),
                       [&](const Procedure& q) { return names_a_choice(q, word); });
}

// The nouns after which a name is a way of computing or of giving the
// result, narrower than every noun a method may stand before: "the X
// method", "X weighting", "the X convention", "in X units".
bool is_named_method_noun(std::string_view w) {
    // (not "model", "unit", "datum", "projection": "our flood model", "the
    // volunteer unit", "the trench datum" are things of the person's work)
    return one_of(w, {"method", "methods", "algorithm", "technique", "formula", "weighting", "correction", "convention",
                      "variant", "transformation", "interpolation", "estimator", "kernel", "scheme", "approximation",
                      "smoothing", "filter", "filtering", "adjustment",
                      "units"});
}

// Whether the word at `i`, one no capability here uses, stands where a
// method, variant, convention or unit is named: joined to a method's suffix
// ("zorbel-weighted"), right before a method's noun
// ("the zorbel method", "zorbel weighting", "in zorbel units") unless that
// noun heads the parameters the question then states in full, or brought in
// by "using" or "via" and ending its phrase ("via Zorbel", "via road": a
// method or a way or place passed, and either changes the answer).
bool made_up_in_method_place(const ReaderContext& c, std::size_t i, bool made_up) {
    const std::vector<Token>& t = c.tokens;
    // "zorbel-weighted", "zorbel-corrected" ("shore-based", "age-adjusted" say what the values are)
    const std::string_view suffix = method_suffix_joined(t, i);
    if (suffix == "weighted" || suffix == "corrected") return true;
    // ("by the zorbel" is weighed in the asking clause only: elsewhere "by
    // the river" says where a thing lies)
    // ("the Zorbel rule" names a method; "the accumulation rule" is the person's own)
    const bool rule = made_up && i + 1 < t.size() && one_of(t[i + 1].lower, {"rule", "rules"});
    if (i + 1 < t.size() && t[i + 1].kind == TokenKind::Word && (rule || is_named_method_noun(t[i + 1].lower))) {
        return !states_parameters_after(c.procedure, t, i + 1);
    }
    std::size_t before = i;
    if (before > 0 && one_of(t[before - 1].lower, {"the", "a", "an"})) --before;
    const bool introduced = before > 0 && one_of(t[before - 1].lower, {"using", "via"});
    // ("using the plain 0/1 weights": a qualifier before the values it names)
    const bool ends = i + 1 == t.size() || is_sentence_mark(t[i + 1]) || t[i + 1].text == "," || t[i + 1].text == ")";
    return introduced && ends && !is_plain_qualifier(normalize_word(t[i].lower));
}

// A word no capability here uses, anywhere in the question, in a place that
// makes it a method, variant, convention or unit: this program computes no
// such thing, and answering the plain capability would pass it over. The
// same word elsewhere (the thing located, the place, the purpose) is the
// person's own.
bool names_made_up_method(ValueReaderState& s, const ReaderContext& c, std::size_t p, const std::vector<bool>& unit_tokens,
                          const std::vector<bool>& legend, const std::vector<bool>& restated) {
    for (std::size_t i = 0; i < c.tokens.size(); ++i) {
        const Token& t = c.tokens[i];
        if (t.kind != TokenKind::Word || unit_tokens[i] || legend[i] || s.pasted[i] || s.negated[i] || s.formula[i] ||
            restated[i]) {
            continue;
        }
        if (s.used[i].use == TokenUse::SetAside || s.used[i].use == TokenUse::Input) continue;
        if (!has_letter(t.text)) continue;
        bool made_up = !is_acronym(t.text);
        for (const std::string& piece : split_text(t.lower, '-')) {
            const std::string w = normalize_word(without_apostrophes(piece));
            if (is_place_word(piece, PlaceWord::MethodSuffix)) continue;
            if (utf8_length(w) < 3 || is_stop_word(w) || index_word_weight(c.index, w) || mentions(c, p, w) ||
                !word_meanings(piece, WordForm::Word).empty() || is_function_word(piece) || parse_unit(piece).unit) {
                made_up = false;
            }
        }
        // a word of another capability's name or keywords there names that
        // capability's method ("Use the MGRS method.")
        const std::string whole = normalize_word(without_apostrophes(t.lower));
        const bool rival = !made_up && t.lower.find('-') == std::string::npos && names_a_capability(c.index, p, whole) &&
                           !mentions(c, p, whole) && !is_choosing_word(whole) && !is_role_word(whole);
        // ("grid units", "GPS units": a known word before "units" names the
        // person's units, weighed where units are read)
        const bool before_units = i + 1 < c.tokens.size() && c.tokens[i + 1].lower == "units";
        // (nor one set off beside a value it restates: "exponent 1 (linear weighting)")
        const std::vector<SetOffSpan> spans = rival ? set_off_spans(c.tokens) : std::vector<SetOffSpan>{};
        const bool set_off = std::any_of(spans.begin(), spans.end(),
                                         [&](const SetOffSpan& span) { return i >= span.begin && i < span.end; });
        if ((!made_up && (!rival || before_units || set_off || names_an_instrument(whole))) ||
            !made_up_in_method_place(c, i, made_up)) {
            continue;
        }
        // (a method named is no word a rival's failing reading lifts)
        if (rival) {
            s.candidate.doubt.push_back(not_mentioned(whole));
            return true;
        }
        // a capability that weighs by values the person states takes any name for them
        if (!method_suffix_joined(c.tokens, i).empty() &&
            (takes_stated_weights(c.procedure) ||
             said_elsewhere(c.tokens, i, normalize_word(without_apostrophes(split_text(t.lower, '-').front()))))) {
            continue;
        }
        s.candidate.doubt.push_back(not_mentioned(normalize_word(without_apostrophes(t.lower))));
        return true;
    }
    return false;
}

}  // namespace

void check_unknown_words(ValueReaderState& s, const ReaderContext& c) {
    const std::size_t p = capability_position(c.index, c.procedure.key);
    if (p == c.index.capabilities.size()) return;
    std::vector<bool> unit_tokens = unit_token_flags(c.tokens);
    for (std::size_t i = 0; i < c.tokens.size(); ++i) {
        const Token& t = c.tokens[i];
        if (s.pasted[i]) continue;  // a label of pasted rows ("S1", "CP1") names a row, not a topic
        if (t.kind != TokenKind::Word || unit_tokens[i] || !is_acronym(t.text) || !has_letter(t.text)) continue;
        if (numbers_a_question(t.text)) continue;
        if (s.used[i].use == TokenUse::SetAside) continue;  // the name of a number said aside ("TP 3546/1")
        std::string w = normalize_word(t.lower);
        if (names_an_instrument(w)) continue;
        if (labels_following_values(c, i)) continue;
        // the asking clause weighs its own acronyms below; elsewhere an
        // acronym ("EPSG", "UTM, shifted") is weighed only where it says
        // how the values are computed or given: a method's place, the form
        // asked after "to" or "as", or an ellipsoid or datum a capability takes
        if (!in_method_place(c.tokens, i) && !names_a_form_asked(c.tokens, i) && !names_any_choice(c.pack, w)) continue;
        if (index_word_weight(c.index, w) && !mentions(c, p, w)) {
            add_doubt_of_word(s.candidate, c.index, w, not_mentioned(w));
            return;
        }
    }
    auto [verb, clause_end] = question_clause(c.tokens);
    // what a value stands for, "(1 = neighbour)", and a unit said alone, "in metres"
    const std::vector<bool> legend = legend_word_flags(c.tokens);
    if (names_a_rival_outside(s, c, p, unit_tokens, legend, verb, clause_end)) return;
    const std::vector<bool> own_steps = own_step_flags(c.tokens);
    // a restatement read as agreeing says the value again in its own words
    // ("row-standardised, that is each row divided by its sum")
    std::vector<bool> restated(c.tokens.size(), false);
    for (const SetOffSpan& span : set_off_spans(c.tokens)) {
        bool read = span.end > span.begin;
        for (std::size_t k = span.begin; k < span.end && read; ++k) read = s.used[k].use == TokenUse::Input;
        for (std::size_t k = span.begin; k < span.end && read; ++k) restated[k] = true;
    }
    if (names_made_up_method(s, c, p, unit_tokens, legend, restated)) return;
    for (std::size_t i = verb; i < clause_end && i < c.tokens.size(); ++i) {
        const Token& t = c.tokens[i];
        if (restated[i]) continue;
        if (t.kind == TokenKind::Word && (legend[i] || is_bare_length_unit(t.lower))) continue;
        // a word read as a negated choice ("no row standardisation") is read
        if (t.kind == TokenKind::Word && (unit_tokens[i] || s.negated[i])) continue;
        if (s.pasted[i] || s.formula[i] || own_steps[i]) continue;
        if (is_item_label(t)) continue;
        // "Flurstück 112/4": a name and its slashes, said aside with its numbers
        if (s.used[i].use == TokenUse::SetAside && (t.kind == TokenKind::Word || t.text == "/")) continue;
        if (t.kind == TokenKind::Word) {
            bool acronym = is_acronym(t.text);
            // "how many", "how much" ask for an amount, not about a topic
            bool after_how = i > 0 && c.tokens[i - 1].lower == "how";
            if (after_how && (t.lower == "many" || t.lower == "much")) continue;
            if (in_proper_name(c.index, c.tokens, i)) continue;
            // "how far" asks for a length: no topic word where one is a result
            if (after_how && t.lower == "far" && gives_a_length(c)) continue;
            // "which direction", "how wide": a result of this capability in everyday words
            if (everyday_result_word(c.procedure, normalize_word(t.lower))) continue;
            // "square metres" is a unit of area; "every square" of a grid is a cell
            if ((t.lower == "square" || t.lower == "squares") && (names_an_area_unit(c.tokens, i) ||
                                        (cell_square(c.tokens, i) && mentions(c, p, "cell")))) {
                continue;
            }
            for (const std::string& piece : split_text(t.lower, '-')) {
                std::string w = normalize_word(without_apostrophes(piece));
                if (is_stop_word(w) || utf8_length(w) < 2) continue;
                // a method named by a word this capability does not say
                // ("by the zorbel", "zorbel-weighted") is one it does not
                // compute; a capability that weighs by values the person
                // states takes any name for them ("nest-weighted"), and the
                // name of values the question lists weighs by them ("weekly
                // drops ...: the drop-weighted km")
                const std::string_view suffix = method_suffix_joined(c.tokens, i);
                if (((!suffix.empty() && !takes_stated_weights(c.procedure) && !said_elsewhere(c.tokens, i, w)) ||
                     (suffix.empty() && heads_by_the_phrase(c.tokens, i))) &&
                    !mentions(c, p, w)) {
                    s.candidate.doubt.push_back(not_mentioned(w));
                    return;
                }
                if (!acronym && is_example_only_name(c.index, t, w)) continue;
                // a role word places a point or a node; it never points away
                if (!acronym && (is_role_word(w) || is_request_word(w))) continue;
                if (names_an_instrument(w)) continue;
                // a piece of a hyphenated name ("chi-squared", "R-squared") is
                // part of that name, not an operation
                // a ranking word picks an item of the data ("the minimum of
                // the DEM"): a pick this capability does not make changes what
                // is computed as an operation does
                const bool operation = (is_operation_word(w) && t.lower.find('-') == std::string::npos &&
                                        operates(c, p, i, w)) ||
                                       picks_from_an_input(c, i, w);
                if (acronym || operation) {
                    if (!mentions(c, p, w) && !(operation && describes_own_method(c.procedure, c.tokens, i, w))) {
                        // an acronym is a word like any other ("GPS", "API"):
                        // one that no other capability uses is context; an
                        // operation changes what is computed
                        if (!acronym) {
                            s.candidate.doubt.push_back(not_mentioned(w));
                            return;
                        }
                        if (index_word_weight(c.index, w)) {
                            add_doubt_of_word(s.candidate, c.index, w, not_mentioned(w));
                            return;
                        }
                    }
                    continue;
                }
                // "total length", "distancia total": the whole of a result of
                // its own, by its place beside that result; no name of the
                // rival that computes a "total curvature"
                if (names_whole_result(w) && t.lower.find('-') == std::string::npos) continue;
                if (names_stated_position(c.tokens, s.used, i) || asks_point_in_own_frame(c, w)) continue;
                if (names_a_place(c.tokens, w)) continue;
                if (in_labelled_data_name(c.tokens, s.candidate.inputs, i)) continue;
                // a word of another capability's inputs or results is weighed
                // only where a method is named; its whole name anywhere
                if (argues_for_a_rival(c, p, s.specific_word_threshold, w, &s.candidate.inputs) &&
                    (in_method_place(c.tokens, i) || says_another_capability(c, p, w) || names_one_capability(c, p, w))) {
                    add_doubt_of_word(s.candidate, c.index, w, not_mentioned(w));
                    return;
                }
            }
        } else if (t.kind == TokenKind::Symbol && t.text == "*" && !t.space_before && i > 0 &&
                   c.tokens[i - 1].kind == TokenKind::Word) {
            continue;  // a starred name such as Gi*, not a product
        } else if (t.kind == TokenKind::Symbol && (t.text == "*" || t.text == "\u00d7") && names_a_grid_size(c.tokens, i)) {
            continue;  // "a 3 × 3 grid": the grid's size, not a product
        } else if (t.kind == TokenKind::Symbol && t.text == "/" &&
                   (pairs_words(c.tokens, i) || lists_results(c.procedure, c.tokens, i) ||
                    labels_written_pairs(c.tokens, i))) {
            continue;
        } else if (t.kind == TokenKind::Symbol && t.text == "/" && i + 1 < c.tokens.size() &&
                   in_written_code(c.tokens, i + 1)) {
            continue;  // "parcel 1234/5": a slash of a code, no ratio
        } else if (t.kind == TokenKind::Symbol && t.text == "/" && restates_result_ratio(c.procedure, c.tokens, i)) {
            continue;  // "the primacy (biggest / second)": the result's own ratio, restated
        } else if (t.kind == TokenKind::Symbol && t.text == "/" && lists_angle_results(c, i)) {
            continue;
        } else if (t.kind == TokenKind::Symbol && in_plus_minus(c.tokens, i)) {
            continue;
        } else if (t.kind == TokenKind::Symbol && t.text == "+" && says_or_more(c.tokens, i)) {
            continue;
        } else if (t.kind == TokenKind::Symbol && t.text == "+" && joins_a_chainage(c.tokens, i) &&
                   i + 1 < s.used.size() && s.used[i - 1].use != TokenUse::Input && s.used[i + 1].use != TokenUse::Input) {
            continue;  // "chainage 123+450": a place along a line, no sum, where no input took its numbers
        } else if (t.kind == TokenKind::Symbol && t.text == "/" && is_binary_scale(c.tokens, i)) {
            continue;  // "a 0/1 mask": the two values of a mask, no ratio
        } else if (t.kind == TokenKind::Symbol && t.text == "+" &&
                   !operates(c, p, i, "plus")) {
            continue;  // "best 2 sites + total weighted distance": a list; "lat / lon" may still be a ratio
        } else if (t.kind == TokenKind::Symbol &&
                   (t.text == "/" || t.text == "+" || t.text == "*" || t.text == "|")) {
            s.candidate.doubt.push_back(not_mentioned(t.text));
            return;
        }
    }
}

void check_distinguishing_words(ValueReaderState& s, const ReaderContext& c) {
    std::vector<std::string> keys = capabilities_sharing_inputs(c.index, c.procedure.inputs);
    if (keys.size() < 2) return;
    WordSet a, b, q;
    for (const Token& t : c.tokens) {
        if (t.kind != TokenKind::Word) continue;
        if (t.lower.find('-') == std::string::npos) {
            a.insert(normalize_word(without_apostrophes(t.lower)));
        } else {
            b.insert(without_apostrophes(t.lower));
        }
    }
    for (const std::string& w : question_words(c.tokens)) q.insert(normalize_word(w));
    // "how long is ...": the everyday asking of a length, as "length of ..."
    for (std::size_t i = 0; i + 2 < c.tokens.size(); ++i) {
        if (c.tokens[i].lower == "how" && c.tokens[i + 1].lower == "long" &&
            one_of(c.tokens[i + 2].lower, {"is", "was", "are", "were", "would", "will"})) {
            q.insert(normalize_word("length"));
        }
    }
    std::vector<TopicWord> this_words = list_topic_words(c.procedure.name);
    std::vector<std::string> question_phrase;
    for (const Token& t : c.tokens) {
        if (t.kind != TokenKind::Word) continue;
        for (std::string& w : phrase_words(t.lower)) question_phrase.push_back(std::move(w));
    }
    std::size_t examined = 0;
    for (const std::string& key : keys) {
        if (key == c.procedure.key) continue;
        if (examined++ == kMaxOtherKeys) break;
        const Procedure* other = find_procedure_by_key(c.pack.procedures, key);
        if (!other) continue;
        WordSet other_set;
        for (TopicWord& w : list_topic_words(other->name)) other_set.insert(std::move(w.word));
        // a result the rival gives as well tells nothing apart: "distance
        // from A to B" is no more a rhumb line's than a geodesic's
        for (const ProcedureOutput& out : other->outputs) {
            for (const std::string& piece : split_text(uni_lower(out.symbol), '_')) {
                if (!piece.empty()) other_set.insert(normalize_word(piece));
            }
        }
        // Asked for a result both give ("distance and bearing from A to B"),
        // this capability's other results ("bearing") say nothing of which
        // of the two is meant: only the words of its kind do.
        const bool shared_target =
            s.candidate.target && std::any_of(other->outputs.begin(), other->outputs.end(),
                                              [&](const ProcedureOutput& o) { return o.symbol == *s.candidate.target; });
        WordSet own_results;
        if (shared_target) {
            for (const ProcedureOutput& out : c.procedure.outputs) {
                for (const std::string& piece : split_text(uni_lower(out.symbol), '_')) {
                    if (!piece.empty()) own_results.insert(normalize_word(piece));
                }
            }
        }
        std::vector<TopicWord> distinct;
        for (const TopicWord& w : this_words) {
            if (!other_set.count(w.word) && !own_results.count(w.word)) distinct.push_back(w);
        }
        if (distinct.empty()) continue;
        sort_topic_words(distinct);
        // a piece of a hyphenated name ("line" of "rhumb-line") is said only
        // with the rest of it ("rhumb line"), never alone ("a straight line")
        auto says_whole = [&](const std::string& source) {
            if (b.count(source)) return true;
            for (const std::string& piece : split_text(source, '-')) {
                if (!piece.empty() && !a.count(normalize_word(piece))) return false;
            }
            return true;
        };
        // Two ways of going between the same values, one the question means
        // when it names neither ("geodesic"), the other only when it names it
        // ("rhumb", "loxodrome", or a keyword of it in full: "constant
        // heading"). Words both may be asked by ("where do I arrive",
        // "along") tell nothing.
        const std::vector<TopicWord> other_words = list_topic_words(other->name);
        const MethodMark mark = method_mark(this_words, other_words);
        if (mark != MethodMark::None) {
            const bool marked_said = mark == MethodMark::Plain
                                         ? names_marked_method(*other, c.procedure, other_words, a, says_whole, q,
                                                               question_phrase, c.tokens)
                                         : names_marked_method(c.procedure, *other, this_words, a, says_whole, q,
                                                               question_phrase, c.tokens);
            // a question that negates or turns a word ("we can't walk the
            // straight line") may turn away from the plain one
            const bool turned = std::any_of(c.tokens.begin(), c.tokens.end(), [](const Token& t) {
                return t.kind == TokenKind::Word && is_meaning_changing_word(normalize_word(without_apostrophes(t.lower)));
            });
            if (mark == MethodMark::Plain && !marked_said && !turned) continue;
            if (mark == MethodMark::Marked) {
                if (marked_said) continue;
                const auto first_marked = std::find_if(distinct.begin(), distinct.end(), [](const TopicWord& w) {
                    return is_word_of(w.word, WordClass::MarkedMethod);
                });
                const std::string& word = first_marked != distinct.end() ? first_marked->word : distinct[0].word;
                add_word_doubt(s.candidate,
                               "the question does not say '" + word + "', which tells this capability from " + other->name,
                               {other->key});
                s.candidate.word_doubts.back().unsaid = true;
                return;
            }
        }
        bool said = std::any_of(distinct.begin(), distinct.end(), [&](const TopicWord& w) {
            return w.source ? says_whole(*w.source) : q.count(w.word) != 0;
        });
        // a phrase said word for word ("how far") gives way to the rival's
        // keyword said in full ("constant heading")
        const KeywordSaid own = says_own_keyword(c.procedure, *other, q, question_phrase);
        said = said || own == KeywordSaid::InFull ||
               (own == KeywordSaid::WordForWord &&
                says_own_keyword(*other, c.procedure, q, question_phrase) != KeywordSaid::InFull);
        if (!said) {
            add_word_doubt(s.candidate,
                           "the question does not say '" + distinct[0].word + "', which tells this capability from " +
                               other->name,
                           {other->key});
            s.candidate.word_doubts.back().unsaid = true;
            return;
        }
    }
}

}  // namespace qv

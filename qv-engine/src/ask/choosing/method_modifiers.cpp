#include "qv-engine/src/ask/choosing/method_modifiers.hpp"
#include "qv-engine/src/ask/choosing/word_places.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "qv-engine/src/ask/choosing/measured_along.hpp"
#include "qv-engine/src/ask/choosing/negations.hpp"
#include "qv-engine/src/ask/choosing/shortest_line.hpp"
#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// The longest run of modifiers weighed before a method noun.
constexpr std::size_t kMaxModifiers = 4;

bool has_upper_or_digit(std::string_view text) {
    for (char32_t cp : code_points(text)) {
        if ((cp >= U'0' && cp <= U'9') || uni_is_uppercase(cp)) return true;
    }
    return false;
}

bool all_lower(std::string_view text) { return !has_upper_or_digit(text); }

// Two letters or more, every one a capital or a digit ("IDW", "D8").
bool is_capitals(std::string_view text) {
    const std::u32string cps = code_points(text);
    return cps.size() >= 2 &&
           std::all_of(cps.begin(), cps.end(), [](char32_t cp) { return (cp >= U'0' && cp <= U'9') || uni_is_uppercase(cp); });
}

// The normal forms of a word's pieces ("Zevenbergen-Thorne": zevenbergen,
// thorne), apostrophes left out.
std::vector<std::string> pieces_of_word(std::string_view lower) {
    std::vector<std::string> out;
    for (const std::string& piece : split_text(lower, '-')) {
        std::string w = normalize_word(without_apostrophes(piece));
        if (!w.empty()) out.push_back(std::move(w));
    }
    return out;
}

void add_words_of(WordSet& set, std::string_view text) {
    for (const Token& t : tokenize_text(text)) {
        if (t.kind != TokenKind::Word) continue;
        for (std::string& w : pieces_of_word(t.lower)) set.insert(std::move(w));
    }
}

// The capability's own nouns of computing: the common words of the phrase
// that opens its name ("maximal covering location problem", "terrain
// curvature"), up to the first mark or linking word, that name none of its
// inputs (those name the data: "density" of a density gradient) nor a
// person or a place (a word written with a capital: "Albers").
struct MethodNouns {
    WordSet nouns;
    WordSet directions;
    WordSet listed;  // the results the name lists after its colon ("dissimilarity, Gini and Theil entropy indices")
};

bool common_in_keywords(const Procedure& p, std::string_view lower) {
    for (const std::string& k : p.keywords) {
        for (const Token& t : tokenize_text(k)) {
            if (t.kind == TokenKind::Word && t.text == lower) return true;
        }
    }
    return false;
}

MethodNouns method_nouns_of(const Procedure& p) {
    WordSet inputs;
    for (const ProcedureInput& in : p.inputs) {
        // an input's first words describe it; the rest restate the
        // capability's name and results
        add_words_of(inputs, in.meaning);
        if (!in.words.empty()) add_words_of(inputs, in.words.front());
        for (const std::string& piece : split_text(uni_lower(in.symbol), '_')) {
            if (!piece.empty()) inputs.insert(normalize_word(piece));
        }
    }
    MethodNouns out;
    // the words naming a direction input measured from north ("azimuth",
    // "heading"): a word before one names the convention it is read in
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "number" || uni_lower(in.meaning).find("from north") == std::string::npos) continue;
        WordSet words;
        add_words_of(words, in.meaning);
        if (!in.words.empty()) add_words_of(words, in.words.front());
        for (const std::string& w : words) {
            if (w.size() >= 4 && !is_stop_word(w) &&
                !one_of(w, {"north", "south", "east", "west", "clockwise", "decimal", "degree", "true"})) {
                out.directions.insert(w);
            }
        }
        // and the nouns any direction goes by, whichever this one is written with
        for (const char* w : {"azimuth", "bearing", "heading", "course", "direction"}) out.directions.insert(w);
    }
    const std::vector<Token> name = tokenize_text(p.name);
    bool after_colon = false;
    for (const Token& t : name) {
        if (t.text == ":") after_colon = true;
        if (!after_colon || t.kind != TokenKind::Word || !all_lower(t.text) || t.text.find('-') != std::string::npos) {
            continue;
        }
        const std::string w = normalize_word(without_apostrophes(t.lower));
        if (w.size() >= 4 && !is_stop_word(w) && !inputs.count(w)) out.listed.insert(w);
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const Token& t = name[i];
        // an abbreviation in brackets within the phrase: "weighted (IDW) interpolation"
        if (t.text == "(" && i + 2 < name.size() && name[i + 2].text == ")" && is_capitals(name[i + 1].text)) {
            i += 2;
            continue;
        }
        if (t.kind != TokenKind::Word || is_stop_word(t.lower)) break;
        if (t.text.find('-') != std::string::npos) continue;
        const std::string w = normalize_word(without_apostrophes(t.lower));
        // the name's first word has its capital from the sentence; a keyword
        // that writes it in lower case says it is a common noun ("hillshade")
        if (!all_lower(t.text) && !(i == 0 && common_in_keywords(p, t.lower))) continue;
        if (w.size() >= 4 && !inputs.count(w)) out.nouns.insert(w);
    }
    return out;
}

const MethodNouns& method_nouns(const Procedure& p) {
    thread_local std::unordered_map<std::string, MethodNouns> cache;
    auto it = cache.find(p.key);
    if (it == cache.end()) it = cache.emplace(p.key, method_nouns_of(p)).first;
    return it->second;
}

// The noun, or the same noun made a verbal noun ("hillshade": "hillshading").
bool is_own_noun(const MethodNouns& m, const std::string& w) {
    if (m.nouns.count(w)) return true;
    if (w.size() < 8 || w.compare(w.size() - 3, 3, "ing") != 0) return false;
    const std::string stem = w.substr(0, w.size() - 3);
    return m.nouns.count(stem) || m.nouns.count(stem + "e");
}

// A word written as a code: hyphenated with a digit or a piece all in
// capitals ("D8-LTD", "MD-infinity").
bool is_coded(std::string_view text) {
    if (text.find('-') == std::string_view::npos) return false;
    for (const std::string& piece : split_text(text, '-')) {
        const std::u32string cps = code_points(piece);
        bool digit = false, lower = false;
        for (char32_t cp : cps) {
            if (cp >= U'0' && cp <= U'9') digit = true;
            if (!uni_is_uppercase(cp) && !(cp >= U'0' && cp <= U'9')) lower = true;
        }
        if (digit || (cps.size() >= 2 && !lower)) return true;
    }
    return false;
}

// Whether the capability's own texts write the hyphenated word, with its
// hyphen or a blank ("great-circle", "great circle").
bool says_compound(const Procedure& p, std::string_view lower) {
    std::string spaced(lower);
    std::replace(spaced.begin(), spaced.end(), '-', ' ');
    // "earth-refraction" of the choice "earth_refraction"
    std::string joined(lower);
    std::replace(joined.begin(), joined.end(), '-', '_');
    auto holds = [&](std::string_view text) {
        const std::string l = uni_lower(text);
        return l.find(lower) != std::string::npos || l.find(spaced) != std::string::npos;
    };
    for (const ProcedureInput& in : p.inputs) {
        if (std::any_of(in.choices.begin(), in.choices.end(), [&](const std::string& ch) { return uni_lower(ch) == joined; })) {
            return true;
        }
    }
    if (holds(p.name)) return true;
    for (const std::string& k : p.keywords) {
        if (holds(k)) return true;
    }
    for (const ProcedureInput& in : p.inputs) {
        if (holds(in.meaning) || std::any_of(in.words.begin(), in.words.end(), holds)) return true;
        if (std::any_of(in.choices.begin(), in.choices.end(), holds)) return true;
    }
    for (const ProcedureOutput& out : p.outputs) {
        if (holds(out.meaning) || std::any_of(out.words.begin(), out.words.end(), holds)) return true;
    }
    return holds(p.method) || std::any_of(p.assumptions.begin(), p.assumptions.end(), holds);
}

// Whether `first` and `second` are two lower-case words the capability's
// texts never write together, though they write `first` before another
// word ("great circle", "great-circle" against "great ellipse").
bool pairs_otherwise(const Procedure& p, const Token& first, const Token& second) {
    if (!all_lower(first.text) || !all_lower(second.text) || first.text.size() < 3 || second.text.size() < 3 ||
        is_stop_word(first.lower) || is_stop_word(second.lower) || first.text.find('-') != std::string::npos ||
        second.text.find('-') != std::string::npos) {
        return false;
    }
    if (says_compound(p, first.lower + " " + second.lower)) return false;
    std::vector<std::string> texts{p.name, p.method};
    texts.insert(texts.end(), p.keywords.begin(), p.keywords.end());
    for (const ProcedureInput& in : p.inputs) texts.insert(texts.end(), in.words.begin(), in.words.end());
    for (const ProcedureOutput& out : p.outputs) texts.insert(texts.end(), out.words.begin(), out.words.end());
    for (const std::string& text : texts) {
        const std::string l = uni_lower(text);
        for (std::size_t at = l.find(first.lower); at != std::string::npos; at = l.find(first.lower, at + 1)) {
            const std::size_t after = at + first.lower.size();
            const bool starts = at == 0 || !std::isalpha(static_cast<unsigned char>(l[at - 1]));
            if (starts && after < l.size() && (l[after] == ' ' || l[after] == '-') && after + 1 < l.size() &&
                std::isalpha(static_cast<unsigned char>(l[after + 1]))) {
                return true;
            }
        }
    }
    return false;
}

bool is_english_determiner(std::string_view w) { return one_of(w, {"a", "an", "the", "this", "that", "its", "their"}); }

bool introduces_method(std::string_view w) { return one_of(w, {"by", "with", "using", "via", "through", "per"}); }

bool mentioned(const ReaderContext& c, std::size_t position, const std::string& w) {
    if (capability_has_word(c.index, position, w)) return true;
    for (const ProcedureInput& in : c.procedure.inputs) {
        for (const std::string& choice : in.choices) {
            if (normalize_word(uni_lower(choice)) == w) return true;
        }
    }
    return false;
}

// The longest phrase weighed after a word that introduces a method.
constexpr std::size_t kMaxPhraseWords = 4;

// "but" turns from what is usual to how this question's values are ("but
// with lat bits first", "but in the legacy order"); a linking word after it
// is passed over.
bool turns_convention(const std::vector<Token>& tokens, std::size_t i, std::size_t& phrase_from) {
    if (tokens[i].lower != "but") return false;
    phrase_from = i + 1;
    if (phrase_from < tokens.size() && one_of(tokens[phrase_from].lower, {"with", "in", "using", "by", "as"})) {
        ++phrase_from;
    }
    return true;
}

// The word sets of the clauses of a capability's own texts (its name,
// method, assumptions, keywords, inputs' and outputs' meanings and words),
// cut at marks: a convention it follows is said within one of them
// ("longitude first").
std::vector<WordSet> own_clauses_of(const Procedure& p) {
    std::vector<std::string> texts{p.name, p.method};
    texts.insert(texts.end(), p.assumptions.begin(), p.assumptions.end());
    texts.insert(texts.end(), p.keywords.begin(), p.keywords.end());
    for (const ProcedureInput& in : p.inputs) {
        texts.push_back(in.meaning);
        texts.insert(texts.end(), in.words.begin(), in.words.end());
    }
    for (const ProcedureOutput& out : p.outputs) {
        texts.push_back(out.meaning);
        texts.insert(texts.end(), out.words.begin(), out.words.end());
    }
    std::vector<WordSet> out(1);
    for (const std::string& text : texts) {
        for (const Token& t : tokenize_text(text)) {
            if (t.kind == TokenKind::Word) {
                for (const std::string& w : pieces_of_word(t.lower)) {
                    const std::string_view full = long_form_of(w);
                    out.back().insert(full.empty() ? w : std::string(full));
                }
            } else if (one_of(t.text, {",", ";", ":", "(", ")"}) && !out.back().empty()) {
                out.emplace_back();
            }
        }
        if (!out.back().empty()) out.emplace_back();
    }
    return out;
}

const std::vector<WordSet>& own_clauses(const Procedure& p) {
    thread_local std::unordered_map<std::string, std::vector<WordSet>> cache;
    auto it = cache.find(p.key);
    if (it == cache.end()) it = cache.emplace(p.key, own_clauses_of(p)).first;
    return it->second;
}

// Whether one clause of the capability's own texts says every word of the
// phrase: a "but" clause that does restates how it computes.
bool said_in_one_clause(const Procedure& p, const std::vector<Token>& tokens, std::size_t from, std::size_t end) {
    WordSet words;
    for (std::size_t k = from; k < end; ++k) {
        for (const std::string& w : pieces_of_word(tokens[k].lower)) {
            if (w.size() < 2 || is_stop_word(w) || is_dataset_word(w) || is_plain_qualifier(w)) continue;
            const std::string_view full = long_form_of(w);
            words.insert(full.empty() ? w : std::string(full));
        }
    }
    if (words.empty()) return true;
    for (const WordSet& clause : own_clauses(p)) {
        if (std::all_of(words.begin(), words.end(), [&](const std::string& w) { return clause.count(w) != 0; })) return true;
    }
    return false;
}

// Whether the sentence around token `at` holds a stated value or a word of
// the capability's name.
bool sentence_about_capability(const ReaderContext& c, std::size_t at) {
    const std::vector<Token>& tokens = c.tokens;
    std::size_t first = at;
    while (first > 0 && !is_sentence_mark(tokens[first - 1])) --first;
    WordSet name;
    add_words_of(name, c.procedure.name);
    for (std::size_t k = first; k < tokens.size() && (k <= at || !is_sentence_mark(tokens[k])); ++k) {
        if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List) return true;
        if (tokens[k].kind != TokenKind::Word || k == at) continue;
        for (const std::string& w : pieces_of_word(tokens[k].lower)) {
            if (w.size() >= 3 && !is_stop_word(w) && !is_dataset_word(w) && name.count(w)) return true;
        }
    }
    return false;
}

// The doubt of a phrase after "by", "using", "via" or "but" that says how the
// result is computed ("by maximum likelihood", "using Zorblat", "but with lat
// bits first") when a word of it is not this capability's: the phrase names
// no value (none follows it, none of its words was read as an input's label)
// and ends its clause or hands on to what it works on ("... to the values").
std::string introduced_method_doubt(const ValueReaderState& s, const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    // a method is named where the question asks ("Fit ... by maximum
    // likelihood to ..."), not in the story around it ("smeared by ploughing")
    const auto [verb, clause_end] = question_clause(tokens);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::Word || s.pasted[i] || s.formula[i]) continue;
        std::size_t from = i + 1;
        const bool turn = turns_convention(tokens, i, from);
        // "but with lat bits first", "but in the legacy order": a turn of
        // manner; "but our watches logged ..." goes on with the story
        if (turn && from == i + 1) continue;
        if (!turn && t.lower != "along" && (i < verb || i >= clause_end)) continue;
        // "along a great ellipse": the line a path follows is how it is computed
        const bool path = !turn && t.lower == "along";
        if (path && says_where_a_length_lies(s, c, i)) continue;
        if (!turn && !path && !one_of(t.lower, {"by", "using", "via"})) continue;
        // "Using the grid on our map: ..." opens a sentence with how the data were taken
        if (!turn && (i == 0 || is_sentence_mark(tokens[i - 1]))) continue;
        // "all but one" leaves an item out; "but not", "but no" are negations, read as such
        if (turn && ((i > 0 && tokens[i - 1].kind == TokenKind::Word && is_stop_word(tokens[i - 1].lower)) ||
                     (from < tokens.size() && is_meaning_changing_word(without_apostrophes(tokens[from].lower))))) {
            continue;
        }
        // "multiplied by", "weighted by", "divided by": an operation on a value
        if (!turn && i > 0 && tokens[i - 1].kind == TokenKind::Word && tokens[i - 1].lower.ends_with("ed")) continue;
        while (from < tokens.size() && tokens[from].kind == TokenKind::Word &&
               (is_english_determiner(normalize_word(tokens[from].lower)) ||
                is_plain_qualifier(normalize_word(without_apostrophes(tokens[from].lower))))) {
            ++from;
        }
        std::size_t end = from;
        bool labels_value = false;
        // a "but" clause runs to its mark ("but with the bits of lat first")
        const std::size_t longest = turn ? 2 * kMaxPhraseWords : kMaxPhraseWords;
        while (end < tokens.size() && end - from < longest && tokens[end].kind == TokenKind::Word &&
               (turn || !is_phrase_break_word(tokens[end].lower)) && !s.negated[end]) {
            if (s.used[end] || s.pasted[end] || s.formula[end]) labels_value = true;
            ++end;
        }
        if (end == from || labels_value) continue;
        // the phrase labels what follows it: a value, a list, an item's name
        // or a table after a colon ("by district: ...")
        if (end < tokens.size()) {
            const Token& next = tokens[end];
            if (next.kind == TokenKind::Number || next.kind == TokenKind::List || next.text == ":" || next.text == "=") continue;
            if (next.kind == TokenKind::Word && end - from == longest) continue;
            // "cases by township, ...", "rate (%) by district (2023)": a
            // grouping of the data heads what follows; a method hands on to
            // what it works on ("by maximum likelihood to the values") or
            // ends the sentence
            if (!turn && !is_sentence_mark(next) &&
                !(next.kind == TokenKind::Word && one_of(next.lower, {"to", "of", "for", "between", "on", "from", "at", "in", "and"}))) {
                continue;
            }
        }
        // "by the Christ statue": a capitalised word after the article names a place
        if (!turn && from > i + 1 && has_upper_or_digit(tokens[from].text) && !is_capitals(tokens[from].text)) continue;
        // a method is named in a sentence about the computation: one with a
        // value or a word of the capability's name ("smeared out by ploughing."
        // is the story)
        if (!turn && !sentence_about_capability(c, i)) continue;
        // a word of another capability after "by" is weighed with that rival
        // ("by the shortest lines" is the geodesic's word); a word no
        // capability knows names a method none computes
        std::string unsaid;
        for (std::size_t k = from; k < end && unsaid.empty(); ++k) {
            for (const std::string& piece : pieces_of_word(tokens[k].lower)) {
                if (piece.size() < 2 || is_stop_word(piece) || is_dataset_word(piece) || is_plain_qualifier(piece) ||
                    is_method_noun(piece) || mentioned(c, position, piece)) {
                    continue;
                }
                if (!turn && c.index.word_weights.count(piece) != 0) continue;
                unsaid = tokens[k].text;
                break;
            }
        }
        if (unsaid.empty() && turn && !said_in_one_clause(c.procedure, tokens, from, end)) unsaid = tokens[from].text;
        // a path named by two words whose first the capability writes with
        // another noun ("great ellipse" beside its "great circle") is
        // another line, however each word is said on its own
        if (unsaid.empty() && path && end - from == 2 && pairs_otherwise(c.procedure, tokens[from], tokens[from + 1])) {
            unsaid = tokens[from].text + " " + tokens[from + 1].text;
        }
        // a path of two words the capability never writes together, one of
        // them a word it does not say at all ("along a great ellipse" to a
        // rhumb line's capability), is a line it does not follow, whichever
        // capability says the other word
        if (unsaid.empty() && path && end - from == 2) {
            const std::string pair = tokens[from].lower + " " + tokens[from + 1].lower;
            const auto own_word = [&](const Token& t) {
                const std::vector<std::string> pieces = pieces_of_word(t.lower);
                return std::all_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
                    return piece.size() < 2 || is_stop_word(piece) || mentioned(c, position, piece);
                });
            };
            // "along one meridian", "along both edges": a count or a
            // quantifier before the noun names no line
            const bool counted = one_of(tokens[from].lower, {"one", "two", "three", "four", "both", "all", "several",
                                                            "many", "few", "no", "either", "neither"});
            if (!counted && tokens[from].kind == TokenKind::Word && tokens[from + 1].kind == TokenKind::Word &&
                !says_compound(c.procedure, pair) && !(own_word(tokens[from]) && own_word(tokens[from + 1]))) {
                unsaid = tokens[from].text + " " + tokens[from + 1].text;
            }
        }
        if (unsaid.empty()) continue;
        std::string phrase;
        for (std::size_t k = i; k < end; ++k) {
            if (!phrase.empty() && tokens[k].space_before) phrase += ' ';
            phrase += tokens[k].text;
        }
        return "the question names " + phrase + " ('" + unsaid + "'), a " + (turn ? "convention" : "method") +
               " this capability does not follow";
    }
    return {};
}

// A participle: a word whose last piece ends in "ed" ("row-standardised").
bool is_participle(const Token& t) {
    if (t.kind != TokenKind::Word || !all_lower(t.text)) return false;
    const std::vector<std::string> pieces = split_text(t.lower, '-');
    return !pieces.empty() && pieces.back().size() >= 5 && pieces.back().ends_with("ed");
}

// The doubt of a second treatment chained after a first ("weights
// row-standardised and then variance-stabilised"): each is a step of how the
// values are made, and the second must be one the capability says, as a
// whole or word by word.
std::string chained_step_doubt(const ValueReaderState& s, const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t i = 2; i + 1 < tokens.size(); ++i) {
        if (tokens[i].lower != "then" || tokens[i - 1].lower != "and" || !is_participle(tokens[i - 2]) ||
            !is_participle(tokens[i + 1])) {
            continue;
        }
        if (s.pasted[i + 1] || s.negated[i + 1] || s.used[i + 1]) continue;
        const Token& step = tokens[i + 1];
        if (says_compound(c.procedure, step.lower)) continue;
        bool said = true;
        for (const std::string& piece : pieces_of_word(step.lower)) {
            if (piece.size() >= 2 && !is_stop_word(piece) && !mentioned(c, position, piece)) said = false;
        }
        if (said) continue;
        return "the question names a further step, " + tokens[i - 2].text + " and then " + step.text +
               ", that this capability does not compute";
    }
    return {};
}

// "the French Lambert conformal conic: GRS80, lat1 = 44, lat2 = 49, ...",
// "the contiguous-USA Albers equal-area conic (lat1 = 29.5, ...)": a name
// no capability uses, written with a capital, right before the parameters
// of the capability it names, two of them at least stated by their symbols,
// names that set of parameters; it is no method. A word this field uses
// ("Spherical") or one without the parameters after it still is one.
bool names_stated_parameters(const ReaderContext& c, std::size_t position, std::span<const std::size_t> modifiers,
                             std::size_t noun) {
    const std::vector<Token>& tokens = c.tokens;
    for (std::size_t m : modifiers) {
        // the capability's own words ("Lambert conformal") name its method
        const std::vector<std::string> pieces = pieces_of_word(tokens[m].lower);
        if (std::all_of(pieces.begin(), pieces.end(), [&](const std::string& p) { return mentioned(c, position, p); })) {
            continue;
        }
        bool capital = false;
        for (const std::string& piece : split_text(tokens[m].text, '-')) {
            const std::u32string cps = code_points(piece);
            capital = capital || (!cps.empty() && uni_is_uppercase(cps[0]));
            const std::string lower = uni_lower(piece);
            if (c.index.word_weights.count(normalize_word(lower)) || is_place_word(lower, PlaceWord::VariantWord)) {
                return false;
            }
        }
        if (!capital) return false;
    }
    return states_parameters_after(c.procedure, tokens, noun);
}

}  // namespace

// "(GRS80, lat1 = 44, lat2 = 49, ...)", ": lat_1 29.5, lat_2 45.5": after
// the noun at `noun`, two inputs of the capability at least given by their
// symbols; the name before the noun names that set of parameters.
bool states_parameters_after(const Procedure& p, std::span<const Token> tokens, std::size_t noun) {
    std::size_t k = noun + 1;
    if (k >= tokens.size() || (tokens[k].text != ":" && tokens[k].text != "(")) return false;
    std::vector<std::string_view> stated;
    for (++k; k + 1 < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.text == ")" || (t.kind == TokenKind::Symbol && (t.text == "." || t.text == "?"))) break;
        if (t.kind != TokenKind::Word) continue;
        const bool valued = tokens[k + 1].text == "=" || tokens[k + 1].kind == TokenKind::Number;
        for (const ProcedureInput& in : p.inputs) {
            if (valued && uni_lower(in.symbol) == t.lower &&
                std::find(stated.begin(), stated.end(), in.symbol) == stated.end()) {
                stated.push_back(in.symbol);
            }
        }
    }
    return stated.size() >= 2;
}

bool is_method_noun(std::string_view normal_word) {
    return one_of(normal_word, {"method", "model", "kernel", "correction", "measure", "formula", "algorithm",
                                "operator", "approach", "scheme", "estimator", "approximation", "technique",
                                "variant", "version", "interpolation", "sense", "convention"});
}

namespace {

// A noun of the convention a question's values are written in or on
// ("the Zorblat notation", "the Zorblat system", "the Zorblat grid").
bool names_a_frame(std::string_view normal_word) {
    return one_of(normal_word, {"convention", "notation", "system", "grid"});
}

}  // namespace

bool is_plain_qualifier(std::string_view normal_word) {
    return one_of(normal_word, {"usual", "standard", "default", "same", "simple", "plain", "ordinary", "classic",
                                "classical", "normal", "common", "basic", "conventional", "traditional", "original",
                                "exact", "full", "whole", "following", "above", "given", "chosen", "correct",
                                "right", "proper", "regular", "general", "own", "my", "our", "your", "his", "her",
                                "which", "what", "whose", "any", "some", "each", "every", "other", "another"});
}

void check_method_modifiers(ValueReaderState& s, const ReaderContext& c) {
    const std::size_t position = capability_position(c.index, c.procedure.key);
    if (position == c.index.capabilities.size()) return;
    if (std::string doubt = introduced_method_doubt(s, c, position); !doubt.empty()) {
        s.candidate.doubt.push_back(std::move(doubt));
        return;
    }
    if (std::string doubt = chained_step_doubt(s, c, position); !doubt.empty()) {
        s.candidate.doubt.push_back(std::move(doubt));
        return;
    }
    const MethodNouns& own = method_nouns(c.procedure);
    const std::vector<Token>& tokens = c.tokens;
    const std::size_t opening = trim_question_tokens(tokens).first;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const Token& head = tokens[i];
        if (head.kind != TokenKind::Word || !all_lower(head.text) || head.text.find('-') != std::string::npos) continue;
        if (s.pasted[i]) continue;
        const std::string noun = normalize_word(without_apostrophes(head.lower));
        // a method noun as written, not a verb ("the line measures 4 cm")
        const bool generic = is_method_noun(noun) && noun == head.lower &&
                             !(i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Number);
        const bool named = is_own_noun(own, noun);
        const bool direction = own.directions.count(noun) != 0;
        const bool listed = own.listed.count(noun) != 0;
        // "by straight-line distance": how a distance is measured is a method
        const bool measure = one_of(noun, {"distance", "metric"}) && noun == head.lower;
        const bool frame = names_a_frame(noun) && noun == head.lower;
        if (!generic && !named && !direction && !listed && !measure && !frame) continue;
        // the noun ends its phrase: "slope check" is a check
        const bool ends = i + 1 == tokens.size() || tokens[i + 1].kind != TokenKind::Word ||
                          is_stop_word(tokens[i + 1].lower);
        if (!ends) continue;
        // the words that modify it, nearest first; a one-word aside in
        // brackets restates the word before it ("the border (buffer) correction")
        std::vector<std::size_t> modifiers;
        std::size_t k = i;
        while (k > 0 && modifiers.size() < kMaxModifiers) {
            if (tokens[k - 1].text == ")" && k >= 4 && tokens[k - 3].text == "(" &&
                tokens[k - 2].kind == TokenKind::Word && tokens[k - 4].kind == TokenKind::Word) {
                k -= 3;
                continue;
            }
            const Token& t = tokens[k - 1];
            if (t.kind != TokenKind::Word || s.pasted[k - 1] || s.negated[k - 1] || s.formula[k - 1]) break;
            const std::string w = normalize_word(without_apostrophes(t.lower));
            if (is_stop_word(t.lower) || is_stop_word(w) || is_english_determiner(w) || is_plain_qualifier(w) ||
                introduces_method(w) || is_role_word(w)) {
                break;
            }
            // "total distance" is the distance, no method; a word before it
            // still may be one ("Zorblat total distance")
            if (one_of(w, {"total", "overall"})) {
                --k;
                continue;
            }
            modifiers.push_back(k - 1);
            --k;
        }
        if (modifiers.empty()) continue;
        std::size_t before = k;
        // "(our legacy variant)": articles and owners before the modifiers
        while (before > 0 && tokens[before - 1].kind == TokenKind::Word && k - before < 2 &&
               (is_english_determiner(normalize_word(tokens[before - 1].lower)) ||
                one_of(tokens[before - 1].lower, {"our", "my", "your", "his", "her", "their"}))) {
            --before;
        }
        // "on the Oblique Albers equal-area conic": the capability's own noun
        // of what it computes on, qualified
        const bool introduced = before > 0 && (introduces_method(tokens[before - 1].lower) ||
                                               (named && before < k && tokens[before - 1].lower == "on"));
        const bool after_colon = before > 0 && tokens[before - 1].text == ":";
        const bool bracketed = before > 0 && tokens[before - 1].text == "(";
        // "in the mathematical sense", "in the Zorblat convention"; "in the
        // Xylo notation", "on the Gauss-Blum system": a convention the values
        // are written in or on, named right before its noun by a name this
        // capability does not say and no capability knows whole ("on our map
        // grid", "the local grid" are the person's own frame; "the Antarctic
        // polar stereographic system" the capability's own)
        const bool named_by_unknown_name = [&] {
            const std::string& text = tokens[modifiers.front()].text;
            if (text.empty() || !(text[0] >= 'A' && text[0] <= 'Z') || is_capitals(text)) return false;
            const std::vector<std::string> pieces = pieces_of_word(tokens[modifiers.front()].lower);
            const auto known = [&](const std::string& piece) {
                return c.index.word_weights.count(piece) != 0 || !word_meanings(piece, WordForm::Word).empty();
            };
            const bool said = std::all_of(pieces.begin(), pieces.end(),
                                          [&](const std::string& piece) { return mentioned(c, position, piece); });
            return !said && !std::all_of(pieces.begin(), pieces.end(), known);
        }();
        const bool in_or_on = before > 0 && one_of(tokens[before - 1].lower, {"in", "on"});
        const bool frames = (before > 0 && tokens[before - 1].lower == "in" &&
                             (one_of(noun, {"sense", "convention"}) || (generic && before < k))) ||
                            (in_or_on && frame && before < k && named_by_unknown_name);
        // a method noun set apart: "(our legacy variant)", ", the Zorblat variant"
        const bool apart = generic && before < tokens.size() && before > 0 &&
                           (tokens[before - 1].text == "(" || tokens[before - 1].text == ",");
        // the question opens with one word before the capability's noun and
        // goes on to what it is of ("Wood curvature of the window")
        // ("Great-ellipse distance from A to B": how the distance is taken)
        // ("Dynamic time warping distance between ...": a name of several
        // words whose head no capability says and most of whose words this
        // one does not say is another measure, though it says a word of it:
        // "dynamic" programming)
        const bool opens = k == opening && (modifiers.size() == 1 || measure) && i + 1 < tokens.size() &&
                           ((named && one_of(tokens[i + 1].lower, {"of", "with", "for"})) ||
                            (measure && one_of(tokens[i + 1].lower, {"from", "between", "of", "and"})));
        std::string unsaid;
        bool coded = false, said_head = false;
        std::size_t unsaid_count = 0;
        bool nearest_unsaid = false;  // the word right before the noun, the head of a name of several words
        for (std::size_t m : modifiers) {
            // "straight-line distance" is the geodesic's own distance
            if (shortest_line_word_at(tokens, m) && follows_shortest_line(c.procedure)) continue;
            bool said = true;
            for (const std::string& piece : pieces_of_word(tokens[m].lower)) {
                if (piece.size() < 2 || is_stop_word(piece) || mentioned(c, position, piece)) continue;
                said = false;
            }
            // a compound names one thing: "great-ellipse" is said only as a
            // whole, however its pieces are ("great-circle", "ellipsoid")
            const bool compound_unsaid = said && !is_coded(tokens[m].text) && pieces_of_word(tokens[m].lower).size() >= 2 &&
                                         !says_compound(c.procedure, tokens[m].lower);
            if (compound_unsaid) said = false;
            if (said) continue;
            ++unsaid_count;
            // the head of a name of several words is a word no capability says
            if (m == modifiers.front()) {
                const std::vector<std::string> head_pieces = pieces_of_word(tokens[m].lower);
                nearest_unsaid = modifiers.size() == 1 ||
                                 std::none_of(head_pieces.begin(), head_pieces.end(), [&](const std::string& piece) {
                                     return c.index.word_weights.count(piece) != 0;
                                 });
            }
            if (unsaid.empty()) unsaid = tokens[m].text;
            // a code whose last piece the capability says ("TIV-weighted")
            // names what it weighs with, not another method
            const std::vector<std::string> pieces = pieces_of_word(tokens[m].lower);
            const bool head_unsaid = compound_unsaid || (!pieces.empty() && !mentioned(c, position, pieces.back()));
            if (is_coded(tokens[m].text) && head_unsaid) coded = true;
            if (!head_unsaid) said_head = true;
        }
        if (unsaid.empty()) continue;
        // "Quorrick-Hale geodesic distance from ...": a capitalised name no
        // capability knows any piece of, opening the question before words
        // the capability all says, names a method as a nearest word would
        const std::vector<std::string> first_pieces = pieces_of_word(tokens[modifiers.back()].lower);
        const bool unknown_name = modifiers.size() >= 2 && unsaid_count == 1 && !tokens[modifiers.back()].text.empty() &&
                                  tokens[modifiers.back()].text[0] >= 'A' && tokens[modifiers.back()].text[0] <= 'Z' &&
                                  std::none_of(first_pieces.begin(), first_pieces.end(), [&](const std::string& piece) {
                                      return c.index.word_weights.count(piece) != 0;
                                  });
        const bool doubted = (introduced && (generic || named || measure)) || (generic && after_colon) || (coded && named) || (opens && !said_head && (nearest_unsaid || unknown_name) && 2 * unsaid_count >= modifiers.size()) ||
                             (direction && (after_colon || bracketed)) || (listed && after_colon) || frames || apart;
        if (!doubted || names_stated_parameters(c, position, modifiers, i)) continue;
        std::string phrase;
        for (std::size_t m = k; m <= i; ++m) {
            if (!phrase.empty() && tokens[m].space_before) phrase += ' ';
            phrase += tokens[m].text;
        }
        s.candidate.doubt.push_back("the question names " + phrase + " ('" + unsaid +
                                    "'), a method this capability does not compute");
        return;
    }
}

}  // namespace qv


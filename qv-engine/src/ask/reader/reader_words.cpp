#include "qv-engine/src/ask/reader/reader_words.hpp"

#include <algorithm>
#include <array>

#include "qv-engine/src/ask/notation/language_words.hpp"

namespace qv {

namespace {

template <std::size_t N>
bool in_table(const std::array<std::string_view, N>& table, std::string_view w) {
    return std::find(table.begin(), table.end(), w) != table.end();
}

constexpr std::array<std::string_view, 55> kPhraseBreakWords = {
    "given", "with", "when", "if", "where", "using", "that", "which", "whose", "assuming", "for",
    "from", "of", "in", "at", "to", "by", "on", "after", "before", "under", "between", "while",
    "as", "than", "and", "or", "is", "are", "was", "were", "be", "will", "does", "do", "would",
    "should", "can", "could", "must", "has", "have", "had", "about", "around", "over", "across",
    "among", "within", "per", "versus", "vs", "into", "onto", "through"};

constexpr std::array<std::string_view, 29> kLeadingFillerWords = {
    "a", "is", "an", "be", "are", "was", "the", "its", "new", "were", "this", "that", "will", "much",
    "many", "their", "these", "would", "value", "exact", "total", "values", "needed", "required",
    "expected", "resulting", "numerical", "approximate", "corresponding"};

// the words after values alone that lead to the form they are asked in:
// "... S to decimal", "... N a decimal?"
constexpr std::array<std::string_view, 6> kValuesGoToLeads = {"to", "into", "in", "as", "a", "an"};

constexpr std::array<std::string_view, 5> kQualifierMarkers = {"of", "in", "for", "about", "around"};

constexpr std::array<std::string_view, 10> kQualifierFillerWords = {"a", "an", "of", "the", "its",
                                                                    "for", "this", "each", "these", "their"};

constexpr std::array<std::string_view, 21> kQuestionVerbs = {
    "how", "what", "find", "give", "which", "state", "obtain", "compute", "express", "predict",
    "estimate", "evaluate", "calculate", "determine", "build", "construct", "create", "run", "perform", "apply",
    "write"};

constexpr std::array<std::string_view, 50> kNonQuestionOpeners = {
    "verify", "check", "show", "prove", "decide", "test", "confirm", "is", "are", "does",
    "do", "can", "will", "would", "should", "could", "if", "given", "suppose", "assume",
    "consider", "let", "use", "using", "with", "for", "in", "a", "an", "there",
    "we", "i", "you", "they", "it", "here", "this", "that", "these", "those",
    "imagine", "assess", "tell", "say", "on", "at", "after", "when", "two", "three"};

constexpr std::array<std::string_view, 27> kDatasetWords = {
    "set", "data", "list", "item", "value", "given", "score", "point", "these", "those",
    "above", "below", "entry", "group", "sample", "number", "series", "result", "figure", "record",
    "dataset", "reading", "following", "collection", "observation", "measurement",
    "sery"};  // the normal form of "series"

// Words after a length that say how far a thing extends: "78 m long", "60 m
// across"; and the words that lead to one of its sides: "45 m on a side",
// "30 m per side".
constexpr std::array<std::string_view, 4> kExtentWords = {"long", "wide", "across", "broad"};
constexpr std::array<std::string_view, 4> kSideLeads = {"on", "a", "each", "per"};
constexpr std::array<std::string_view, 2> kSideWords = {"side", "edge"};

bool walk_has_type(const ProcedureInput& in, std::initializer_list<std::string_view> types) {
    for (std::string_view t : types) {
        if (in.type == t) return true;
    }
    return false;
}

std::vector<const ProcedureInput*> unfilled_of(const Procedure& p, const FilledInputs& filled,
                                               std::initializer_list<std::string_view> types) {
    std::vector<const ProcedureInput*> out;
    for (const ProcedureInput& in : p.inputs) {
        if (!walk_has_type(in, types)) continue;
        if (!filled.empty() && filled.count(in.symbol)) continue;
        out.push_back(&in);
    }
    return out;
}

}  // namespace

bool is_phrase_break_word(std::string_view w) { return in_table(kPhraseBreakWords, w); }
bool is_leading_filler_word(std::string_view w) { return in_table(kLeadingFillerWords, w); }
bool is_qualifier_marker(std::string_view w) { return in_table(kQualifierMarkers, w); }
bool is_qualifier_filler_word(std::string_view w) { return in_table(kQualifierFillerWords, w); }
bool is_question_verb(std::string_view w) { return in_table(kQuestionVerbs, w); }
bool is_non_question_opener(std::string_view w) { return in_table(kNonQuestionOpeners, w); }

std::string_view contraction_base(std::string_view w) {
    static constexpr std::string_view kClitics[] = {"'s", "'m", "'re", "'ve", "'ll", "'d"};
    for (std::string_view clitic : kClitics) {
        if (w.size() > clitic.size() && w.substr(w.size() - clitic.size()) == clitic) {
            std::string_view base = w.substr(0, w.size() - clitic.size());
            if (base.find('\'') == std::string_view::npos) return base;
        }
    }
    return w;
}

namespace {

bool is_request_verb(std::string_view w) { return w == "need" || w == "needs" || w == "want" || w == "wants"; }

// A request verb followed by what is requested, not by an infinitive or a
// pronoun ("want to meet", "need it").
bool requests_a_thing(const std::vector<Token>& tokens, std::size_t i) {
    if (!is_request_verb(tokens[i].lower) || i + 1 >= tokens.size()) return false;
    const Token& next = tokens[i + 1];
    return next.kind == TokenKind::Word && !is_phrase_break_word(next.lower) && next.lower != "it" &&
           next.lower != "this" && next.lower != "that";
}

}  // namespace

bool opens_asked_phrase(const std::vector<Token>& tokens, std::size_t i) {
    if (i >= tokens.size() || tokens[i].kind != TokenKind::Word) return false;
    return is_question_verb(contraction_base(tokens[i].lower)) || requests_a_thing(tokens, i);
}
bool is_dataset_word(std::string_view w) { return in_table(kDatasetWords, w); }

std::size_t extent_words_at(const std::vector<Token>& tokens, std::size_t k) {
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word) return 0;
    if (in_table(kExtentWords, tokens[k].lower)) return 1;
    // "on a side", "a side", "on each side", "per side"
    std::size_t j = k;
    while (j < tokens.size() && j < k + 2 && in_table(kSideLeads, tokens[j].lower)) ++j;
    if (j == k || j >= tokens.size() || !in_table(kSideWords, tokens[j].lower)) return 0;
    return j + 1 - k;
}

std::string_view long_form_of(std::string_view w) {
    static constexpr std::pair<std::string_view, std::string_view> kShortForms[] = {
        {"lat", "latitude"}, {"lon", "longitude"}, {"lng", "longitude"}};
    for (const auto& [short_form, word] : kShortForms) {
        if (w == short_form) return word;
    }
    return {};
}

bool is_sentence_mark(const Token& t) {
    return t.kind == TokenKind::Symbol && !t.text.empty() && std::string_view(".?!;").find(t.text) != std::string_view::npos;
}

namespace {

// A lower-case word with the possessive "'s" before another word: "the
// dish's azimuth", not "Moran's I".
bool owns_what_follows(const std::vector<Token>& tokens, std::size_t i, std::size_t last) {
    const Token& t = tokens[i];
    if (t.kind != TokenKind::Word || t.text.size() < 3 || i + 1 >= last || tokens[i + 1].kind != TokenKind::Word) return false;
    if (t.lower.compare(t.lower.size() - 2, 2, "'s") != 0 || t.text[0] < 'a' || t.text[0] > 'z') return false;
    return t.lower.find('\'') == t.lower.size() - 2;
}

}  // namespace

NamePhrase read_name_phrase(const std::vector<Token>& tokens, std::size_t start, std::size_t end) {
    NamePhrase phrase;
    std::size_t last = std::min(tokens.size(), end);
    std::size_t i = start;
    std::string skipped;  // the last filler word passed over before the head
    while (i < last) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::Word) {
            if (!phrase.head.empty()) break;
            // "the total, profile and plan curvature": the filler names the first of a list
            if (t.text == "," && !skipped.empty() && !is_stop_word(skipped)) {
                phrase.head.push_back(skipped);
                break;
            }
            if (t.kind == TokenKind::Number || t.text == "'" || t.text == "%") {
                ++i;
                continue;
            }
            // "a 3-nearest-neighbour matrix", "an 8-minute catchment": a
            // number joined to the word after it modifies that word
            if (t.text == "-" && i > start && tokens[i - 1].kind == TokenKind::Number && !t.space_before &&
                i + 1 < last && !tokens[i + 1].space_before && tokens[i + 1].kind == TokenKind::Word) {
                ++i;
                continue;
            }
            // a part label of a worksheet ("calculate (a) the ...") names nothing
            if (t.text == "(" && i + 2 < last && tokens[i + 1].kind == TokenKind::Word &&
                tokens[i + 1].lower.size() <= 3 && tokens[i + 2].text == ")") {
                i += 3;
                continue;
            }
            break;
        }
        std::string w = without_apostrophes(t.lower);
        if (phrase.head.empty()) {
            if (is_leading_filler_word(w)) {
                skipped = w;
                ++i;
                continue;
            }
            // "qual", "wie", "hoeveel" ask; "hi", "merci" greet: neither is the thing asked
            if (is_word_of(t.lower, WordClass::Asking) || is_word_of(t.lower, WordClass::Greeting)) {
                ++i;
                // with the mark that ends it: "Hi, ...", "Hallo! ..."
                if (i < last && (tokens[i].text == "," || tokens[i].text == "!")) ++i;
                // and the article after a word that asks: "qual o fuso", "quelle est la distance"
                while (i < last && tokens[i].kind == TokenKind::Word && is_word_of(t.lower, WordClass::Asking) &&
                       (tokens[i].lower.size() <= 2 || is_function_word(tokens[i].lower) ||
                        is_word_of(tokens[i].lower, WordClass::Asking))) {
                    ++i;
                }
                continue;
            }
        } else if (is_phrase_break_word(w)) {
            break;
        }
        // "the plane's geodesic distance": a thing's own word before the
        // result names whose it is; the result is the words after it
        // (a name's, "Moran's I", is written with its capital)
        if (owns_what_follows(tokens, i, last)) {
            phrase.head.clear();
            ++i;
            continue;
        }
        phrase.head.push_back(std::move(w));
        ++i;
        if (phrase.head.size() == 8) break;
    }
    if (i < last && is_qualifier_marker(tokens[i].lower)) {
        ++i;
        while (i < last && phrase.qualifier.size() < 6) {
            const Token& t = tokens[i];
            if (t.kind != TokenKind::Word) break;
            std::string w = without_apostrophes(t.lower);
            if (is_qualifier_filler_word(w)) {
                ++i;
                continue;
            }
            if (is_phrase_break_word(w)) break;
            phrase.qualifier.push_back(std::move(w));
            ++i;
        }
    }
    return phrase;
}

namespace {

// A verb's word used as a noun after a determiner: "the find", "a run".
bool after_determiner(const std::vector<Token>& tokens, std::size_t i) {
    if (i == 0) return false;
    const std::string& w = tokens[i - 1].lower;
    return w == "the" || w == "a" || w == "an" || w == "this" || w == "that" || w == "my" || w == "our" ||
           w == "each" || w == "every";
}

// "a map on which 2 cm shows 1 km": "which" after a preposition that
// follows a noun opens a clause about that noun, no question. "In which
// direction ...?" at a sentence's start still asks.
bool is_relative_which(const std::vector<Token>& tokens, std::size_t i) {
    if (i < 2 || !one_of(tokens[i].lower, {"which", "whom"})) return false;
    // "74.006 (which is west of Greenwich)", "74.006 — which is west —": a
    // bracket or a dash set apart after a value opens an aside, no question
    const Token& mark = tokens[i - 1];
    if ((mark.text == "(" || mark.text == "\u2014" || mark.text == "\u2013" || (mark.text == "-" && mark.space_before)) &&
        tokens[i - 2].kind == TokenKind::Number) {
        return true;
    }
    if (!one_of(tokens[i - 1].lower, {"on", "in", "at", "for", "from", "by", "with", "to", "of", "along", "over",
                                      "under", "into", "through", "across"})) {
        return false;
    }
    return tokens[i - 2].kind == TokenKind::Word && !is_stop_word(tokens[i - 2].lower);
}

// Two characters or more, capitals and digits, a capital first: "D8", "TRI".
bool is_capital_name(std::string_view text) {
    const std::u32string cps = code_points(text);
    if (cps.size() < 2 || !uni_is_uppercase(cps[0])) return false;
    return std::all_of(cps.begin(), cps.end(), [](char32_t c) { return (c >= '0' && c <= '9') || uni_is_uppercase(c); });
}

// Rows of values pasted line by line and the name asked on the line after
// them, with no mark between ("... 1012.94 2088.59 Mean centre and its
// standard distance?"): where that name starts, a capitalised word right
// after the last value that is no unit of it, with words alone up to `end`.
std::optional<std::size_t> name_after_values(const std::vector<Token>& tokens, std::size_t start, std::size_t end) {
    std::size_t last = end;
    for (std::size_t i = start; i < end; ++i) {
        if (tokens[i].kind == TokenKind::Number || tokens[i].kind == TokenKind::List) last = i;
    }
    if (last == end || last + 1 >= end) return std::nullopt;
    const std::size_t first = last + 1;
    if (read_unit_tokens(tokens, last)) return std::nullopt;
    const std::u32string cps = code_points(tokens[first].text);
    if (tokens[first].kind != TokenKind::Word || cps.empty() || !uni_is_uppercase(cps[0]) || !tokens[first].space_before) {
        return std::nullopt;
    }
    // plain words: a letter after a value ("90 E") is a direction, and a
    // symbol beside a name ("Dissimilarity D") is read with the values
    // ("D8", "TRI": a short name in capitals is a name; a bracket of words
    // beside it, "(each cell counting itself)" or a method,
    // "curvature (Zevenbergen-Thorne)", says more of it)
    for (std::size_t i = first; i < end; ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Word ? utf8_length(t.lower) < 3 && !is_stop_word(t.lower) && !is_capital_name(t.text)
                                      : !one_of(t.text, {",", "-", "'", "(", ")"})) {
            return std::nullopt;
        }
    }
    return first;
}

// The last sentence of a question that asks with no verb, as a name and a
// question mark after what it states ("... measures 15.4 cm. Ground
// distance?"): where that name starts.
std::optional<std::size_t> bare_asked_phrase(const std::vector<Token>& tokens) {
    std::size_t mark = tokens.size();
    while (mark > 0 && tokens[mark - 1].kind == TokenKind::Symbol && !is_sentence_mark(tokens[mark - 1])) --mark;
    // "... Clark-Evans index, its z-score and p-value please.": a request
    // ended by "please" asks as a question mark does
    if (mark > 1 && tokens[mark - 1].text != "?" && tokens[mark - 2].lower == "please") --mark;
    if (mark == 0 || (tokens[mark - 1].text != "?" && tokens[mark - 1].lower != "please")) return std::nullopt;
    std::size_t start = mark - 1;
    while (start > 0 && !is_sentence_mark(tokens[start - 1])) --start;
    if (std::optional<std::size_t> after = name_after_values(tokens, start, mark - 1)) start = *after;
    // a question of one sentence says its values with its name; only one
    // after the statements is the asked name alone
    if (start == 0 || start + 1 >= mark) return std::nullopt;
    for (std::size_t i = start; i + 1 < mark; ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return std::nullopt;
        if (t.kind == TokenKind::Word && ((is_question_verb(contraction_base(t.lower)) && !after_determiner(tokens, i)) ||
                                          requests_a_thing(tokens, i))) {
            return std::nullopt;
        }
    }
    const Token& first = tokens[start];
    if (first.kind != TokenKind::Word || is_non_question_opener(contraction_base(first.lower))) return std::nullopt;
    // "when", "who", "why" ask what no name of a result says
    if (first.lower == "when" || first.lower == "who" || first.lower == "why" || first.lower == "whose" ||
        first.lower == "whom") {
        return std::nullopt;
    }
    // "Where does it arrive?", "Where should I be now (rhumb line)?": a
    // place, named by the words after the verb and its subject; "Where am
    // I?" names none
    if (first.lower == "where") {
        static constexpr std::string_view kFillers[] = {
            "where", "am", "is", "are", "was", "were", "does", "do", "did", "will", "would", "should", "shall",
            "can", "could", "might", "must", "be", "i", "we", "it", "they", "you", "he", "she", "us", "that",
            "this", "now", "then", "exactly", "precisely", "roughly", "approximately"};
        while (start + 1 < mark && (tokens[start].text == "(" ||
                                    (tokens[start].kind == TokenKind::Word &&
                                     std::find(std::begin(kFillers), std::end(kFillers), tokens[start].lower) !=
                                         std::end(kFillers)))) {
            ++start;
        }
        if (start + 1 >= mark || tokens[start].kind != TokenKind::Word) return std::nullopt;
    }
    // "Values?" names nothing: the question asks what its first words name
    if (read_name_phrase(tokens, start, mark - 1).head.empty()) return std::nullopt;
    return start;
}

bool is_wh_word(std::string_view w) { return w == "where" || w == "who" || w == "when" || w == "why" || w == "whose"; }

// A part label of a worksheet, "(a)" or "(i)", at i: the letter, or empty.
std::string_view part_label_at(const std::vector<Token>& tokens, std::size_t i) {
    static constexpr std::string_view kLabels[] = {"a", "b", "c", "d", "e", "f", "i", "ii", "iii", "iv", "v", "vi"};
    if (i + 2 >= tokens.size() || tokens[i].text != "(" || tokens[i + 1].kind != TokenKind::Word ||
        tokens[i + 2].text != ")") {
        return {};
    }
    const std::string& w = tokens[i + 1].lower;
    return std::find(std::begin(kLabels), std::end(kLabels), w) != std::end(kLabels) ? std::string_view(w) : "";
}

// Parts asked with no verb, "(a) easting (b) northing", "(a) x and (b) y of
// Warsaw": the first part's name opens what is asked. Only a list of at
// least two parts from "(a)" or "(i)", each naming a word, the first no
// sentence, value or equation.
std::optional<std::size_t> asked_parts(const std::vector<Token>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view first = part_label_at(tokens, i);
        if ((first != "a" && first != "i") || i + 3 >= tokens.size() || tokens[i + 3].kind != TokenKind::Word) continue;
        const std::string_view second = first == "a" ? "b" : "ii";
        for (std::size_t k = i + 4; k + 3 < tokens.size(); ++k) {
            if (part_label_at(tokens, k) == second && tokens[k + 3].kind == TokenKind::Word) return i;
            // a part that states or does more than name a result ("(a) Fit P_r = P_1 / r^q ... .")
            // is a task of its own, read as before
            if (is_sentence_mark(tokens[k]) || tokens[k].text == "=" || tokens[k].kind == TokenKind::Number) break;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// "8-character geohash for ...", "a 10-digit grid reference": a number
// joined by a hyphen to the word after it modifies that word, so a phrase
// that opens so opens with a name, as one opening with the word does.
bool opens_with_name(const std::vector<Token>& tokens, std::size_t i) {
    if (i >= tokens.size()) return false;
    if (tokens[i].kind == TokenKind::Word) return true;
    return tokens[i].kind == TokenKind::Number && i + 2 < tokens.size() && tokens[i + 1].text == "-" &&
           !tokens[i + 1].space_before && !tokens[i + 2].space_before && tokens[i + 2].kind == TokenKind::Word;
}

// "51°28'38.2"N to decimal.", "45°38'27" S to decimal degrees?": a sentence
// of values alone with no asking verb, then "to", "into", "in" or "as" and
// words alone, asks for what those words name: where that name starts. The
// values may carry signs, marks of arc and a letter or two (a hemisphere, a
// unit); a word of their own ("from Oslo to Paris") makes the sentence
// something else.
std::optional<std::size_t> name_values_go_to(const std::vector<Token>& tokens) {
    std::size_t mark = tokens.size();
    while (mark > 0 && tokens[mark - 1].kind == TokenKind::Symbol) {
        if (!is_sentence_mark(tokens[mark - 1]) || tokens[mark - 1].text == ";") return std::nullopt;
        --mark;
    }
    std::size_t start = mark;
    while (start > 0 && !is_sentence_mark(tokens[start - 1])) --start;
    if (start != 0) return std::nullopt;
    bool value = false;
    for (std::size_t i = start; i < mark; ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) {
            value = true;
            continue;
        }
        if (t.kind == TokenKind::Word && value && i + 1 < mark && in_table(kValuesGoToLeads, t.lower)) {
            for (std::size_t k = i + 1; k < mark; ++k) {
                if (tokens[k].kind != TokenKind::Word) return std::nullopt;
            }
            return i + 1;
        }
        if (t.kind == TokenKind::Word && utf8_length(t.lower) > 2) return std::nullopt;
    }
    return std::nullopt;
}

struct QuestionClause {
    std::size_t verb = 0;
    std::size_t end = 0;
    bool bare = false;  // the clause is a name asked with no verb ("... Ground distance?")
};

QuestionClause read_question_clause(const std::vector<Token>& tokens) {
    if (tokens.empty()) return {};
    std::size_t verb = 0;
    bool found = false;
    bool bare = false;
    for (std::size_t i = tokens.size(); i-- > 0;) {
        if (tokens[i].kind == TokenKind::Word && is_question_verb(contraction_base(tokens[i].lower)) &&
            !after_determiner(tokens, i) && !is_relative_which(tokens, i)) {
            verb = i;
            found = true;
            break;
        }
    }
    // a request says what it asks for after its verb ("I need the radii ...")
    for (std::size_t i = tokens.size(); !found && i-- > 0;) {
        if (requests_a_thing(tokens, i)) {
            verb = i;
            found = true;
        }
    }
    if (!found) {
        if (std::optional<std::size_t> start = bare_asked_phrase(tokens)) verb = *start, found = true, bare = true;
    }
    if (!found) {
        if (std::optional<std::size_t> start = asked_parts(tokens)) verb = *start, found = true, bare = true;
    }
    if (!found) {
        if (std::optional<std::size_t> start = name_values_go_to(tokens)) verb = *start, found = true, bare = true;
    }
    // no verb: the question is the sentence that ends with the last "?"
    // ("Aerial survey at 3,500 ft. Camera: ... Ground sample distance and swath?")
    for (std::size_t i = tokens.size(); !found && i-- > 0;) {
        if (tokens[i].text != "?") continue;
        std::size_t start = i;
        while (start > 0 && !is_sentence_mark(tokens[start - 1])) --start;
        // a comment's mark before pasted code ("# Albers: ...", "// AR overlay")
        // opens no sentence of its own
        while (start < i && (tokens[start].text == "#" || tokens[start].text == "/")) ++start;
        // only a sentence that names what it asks ("Swath width?"); one that
        // names nothing ("Values?") or asks otherwise ("Where am I?") leaves
        // the question's first words
        const bool names = start < i && opens_with_name(tokens, start) &&
                           !is_non_question_opener(contraction_base(tokens[start].lower)) &&
                           !is_wh_word(tokens[start].lower) && !read_name_phrase(tokens, start, i).head.empty();
        if (names) verb = start;
        break;
    }
    // "Hi! Convert ...", "Hello team, ...": a greeting of its own asks
    // nothing; the clause runs on through the sentence after it
    std::size_t from = verb;
    if (!found && is_word_of(tokens[0].lower, WordClass::Greeting)) {
        for (std::size_t i = 1; i < tokens.size() && i <= 4; ++i) {
            if (tokens[i].kind == TokenKind::Word) continue;
            if (is_sentence_mark(tokens[i]) || tokens[i].text == ",") from = i;
            break;
        }
    }
    std::size_t end = tokens.size();
    for (std::size_t i = from + 1; i < tokens.size(); ++i) {
        if (is_sentence_mark(tokens[i])) {
            end = i;
            break;
        }
    }
    return {verb, end, bare};
}

}  // namespace

bool names_form_of_values(const std::vector<Token>& tokens, std::size_t start) {
    const std::optional<std::size_t> named = name_values_go_to(tokens);
    return named && *named == start;
}

std::pair<std::size_t, std::size_t> question_clause(const std::vector<Token>& tokens) {
    const QuestionClause clause = read_question_clause(tokens);
    return {clause.verb, clause.end};
}

std::size_t clause_end_from(const std::vector<Token>& tokens, std::size_t start) {
    for (std::size_t i = start + 1; i < tokens.size(); ++i) {
        if (is_sentence_mark(tokens[i])) return i;
    }
    return tokens.size();
}

namespace {

// The name after the last arrow, read with the question's clause at [v, e).
std::optional<std::size_t> asked_after_arrow_in(const std::vector<Token>& tokens, std::size_t v, std::size_t e) {
    for (std::size_t i = tokens.size(); i-- > 1;) {
        const bool arrow = tokens[i].text == "→" ||
                           (tokens[i].text == ">" && !tokens[i].space_before &&
                            (tokens[i - 1].text == "-" || tokens[i - 1].text == "="));
        if (!arrow) continue;
        const bool after_verb = i + 1 >= v || e <= i;
        // a name the phrase reader reads ("-> estimate, variance"), not a
        // bare symbol it skips ("-> a, b, omega")
        if (i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Word && after_verb &&
            !read_name_phrase(tokens, i + 1, clause_end_from(tokens, i + 1)).head.empty()) {
            return i + 1;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> asked_after_arrow(const std::vector<Token>& tokens) {
    auto [v, e] = question_clause(tokens);
    return asked_after_arrow_in(tokens, v, e);
}

std::vector<std::string> asked_words(const std::vector<Token>& tokens) {
    const QuestionClause clause = read_question_clause(tokens);
    const std::size_t v = clause.verb, e = clause.end;
    if (std::optional<std::size_t> start = asked_after_arrow_in(tokens, v, e)) {
        return read_name_phrase(tokens, *start, clause_end_from(tokens, *start)).head;
    }
    if (opens_asked_phrase(tokens, v)) return read_name_phrase(tokens, v + 1, e).head;
    if (clause.bare) return read_name_phrase(tokens, v, e).head;
    if (!opens_with_name(tokens, 0) || is_non_question_opener(contraction_base(tokens[0].lower))) return {};
    return read_name_phrase(tokens, v, e).head;
}

std::vector<std::string> label_words(std::string_view text) {
    std::string s = uni_lower(text);
    for (char& c : s) {
        if (c == '-' || c == '_') c = ' ';
    }
    std::vector<std::string> out;
    for (const Token& t : tokenize_text(s)) {
        if (t.kind == TokenKind::Word) out.push_back(without_apostrophes(t.lower));
    }
    return out;
}

std::vector<std::string> question_words(const std::vector<Token>& tokens) {
    std::vector<std::string> out;
    for (const Token& t : tokens) {
        if (t.kind != TokenKind::Word) continue;
        for (const std::string& piece : split_text(t.lower, '-')) {
            std::string w = without_apostrophes(piece);
            if (!w.empty()) out.push_back(std::move(w));
        }
    }
    return out;
}

std::optional<std::string> find_phrase_in_words(const std::vector<std::string>& phrases,
                                                const std::vector<std::string>& words) {
    for (const std::string& phrase : phrases) {
        std::vector<std::string> p = label_words(phrase);
        if (p.empty() || p.size() > words.size()) continue;
        for (std::string& w : p) w = normalize_word(w);
        for (std::size_t s = 0; s + p.size() <= words.size(); ++s) {
            if (std::equal(p.begin(), p.end(), words.begin() + static_cast<std::ptrdiff_t>(s))) return phrase;
        }
    }
    return std::nullopt;
}

std::vector<std::string> hyphen_parts(std::string_view word) {
    std::vector<std::string> out = split_text(word, '-');
    for (std::string& piece : out) piece = normalize_word(piece);
    return out;
}

std::size_t count_shared_words(const WordSet& a, const WordSet& b) {
    if (a.empty() || b.empty()) return 0;
    std::size_t n = 0;
    for (const std::string& w : a) n += b.count(w);
    return n;
}

bool is_list_topic_word(std::string_view w) {
    return utf8_length(w) >= 3 && !is_stop_word(w) && !is_dataset_word(w);
}

std::vector<TopicWord> list_topic_words(std::string_view text) {
    std::vector<TopicWord> out;
    for (const Token& t : tokenize_text(text)) {
        if (t.kind != TokenKind::Word) continue;
        std::string w = without_apostrophes(t.lower);
        if (w.find('-') != std::string::npos) {
            for (const std::string& piece : split_text(w, '-')) {
                std::string n = normalize_word(piece);
                if (is_list_topic_word(n)) out.push_back(TopicWord{std::move(n), w});
            }
        } else {
            std::string n = normalize_word(w);
            if (is_list_topic_word(n) && !is_stop_word(w)) out.push_back(TopicWord{std::move(n), std::nullopt});
        }
    }
    return out;
}

void sort_topic_words(std::vector<TopicWord>& words) {
    std::stable_sort(words.begin(), words.end(), [](const TopicWord& a, const TopicWord& b) {
        if (a.word != b.word) return a.word < b.word;
        if (a.source.has_value() != b.source.has_value()) return !a.source.has_value();
        if (a.source && b.source) return *a.source < *b.source;
        return false;
    });
}

std::optional<std::string> first_list_topic_word(const std::vector<std::string>& words, std::size_t& pos,
                                                 const WordSet& excluded) {
    while (pos < words.size()) {
        const std::string& w = words[pos++];
        if (!is_list_topic_word(w)) continue;
        if (!excluded.empty() && excluded.count(w)) continue;
        return w;
    }
    return std::nullopt;
}

void add_topic_word(WordSet& set, std::string_view word) {
    std::string n = normalize_word(word);
    if (!is_stop_word(n) && !is_dataset_word(n)) set.insert(std::move(n));
}

const ProcedureInput* input_with_symbol(const Procedure& p, std::string_view written) {
    const ProcedureInput* folded = nullptr;
    std::size_t folded_count = 0;
    const std::string lower = uni_lower(written);
    for (const ProcedureInput& in : p.inputs) {
        if (in.symbol == written) return &in;
        if (uni_lower(in.symbol) == lower) {
            folded = &in;
            ++folded_count;
        }
    }
    return folded_count == 1 ? folded : nullptr;
}

std::vector<const ProcedureInput*> unfilled_list_inputs(const Procedure& p, const FilledInputs& filled) {
    return unfilled_of(p, filled, {"edges", "vector", "matrix"});
}

std::vector<const ProcedureInput*> unfilled_number_inputs(const Procedure& p, const FilledInputs& filled) {
    return unfilled_of(p, filled, {"number", "integer", ""});
}

std::vector<const ProcedureInput*> unfilled_choice_inputs(const Procedure& p, const FilledInputs& filled) {
    return unfilled_of(p, filled, {"choice"});
}

std::vector<std::string> capabilities_sharing_inputs(const AskIndex& index, const std::vector<ProcedureInput>& inputs) {
    InputSignature required = input_signature(inputs, true);
    InputSignature full = input_signature(inputs, false);
    full.emplace_back("*", "all");
    std::vector<std::string> out;
    for (const InputSignature* sig : {&required, &full}) {
        const std::vector<std::string>* keys = index_signature_keys(index, *sig);
        if (!keys) continue;
        for (const std::string& k : *keys) {
            if (std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
        }
    }
    return out;
}

bool capability_has_word(const AskIndex& index, std::size_t position, std::string_view word) {
    std::string w(word);
    for (const WordField& f : index.capabilities[position].fields) {
        if (f.words.count(w)) return true;
    }
    return false;
}

void insert_content_words(WordSet& set, std::string_view text) {
    for (std::string& w : content_words(text)) set.insert(std::move(w));
}

void insert_symbol_pieces(WordSet& set, std::string_view symbol) {
    for (const std::string& piece : split_text(uni_lower(symbol), '_')) {
        if (!piece.empty()) set.insert(normalize_word(piece));
    }
}

void insert_symbol_and_pieces(WordSet& set, std::string_view symbol) {
    set.insert(normalize_word(uni_lower(symbol)));
    insert_symbol_pieces(set, symbol);
}

}  // namespace qv

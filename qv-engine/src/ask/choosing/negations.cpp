// Words that negate what follows them ("no", "not", "without", "ignore"):
// a negated choice reads as the choice it leaves ("not standardised", "no
// row standardisation": the weights as given; "ignore the Earth's
// curvature": no curvature), a negated optional input stays at its default
// of 0 ("no false easting or northing"), and a negation the capability
// states itself ("no edge correction") or of words it does not use ("not
// flooded") says nothing against it. Any other negation of a word of the
// capability changes the meaning in a way this reader does not read.
#include "qv-engine/src/ask/choosing/negations.hpp"

#include <algorithm>
#include <array>

#include "qv-engine/src/ask/choosing/agreeing_negations.hpp"
#include "qv-engine/src/ask/choosing/legend_words.hpp"
#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

constexpr auto kNegations = std::to_array<std::string_view>(
    {"no", "not", "nor", "cant", "dont", "isnt", "wont", "omit", "never", "arent", "except", "ignore", "cannot",
     "doesnt", "without", "neither", "neglect", "ignoring", "shouldnt", "omitting", "excluding", "neglecting"});

// Words whose meaning this reader cannot turn at all: "rather than",
// "instead of", a sense of rotation against a capability's own, and a value
// said to be unfit ("(9,8) 21.5 mm (broken)", "discard the outlier"), which
// the question means to be left out.
constexpr auto kUnread = std::to_array<std::string_view>(
    {"rather", "instead", "clockwise", "anticlockwise", "counterclockwise", "broken", "faulty", "unreliable",
     "erroneous", "discard", "disregard", "outlier", "outliers", "malfunctioning"});

constexpr auto kScopeFillers = std::to_array<std::string_view>({"a", "an", "the", "any", "its", "their", "or"});

constexpr std::size_t kScopeWords = 4;

template <std::size_t N>
bool in(const std::array<std::string_view, N>& table, std::string_view w) {
    return std::find(table.begin(), table.end(), w) != table.end();
}

// "standardised", "standardisation" and "standardize" share a stem.
std::string stem(std::string w) {
    for (std::string_view suffix : {"ation", "ing", "ed", "e", "s"}) {
        if (w.size() > suffix.size() + 3 && w.ends_with(suffix)) {
            w.resize(w.size() - suffix.size());
            break;
        }
    }
    return w;
}

struct Negation {
    std::string word;                 // the negating word as written, apostrophes removed
    std::vector<std::size_t> scope;   // the word tokens it negates
    std::vector<std::string> words;   // their normal forms, stop words left out
};

// The words right after the negating word, up to a mark or a linking word;
// "or" carries it on ("no false easting or northing").
Negation read_scope(const std::vector<Token>& tokens, std::size_t at, std::string word) {
    Negation n{std::move(word), {}, {}};
    for (std::size_t j = at + 1; j < tokens.size() && n.words.size() < kScopeWords; ++j) {
        const Token& t = tokens[j];
        if (t.kind != TokenKind::Word) {
            if (t.text == "-" && !t.space_before) continue;  // "row-standardised"
            break;
        }
        std::string w = without_apostrophes(t.lower);
        if (w.ends_with("s") && t.lower.ends_with("'s")) w.pop_back();  // "the Earth's"
        if (in(kScopeFillers, w)) continue;
        if (is_phrase_break_word(w)) break;
        n.scope.push_back(j);
        for (const std::string& piece : split_text(w, '-')) {
            if (!piece.empty() && !is_stop_word(piece)) n.words.push_back(normalize_word(piece));
        }
    }
    return n;
}

WordSet stems_of(const WordSet& words) {
    WordSet out;
    for (const std::string& w : words) out.insert(stem(w));
    return out;
}

bool shares_stem(const std::vector<std::string>& words, const WordSet& stems) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return stems.count(stem(w)) != 0; });
}

// A choice input with a choice "none" whose other choices the negated words
// name ("row standardisation", "curvature"): it reads as "none".
const ProcedureInput* negated_choice(const Procedure& p, const Negation& n) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "choice" || std::find(in.choices.begin(), in.choices.end(), "none") == in.choices.end()) continue;
        WordSet words;
        for (const std::string& piece : split_text(uni_lower(in.symbol), '_')) words.insert(normalize_word(piece));
        for (const std::string& w : content_words(in.meaning)) words.insert(w);
        for (const std::string& choice : in.choices) {
            if (choice == "none") continue;
            for (const std::string& w : label_words(choice)) words.insert(normalize_word(w));
        }
        words.erase("none");
        if (shares_stem(n.words, stems_of(words))) return &in;
    }
    return nullptr;
}

// Optional inputs whose own words the negated words name and whose default
// is 0: "no false easting" states that default.
std::vector<const ProcedureInput*> negated_defaults(const Procedure& p, const Negation& n) {
    std::vector<const ProcedureInput*> out;
    for (const ProcedureInput& in : p.inputs) {
        if (in.required || in.meaning.find("default 0") == std::string::npos) continue;
        WordSet words = own_label_words(in);
        words.erase("default");
        if (shares_stem(n.words, stems_of(words))) out.push_back(&in);
    }
    return out;
}

// The capability says the same itself: an assumption that negates the very
// words ("no edge correction").
bool states_the_negation(const Procedure& p, const Negation& n) {
    for (const std::string& a : p.assumptions) {
        std::vector<std::string> words = phrase_words(a);
        const bool negates = std::any_of(words.begin(), words.end(), [](const std::string& w) { return in(kNegations, w); });
        if (!negates) continue;
        WordSet said(words.begin(), words.end());
        if (std::all_of(n.words.begin(), n.words.end(), [&](const std::string& w) { return said.count(w) != 0; })) {
            return true;
        }
    }
    return false;
}

std::string unread_negation(std::string_view word) {
    return "the word '" + std::string(word) + "' changes the meaning in a way this reader does not read";
}

}  // namespace

bool is_meaning_changing_word(std::string_view w) { return in(kNegations, w) || in(kUnread, w); }

void read_negations(ValueReaderState& s, const ReaderContext& c) {
    s.candidate.negations_weighed = true;
    const std::size_t position = capability_position(c.index, c.procedure.key);
    const std::vector<bool> legend = legend_word_flags(c.tokens);
    for (std::size_t i = 0; i < c.tokens.size(); ++i) {
        const Token& t = c.tokens[i];
        // a word of a formula or a legend the question writes out ("going
        // clockwise", "(1 = neighbours, 0 = not)") is read with it
        if (t.kind != TokenKind::Word || s.formula[i] || legend[i]) continue;
        for (const std::string& piece : split_text(t.lower, '-')) {
            const std::string w = without_apostrophes(piece);
            if (in(kUnread, w)) {
                if (rotation_agrees(c, i, w)) continue;
                s.negation_doubt = unread_negation(w);
                return;
            }
            if (!in(kNegations, w)) continue;
            Negation n = read_scope(c.tokens, i, w);
            if (n.words.empty()) {
                // "No. 4" negates nothing; "can't have 30 %" negates what this reader cannot tell
                const bool numbering = i + 1 < c.tokens.size() && c.tokens[i + 1].text == ".";
                if (numbering) continue;
                s.negation_doubt = unread_negation(w);
                return;
            }
            if (const ProcedureInput* choice = negated_choice(c.procedure, n)) {
                auto filled = s.filled.find(choice->symbol);
                if (filled == s.filled.end()) {
                    s.filled.insert_or_assign(choice->symbol, InputValue::text("none"));
                    for (std::size_t j : n.scope) s.used[j] = s.negated[j] = true;
                    continue;
                }
            }
            std::vector<const ProcedureInput*> defaults = negated_defaults(c.procedure, n);
            if (!defaults.empty()) {
                for (const ProcedureInput* in : defaults) s.at_default.insert(in->symbol);
                continue;
            }
            if (states_the_negation(c.procedure, n)) continue;
            if (read_agreeing_negation(s, c, i, n.scope, n.words)) continue;
            const bool own = position < c.index.capabilities.size() &&
                             std::any_of(n.words.begin(), n.words.end(), [&](const std::string& nw) {
                                 return capability_has_word(c.index, position, nw);
                             });
            if (own) {
                s.negation_doubt = unread_negation(w);
                return;
            }
        }
    }
}

}  // namespace qv

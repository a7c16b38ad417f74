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
#include <optional>

#include "qv-engine/src/ask/choosing/agreeing_negations.hpp"
#include "qv-engine/src/ask/choosing/legend_words.hpp"
#include "qv-engine/src/ask/choosing/stated_hedges.hpp"
#include "qv-engine/src/ask/choosing/target_output.hpp"
#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

constexpr auto kNegations = std::to_array<std::string_view>(
    {"no", "not", "nor", "cant", "dont", "isnt", "wont", "omit", "never", "arent", "except", "ignore", "cannot",
     "wasnt", "didnt", "werent",
     "doesnt", "without", "neither", "neglect", "ignoring", "shouldnt", "omitting", "excluding", "neglecting"});

// Words whose meaning this reader cannot turn at all: "rather than",
// "instead of", a sense of rotation against a capability's own, and a value
// said to be unfit ("(9,8) 21.5 mm (broken)", "discard the outlier"), which
// the question means to be left out.
constexpr auto kUnread = std::to_array<std::string_view>(
    {"rather", "instead", "clockwise", "anticlockwise", "counterclockwise", "broken", "faulty", "unreliable",
     "erroneous", "discard", "disregard", "outlier", "outliers", "malfunctioning"});

// Negations that leave something out of the data ("except the last point",
// "without station 3"): whatever they name is weighed, as the words right
// after them are the ones left out.
constexpr auto kExclusions = std::to_array<std::string_view>(
    {"omit", "except", "ignore", "without", "neglect", "ignoring", "omitting", "excluding", "neglecting"});

// Verbs that hand a negation on to what they govern ("not counting the last
// point", "don't use the curvature"): the words after them are negated.
constexpr auto kPassingVerbs = std::to_array<std::string_view>(
    {"use", "take", "want", "need", "count", "apply", "allow", "treat", "assume", "include", "consider", "correct",
     "using", "taking", "counting", "applying", "allowing", "treating", "assuming", "including", "considering",
     "correcting", "adjust", "adjusting", "weight", "weighting", "account", "accounting", "remove", "removing",
     "drop", "dropping", "skip", "skipping", "leave", "leaving", "keep", "keeping", "exclude", "add", "adding",
     "trust", "trusting", "believe", "rely", "relying"});

// Words of knowing: negated ("I don't remember whether", "not sure if", "no
// idea which") they state the person's own doubt about what follows.
constexpr auto kKnowing = std::to_array<std::string_view>(
    {"know", "remember", "recall", "sure", "certain", "idea", "recollect", "clear", "knowing", "remembering"});

// Words that say a doubt by themselves ("unsure whether", "uncertain if").
constexpr auto kDoubting = std::to_array<std::string_view>({"unsure", "uncertain"});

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

// A mark that ends a clause: a sentence mark, ",", ":" or a dash.
bool ends_clause(const Token& t) {
    return t.kind == TokenKind::Symbol && (is_sentence_mark(t) || t.text == "," || t.text == ":" || t.text == "\u2014" ||
                                           t.text == "\u2013" || (t.text == "-" && t.space_before));
}

// A negation that makes a verb negative ("isn't", "didn't", "is not"): its
// subject is what it speaks of ("station 4 didn't report").
bool negates_a_verb(const ReaderContext& c, std::size_t at, std::string_view word) {
    static constexpr std::string_view kVerbs[] = {"isnt", "arent", "wasnt", "werent", "didnt", "doesnt", "dont",
                                                  "cant", "wont", "cannot", "shouldnt", "never"};
    if (std::find(std::begin(kVerbs), std::end(kVerbs), word) != std::end(kVerbs)) return true;
    static constexpr std::string_view kAuxiliaries[] = {"is", "are", "was", "were", "do", "does", "did"};
    return word == "not" && at > 0 &&
           std::find(std::begin(kAuxiliaries), std::end(kAuxiliaries), c.tokens[at - 1].lower) != std::end(kAuxiliaries);
}

// Whether the negation picks out some of the values given ("I don't trust
// the last point", "the last one isn't reliable", "station 4 didn't
// report"): a word that picks among what is given in the rest of its clause
// up to the values, or such a word or a number in the subject of a negated
// verb. Such a negation may change the data read.
bool picks_values(const ValueReaderState& s, const ReaderContext& c, std::size_t at, std::string_view word,
                  const Negation& n) {
    auto choosing = [&](std::size_t j) {
        if (j < s.used.size() && s.used[j]) return false;
        // "no others", "no other": none besides, which leaves nothing given out
        if (j == at + 1 && (c.tokens[j].lower == "others" || c.tokens[j].lower == "other")) return false;
        const std::vector<std::string> pieces = split_text(without_apostrophes(c.tokens[j].lower), '-');
        return std::any_of(pieces.begin(), pieces.end(), [](const std::string& p) { return is_choosing_word(normalize_word(p)); });
    };
    if (std::any_of(n.scope.begin(), n.scope.end(), choosing)) return true;
    // what the rest of its clause is about ("not sure about the last point"),
    // "at all" aside
    for (std::size_t j = at + 1; j < c.tokens.size() && !ends_clause(c.tokens[j]); ++j) {
        if (c.tokens[j].kind == TokenKind::Number || c.tokens[j].kind == TokenKind::List) break;
        if (c.tokens[j].kind == TokenKind::Word && choosing(j) && c.tokens[j - 1].lower != "at") return true;
    }
    if (!negates_a_verb(c, at, word)) return false;
    for (std::size_t j = at; j > 0 && !ends_clause(c.tokens[j - 1]); --j) {
        const Token& t = c.tokens[j - 1];
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return true;
        if (t.kind == TokenKind::Word && choosing(j - 1)) return true;
    }
    return false;
}

// Whether the negation negates words of this capability or of another one
// (a method, a result, an input, a convention, a value) rather than the
// person's own story ("I'm not sure the points are clustered", "we can't
// walk the straight line"). A negation that leaves something out, or whose
// first word is a small word or a verb handing it on, is weighed on every
// word it reaches; any other on its first word, which is what it negates,
// and on the values or conventions the rest of its clause picks out.
bool negates_the_field(const ValueReaderState& s, const ReaderContext& c, std::size_t position, std::size_t at,
                       std::string_view word, const Negation& n) {
    auto own = [&](const std::string& nw) { return capability_has_word(c.index, position, nw); };
    const std::string head = normalize_word(without_apostrophes(c.tokens[n.scope.front()].lower));
    const bool whole_scope = in(kExclusions, word) || is_stop_word(head) || is_choosing_word(head) ||
                             in(kPassingVerbs, without_apostrophes(c.tokens[n.scope.front()].lower)) ||
                             in(kPassingVerbs, head);
    if (picks_values(s, c, at, word, n)) return true;
    if (whole_scope) return std::any_of(n.words.begin(), n.words.end(), own);
    // a story that names the method itself ("can't walk the straight line"
    // beside a rhumb line) may be what chose it, unless the question names
    // it outside the story as well ("the app doesn't show the geohash. Geohash of ...")
    WordSet name;
    insert_content_words(name, c.procedure.name);
    WordSet said_outside;
    for (std::size_t j = 0; j < c.tokens.size(); ++j) {
        if (c.tokens[j].kind != TokenKind::Word || std::find(n.scope.begin(), n.scope.end(), j) != n.scope.end()) continue;
        for (const std::string& piece : split_text(without_apostrophes(c.tokens[j].lower), '-')) {
            said_outside.insert(normalize_word(piece));
        }
    }
    return own(head) || std::any_of(n.words.begin(), n.words.end(), [&](const std::string& w) {
               return name.count(w) != 0 && said_outside.count(w) == 0;
           });
}

// The clause a stated doubt is about: from the word after the doubting
// word to the end of its sentence, a choice between alternatives with any
// word of this capability or a value in it ("whether rows are map or
// reference", "if the heights are ellipsoidal"). A doubt about the person's
// own story ("whether it rains") holds none of them.
bool doubts_the_field(const ValueReaderState& s, const ReaderContext& c, std::size_t position, std::size_t from) {
    // a doubt between alternatives ("whether ...", "if ...", "which ...",
    // "... A or B"), not about how the person knows things ("can't remember
    // how UTM works", "not sure my geohash is right")
    std::size_t open = from;
    while (open < c.tokens.size() && one_of(c.tokens[open].lower, {"about", "of", "on", "as", "to"})) ++open;
    bool alternatives = open < c.tokens.size() && one_of(c.tokens[open].lower, {"whether", "if", "which"});
    for (std::size_t j = from; j < c.tokens.size() && !is_sentence_mark(c.tokens[j]) && !alternatives; ++j) {
        alternatives = c.tokens[j].lower == "or";
    }
    if (!alternatives) return false;
    for (std::size_t j = from; j < c.tokens.size() && !is_sentence_mark(c.tokens[j]); ++j) {
        const Token& t = c.tokens[j];
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return true;
        if (t.kind != TokenKind::Word || (j < s.used.size() && s.used[j])) continue;
        for (const std::string& piece : split_text(without_apostrophes(t.lower), '-')) {
            const std::string w = normalize_word(piece);
            if (w.size() >= 2 && !is_stop_word(w) && capability_has_word(c.index, position, w)) return true;
        }
    }
    return false;
}

// A doubt the person states ("I don't remember whether rows are map or
// reference", "unsure if the angle is the zenith"): the place after its
// word of knowing when what it doubts may change the answer.
std::optional<std::size_t> stated_doubt(const ValueReaderState& s, const ReaderContext& c, std::size_t position,
                                        std::size_t at, std::string_view word, const Negation& n) {
    if (in(kDoubting, word)) return doubts_the_field(s, c, position, at + 1) ? std::optional(at + 1) : std::nullopt;
    if (n.scope.empty()) return std::nullopt;
    const std::size_t head = n.scope.front();
    if (!in(kKnowing, without_apostrophes(c.tokens[head].lower))) return std::nullopt;
    return doubts_the_field(s, c, position, head + 1) ? std::optional(head + 1) : std::nullopt;
}

// "The drawing has no scale on it ... what scale is it?": the result the
// question asks for, said to be missing, is why it asks. Only "no" before
// the asked result's own word, with no other word of the capability in its
// scope ("no scale factor" may name another thing).
bool says_the_asked_result_is_missing(const ReaderContext& c, std::size_t position, std::string_view word,
                                      const Negation& n) {
    if (word != "no" || n.words.empty()) return false;
    const std::optional<std::string> target = find_target_output(c.procedure, c.tokens);
    if (!target) return false;
    const auto out = std::find_if(c.procedure.outputs.begin(), c.procedure.outputs.end(),
                                  [&](const ProcedureOutput& o) { return o.symbol == *target; });
    if (out == c.procedure.outputs.end()) return false;
    WordSet result;
    insert_content_words(result, reader_text(*out));
    result.insert(normalize_word(uni_lower(out->symbol)));
    if (!result.count(n.words.front())) return false;
    return std::none_of(n.words.begin() + 1, n.words.end(), [&](const std::string& w) {
        return !result.count(w) && capability_has_word(c.index, position, w);
    });
}

// "Quick one, if you don't mind: ...": the person's or the reader's own
// verb negated, by itself up to a mark, with the person or the reader as
// its subject. It is said of the asking, and negates nothing of the
// problem; one that hands the negation on ("I don't trust the last
// value", "don't use the sphere") or names the capability's words is not so.
bool negates_own_talk(const ReaderContext& c, std::size_t position, std::size_t at, const Negation& n) {
    if (at == 0 || n.scope.size() != 1 || n.words.size() != 1) return false;
    if (!one_of(c.tokens[at - 1].lower, {"you", "i", "we"})) return false;
    const std::size_t verb = n.scope.front();
    if (verb != at + 1 || (verb + 1 < c.tokens.size() && c.tokens[verb + 1].kind == TokenKind::Word)) return false;
    const std::string w = without_apostrophes(c.tokens[verb].lower);
    if (in(kPassingVerbs, w) || in(kKnowing, w)) return false;
    return position >= c.index.capabilities.size() || !capability_has_word(c.index, position, n.words.front());
}

void mark_read(ValueReaderState& s, std::size_t i, TokenUse use) {
    if (!s.used[i]) s.used[i] = use;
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
    if (position < c.index.capabilities.size()) {
        if (std::optional<std::string> hedge = stated_hedge(s, c, position)) {
            s.negation_doubt = std::move(*hedge);
            return;
        }
    }
    for (std::size_t i = 0; i < c.tokens.size(); ++i) {
        const Token& t = c.tokens[i];
        // a word of a formula or a legend the question writes out ("going
        // clockwise", "(1 = neighbours, 0 = not)") is read with it
        if (t.kind != TokenKind::Word || s.formula[i] || legend[i]) continue;
        // a negation read with the leaving out it turns ("never drop D")
        if (s.used[i].use == TokenUse::Exclusion) continue;
        for (const std::string& piece : split_text(t.lower, '-')) {
            const std::string w = without_apostrophes(piece);
            if (in(kDoubting, w) && position < c.index.capabilities.size() &&
                stated_doubt(s, c, position, i, w, Negation{}).has_value()) {
                s.negation_doubt = "the question states a doubt ('" + t.lower + "') about what follows it";
                return;
            }
            if (in(kUnread, w)) {
                if (rotation_agrees(c, i, w)) continue;
                s.negation_doubt = unread_negation(w);
                return;
            }
            if (!in(kNegations, w)) continue;
            if (position < c.index.capabilities.size() && is_story_tag(c, position, i)) {
                mark_read(s, i, TokenUse::Convention);
                continue;
            }
            Negation n = read_scope(c.tokens, i, w);
            if (n.words.empty()) {
                // "No. 4" negates nothing; "can't have 30 %" negates what this reader cannot tell
                const bool numbering = i + 1 < c.tokens.size() && c.tokens[i + 1].text == ".";
                if (numbering) continue;
                s.negation_doubt = unread_negation(w);
                return;
            }
            if (negates_own_talk(c, position, i, n)) {
                mark_read(s, i, TokenUse::Convention);
                continue;
            }
            if (position < c.index.capabilities.size() && stated_doubt(s, c, position, i, w, n).has_value()) {
                s.negation_doubt = "the question states a doubt ('" + t.lower + " " + c.tokens[n.scope.front()].lower +
                                   "') about what follows it";
                return;
            }
            if (const ProcedureInput* choice = negated_choice(c.procedure, n)) {
                auto filled = s.filled.find(choice->symbol);
                if (filled == s.filled.end()) {
                    s.filled.insert_or_assign(choice->symbol, InputValue::text("none"));
                    for (std::size_t j : n.scope) { s.negated[j] = true; s.used[j] = TokenUse::Choice; }
                    continue;
                }
            }
            std::vector<const ProcedureInput*> defaults = negated_defaults(c.procedure, n);
            if (!defaults.empty()) {
                for (const ProcedureInput* in : defaults) s.at_default.insert(in->symbol);
                mark_read(s, i, TokenUse::Input);
                continue;
            }
            if (states_the_negation(c.procedure, n) || read_agreeing_negation(s, c, i, n.scope, n.words)) {
                mark_read(s, i, TokenUse::Convention);
                continue;
            }
            if (position < c.index.capabilities.size() && says_the_asked_result_is_missing(c, position, w, n)) {
                mark_read(s, i, TokenUse::Convention);
                continue;
            }
            if (position < c.index.capabilities.size() && negates_the_field(s, c, position, i, w, n)) {
                s.negation_doubt = unread_negation(w);
                return;
            }
            // a negation of none of the capability's words is the asker's
            // own story, unless it leaves something out: what it leaves out
            // is then not read, and the reading's last check says so
            if (!meaning_word_at(c.tokens, i, FieldKind::Exclusion)) mark_read(s, i, TokenUse::Convention);
        }
    }
}

}  // namespace qv

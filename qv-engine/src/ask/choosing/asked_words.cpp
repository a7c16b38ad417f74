// The asked words against a capability and the question: what a word labels
// (a read input, a stated value, the capability's name), the things the
// question states, yes-or-no clauses, and a thing asked of a place or of
// another capability.
#include "qv-engine/src/ask/choosing/asked_words.hpp"

#include <algorithm>

#include "qv-engine/src/ask/choosing/asked_meanings.hpp"
#include "qv-engine/src/ask/choosing/call_arguments.hpp"
#include "qv-engine/src/ask/choosing/counted_results.hpp"
#include "qv-engine/src/ask/choosing/named_results.hpp"
#include "qv-engine/src/ask/choosing/named_variants.hpp"
#include "qv-engine/src/ask/choosing/target_output.hpp"
#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/choosing/word_doubts.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/second_values.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

const ProcedureOutput* output_with_symbol(const Procedure& p, std::string_view symbol) {
    for (const ProcedureOutput& out : p.outputs) {
        if (out.symbol == symbol) return &out;
    }
    return nullptr;
}

// "K" in "Ripley's K", "C" in "Geary's C": a short asked word that the
// capability's own name holds is its name, not a bare symbol.
bool in_capability_name(const Procedure& p, std::string_view word) {
    for (const std::string& w : label_words(p.name)) {
        if (w == word) return true;
    }
    return false;
}

// "y" in "LISA y 14 18 11 ...": an input's symbol whose value the question
// states labels that value; it is not the quantity asked.
bool labels_read_input(const Procedure& p, const std::vector<NamedInput>& read, std::string_view word) {
    for (const ProcedureInput& in : p.inputs) {
        if (uni_lower(in.symbol) != word) continue;
        for (const NamedInput& r : read) {
            if (r.name == in.symbol) return true;
        }
    }
    return false;
}

// "X" in "convert X = 3980581.2 m, ... to latitude": a symbol the question
// gives a value with "=" or ":" is stated there, whichever capability reads it.
bool labels_stated_value(const std::vector<Token>& tokens, std::string_view word) {
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        const std::string& sign = tokens[i + 1].text;
        const TokenKind value = tokens[i + 2].kind;
        if (tokens[i].kind == TokenKind::Word && (sign == "=" || sign == ":") &&
            (value == TokenKind::Number || value == TokenKind::List) && tokens[i].lower == word) {
            return true;
        }
    }
    return false;
}

// "Geary's C for rainfall 120, 135, ...": a word written right before the
// stated values names the data, not a result.
bool names_stated_values(const std::vector<Token>& tokens, std::string_view piece) {
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const TokenKind next = tokens[i + 1].kind;
        if (tokens[i].kind == TokenKind::Word && (next == TokenKind::Number || next == TokenKind::List) &&
            normalize_word(without_apostrophes(tokens[i].lower)) == piece) {
            return true;
        }
    }
    return false;
}

// "latitude" in "Project latitude -20 and longitude 50 ...": a word of an
// input that the question states, written right before a value, labels that
// value; it is not asked.
bool labels_read_input_word(const Procedure& p, const std::vector<NamedInput>& read, const std::vector<Token>& tokens,
                            std::string_view word) {
    bool before_value = false;
    for (std::size_t i = 0; i + 1 < tokens.size() && !before_value; ++i) {
        if (tokens[i].kind != TokenKind::Word || normalize_word(without_apostrophes(tokens[i].lower)) != word) continue;
        std::size_t v = i + 1;
        // the first of a pair of labels before their values: "lat, lon 50 N 5 W", "lat/lon: 40.7, -74.0"
        if (v + 2 < tokens.size() && (tokens[v].text == "," || tokens[v].text == "/" || tokens[v].lower == "and") &&
            tokens[v + 1].kind == TokenKind::Word) {
            v += 2;
        }
        if (v + 1 < tokens.size() && (tokens[v].text == "=" || tokens[v].text == ":")) ++v;
        before_value = v < tokens.size() && (tokens[v].kind == TokenKind::Number || tokens[v].kind == TokenKind::List);
    }
    if (!before_value) return false;
    const std::string full(long_form_of(word));  // "lat" labels a latitude
    for (const ProcedureInput& in : p.inputs) {
        const bool was_read = std::any_of(read.begin(), read.end(), [&](const NamedInput& r) { return r.name == in.symbol; });
        const WordSet words = input_words(in);
        if (was_read && (words.count(std::string(word)) || uni_lower(in.symbol) == word || (!full.empty() && words.count(full)))) {
            return true;
        }
    }
    return false;
}

namespace {

// "Longyearbyen, lat 78.2232": a capitalised name, a comma, colon or bracket
// and a coordinate's label before the value; the position of that value.
std::size_t labelled_value_after_name(const std::vector<Token>& tokens, std::size_t name) {
    const std::u32string cps = code_points(tokens[name].text);
    if (cps.size() < 2 || !uni_is_uppercase(cps[0])) return 0;
    std::size_t v = name + 1;
    if (v + 2 >= tokens.size() || !one_of(tokens[v].text, {",", ":", "("})) return 0;
    // an axis named in any language's words ("latitud", "Breite")
    const std::string& label = tokens[v + 1].lower;
    if (!one_of(label, {"lat", "lon", "long", "x", "y", "easting", "northing"}) &&
        !is_word_of(label, WordClass::Latitude) && !is_word_of(label, WordClass::Longitude)) {
        return 0;
    }
    v += 2;
    if (v < tokens.size() && (tokens[v].text == "=" || tokens[v].text == ":")) ++v;
    return v;
}

}  // namespace

// "latitude" in "convert the latitude 33 deg 51 min S" or "what's that
// latitude": a word written right before a value this reading placed, or
// after "that" or "this", names what the question states; so does a place's
// name before the labelled value of its point ("project Longyearbyen, lat
// 78.2") or before its values in brackets ("Numancia (41.8 N, 2.4 W)").
bool names_stated_thing(const std::vector<Token>& tokens, const TokenMarks& used, bool every_value_placed,
                        std::string_view word) {
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || normalize_word(without_apostrophes(tokens[i].lower)) != word) continue;
        const std::size_t labelled = labelled_value_after_name(tokens, i);
        // "Numancia (41.807 N, 2.444 W)": a word right before the bracketed
        // values of a point names the thing they locate, whatever the word
        const bool bracketed = i + 2 < tokens.size() && tokens[i + 1].text == "(";
        const std::size_t v = labelled && labelled < tokens.size() ? labelled : bracketed ? i + 2 : i + 1;
        if (tokens[v].kind == TokenKind::Number && ((v < used.size() && used[v]) || every_value_placed)) return true;
        if (i > 0 && (tokens[i - 1].lower == "that" || tokens[i - 1].lower == "this")) return true;
    }
    return false;
}

// Whether the letter `w` stands right after an asking word ("what",
// "which") and right before a symbol of one of the capability's results:
// "what r x and y" writes "are" as it sounds.
bool stands_for_the_verb(const Procedure& p, const std::vector<Token>& tokens, const std::string& w) {
    auto result_symbol = [&](const Token& t) {
        return std::any_of(p.outputs.begin(), p.outputs.end(),
                           [&](const ProcedureOutput& out) { return uni_lower(out.symbol) == t.lower; });
    };
    for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
        if (tokens[k].lower != w || (tokens[k - 1].lower != "what" && tokens[k - 1].lower != "which")) continue;
        if (result_symbol(tokens[k + 1]) && !result_symbol(tokens[k])) return true;
    }
    return false;
}

// Whether `letter` is the initial of exactly one result of `p`, by the first
// word of its name or its symbol, and the question writes that word.
bool initial_of_named_result(const Procedure& p, const std::vector<Token>& tokens, std::string_view letter) {
    const ProcedureOutput* named = nullptr;
    std::size_t starting = 0;
    for (const ProcedureOutput& out : p.outputs) {
        const std::vector<std::string> words = content_words(reader_text(out));
        const std::string symbol = normalize_word(uni_lower(out.symbol));
        const std::string first = words.empty() ? symbol : normalize_word(uni_lower(words.front()));
        const bool starts = (!first.empty() && first.substr(0, 1) == letter) || (!symbol.empty() && symbol.substr(0, 1) == letter);
        if (!starts) continue;
        ++starting;
        const bool written = std::any_of(tokens.begin(), tokens.end(), [&](const Token& t) {
            if (t.kind != TokenKind::Word || utf8_length(t.lower) < 4) return false;
            const std::string n = normalize_word(without_apostrophes(t.lower));
            return n == first || n == symbol;
        });
        if (written) named = &out;
    }
    return starting == 1 && named != nullptr;
}

// "Soil Au anomaly check, mean Au (ppb) of 7 lines: L1 18, ...": a word the
// question writes again as the name of its data, with the data's unit or
// label alone in a bracket after it ("Au (ppb)"), names what the values are
// of, no symbol asked; only where every value of the question is placed.
bool names_measured_data(const std::vector<Token>& tokens, bool every_value_placed, std::string_view word) {
    if (!every_value_placed) return false;
    std::size_t seen = 0;
    bool headed = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || normalize_word(without_apostrophes(tokens[i].lower)) != word) continue;
        ++seen;
        if (i + 3 >= tokens.size() || tokens[i + 1].text != "(") continue;
        std::size_t close = i + 2;
        while (close < tokens.size() && close < i + 6 && tokens[close].text != ")" &&
               tokens[close].kind != TokenKind::Number && tokens[close].kind != TokenKind::List) {
            ++close;
        }
        if (close > i + 2 && close < tokens.size() && tokens[close].text == ")") headed = true;
    }
    return headed && seen >= 2;
}

// "SF" in "coordinates of SF 0231": the code of an item whose number this
// reading set aside as the item's label names the item, no result.
bool codes_set_aside_label(const std::vector<Token>& tokens, const TokenMarks& used, std::string_view word) {
    for (std::size_t i = 0; i + 1 < tokens.size() && i + 1 < used.size(); ++i) {
        if (tokens[i].kind == TokenKind::Word && tokens[i].lower == word && tokens[i + 1].kind == TokenKind::Number &&
            used[i + 1].use == TokenUse::SetAside) {
            return true;
        }
    }
    return false;
}

// The question gives this input a value (it is not left to a convention).
bool states_input(const CandidateReading& r, std::string_view symbol) {
    const bool read = std::any_of(r.inputs.begin(), r.inputs.end(), [&](const NamedInput& i) { return i.name == symbol; });
    const bool assumed =
        std::any_of(r.assumed.begin(), r.assumed.end(), [&](const AssumedInput& a) { return a.symbol == symbol; });
    return read && !assumed;
}

// The capabilities with a result of this symbol (lat of an inverse projection).
std::vector<std::string> capabilities_giving(const ModelPack& pack, std::string_view symbol) {
    std::vector<std::string> keys;
    for (const Procedure& p : pack.procedures) {
        const bool gives = std::any_of(p.outputs.begin(), p.outputs.end(),
                                       [&](const ProcedureOutput& out) { return out.symbol == symbol; });
        if (gives) keys.push_back(p.key);
    }
    return keys;
}

bool stop_or_dataset(std::string_view w) { return is_stop_word(w) || is_dataset_word(w); }

// "north" in "North polar stereographic ...": the value the question gives
// one of the capability's choices states that choice; it is not asked.
bool states_a_choice(const Procedure& p, const CandidateReading& r, std::string_view word) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "choice" || !states_input(r, in.symbol)) continue;
        for (const NamedInput& read : r.inputs) {
            if (read.name == in.symbol && read.value.kind() == InputValue::Kind::Text &&
                uni_lower(read.value.as_text()) == word) {
                return true;
            }
        }
    }
    return false;
}

// A question that names the capability itself ("Join counts: y = ..., W =
// ...", "the weighted mean centre of ...", "LISA y ...") and none of its
// results asks for the whole answer, headed by the main result: at least two
// words of the capability's name (all of them when it has fewer), or one of
// its keywords of two words or more, or written in capitals (LISA, SDE).
bool names_capability(const Procedure& p, const std::vector<Token>& tokens) {
    WordSet question;
    for (const std::string& w : question_words(tokens)) question.insert(normalize_word(w));
    WordSet name;
    insert_content_words(name, p.name);
    std::size_t shared = count_shared_words(name, question);
    if (shared > 0 && shared >= std::min<std::size_t>(2, name.size())) return true;
    for (const std::string& k : p.keywords) {
        WordSet words;
        insert_content_words(words, k);
        bool capitals = k.size() >= 2 && std::all_of(k.begin(), k.end(), [](char ch) {
            return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        });
        if ((words.size() >= 2 || capitals) && count_shared_words(words, question) == words.size()) return true;
    }
    return false;
}

// "Is this corner too rough ...?", "Do the cases line up ...?": the asking
// clause is a question answered yes or no, which names no result.
bool asks_yes_or_no(const std::vector<Token>& tokens, std::size_t verb, std::size_t clause_end) {
    static constexpr std::string_view kOpeners[] = {"is", "are", "was", "were", "do", "does", "did", "can",
                                                    "could", "will", "would", "should", "has", "have"};
    if (verb >= tokens.size() || clause_end >= tokens.size() || tokens[clause_end].text != "?") return false;
    if (verb > 0 && !is_sentence_mark(tokens[verb - 1])) return false;
    return std::find(std::begin(kOpeners), std::end(kOpeners), tokens[verb].lower) != std::end(kOpeners);
}

namespace {

struct YesOrNoWord {
    std::string_view word;
    std::string_view topic;  // the phrase of a capability's name or keywords that answers it
};

// What a yes-or-no question asks in its own words, and the topic whose
// statistic answers it: "are the deaths clustered?" asks about spatial
// autocorrelation, "does x go with y?" about spatial cross-correlation.
constexpr YesOrNoWord kYesOrNoWords[] = {
    {"clustered", "spatial autocorrelation"},  {"clumped", "spatial autocorrelation"},
    {"dispersed", "spatial autocorrelation"},  {"related", "spatial cross-correlation"},
    {"correlated", "spatial cross-correlation"}, {"associated", "spatial cross-correlation"},
};

std::string lower_name_and_keywords(const Procedure& p) {
    std::string text = uni_lower(p.name);
    for (const std::string& k : p.keywords) text += " | " + uni_lower(k);
    return text;
}

// Whether the word at `i` ("clustered", "go with") asks what a topic of
// this capability's name or keywords answers.
bool asks_own_topic(const Procedure& p, const std::vector<Token>& tokens, std::size_t i) {
    std::string_view topic;
    for (const YesOrNoWord& y : kYesOrNoWords) {
        if (tokens[i].lower == y.word) topic = y.topic;
    }
    if (topic.empty() && one_of(tokens[i].lower, {"go", "goes"}) && i + 1 < tokens.size() &&
        one_of(tokens[i + 1].lower, {"with", "together"})) {
        topic = "spatial cross-correlation";
    }
    return !topic.empty() && lower_name_and_keywords(p).find(topic) != std::string::npos;
}

}  // namespace

// The yes-or-no clause asks about a result of this capability in everyday
// words ("too rough": its ruggedness) or its own, and no word of it names
// another capability that could hold the lists read ("clustered" beside a
// mean centre): "is it significant?" asks what a mean centre does not give.
bool yes_or_no_asks_own_result(const ValueReaderState& s, const ReaderContext& c, std::size_t verb,
                               std::size_t clause_end) {
    const ProcedureOutput* out = s.candidate.target ? output_with_symbol(c.procedure, *s.candidate.target) : nullptr;
    WordSet result_words;
    if (out) insert_content_words(result_words, reader_text(*out));
    bool own = false;
    for (std::size_t i = verb + 1; i < clause_end && i < c.tokens.size(); ++i) {
        if (c.tokens[i].kind != TokenKind::Word) continue;
        // the question's own word for what this capability's statistic
        // tells, beside its name, asks for it whatever other words it shares
        if (asks_own_topic(c.procedure, c.tokens, i)) {
            own = true;
            continue;
        }
        for (const std::string& piece : hyphen_parts(c.tokens[i].lower)) {
            const std::string w = normalize_word(without_apostrophes(piece));
            if (stop_or_dataset(w)) continue;
            if (word_argues_for_a_rival(c, s.specific_word_threshold, w, &s.candidate.inputs)) return false;
            own = own || result_words.count(w) || everyday_result_word(c.procedure, w).has_value();
        }
    }
    return own;
}

namespace {

// Words that all name this capability (its name or keywords), one of them
// few capabilities share: "standard deviational ellipse", "great circle".
bool all_name_capability(const ReaderContext& c, float threshold, const std::vector<std::string>& words) {
    WordSet own;
    insert_content_words(own, c.procedure.name);
    for (const std::string& k : c.procedure.keywords) insert_content_words(own, k);
    bool specific = false;
    std::size_t said = 0;
    for (const std::string& word : words) {
        for (const std::string& piece : hyphen_parts(word)) {
            if (stop_or_dataset(piece)) continue;
            if (!own.count(piece)) return false;
            ++said;
            const std::optional<float> weight = index_word_weight(c.index, piece);
            specific = specific || (weight && *weight >= threshold);
        }
    }
    return said > 0 && specific;
}

}  // namespace

// The asked word `w` is the head noun of a phrase that asks it of this
// capability by name ("Eccentricity of the standard deviational ellipse"),
// and the question names none of its results elsewhere. A compound of the
// name ("sinusoidal coordinates", "closest facility analysis") is no such
// phrase.
bool asked_of_named_capability(const ReaderContext& c, float threshold, const CandidateReading& r,
                               const NamePhrase& asked, const std::string& w) {
    if (asked.head.empty() || normalize_word(asked.head.back()) != w || utf8_length(w) < 3) return false;
    WordSet question;
    for (const std::string& q : question_words(c.tokens)) question.insert(normalize_word(q));
    if (!named_result_words(c.pack, r, question).empty()) return false;
    // (or by every word of its name: "the forward azimuth at the destination")
    for (const ProcedureOutput& out : c.procedure.outputs) {
        const std::vector<Token> meaning = tokenize_text(out.meaning);
        const std::vector<std::string> head = read_name_phrase(meaning, 0, meaning.size()).head;
        if (head.size() >= 2 && std::all_of(head.begin(), head.end(), [&](const std::string& h) {
                return question.count(normalize_word(h)) != 0;
            })) {
            return false;
        }
    }
    return all_name_capability(c, threshold, asked.qualifier);
}

// The asked word `w` is the noun that ends the asked phrase's head, asked
// of a thing ("the kiglash of the point ..."), and no capability uses it.
// (A word that asks of nothing, "how good", "which way", "sorry", may be
// the person's own, and so may one that picks among things, "the longest
// of those times".)
bool heads_unknown_asked_word(const ReaderContext& c, const NamePhrase& asked, const std::string& w) {
    if (asked.head.empty() || normalize_word(without_apostrophes(uni_lower(asked.head.back()))) != w) return false;
    if (utf8_length(w) < 3 || stop_or_dataset(w)) return false;
    for (const std::string& piece : hyphen_parts(w)) {
        if (index_word_weight(c.index, piece)) return false;
    }
    const std::vector<Token>& t = c.tokens;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i].kind != TokenKind::Word || normalize_word(without_apostrophes(t[i].lower)) != w || t[i + 1].lower != "of") {
            continue;
        }
        if (i + 2 < t.size() && one_of(t[i + 2].lower, {"those", "these", "them", "all"})) return false;
        return true;
    }
    return false;
}

// The thing the asked phrase's result is of ("vertex" of "latitude of the
// vertex of the great circle"), where the target is of another thing
// ("latitude of the midpoint") that the question never writes, this
// capability knows no word of it, and what follows it names this
// capability; nothing otherwise.
std::optional<std::string> thing_asked_in_place(const ReaderContext& c, float threshold, const CandidateReading& r,
                                                const NamePhrase& asked, const WordSet& vocabulary) {
    if (!r.target || asked.head.empty() || asked.qualifier.empty()) return std::nullopt;
    // "the vertex (northernmost point) of the great circle": an aside after
    // the thing leaves what it is of after the bracket
    std::vector<std::string> after_aside;
    if (asked.qualifier.size() == 1) {
        const std::vector<Token>& t = c.tokens;
        for (std::size_t k = 0; k + 1 < t.size() && after_aside.empty(); ++k) {
            if (t[k].lower != asked.qualifier.front() || t[k + 1].text != "(") continue;
            std::size_t close = k + 2;
            while (close < t.size() && t[close].text != ")" && close < k + 10) ++close;
            if (close + 1 >= t.size() || t[close].text != ")" || t[close + 1].lower != "of") break;
            for (std::size_t j = close + 2; j < t.size() && t[j].kind == TokenKind::Word; ++j) {
                after_aside.push_back(without_apostrophes(t[j].lower));
            }
        }
        if (after_aside.empty()) return std::nullopt;
    }
    const ProcedureOutput* out = output_with_symbol(c.procedure, *r.target);
    if (!out) return std::nullopt;
    const std::vector<Token> meaning = tokenize_text(out->meaning);
    const NamePhrase own = read_name_phrase(meaning, 0, meaning.size());
    WordSet of;
    for (const std::string& w : own.qualifier) {
        for (const std::string& piece : hyphen_parts(w)) {
            if (!stop_or_dataset(piece)) of.insert(piece);
        }
    }
    if (of.empty()) return std::nullopt;
    WordSet question;
    for (const std::string& w : question_words(c.tokens)) question.insert(normalize_word(w));
    if (count_shared_words(of, question) > 0) return std::nullopt;
    // the asked result is the target's by its head ("latitude")
    WordSet head;
    for (const std::string& w : own.head) head.insert(normalize_word(w));
    if (!head.count(normalize_word(asked.head.back()))) return std::nullopt;
    const std::vector<std::string> pieces = hyphen_parts(asked.qualifier.front());
    if (pieces.empty() || std::any_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
            return stop_or_dataset(piece) || vocabulary.count(piece) || names_stated_values(c.tokens, piece);
        })) {
        return std::nullopt;
    }
    const std::vector<std::string> rest =
        after_aside.empty() ? std::vector<std::string>(asked.qualifier.begin() + 1, asked.qualifier.end()) : after_aside;
    if (!all_name_capability(c, threshold, rest)) return std::nullopt;
    return normalize_word(asked.qualifier.front());
}

// A question with no asking verb is read from its first phrase, which may
// be only a heading ("Homework: ...", "Dam crest at ...", "Ferry flight,
// ..."). Where the question names this capability's result elsewhere and
// that phrase shares no word with it, a word of the phrase that no
// capability uses names no result anyone computes: the phrase is context
// from that word on. One beside the result's own words ("UTM zone and
// timezone") is asked.
// Whether the capability reads items of a list (points, values, edges) that
// a word of the person's may name ("which clinic").
bool reads_items(const Procedure& p) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [](const ProcedureInput& in) {
        return in.type == "vector" || in.type == "matrix" || in.type == "edges";
    });
}

// "time zone" of a UTM zone: the asked word stands before a word of this
// capability's results, and is a word of other capabilities ("travel
// time"), none of which gives a result of that word either ("geodetic
// latitude" is a latitude): the two ask a thing no capability gives.
bool names_another_result_of(const ReaderContext& c, const std::vector<std::string>& head, const std::string& word) {
    // ("the drone's latitude": an owner, no kind of result)
    if (std::any_of(c.tokens.begin(), c.tokens.end(), [&](const Token& t) {
            return t.lower.size() > word.size() && without_apostrophes(t.lower) == without_apostrophes(word) &&
                   (t.lower.ends_with("'s") || t.lower.ends_with("\u2019s"));
        })) {
        return false;
    }
    const auto at = std::find(head.begin(), head.end(), word);
    // (the word right before the head's last word, its noun)
    if (at == head.end() || at + 2 != head.end()) return false;
    // (a word of a result's meaning: a symbol, "lat", may follow any word)
    WordSet own;
    for (const ProcedureOutput& out : c.procedure.outputs) insert_content_words(own, out.meaning);
    const std::string next = normalize_word(*(at + 1));
    if (!own.count(next)) return false;
    const std::string w = normalize_word(word);
    // the nouns that end the phrases of a text ("travel time" of "network
    // distance or travel time"), not the words that describe them ("true scale")
    auto insert_nouns = [](WordSet& nouns, std::string_view text) {
        std::string last;
        for (const Token& t : tokenize_text(text)) {
            const bool ends = t.kind == TokenKind::Symbol || one_of(t.lower, {"or", "and", "of", "in", "at", "for", "with"});
            if (ends) {
                if (!last.empty()) nouns.insert(normalize_word(last));
                last.clear();
            } else if (t.kind == TokenKind::Word && !is_stop_word(t.lower)) {
                last = t.lower;
            }
        }
        if (!last.empty()) nouns.insert(normalize_word(last));
    };
    bool used = false;
    for (const Procedure& other : c.pack.procedures) {
        if (other.key == c.procedure.key) continue;
        WordSet nouns, results;
        insert_nouns(nouns, other.name);
        for (const std::string& k : other.keywords) insert_nouns(nouns, k);
        for (const ProcedureInput& in : other.inputs) insert_nouns(nouns, in.meaning);
        for (const ProcedureOutput& out : other.outputs) {
            insert_nouns(nouns, out.meaning);
            insert_content_words(results, out.meaning);
            insert_symbol_pieces(results, out.symbol);
            results.insert(normalize_word(uni_lower(out.symbol)));
        }
        if (!nouns.count(w)) continue;
        if (results.count(next)) return false;
        used = true;
    }
    return used;
}

bool heads_context(const AskIndex& index, const CandidateReading& r, std::string_view word, bool opened_by_verb,
                   bool head_names_target) {
    if (!r.target || opened_by_verb || head_names_target) return false;
    for (const std::string& piece : hyphen_parts(word)) {
        if (index_word_weight(index, piece)) return false;
    }
    return true;
}

// "Which two sites minimise the total distance, and what is that total?",
// "which nodes are within 10 min, how many, ...": where the last asking
// clause names nothing of its own, the one before it in the same sentence
// names what is asked.
NamePhrase earlier_asked_phrase(const std::vector<Token>& tokens, std::size_t verb) {
    for (std::size_t i = verb; i-- > 0;) {
        if (is_sentence_mark(tokens[i])) break;
        if (!opens_asked_phrase(tokens, i)) continue;
        NamePhrase phrase = read_name_phrase(tokens, i + 1, verb);
        if (!phrase.head.empty()) return phrase;
    }
    return {};
}

}  // namespace qv

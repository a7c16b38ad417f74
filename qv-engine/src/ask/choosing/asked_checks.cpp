// The output a reading answers, how well the asked words fit it, and the
// doubts when the asked words point elsewhere.
#include "qv-engine/src/ask/choosing/asked_checks.hpp"
#include "qv-engine/src/ask/choosing/asked_how_names.hpp"
#include "qv-engine/src/ask/choosing/asked_meanings.hpp"

#include "qv-engine/src/ask/choosing/call_arguments.hpp"
#include "qv-engine/src/ask/choosing/counted_results.hpp"
#include "qv-engine/src/ask/choosing/named_results.hpp"
#include "qv-engine/src/ask/choosing/word_doubts.hpp"

#include <algorithm>

#include "qv-engine/src/ask/choosing/named_variants.hpp"
#include "qv-engine/src/ask/choosing/target_output.hpp"
#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/second_values.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

constexpr float kPrimaryBonus = 1.5f;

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

// "Longyearbyen, lat 78.2232": a capitalised name, a comma, colon or bracket
// and a coordinate's label before the value; the position of that value.
std::size_t labelled_value_after_name(const std::vector<Token>& tokens, std::size_t name) {
    const std::u32string cps = code_points(tokens[name].text);
    if (cps.size() < 2 || !uni_is_uppercase(cps[0])) return 0;
    std::size_t v = name + 1;
    if (v + 2 >= tokens.size() || !one_of(tokens[v].text, {",", ":", "("})) return 0;
    if (!one_of(tokens[v + 1].lower, {"lat", "latitude", "lon", "long", "longitude", "x", "y", "easting", "northing"})) {
        return 0;
    }
    v += 2;
    if (v < tokens.size() && (tokens[v].text == "=" || tokens[v].text == ":")) ++v;
    return v;
}

// "latitude" in "convert the latitude 33 deg 51 min S" or "what's that
// latitude": a word written right before a value this reading placed, or
// after "that" or "this", names what the question states; so does a place's
// name before the labelled value of its point ("project Longyearbyen, lat 78.2").
bool names_stated_thing(const std::vector<Token>& tokens, const TokenMarks& used, bool every_value_placed,
                        std::string_view word) {
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || normalize_word(without_apostrophes(tokens[i].lower)) != word) continue;
        const std::size_t labelled = labelled_value_after_name(tokens, i);
        const std::size_t v = labelled && labelled < tokens.size() ? labelled : i + 1;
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

bool names_own_way(const ReaderContext& c, float threshold);

bool takes_input(const Procedure& p, std::string_view symbol) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) { return in.symbol == symbol; });
}

bool gives_output(const Procedure& p, std::string_view symbol) {
    return std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& o) { return o.symbol == symbol; });
}

// "... and sails 35 km along the geodesic. Where is it now?", "Where should
// it be?": a question that asks only "where", of a capability that moves a
// point by a distance in a direction, asks for the point it reaches.
bool asks_where_after_move(const ReaderContext& c, const CandidateReading& r, float threshold) {
    static constexpr std::string_view kFillers[] = {
        "is", "are", "was", "were", "does", "do", "did", "will", "would", "should", "shall", "can", "could", "might",
        "must", "be", "it", "they", "we", "i", "you", "he", "she", "now", "then", "exactly", "precisely", "roughly",
        "approximately"};
    // the question's last sentence, "where" and the fillers around its subject
    const std::vector<Token>& tokens = c.tokens;
    if (tokens.size() < 2 || tokens.back().text != "?") return false;
    const std::size_t mark = tokens.size() - 1;
    std::size_t start = mark;
    // (or its last clause after a comma: "If I travel ..., where do I end up?")
    while (start > 0 && !is_sentence_mark(tokens[start - 1]) && !(tokens[start - 1].text == "," && tokens[start].lower == "where")) {
        --start;
    }
    if (start == 0 || tokens[start].lower != "where") return false;
    // "where do I end up", "where will we arrive": the verb of arriving closes it
    std::size_t last = mark;
    if (last >= start + 3 && tokens[last - 1].lower == "up" && one_of(tokens[last - 2].lower, {"end", "ends", "wind", "winds"})) {
        last -= 2;
    } else if (last >= start + 2 && one_of(tokens[last - 1].lower, {"arrive", "arrives", "land", "lands", "finish", "finishes"})) {
        last -= 1;
    }
    for (std::size_t i = start + 1; i < last; ++i) {
        if (tokens[i].kind != TokenKind::Word ||
            std::find(std::begin(kFillers), std::end(kFillers), tokens[i].lower) == std::end(kFillers)) {
            return false;
        }
    }
    const Procedure& p = c.procedure;
    auto takes = [&](std::string_view symbol) { return takes_input(p, symbol); };
    auto gives = [&](std::string_view symbol) { return gives_output(p, symbol); };
    const bool moves = takes("lat1") && takes("lon1") && takes("distance") && (takes("azimuth") || takes("bearing"));
    if (!moves || !gives("lat2") || !gives("lon2") || !r.target || *r.target != "lat2") return false;
    // "where" tells no way of moving from another: the question must say
    // this one's by a specific word of its name that no capability reading
    // the same inputs has ("geodesic", "rhumb")
    return names_own_way(c, threshold);
}

// "... azimuthal equidistant, WGS84: where does the Moscow site (55.7558 N,
// 37.6173 E) plot?": a last clause that asks where a point plots, falls,
// lands or ends up (on the map), of a capability that projects a latitude
// and longitude to x and y, asks for the projected point. As with a move,
// the question names the projection by a word no rival reading the same
// inputs has.
bool asks_where_on_map(const ReaderContext& c, const CandidateReading& r, float threshold) {
    static constexpr std::string_view kAsking[] = {"does", "do", "did", "will", "would", "should", "shall", "can", "could", "might"};
    static constexpr std::string_view kPlots[] = {"plot", "fall", "land", "sit", "lie", "appear", "go"};
    static constexpr std::string_view kMaps[] = {"map", "chart", "projection", "plane", "sheet", "grid", "plot", "it"};
    const std::vector<Token>& tokens = c.tokens;
    if (tokens.size() < 4 || tokens.back().text != "?") return false;
    std::size_t end = tokens.size() - 1;
    // "... plot, x and y in metres?", "... plot (x, y)?": the results it
    // gives, named by their symbols after the verb, with their unit
    {
        const Procedure& p = c.procedure;
        std::size_t k = end;
        bool names = false;
        while (k > 0) {
            const Token& t = tokens[k - 1];
            const bool symbol = t.kind == TokenKind::Word && gives_output(p, t.text);
            const bool joins = one_of(t.text, {",", "(", ")"}) || one_of(t.lower, {"and", "in"}) ||
                               (t.kind == TokenKind::Word && !symbol && k >= 2 && read_unit_tokens(tokens, k - 2));
            if (!symbol && !joins) break;
            names = names || symbol;
            --k;
        }
        if (names) end = k;
    }
    // "... on the map", "... on our chart", "... in the projection"
    if (end >= 2 && tokens[end - 1].kind == TokenKind::Word &&
        std::find(std::begin(kMaps), std::end(kMaps), tokens[end - 1].lower) != std::end(kMaps)) {
        std::size_t k = end - 1;
        if (k > 0 && one_of(tokens[k - 1].lower, {"the", "our", "this", "that", "my", "your", "a"})) --k;
        if (k > 0 && one_of(tokens[k - 1].lower, {"on", "in"})) end = k - 1;
    }
    if (end < 3) return false;
    std::size_t verb = end - 1;
    if (tokens[verb].lower == "up" && one_of(tokens[verb - 1].lower, {"end", "ends", "wind"})) --verb;
    else if (std::find(std::begin(kPlots), std::end(kPlots), tokens[verb].lower) == std::end(kPlots)) return false;
    // "where does <the point> plot": the asking word, a subject, the verb
    std::size_t where = verb;
    while (where > 0 && !is_sentence_mark(tokens[where - 1]) && tokens[where - 1].lower != "where") --where;
    if (where < 1 || tokens[where - 1].lower != "where" || where + 1 >= verb) return false;
    if (std::find(std::begin(kAsking), std::end(kAsking), tokens[where].lower) == std::end(kAsking)) return false;
    const std::size_t opening = where - 1;
    if (opening > 0 && !is_sentence_mark(tokens[opening - 1]) && tokens[opening - 1].text != ":" &&
        tokens[opening - 1].text != ",") {
        return false;
    }
    const Procedure& p = c.procedure;
    auto takes = [&](std::string_view symbol) { return takes_input(p, symbol); };
    auto gives = [&](std::string_view symbol) { return gives_output(p, symbol); };
    if (!takes("lat") || !takes("lon") || !gives("x") || !gives("y") || !r.target || *r.target != "x") return false;
    return names_own_way(c, threshold);
}

// Whether the question names this capability by a specific word of its
// name that no capability reading the same inputs has in its own.
bool names_own_way(const ReaderContext& c, float threshold) {
    const Procedure& p = c.procedure;
    const std::vector<Token>& tokens = c.tokens;
    WordSet rivals;
    std::vector<std::string> sharing = capabilities_sharing_inputs(c.index, p.inputs);
    for (const std::string& key : sharing) {
        if (key == p.key) continue;
        if (const Procedure* other = find_procedure_by_key(c.pack.procedures, key)) insert_content_words(rivals, other->name);
    }
    WordSet question;
    for (const std::string& w : question_words(tokens)) question.insert(normalize_word(w));
    WordSet own;
    insert_content_words(own, p.name);
    for (const std::string& w : own) {
        const std::optional<float> weight = index_word_weight(c.index, w);
        if (!rivals.count(w) && question.count(w) && weight && *weight >= threshold) return true;
    }
    // "at an azimuth of 135": a word of an input's meaning that no input of
    // a rival says, in any of its words, is this capability's own way to move
    WordSet rival_inputs;
    for (const std::string& key : sharing) {
        if (key == p.key) continue;
        const Procedure* other = find_procedure_by_key(c.pack.procedures, key);
        if (!other) continue;
        for (const std::string& k : other->keywords) insert_content_words(rival_inputs, k);
        for (const ProcedureInput& in : other->inputs) {
            insert_content_words(rival_inputs, in.meaning);
            for (const std::string& row : in.words) insert_content_words(rival_inputs, row);
        }
    }
    WordSet own_inputs;
    for (const ProcedureInput& in : p.inputs) insert_content_words(own_inputs, in.meaning);
    for (const std::string& w : own_inputs) {
        if (utf8_length(w) >= 3 && !rivals.count(w) && !rival_inputs.count(w) && question.count(w) &&
            index_word_weight(c.index, w)) {
            return true;
        }
    }
    return false;
}

// "Give a, b, c and the R-squared": an asking clause whose phrase the
// reader cannot parse still asks for the result it names in its own words.
bool clause_names_target(const ReaderContext& c, const CandidateReading& r, std::size_t verb, std::size_t clause_end) {
    // only a clause opened by an asking verb ("give", "what"): a heading or
    // a story names no result it asks for
    // (the clause starts at the first token only when no verb was found there)
    if (!r.target || (verb == 0 && !opens_asked_phrase(c.tokens, 0))) return false;
    const ProcedureOutput* out = output_with_symbol(c.procedure, *r.target);
    if (!out) return false;
    WordSet words;
    insert_content_words(words, reader_text(*out));
    for (const std::string& piece : split_text(uni_lower(out->symbol), '_')) {
        if (utf8_length(piece) >= 2) words.insert(normalize_word(piece));
    }
    for (std::size_t i = verb; i < clause_end && i < c.tokens.size(); ++i) {
        if (c.tokens[i].kind != TokenKind::Word) continue;
        for (const std::string& piece : hyphen_parts(c.tokens[i].lower)) {
            const std::string w = normalize_word(without_apostrophes(piece));
            if (!is_stop_word(w) && words.count(w)) return true;
        }
    }
    return false;
}

// "I'm a statistician: Moran's I of ...", "It's urgent, but: UTM coordinates
// of ...": a question that opens with a statement about the person and asks
// with no verb names what it asks right after that statement's ":" or ".",
// where that phrase opens with a word of the capability (not "twice the
// distance", whose operation this reading would not weigh).
std::optional<std::size_t> phrase_after_statement(const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    if (tokens.empty() || tokens[0].kind != TokenKind::Word ||
        !is_non_question_opener(contraction_base(tokens[0].lower))) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
        if (tokens[k].kind == TokenKind::Number || tokens[k].kind == TokenKind::List) return std::nullopt;
        if (tokens[k].text != ":" && tokens[k].text != ".") {
            if (is_sentence_mark(tokens[k])) return std::nullopt;
            continue;
        }
        const std::size_t position = capability_position(c.index, c.procedure.key);
        const bool opens_with_own_word =
            tokens[k + 1].kind == TokenKind::Word && position < c.index.capabilities.size() &&
            capability_has_word(c.index, position, normalize_word(without_apostrophes(tokens[k + 1].lower)));
        if (opens_with_own_word) return k + 1;
        return std::nullopt;
    }
    return std::nullopt;
}

// "4,5 cm on a 1:25.000 map - ground distance in km?": a question that asks
// with no verb names what it asks in its closing phrase, after a dash, colon
// or semicolon set apart by spaces, where that phrase holds no value and
// opens with a word of the capability.
std::optional<std::size_t> closing_asked_phrase(const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    if (tokens.size() < 3 || tokens.back().text != "?") return std::nullopt;
    for (std::size_t k = tokens.size() - 1; k-- > 1;) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return std::nullopt;
        if (t.kind != TokenKind::Symbol) continue;
        const bool parts = one_of(t.text, {":", ";", "\u2013", "\u2014"}) ||
                           (t.text == "-" && t.space_before && k + 1 < tokens.size() && tokens[k + 1].space_before);
        if (!parts) {
            if (is_sentence_mark(t)) return std::nullopt;
            continue;
        }
        const std::size_t position = capability_position(c.index, c.procedure.key);
        if (tokens[k + 1].kind == TokenKind::Word && position < c.index.capabilities.size() &&
            capability_has_word(c.index, position, normalize_word(without_apostrophes(tokens[k + 1].lower)))) {
            return k + 1;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

namespace {

// The result a question's closing sentence names when it asks with no verb
// and no question mark, after its statements ("Paris ...; London .... Geodesic
// distance from London to Paris."): a sentence of words alone, no values.
std::optional<std::string> closing_sentence_target(const Procedure& p, const std::vector<Token>& tokens) {
    std::size_t end = tokens.size();
    while (end > 0 && tokens[end - 1].kind == TokenKind::Symbol) {
        if (is_sentence_mark(tokens[end - 1]) && tokens[end - 1].text != ".") return std::nullopt;
        --end;
    }
    std::size_t start = end;
    while (start > 0 && !is_sentence_mark(tokens[start - 1])) --start;
    if (start == 0 || start >= end) return std::nullopt;
    for (std::size_t i = start; i < end; ++i) {
        if (tokens[i].kind == TokenKind::Number || tokens[i].kind == TokenKind::List) return std::nullopt;
    }
    const std::vector<Token> sentence(tokens.begin() + static_cast<std::ptrdiff_t>(start),
                                      tokens.begin() + static_cast<std::ptrdiff_t>(end));
    return find_target_output(p, sentence, true);
}

}  // namespace

namespace {

// Whether some other capability gives a result whose own name holds every
// one of the words ("northing" beside a UTM zone).
bool named_result_of_another(const ReaderContext& c, const std::vector<std::string>& named) {
    for (const Procedure& other : c.pack.procedures) {
        if (other.key == c.procedure.key) continue;
        for (const ProcedureOutput& out : other.outputs) {
            if (match_result(out, named).own == named.size()) return true;
        }
    }
    return false;
}

void read_target_output(ValueReaderState& s, const ReaderContext& c);

}  // namespace

std::vector<std::string> closing_property_words(const std::vector<Token>& tokens, const TokenMarks& used);

namespace {

// "How long is the boundary of ...", "how wide is its swath": the words of
// the thing asked after "how", a word of measure and "is", up to what it is
// of; empty when the asking clause is not so.
std::vector<std::string> property_asked_how(const std::vector<Token>& tokens) {
    for (std::size_t i = 0; i + 4 < tokens.size(); ++i) {
        // "how much fence do I need": an amount of the thing the noun names
        if (tokens[i].lower == "how" && tokens[i + 1].lower == "much" &&
            tokens[i + 2].kind == TokenKind::Word && !is_stop_word(tokens[i + 2].lower) &&
            !is_phrase_break_word(tokens[i + 2].lower) && !parse_unit(tokens[i + 2].text) &&
            !one_of(tokens[i + 3].lower, {"is", "are", "was", "were"}) && tokens[i + 3].kind == TokenKind::Word) {
            return {without_apostrophes(tokens[i + 2].lower)};
        }
        if (tokens[i].lower != "how" || tokens[i + 1].kind != TokenKind::Word ||
            !one_of(tokens[i + 2].lower, {"is", "are", "was", "were"}) ||
            !one_of(tokens[i + 3].lower, {"the", "its", "their"})) {
            continue;
        }
        std::vector<std::string> words;
        for (std::size_t k = i + 4; k < tokens.size() && tokens[k].kind == TokenKind::Word && words.size() < 4; ++k) {
            if (is_stop_word(tokens[k].lower) || is_phrase_break_word(tokens[k].lower)) break;
            words.push_back(without_apostrophes(tokens[k].lower));
        }
        // a property of a thing: "its boundary", "the boundary of ..."
        const std::size_t after = i + 4 + words.size();
        if (tokens[i + 3].lower == "the" && (after >= tokens.size() || tokens[after].lower != "of")) return {};
        return words;
    }
    return {};
}

// The result named by the words, by its own name, or else the one result
// whose known words (its meaning and the words it is asked by) hold them all.
std::optional<std::string> result_known_by(const Procedure& p, const std::vector<std::string>& named) {
    if (named.empty()) return std::nullopt;
    if (std::optional<std::string> own = result_named(p, named)) return own;
    std::optional<std::string> found;
    for (const ProcedureOutput& out : p.outputs) {
        if (match_result(out, named).known != named.size()) continue;
        if (found) return std::nullopt;
        found = out.symbol;
    }
    return found;
}

}  // namespace

// The result a question restricts its answer to ("only the northing") is the
// target, or the reading is refused when this capability does not give it
// and another does; a result the asked phrase names by its own name ("Z
// coordinate", "mean centre") heads the answer over one its words only touch.
namespace {
std::optional<std::size_t> noun_after_aside(const std::vector<Token>& t);
}  // namespace

void check_target_output(ValueReaderState& s, const ReaderContext& c) {
    // "which way does it face", "which way I face when I arrive": a result
    // asked by its meaning heads the answer, or the reading is refused
    if (const MeaningAsked meaning = result_asked_by_meaning(c.procedure, c.tokens); meaning.asked) {
        if (meaning.symbol) {
            read_target_output(s, c);
            std::erase(s.candidate.doubt, std::string(kNoResultNamed));
            std::erase_if(s.candidate.word_doubts, [](const WordDoubt& d) { return d.text == kNoResultNamed; });
            s.candidate.target = meaning.symbol;
            s.candidate.asks_result = true;
            return;
        }
        if (meaning.meant == 0) {
            read_target_output(s, c);
            s.candidate.doubt.push_back(meaning.boundary ? std::string("the question asks for the length round the thing, "
                                                                       "which this capability does not give")
                                                         : std::string("the question asks for a direction") +
                                                               (meaning.at_end ? " at the end of the way" : "") +
                                                               ", which this capability does not give");
            return;
        }
    }
    const RestrictedResult restriction = restricted_result_words(c.tokens);
    const std::vector<std::string> restricted = result_naming_words(restriction.words);
    if (!restricted.empty()) {
        // a result named that no result here holds ("only the W coordinate",
        // "just the geoid undulation" of a UTM zone) is not given by it
        const std::vector<std::string> said = result_naming_words(restriction.said);
        if (restriction.opens && !words_naming_no_result(c.procedure, said).empty()) {
            read_target_output(s, c);
            std::string text;
            for (const std::string& w : restriction.said) text += (text.empty() ? "" : " ") + w;
            s.candidate.doubt.push_back("the question asks only for the " + text +
                                        ", which this capability does not give");
            return;
        }
        std::optional<std::string> named = result_named(c.procedure, restricted);
        if (!named) named = result_named_exactly(c.procedure, restriction.words);
        if (!named && restriction.wide.size() > restriction.words.size()) {
            named = result_named(c.procedure, result_naming_words(restriction.wide));
        }
        if (named) {
            s.candidate.target = std::move(named);
            s.candidate.asks_result = true;
            return;
        }
        if (restriction.opens && named_result_of_another(c, restricted)) {
            read_target_output(s, c);
            std::string said;
            for (const std::string& w : restricted) said += (said.empty() ? "" : " ") + w;
            s.candidate.doubt.push_back("the question asks only for the " + said + ", which this capability does not give");
            return;
        }
    }
    read_target_output(s, c);
    // "How many nodes are within ...": the number of the thing counted heads
    // the answer, whatever the capability's main result (a reading that named
    // no result keeps its doubt: the count says what heads the answer, not
    // which capability answers)
    // ("which nodes" asks the nodes themselves, not their number)
    std::optional<std::string> asked_things = counted_result(c.procedure, c.tokens);
    if (!asked_things) asked_things = listed_result(c.procedure, c.tokens);
    if (asked_things) {
        s.candidate.target = std::move(asked_things);
        return;
    }
    // "Geodesic (WGS84) perimeter of ...": the noun after an aside in the
    // asked phrase, where it is a result's own name, heads the answer
    if (const std::optional<std::size_t> at = noun_after_aside(c.tokens)) {
        const std::vector<std::string> noun = result_naming_words({without_apostrophes(c.tokens[*at].lower)});
        if (const std::optional<std::string> named = result_named(c.procedure, noun);
            named && output_with_symbol(c.procedure, *named) &&
            own_name_holds(*output_with_symbol(c.procedure, *named), noun)) {
            std::erase(s.candidate.doubt, std::string(kNoResultNamed));
            std::erase_if(s.candidate.word_doubts, [](const WordDoubt& d) { return d.text == kNoResultNamed; });
            s.candidate.target = named;
            s.candidate.asks_result = true;
            return;
        }
    }
    // "... How long is its boundary?", "How long is the boundary of ...":
    // the property asked of what the question names is the result that
    // heads the answer
    std::vector<std::string> property = closing_property_words(c.tokens, s.used);
    if (property.empty()) property = property_asked_how(c.tokens);
    if (property.empty()) property = own_result_asked_how(c.procedure, c.tokens);
    if (!property.empty()) {
        std::vector<std::string> said = result_naming_words(property);
        std::optional<std::string> named = result_known_by(c.procedure, said);
        // "its boundary line": a word no result is known by ("line") says
        // what the property is, not which
        if (!named) {
            const std::vector<std::string> unknown = words_naming_no_result(c.procedure, said);
            std::erase_if(said, [&](const std::string& w) { return std::find(unknown.begin(), unknown.end(), w) != unknown.end(); });
            if (!unknown.empty() && !said.empty()) named = result_known_by(c.procedure, said);
        }
        if (named) {
            std::erase(s.candidate.doubt, std::string(kNoResultNamed));
            std::erase_if(s.candidate.word_doubts, [](const WordDoubt& d) { return d.text == kNoResultNamed; });
            s.candidate.target = std::move(named);
            s.candidate.asks_result = true;
            return;
        }
    }
    const std::vector<std::string> asked = result_naming_words(asked_words(c.tokens));

    // the unit it is asked in tells results of one name apart ("the slope
    // in per cent")
    std::vector<std::string> weighed = asked;
    for (std::string& w : result_naming_words(asked_unit_phrase(c.tokens))) weighed.push_back(std::move(w));
    std::optional<std::string> named = result_named(c.procedure, asked);
    if (!named) named = result_named(c.procedure, weighed);
    // a question answered with the main result for naming the capability
    // may name its result in another phrase ("Segregation: exposure index of
    // ..."): the result named there in full heads the answer
    if (!named && (!s.candidate.target || *s.candidate.target == c.procedure.primary)) {
        named = result_named_in_a_phrase(c.procedure, c.tokens);
        if (named) {
            std::erase(s.candidate.doubt, std::string(kNoResultNamed));
            std::erase_if(s.candidate.word_doubts, [](const WordDoubt& d) { return d.text == kNoResultNamed; });
            s.candidate.target = *named;
            return;
        }
    }
    // (a question that names no result of this capability stays so: "UTM
    // coordinates" names no zone, whatever words the two share)
    if (!named || !s.candidate.target || *named == *s.candidate.target) return;
    const ProcedureOutput* chosen = output_with_symbol(c.procedure, *s.candidate.target);
    const ProcedureOutput* by_name = output_with_symbol(c.procedure, *named);
    if (!by_name || (chosen && match_result(*chosen, weighed).own >= match_result(*by_name, weighed).own)) return;
    // the result's own name holds every asked word, or every one that does
    // not name the capability ("Z" of "Z coordinate" of geocentric
    // coordinates); "quadrat test" names the test, not the counts per quadrat
    WordSet name;
    insert_content_words(name, c.procedure.name);
    std::vector<std::string> beyond_name;
    for (const std::string& w : asked) {
        if (!name.count(w)) beyond_name.push_back(w);
    }
    if (!own_name_holds(*by_name, asked) && (beyond_name.empty() || !own_name_holds(*by_name, beyond_name))) return;
    s.candidate.target = *named;
}

namespace {

// "How many km from A to B?", "How many km is one degree of longitude at
// 50° N?": a length asked in a unit of length names the one result of this
// capability measured in length, where it reads no length itself. Where it
// gives several (east, north and up), the main result is meant only when `main_when_several` and that
// result is a length or distance and no other result is named by its symbol
// ("how many km is the radius ..."): a coordinate in metres, an easting, is
// no length of a thing.
std::optional<std::string> length_asked_by_unit(const ReaderContext& c, bool main_when_several) {
    const std::vector<Token>& t = c.tokens;
    const Dimension length = parse_unit("m").unit->dim;
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i].lower != "how" || t[i + 1].lower != "many" || t[i + 2].kind != TokenKind::Word) continue;
        const std::string symbol = unit_word_symbol(t[i + 2].lower);
        const UnitParse unit = parse_unit(symbol.empty() ? t[i + 2].text : symbol);
        if (!unit || !dimension_eq(unit.unit->dim, length)) return std::nullopt;
        // a capability that also reads a length ("how many cm on the map is
        // 5 km at 1:10000") cannot tell by the unit what is asked
        for (const ProcedureInput& in : c.procedure.inputs) {
            const Dimension* d = kind_dimension(c.pack, in.kind);
            if (d && dimension_eq(*d, length)) return std::nullopt;
        }
        std::optional<std::string> found;
        bool several = false;
        for (const ProcedureOutput& out : c.procedure.outputs) {
            const Dimension* d = kind_dimension(c.pack, out.kind);
            if (!d || !dimension_eq(*d, length)) continue;
            several = several || found.has_value();
            found = out.symbol;
        }
        if (!several) return found;
        if (!main_when_several) return std::nullopt;
        const ProcedureOutput* main = output_with_symbol(c.procedure, c.procedure.primary);
        const Dimension* d = main ? kind_dimension(c.pack, main->kind) : nullptr;
        if (!d || !dimension_eq(*d, length)) return std::nullopt;
        WordSet words;
        insert_content_words(words, reader_text(*main));
        insert_symbol_pieces(words, main->symbol);
        if (!words.count(normalize_word("length")) && !words.count(normalize_word("distance"))) return std::nullopt;
        WordSet question;
        for (const std::string& w : question_words(t)) question.insert(normalize_word(w));
        for (const ProcedureOutput& out : c.procedure.outputs) {
            if (&out == main) continue;
            WordSet pieces;
            insert_symbol_pieces(pieces, out.symbol);
            if (count_shared_words(pieces, question) > 0) return std::nullopt;
        }
        return c.procedure.primary;
    }
    return std::nullopt;
}

void read_target_output(ValueReaderState& s, const ReaderContext& c) {
    BareNameAsks bare = bare_name_asks(c.procedure, c.tokens);
    // the word is a system's name only where a capability gives coordinates
    // in it ("geodesic", "index" name none)
    if (bare == BareNameAsks::NoResult &&
        std::none_of(c.pack.procedures.begin(), c.pack.procedures.end(), [&](const Procedure& other) {
            return bare_name_asks(other, c.tokens) == BareNameAsks::Coordinates;
        })) {
        bare = BareNameAsks::Other;
    }
    if (bare == BareNameAsks::Coordinates) {
        s.candidate.target = c.procedure.primary;
        s.candidate.asks_result = true;
        return;
    }
    if (bare == BareNameAsks::Other) {
        s.candidate.target = find_target_output(c.procedure, c.tokens, true);
        if (!s.candidate.target) s.candidate.target = closing_sentence_target(c.procedure, c.tokens);
    }
    if (!s.candidate.target && bare == BareNameAsks::Other &&
        (names_capability(c.procedure, c.tokens) || asks_by_call(c.procedure, c.text))) {
        s.candidate.target = c.procedure.primary;
        s.candidate.asks_result = true;
        return;
    }
    if (!s.candidate.target) {
        if (std::optional<std::string> length = length_asked_by_unit(c, bare == BareNameAsks::Other)) {
            s.candidate.target = std::move(*length);
            s.candidate.asks_result = true;
            return;
        }
    }
    if (!s.candidate.target) {
        // Answered with the main result when no capability that reads the
        // same inputs reads the question as completely.
        std::vector<std::string> rivals = capabilities_sharing_inputs(c.index, c.procedure.inputs);
        std::erase(rivals, c.procedure.key);
        add_word_doubt(s.candidate, std::string(kNoResultNamed), std::move(rivals));
        return;
    }
    const ProcedureOutput* out = output_with_symbol(c.procedure, *s.candidate.target);
    if (!out) return;
    std::vector<Token> meaning = tokenize_text(reader_text(*out));
    std::vector<std::string> head = read_name_phrase(meaning, 0, meaning.size()).head;
    WordSet question;
    for (const std::string& w : question_words(c.tokens)) question.insert(normalize_word(w));
    std::vector<std::string> modifiers;
    for (std::size_t i = 0; i + 1 < head.size(); ++i) {
        for (std::string& piece : hyphen_parts(head[i])) modifiers.push_back(std::move(piece));
    }
    // a result asked by its own symbol ("-> chi2, p_value") is named in full
    if (question.count(normalize_word(uni_lower(out->symbol)))) return;
    // one asked in everyday words ("how far": the geodesic distance) is named
    // by its kind, its modifiers unsaid
    const std::vector<std::string> asked = target_words(c.tokens);
    if (std::any_of(asked.begin(), asked.end(), [&](const std::string& w) { return everyday_result_word(c.procedure, w); })) {
        return;
    }
    // a question that names the method ("Getis-Ord Gi*", "LISA") names its results
    if (names_own_method(c.tokens, c.procedure.key)) return;
    std::size_t pos = 0;
    if (auto w = first_list_topic_word(modifiers, pos, question)) {
        // a word like any other: it refuses only beside a capability that
        // gives the result it tells apart ("local" G beside the general G)
        add_doubt_of_word(s.candidate, c.index, *w, "the result is the '" + *w + "' one, which the question does not say");
        // a word of this capability's own name names no rival against it
        WordSet own_name;
        insert_content_words(own_name, c.procedure.name);
        if (own_name.count(*w)) s.candidate.word_doubts.back().named.clear();
    }
}

}  // namespace

namespace {

// Whether `w` begins a word of a result's symbol or meaning: "az" of
// azimuth, "el" of elevation.
bool shortens_a_result_word(const Procedure& p, std::string_view w) {
    for (const ProcedureOutput& out : p.outputs) {
        WordSet words;
        insert_content_words(words, reader_text(out));
        insert_symbol_pieces(words, out.symbol);
        for (const std::string& word : words) {
            if (word.size() > w.size() && word.starts_with(w)) return true;
        }
    }
    return false;
}

// Whether the word is written once in the question: a symbol written again
// ("P1 is 50 N 1 W ... from P2 to P1") names a thing the question states.
bool written_once(const std::vector<Token>& tokens, std::string_view w) {
    return std::count_if(tokens.begin(), tokens.end(), [&](const Token& t) { return t.lower == w; }) <= 1;
}

}  // namespace

// A second result asked after the asked phrase's head and "and", in one
// word ("distance and course", "the distance and the course"), as written;
// empty when the head is not followed by one.
std::string coordinated_result(const std::vector<Token>& tokens, std::size_t from, std::size_t clause_end,
                               const std::vector<std::string>& head) {
    if (head.empty()) return {};
    std::size_t i = from;
    while (i < clause_end && i < tokens.size() && without_apostrophes(tokens[i].lower) != head.back()) ++i;
    if (i + 2 >= clause_end || i + 2 >= tokens.size()) return {};
    if (tokens[i + 1].lower != "and" && tokens[i + 1].text != "&") return {};
    std::string noun;
    for (std::size_t k = i + 2; k < clause_end && k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind != TokenKind::Word) break;
        const std::string w = without_apostrophes(t.lower);
        if (noun.empty() && one_of(w, {"the", "a", "an", "its", "their", "the"})) continue;
        if (is_phrase_break_word(w)) break;
        // one word alone names a result of its own; "y coordinates" shares its noun with the head
        if (!noun.empty()) return {};
        noun = t.text;
    }
    return noun;
}

// "... of station 0 and the isochrone polygon as WKT", "UTM zone of ... and
// the EPSG code of the state plane zone?": a phrase of several words after
// "and" and an article or possessive, in the asking clause, that names no
// value (no number follows it) and runs to the clause's end, a colon, or a
// form or qualifier ("as", "of", "in"). "between the route (0,0) ... and the
// as-built (0,2) ..." joins inputs: a value follows the phrase, or
// "between" opens the pair.
struct CoordinatedPhrase {
    std::size_t begin = 0;  // the phrase's words, [begin, end)
    std::size_t end = 0;
    bool found() const { return end > begin; }
};

CoordinatedPhrase coordinated_phrase(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t from,
                                     std::size_t clause_end) {
    const std::size_t end = std::min(clause_end, tokens.size());
    bool between = false;
    for (std::size_t i = from; i + 3 < end; ++i) {
        if (tokens[i].lower == "between") between = true;
        if (tokens[i].lower != "and") continue;
        const bool joins_pair = between;
        between = false;
        if (joins_pair || !one_of(tokens[i + 1].lower, {"the", "its", "their"})) continue;
        std::size_t k = i + 2;
        while (k < end && tokens[k].kind == TokenKind::Word && !(k < used.size() && used[k]) &&
               !is_stop_word(tokens[k].lower) && !is_phrase_break_word(tokens[k].lower) &&
               tokens[k].lower.find_first_of("0123456789") == std::string::npos) {
            ++k;
        }
        if (k < i + 4) continue;  // one word alone is weighed as a coordinated result
        const bool closes = k >= tokens.size() || tokens[k].text == "?" || tokens[k].text == ":" ||
                            one_of(tokens[k].lower, {"as", "of", "in"});
        if (closes) return {i + 2, k};
    }
    return {};
}

// "... - its area?", ": their spread?": a closing question that asks for a
// property of what the question names before, by a possessive; the words
// after it, or empty.
std::vector<std::string> closing_property_words(const std::vector<Token>& tokens, const TokenMarks& used) {
    if (tokens.size() < 4 || tokens.back().text != "?") return {};
    std::size_t start = tokens.size() - 1;
    while (start > 0 && tokens[start - 1].kind == TokenKind::Word) --start;
    if (start == 0 || start + 2 > tokens.size() - 1) return {};
    // "How long is its boundary?", "And what is their spread?": a closing
    // sentence that asks for the possessive's property in words alone
    // ("And the azimuth on arrival?" asks so of the answer's own thing, and
    // so does a last clause of the sentence: "..., and what is the azimuth
    // on arrival?")
    // (", and the longest drive time among those?" is a coordinated result
    // of several words, weighed with the rest)
    std::size_t the = start + 1;
    bool asks_what = false;
    if (the + 2 < tokens.size() && tokens[the].lower == "what" && one_of(tokens[the + 1].lower, {"is", "are", "was", "were"})) {
        the += 2;
        asks_what = true;
    }
    if (tokens[start].lower == "and" && the + 1 < tokens.size() - 1 && tokens[the].lower == "the" &&
        (is_sentence_mark(tokens[start - 1]) || tokens[start - 1].text == ",")) {
        std::vector<std::string> out;
        for (std::size_t k = the + 1; k + 1 < tokens.size(); ++k) {
            if ((k < used.size() && used[k]) || tokens[k].lower.find_first_of("0123456789") != std::string::npos) {
                return {};
            }
            if (is_stop_word(tokens[k].lower) || is_phrase_break_word(tokens[k].lower)) break;
            out.push_back(without_apostrophes(tokens[k].lower));
        }
        if (is_sentence_mark(tokens[start - 1])) return out;
        // after a comma, only a clause that asks ("I go 100 km ..., and what
        // is the azimuth on arrival?") where the sentence asked nothing
        // before: "What is the scale factor ..., and the easting?" and
        // "Azimuth and elevation ..., and the range?" ask both, headed by
        // the first
        std::size_t from = start - 1;
        while (from > 0 && !is_sentence_mark(tokens[from - 1])) --from;
        for (std::size_t k = from; k < start; ++k) {
            if (one_of(tokens[k].lower, {"what", "what's", "whats", "which", "how", "where", "when", "who", "whose"})) return {};
        }
        if (asks_what) return out;
        return {};
    }
    std::size_t own = start;
    while (own < tokens.size() - 1 && !one_of(tokens[own].lower, {"its", "their"})) ++own;
    if (own > start && own + 1 < tokens.size() - 1 && is_sentence_mark(tokens[start - 1]) &&
        tokens.size() - 1 - own <= 4) {
        const std::vector<std::string_view> lead = [&] {
            std::vector<std::string_view> words;
            for (std::size_t k = start; k < own; ++k) words.push_back(tokens[k].lower);
            return words;
        }();
        std::size_t k = lead.size() && lead[0] == "and" ? 1 : 0;
        bool asks = false;
        if (k + 2 == lead.size() && lead[k] == "what" && one_of(lead[k + 1], {"is", "are", "was", "were"})) asks = true;
        if (k + 3 == lead.size() && lead[k] == "how" && one_of(lead[k + 2], {"is", "are", "was", "were"})) asks = true;
        if (asks) start = own;
    }
    if (tokens.size() - 1 - start > 4) return {};
    const Token& mark = tokens[start - 1];
    const bool after_mark =
        (mark.text == "-" && mark.space_before) || mark.text == ":" || mark.text == "\u2013" || mark.text == "\u2014";
    // "... Its circumference?": a sentence of its own
    const bool own_sentence = is_sentence_mark(mark) && !after_mark;
    if (!after_mark && !own_sentence && !(mark.kind == TokenKind::Word && one_of(mark.lower, {"is", "are", "was", "were"}))) {
        return {};
    }
    if (!one_of(tokens[start].lower, {"its", "their"})) return {};
    std::vector<std::string> out;
    for (std::size_t k = start + 1; k + 1 < tokens.size(); ++k) {
        if ((k < used.size() && used[k]) || tokens[k].lower.find_first_of("0123456789") != std::string::npos) return {};
        if (is_stop_word(tokens[k].lower) || is_phrase_break_word(tokens[k].lower)) break;
        out.push_back(without_apostrophes(tokens[k].lower));
    }
    return out;
}

// The words of a closing question after a dash or a colon ("... - alpha?",
// ": cell width?"), up to its first small word; empty when the question does
// not close so, or the closing part opens with a question word or holds a value.
std::vector<std::string> closing_asked_words(const std::vector<Token>& tokens, const TokenMarks& used) {
    if (tokens.size() < 3 || tokens.back().text != "?") return {};
    std::size_t start = tokens.size() - 1;
    while (start > 0 && tokens[start - 1].kind == TokenKind::Word) --start;
    if (start == 0 || start + 1 == tokens.size() || tokens.size() - 1 - start > 4) return {};
    const Token& mark = tokens[start - 1];
    if (!((mark.text == "-" && mark.space_before) || mark.text == ":" || mark.text == "\u2013" || mark.text == "\u2014")) {
        return {};
    }
    if (opens_asked_phrase(tokens, start) || is_non_question_opener(tokens[start].lower)) return {};
    std::vector<std::string> out;
    for (std::size_t k = start; k + 1 < tokens.size(); ++k) {
        // a value written there ("geohash: u09tunquc?") is read as one, not asked
        if ((k < used.size() && used[k]) || tokens[k].lower.find_first_of("0123456789") != std::string::npos) return {};
        if (is_stop_word(tokens[k].lower) || is_phrase_break_word(tokens[k].lower)) break;
        out.push_back(without_apostrophes(tokens[k].lower));
    }
    return out;
}

namespace {

// "Area scale factor of UTM at ...": a word before the noun that ends the
// asked phrase tells which result of that name is asked. Where the noun is
// a word of this capability's results and the word before it is none of
// this capability's words but a word of another capability's result
// ("area"), the result asked is one this capability does not give.
// The noun that ends the name of a result ("area" of "area scale factor: ..."),
// or empty: every reading asks it of every capability's results, so each
// name is read once on each thread and kept.
const std::string& result_noun(std::string_view meaning) {
    constexpr std::size_t kKeptNames = 8192;
    thread_local TextMap<std::string> made;
    std::string_view name = meaning.substr(0, meaning.find_first_of(":(,"));
    if (const auto it = made.find(name); it != made.end()) return it->second;
    if (made.size() >= kKeptNames) made.clear();
    std::vector<std::string> words = result_naming_words(label_words(name));
    return made.emplace(std::string(name), words.empty() ? std::string() : std::move(words.back())).first->second;
}

std::optional<std::string> asked_result_not_given(const ReaderContext& c) {
    const std::vector<std::string> head = result_naming_words(asked_words(c.tokens));
    if (head.size() < 2 || head.size() > 4) return std::nullopt;
    const Procedure& p = c.procedure;
    WordSet results;
    for (const ProcedureOutput& out : p.outputs) insert_content_words(results, reader_text(out));
    if (!results.count(head.back())) return std::nullopt;
    WordSet own;
    insert_content_words(own, p.name);
    insert_content_words(own, p.topic);
    for (const std::string& k : p.keywords) insert_content_words(own, k);
    for (const ProcedureOutput& out : p.outputs) {
        insert_content_words(own, reader_text(out));
        insert_symbol_pieces(own, out.symbol);
        own.insert(normalize_word(uni_lower(out.symbol)));
    }
    for (const ProcedureInput& in : p.inputs) {
        insert_content_words(own, reader_text(in));
        for (const std::string& choice : in.choices) insert_content_words(own, replace_byte(choice, '_', ' '));
    }
    // a word the question writes before its asked phrase names what it spoke of
    const std::size_t verb = question_clause(c.tokens).first;
    WordSet before;
    for (std::size_t i = 0; i < verb && i < c.tokens.size(); ++i) {
        if (c.tokens[i].kind == TokenKind::Word) before.insert(normalize_word(without_apostrophes(c.tokens[i].lower)));
    }
    std::string phrase;
    for (const std::string& w : head) phrase += (phrase.empty() ? "" : " ") + w;
    for (std::size_t i = 0; i + 1 < head.size(); ++i) {
        const std::string& w = head[i];
        if (utf8_length(w) < 3 || stop_or_dataset(w) || is_everyday_result_word(w) || is_role_word(w) ||
            is_request_word(w) || is_choosing_word(w) || parse_unit(w) || own.count(w) || before.count(w) ||
            everyday_result_word(p, w)) {
            continue;
        }
        // a word shortened ("max" of "maximal") is this capability's own
        if (std::any_of(own.begin(), own.end(), [&](const std::string& o) { return o.starts_with(w); })) continue;
        // the noun of another capability's result ("area" of "area scale
        // factor"), not one of its modifiers ("geodetic" latitude)
        for (const Procedure& other : c.pack.procedures) {
            if (other.key == p.key) continue;
            for (const ProcedureOutput& out : other.outputs) {
                if (result_noun(out.meaning) == w) return phrase;
            }
        }
    }
    return std::nullopt;
}

// "Geodesic (area-weighted) centroid of the polygon ...": an aside in
// brackets inside the asked phrase leaves its noun after it, before "of";
// the noun's position, or none.
std::optional<std::size_t> noun_after_aside(const std::vector<Token>& t) {
    const std::size_t verb = question_clause(t).first;
    std::size_t k = opens_asked_phrase(t, verb) ? verb + 1 : verb;
    while (k < t.size() && t[k].kind == TokenKind::Word && !is_phrase_break_word(t[k].lower)) ++k;
    if (k == verb || k >= t.size() || t[k].text != "(") return std::nullopt;
    std::size_t close = k + 1;
    while (close < t.size() && t[close].text != ")" && close < k + 8) ++close;
    if (close >= t.size() || t[close].text != ")") return std::nullopt;
    std::size_t end = close + 1;
    while (end < t.size() && t[end].kind == TokenKind::Word && !is_stop_word(t[end].lower) &&
           !is_phrase_break_word(t[end].lower)) {
        ++end;
    }
    // the noun of a thing: "centroid of the polygon", not "... indices (0-based) remain?"
    if (end == close + 1 || end >= t.size() || t[end].lower != "of") return std::nullopt;
    return end - 1;
}

// A noun after such an aside that is no word of this capability (its name,
// keywords, inputs, results or index) is a result this one does not give.
std::optional<std::string> noun_after_aside_not_given(const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    const std::optional<std::size_t> at = noun_after_aside(t);
    if (!at) return std::nullopt;
    const std::string noun = normalize_word(without_apostrophes(t[*at].lower));
    if (utf8_length(noun) < 3 || stop_or_dataset(noun)) return std::nullopt;
    const Procedure& p = c.procedure;
    WordSet own;
    insert_content_words(own, p.name);
    for (const std::string& kw : p.keywords) insert_content_words(own, kw);
    for (const ProcedureOutput& out : p.outputs) {
        insert_content_words(own, reader_text(out));
        insert_symbol_pieces(own, out.symbol);
    }
    for (const ProcedureInput& in : p.inputs) insert_content_words(own, reader_text(in));
    if (own.count(noun) || parse_unit(t[*at].text) || everyday_result_word(p, noun)) return std::nullopt;
    const std::size_t position = capability_position(c.index, p.key);
    if (position < c.index.capabilities.size() && capability_has_word(c.index, position, noun)) return std::nullopt;
    return t[*at].text;
}

// "How many metres wide is the tile ...": a quantity asked in a unit of
// measure that none of this capability's results is measured in (a tile's
// numbers, a count); the unit's text, or none.
std::optional<std::string> asked_unit_not_given(const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i].lower != "how" || t[i + 1].lower != "many" || t[i + 2].kind != TokenKind::Word) continue;
        const std::string symbol = unit_word_symbol(t[i + 2].lower);
        const UnitParse unit = parse_unit(symbol.empty() ? t[i + 2].text : symbol);
        // a length only: angles and times may be read in the units of a
        // result that carries none
        if (!unit || !dimension_eq(unit.unit->dim, parse_unit("m").unit->dim)) return std::nullopt;
        for (const ProcedureOutput& out : c.procedure.outputs) {
            const Dimension* d = kind_dimension(c.pack, out.kind);
            if (d && dimension_eq(*d, unit.unit->dim)) return std::nullopt;
            // a cost or distance in the units of the data given
            WordSet words;
            insert_content_words(words, out.meaning);
            if (!d && (words.count("cost") || words.count("distance") || words.count("length"))) return std::nullopt;
        }
        return "how many " + t[i + 2].text;
    }
    // "Width in metres of the geohash cell": a length asked of a result
    // word, none of whose results carries a length (a capability that reads
    // lists gives results in the units of their values: "the depth in cm")
    if (reads_items(c.procedure)) return std::nullopt;
    const std::vector<std::string> asked = asked_words(t);
    for (std::size_t i = 1; i + 1 < t.size() && !asked.empty(); ++i) {
        if (t[i].lower != "in" || t[i - 1].kind != TokenKind::Word ||
            std::find(asked.begin(), asked.end(), without_apostrophes(t[i - 1].lower)) == asked.end()) {
            continue;
        }
        const std::string symbol = unit_word_symbol(t[i + 1].lower);
        const UnitParse unit = parse_unit(symbol.empty() ? t[i + 1].text : symbol);
        if (!unit || !dimension_eq(unit.unit->dim, parse_unit("m").unit->dim)) continue;
        for (const ProcedureOutput& out : c.procedure.outputs) {
            const Dimension* d = kind_dimension(c.pack, out.kind);
            if (d && dimension_eq(*d, unit.unit->dim)) return std::nullopt;
            WordSet words;
            insert_content_words(words, out.meaning);
            if (!d && (words.count("cost") || words.count("distance") || words.count("length"))) return std::nullopt;
        }
        return "for the " + t[i - 1].text + " in " + t[i + 1].text;
    }
    return std::nullopt;
}

// "How long on the map is ...", "What length on paper is ...": the place
// where the asked quantity is measured, said between its name and the
// clause's verb. Its words, or none.
WordSet asked_place_words(const std::vector<Token>& t, std::size_t start) {
    std::size_t k = start;
    while (k < t.size() && k < start + 4 && t[k].kind == TokenKind::Word && t[k].lower != "on" && t[k].lower != "in") ++k;
    if (k == start || k >= t.size() || (t[k].lower != "on" && t[k].lower != "in")) return {};
    ++k;
    if (k < t.size() && one_of(t[k].lower, {"the", "a", "an", "my", "our", "this", "that", "your"})) ++k;
    WordSet place;
    for (std::size_t n = 0; k < t.size() && n < 2 && t[k].kind == TokenKind::Word; ++k, ++n) {
        if (one_of(t[k].lower, {"is", "are", "was", "were", "be", "would", "will", "does", "do", "did", "should"})) break;
        const std::string w = normalize_word(without_apostrophes(t[k].lower));
        if (stop_or_dataset(w)) return {};
        place.insert(w);
    }
    if (place.empty() || k >= t.size() ||
        !one_of(t[k].lower, {"is", "are", "was", "were", "would", "will", "does", "do", "did", "should"})) {
        return {};
    }
    return place;
}

// The asked head, with the place it is asked at, is an input's name and
// nothing besides: "map distance", "distance on the map" of map_distance.
bool names_input_alone(const std::vector<std::string>& head, const ProcedureInput& in) {
    WordSet asked;
    for (const std::string& w : head) {
        const std::string n = normalize_word(w);
        if (!is_stop_word(n)) asked.insert(n);
    }
    WordSet name;
    for (const std::string& piece : split_text(uni_lower(in.symbol), '_')) {
        if (!piece.empty()) name.insert(normalize_word(piece));
    }
    return !asked.empty() && asked == name;
}

// A word of the question outside its asked head names the result or the
// capability ("geohash" beside "precision 5", "real distance", "decode
// it", "convert to ECEF"): a word of the result, of the capability's name
// or keywords, that is no word of an input's own label.
bool names_result_besides(const std::vector<Token>& tokens, const std::vector<std::string>& head, const Procedure& p,
                          const ProcedureOutput& out) {
    WordSet result;
    insert_content_words(result, out.meaning);
    insert_symbol_pieces(result, out.symbol);
    result.insert(normalize_word(uni_lower(out.symbol)));
    WordSet own = result;
    insert_content_words(own, replace_byte(reader_text(out), '-', ' '));
    insert_content_words(own, p.name);
    for (const std::string& k : p.keywords) insert_content_words(own, replace_byte(k, '-', ' '));
    for (const ProcedureInput& in : p.inputs) {
        for (const std::string& w : own_label_words(in)) {
            if (!result.count(w)) own.erase(w);
        }
    }
    WordSet asked;
    for (const std::string& w : head) asked.insert(normalize_word(w));
    return std::any_of(tokens.begin(), tokens.end(), [&](const Token& t) {
        if (t.kind != TokenKind::Word) return false;
        const std::string w = normalize_word(without_apostrophes(t.lower));
        return !asked.count(w) && !is_stop_word(w) && own.count(w);
    });
}

// A result's words: those it is read by and its symbol whole.
WordSet result_label_words(const ProcedureOutput& out) {
    WordSet words;
    insert_content_words(words, reader_text(out));
    words.insert(normalize_word(uni_lower(out.symbol)));
    return words;
}

// The words of a result as they weigh against one input: where the
// result's words repeat the input's name ("ground distance ... that a map
// distance represents", "from the map distance (map_distance)"), those
// words name the input, not the result, unless the result's own meaning or
// symbol says them.
WordSet result_words_beside(const WordSet& result_words, const ProcedureOutput& out, const ProcedureInput& in) {
    std::vector<std::string> name;
    for (const std::string& piece : split_text(uni_lower(in.symbol), '_')) {
        if (!piece.empty()) name.push_back(normalize_word(piece));
    }
    if (name.empty()) return result_words;
    std::vector<std::string> words;
    for (const Token& t : tokenize_text(reader_text(out))) {
        if (t.kind == TokenKind::Word) words.push_back(normalize_word(without_apostrophes(t.lower)));
    }
    WordSet own;
    insert_content_words(own, out.meaning);
    insert_symbol_pieces(own, out.symbol);
    own.insert(normalize_word(uni_lower(out.symbol)));
    WordSet kept = result_words;
    for (std::size_t i = 0; i + name.size() <= words.size(); ++i) {
        if (!std::equal(name.begin(), name.end(), words.begin() + static_cast<std::ptrdiff_t>(i))) continue;
        for (const std::string& w : name) {
            if (!own.count(w)) kept.erase(w);
        }
    }
    return kept;
}

}  // namespace

void check_asked_quantity(ValueReaderState& s, const ReaderContext& c) {
    const Procedure& p = c.procedure;
    if (const std::optional<std::string> unit = asked_unit_not_given(c)) {
        s.candidate.doubt.push_back("the question asks " + *unit + ", which no result of this capability is measured in");
    }
    if (const std::optional<std::string> result = asked_result_not_given(c)) {
        s.candidate.doubt.push_back("the question asks for the " + *result + ", which this capability does not give");
    } else if (const std::optional<std::string> noun = noun_after_aside_not_given(c)) {
        s.candidate.doubt.push_back("the question asks for the " + *noun + ", which this capability does not give");
    }
    auto [verb, clause_end] = question_clause(c.tokens);
    std::size_t skip = opens_asked_phrase(c.tokens, verb) ? 1 : 0;
    NamePhrase asked;
    if (std::optional<std::size_t> start = asked_after_arrow(c.tokens)) {
        asked = read_name_phrase(c.tokens, *start, clause_end_from(c.tokens, *start));
    } else if (!asked_words(c.tokens).empty()) {
        asked = read_name_phrase(c.tokens, verb + skip, clause_end);
    }
    if (asked.head.empty() && !asked_after_arrow(c.tokens) && verb == 0) {
        std::optional<std::size_t> start = phrase_after_statement(c);
        if (!start) start = closing_asked_phrase(c);
        if (start) asked = read_name_phrase(c.tokens, *start, clause_end_from(c.tokens, *start));
    }
    if (asked.head.empty() && !asked_after_arrow(c.tokens)) asked = earlier_asked_phrase(c.tokens, verb);
    if (asked.head.empty() && !clause_names_target(c, s.candidate, verb, clause_end)) {
        // "Is this corner too rough for the seeder? ... Terrain ruggedness
        // index of the centre cell.": an asking clause that names nothing
        // asks for the answer of the capability the question names elsewhere
        if (s.candidate.target && asks_yes_or_no(c.tokens, verb, clause_end) && names_capability(p, c.tokens) &&
            yes_or_no_asks_own_result(s, c, verb, clause_end)) {
            s.candidate.asks_result = true;
        } else if (asks_where_after_move(c, s.candidate, s.specific_word_threshold)) {
            // the point is asked as "where does it end up" asks it: by no
            // word that would tell this capability from another that moves
        } else if (asks_where_on_map(c, s.candidate, s.specific_word_threshold)) {
            // the projected point, asked as "where does it plot"
            s.candidate.asks_result = true;
        } else {
            s.candidate.doubt.push_back("the question does not say which quantity it asks for");
        }
    }
    const bool opened_by_verb = skip == 1 || asked_after_arrow(c.tokens).has_value();

    WordSet asked_set;
    for (const std::string& w : asked.head) {
        if (utf8_length(w) < 3 &&
            (labels_read_input(p, s.candidate.inputs, w) || labels_stated_value(c.tokens, w) ||
             codes_set_aside_label(c.tokens, s.used, w))) {
            continue;
        }
        if (states_a_choice(p, s.candidate, w)) continue;
        add_topic_word(asked_set, everyday_result_word(p, normalize_word(w)).value_or(w));
    }
    const WordSet asked_head = asked_set;
    // "Geocentric X, Y, Z of B = ..., L = ..., h = ...": a word of the asked
    // name that is the symbol of an input given no value, and of none of the
    // results, asks for what this capability takes, not what it gives
    for (const std::string& w : asked.head) {
        const std::string word = uni_lower(w);
        const auto is_symbol = [&](std::string_view symbol) { return uni_lower(symbol) == word; };
        if (std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& o) { return is_symbol(o.symbol); })) {
            continue;
        }
        const auto input = std::find_if(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
            return in.type == "number" && is_symbol(in.symbol);
        });
        if (input == p.inputs.end() || states_input(s.candidate, input->symbol)) continue;
        s.candidate.doubt.push_back("the asked quantity is the input " + input->symbol);
        s.candidate.asks_an_input = true;
        break;
    }
    for (const std::string& w : asked.qualifier) {
        // "cross-correlation of x = 10, 12, ...": a short name given its value is stated, not asked
        if (utf8_length(w) < 3 && labels_stated_value(c.tokens, w)) continue;
        add_topic_word(asked_set, w);
    }

    const ProcedureOutput* target = s.candidate.target ? output_with_symbol(p, *s.candidate.target) : nullptr;
    bool head_names_target = false;
    // "How long on the map is ...": where the asked quantity is measured
    // may name an input rather than a result
    WordSet asked_with_place = asked_set;
    std::vector<std::string> asked_name = asked.head;
    if (skip == 1) {
        for (const std::string& w : asked_place_words(c.tokens, verb + 1)) {
            asked_with_place.insert(w);
            asked_name.push_back(w);
        }
    }
    if (s.candidate.target) {
        WordSet target_words;
        if (target) target_words = result_label_words(*target);
        std::size_t overlap = count_shared_words(asked_set, target_words);
        // the head of the asked phrase ("the halfway point") names the
        // result; its qualifier ("... on the WGS84 ellipsoid") may not
        head_names_target = count_shared_words(asked_head, target_words) > 0;
        if (head_names_target) s.candidate.asks_result = true;
        s.candidate.reader_score = static_cast<float>(overlap) + (*s.candidate.target == p.primary ? kPrimaryBonus : 0.0f);
        for (const ProcedureInput& in : p.inputs) {
            const WordSet own = own_label_words(in);
            const std::size_t beside =
                target ? count_shared_words(asked_with_place, result_words_beside(target_words, *target, in)) : overlap;
            if (count_shared_words(asked_with_place, own) <= beside) continue;
            const bool beyond_result = count_shared_words(asked_set, own) > overlap;
            const bool stated = states_input(s.candidate, in.symbol);
            // A stated input named where the result only repeats its name
            // ("ground distance ... that a map distance represents") is asked
            // when the asked phrase is that name and nothing besides.
            if (stated && !beyond_result &&
                (!names_input_alone(asked_name, in) || names_result_besides(c.tokens, asked_name, p, *target))) {
                continue;
            }
            std::string doubt = "the asked quantity is the input " + in.symbol;
            // An input the question gives a value ("central meridian -45")
            // is named to state it; only a capability that gives it as a
            // result would be asked for it.
            if (stated && beyond_result) {
                std::vector<std::string> givers = capabilities_giving(c.pack, in.symbol);
                s.candidate.doubt.push_back(doubt);
                s.candidate.word_doubts.push_back(WordDoubt{std::move(doubt), givers, givers});
            } else {
                s.candidate.doubt.push_back(std::move(doubt));
            }
            break;
        }
    } else if (asked_with_place.size() > asked_set.size()) {
        // no result named, and the asked quantity's place names an input
        // ("what length on paper") more than any result
        for (const ProcedureInput& in : p.inputs) {
            const WordSet own = own_label_words(in);
            const std::size_t named = count_shared_words(asked_with_place, own);
            if (named == count_shared_words(asked_set, own)) continue;
            std::size_t best = 0;
            for (const ProcedureOutput& out : p.outputs) {
                best = std::max(best, count_shared_words(asked_with_place,
                                                         result_words_beside(result_label_words(out), out, in)));
            }
            if (named <= best) continue;
            s.candidate.doubt.push_back("the asked quantity is the input " + in.symbol);
            break;
        }
    }

    WordSet capability_words;
    insert_content_words(capability_words, p.name);
    insert_content_words(capability_words, p.topic);
    for (const std::string& k : p.keywords) insert_content_words(capability_words, k);
    if (target) {
        insert_content_words(capability_words, reader_text(*target));
        insert_symbol_pieces(capability_words, target->symbol);
        capability_words.insert(normalize_word(uni_lower(target->symbol)));
    }
    // A short word of the capability's own name or keywords ("D8", "BT") is a
    // name, not a symbol.
    WordSet name_words;
    insert_content_words(name_words, p.name);
    for (const std::string& k : p.keywords) insert_content_words(name_words, k);
    // "the halfway point", "sinusoidal coordinates": the asked phrase names
    // the capability by its name or keywords
    for (const std::string& word : asked.head) {
        std::string w = normalize_word(word);
        if (!stop_or_dataset(w) && utf8_length(w) >= 3 && name_words.count(w)) s.candidate.asks_result = true;
    }
    const WordSet asked_units = asked_unit_words(c.tokens);
    // "distance and course": a result asked beside another is asked for
    // itself, never a word of the person's own
    WordSet result_words;
    for (const ProcedureOutput& out : p.outputs) {
        insert_content_words(result_words, reader_text(out));
        insert_content_words(result_words, out.meaning);
        for (const std::string& row : out.words) insert_content_words(result_words, row);
        insert_symbol_pieces(result_words, out.symbol);
    }
    const std::size_t position = capability_position(c.index, p.key);
    // "UTM zone and coordinates": a result asked beside another that this
    // capability names nowhere but in its topic or its index, while a
    // capability reading the same inputs names it, is that one's to give
    auto given_by_a_rival_only = [&](const std::string& w) {
        if (stop_or_dataset(w) || utf8_length(w) < 3 || result_words.count(w) || name_words.count(w) ||
            everyday_result_word(p, w).has_value()) {
            return false;
        }
        for (const std::string& key : capabilities_sharing_inputs(c.index, p.inputs)) {
            if (key == p.key) continue;
            const auto rival = std::find_if(c.pack.procedures.begin(), c.pack.procedures.end(),
                                            [&](const Procedure& q) { return q.key == key; });
            if (rival == c.pack.procedures.end()) continue;
            WordSet named;
            insert_content_words(named, rival->name);
            for (const std::string& k : rival->keywords) insert_content_words(named, k);
            for (const ProcedureOutput& out : rival->outputs) insert_content_words(named, out.meaning);
            if (named.count(w)) return true;
        }
        return false;
    };
    // whether a word asked as a result of its own is one this capability gives
    auto gives = [&](const std::string& written) {
        const std::string w = normalize_word(without_apostrophes(uni_lower(written)));
        if (given_by_a_rival_only(w)) return false;
        const bool known = stop_or_dataset(w) || utf8_length(w) < 3 || result_words.count(w) ||
                           capability_words.count(w) || asked_units.count(w) || is_choosing_word(w) ||
                           is_role_word(w) || is_request_word(w) || everyday_result_word(p, w).has_value() ||
                           std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& out) {
                               return uni_lower(out.symbol) == uni_lower(written);
                           });
        // any word of the capability, or one naming the question's own
        // data ("heads" of the wells, "libraries" at nodes); a compound
        // ("chi-squared") is weighed by the checks of the head
        if (known || written.find('-') != std::string::npos ||
            (position < c.index.capabilities.size() && capability_has_word(c.index, position, w)) ||
            names_stated_thing(c.tokens, s.used, s.candidate.unread == 0, w) ||
            labels_read_input_word(p, s.candidate.inputs, c.tokens, w) ||
            names_measured_data(c.tokens, s.candidate.unread == 0, w)) {
            return true;
        }
        // a word some capability uses is asked of this one unless a
        // capability reading the same inputs uses it ("course" of a rhumb
        // line, beside a geodesic's midpoint); one none uses is no result
        // this program gives
        if (!index_word_weight(c.index, w)) return false;
        const std::vector<std::string> sharing = capabilities_sharing_inputs(c.index, p.inputs);
        return std::none_of(sharing.begin(), sharing.end(), [&](const std::string& key) {
            const std::size_t at = capability_position(c.index, key);
            return key != p.key && at < c.index.capabilities.size() && capability_has_word(c.index, at, w);
        });
    };
    std::vector<std::string> asked_results;
    if (const std::string second = coordinated_result(c.tokens, verb + skip, clause_end, asked.head); !second.empty()) {
        // both results named are asked, the first as much as the second
        if (asked.head.size() == 1) asked_results.push_back(asked.head.back());
        asked_results.push_back(second);
    }
    // "Rank-size rule of the values ... - alpha?": a closing question of
    // a few words asks for a result by them
    for (std::string& w : closing_asked_words(c.tokens, s.used)) asked_results.push_back(std::move(w));
    // "... and the isochrone polygon as WKT": a second phrase of several
    // words asked beside the first is asked as much
    // (from the start of the asking sentence: "UTM zone of ... and the EPSG
    // code of the state plane zone?" finds its verb in "state"); a word of
    // it that names a result, the capability or one of its inputs ("the
    // perimeter walk", "the drive times used") asks what it gives, and then
    // only a form asked after "as" must be one it gives
    std::size_t sentence = std::min(verb, c.tokens.size());
    while (sentence > 0 && !is_sentence_mark(c.tokens[sentence - 1])) --sentence;
    if (const CoordinatedPhrase phrase = coordinated_phrase(c.tokens, s.used, sentence, clause_end); phrase.found()) {
        WordSet inputs;
        for (const ProcedureInput& in : p.inputs) {
            for (const std::string& w : own_label_words(in)) inputs.insert(w);
            for (const std::string& w : input_words(in)) inputs.insert(w);
            insert_content_words(inputs, reader_text(in));
        }
        auto own = [&](const std::string& written) {
            const std::string w = normalize_word(without_apostrophes(uni_lower(written)));
            return result_words.count(w) || capability_words.count(w) || name_words.count(w) || inputs.count(w) ||
                   everyday_result_word(p, w).has_value() ||
                   std::any_of(p.outputs.begin(), p.outputs.end(),
                               [&](const ProcedureOutput& out) { return uni_lower(out.symbol) == uni_lower(written); });
        };
        // a word the question wrote before ("Drive times (min): ... the
        // drive times used?") names what it spoke of, no new result
        auto written_before = [&](const std::string& lower) {
            const std::string w = normalize_word(without_apostrophes(lower));
            return std::any_of(c.tokens.begin(), c.tokens.begin() + static_cast<std::ptrdiff_t>(phrase.begin - 2),
                               [&](const Token& t) {
                                   return t.kind == TokenKind::Word && normalize_word(without_apostrophes(t.lower)) == w;
                               });
        };
        bool named = false;
        for (std::size_t k = phrase.begin; k < phrase.end && !named; ++k) {
            if (!stop_or_dataset(c.tokens[k].lower) && written_before(c.tokens[k].lower)) named = true;
            for (const std::string& piece : hyphen_parts(c.tokens[k].lower)) named = named || own(piece);
        }
        const std::string head = normalize_word(without_apostrophes(c.tokens[phrase.end - 1].lower));
        if (!named) {
            s.candidate.doubt.push_back("the question asks for the " + head +
                                        " it names after 'and', which this capability does not give");
        } else if (phrase.end < c.tokens.size() && c.tokens[phrase.end].lower == "as") {
            // "... and the isochrone polygon as WKT": the form's words
            for (std::size_t k = phrase.end + 1; k < c.tokens.size() && c.tokens[k].kind == TokenKind::Word; ++k) {
                const std::string w = normalize_word(without_apostrophes(c.tokens[k].lower));
                if (stop_or_dataset(w) || result_words.count(w) || asked_units.count(w)) continue;
                s.candidate.doubt.push_back("the question asks for the " + head + " as " + c.tokens[k].text +
                                            ", a form this capability does not give");
                break;
            }
        }
    }
    // "... - its area?": a property asked of what the question names is a
    // result only where a result's own meaning or symbol holds a word of it
    // (the capability's name, "service area", names no area it gives)
    std::vector<std::string> property = closing_property_words(c.tokens, s.used);
    const bool closing = !property.empty();
    if (!closing) {
        // asked by "how": only a word no capability knows is weighed here
        // ("how much fence"); one some capability uses is read with the rest
        property = property_asked_how(c.tokens);
        const bool known = std::any_of(property.begin(), property.end(), [&](const std::string& w) {
            const std::string n = normalize_word(w);
            return index_word_weight(c.index, n).has_value() || is_everyday_result_word(n) ||
                   everyday_result_word(p, n).has_value();
        });
        // nor the thing of "how far is the furthest" beside a result the
        // question names; an amount ("how much fence") is asked all the same
        bool amount = false;
        for (std::size_t i = 0; i + 1 < c.tokens.size(); ++i) {
            amount = amount || (c.tokens[i].lower == "how" && c.tokens[i + 1].lower == "much");
        }
        if (known || (s.candidate.asks_result && !amount)) property.clear();
    }
    // a result its words are known by heads the answer already; a closing
    // "- its area?" is weighed below against the results' own meanings, since
    // a word of the capability's name ("service area") names no result
    if (!closing && !property.empty() && result_known_by(p, result_naming_words(property))) property.clear();
    if (!property.empty()) {
        WordSet own;
        WordSet asked_by;  // the words a result is asked by, the capability's name not among them
        WordSet name;
        insert_content_words(name, p.name);
        for (const ProcedureOutput& out : p.outputs) {
            insert_content_words(own, out.meaning);
            insert_symbol_pieces(own, out.symbol);
            insert_content_words(asked_by, reader_text(out));
        }
        // asked in a sentence of its own ("What are its geodetic
        // coordinates?"), any word a result is asked by names it
        std::size_t its = c.tokens.size();
        while (its > 0 && !one_of(c.tokens[its - 1].lower, {"its", "their", "the"})) --its;
        const bool own_sentence = its > 1 && c.tokens[its - 2].kind == TokenKind::Word;
        const bool named = std::any_of(property.begin(), property.end(), [&](const std::string& w) {
            const std::string n = normalize_word(w);
            // ("half-height": every piece a word of one result's own)
            const std::vector<std::string> pieces = hyphen_parts(w);
            const bool pieces_own = pieces.size() > 1 && std::all_of(pieces.begin(), pieces.end(), [&](const std::string& x) {
                return own.count(x) || stop_or_dataset(x);
            });
            return own.count(n) || pieces_own || everyday_result_word(p, n).has_value() ||
                   (asked_by.count(n) && (own_sentence || !name.count(n)));
        });
        if (!named) {
            s.candidate.doubt.push_back("the question asks for its '" + normalize_word(property.back()) +
                                        "', which this capability does not give");
        }
    }
    for (const std::string& written : asked_results) {
        if (gives(written)) continue;
        s.candidate.doubt.push_back("the question asks for '" + normalize_word(without_apostrophes(uni_lower(written))) +
                                    "', which this capability does not give");
        break;
    }
    for (const std::string& word : asked.head) {
        std::string w = normalize_word(word);
        if (stop_or_dataset(w) || asked_units.count(w) || states_a_choice(p, s.candidate, word)) continue;
        if (utf8_length(w) < 3 && (in_capability_name(p, word) || labels_read_input(p, s.candidate.inputs, word) ||
                                   codes_set_aside_label(c.tokens, s.used, w))) {
            continue;
        }
        // "x and y", "M, N": the symbols of this capability's own results,
        // or their last piece ("tile x/y" of tile_x, tile_y)
        const bool result_symbol = std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& out) {
            const std::string symbol = uni_lower(out.symbol);
            const std::vector<std::string> pieces = split_text(symbol, '_');
            return symbol == uni_lower(word) || (pieces.size() > 1 && pieces.back() == uni_lower(word));
        });
        if (result_symbol) continue;
        // "index of dissimilarity ... what is D": one letter, the initial of
        // the one result of this capability so named whose name the question
        // writes, is that result's usual symbol
        if (utf8_length(w) == 1 && initial_of_named_result(p, c.tokens, w)) continue;
        // "what r x and y": a letter where the verb stands, between the
        // asking word and this capability's own result symbols, asks nothing
        if (utf8_length(w) == 1 && stands_for_the_verb(p, c.tokens, w)) continue;
        const bool names_data = names_measured_data(c.tokens, s.candidate.unread == 0, w);
        if (utf8_length(w) < 3 && !name_words.count(w) && !names_data) {
            std::string doubt = "the asked quantity is written as the symbol '" + w + "'";
            // a short name of another capability ("Gi" beside local Moran's I)
            // is a word like any other, weighed against that capability
            const std::optional<float> weight = index_word_weight(c.index, w);
            if (weight && *weight >= s.specific_word_threshold) {
                add_doubt_of_word(s.candidate, c.index, w, std::move(doubt));
                s.candidate.word_doubts.back().asked = true;
                // unless it shortens a result's name ("az / el" of azimuth,
                // elevation) or labels a value the question states ("L 65.4")
                s.candidate.word_doubts.back().asked_symbol =
                    !shortens_a_result_word(p, w) && !labels_stated_value(c.tokens, w) &&
                    !names_stated_values(c.tokens, w) && written_once(c.tokens, w);
            } else {
                s.candidate.doubt.push_back(std::move(doubt));
            }
            break;
        }
        bool known = capability_words.count(w) != 0;
        if (!known && word.find('-') != std::string::npos) {
            known = true;
            for (const std::string& piece : split_text(word, '-')) {
                std::string n = normalize_word(piece);
                if (utf8_length(n) < 3 || stop_or_dataset(n) || capability_words.count(n)) continue;
                known = false;
                break;
            }
        }
        if (!known && (is_role_word(w) || is_request_word(w))) known = true;  // "where is the destination"
        if (!known && is_choosing_word(w)) known = true;                        // "which of our two sites"
        // a word some capability uses that names none of them which could
        // hold the lists read ("which clinic" beside weighted points) is the
        // person's own; one no capability uses stays in doubt, and so does
        // an everyday word asking for a result of another kind ("how steep"
        // of a ground distance)
        if (!known && word.find('-') == std::string::npos && !is_everyday_result_word(w) &&
            index_word_weight(c.index, w) &&
            !word_names_a_rival(c, s.specific_word_threshold, w, &s.candidate.inputs)) {
            known = true;
        }
        if (!known && everyday_result_word(p, w)) known = true;                  // "how far", "which direction"
        if (!known && asks_point_in_own_frame(c, w)) known = true;               // "the position in ECEF"
        if (!known && labels_read_input_word(p, s.candidate.inputs, c.tokens, w)) known = true;
        if (!known && names_stated_thing(c.tokens, s.used, s.candidate.unread == 0, w)) known = true;
        if (!known && names_data) known = true;
        // the rest of such a heading tells its story, not what is asked
        // (a phrase that names this capability itself, "Eccentricity of the
        // standard deviational ellipse", asks of it and heads nothing)
        if (!known && heads_context(c.index, s.candidate, word, opened_by_verb, head_names_target) &&
            !asked_of_named_capability(c, s.specific_word_threshold, s.candidate, asked, w)) {
            break;
        }
        // "how steep" of a ground distance, with no result of this
        // capability named, asks for a result of another kind: no reading of
        // this capability answers it, whatever rivals the question leaves
        if (!known && !s.candidate.target && is_everyday_result_word(w)) {
            s.candidate.doubt.push_back("the question asks how " + w + ", which is no result of this capability");
            break;
        }
        if (!known) {
            std::string doubt = "the asked '" + w + "' is not a word of this capability";
            // asked of this capability by its own name ("kriging weights",
            // "eccentricity of the standard deviational ellipse"), the word
            // is a result it does not give, whichever rival reads it
            if (asked_of_named_capability(c, s.specific_word_threshold, s.candidate, asked, w)) {
                s.candidate.doubt.push_back("the question asks for its '" + w + "', which this capability does not give");
                break;
            }
            add_doubt_of_word(s.candidate, c.index, w, std::move(doubt));
            s.candidate.word_doubts.back().asked = true;
            // a word of the field asked of a capability of single values
            // names a thing it does not give ("the bounding box of the
            // tile", "which time zone"): no item of a list it could name
            s.candidate.word_doubts.back().asked_thing =
                !reads_items(p) && index_word_weight(c.index, w).has_value() && names_another_result_of(c, asked.head, word);
            break;
        }
    }

    // "the gini and K?": a further symbol that ends the asked list, which no
    // result of this capability has, is asked as much as the first
    const bool symbol_doubted = std::any_of(s.candidate.doubt.begin(), s.candidate.doubt.end(), [](const std::string& d) {
        return d.starts_with("the asked quantity is written as the symbol");
    });
    for (std::size_t i = verb; !symbol_doubted && i + 1 < clause_end && i + 1 < c.tokens.size(); ++i) {
        const Token& t = c.tokens[i + 1];
        // (the last of the list, ending the question: no label of data that runs on)
        const bool last = i + 2 >= c.tokens.size() || c.tokens[i + 2].text == "?";
        if (c.tokens[i].lower != "and" || !last || t.kind != TokenKind::Word) continue;
        const std::string w = normalize_word(t.lower);
        const bool letters = std::all_of(t.text.begin(), t.text.end(), [](char ch) {
            return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        });
        if (t.text.size() > 2 || !letters || t.text[0] > 'Z' || is_stop_word(t.lower)) continue;
        const bool result_symbol = std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& out) {
            return uni_lower(out.symbol) == t.lower;
        });
        if (result_symbol || initial_of_named_result(p, c.tokens, w) || shortens_a_result_word(p, w) ||
            labels_stated_value(c.tokens, w) || names_stated_values(c.tokens, w) || !written_once(c.tokens, t.lower) ||
            in_capability_name(p, t.lower)) {
            continue;
        }
        s.candidate.doubt.push_back("the asked quantity is written as the symbol '" + w + "'");
        break;
    }

    if (asked.qualifier.empty()) return;
    WordSet vocabulary;
    insert_content_words(vocabulary, p.name);
    for (const ProcedureOutput& out : p.outputs) {
        insert_content_words(vocabulary, reader_text(out));
        vocabulary.insert(normalize_word(uni_lower(out.symbol)));
    }
    for (const ProcedureInput& in : p.inputs) insert_content_words(vocabulary, reader_text(in));
    for (const std::string& k : p.keywords) insert_content_words(vocabulary, k);
    // "Latitude of the vertex of the great circle": a result that is of one
    // thing ("latitude of the midpoint") is not asked of another the
    // question names in its place
    if (const std::optional<std::string> other = thing_asked_in_place(c, s.specific_word_threshold, s.candidate, asked, vocabulary)) {
        s.candidate.doubt.push_back("the question asks for the " + asked.head.back() + " of the " + *other +
                                    ", which this capability does not give");
        return;
    }
    for (const std::string& word : asked.qualifier) {
        for (const std::string& piece : hyphen_parts(word)) {
            if (stop_or_dataset(piece) || vocabulary.count(piece) || names_stated_values(c.tokens, piece) ||
                asked_units.count(piece)) {
                continue;
            }
            if (is_role_word(piece) || is_request_word(piece) || names_a_place(c.tokens, piece) ||
                labels_read_input_word(p, s.candidate.inputs, c.tokens, piece)) {
                continue;
            }
            // what the result is of ("of the soil samples", "for the
            // conservation area") is context unless it names another
            // capability's quantity
            if (!word_argues_for_a_rival(c, s.specific_word_threshold, piece, &s.candidate.inputs)) continue;
            add_doubt_of_word(s.candidate, c.index, piece,
                              "the question asks about a result of '" + piece + "', which this capability does not name");
            return;
        }
    }
}

}  // namespace qv

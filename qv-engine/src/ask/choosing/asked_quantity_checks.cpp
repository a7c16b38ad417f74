// How well the asked words fit the quantity a reading answers, and the
// doubts when they ask for a result, unit or thing this capability does not
// give.
#include "qv-engine/src/ask/choosing/asked_checks.hpp"

#include <algorithm>

#include "qv-engine/src/ask/choosing/asked_meanings.hpp"
#include "qv-engine/src/ask/choosing/asked_phrases.hpp"
#include "qv-engine/src/ask/choosing/asked_words.hpp"
#include "qv-engine/src/ask/choosing/unknown_result_kinds.hpp"
#include "qv-engine/src/ask/choosing/call_arguments.hpp"
#include "qv-engine/src/ask/choosing/counted_results.hpp"
#include "qv-engine/src/ask/choosing/address_symbols.hpp"
#include "qv-engine/src/ask/choosing/data_labels.hpp"
#include "qv-engine/src/ask/choosing/named_results.hpp"
#include "qv-engine/src/ask/choosing/story_nouns.hpp"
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

// "convert", "conversion": the question asks to write its values another way.
bool asks_conversion(const std::vector<Token>& tokens) {
    return std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.kind == TokenKind::Word && one_of(t.lower, {"convert", "converted", "converting", "conversion"});
    });
}

}  // namespace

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
        std::optional<std::size_t> start = phrase_after_statement(c, s.used);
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
        } else if (asks_conversion(c.tokens) && p.outputs.size() == 1) {
            // "Please convert ... thanks": a conversion asks for the one result there is
            s.candidate.asks_result = true;
        } else {
            s.candidate.doubt.push_back("the question does not say which quantity it asks for");
        }
    }
    const bool opened_by_verb =
        skip == 1 || asked_after_arrow(c.tokens).has_value() || names_form_of_values(c.tokens, verb);

    WordSet asked_set;
    for (const std::string& w : asked.head) {
        if (utf8_length(w) < 3 &&
            (labels_read_input(p, s.candidate.inputs, w) || labels_stated_value(c.tokens, w) ||
             codes_set_aside_label(c.tokens, s.used, w) || letter_of_stated_input_in_address(p, s.candidate.inputs, c.tokens, w))) {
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
            names_measured_data(c.tokens, s.candidate.unread == 0, w) || labels_placed_values(c.tokens, s.used, w)) {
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
    // "the kiglash x", "Brisket compactness index": a kind of the result no
    // capability knows, which answering the plain result would pass over
    if (const std::optional<std::string> kind = unknown_kind_of_result(c, asked)) {
        s.candidate.doubt.push_back("the question asks for a '" + *kind + "' kind of " + asked.head.back() +
                                    ", which no capability here computes");
    }
    for (const std::string& word : asked.head) {
        std::string w = normalize_word(word);
        if (stop_or_dataset(w) || asked_units.count(w) || states_a_choice(p, s.candidate, word)) continue;
        if (is_word_of(word, WordClass::Asking) || is_word_of(word, WordClass::Greeting)) continue;
        if (utf8_length(w) < 3 && (in_capability_name(p, word) || labels_read_input(p, s.candidate.inputs, word) ||
                                   codes_set_aside_label(c.tokens, s.used, w) ||
                                   letter_of_stated_input_in_address(p, s.candidate.inputs, c.tokens, w))) {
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
        if (!known && names_the_ranked_thing(c, asked.head, w)) known = true;  // "the closest store"
        // the rest of such a heading tells its story, not what is asked
        // (a phrase that names this capability itself, "Eccentricity of the
        // standard deviational ellipse", asks of it and heads nothing)
        if (!known && verb == 0 && !opened_by_verb && opening_is_a_statement(c, s.candidate)) break;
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
            // and so does the noun that heads the asked phrase where no
            // capability uses it ("what is the kiglash of ..."), however
            // plainly the question names this capability: no lead sets it aside
            s.candidate.word_doubts.back().asked_thing =
                (!reads_items(p) && index_word_weight(c.index, w).has_value() && names_another_result_of(c, asked.head, word)) ||
                heads_unknown_asked_word(c, asked, w);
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
        if (t.text.size() > 2 || !letters || t.text[0] > 'Z' || is_stop_word(t.lower) ||
            is_word_of(t.lower, WordClass::Greeting)) {
            continue;
        }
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

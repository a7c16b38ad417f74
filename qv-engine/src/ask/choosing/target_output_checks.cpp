// The output a reading answers: the result the asked words name, and the
// doubts when they name a result this capability does not give.
#include "qv-engine/src/ask/choosing/asked_checks.hpp"
#include "qv-engine/src/ask/choosing/asked_how_names.hpp"

#include <algorithm>

#include "qv-engine/src/ask/choosing/asked_meanings.hpp"
#include "qv-engine/src/ask/choosing/asked_phrases.hpp"
#include "qv-engine/src/ask/choosing/asked_words.hpp"
#include "qv-engine/src/ask/choosing/call_arguments.hpp"
#include "qv-engine/src/ask/choosing/counted_results.hpp"
#include "qv-engine/src/ask/choosing/named_results.hpp"
#include "qv-engine/src/ask/choosing/named_variants.hpp"
#include "qv-engine/src/ask/choosing/shortest_line.hpp"
#include "qv-engine/src/ask/choosing/target_output.hpp"
#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/choosing/word_doubts.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/second_values.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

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

// The result a question restricts its answer to ("only the northing") is the
// target, or the reading is refused when this capability does not give it
// and another does; a result the asked phrase names by its own name ("Z
// coordinate", "mean centre") heads the answer over one its words only touch.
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
    if (asks_a_direction_not_given(c.procedure, c.tokens)) {
        read_target_output(s, c);
        s.candidate.doubt.push_back("the question asks for a direction, which this capability does not give");
        return;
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
        s.candidate.target = shortest_line_result_or_main(c.procedure, c.tokens);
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

}  // namespace qv

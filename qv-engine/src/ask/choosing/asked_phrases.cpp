// Phrases of a question that say what it asks: "where" asked after a move or
// on a map, a clause or closing phrase naming a result, a property asked by
// "how", a second result after "and", and a noun after a bracketed aside.
#include "qv-engine/src/ask/choosing/asked_phrases.hpp"

#include <algorithm>

#include "qv-engine/src/ask/choosing/asked_meanings.hpp"
#include "qv-engine/src/ask/choosing/asked_words.hpp"
#include "qv-engine/src/ask/choosing/call_arguments.hpp"
#include "qv-engine/src/ask/choosing/counted_results.hpp"
#include "qv-engine/src/ask/choosing/named_results.hpp"
#include "qv-engine/src/ask/choosing/named_variants.hpp"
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

bool names_own_way(const ReaderContext& c, float threshold);

bool takes_input(const Procedure& p, std::string_view symbol) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) { return in.symbol == symbol; });
}

bool gives_output(const Procedure& p, std::string_view symbol) {
    return std::any_of(p.outputs.begin(), p.outputs.end(), [&](const ProcedureOutput& o) { return o.symbol == symbol; });
}

}  // namespace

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

namespace {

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

}  // namespace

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
// distance", whose operation this reading would not weigh). A number of the
// statement no input took ("On the 2nd visit:") is the story's, said or
// refused on its own; one an input took makes it no statement.
std::optional<std::size_t> phrase_after_statement(const ReaderContext& c, const TokenMarks& used) {
    const std::vector<Token>& tokens = c.tokens;
    if (tokens.empty() || tokens[0].kind != TokenKind::Word ||
        !is_non_question_opener(contraction_base(tokens[0].lower))) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k + 1 < tokens.size(); ++k) {
        const bool placed = k >= used.size() || used[k].use == TokenUse::Input;
        if (tokens[k].kind == TokenKind::List || (tokens[k].kind == TokenKind::Number && placed)) return std::nullopt;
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

// "Geodesic (area-weighted) centroid of the polygon ...": an aside in
// brackets inside the asked phrase leaves its noun after it, before "of";
// the noun's position, or none.
std::optional<std::size_t> noun_after_aside(const std::vector<Token>& t) {
    const std::size_t verb = question_clause(t).first;
    std::size_t k = opens_asked_phrase(t, verb) ? verb + 1 : verb;
    while (k < t.size() && t[k].kind == TokenKind::Word && !is_phrase_break_word(t[k].lower)) ++k;
    if (k == verb || k >= t.size() || t[k].text != "(") return std::nullopt;
    std::size_t close = k + 1;
    // an aside of a few words ("(WGS84)", "(the area not counted as its own neighbour)")
    constexpr std::size_t kAsideTokens = 12;
    while (close < t.size() && t[close].text != ")" && close < k + kAsideTokens) ++close;
    if (close >= t.size() || t[close].text != ")") return std::nullopt;
    std::size_t end = close + 1;
    while (end < t.size() && t[end].kind == TokenKind::Word && !is_stop_word(t[end].lower) &&
           !is_phrase_break_word(t[end].lower)) {
        ++end;
    }
    // the noun of a thing: "centroid of the polygon", not "... indices (0-based) remain?"
    if (end == close + 1 || end >= t.size() || !one_of(t[end].lower, {"of", "for"})) return std::nullopt;
    return end - 1;
}

}  // namespace qv

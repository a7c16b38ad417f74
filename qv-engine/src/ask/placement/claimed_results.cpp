#include "qv-engine/src/ask/placement/claimed_results.hpp"

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

constexpr std::size_t kSayingReach = 4;  // words between the saying and the result's name

bool is_saying(const Token& t) {
    return t.kind == TokenKind::Word && one_of(t.lower, {"says", "said", "say", "claims", "claimed", "thinks", "thought",
                                                          "reckons", "reckoned", "insists", "insisted", "got", "gets"});
}

bool names_input(const Procedure& p, const std::string& lower) {
    for (const ProcedureInput& in : p.inputs) {
        if (uni_lower(in.symbol) == lower) return true;
    }
    return false;
}

// "about", "roughly": the claim is a figure said loosely; its written digits
// still bound the comparison.
bool is_approximation(const Token& t) {
    return t.kind == TokenKind::Word && one_of(t.lower, {"about", "around", "roughly", "approximately", "approx", "nearly",
                                                          "almost", "circa", "ca", "some"});
}

// A name that says which value without naming a result: a pronoun, "the
// answer", or a letter the person chose ("s") that is none of the inputs'.
bool names_no_result(const Token& name) {
    if (name.kind != TokenKind::Word) return false;
    if (one_of(name.lower, {"it", "that", "answer", "result"})) return true;
    return utf8_length(name.text) == 1;
}

// The one result of the claim's dimension, while no input of that dimension
// is still open: there the value may be the input the question needs.
std::optional<std::string> result_of_dimension(const Procedure& p, const ModelPack& pack, const Dimension& unit,
                                               const FilledInputs* filled) {
    for (const ProcedureInput& in : p.inputs) {
        const Dimension* dim = kind_dimension(pack, in.kind);
        if (dim && dimension_eq(*dim, unit) && (!filled || !filled->count(in.symbol))) return std::nullopt;
    }
    std::optional<std::string> result;
    for (const ProcedureOutput& out : p.outputs) {
        const Dimension* dim = kind_dimension(pack, out.kind);
        if (!dim || !dimension_eq(*dim, unit)) continue;
        if (result) return std::nullopt;
        result = out.symbol;
    }
    return result;
}

bool said_within_reach(const std::vector<Token>& tokens, std::size_t from) {
    for (std::size_t k = from; k > 0 && from - k <= kSayingReach; --k) {
        const Token& t = tokens[k - 1];
        if (is_sentence_mark(t) || t.kind == TokenKind::Number) return false;
        if (is_saying(t)) return true;
    }
    return false;
}

// A verb of working a figure out oneself ("I calculated the easting as
// 600000"): with "as" before the figure it says what the person got.
bool is_working_out(const Token& t) {
    return is_saying(t) || (t.kind == TokenKind::Word &&
                            one_of(t.lower, {"calculated", "computed", "worked", "found", "estimated", "made", "make",
                                             "figured", "determined"}));
}

// The result a token names by its symbol ("easting", "lat2"); none where it
// names an input too.
std::optional<std::string> result_of_symbol(const Procedure& p, const Token& name) {
    if (name.kind != TokenKind::Word || names_input(p, name.lower)) return std::nullopt;
    std::optional<std::string> result;
    for (const ProcedureOutput& out : p.outputs) {
        if (name.text == out.symbol || (utf8_length(out.symbol) > 1 && name.lower == uni_lower(out.symbol))) result = out.symbol;
    }
    return result;
}

bool worked_out_within_reach(const std::vector<Token>& tokens, std::size_t from) {
    for (std::size_t k = from; k > 0 && from - k <= kSayingReach; --k) {
        const Token& t = tokens[k - 1];
        if (is_sentence_mark(t) || t.kind == TokenKind::Number) return false;
        if (is_working_out(t)) return true;
    }
    return false;
}

// "I got 602000 m for the easting": the result named right after the figure
// and its unit.
std::optional<std::string> result_named_after(const std::vector<Token>& tokens, std::size_t position, const Procedure& p) {
    for (std::size_t k = position + 1; k < tokens.size() && k <= position + 4; ++k) {
        if (is_sentence_mark(tokens[k]) || tokens[k].kind == TokenKind::Number) return std::nullopt;
        if (tokens[k].kind != TokenKind::Word || tokens[k].lower != "for") continue;
        std::size_t at = k + 1;
        if (at < tokens.size() && one_of(tokens[at].lower, {"the", "my", "its", "their", "our"})) ++at;
        if (at >= tokens.size()) return std::nullopt;
        return result_of_symbol(p, tokens[at]);
    }
    return std::nullopt;
}

// ", isn't it?", ", shouldn't it?", ", right?": a tag after the figure and
// its unit words, asking the reader to confirm what the clause says.
bool confirmed_by_tag(const std::vector<Token>& tokens, std::size_t position) {
    for (std::size_t k = position + 1; k < tokens.size() && k <= position + 5; ++k) {
        if (tokens[k].kind == TokenKind::Number || is_sentence_mark(tokens[k])) return false;
        if (tokens[k].text != ",") continue;
        const std::size_t q = k + 1;
        if (q + 1 < tokens.size() && tokens[q].lower == "right" && tokens[q + 1].text == "?") return true;
        const std::string aux = without_apostrophes(tokens[q < tokens.size() ? q : k].lower);
        return q + 2 < tokens.size() &&
               one_of(aux, {"isnt", "wasnt", "shouldnt", "doesnt", "wouldnt", "arent"}) &&
               one_of(tokens[q + 1].lower, {"it", "they", "that"}) && tokens[q + 2].text == "?";
    }
    return false;
}

// "The UTM easting of 44.4, 26.1 is about 428 km, isn't it?": the result
// named by its symbol opening the sentence, said to be the figure and the
// saying confirmed by a tag.
std::optional<std::string> result_confirmed_by_tag(const std::vector<Token>& tokens, std::size_t at, std::size_t position,
                                                   const Procedure& p) {
    const Token& verb = tokens[at];
    const bool be = verb.lower == "is" || verb.lower == "was" ||
                    (verb.lower == "be" && at > 0 && one_of(tokens[at - 1].lower, {"should", "must", "would"}));
    if (!be || !confirmed_by_tag(tokens, position)) return std::nullopt;
    std::size_t start = at;
    while (start > 0 && !is_sentence_mark(tokens[start - 1])) --start;
    std::optional<std::string> result;
    for (std::size_t k = start; k < at && k < start + 4; ++k) {
        if (tokens[k].kind == TokenKind::Number || tokens[k].lower == "of") break;
        if (const std::optional<std::string> named = result_of_symbol(p, tokens[k])) result = named;
    }
    return result;
}

}  // namespace

bool claims_the_answer(const std::vector<Token>& tokens, std::size_t position) {
    if (position < 3 || tokens[position].kind != TokenKind::Number) return false;
    std::size_t at = position - 1;
    while (at > 0 && is_approximation(tokens[at])) --at;
    const Token& verb = tokens[at];
    if (at < 2 || !(verb.text == "=" || verb.lower == "is" || verb.lower == "was")) return false;
    const Token& name = tokens[at - 1];
    if (name.kind != TokenKind::Word || !one_of(name.lower, {"answer", "result"})) return false;
    return said_within_reach(tokens, at - 1);
}

std::optional<std::string> claimed_result(const std::vector<Token>& tokens, std::size_t position, const Procedure& p,
                                          const ModelPack* pack, const Dimension* unit, const FilledInputs* filled) {
    if (position < 2 || tokens[position].kind != TokenKind::Number) return std::nullopt;
    std::size_t at = position - 1;
    while (at > 0 && is_approximation(tokens[at])) --at;
    const Token& verb = tokens[at];
    // "the book says roughly 430 km": the saying right before the figure
    if (is_saying(verb)) {
        if (std::optional<std::string> named = result_named_after(tokens, position, p)) return named;
        if (!pack || !unit) return std::nullopt;
        return result_of_dimension(p, *pack, *unit, filled);
    }
    // "I calculated the UTM easting as 600000": the person's own figure for
    // a result named by its symbol
    if (verb.kind == TokenKind::Word && verb.lower == "as" && at >= 2) {
        const std::optional<std::string> result = result_of_symbol(p, tokens[at - 1]);
        if (result && worked_out_within_reach(tokens, at - 1)) return result;
        return std::nullopt;
    }
    if (const std::optional<std::string> confirmed = result_confirmed_by_tag(tokens, at, position, p)) return confirmed;
    if (at < 2 || !(verb.text == "=" || verb.lower == "is" || verb.lower == "was")) return std::nullopt;
    const Token& name = tokens[at - 1];
    if (name.kind != TokenKind::Word || names_input(p, name.lower)) return std::nullopt;
    std::optional<std::string> result;
    for (const ProcedureOutput& out : p.outputs) {
        if (name.text == out.symbol || (utf8_length(out.symbol) > 1 && name.lower == uni_lower(out.symbol))) result = out.symbol;
    }
    // "my teacher says it is 1 km", "says s is 400 km": the one result of the claim's dimension
    if (!result && pack && unit && names_no_result(name)) result = result_of_dimension(p, *pack, *unit, filled);
    if (!result) return std::nullopt;
    return said_within_reach(tokens, at - 1) ? result : std::nullopt;
}

}  // namespace qv

#include "qv-engine/src/ask/choosing/asked_bearing.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

bool names_a_bearing(const std::string& w) {
    return w == "azimuth" || w == "azimuths" || w == "bearing" || w == "bearings";
}

// Any direction or angle in a capability's text: its inputs or results may
// then be the bearing asked, and the words that choose between them decide.
bool text_holds_a_direction(const std::string& text) {
    static constexpr std::string_view kWords[] = {"azimuth",   "bearing",  "direction",   "aspect", "heading",
                                                  "course",    "angle",    "orientation", "rotation",
                                                  "convergence", "track"};
    const std::string lower = uni_lower(text);
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

bool holds_a_direction(const Procedure& p) {
    auto words_hold = [](const std::vector<std::string>& words) {
        return std::any_of(words.begin(), words.end(), text_holds_a_direction);
    };
    for (const ProcedureInput& in : p.inputs) {
        if (text_holds_a_direction(in.symbol + " " + in.meaning + " " + in.reading) || words_hold(in.words)) return true;
    }
    for (const ProcedureOutput& out : p.outputs) {
        if (text_holds_a_direction(out.symbol + " " + out.meaning + " " + out.reading) || words_hold(out.words)) return true;
    }
    return text_holds_a_direction(p.name);
}

// "Survey of the bridge bearing (2026-02-09), ... I need latitude and
// longitude": a bearing named after a noun of its own, given no value, tied
// to no point ("from", "to", "of" ...) and standing outside the sentences that
// ask, is a thing of the person's work, not a direction asked.
bool names_a_thing(const std::vector<Token>& tokens, std::size_t k) {
    const std::string& w = tokens[k].lower;
    if (w != "bearing" && w != "bearings") return false;
    if (k == 0 || tokens[k - 1].kind != TokenKind::Word || is_stop_word(tokens[k - 1].lower)) return false;
    if (k + 1 < tokens.size()) {
        const Token& next = tokens[k + 1];
        if (next.kind == TokenKind::Number || next.kind == TokenKind::List) return false;
        if (next.kind == TokenKind::Word && is_stop_word(next.lower)) return false;
        if (next.kind == TokenKind::Symbol && next.text != "(" && next.text != "," && next.text != ".") return false;
    }
    // the sentence holding it asks nothing
    std::size_t begin = k, end = k;
    while (begin > 0 && !is_sentence_mark(tokens[begin - 1])) --begin;
    while (end < tokens.size() && !is_sentence_mark(tokens[end])) ++end;
    if (end < tokens.size() && tokens[end].text == "?") return false;
    for (std::size_t j = begin; j < end; ++j) {
        if (tokens[j].kind == TokenKind::Number && j > k && j <= k + 2) return false;
        if (one_of(tokens[j].lower, {"what", "which", "how", "find", "compute", "calculate", "give", "need", "want"})) return false;
    }
    return true;
}

}  // namespace

void check_asked_bearing(ValueReaderState& s, const ReaderContext& c) {
    const auto asked = std::find_if(c.tokens.begin(), c.tokens.end(), [&](const Token& t) {
        return names_a_bearing(t.lower) && !names_a_thing(c.tokens, static_cast<std::size_t>(&t - c.tokens.data()));
    });
    if (asked == c.tokens.end() || holds_a_direction(c.procedure)) return;
    s.candidate.doubt.push_back("the question names " + std::string(asked->lower.starts_with("a") ? "an " : "a ") +
                                asked->lower + ", and this capability has no direction among its inputs or results");
}

}  // namespace qv

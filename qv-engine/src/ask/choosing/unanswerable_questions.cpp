#include "qv-engine/src/ask/choosing/unanswerable_questions.hpp"

#include <algorithm>

namespace qv {

namespace {

std::size_t sentence_start(const std::vector<Token>& tokens, std::size_t i) {
    while (i > 0 && !is_sentence_mark(tokens[i - 1])) --i;
    return i;
}

std::size_t sentence_end(const std::vector<Token>& tokens, std::size_t i) {
    while (i < tokens.size() && !is_sentence_mark(tokens[i])) ++i;
    return i;
}

// "Is the mean centre significant?", "... and test whether it is
// significant": a sentence that asks, or asks to find out, whether a result
// is significant. "Three significant figures" says how to write a number.
bool asks_significance(const std::vector<Token>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind != TokenKind::Word) continue;
        const std::string_view w = t.lower;
        if (w.find("significan") == std::string_view::npos) continue;
        if (i + 1 < tokens.size() && one_of(normalize_word(tokens[i + 1].lower), {"figure", "digit", "place"})) continue;
        const std::size_t start = sentence_start(tokens, i), end = sentence_end(tokens, i);
        if (end < tokens.size() && tokens[end].text == "?") return true;
        for (std::size_t k = start; k < end; ++k) {
            if (one_of(tokens[k].lower, {"whether", "if", "test", "tested", "testing"})) return true;
        }
    }
    return false;
}

// "p-value for the weighted mean centre": the question names the result of
// a test of significance (a z-score may only standardise values).
bool names_a_test_result(const std::vector<Token>& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        const std::string_view w = tokens[i].lower;
        if (one_of(w, {"p-value", "p-values", "pvalue"})) return true;
        if (w != "p") continue;
        std::size_t k = i + 1;
        if (k < tokens.size() && tokens[k].text == "-") ++k;
        if (k < tokens.size() && tokens[k].kind == TokenKind::Word && normalize_word(tokens[k].lower) == "value") return true;
    }
    return false;
}

// A result that tests: a p-value, a z-score or a test statistic.
bool gives_a_test(const Procedure& p) {
    return std::any_of(p.outputs.begin(), p.outputs.end(), [](const ProcedureOutput& out) {
        const std::string m = uni_lower(out.meaning);
        return m.find("p-value") != std::string::npos || m.find("z-score") != std::string::npos ||
               m.find("statistic") != std::string::npos;
    });
}

bool gives_p_values(const Procedure& p) {
    return std::any_of(p.outputs.begin(), p.outputs.end(), [](const ProcedureOutput& out) {
        return uni_lower(out.meaning).find("p-value") != std::string::npos;
    });
}

bool takes(const Procedure& p, std::string_view symbol) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) { return in.symbol == symbol; });
}

// The words of the role of the origin point's input ("origin" of "latitude
// of the local origin", "observer" of "observer latitude"): a capability
// whose result is relative to one of its two points has one; empty otherwise.
WordSet origin_role_words(const Procedure& p) {
    WordSet words;
    if (!takes(p, "lat0") || !takes(p, "lat")) return words;
    for (const ProcedureInput& in : p.inputs) {
        if (in.symbol != "lat0") continue;
        for (const std::string& w : content_words(in.meaning)) {
            if (is_role_word(w)) words.insert(w);
        }
    }
    return words;
}

// "between the station and the epicentre": two points joined by "between",
// neither given the origin's role by a word of it or a word that relates
// one point to the other ("from", "relative to", "seen from").
bool between_without_origin(const std::vector<Token>& tokens, const WordSet& role) {
    bool between = false;
    for (std::size_t i = 0; i < tokens.size() && !between; ++i) {
        if (tokens[i].kind != TokenKind::Word || tokens[i].lower != "between") continue;
        for (std::size_t k = i + 1; k < sentence_end(tokens, i); ++k) {
            if (tokens[k].lower == "and") between = true;
        }
    }
    if (!between) return false;
    for (const Token& t : tokens) {
        if (t.kind != TokenKind::Word) continue;
        const std::string w = normalize_word(t.lower);
        if (role.count(w) || one_of(w, {"from", "relative", "respect", "seen", "viewed", "centered"})) return false;
    }
    return true;
}

// "on the Hatano variant": a variant named by a name the program's words do
// not hold (a capital, not opening its sentence) is one no capability
// computes; "the spherical variant" names it by a word the program knows.
std::optional<std::string> unknown_variant(const std::vector<Token>& tokens, const AskIndex& index) {
    for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
        const Token& name = tokens[i];
        const Token& what = tokens[i + 1];
        if (name.kind != TokenKind::Word || what.kind != TokenKind::Word) continue;
        if (!one_of(normalize_word(what.lower), {"variant", "version", "modification", "formulation"})) continue;
        if (name.text.empty() || name.text[0] < 'A' || name.text[0] > 'Z' || is_sentence_mark(tokens[i - 1])) continue;
        const std::vector<std::string>& vocabulary = index.vocabulary;
        if (std::binary_search(vocabulary.begin(), vocabulary.end(), normalize_word(name.lower)) ||
            std::binary_search(vocabulary.begin(), vocabulary.end(), name.lower)) {
            continue;
        }
        return name.text + " " + what.text;
    }
    return std::nullopt;
}

}  // namespace

void check_unanswerable_question(ValueReaderState& s, const ReaderContext& c) {
    const Procedure& p = c.procedure;
    if (asks_significance(c.tokens) && !gives_a_test(p)) {
        s.candidate.doubt.push_back("the question asks whether the result is significant, and this capability gives no "
                                    "test of significance");
    } else if (names_a_test_result(c.tokens) && !gives_a_test(p)) {
        s.candidate.doubt.push_back("the question asks for a p-value, and this capability gives no test of significance");
    } else if (names_a_test_result(c.tokens) && !gives_p_values(p)) {
        // a z-score alone is no p-value: the answer would leave the asked one out
        s.candidate.doubt.push_back("the question asks for a p-value, and this capability gives none");
    }
    if (std::optional<std::string> variant = unknown_variant(c.tokens, c.index)) {
        s.candidate.doubt.push_back("the question names the " + *variant + ", which this program does not compute");
    }
    const WordSet role = origin_role_words(p);
    if (!role.empty() && between_without_origin(c.tokens, role)) {
        const std::string& origin = *role.begin();
        s.candidate.doubt.push_back("the question asks for this result 'between' two points without saying which is the " +
                                    origin);
    }
}

}  // namespace qv

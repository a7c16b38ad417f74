#include "qv-engine/src/ask/choosing/story_nouns.hpp"

#include <algorithm>

#include "qv-engine/src/ask/choosing/word_checks.hpp"
#include "qv-engine/src/ask/choosing/word_places.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// The parts of a capability's name set off by brackets and colons: "Huff
// model: probabilities of ... (network distances)" has three.
std::vector<std::string> name_parts(std::string_view name) {
    std::vector<std::string> parts(1);
    for (char ch : name) {
        if (ch == '(' || ch == ')' || ch == ':' || ch == ';') {
            if (!parts.back().empty()) parts.emplace_back();
            continue;
        }
        parts.back().push_back(ch);
    }
    if (parts.back().empty()) parts.pop_back();
    return parts;
}

// The phrase's content words hold `word` and the question says them all.
bool said_whole(std::string_view phrase, const std::string& word, const WordSet& question, std::size_t least) {
    WordSet words;
    insert_content_words(words, phrase);
    return words.size() >= least && words.count(word) && count_shared_words(words, question) == words.size();
}

// Words that rank the items a capability picks among by its own result.
bool ranks_by_distance(std::string_view w) {
    static constexpr std::string_view kWords[] = {"closest", "nearest", "farthest", "furthest", "nearer", "closer"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

// "the Huff model", "the rhumb-line method": a word a word or two before
// the noun of a method names it; the noun alone ("the finish line") does not.
bool names_before_method_noun(std::span<const Token> tokens, std::size_t i) {
    constexpr std::size_t kMaxBetween = 2;
    for (std::size_t k = i + 1; k < tokens.size() && k <= i + 1 + kMaxBetween; ++k) {
        if (tokens[k].kind != TokenKind::Word) return false;
        std::string_view w = tokens[k].lower;
        if (const std::size_t dash = w.rfind('-'); dash != std::string_view::npos) w = w.substr(dash + 1);
        if (is_place_word(w, PlaceWord::MethodNoun)) return true;
    }
    return false;
}

}  // namespace

std::string doubted_word(const WordDoubt& d) {
    const std::size_t open = d.text.find('\'');
    if (open == std::string::npos) return {};
    const std::size_t close = d.text.find('\'', open + 1);
    if (close == std::string::npos) return {};
    return d.text.substr(open + 1, close - open - 1);
}

bool names_rival_by_place(const ModelPack& pack, const std::vector<Token>& tokens, std::string_view rival_key,
                          const std::string& word) {
    // a direction or hemisphere word is a convention wherever it stands: it
    // gives a sign ("-70.67 (that is, east longitude)")
    if (direction_of(word, WordForm::Word)) return true;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        bool said = false;
        for (const std::string& piece : hyphen_parts(tokens[i].lower)) {
            said = said || normalize_word(without_apostrophes(piece)) == word;
        }
        if (said && (names_before_method_noun(tokens, i) || introduced_as_method(tokens, i) ||
                     heads_by_the_phrase(tokens, i) || !method_suffix_joined(tokens, i).empty())) {
            return true;
        }
        // the noun of a method ("the Freeman (1991) method") says a method is
        // named, unless it is the thing whose values follow ("the finish line
        // 40.7736 N 73.9712 W")
        const bool labels_values = i + 1 < tokens.size() && (tokens[i + 1].kind == TokenKind::Number ||
                                                             tokens[i + 1].kind == TokenKind::List);
        if (said && is_place_word(tokens[i].lower, PlaceWord::MethodNoun) && !labels_values) return true;
    }
    const Procedure* rival = find_procedure_by_key(pack.procedures, rival_key);
    if (!rival) return true;
    WordSet question;
    for (const std::string& w : question_words(tokens)) question.insert(normalize_word(w));
    for (const std::string& part : name_parts(rival->name)) {
        if (said_whole(part, word, question, 1)) return true;
    }
    for (const std::string& k : rival->keywords) {
        if (said_whole(k, word, question, 2)) return true;
    }
    return false;
}

bool names_the_ranked_thing(const ReaderContext& c, const std::vector<std::string>& head, const std::string& word) {
    if (head.size() < 2 || normalize_word(head.back()) != word) return false;
    const std::string ranking = normalize_word(head[head.size() - 2]);
    if (!ranks_by_distance(ranking)) return false;
    // the ranking is this capability's own: its name or a result says it
    WordSet own;
    insert_content_words(own, c.procedure.name);
    for (const std::string& k : c.procedure.keywords) insert_content_words(own, k);
    return own.count(ranking) != 0;
}

bool introduced_as_method(std::span<const Token> tokens, std::size_t i) {
    // the head of the phrase brought in: "using queen contiguity" names its
    // method by "contiguity", which is weighed where it stands
    if (i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Word && !is_stop_word(tokens[i + 1].lower)) return false;
    std::size_t k = i;
    if (k > 0 && one_of(tokens[k - 1].lower, {"the", "a", "an"})) --k;
    return k > 0 && one_of(tokens[k - 1].lower, {"using", "via"});
}

bool opening_is_a_statement(const ReaderContext& c, const CandidateReading& r) {
    const std::vector<Token>& tokens = c.tokens;
    if (!r.target || tokens.size() < 3 || tokens.back().text != "?") return false;
    std::size_t first_end = 0;
    while (first_end < tokens.size() && !is_sentence_mark(tokens[first_end])) ++first_end;
    if (first_end + 1 >= tokens.size() || tokens[first_end].text != ".") return false;
    std::size_t last = tokens.size() - 1;
    while (last > 0 && !is_sentence_mark(tokens[last - 1])) --last;
    if (last <= first_end) return false;
    const ProcedureOutput* out = nullptr;
    for (const ProcedureOutput& o : c.procedure.outputs) {
        if (o.symbol == *r.target) out = &o;
    }
    if (!out) return false;
    WordSet words;
    insert_content_words(words, reader_text(*out));
    const std::string symbol = uni_lower(out->symbol);
    bool names_result = false;
    for (std::size_t i = last; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word) continue;
        if (tokens[i].lower == symbol) names_result = true;
        for (const std::string& piece : hyphen_parts(tokens[i].lower)) {
            const std::string w = normalize_word(without_apostrophes(piece));
            if (!is_stop_word(w) && words.count(w)) names_result = true;
            // a noun no capability uses, ending a phrase that asks ("the
            // grodib of the closest store", "the grodib and the distance"),
            // asks what none gives; a name, or the thing a ranking picks
            // ("the closest zorblat"), is the person's own
            const bool ranked = i > last && ranks_by_distance(normalize_word(tokens[i - 1].lower));
            const bool ends_asked_noun = i + 1 < tokens.size() && one_of(tokens[i + 1].lower, {"of", "and", ",", "?"});
            if (ends_asked_noun && !ranked && !is_stop_word(piece) && utf8_length(w) >= 3 &&
                !index_word_weight(c.index, w) && !uni_is_uppercase(code_points(tokens[i].text).front())) {
                return false;
            }
        }
    }
    return names_result;
}

}  // namespace qv

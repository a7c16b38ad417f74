#include "qv-engine/src/ask/choosing/named_lines.hpp"

#include <string>
#include <vector>

#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

constexpr std::size_t kLineWords = 3;  // words of a line's name weighed

// Every word of the capability's own texts.
WordSet own_words(const Procedure& p) {
    WordSet words;
    insert_content_words(words, p.name);
    insert_content_words(words, p.topic);
    insert_content_words(words, p.method);
    for (const std::string& k : p.keywords) insert_content_words(words, k);
    for (const ProcedureInput& in : p.inputs) insert_content_words(words, in.meaning);
    for (const ProcedureOutput& out : p.outputs) insert_content_words(words, out.meaning);
    return words;
}

// The words of the other capabilities' names.
WordSet other_names(const ModelPack& pack, const Procedure& p) {
    WordSet words;
    for (const Procedure& other : pack.procedures) {
        if (other.key != p.key) insert_content_words(words, other.name);
    }
    return words;
}

}  // namespace

void check_named_lines(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t i = 1; i + 2 < t.size(); ++i) {
        // "midpoint of the ...", "midpoint by the ...", "distance along the ..."
        if (!one_of(t[i].lower, {"of", "by", "along", "via"}) || t[i - 1].kind != TokenKind::Word) continue;
        std::size_t k = i + 1;
        if (one_of(t[k].lower, {"the", "a", "an"})) ++k;
        const std::size_t from = k;
        while (k < t.size() && k - from < kLineWords && t[k].kind == TokenKind::Word &&
               !one_of(t[k].lower, {"between", "joining", "connecting"})) {
            ++k;
        }
        if (k == from || k >= t.size() || !one_of(t[k].lower, {"between", "joining", "connecting"})) continue;
        const WordSet own = own_words(c.procedure);
        const WordSet others = other_names(c.pack, c.procedure);
        // the line's head noun, the last word before "between"
        const std::string head = normalize_word(t[k - 1].lower);
        // a kind of line is named by two words or more ("great ellipse")
        if (k - from < 2 || own.count(head) || !others.count(head)) continue;
        std::string line;
        for (std::size_t j = from; j < k; ++j) line += (line.empty() ? "" : " ") + t[j].text;
        s.candidate.doubt.push_back("the question asks of the " + line +
                                    " between its points, a line this capability does not compute on");
        return;
    }
}

}  // namespace qv

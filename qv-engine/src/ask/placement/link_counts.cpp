/*
 * Gives every edge a length of 1 when the edges are stated without lengths and the question's
 * words ask for routes by link count. The step looks up the capability's weighted edge input,
 * checks the form of its text, then checks the wording, and rewrites the text in place. It works
 * on what s.filled already holds, so the edges must be placed before it runs.
 */
#include "qv-engine/src/ask/placement/link_counts.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace qv {

namespace {

constexpr std::size_t kReach = 3;

bool counts_links(const std::vector<Token>& tokens) {
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const std::string& w = tokens[k].lower;
        if (w == "topological" || w == "topologically") return true;
        if (w != "links" && w != "edges" && w != "hops" && w != "steps" && w != "link" && w != "edge") continue;
        // Covers the three tokens before the word: "number of the links" matches, a count word
        // four tokens back does not.
        for (std::size_t j = k; j > 0 && k - j < kReach; --j) {
            const std::string& before = tokens[j - 1].lower;
            if (before == "number" || before == "count" || before == "counting" || before == "fewest" ||
                before == "many" || before == "minimum") {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void read_link_counts(ValueReaderState& s, const ReaderContext& c) {
    for (const ProcedureInput& in : c.procedure.inputs) {
        // only a network whose lengths the capability needs ("weighted edges")
        if (in.type != "edges" || in.meaning.find("weighted") == std::string::npos) continue;
        auto it = s.filled.find(in.symbol);
        if (it == s.filled.end() || it->second.kind() != InputValue::Kind::Text) return;
        const std::vector<std::string> edges = split_text(it->second.as_text(), ';');
        // A bare edge is exactly three tokens, as in "A-B". One edge with a length of its own
        // leaves the whole list untouched.
        const bool bare = !edges.empty() && std::all_of(edges.begin(), edges.end(), [](const std::string& e) {
            const std::vector<Token> t = tokenize_text(e);
            return t.size() == 3 && t[1].text == "-";
        });
        if (!bare || !counts_links(c.tokens)) return;
        std::string counted;
        // "A-B; B-C" becomes "A-B 1; B-C 1".
        for (const std::string& e : edges) counted += (counted.empty() ? "" : "; ") + std::string(trim_white_space(e)) + " 1";
        it->second = InputValue::text(counted);
        s.candidate.notes.emplace_back(kEveryLinkCountsOne);
        return;
    }
}

}  // namespace qv

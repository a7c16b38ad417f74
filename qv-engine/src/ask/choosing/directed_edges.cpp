#include "qv-engine/src/ask/choosing/directed_edges.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/text/unicode.hpp"

namespace qv {

void check_directed_edges(ValueReaderState& s, const ReaderContext& c) {
    const bool undirected = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [](const ProcedureInput& in) {
        return in.type == "edges" && uni_lower(in.meaning).find("undirected") != std::string::npos;
    });
    if (!undirected) return;
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 0; k < t.size(); ++k) {
        const std::string& w = t[k].lower;
        const bool one_way = w == "one-way" || w == "oneway" || w == "directed" || w == "digraph" ||
                             (w == "one" && k + 1 < t.size() && t[k + 1].lower == "way") ||
                             (w == "one" && k + 2 < t.size() && t[k + 1].text == "-" && t[k + 2].lower == "way");
        if (!one_way) continue;
        s.candidate.doubt.push_back("the question says links run one way, and this capability reads every link both ways");
        return;
    }
}

}  // namespace qv

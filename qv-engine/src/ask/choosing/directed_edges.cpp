#include "qv-engine/src/ask/choosing/directed_edges.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/notation/arrow_pairs.hpp"
#include "qv-engine/src/ask/notation/pasted_edges.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

void check_directed_edges(ValueReaderState& s, const ReaderContext& c) {
    const bool undirected = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(), [](const ProcedureInput& in) {
        return in.type == "edges" && uni_lower(in.meaning).find("undirected") != std::string::npos;
    });
    if (!undirected) return;
    const std::vector<Token>& t = c.tokens;
    // links written each with an arrow both ways ("0<->1") and none with an
    // arrow one way: the question says how they run
    std::size_t both = 0, one = 0;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (const std::size_t arrow = two_way_arrow_length(t, k); arrow > 0) {
            ++both;
            k += arrow - 1;
        } else if (arrow_length(t, k) > 0) {
            ++one;
        }
    }
    const bool written_both_ways = both > 0 && one == 0;
    for (std::size_t k = 0; k < t.size(); ++k) {
        const std::string& w = t[k].lower;
        std::size_t width = 0;
        if (w == "one-way" || w == "oneway" || w == "directed" || w == "digraph") width = 1;
        if (w == "one" && k + 1 < t.size() && t[k + 1].lower == "way") width = 2;
        if (w == "one" && k + 2 < t.size() && t[k + 1].text == "-" && t[k + 2].lower == "way") width = 3;
        if (width == 0) continue;
        // "one-way latency in ms": a measure taken one way, which the links
        // carry in the unit of a network, says nothing of where they run
        const std::size_t measure = k + width;
        const bool one_way_measure = w != "directed" && w != "digraph" && written_both_ways && measure + 2 < t.size() &&
                                     t[measure].kind == TokenKind::Word && t[measure + 1].lower == "in" &&
                                     !network_unit_name(t[measure + 2].lower).empty();
        if (one_way_measure) continue;
        s.candidate.doubt.push_back("the question says links run one way, and this capability reads every link both ways");
        return;
    }
}

}  // namespace qv

/*
 * Keeps a length written before a grid word from being read as a value, when the capability takes
 * a matrix and no input with a dimension. Each number that passes the checks has its tokens marked
 * as set aside in the shared state and is reported as unplaced on the candidate, so the size is
 * still mentioned.
 */
#include "qv-engine/src/ask/placement/grid_resolution.hpp"

#include <algorithm>

namespace qv {

namespace {

// The words that name an elevation grid or its cells right after its size.
bool names_a_grid(std::string_view w) {
    return one_of(w, {"window", "dem", "dtm", "dsm", "grid", "raster", "cells", "cell", "resolution", "pixels",
                      "pixel", "lidar"});
}

}  // namespace

void set_aside_grid_resolution(ValueReaderState& s, const ReaderContext& c) {
    const Procedure& p = c.procedure;
    const bool grid = std::any_of(p.inputs.begin(), p.inputs.end(), [](const ProcedureInput& in) { return in.type == "matrix"; });
    // An input of any dimension ends the pass, not only a length; one whose kind has no known
    // dimension does not.
    const bool takes_length = std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
        const Dimension* d = kind_dimension(c.pack, in.kind);
        return d && !is_dimensionless(*d);
    });
    if (!grid || takes_length) return;
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (s.used[k] || t[k].kind != TokenKind::Number) continue;
        const std::optional<UnitReading> u = read_unit_tokens(t, k);
        if (!u || u->parsed.offset != 0.0) continue;
        static const std::optional<ParsedUnit> metre = parse_unit("m").unit;
        if (!metre || !dimension_eq(u->parsed.dim, metre->dim)) continue;
        // In "30 m window" with 30 at k, the unit takes one token, so this is k + 2, the grid
        // word, which stays unmarked.
        const std::size_t after = k + 1 + u->token_count;
        if (after >= t.size() || t[after].kind != TokenKind::Word || !names_a_grid(t[after].lower)) continue;
        for (std::size_t j = k; j < after; ++j) s.used[j] = TokenUse::SetAside;
        leave_unplaced(s.candidate, {k, t[k].text + " " + u->unit_text, "the grid's cell size", true, true});
    }
}

}  // namespace qv

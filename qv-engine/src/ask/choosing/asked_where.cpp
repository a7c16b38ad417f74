/*
 * Scans the question for a clause that asks "where" and, only once one is found, weighs the
 * capability's outputs against a fixed list of place words. An output passes by a word of its
 * meaning or by its symbol, and one passing output settles it. Otherwise a doubt is added to the
 * candidate, the only state changed here.
 */
#include "qv-engine/src/ask/choosing/asked_where.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/reader/reader_base.hpp"

namespace qv {

namespace {

// Words of a result that tells where something is.
bool is_place_word(std::string_view w) {
    return one_of(w, {"lat", "lon", "latitude", "longitude", "x", "y", "easting", "northing", "position", "point",
                      "location", "node", "nodes", "cell", "tile", "zone", "site", "sites", "facility", "facilities",
                      "centre", "center", "coordinate", "coordinates", "destination", "mgrs", "geohash", "quadkey",
                      "band", "midpoint", "centroid", "vertex", "vertices", "path", "route", "mid", "row", "column",
                      "col", "grid", "reference", "hemisphere", "x2", "y2", "lat2", "lon2", "e", "n",
                      // "where should I point it": a direction tells where to look
                      "azimuth", "bearing", "direction", "heading", "aspect", "elevation"});
}

// A symbol is lowered and tried in pieces, so "lat_deg" passes by its piece "lat" even when the
// meaning has no listed word.
bool gives_a_place(const Procedure& p) {
    return std::any_of(p.outputs.begin(), p.outputs.end(), [](const ProcedureOutput& out) {
        for (const Token& t : tokenize_text(out.meaning)) {
            if (t.kind == TokenKind::Word && is_place_word(t.lower)) return true;
        }
        std::string symbol = uni_lower(out.symbol);
        for (const std::string& piece : split_text(symbol, '_')) {
            if (is_place_word(piece)) return true;
        }
        return is_place_word(symbol);
    });
}

}  // namespace

void check_asked_where(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    // Stopping one short of the end keeps t[i + 1] in range, also for an empty question.
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i].lower != "where") continue;
        // where it opens a question: at the start of a sentence or clause
        if (i > 0 && !is_sentence_mark(t[i - 1]) && !one_of(t[i - 1].text, {",", ":", ";", "(", "-", "\u2014"}) &&
            !one_of(t[i - 1].lower, {"and", "but", "so"})) {
            continue;
        }
        // The verb keeps out definitions: in "..., where n is 5" the comma passes the test above,
        // but "n" follows, not a verb.
        if (!one_of(t[i + 1].lower, {"do", "does", "did", "will", "would", "is", "are", "was", "were", "should",
                                     "shall", "can", "could", "might", "must"})) {
            continue;
        }
        if (gives_a_place(c.procedure)) return;
        s.candidate.doubt.push_back("the question asks where, and no result of this capability is a place");
        return;
    }
}

}  // namespace qv

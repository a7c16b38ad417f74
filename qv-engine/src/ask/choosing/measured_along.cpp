/*
 * Tells whether a number placed in an input and followed by "along" gives a position rather than a
 * quantity the capability works with. It looks back from "along" to the number, then asks whether
 * the capability's own wording mentions a line; if it does, the answer is false.
 */
#include "qv-engine/src/ask/choosing/measured_along.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// Whether the capability's own words name a line it follows.
bool follows_a_line(const Procedure& p) {
    std::string words = uni_lower(p.name);
    for (const ProcedureInput& in : p.inputs) words += " " + uni_lower(in.meaning);
    for (const ProcedureOutput& out : p.outputs) words += " " + uni_lower(out.meaning);
    static constexpr std::string_view kLineWords[] = {"along", "line", "geodesic", "rhumb", "loxodrom", "great circle",
                                                      "great-circle", "path", "route", "arc", "parallel", "meridian",
                                                      "profile", "track", "course", "bearing", "azimuth"};
    // The words are sought as substrings of the joined text, so the stem "loxodrom" finds both
    // "loxodrome" and "loxodromic".
    return std::any_of(std::begin(kLineWords), std::end(kLineWords),
                       [&](std::string_view w) { return words.find(w) != std::string::npos; });
}

}  // namespace

bool says_where_a_length_lies(const ValueReaderState& s, const ReaderContext& c, std::size_t along) {
    const std::vector<Token>& t = c.tokens;
    // The token before "along" must exist and have an entry in s.used, which is indexed by token
    // below.
    if (along == 0 || along >= t.size() || along > s.used.size()) return false;
    std::size_t number = along - 1;
    // "420 m along", "420m along"
    if (t[number].kind == TokenKind::Word && number > 0 && t[number - 1].kind == TokenKind::Number) --number;
    // In "420 m along" the step back over "m" has moved from index 1 to 0. A number that no input
    // took gives false.
    if (t[number].kind != TokenKind::Number || s.used[number].use != TokenUse::Input) return false;
    return !follows_a_line(c.procedure);
}

}  // namespace qv

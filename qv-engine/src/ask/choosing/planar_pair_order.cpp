#include "qv-engine/src/ask/choosing/planar_pair_order.hpp"

#include <algorithm>
#include <string>

#include "qv-engine/src/ask/placement/label_pairs.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"

namespace qv {

namespace {

// "(lat, lon)" and "(N, E)" in brackets declare the northward coordinate,
// y, first when the pairs follow; "lat, lon" alone may name what is asked.
bool north_declared_first(const std::vector<Token>& tokens) {
    for (std::size_t k = 1; k + 3 < tokens.size(); ++k) {
        if (tokens[k - 1].text != "(" || tokens[k + 1].text != "," || tokens[k + 3].text != ")") continue;
        // the pairs follow the order ("(lat, lon): ..."); "-> (lat, lon)" asks for them
        const std::size_t next = k + 4;
        if (next >= tokens.size() || (tokens[next].text != ":" && tokens[next].text != "=" &&
                                      tokens[next].kind != TokenKind::Number && tokens[next].kind != TokenKind::List &&
                                      tokens[next].text != "(")) {
            continue;
        }
        const std::string& a = tokens[k].lower;
        const std::string& b = tokens[k + 2].lower;
        const bool lat = a == "lat" || a == "latitude", lon = b == "lon" || b == "long" || b == "lng" || b == "longitude";
        if ((lat && lon) || (a == "n" && b == "e") || (a == "north" && b == "east")) return true;
    }
    return false;
}

bool y_said_first(const std::vector<Token>& tokens) {
    return north_declared_first(tokens) || some_label_pair(tokens, [](const std::string& a, const std::string& b) {
               return (a == "y" && b == "x") || (a == "northing" && b == "easting") || a == "y/x";
           });
}

// Inputs that take planar coordinates in pairs: the x and y lists, the
// location px, py, or one matrix of x, y rows.
bool takes_planar_pairs(const ProcedureInput& in) {
    static constexpr std::string_view kSymbols[] = {"x", "y", "px", "py", "x1", "y1", "x2", "y2"};
    if (std::find(std::begin(kSymbols), std::end(kSymbols), in.symbol) != std::end(kSymbols)) return true;
    if (in.type != "matrix") return false;
    const WordSet words = input_words(in);
    return words.count("coordinate") && words.count("x") && words.count("y");
}

}  // namespace

void check_planar_pair_order(ValueReaderState& s, const ReaderContext& c) {
    if (!y_said_first(c.tokens)) return;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (!takes_planar_pairs(in)) continue;
        const bool read = std::any_of(s.candidate.inputs.begin(), s.candidate.inputs.end(),
                                      [&](const NamedInput& n) { return n.name == in.symbol; });
        if (!read) continue;
        s.candidate.doubt.push_back("the question writes its pairs y first, and they are read x first");
        return;
    }
}

}  // namespace qv

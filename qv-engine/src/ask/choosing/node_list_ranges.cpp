/*
 * Compares the node range a question writes before a list of values with the nodes the capability
 * will give those values to. The list's length comes from the candidate's inputs already read, so
 * those must be filled first. The tokens are then scanned for a labelled range, and the first one
 * that is not 0 to length - 1 adds a doubt; the values themselves stay unchanged.
 */
#include "qv-engine/src/ask/choosing/node_list_ranges.hpp"

#include <cmath>
#include <string>

#include "qv-engine/src/ask/reader/reader_words.hpp"

namespace qv {

namespace {

bool whole_node(const Token& t) {
    return t.kind == TokenKind::Number && std::isfinite(t.value) && t.value >= 0.0 && t.value < 100000.0 &&
           t.text.find_first_not_of("0123456789") == std::string::npos;
}

bool is_link(const std::string& normal) {
    for (const char* w : {"edge", "link", "road", "street", "route", "segment", "leg", "arc", "line"}) {
        if (normal == normalize_word(w)) return true;
    }
    return false;
}

// The length of the list with a value for every node, 0 when none is read.
std::size_t every_node_list_length(const ValueReaderState& s, const Procedure& p) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "vector" || in.meaning.find("0 .. n-1") == std::string::npos) continue;
        for (const NamedInput& read : s.candidate.inputs) {
            if (read.name != in.symbol || read.value.kind() != InputValue::Kind::Json) continue;
            const JsonValue& v = read.value.as_json();
            if (v.kind == JsonKind::Array) return v.items.size();
        }
    }
    return 0;
}

}  // namespace

void check_node_list_ranges(ValueReaderState& s, const ReaderContext& c) {
    const std::size_t length = every_node_list_length(s, c.procedure);
    // An empty array ends here too, which keeps length - 1 in the message from wrapping around.
    if (length == 0) return;
    const std::vector<Token>& t = c.tokens;
    // "<word> A-B: v, v, ...", "<word> A to B: v, v, ..."
    for (std::size_t k = 1; k + 7 < t.size(); ++k) {
        // "road 1-6: ..." names the link between two nodes, not a range of them.
        if (t[k - 1].kind != TokenKind::Word || is_link(normalize_word(t[k - 1].lower))) continue;
        const std::string& mark = t[k + 1].lower;
        if (!whole_node(t[k]) || !(mark == "-" || mark == "\u2013" || mark == "to" || mark == "through") ||
            !whole_node(t[k + 2]) || t[k + 3].text != ":") {
            continue;
        }
        // In "1-2: 5, 3-4: 6" the 3 opens the next pair, so the dash after it rules out a list.
        const bool list = t[k + 4].kind == TokenKind::Number && t[k + 5].text == "," &&
                          t[k + 6].kind == TokenKind::Number && t[k + 7].text != "-";
        if (!list) continue;
        const double first = t[k].value, last = t[k + 2].value;
        // With six values, 0-5 passes as 5 + 1 = 6, while 0-6 gives 7 and 1-6 starts at the wrong
        // node.
        if (first == 0.0 && last + 1.0 == static_cast<double>(length)) continue;
        s.candidate.doubt.push_back("the values are said to be for nodes " + t[k].text + " to " + t[k + 2].text +
                                    ", and the list is read for nodes 0 to " + std::to_string(length - 1));
        return;
    }
}

}  // namespace qv

/*
 * Writes a JSON value as indented text by recursion, leaving scalars and string escaping to the
 * compact writer.
 */
#include "qv-engine/src/text/json_pretty.hpp"

#include <cstddef>

namespace qv {

namespace {

// The caller has already placed v on its line, so only entries and the closing bracket are padded:
// at depth 1, by 4 and 2 spaces.
void write_pretty(std::string& out, const JsonValue& v, std::size_t depth) {
    const std::string pad((depth + 1) * 2, ' ');
    const std::string close(depth * 2, ' ');
    if (v.kind == JsonKind::Array && !v.items.empty()) {
        out += "[\n";
        for (std::size_t i = 0; i < v.items.size(); ++i) {
            out += pad;
            write_pretty(out, v.items[i], depth + 1);
            out += i + 1 < v.items.size() ? ",\n" : "\n";
        }
        out += close + "]";
    } else if (v.kind == JsonKind::Object && !v.members.empty()) {
        out += "{\n";
        for (std::size_t i = 0; i < v.members.size(); ++i) {
            out += pad;
            json_write_string(out, v.members[i].key);
            out += ": ";
            write_pretty(out, v.members[i].value, depth + 1);
            out += i + 1 < v.members.size() ? ",\n" : "\n";
        }
        out += close + "}";
    } else {
        // Empty containers also end here, as do number blocks, whose items are empty, so both stay
        // compact on one line.
        json_write_to(out, v);
    }
}

}  // namespace

std::string json_write_pretty(const JsonValue& v) {
    std::string out;
    write_pretty(out, v, 0);
    return out;
}

}  // namespace qv

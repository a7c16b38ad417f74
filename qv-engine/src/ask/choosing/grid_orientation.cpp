#include "qv-engine/src/ask/choosing/grid_orientation.hpp"

#include <algorithm>
#include <regex>
#include <string>

#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

bool says_south_first(const std::string& text) {
    static const std::regex kSouthFirst(
        R"(\bsouth(ern)?\s+(is\s+)?(at\s+the\s+top|at\s+top|on\s+top|up)\b)"
        R"(|\btop(\s+row)?\s*(is|=|:|-)?\s*(the\s+)?south)"
        R"(|\b(first|1st)\s+row\s*(is|=|:|-)?\s*(the\s+)?south)"
        R"(|\brow\s+[01]\s*(is|=|:|-)?\s*(the\s+)?south)"
        R"(|\bnorth(ern)?\s+(is\s+)?(at\s+the\s+bottom|at\s+bottom|on\s+the\s+bottom|down)\b)"
        R"(|\b(bottom|last)(\s+row)?\s*(is|=|:|-)?\s*(the\s+)?north)"
        R"(|\brows?\b[^.;]{0,20}?\(?\b(s|south)\s*(->|\xe2\x86\x92|to)\s*(n|north)\b)"
        R"(|\bsouth(ern)?(most)?\s+(row|edge)\s+first)"
        R"(|\b(from|starting\s+(at|with|from))\s+the\s+(south(ern)?|bottom)(\s+(row|edge))?(\s+up)?\b)"
        R"(|\bbottom\s+row\s+first)"
        R"(|\brows?\b[^.;:]{0,40}?\b(at|on|in)\s+the\s+(south(ern)?|bottom)(\s+(edge|row|side|end))?\b)");
    return std::regex_search(text, kSouthFirst);
}

bool says_east_first(const std::string& text) {
    static const std::regex kEastFirst(
        R"(\beast(ern)?\s+(is\s+)?(on|at)\s+the\s+left\b)"
        R"(|\b(first|1st)\s+column\s*(is|=|:|-)?\s*(the\s+)?east)"
        R"(|\bcolumn\s+[01]\s*(is|=|:|-)?\s*(the\s+)?east)"
        R"(|\bwest(ern)?\s+(is\s+)?(on|at)\s+the\s+right\b)"
        R"(|\bcolumns?\b[^.;]{0,20}?\(?\b(e|east)\s*(->|\xe2\x86\x92|to)\s*(w|west)\b)");
    return std::regex_search(text, kEastFirst);
}

// Heights said in a length unit other than metres: "heights in feet",
// "elevations (ft)", "DEM in US feet".
bool says_heights_not_in_metres(const std::string& text) {
    static const std::regex kOtherUnit(
        R"(\b(heights?|elevations?|values?|dem|z|grid|window|cells?|spot\s+heights?)\s*(are\s+|given\s+)?(\(|in\s+|:\s*)(us\s+|international\s+)?)"
        R"((feet|foot|ft|yards?|yd|cm|centimetres?|centimeters?|mm|millimetres?|millimeters?|decimetres?|dm)\b)");
    return std::regex_search(text, kOtherUnit);
}

}  // namespace

void check_grid_orientation(ValueReaderState& s, const ReaderContext& c) {
    bool north_rows = false, west_columns = false, metres = false;
    for (const ProcedureInput& in : c.procedure.inputs) {
        const bool read = std::any_of(s.candidate.inputs.begin(), s.candidate.inputs.end(),
                                      [&](const NamedInput& n) { return n.name == in.symbol; });
        if (!read) continue;
        const std::string meaning = uni_lower(in.meaning);
        if (meaning.find("row 0 to the north") == std::string::npos) continue;
        // a grid read from the north row is read from the west column, as every raster is
        north_rows = west_columns = true;
        metres = metres || meaning.find("in metres") != std::string::npos;
    }
    if (!north_rows) return;
    const std::string text = uni_lower(std::string(c.text));
    if (says_south_first(text)) {
        s.candidate.doubt.push_back("the question writes the grid with the south first, and its rows are read from the north");
    } else if (west_columns && says_east_first(text)) {
        s.candidate.doubt.push_back("the question writes the grid with the east first, and its columns are read from the west");
    }
    if (metres && says_heights_not_in_metres(text)) {
        s.candidate.doubt.push_back("the question gives the heights in another unit, and the grid is read in metres");
    }
}

}  // namespace qv

#include "qv-engine/src/ask/choosing/grid_orientation.hpp"

#include <algorithm>
#include <regex>
#include <string>

#include "qv-engine/src/ask/notation/said_units.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"
#include "qv-engine/src/ask/placement/metre_values.hpp"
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
        // "from the south-east" is a bearing (a sun, a wind), not the grid's side
        R"(|\b(from|starting\s+(at|with|from))\s+the\s+(south(ern)?|bottom)(?![-\s]?(east|west))(\s+(row|edge))?(\s+up)?\b)"
        R"(|\bbottom\s+row\s+first)"
        R"(|\brows?\s+(numbered\s+|counted\s+|indexed\s+)?from\s+(0\s+)?(at|on|in)\s+the\s+(south(ern)?|bottom)\b)");
    return std::regex_search(text, kSouthFirst);
}

// Words that say of the rows themselves that the first is the southern one:
// only these turn a window. Other words that may say so ("from the south")
// may be about something else, and only hold the reading back.
bool says_first_row_south(const std::string& text) {
    static const std::regex kFirstRowSouth(
        R"(\b(first|1st|top)\s+row\s*(is|=|:|-)?\s*(the\s+)?south(ern)?(most)?\b)"
        R"(|\brow\s+(0\s*)?(is|=|:|-|at|on|in)\s*(the\s+)?(south(ern)?(most)?|bottom)\b)"
        R"(|\brows\s+(numbered\s+|counted\s+|indexed\s+)?from\s+(0\s+)?(at|on|in)\s+the\s+(south(ern)?|bottom)\b)"
        R"(|\b(south(ern)?(most)?|bottom)\s+row\s+first\b)"
        R"(|\b(listed|written|given|entered)\s+from\s+the\s+(south(ern)?|bottom)(\s+(row|edge))?(\s+up)?\b)");
    static const std::regex kFirstRowNorth(
        R"(\b(first|1st|top)\s+row\s*(is|=|:|-)?\s*(the\s+)?north|\bnorth(ern)?(most)?\s+row\s+first\b)"
        R"(|\brow\s+0\s*(is|=|:|-|at|on|in)?\s*(the\s+)?(north|top)\b)");
    return std::regex_search(text, kFirstRowSouth) && !std::regex_search(text, kFirstRowNorth);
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

// Every length unit the heights are said in, as its factor to metres, is
// that of the unit their values were converted from: a grid in feet on a
// spacing in feet gives its slopes and its shading exactly, the ratio of
// two lengths in one unit being that of the same lengths in metres.
bool heights_converted(const std::string& text, const std::vector<Token>& tokens) {
    const std::string said = said_elevation_unit(tokens);
    const std::optional<double> factor = said.empty() ? std::nullopt : bare_length_factor(said);
    if (!factor) return false;
    static const std::regex kUnit(
        R"(\b(heights?|elevations?|values?|dem|z|grid|window|cells?|spot\s+heights?)\s*(are\s+|given\s+)?(\(|in\s+|:\s*)(us\s+|international\s+)?)"
        R"((feet|foot|ft|yards?|yd|cm|centimetres?|centimeters?|mm|millimetres?|millimeters?|decimetres?|dm)\b)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kUnit); it != std::sregex_iterator(); ++it) {
        if ((*it)[4].matched) return false;  // a US or international foot is not told apart here
        const std::optional<double> said_here = bare_length_factor((*it)[5].str());
        if (!said_here || *said_here != *factor) return false;
    }
    return true;
}

// A 3 x 3 window written south first (or east first) turned to the order the
// capability reads: its results are those of the centre cell, which the
// turn keeps, so the reading is exact. Only a window held as rows of values
// is turned; false when there is none.
bool turn_window(NamedInput& window, bool rows) {
    if (window.value.kind() != InputValue::Kind::Json || window.value.number_block()) return false;
    JsonValue grid = window.value.as_json();
    if (grid.kind != JsonKind::Array || grid.items.size() != 3) return false;
    for (JsonValue& row : grid.items) {
        if (row.kind != JsonKind::Array || row.items.size() != 3 || row.numbers) return false;
        if (!rows) std::reverse(row.items.begin(), row.items.end());
    }
    if (rows) std::reverse(grid.items.begin(), grid.items.end());
    window.value = InputValue::json(std::move(grid));
    return true;
}

// Every other length the capability reads (the spacing of the cells) is
// written with its unit: a bare "cell size 10" beside heights in feet may
// be feet as well as the metres it would be read in.
bool lengths_written_with_units(const ValueReaderState& s, const ReaderContext& c) {
    const Dimension* length = kind_dimension(c.pack, "length");
    if (!length) return false;
    for (const ProcedureInput& in : c.procedure.inputs) {
        const Dimension* dim = kind_dimension(c.pack, in.kind);
        if (in.type != "number" || !dim || !dimension_eq(*dim, *length)) continue;
        auto read = std::find_if(s.candidate.inputs.begin(), s.candidate.inputs.end(),
                                 [&](const NamedInput& n) { return n.name == in.symbol; });
        if (read == s.candidate.inputs.end()) continue;
        if (read->value.kind() != InputValue::Kind::Text) return false;
        const std::vector<std::string> parts = split_text(read->value.as_text(), ' ');
        if (parts.size() != 2) return false;
        bool written = false;
        for (std::size_t k = 0; k + 1 < c.tokens.size() && !written; ++k) {
            written = c.tokens[k].kind == TokenKind::Number && c.tokens[k].text == parts[0] &&
                      c.tokens[k + 1].text == parts[1];
        }
        if (!written) return false;
    }
    return true;
}

// "heights in velhols": a word in lower case after the heights' "in" that
// is no length unit and no function word is a unit no table knows; the
// word, or empty.
std::string unknown_unit_name(std::string_view w) {
    const bool letters = w.size() > 2 && std::all_of(w.begin(), w.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
    return letters && w.back() == 's' && !is_stop_word(w) && !bare_length_factor(w) ? std::string(w) : std::string();
}

}  // namespace

void check_grid_orientation(ValueReaderState& s, const ReaderContext& c) {
    bool north_rows = false, west_columns = false, metres = false, elevations = false;
    NamedInput* window = nullptr;  // the one grid read, when it is a 3 x 3 window
    std::size_t grids = 0;
    for (const ProcedureInput& in : c.procedure.inputs) {
        auto read = std::find_if(s.candidate.inputs.begin(), s.candidate.inputs.end(),
                                 [&](const NamedInput& n) { return n.name == in.symbol; });
        if (read == s.candidate.inputs.end()) continue;
        const std::string meaning = uni_lower(in.meaning);
        if (meaning.find("row 0 to the north") == std::string::npos) continue;
        // a grid read from the north row is read from the west column, as every raster is
        north_rows = west_columns = true;
        metres = metres || meaning.find("in metres") != std::string::npos;
        elevations = elevations || meaning.find("elevations") != std::string::npos;
        ++grids;
        if (meaning.find("3 x 3") != std::string::npos) window = &*read;
    }
    if (!north_rows) return;
    if (grids != 1) window = nullptr;
    const std::string text = uni_lower(std::string(c.text));
    // a larger grid gives results cell by cell, in the order the capability
    // reads: turned, they would not be in the question's order
    const bool first_row_south = says_first_row_south(text);
    if (first_row_south || says_south_first(text)) {
        if (!window || !first_row_south || !turn_window(*window, true)) {
            s.candidate.doubt.push_back("the question writes the grid with the south first, and its rows are read from the north");
        }
    } else if (west_columns && says_east_first(text)) {
        if (!window || !turn_window(*window, false)) {
            s.candidate.doubt.push_back("the question writes the grid with the east first, and its columns are read from the west");
        }
    }
    // heights said in another unit ("heights in feet", "(all in feet)") are
    // read exactly only converted beside spacings written with their units
    const std::string said = said_elevation_unit(c.tokens);
    const std::optional<double> said_factor = said.empty() ? std::nullopt : bare_length_factor(said);
    const bool other_unit = says_heights_not_in_metres(text) || (said_factor && *said_factor != 1.0);
    const std::string unknown = metres ? said_unit(c.tokens, {"elevations", "heights", "altitudes"}, unknown_unit_name) : "";
    if (!unknown.empty()) {
        s.candidate.doubt.push_back("'" + unknown + "' is not a unit this program knows");
        return;
    }
    if (metres && other_unit && !(elevations && heights_converted(text, c.tokens) && lengths_written_with_units(s, c))) {
        s.candidate.doubt.push_back("the question gives the heights in another unit, and the grid is read in metres");
    }
}

}  // namespace qv

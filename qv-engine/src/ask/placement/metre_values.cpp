#include "qv-engine/src/ask/placement/metre_values.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/said_units.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"

namespace qv {

namespace {

// The quantity a list or grid input holds in metres: its elevations or its
// distances; none for any other input.
enum class MetreValues { None, Elevations, Distances };

MetreValues metre_values_of(const ProcedureInput& in) {
    if (in.type != "matrix" && in.type != "vector") return MetreValues::None;
    const bool metres = in.meaning.find("in metres") != std::string::npos;
    if (in.meaning.find("elevations") != std::string::npos) {
        // a DEM's elevations are metres beside a cell size, though the text leaves it unsaid
        return metres || in.meaning.starts_with("elevations") ? MetreValues::Elevations : MetreValues::None;
    }
    if (metres && in.meaning.find("distances") != std::string::npos) return MetreValues::Distances;
    return MetreValues::None;
}

std::string length_unit_name(std::string_view w) {
    return is_bare_length_unit(w) ? std::string(w) : std::string();
}

// The values of a number, list or grid, each times `factor`; nothing when
// any is no finite number.
std::optional<JsonValue> scaled(const JsonValue& v, double factor) {
    if (v.kind == JsonKind::Number) {
        const std::optional<double> x = json_number_f64(v);
        if (!x || !std::isfinite(*x * factor)) return std::nullopt;
        return json_from_f64(*x * factor);
    }
    if (v.kind != JsonKind::Array) return std::nullopt;
    JsonValue out = json_array();
    for (const JsonValue& item : v.items) {
        std::optional<JsonValue> x = scaled(json_unpacked(item), factor);
        if (!x) return std::nullopt;
        json_push(out, std::move(*x));
    }
    return out;
}

bool counts_people(const ProcedureInput& in) {
    return in.meaning.find("population") != std::string::npos || in.meaning.find("people") != std::string::npos ||
           in.meaning.find("count") != std::string::npos;
}

}  // namespace

std::string said_elevation_unit(const std::vector<Token>& tokens) {
    return said_unit(tokens, {"elevation", "elevations", "heights", "altitudes", "dem", "grid", "window"}, length_unit_name);
}

void convert_metre_values(ValueReaderState& s, const ReaderContext& c) {
    for (const ProcedureInput& in : c.procedure.inputs) {
        const MetreValues quantity = metre_values_of(in);
        if (quantity == MetreValues::None || !s.filled.count(in.symbol) || s.in_metres.count(in.symbol)) continue;
        const InputValue& value = s.filled.at(in.symbol);
        if (value.kind() != InputValue::Kind::Json) continue;
        const std::string unit =
            quantity == MetreValues::Elevations
                ? said_elevation_unit(c.tokens)
                : said_unit(c.tokens, {"distance", "distances"}, length_unit_name);
        const std::optional<double> factor = unit.empty() ? std::nullopt : bare_length_factor(unit);
        if (!factor || *factor == 1.0) continue;
        std::optional<JsonValue> metres = scaled(value.as_json(), *factor);
        if (!metres) {
            s.candidate.doubt.push_back(in.symbol + " is read in metres, and its values in " + unit + " cannot be converted");
            continue;
        }
        s.filled.insert_or_assign(in.symbol, InputValue::json(std::move(*metres)));
    }
}

void check_run_units(ValueReaderState& s, const ReaderContext& c) {
    for (const RunUnit& run : s.run_units) {
        if (run.at < s.used.size() && s.used[run.at]) continue;  // read with the list
        for (const ProcedureInput& in : c.procedure.inputs) {
            auto it = s.filled.find(in.symbol);
            if (it == s.filled.end() || it->second.kind() != InputValue::Kind::Json) continue;
            if (!list_numbers_agree(it->second.as_json(), run.values)) continue;
            // a list read in metres takes metres alone; a list of values of
            // any unit (rainfall in mm, distances in km) takes the values as
            // written, unless they count people and "m" counts their millions
            // ("populations 8.9, 2.1, 0.65 m")
            if (metre_values_of(in) != MetreValues::None) {
                if (run.unit.parsed.factor == 1.0) continue;
            } else if (run.unit.unit_text != "m" || !counts_people(in)) {
                continue;
            }
            const std::string last = run.at > 0 ? c.tokens[run.at - 1].text : std::string();
            s.candidate.doubt.push_back("the unit " + run.unit.unit_text + " after " + last + " is not read for " +
                                        in.symbol);
        }
    }
}

}  // namespace qv

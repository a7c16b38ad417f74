#include "qv-engine/src/ask/choosing/asked_unit_values.hpp"

#include <cmath>
#include <optional>

#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// The asked unit of the quantity `unit` measures, and the factor from
// `unit` to it; none for texts, plain numbers and other quantities.
struct Conversion {
    std::string symbol;
    double factor = 1.0;
};

std::optional<Conversion> conversion_of(const std::string& unit, const std::vector<std::string>& asked) {
    if (unit.empty()) return std::nullopt;
    const UnitParse from = parse_unit(unit);
    if (!from || from.unit->offset != 0.0) return std::nullopt;
    for (const std::string& symbol : asked) {
        const UnitParse to = parse_unit(symbol);
        if (to && to.unit->offset == 0.0 && to.unit->dim == from.unit->dim) {
            return Conversion{symbol, from.unit->factor / to.unit->factor};
        }
    }
    return std::nullopt;
}

// Numbers, and lists of them at any depth, scaled; anything else as it is.
JsonValue scaled(const JsonValue& v, double factor) {
    const JsonValue& plain = json_unpacked(v);
    if (plain.kind == JsonKind::Array) {
        std::vector<JsonValue> items;
        items.reserve(plain.items.size());
        for (const JsonValue& item : plain.items) items.push_back(scaled(item, factor));
        return json_array(std::move(items));
    }
    const std::optional<double> x = plain.kind == JsonKind::Number ? json_number_f64(plain) : std::nullopt;
    return x && std::isfinite(*x) ? json_from_f64(*x * factor) : plain;
}

}  // namespace

void give_in_asked_units(EngineAnswer& answer, const std::vector<std::string>& units) {
    if (units.empty()) return;
    for (AnswerValue& v : answer.values) {
        const std::optional<Conversion> c = conversion_of(v.unit, units);
        if (!c) continue;
        v.value = scaled(v.value, c->factor);
        v.unit = c->symbol;
    }
    if (answer.unit) {
        if (const std::optional<Conversion> c = conversion_of(*answer.unit, units)) {
            if (answer.value) answer.value = *answer.value * c->factor;
            answer.unit = c->symbol;
        }
    }
}

}  // namespace qv

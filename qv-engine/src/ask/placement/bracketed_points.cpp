/*
 * Splits a list of number pairs into two parallel coordinate lists and stores them in the reader
 * state's filled inputs. The list is checked in full first, then tried as latitudes and
 * longitudes, and only then as plane coordinates. A true result means the list was dealt with,
 * which includes recording a doubt and filling nothing.
 */
#include "qv-engine/src/ask/placement/bracketed_points.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/placement/pair_axes.hpp"

namespace qv {

namespace {

const ProcedureInput* open_coordinates(const ValueReaderState& s, const Procedure& p, std::string_view symbol) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.symbol != symbol || in.type != "vector" || s.filled.count(in.symbol)) continue;
        // "x" of a bivariate statistic is a variable, not a coordinate
        if (in.meaning.find("coordinates") == std::string::npos) return nullptr;
        return &in;
    }
    return nullptr;
}

// One row that is not exactly two numbers rejects the whole list, so the coordinate lists built
// from the result have equal length.
std::optional<std::vector<std::pair<double, double>>> pairs_of(const JsonValue& list) {
    const JsonValue& rows = json_unpacked(list);
    if (rows.kind != JsonKind::Array || rows.items.size() < 2) return std::nullopt;
    std::vector<std::pair<double, double>> out;
    for (const JsonValue& row : rows.items) {
        if (row.kind != JsonKind::Array || row.items.size() != 2) return std::nullopt;
        const std::optional<double> a = json_number_f64(row.items[0]);
        const std::optional<double> b = json_number_f64(row.items[1]);
        if (!a || !b) return std::nullopt;
        out.emplace_back(*a, *b);
    }
    return out;
}

// The corners of a polygon on the ellipsoid fill its open latitudes and longitudes.
bool place_geographic_points(ValueReaderState& s, const ReaderContext& c,
                             const std::vector<std::pair<double, double>>& points) {
    auto open_vector = [&](std::string_view symbol) -> const ProcedureInput* {
        for (const ProcedureInput& in : c.procedure.inputs) {
            if (in.symbol == symbol && in.type == "vector" && !s.filled.count(in.symbol)) return &in;
        }
        return nullptr;
    };
    const ProcedureInput* lats = open_vector("lats");
    const ProcedureInput* lons = open_vector("lons");
    // False here means the points are not taken as geographic, and the caller goes on to the plane
    // pairs.
    if (!lats || !lons || !says_the_earth(c.tokens)) return false;
    const std::optional<bool> lon_first = pairs_longitude_first(c.tokens, points);
    // With the order unsettled, true is returned although nothing is filled: it keeps the caller
    // from placing the same points as x and y.
    if (!lon_first) {
        // a JSON list of points is as often longitude first (GeoJSON) as latitude first
        s.candidate.doubt.push_back(unsettled_pair_order());
        return true;
    }
    JsonValue la = json_array(), lo = json_array();
    for (auto [a, b] : points) {
        // The pair [10, 50] read longitude first gives latitude 50 and longitude 10; read latitude
        // first, it gives latitude 10 and longitude 50.
        json_push(la, json_from_f64(*lon_first ? b : a));
        json_push(lo, json_from_f64(*lon_first ? a : b));
    }
    s.filled.insert_or_assign(lats->symbol, InputValue::json(std::move(la)));
    s.filled.insert_or_assign(lons->symbol, InputValue::json(std::move(lo)));
    return true;
}

}  // namespace

bool place_bracketed_points(ValueReaderState& s, const ReaderContext& c, const JsonValue& list) {
    const bool takes_matrix = std::any_of(c.procedure.inputs.begin(), c.procedure.inputs.end(),
                                          [](const ProcedureInput& in) { return in.type == "matrix"; });
    if (takes_matrix) return false;
    const std::optional<std::vector<std::pair<double, double>>> points = pairs_of(list);
    if (!points) return false;
    if (place_geographic_points(s, c, *points)) return true;
    static constexpr std::pair<std::string_view, std::string_view> kListPairs[] = {{"x", "y"}, {"x1", "y1"},
                                                                                     {"x2", "y2"}};
    for (auto [xs, ys] : kListPairs) {
        const ProcedureInput* x = open_coordinates(s, c.procedure, xs);
        const ProcedureInput* y = open_coordinates(s, c.procedure, ys);
        // Both lists of a pair must be open. If x is already filled and y is not, the points move
        // on to x1 and y1 rather than filling y alone.
        if (!x || !y) continue;
        JsonValue xa = json_array(), ya = json_array();
        // The first number goes to x and the second to y: [[530, 210], [610, 260]] gives x 530,
        // 610 and y 210, 260.
        for (auto [a, b] : *points) {
            json_push(xa, json_from_f64(a));
            json_push(ya, json_from_f64(b));
        }
        s.filled.insert_or_assign(x->symbol, InputValue::json(std::move(xa)));
        s.filled.insert_or_assign(y->symbol, InputValue::json(std::move(ya)));
        return true;
    }
    return false;
}

}  // namespace qv

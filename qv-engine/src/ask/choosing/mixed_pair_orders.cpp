/*
 * Compares every latitude and longitude pair of a list with the first pair, once as read and once
 * swapped, and doubts the reading when some pairs fit only swapped. The two lists are found by how
 * an input's meaning begins, and their numbers come from the values already placed in the
 * candidate. The placed values are never reordered: the outcome is at most one doubt that lists
 * the suspect pairs.
 */
#include "qv-engine/src/ask/choosing/mixed_pair_orders.hpp"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/text/json.hpp"

namespace qv {

namespace {

// A pair as written is this far (degrees) from the first point before it
// can be read as turned round, and turned round this much nearer.
constexpr double kFarAsWritten = 5.0;
constexpr double kNearerTurned = 4.0;

// The first input with this symbol decides. One item that is no finite number rejects the whole
// list: dropping it alone would shift later items against the other list.
std::optional<std::vector<double>> numbers_of(const std::vector<NamedInput>& inputs, const std::string& symbol) {
    for (const NamedInput& n : inputs) {
        if (n.name != symbol) continue;
        JsonValue parsed;
        const JsonValue* list = nullptr;
        if (n.value.kind() == InputValue::Kind::Json) {
            list = &n.value.as_json();
        } else if (n.value.kind() == InputValue::Kind::Text) {
            JsonParseResult r = json_parse(n.value.as_text());
            if (r.error) return std::nullopt;
            // `list` will point into `parsed`, so `parsed` is declared outside this branch to
            // outlive it.
            parsed = std::move(r.value);
            list = &json_unpacked(parsed);
        }
        if (!list || list->kind != JsonKind::Array) return std::nullopt;
        std::vector<double> out;
        for (const JsonValue& item : list->items) {
            const std::optional<double> v = json_number_f64(item);
            if (!v || !std::isfinite(*v)) return std::nullopt;
            out.push_back(*v);
        }
        return out;
    }
    return std::nullopt;
}

const ProcedureInput* list_meaning(const Procedure& p, std::string_view starts) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.type == "vector" && in.meaning.starts_with(starts)) return &in;
    }
    return nullptr;
}

std::string pair_text(double a, double b) {
    char text[64];
    std::snprintf(text, sizeof text, "%.12g, %.12g", a, b);
    return text;
}

}  // namespace

void check_mixed_pair_orders(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* lat_in = list_meaning(c.procedure, "latitudes");
    const ProcedureInput* lon_in = list_meaning(c.procedure, "longitudes");
    if (!lat_in || !lon_in) return;
    const std::optional<std::vector<double>> lats = numbers_of(s.candidate.inputs, lat_in->symbol);
    const std::optional<std::vector<double>> lons = numbers_of(s.candidate.inputs, lon_in->symbol);
    // Pairs are formed by index and the first one is read next, so unequal or short lists must
    // leave here.
    if (!lats || !lons || lats->size() != lons->size() || lats->size() < 3) return;
    const double lat0 = (*lats)[0], lon0 = (*lons)[0];
    std::string turned;
    for (std::size_t i = 1; i < lats->size(); ++i) {
        const double lat = (*lats)[i], lon = (*lons)[i];
        if (std::fabs(lon) > 90.0) continue;  // turned round it would be no latitude
        const double as_written = std::hypot(lat - lat0, lon - lon0);
        const double as_turned = std::hypot(lon - lat0, lat - lon0);
        // With 52.51, 13.37 first, the pair 13.41, 52.52 lies about 55.3 degrees off as written
        // and 0.04 turned; 0.04 * 4 stays below 55.3, so it is listed.
        if (as_written < kFarAsWritten || as_turned * kNearerTurned > as_written) continue;
        turned += (turned.empty() ? "" : "; ") + pair_text(lat, lon);
    }
    if (turned.empty()) return;
    s.candidate.doubt.push_back("the pairs " + turned +
                                " read as latitude and longitude lie far from the others and beside them the other way "
                                "round: say which coordinate each pair gives first");
}

}  // namespace qv

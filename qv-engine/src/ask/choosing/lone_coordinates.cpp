#include "qv-engine/src/ask/choosing/lone_coordinates.hpp"

#include <algorithm>
#include <string>

namespace qv {

namespace {

// The longitude of a point: not a central meridian, which is read alone
// beside a latitude of origin the question may leave to its default.
bool has_point_longitude(const Procedure& p, const std::string& symbol) {
    return std::any_of(p.inputs.begin(), p.inputs.end(), [&](const ProcedureInput& in) {
        return in.symbol == symbol && in.meaning.find("meridian") == std::string::npos;
    });
}

}  // namespace

void leave_out_lone_coordinates(CandidateReading& r, const Procedure& procedure) {
    if (r.unread < 2) return;
    for (const ProcedureInput& in : procedure.inputs) {
        if (!in.symbol.starts_with("lat") || in.type != "number") continue;
        const std::string suffix = in.symbol.substr(3);
        const std::string lon = "lon" + suffix;
        if (!has_point_longitude(procedure, lon)) continue;
        const bool needs_lat = std::find(r.needs.begin(), r.needs.end(), in.symbol) != r.needs.end();
        const bool needs_lon = std::find(r.needs.begin(), r.needs.end(), lon) != r.needs.end();
        if (needs_lat == needs_lon) continue;
        const std::string& lone = needs_lat ? lon : in.symbol;
        const auto read = std::find_if(r.inputs.begin(), r.inputs.end(), [&](const NamedInput& n) { return n.name == lone; });
        if (read == r.inputs.end()) continue;
        r.inputs.erase(read);
        r.needs.push_back(lone);
    }
    // the needs in the capability's order, as the form lists its inputs
    auto place = [&](const std::string& symbol) {
        return std::find_if(procedure.inputs.begin(), procedure.inputs.end(),
                            [&](const ProcedureInput& in) { return in.symbol == symbol; }) - procedure.inputs.begin();
    };
    std::stable_sort(r.needs.begin(), r.needs.end(), [&](const std::string& a, const std::string& b) { return place(a) < place(b); });
}

}  // namespace qv

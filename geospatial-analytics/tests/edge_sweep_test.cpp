// A random sweep over every capability whose body is attached: inputs drawn
// at and just beyond their declared bounds, at +-180 and the poles, and with
// extreme magnitudes, through the engine as a user's request. Whatever the
// inputs, an answer that says SOLVED holds only finite numbers in their
// domain: zones 1 to 60, latitudes within +-90, longitudes within +-180,
// scales, areas and lengths of curvature positive; anything else must be a
// refusal, never an internal error.
//
// The draws are seeded: QV_SWEEP_SEED and QV_SWEEP_ROUNDS widen a run, and a
// failure names the seed and the request that broke the rule.
#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"
#include "qv-engine/src/coerce.hpp"
#include "qv-engine/src/engine.hpp"
#include "qv-engine/src/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace geo {
namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

std::uint64_t env_number(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// Values that have broken geodesy code before: the seams of the longitude
// and latitude ranges one ulp either side, UTM's special bands, and
// magnitudes at the ends of the double range.
const std::vector<double> kEdgeNumbers = {
    0.0, -0.0, 1.0, -1.0, 0.5, 45.0, -45.0, 3.0, 12.0, 56.0, 64.0, 72.0, 84.0, -80.0,
    std::nextafter(84.0, 90.0), std::nextafter(-80.0, -90.0), 180.0, -180.0, std::nextafter(180.0, 0.0),
    std::nextafter(-180.0, 0.0), std::nextafter(180.0, 200.0), std::nextafter(-180.0, -200.0), 90.0, -90.0,
    std::nextafter(90.0, 0.0), std::nextafter(-90.0, 0.0), 88.0, 89.999999, 360.0, -360.0, 1e-300, -1e-300,
    kTiny, -kTiny, 1e300, -1e300, 1e308, -1e308, kMax, -kMax, 6378137.0, 1.5e7, 1e5};

class Draw {
public:
    explicit Draw(std::uint64_t seed) : rng_(seed) {}

    double number(const qv::ProcedureInput& in) {
        switch (pick(5)) {
            case 0: return kEdgeNumbers[pick(kEdgeNumbers.size())];
            case 1: return bound_neighbour(in);
            case 2: return std::uniform_real_distribution<double>(-180.0, 180.0)(rng_);
            case 3: return std::uniform_real_distribution<double>(-90.0, 90.0)(rng_);
            default: {  // any magnitude, either sign
                double exponent = std::uniform_real_distribution<double>(-320.0, 308.0)(rng_);
                return (pick(2) ? -1.0 : 1.0) * std::pow(10.0, exponent);
            }
        }
    }

    std::int64_t integer(const qv::ProcedureInput& in) {
        static const std::int64_t kEdges[] = {0, 1, -1, 2, 11, 12, 13, 59, 60, 61, 89, 90, 179, 180, 181, -181,
                                              std::int64_t{1} << 53, std::numeric_limits<std::int64_t>::max()};
        if (pick(3) == 0) return static_cast<std::int64_t>(bound_neighbour(in));
        return kEdges[pick(std::size(kEdges))];
    }

    std::string geohash_like() {
        static const std::string kAlphabet = "0123456789bcdefghjkmnpqrstuvwxyz";
        std::string text;
        for (std::size_t n = 1 + pick(12); n > 0; --n) text += kAlphabet[pick(kAlphabet.size())];
        return text;
    }

    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

private:
    // A declared bound or the double next to it on either side.
    double bound_neighbour(const qv::ProcedureInput& in) {
        std::vector<double> near;
        for (const auto& bound : {in.min, in.max}) {
            if (!bound) continue;
            near.push_back(bound->value);
            near.push_back(std::nextafter(bound->value, -kMax));
            near.push_back(std::nextafter(bound->value, kMax));
        }
        if (near.empty()) return kEdgeNumbers[pick(kEdgeNumbers.size())];
        return near[pick(near.size())];
    }

    std::mt19937_64 rng_;
};

qv::InputValue draw_input(Draw& draw, const qv::ProcedureInput& in) {
    if (in.type == "choice") return qv::InputValue::text(in.choices[draw.pick(in.choices.size())]);
    if (in.type == "integer") return qv::InputValue::integer(draw.integer(in));
    if (in.type == "text") return qv::InputValue::text(draw.geohash_like());
    if (in.type == "vector") {
        std::size_t n = 3 + draw.pick(4);
        if (in.max_length && draw.pick(8) == 0) n = static_cast<std::size_t>(*in.max_length);
        qv::JsonValue list = qv::json_array();
        // One value repeated half the time: rings along a parallel or a meridian.
        double repeated = draw.number(in);
        bool repeat = draw.pick(2) == 0;
        for (std::size_t i = 0; i < n; ++i) qv::json_push(list, qv::json_from_f64(repeat ? repeated : draw.number(in)));
        return qv::InputValue::json(std::move(list));
    }
    return qv::InputValue::real(draw.number(in));
}

// The domain rule of one output, by its symbol.
std::string out_of_domain(const std::string& name, double x) {
    static const std::set<std::string> kLatitudes = {"lat",        "lat2",    "lat_mid",   "lat_center",
                                                     "geocentric", "reduced", "conformal", "authalic",
                                                     "rectifying"};
    static const std::set<std::string> kLongitudes = {"lon", "lon2", "lon_mid", "lon_center", "central_meridian"};
    static const std::set<std::string> kPositive = {"area",  "perimeter", "scale", "rf",      "ground_distance",
                                                    "M",     "N",         "R_gauss", "radius"};
    if (!std::isfinite(x)) return "not finite";
    if (name == "zone" && !(1 <= x && x <= 60 && x == std::trunc(x))) return "not a zone from 1 to 60";
    if (kLatitudes.count(name) && !(std::fabs(x) <= 90)) return "a latitude beyond 90 degrees";
    if (kLongitudes.count(name) && !(std::fabs(x) <= 180)) return "a longitude beyond 180 degrees";
    if (kPositive.count(name) && !(x > 0)) return "not positive";
    return {};
}

std::string broken_rule(const qv::EngineAnswer& answer) {
    if (answer.outcome == "INTERNAL_ERROR") return "internal error: " + answer.message;
    if (answer.outcome != "SOLVED") return {};
    if (answer.values.empty()) return "solved without values";
    for (const qv::AnswerValue& v : answer.values) {
        if (v.value.kind == qv::JsonKind::String) {
            // An MGRS reference starts with its two-digit zone.
            if (v.name == "mgrs") {
                int zone = std::atoi(v.value.text.substr(0, 2).c_str());
                if (zone < 1 || zone > 60) return "mgrs " + v.value.text + " names no zone from 1 to 60";
            }
            continue;
        }
        std::optional<double> x = qv::json_number_f64(v.value);
        if (!x) return v.name + " is " + qv::json_write(v.value);
        std::string why = out_of_domain(v.name, *x);
        if (!why.empty()) return v.name + " = " + qv::json_write(v.value) + ": " + why;
    }
    return {};
}

TEST(EdgeSweep, SolvedAnswersHoldFiniteValuesInTheirDomain) {
    const std::uint64_t seed = env_number("QV_SWEEP_SEED", 20261213);
    const std::uint64_t rounds = env_number("QV_SWEEP_ROUNDS", 300);
    const qv::DomainModel& model = domain_model();
    Draw draw(seed);
    std::size_t swept = 0;
    // The topics whose outputs are single numbers with the domains above; the
    // list- and matrix-valued topics need draws and rules of their own.
    const std::set<std::string> topics = {"ellipsoidal geodesy", "coordinate systems and conversions",
                                          "coordinate notation", "cartography"};
    for (const NativeProcedure& row : native_procedures()) {
        if (!row.body) continue;
        const qv::Procedure* procedure = qv::find_procedure_by_key(model.pack.procedures, row.key);
        ASSERT_TRUE(procedure) << row.key;
        if (!topics.count(procedure->topic)) continue;
        std::size_t solved = 0;
        for (std::uint64_t round = 0; round < rounds; ++round) {
            std::vector<qv::NamedInput> inputs;
            std::string request;
            for (const qv::ProcedureInput& in : procedure->inputs) {
                if (!in.required && draw.pick(2)) continue;
                inputs.push_back(qv::NamedInput{in.symbol, draw_input(draw, in)});
                request += " " + in.symbol + "=" + qv::input_value_to_text(inputs.back().value);
            }
            qv::EngineAnswer answer = qv::solve_capability(model, row.key, inputs, std::nullopt);
            std::string broken = broken_rule(answer);
            EXPECT_TRUE(broken.empty()) << row.key << request << " (seed " << seed << "): " << broken;
            if (!broken.empty()) break;  // one report a capability is enough
            if (answer.outcome == "SOLVED") ++solved;
        }
        // The draws reach the computation, not only the input checks.
        EXPECT_GT(solved, 0u) << row.key;
        ++swept;
    }
    EXPECT_GT(swept, 0u);
}

}  // namespace
}  // namespace geo

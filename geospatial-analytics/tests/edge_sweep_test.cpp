// A random sweep over all capabilities: numbers drawn at and just beyond
// their declared bounds, at +-180 and the poles, and with extreme magnitudes;
// point lists, weights matrices, rasters and networks drawn with shared
// lengths, magnitudes from 5e-324 to 1e308, duplicates and collinear points,
// through the engine as a user's request. Whatever the inputs, an answer that
// says SOLVED holds only finite numbers in their domain (zones 1 to 60,
// latitudes within +-90, longitudes within +-180, lengths and areas not
// negative, p-values and ratios within 0 and 1, counts whole); anything else
// must be a refusal, never an internal error.
//
// The draws are seeded: QV_SWEEP_SEED and QV_SWEEP_ROUNDS widen a run, and a
// failure names the seed and the request that broke the rule.
#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/capability_cases.hpp"
#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"
#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

    static constexpr std::size_t kNumberKinds = 7;

    double number(const qv::ProcedureInput& in) { return number(in, pick(kNumberKinds)); }

    // A number of one kind: an edge value, a bound's neighbour, a longitude,
    // a latitude, a fraction, grid metres, any magnitude.
    double number(const qv::ProcedureInput& in, std::size_t kind) {
        switch (kind) {
            case 0: return kEdgeNumbers[pick(kEdgeNumbers.size())];
            case 1: return bound_neighbour(in);
            case 2: return std::uniform_real_distribution<double>(-180.0, 180.0)(rng_);
            case 3: return std::uniform_real_distribution<double>(-90.0, 90.0)(rng_);
            case 4: return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
            case 5: return std::uniform_real_distribution<double>(0.0, 1e6)(rng_);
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

    std::mt19937_64& rng() { return rng_; }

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

// What every list, matrix and network of one request shares: a length (the
// points, areal units or network nodes), a magnitude and a pattern, so that
// x, y and z describe the same points, W and y the same units, and node
// numbers name nodes of the network.
enum class Pattern { Random, Duplicates, Collinear, SmallCounts, Binary, EdgeNumbers };

struct RoundShape {
    std::size_t n = 4;
    double scale = 1.0;
    Pattern pattern = Pattern::Random;
    bool network = false;  // the capability reads a network: lists of nodes are likely
    std::size_t number_style = 0;  // how most numbers of the round are drawn (see draw_number)
    bool negatives = false;        // random entries take either sign
    std::size_t sites = 1;         // facilities, stores or candidates named in a network
};

// The ways of drawing a number input: most of a round's numbers are drawn alike (all bands
// reflectances, both ends of a route nodes), the rest each its own way.
constexpr std::size_t kNumberStyles = 2 + Draw::kNumberKinds;

// Magnitudes at which sums of squares, products and logarithms leave the
// double range or lose every digit.
const std::vector<double> kScales = {1.0, 1.0, 1.0, 1.0, 1e-300, 1e300, kTiny, 1e150, 1e-150, 1e308, 1e-10, 1e10};

RoundShape draw_shape(Draw& draw, const qv::Procedure& procedure) {
    RoundShape shape;
    // A weights matrix holds n x n entries: its long lists stay short enough
    // for the sweep to run in a few seconds.
    std::size_t long_list = 300;
    for (const qv::ProcedureInput& in : procedure.inputs) {
        if (in.symbol == "W") long_list = 40;
    }
    switch (draw.pick(10)) {
        case 0: shape.n = 1 + draw.pick(3); break;   // at and below the shortest lists allowed
        case 1: shape.n = 10 + draw.pick(40); break;
        case 2: shape.n = draw.pick(20) == 0 ? long_list : 3 + draw.pick(6); break;  // now and then a long list
        default: shape.n = 3 + draw.pick(6); break;
    }
    shape.scale = kScales[draw.pick(kScales.size())];
    static const Pattern kPatterns[] = {Pattern::Random,     Pattern::Random,     Pattern::Random, Pattern::Duplicates,
                                        Pattern::Collinear,  Pattern::SmallCounts, Pattern::Binary,
                                        Pattern::EdgeNumbers};
    shape.pattern = kPatterns[draw.pick(std::size(kPatterns))];
    for (const qv::ProcedureInput& in : procedure.inputs) shape.network = shape.network || in.type == "edges";
    // In a network, numbers are nodes half the time (origins, sources).
    shape.number_style = shape.network && draw.pick(2) ? 0 : draw.pick(kNumberStyles);
    shape.negatives = draw.pick(3) == 0;
    shape.sites = 1 + draw.pick(std::min<std::size_t>(shape.n, 6));
    return shape;
}

// One entry of a list or matrix: a value of the round's magnitude (mostly
// non-negative, as counts, populations and weights are), or a shape's own.
double draw_entry(Draw& draw, const RoundShape& shape, std::size_t index, double base, double step) {
    switch (shape.pattern) {
        case Pattern::Duplicates: return base;
        case Pattern::Collinear: return std::clamp(base + step * static_cast<double>(index), -kMax, kMax);
        case Pattern::SmallCounts: return static_cast<double>(draw.pick(10));
        case Pattern::Binary: return static_cast<double>(draw.pick(2));
        case Pattern::EdgeNumbers: return kEdgeNumbers[draw.pick(kEdgeNumbers.size())];
        case Pattern::Random: break;
    }
    double u = std::uniform_real_distribution<double>(0.0, 10.0)(draw.rng());
    if (shape.negatives && draw.pick(4) == 0) u = -u;
    return std::clamp(shape.scale * u, -kMax, kMax);
}

std::size_t list_length(Draw& draw, const qv::ProcedureInput& in, std::size_t n) {
    std::size_t lo = in.min_length ? static_cast<std::size_t>(*in.min_length) : 1;
    std::size_t hi = in.max_length ? static_cast<std::size_t>(*in.max_length) : 5000;
    if (draw.pick(12) == 0) return n;  // whatever the bounds say
    return std::clamp(n, lo, std::max(lo, hi));
}

qv::JsonValue draw_list(Draw& draw, const RoundShape& shape, const qv::ProcedureInput& in) {
    std::size_t n = list_length(draw, in, shape.n);
    qv::JsonValue list = qv::json_array();
    if (shape.network) {
        if (draw.pick(2) == 0) {
            // Distinct node numbers of the network (facilities, candidates,
            // stores), as many as the round's sites.
            std::vector<std::int64_t> nodes(std::max<std::size_t>(shape.n, 2));
            for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i] = static_cast<std::int64_t>(i);
            std::shuffle(nodes.begin(), nodes.end(), draw.rng());
            for (std::size_t i = 0; i < std::min(shape.sites, nodes.size()); ++i) qv::json_push(list, qv::json_from_i64(nodes[i]));
            return list;
        }
        // Values per node (demand, population) or per site (capacity, attractiveness).
        if (draw.pick(2) == 0) n = shape.sites;
    }
    // The same base and step in every list of a collinear round: the points lie on y = x.
    // A collinear round's lists start at 0 or at its magnitude and rise with it.
    double base = shape.pattern == Pattern::Collinear ? (draw.pick(2) ? shape.scale : 0.0) : draw_entry(draw, {n, shape.scale, Pattern::Random, false, 0, shape.negatives}, 0, 0, 0);
    for (std::size_t i = 0; i < n; ++i) qv::json_push(list, qv::json_from_f64(draw_entry(draw, shape, i, base, shape.scale)));
    return list;
}

// A matrix by what it holds: spatial weights over the round's units (a ring
// of neighbours mostly), a 3 x 3 terrain window, a raster, an error matrix of
// counts, node coordinates.
qv::JsonValue draw_matrix(Draw& draw, const RoundShape& shape, const qv::ProcedureInput& in) {
    std::size_t rows = 1 + draw.pick(8), cols = 1 + draw.pick(8);
    bool ring = false;
    if (in.symbol == "W") {
        rows = cols = shape.n;
        ring = draw.pick(3) != 0;
    } else if (in.symbol == "window") {
        rows = cols = draw.pick(10) == 0 ? 2 : 3;
    } else if (in.symbol == "matrix") {
        cols = rows;
    } else if (in.symbol == "coords") {
        rows = shape.n;
        cols = 2;
    }
    double base = draw_entry(draw, {rows, shape.scale, Pattern::Random, false, 0, shape.negatives}, 0, 0, 0);
    qv::JsonValue matrix = qv::json_array();
    for (std::size_t r = 0; r < rows; ++r) {
        qv::JsonValue row = qv::json_array();
        for (std::size_t c = 0; c < cols; ++c) {
            double x = ring ? (r != c && ((r + 1) % rows == c || (c + 1) % rows == r) ? 1.0 : 0.0)
                            : draw_entry(draw, shape, r * cols + c, base, shape.scale);
            qv::json_push(row, qv::json_from_f64(x));
        }
        qv::json_push(matrix, std::move(row));
    }
    return matrix;
}

// A network over nodes 0 .. n-1: a path through them most of the time (so
// that every node is reached) and random further edges, self-loops and
// repeats included; weights of the round's magnitude, or none.
qv::JsonValue draw_edges(Draw& draw, const RoundShape& shape) {
    const std::size_t n = std::max<std::size_t>(shape.n, 2);
    const bool weighted = draw.pick(8) != 0;
    qv::JsonValue edges = qv::json_array();
    auto add = [&](std::size_t u, std::size_t v) {
        qv::JsonValue edge = qv::json_array();
        qv::json_push(edge, qv::json_from_i64(static_cast<std::int64_t>(u)));
        qv::json_push(edge, qv::json_from_i64(static_cast<std::int64_t>(v)));
        if (weighted) {
            // Zero lengths now and then, not in most networks.
            double w = std::fabs(draw_entry(draw, shape, u, shape.scale, 0.0));
            qv::json_push(edge, qv::json_from_f64(w == 0 && draw.pick(8) ? 1.0 : w));
        }
        qv::json_push(edges, std::move(edge));
    };
    if (draw.pick(4) != 0) {
        for (std::size_t i = 0; i + 1 < n && i < 150; ++i) add(i, i + 1);
    }
    for (std::size_t extra = draw.pick(n + 1); extra > 0; --extra) {
        std::size_t u = draw.pick(n), v = draw.pick(n);
        add(u, u == v && draw.pick(8) ? (u + 1) % n : v);  // a self-loop now and then
    }
    if (edges.items.empty()) add(0, 1);
    return edges;
}

double draw_number(Draw& draw, const RoundShape& shape, const qv::ProcedureInput& in) {
    const std::size_t style = draw.pick(3) ? shape.number_style : draw.pick(kNumberStyles);
    switch (style) {
        case 0: return static_cast<double>(draw.pick(std::max<std::size_t>(shape.n, 2)));  // a node, a small count
        case 1: return draw_entry(draw, {shape.n, shape.scale, Pattern::Random, false, 0, shape.negatives}, 0, 0, 0);
        default: return draw.number(in, style - 2);
    }
}

qv::InputValue draw_input(Draw& draw, const RoundShape& shape, const qv::ProcedureInput& in) {
    if (in.type == "choice") return qv::InputValue::text(in.choices[draw.pick(in.choices.size())]);
    if (in.type == "integer") {
        if (draw.pick(2) == 0) return qv::InputValue::integer(static_cast<std::int64_t>(draw.pick(shape.n + 1)));
        return qv::InputValue::integer(draw.integer(in));
    }
    if (in.type == "text") return qv::InputValue::text(draw.geohash_like());
    if (in.type == "edges") return qv::InputValue::json(draw_edges(draw, shape));
    if (in.type == "matrix") return qv::InputValue::json(draw_matrix(draw, shape, in));
    if (in.type == "vector") {
        if (shape.network || in.symbol.find("lat") != std::string::npos || in.symbol.find("lon") != std::string::npos ||
            draw.pick(3) != 0) {
            return qv::InputValue::json(draw_list(draw, shape, in));
        }
        // Rings of latitudes and longitudes: one value repeated half the time
        // (along a parallel or a meridian), else any number.
        qv::JsonValue list = qv::json_array();
        double repeated = draw.number(in);
        bool repeat = draw.pick(2) == 0;
        for (std::size_t i = list_length(draw, in, shape.n); i > 0; --i) {
            qv::json_push(list, qv::json_from_f64(repeat ? repeated : draw.number(in)));
        }
        return qv::InputValue::json(std::move(list));
    }
    return qv::InputValue::real(draw_number(draw, shape, in));
}

// The domain of one output's numbers (every entry of a list or matrix), by
// its symbol; an empty text when x lies in it. A symbol that means different
// things in different capabilities (gamma, k, h) has no rule beyond finite.
std::string out_of_domain(const std::string& name, double x) {
    static const std::set<std::string> kLatitudes = {"lat",        "lat2",    "lat_mid",   "lat_center",
                                                     "geocentric", "reduced", "conformal", "authalic",
                                                     "rectifying"};
    static const std::set<std::string> kLongitudes = {"lon", "lon2", "lon_mid", "lon_center", "central_meridian"};
    static const std::set<std::string> kPositive = {"perimeter", "scale",  "rf",    "ground_distance", "M",
                                                    "N",         "R_gauss", "radius", "gsd",           "swath",
                                                    "earth_sun_distance", "T", "half_distance"};
    static const std::set<std::string> kNonNegative = {
        "area",        "distance",   "d_obs",    "d_exp",     "std_distance", "weighted_std_distance",
        "sx",          "sy",         "K",        "L",         "chi2",         "vmr",
        "density",     "intensity",  "TRI",      "relief",    "slope_percent", "variance",
        "farthest",    "shimbel",    "total",    "objective", "mean_distance", "accessibility",
        "ratios",      "distances",  "network_distance", "euclidean_distance", "s0", "theil_h",
        "lat_error",   "lon_error",  "count",    "counts",    "cells",        "n_kept", "n_visible",
        "vertices",    "edges",      "components", "covered", "max_accumulation", "accumulation", "df"};
    static const std::set<std::string> kFractions = {"p_value", "p_norm", "p_rand", "fraction",  "probabilities",
                                                     "producers", "users", "overall", "polsby_popper",
                                                     "convex_hull_ratio", "reock", "gini", "dissimilarity",
                                                     "isolation", "exposure", "r_squared"};
    static const std::set<std::string> kWholeNumbers = {"count", "counts", "cells", "n_kept", "n_visible", "vertices",
                                                        "edges", "components", "df", "zone", "BB", "BW",
                                                        "WW", "kept", "reachable", "facilities", "nearest"};
    if (!std::isfinite(x)) return "not finite";
    if (name == "zone" && !(1 <= x && x <= 60)) return "not a zone from 1 to 60";
    if (kWholeNumbers.count(name) && x != std::trunc(x)) return "not a whole number";
    if (kLatitudes.count(name) && !(std::fabs(x) <= 90)) return "a latitude beyond 90 degrees";
    if (kLongitudes.count(name) && !(std::fabs(x) <= 180)) return "a longitude beyond 180 degrees";
    if (kPositive.count(name) && !(x > 0)) return "not positive";
    if (kNonNegative.count(name) && !(x >= 0)) return "negative";
    if (kFractions.count(name) && !(0 <= x && x <= 1)) return "not within 0 and 1";
    if (name == "slope_deg" && !(0 <= x && x <= 90)) return "a slope beyond 0 to 90 degrees";
    if (name == "hillshade" && !(0 <= x && x <= 255)) return "a hillshade beyond 0 to 255";
    return {};
}

// The first number of a value (nested lists and matrices walked) outside the
// output's domain, as "name = value: why"; strings and booleans pass.
std::string value_out_of_domain(const std::string& name, const qv::JsonValue& value) {
    if (value.kind == qv::JsonKind::Array) {
        for (const qv::JsonValue& item : value.items) {
            std::string why = value_out_of_domain(name, item);
            if (!why.empty()) return why;
        }
        return {};
    }
    if (value.kind == qv::JsonKind::String || value.kind == qv::JsonKind::Bool) return {};
    // The two outputs that have no value by design: the aspect of a flat
    // window and the half-distance of a density that does not fall.
    if (value.kind == qv::JsonKind::Null && (name == "aspect_deg" || name == "half_distance")) return {};
    std::optional<double> x = qv::json_number_f64(value);
    if (!x) return name + " holds " + qv::json_write(value);
    std::string why = out_of_domain(name, *x);
    return why.empty() ? why : name + " holds " + qv::json_write(value) + ": " + why;
}

std::string broken_rule(const qv::EngineAnswer& answer) {
    if (answer.outcome == "INTERNAL_ERROR") return "internal error: " + answer.message;
    if (answer.outcome != "SOLVED") return {};
    if (answer.values.empty()) return "solved without values";
    for (const qv::AnswerValue& v : answer.values) {
        // An MGRS reference starts with its two-digit zone.
        if (v.name == "mgrs" && v.value.kind == qv::JsonKind::String) {
            int zone = std::atoi(v.value.text.substr(0, 2).c_str());
            if (zone < 1 || zone > 60) return "mgrs " + v.value.text + " names no zone from 1 to 60";
            continue;
        }
        std::string why = value_out_of_domain(v.name, v.value);
        if (!why.empty()) return why;
    }
    return {};
}

TEST(EdgeSweep, SolvedAnswersHoldFiniteValuesInTheirDomain) {
    const std::uint64_t seed = env_number("QV_SWEEP_SEED", 20261214);
    const std::uint64_t rounds = env_number("QV_SWEEP_ROUNDS", 120);
    const qv::DomainModel& model = domain_model();
    Draw draw(seed);
    std::size_t swept = 0;
    for (const NativeProcedure& row : native_procedures()) {
        if (!row.body) continue;
        const qv::Procedure* procedure = qv::find_procedure_by_key(model.pack.procedures, row.key);
        ASSERT_TRUE(procedure) << row.key;
        std::size_t solved = 0;
        for (std::uint64_t round = 0; round < rounds; ++round) {
            RoundShape shape = draw_shape(draw, *procedure);
            std::vector<qv::NamedInput> inputs;
            std::string request;
            for (const qv::ProcedureInput& in : procedure->inputs) {
                if (!in.required && draw.pick(2)) continue;
                inputs.push_back(qv::NamedInput{in.symbol, draw_input(draw, shape, in)});
                std::string text = qv::input_value_to_text(inputs.back().value);
                request += " " + in.symbol + "=" + (text.size() > 400 ? text.substr(0, 400) + "..." : text);
            }
            qv::EngineAnswer answer = qv::solve_capability(model, row.key, inputs, std::nullopt);
            std::string broken = broken_rule(answer);
            EXPECT_TRUE(broken.empty()) << row.key << request << " (seed " << seed << ", round " << round
                                        << "): " << broken;
            if (!broken.empty()) break;  // one report a capability is enough
            if (answer.outcome == "SOLVED") ++solved;
        }
        // The draws reach the computation, not only the input checks.
        EXPECT_GT(solved, 0u) << row.key;
        ++swept;
    }
    EXPECT_EQ(swept, 99u);
}

// What the sweep found, one row each: finite inputs at the ends of the double
// range are answered where the answer is a double (formed so that no step on
// the way leaves the range), and refused naming the inputs where it is not;
// equal values whose mean rounds off them fit nothing.
TEST(EdgeSweep, ExtremeFiniteInputsAreAnsweredOrRefusedByName) {
    const ReferenceCase solved[] = {
        // K1/L overflows: 0.5 / (ln 360 - ln 1.5e-323) by Python's math.
        {R"({"key": "geo_brightness_temperature", "inputs": {"radiance": 1.5e-323, "K1": 360, "K2": 0.5}})",
         R"({"T": 0.000667353984622})"},
        // ln(1 + 1e-300) is 1e-300: 1 + K1/L rounded it to ln 1 = 0.
        {R"({"key": "geo_brightness_temperature", "inputs": {"radiance": 1, "K1": 1e-300, "K2": 1}})",
         R"({"T": 1e300})"},
        // The product p H overflows, the quotient does not.
        {R"({"key": "geo_ground_sample_distance", "inputs": {"pixel_pitch": 1e200, "focal_length": 1e200, "altitude": 1e200, "pixels": 2}})",
         R"({"gsd": 1e200, "swath": 2e200})"},
        // Deviations whose squares leave the double range, either end: scaled
        // by a power of two before squaring (by Python's math on the exact values).
        {R"({"key": "geo_mean_center_standard_distance", "inputs": {"x": [1e300, -1e300, 1e300], "y": [0, 0, 0]}})",
         R"({"mean_x": 3.33333333333e299, "std_distance": 9.42809041582e299})"},
        {R"({"key": "geo_weighted_mean_center", "inputs": {"x": [1e-300, 3e-300, 2e-300], "y": [0, 0, 0], "w": [1, 1, 1]}})",
         R"({"wmean_x": 2e-300, "weighted_std_distance": 8.16496580928e-301})"},
        // Every unit's share is the whole's: no segregation, never below zero.
        {R"({"key": "geo_segregation_evenness", "inputs": {"x": [8.672944407312926e150, 8.672944407312926e150, 8.672944407312926e150, 8.672944407312926e150, 8.672944407312926e150], "t": [9.999377973649234e150, 9.999377973649234e150, 9.999377973649234e150, 9.999377973649234e150, 9.999377973649234e150]}})",
         R"({"theil_h": 0.0})"},
    };
    for (const ReferenceCase& c : solved) {
        SCOPED_TRACE(c.request);
        expect_values(solve(c.request), c);
    }
    const std::pair<const char*, const char*> refused[] = {
        // Products of unit totals past the double range.
        {R"({"key": "geo_segregation_evenness", "inputs": {"x": [8.672944407312926e300, 8.672944407312926e300, 8.672944407312926e300, 8.672944407312926e300, 8.672944407312926e300], "t": [9.999377973649234e300, 9.999377973649234e300, 9.999377973649234e300, 9.999377973649234e300, 9.999377973649234e300]}})",
         "gini is not a finite number for these values of x and t"},
        {R"({"key": "geo_brightness_temperature", "inputs": {"radiance": 1e300, "K1": 1e-300, "K2": 1}})",
         "no finite result for these values of radiance, K1 and K2 (too large or too small to compute)"},
        {R"({"key": "geo_ground_sample_distance", "inputs": {"pixel_pitch": 1e-300, "focal_length": 1e300, "altitude": 1, "pixels": 2}})",
         "no finite result for these values of pixel_pitch, focal_length, altitude and pixels"},
        {R"({"key": "geo_rank_size_rule", "inputs": {"populations": [1e308, 1e300, 1e-300]}})",
         "no finite result for these values of populations"},
        {R"({"key": "geo_density_gradient", "inputs": {"r": [24.328825084386793, 24.328825084386793, 24.328825084386793, 24.328825084386793, 24.328825084386793, 24.328825084386793, 24.328825084386793], "D": [1, 2, 3, 4, 5, 6, 7]}})",
         "the x values must not all be equal"},
        {R"({"key": "geo_trend_surface", "inputs": {"x": [0, 1, 2, 3, 4, 5, 6], "y": [0, 1, 0, 1, 2, 0, 3], "z": [94.98366362674568, 94.98366362674568, 94.98366362674568, 94.98366362674568, 94.98366362674568, 94.98366362674568, 94.98366362674568], "order": 1}})",
         "the values must not all be equal"},
        {R"({"key": "geo_segregation_exposure", "inputs": {"x": [1e-323, 4e-323, 3e-323], "t": [0.0379, 0.0379, 0.0379]}})",
         "a group count x is too small against its unit's total t to compute"},
        {R"({"key": "geo_ordinary_kriging", "inputs": {"x": [-1.0, 112131.00963927557, 19991.50609294535, -8.992148829434989e-135, 72.0], "y": [1.0, 1.0, 0.0, 0.0, 1.0], "z": [0.0, 1.0, 0.0, 0.0, 0.0], "px": 4.2912478908785574e+150, "py": 1.717227865190969e+150, "model": "gaussian", "nugget": 115.96634005661883, "sill": 7.23708810906662e+150, "range": 7.340875583619635e+150}})",
         "the kriging system is numerically singular"},
    };
    for (const auto& [request, message] : refused) {
        qv::EngineAnswer answer = solve(request);
        EXPECT_EQ(answer.outcome, "INVALID_INPUT") << request;
        EXPECT_NE(answer.message.find(message), std::string::npos) << request << "\n" << answer.message;
    }
}

}  // namespace
}  // namespace geo

// The model's own figures: the capability key picks them; every worked
// example draws its figures, which parse, render, hold no non-finite number
// and match their stored copies; and the guards of the costly or fragile
// figures.
//
// QV_UPDATE_FIGURES=1 rewrites the stored documents; QV_FIGURE_PNG_DIR=<dir>
// writes each rendered figure there as a PNG to look at.
#include <gtest/gtest.h>

#include "qv-engine/src/text/plain_number.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "capability_requests.hpp"
#include "geospatial-analytics/src/figures/figure_function.hpp"
#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"
#include "geospatial-analytics/src/figures/kit/net_canvas.hpp"
#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/tests/figure_documents.hpp"

namespace {

using qv::InputValue;

struct Drawn {
    qv::EngineAnswer answer;
    std::vector<qv::Figure> figures;
    std::uint64_t runs = 0;
};

Drawn draw(std::string_view key, const std::vector<qv::NamedInput>& inputs, std::string_view asked = "",
           std::uint64_t (*now)() = nullptr, std::uint64_t deadline = 0) {
    const qv::DomainModel& model = geo::domain_model();
    Drawn d;
    d.answer = qv::solve_capability(model, key, inputs, std::nullopt);
    EXPECT_EQ(d.answer.outcome, qv::kSolved) << key << ": " << d.answer.message;
    const std::optional<std::string> target;
    qv::FigureRequest request{&model, asked.empty() ? key : asked, &inputs, &d.answer, &target, 0, 400};
    request.now = now;
    request.deadline = deadline;
    d.figures = geo::build_figures(request);
    d.runs = request.runs_used;
    return d;
}

std::vector<qv::NamedInput> example_inputs(const qv::Procedure& p) {
    std::vector<qv::NamedInput> inputs;
    for (const qv::JsonMember& m : capability_requests::example_inputs(p.structured_example).members)
        inputs.push_back({m.key, qv::json_to_input_value(m.value)});
    return inputs;
}

bool holds_non_finite_word(const std::string& svg) {
    std::string lower(svg);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("nan") != std::string::npos || lower.find("inf\"") != std::string::npos ||
           lower.find("=\"inf") != std::string::npos || lower.find("inf,") != std::string::npos ||
           lower.find("inf ") != std::string::npos;
}

InputValue numbers(const std::vector<double>& v) { return geo::json_number_array(v); }

// Every capability's worked example: the keys of the table draw their one or
// two figures, the others none.
TEST(ModelFigures, EveryWorkedExampleDrawsItsFigures) {
    const std::set<std::string> two = {"geo_azimuthal_equidistant_forward", "geo_geodesic_destination",
                                       "geo_mean_center_standard_distance", "geo_d8_flow_accumulation",
                                       "geo_classification_accuracy", "geo_vegetation_indices"};
    const std::set<std::string> none = {"geo_auxiliary_latitudes", "geo_brightness_temperature", "geo_geohash_encode",
                                        "geo_graticule_cell_area", "geo_ground_sample_distance",
                                        "geo_network_connectivity_indices", "geo_parallel_arc",
                                        "geo_radii_of_curvature", "geo_spatial_lag",
                                        "geo_toa_reflectance"};
    std::size_t with_figures = 0, figures = 0;
    for (const qv::Procedure& p : geo::domain_model().pack.procedures) {
        SCOPED_TRACE(p.key);
        const Drawn d = draw(p.key, example_inputs(p));
        const std::size_t expected = none.count(p.key) ? 0 : two.count(p.key) ? 2 : 1;
        EXPECT_EQ(d.figures.size(), expected);
        EXPECT_LE(d.runs, 400u);
        with_figures += !d.figures.empty();
        figures += d.figures.size();
        for (const qv::Figure& f : d.figures) EXPECT_FALSE(holds_non_finite_word(f.svg)) << f.slug;
        qv_test::check_documents(d.figures, "model-");
    }
    EXPECT_EQ(with_figures, 89u);
    EXPECT_EQ(figures, 95u);
}

// One value, one text: a caption or legend that repeats a value of the
// answer writes it as the answer does, with every digit and no exponent
// (a UTM northing once read 5.41172x10^6 m beside 5 411 717.17687 m).
TEST(ModelFigures, CaptionsWriteAnswerValuesAsTheAnswerDoes) {
    struct Case {
        const char* key;
        std::vector<const char*> names;
    } cases[] = {{"geo_utm_forward", {"easting", "northing", "k"}},
                 {"geo_geodetic_to_ecef", {"X", "Y", "Z"}},
                 {"geo_geodesic_midpoint", {"distance"}},
                 {"geo_geodetic_to_enu", {"e", "n", "u"}}};
    for (const Case& c : cases) {
        const qv::Procedure* procedure = nullptr;
        for (const qv::Procedure& p : geo::domain_model().pack.procedures) {
            if (p.key == c.key) procedure = &p;
        }
        ASSERT_NE(procedure, nullptr) << c.key;
        const Drawn d = draw(c.key, example_inputs(*procedure));
        ASSERT_FALSE(d.figures.empty()) << c.key;
        const std::string& caption = d.figures.front().caption;
        for (const char* name : c.names) {
            const std::optional<double> value = qv::answer_has_finite(d.answer, name);
            ASSERT_TRUE(value) << c.key << " " << name;
            EXPECT_NE(caption.find(qv::answer_number_text(*value)), std::string::npos)
                << c.key << " " << name << ": " << caption;
        }
        EXPECT_EQ(caption.find("\u00d7\u202f10"), std::string::npos) << c.key << ": " << caption;
    }
}

TEST(ModelFigures, KeysAreMatchedWholeAndByCase) {
    const std::vector<qv::NamedInput> arc = {{"lat1", InputValue::real(10)}, {"lat2", InputValue::real(20)},
                                             {"ellipsoid", InputValue::text("WGS84")}};
    EXPECT_EQ(draw("geo_meridian_arc", arc).figures.size(), 1u);
    EXPECT_TRUE(draw("geo_meridian_arc", arc, "GEO_MERIDIAN_ARC").figures.empty());
    EXPECT_TRUE(draw("geo_meridian_arc", arc, "geo_meridian_arcs").figures.empty());
    EXPECT_TRUE(draw("geo_meridian_arc", arc, "geo_spatial_lag").figures.empty());
}

// A square at 28.5 degrees reaches 88.5 when moved 60 degrees, beyond what the
// polygon-area capability accepts: that copy is left out, the figure stays.
TEST(ModelFigures, PolygonCopiesStayWithinTheAcceptedLatitudes) {
    const Drawn d = draw("geo_geodesic_polygon_area", {{"lats", numbers({0, 0, 28.5, 28.5})},
                                                       {"lons", numbers({0, 1, 1, 0})},
                                                       {"ellipsoid", InputValue::text("WGS84")}});
    ASSERT_EQ(d.figures.size(), 1u);
    EXPECT_NE(d.figures[0].caption.find("moved 30\u00b0:"), std::string::npos);
    EXPECT_EQ(d.figures[0].caption.find("moved 60\u00b0:"), std::string::npos);
    EXPECT_EQ(d.runs, 1u);
}

// From 6 classes on the accuracy table's rows are taller than the matrix
// rows; the figure is as tall as the table.
TEST(ModelFigures, ErrorMatrixHoldsItsTable) {
    for (int n : {6, 8, 12}) {
        SCOPED_TRACE(n);
        std::vector<std::vector<double>> m(n, std::vector<double>(n, 1));
        for (int i = 0; i < n; ++i) m[i][i] = 20 + i;
        std::string text = "[";
        for (int i = 0; i < n; ++i) {
            text += i ? ",[" : "[";
            for (int j = 0; j < n; ++j) text += (j ? "," : "") + std::to_string(static_cast<int>(m[i][j]));
            text += "]";
        }
        text += "]";
        const Drawn d = draw("geo_classification_accuracy", {{"matrix", InputValue::json(qv::json_parse(text).value)}});
        ASSERT_EQ(d.figures.size(), 2u);
        const std::string& whole = d.figures[1].svg;
        const double height = qv_test::document_height(whole);
        const std::string svg = whole.substr(0, whole.find("<mask"));  // what a mask holds is not drawn
        double bottom = 0;
        for (std::size_t at = svg.find("<rect"); at != std::string::npos; at = svg.find("<rect", at + 1)) {
            const std::size_t y = svg.find(" y=\"", at), h = svg.find(" height=\"", at);
            if (y == std::string::npos || h == std::string::npos) break;
            bottom = std::max(bottom, std::atof(svg.c_str() + y + 4) + std::atof(svg.c_str() + h + 9));
        }
        EXPECT_LE(bottom, height);
    }
}

// A kriging surface over 200 samples is 256 costly runs: the figure runs
// against the request's clock and draws what finished by then.
std::uint64_t g_fake_micros = 0;
std::uint64_t fake_clock() { return g_fake_micros += 1000; }

TEST(ModelFigures, KrigingSurfaceStopsAtTheClock) {
    std::vector<double> x, y, z;
    for (int i = 0; i < 200; ++i) {
        x.push_back(i % 20);
        y.push_back(i / 20 + 0.5 * (i % 3));
        z.push_back(10 + std::sin(i * 0.7) * 3);
    }
    const std::vector<qv::NamedInput> inputs = {
        {"x", numbers(x)}, {"y", numbers(y)}, {"z", numbers(z)}, {"px", InputValue::real(7.3)},
        {"py", InputValue::real(4.1)}, {"model", InputValue::text("exponential")}, {"nugget", InputValue::real(0.1)},
        {"sill", InputValue::real(9)}, {"range", InputValue::real(8)}};
    g_fake_micros = 0;
    // Each clock reading advances 1 ms: 60 readings fit the allowance.
    const Drawn d = draw("geo_ordinary_kriging", inputs, "", fake_clock, 60'000);
    ASSERT_EQ(d.figures.size(), 1u);
    EXPECT_LT(d.runs, 60u);
    EXPECT_NE(d.figures[0].caption.find("at each of " + std::to_string(d.runs) + " cell centres"), std::string::npos)
        << d.figures[0].caption;
    // With no time at all nothing is run and nothing is drawn.
    g_fake_micros = 0;
    EXPECT_TRUE(draw("geo_ordinary_kriging", inputs, "", fake_clock, 0).figures.empty());
}

// A long profile: the caption lists are capped and at most 200 sight lines are drawn.
TEST(ModelFigures, LongProfileKeepsCaptionAndLinesBounded) {
    std::vector<double> d, z;
    for (int i = 0; i < 5000; ++i) {
        d.push_back(i * 10.0);
        z.push_back(100 + 30 * std::sin(i * 0.01));
    }
    const Drawn drawn = draw("geo_line_of_sight_profile", {{"d", numbers(d)}, {"z", numbers(z)},
                                                           {"observer_height", InputValue::real(2)},
                                                           {"target_height", InputValue::real(1)},
                                                           {"curvature", InputValue::text("none")}});
    ASSERT_EQ(drawn.figures.size(), 1u);
    const qv::Figure& f = drawn.figures[0];
    EXPECT_LT(f.caption.size(), 1500u);
    EXPECT_NE(f.caption.find("\u2026 (5000 values)"), std::string::npos);
    const std::size_t lines = std::count(f.svg.begin(), f.svg.end(), 'M');
    EXPECT_LE(lines, 220u);
    EXPECT_TRUE(qv_test::parses_as_xml(f.svg));
}

// One outlet collects the whole grid: one panel, and the title says so.
TEST(ModelFigures, WatershedTitleCountsItsOutlets) {
    const Drawn d = draw("geo_watershed_delineation", {{"dem", InputValue::json(qv::json_parse("[[1,2],[3,4]]").value)},
                                                      {"cell_size", InputValue::real(30)},
                                                      {"row", InputValue::integer(0)},
                                                      {"col", InputValue::integer(0)}});
    ASSERT_EQ(d.figures.size(), 1u);
    EXPECT_EQ(d.figures[0].title, "Watershed of one outlet");
    EXPECT_NE(d.figures[0].caption.find("for 1 outlet (dot)"), std::string::npos);
}

// A zero flow is a valid input but has no place on log axes: the positive
// pairs are plotted and the caption says how many were left out.
TEST(ModelFigures, GravityFitLeavesOutZeroFlows) {
    const Drawn d = draw("geo_gravity_model_poisson_fit",
                         {{"T", numbers({120, 0, 45, 80, 30, 200})},
                          {"O", numbers({1000, 1000, 500, 800, 300, 1500})},
                          {"D", numbers({400, 900, 600, 700, 200, 1200})},
                          {"d", numbers({10, 25, 18, 12, 30, 8})}});
    ASSERT_EQ(d.figures.size(), 1u);
    EXPECT_NE(d.figures[0].caption.find("1 pair with a flow of zero is left out"), std::string::npos);
    std::size_t dots = 0;
    for (std::size_t at = d.figures[0].svg.find("<circle class=\"qvp-d\""); at != std::string::npos;
         at = d.figures[0].svg.find("<circle class=\"qvp-d\"", at + 1))
        ++dots;
    EXPECT_EQ(dots, 5u);
    EXPECT_FALSE(holds_non_finite_word(d.figures[0].svg));
}

// The heading of the degree scale states the whole angle, and when it is
// too long to share its row with the scale's title it takes a row of its own.
TEST(ModelFigures, DmsHeadingWritesTheWholeAngle) {
    struct Case {
        double decimal;
        const char* axis;
        const char* heading;
        bool own_row;
    } cases[] = {
        {12.5, "latitude", "12.5\u00b0 = 12\u00b0 30\u2032 0\u2033 N", false},
        {51.477222, "latitude", "51.4772\u00b0 = 51\u00b0 28\u2032 37.9992\u2033 N", true},
        {-123.456789, "longitude", "123.457\u00b0 = 123\u00b0 27\u2032 24.4404\u2033 W", true},
    };
    for (const Case& c : cases) {
        const Drawn d =
            draw("geo_decimal_to_dms", {{"decimal", InputValue::real(c.decimal)}, {"axis", InputValue::text(c.axis)}});
        ASSERT_EQ(d.figures.size(), 1u) << c.decimal;
        const std::string& svg = d.figures[0].svg;
        EXPECT_NE(svg.find(">" + std::string(c.heading) + "</text>"), std::string::npos) << svg;
        EXPECT_EQ(svg.find("\u2026"), std::string::npos) << c.decimal;
        // The scale's title: on the angle's row, or on the row above it.
        const std::size_t title = svg.find("(ticks every 5 minutes)");
        ASSERT_NE(title, std::string::npos);
        const std::size_t y = svg.rfind(" y=\"", title);
        EXPECT_EQ(std::atof(svg.c_str() + y + 4), c.own_row ? 30.0 : 52.0) << c.decimal;
    }
}

// The MGRS figure draws the 100 km squares round the point on the zone's
// easting and northing, each with the letters of the model's own code: the
// point's square highlighted, its neighbours' letters one step along the
// column and row letters, and squares beyond the zone's edge named by zone.
TEST(ModelFigures, MgrsSquaresCarryTheModelsLetters) {
    struct Case {
        double lat, lon;
        std::vector<std::string> texts;  // the point's own square first
    } cases[] = {
        {50, 10, {"NA", "MA", "PA", "NB", "NV", "zone 33", "easting [km]"}},
        {-33.92, 18.42, {"BH", "CH", "DH", "BJ", "BG", "zone 33"}},
    };
    for (const Case& c : cases) {
        const Drawn d = draw("geo_mgrs_encode", {{"lat", InputValue::real(c.lat)}, {"lon", InputValue::real(c.lon)}});
        ASSERT_EQ(d.figures.size(), 1u) << c.lat;
        const std::string& svg = d.figures[0].svg;
        for (const std::string& t : c.texts) EXPECT_NE(svg.find(">" + t + "<"), std::string::npos) << c.lat << ": " << t;
        // The point's own square is the highlighted one.
        const std::size_t own = svg.find(">" + c.texts[0] + "<");
        ASSERT_NE(own, std::string::npos);
        EXPECT_NE(svg.substr(svg.rfind("<text", own), own - svg.rfind("<text", own)).find("qvp-vt"), std::string::npos);
        EXPECT_EQ(d.figures[0].svg.find("longitude"), std::string::npos);
    }
}

}  // namespace

namespace {

// Answers whose values lie near the double range: the engine's figures over
// them would need frames whose span overflows; none of those is drawn, and
// nothing drawn holds a non-finite number.
TEST(ModelFigures, NoFigureFramesAnOverflowingRange) {
    const char* const requests[] = {
        R"({"key":"geo_spatial_lag","inputs":{"y":[1e308,-1e308,1e308,-1e308],)"
        R"("W":[[0,1,0,1],[1,0,1,0],[0,1,0,1],[1,0,1,0]],"transform":"none"},"clock":false,"budget":60})",
        R"({"key":"geo_brightness_temperature","inputs":{"radiance":1e308,"K1":774.8853,"K2":1321.0789},)"
        R"("clock":false,"budget":60})",
    };
    for (const char* request : requests) {
        SCOPED_TRACE(request);
        const qv::JsonValue reply = qv::json_parse(qv::figures_for_request(geo::domain_model(), request)).value;
        ASSERT_EQ(reply.kind, qv::JsonKind::Array);
        for (const qv::JsonValue& f : reply.items) {
            const std::string svg(qv::json_get_string(f, "svg"));
            EXPECT_FALSE(holds_non_finite_word(svg)) << qv::json_get_string(f, "slug");
            EXPECT_TRUE(qv_test::parses_as_xml(svg));
        }
    }
}

}  // namespace

namespace {

// The rook's (or queen's) neighbours of a rows × columns grid, units row by row.
std::vector<std::vector<double>> grid_weights(std::size_t rows, std::size_t columns, bool queen) {
    const std::size_t n = rows * columns;
    std::vector<std::vector<double>> W(n, std::vector<double>(n, 0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const long dr = static_cast<long>(i / columns) - static_cast<long>(j / columns);
            const long dc = static_cast<long>(i % columns) - static_cast<long>(j % columns);
            const bool near = queen ? std::max(std::labs(dr), std::labs(dc)) == 1 : std::labs(dr) + std::labs(dc) == 1;
            W[i][j] = near ? 1 : 0;
        }
    return W;
}

std::vector<std::pair<double, double>> points_of_path(const std::string& d) {
    std::vector<std::pair<double, double>> out;
    for (std::size_t at = 0; (at = d.find_first_of("ML", at)) != std::string::npos; ++at) {
        double x = 0, y = 0;
        if (std::sscanf(d.c_str() + at + 1, "%lf %lf", &x, &y) == 2) out.emplace_back(x, y);
    }
    return out;
}

}  // namespace

// Weights that link a grid's neighbours are recognised as that grid, by rows
// and columns; any other links are not.
TEST(NetCanvas, WeightsOfAGridAreRecognised) {
    using Shape = std::optional<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(geo::weights_grid_shape(grid_weights(3, 4, false)), (Shape{{3, 4}}));
    EXPECT_EQ(geo::weights_grid_shape(grid_weights(4, 3, false)), (Shape{{4, 3}}));
    EXPECT_EQ(geo::weights_grid_shape(grid_weights(2, 3, true)), (Shape{{2, 3}}));
    EXPECT_EQ(geo::weights_grid_shape(grid_weights(5, 5, true)), (Shape{{5, 5}}));
    std::vector<std::vector<double>> broken = grid_weights(3, 4, false);
    broken[0][1] = broken[1][0] = 0;
    EXPECT_EQ(geo::weights_grid_shape(broken), std::nullopt);
    std::vector<std::vector<double>> ring(6, std::vector<double>(6, 0));
    for (std::size_t i = 0; i < 6; ++i) ring[i][(i + 1) % 6] = ring[(i + 1) % 6][i] = 1;
    EXPECT_EQ(geo::weights_grid_shape(ring), std::nullopt);
    EXPECT_EQ(geo::weights_grid_shape(grid_weights(1, 7, false)), std::nullopt);  // a line, not a grid
}

// Gi* on a stated 3 × 4 grid is drawn on that grid (three rows of four
// nodes) and named Gi*.
TEST(ModelFigures, HotSpotsOfAGridStandOnTheGrid) {
    std::vector<double> y;
    for (int i = 0; i < 12; ++i) y.push_back(1 + (i * 7) % 12);
    std::string rows;
    for (const std::vector<double>& row : grid_weights(3, 4, false)) {
        std::string text;
        for (double v : row) text += std::string(text.empty() ? "" : ",") + (v != 0 ? "1" : "0");
        rows += std::string(rows.empty() ? "" : ",") + "[" + text + "]";
    }
    const Drawn d = draw("geo_local_getis_ord_gi", {{"y", numbers(y)},
                                                    {"W", InputValue::json(qv::json_parse("[" + rows + "]").value)},
                                                    {"statistic", InputValue::text("gi_star")}});
    ASSERT_FALSE(d.figures.empty());
    const qv::Figure& f = d.figures[0];
    EXPECT_NE(f.title.find("Gi*"), std::string::npos) << f.title;
    EXPECT_NE(f.caption.find("3 \u00d7 4 grid"), std::string::npos) << f.caption;
    std::set<std::string> xs, ys;
    for (std::size_t at = 0; (at = f.svg.find("r=\"10\"", at)) != std::string::npos; ++at) {
        const std::size_t open = f.svg.rfind("<circle", at);
        const std::string node = f.svg.substr(open, at - open);
        const std::size_t cx = node.find("cx=\""), cy = node.find("cy=\"");
        xs.insert(node.substr(cx + 4, node.find('"', cx + 4) - cx - 4));
        ys.insert(node.substr(cy + 4, node.find('"', cy + 4) - cy - 4));
    }
    EXPECT_EQ(xs.size(), 4u);
    EXPECT_EQ(ys.size(), 3u);
}

// Tissot's ringed indicatrix is the answer's own at the stated point: off
// the central meridian of the sinusoidal its axes are the returned a and b,
// on it a circle (h = k = 1).
TEST(ModelFigures, TissotRingedEllipseIsTheStatedPoints) {
    for (double lon : {30.0, 0.0}) {
        const Drawn d = draw("geo_tissot_indicatrix", {{"projection", InputValue::text("sinusoidal")},
                                                       {"lat", InputValue::real(45)},
                                                       {"lon", InputValue::real(lon)}});
        const std::optional<double> a = qv::answer_has_finite(d.answer, "a"), b = qv::answer_has_finite(d.answer, "b");
        ASSERT_TRUE(a && b);
        const auto tissot = std::find_if(d.figures.begin(), d.figures.end(),
                                         [](const qv::Figure& f) { return f.kind == "ellipses"; });
        ASSERT_NE(tissot, d.figures.end());
        const std::string& svg = tissot->svg;
        const std::size_t path = svg.find("<path class=\"qvp-c\" d=\"");
        ASSERT_NE(path, std::string::npos);
        const std::size_t start = path + 23;
        std::vector<std::pair<double, double>> pts = points_of_path(svg.substr(start, svg.find('"', start) - start));
        ASSERT_GE(pts.size(), 40u);
        pts.pop_back();  // the path closes on its first point
        double cx = 0, cy = 0;
        for (const auto& [x, y] : pts) cx += x, cy += y;
        cx /= static_cast<double>(pts.size());
        cy /= static_cast<double>(pts.size());
        double far = 0, near = 1e9;
        for (const auto& [x, y] : pts) {
            far = std::max(far, std::hypot(x - cx, y - cy));
            near = std::min(near, std::hypot(x - cx, y - cy));
        }
        EXPECT_NEAR(far / near, *a / *b, 0.03 * *a / *b) << "lon " << lon;
        EXPECT_NE(tissot->caption.find("at the stated point"), std::string::npos) << tissot->caption;
    }
}

// The model's own figures: the capability key picks them, and the two-input
// field shades one output over a 17 x 13 grid of runs of the model.
#include <gtest/gtest.h>

#include "geospatial-analytics/src/figures/figure_function.hpp"
#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/tests/figure_documents.hpp"

namespace {

using qv::InputValue;

// The figures of the key's answer; asked for as `asked` when given.
std::vector<qv::Figure> model_figures(std::string_view key, const std::vector<qv::NamedInput>& inputs,
                                      std::string_view asked = "") {
    const qv::DomainModel& model = geo::domain_model();
    const qv::EngineAnswer answer = qv::solve_capability(model, key, inputs, std::nullopt);
    EXPECT_EQ(answer.outcome, qv::kSolved);
    const std::optional<std::string> target;
    qv::FigureRequest request{&model, asked.empty() ? key : asked, &inputs, &answer, &target, 0, 400};
    return geo::build_figures(request);
}

TEST(ModelFigures, TwoInputFieldOverTheMeridianArcAndMapScales) {
    const std::vector<qv::Figure> arc =
        model_figures("geo_meridian_arc", {{"lat1", InputValue::real(-30)}, {"lat2", InputValue::real(60)},
                                           {"ellipsoid", InputValue::text("WGS84")}});
    ASSERT_EQ(arc.size(), 1u);
    EXPECT_EQ(arc[0].kind, "field");
    EXPECT_EQ(arc[0].slug, "geo-meridian-arc-field");
    EXPECT_EQ(arc[0].title, "distance over lat2 and lat1");
    // lat1 = -30 widens the y range to hold the point; the x range stays 0 to 90.
    EXPECT_EQ(arc[0].caption.substr(0, arc[0].caption.find(":")), "distance over lat2 from 0 to 90 and lat1 from -30 to 90");
    EXPECT_NE(arc[0].caption.find("cells is one run of the model"), std::string::npos);

    const std::vector<qv::Figure> scale = model_figures(
        "geo_map_scale_from_distances", {{"map_distance", InputValue::text("5 cm")}, {"ground_distance", InputValue::text("2.5 km")}});
    ASSERT_EQ(scale.size(), 1u);
    EXPECT_EQ(scale[0].caption.substr(0, scale[0].caption.find(":")),
              "scale over map_distance from 0.025 to 0.075 and ground_distance from 1250 to 3750");
    EXPECT_NE(scale[0].caption.find("). Marked: map_distance = 0.05, ground_distance = 2500, scale = 50000."),
              std::string::npos);
    EXPECT_NE(scale[0].svg.find(">map_distance [m]: distance on the map"), std::string::npos);
    EXPECT_NE(scale[0].svg.find(">scale = 50000</text>"), std::string::npos);
    for (const std::vector<qv::Figure>* figures : {&arc, &scale})
        for (const qv::Figure& f : *figures) {
            EXPECT_TRUE(qv_test::parses_as_xml(f.svg));
            EXPECT_TRUE(qv_test::renders(f.svg, std::getenv("QV_FIGURE_PNG_DIR") ? std::string(std::getenv("QV_FIGURE_PNG_DIR")) + "/" + f.slug + ".png" : ""));
        }

    // Keys are matched whole and by case; a capability without its own figure gets none.
    const std::vector<qv::NamedInput> arc_inputs = {{"lat1", InputValue::real(10)}, {"lat2", InputValue::real(20)},
                                                    {"ellipsoid", InputValue::text("WGS84")}};
    EXPECT_EQ(model_figures("geo_meridian_arc", arc_inputs).size(), 1u);
    EXPECT_TRUE(model_figures("geo_meridian_arc", arc_inputs, "GEO_MERIDIAN_ARC").empty());
    EXPECT_TRUE(model_figures("geo_meridian_arc", arc_inputs, "geo_meridian_arcs").empty());
    EXPECT_TRUE(model_figures("geo_meridian_arc", arc_inputs, "geo_spatial_lag").empty());
}

}  // namespace

// Data pasted as a data engineer pastes it: JSON keys that carry their unit
// in brackets, GeoJSON geometries for the capabilities of the plane, PROJ
// definitions with a radius and "+units=m", functions defined with
// camel-case names and lon-first parameters, and rows whose columns a
// bracket after them names. Each solves to the values computed apart
// (pyproj, GeographicLib, numpy).
#include <cstddef>
#include <string>
#include <vector>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::SolvingQuestion;

TEST(EngineerPastes, SolveToTheValuesComputedApart) {
    const SolvingQuestion cases[] = {
        // a key's unit in brackets: a length in its unit, degrees as an angle
        {"Ground distance for this record: {\"map_distance [cm]\": 4.2, \"scale\": 25000}",
         "geo_map_scale_ground_distance", {{"ground_distance", {1050.0}}}},
        {"UTM easting and northing for {\"lat [deg]\": 52.2053, \"lon [deg]\": 0.1218}", "geo_utm_forward",
         {{"easting", {303335.70744178107}}, {"northing", {5787777.454661711}}}},
        {"Geodesic destination: {\"lat1 [deg]\": 52.2, \"lon1 [deg]\": 0.12, \"azimuth [deg]\": 45, "
         "\"distance [km]\": 100}",
         "geo_geodesic_destination", {{"lat2", {52.830836466769355}}, {"lon2", {1.1691459505330974}}}},
        {"GSD: {\"pixel_pitch [um]\": 3.3, \"focal_length [mm]\": 8.8, \"altitude [m]\": 120, \"pixels\": 5472}",
         "geo_ground_sample_distance", {{"gsd", {0.045}}, {"swath", {246.24}}}},
        // GeoJSON's positions on a plane: x (the east axis) first
        {"Mean centre of {\"type\": \"MultiPoint\", \"coordinates\": [[1, 1], [3, 2], [4, 6], [0, 5]]}",
         "geo_mean_center_standard_distance",
         {{"mean_x", {2.0}}, {"mean_y", {3.5}}, {"std_distance", {2.598076211353316}}}},
        {"Douglas-Peucker with tolerance 1 on {\"type\": \"LineString\", \"coordinates\": [[0, 0], [3, 0.4], "
         "[6, -0.3], [9, 4], [12, 4.2], [15, 4.1]]}",
         "geo_douglas_peucker_simplification", {{"kept", {0, 2, 3, 5}}, {"n_kept", {4}}}},
        {"Polsby-Popper compactness of {\"type\": \"Polygon\", \"coordinates\": [[[0, 0], [1250, 80], [1400, 900], "
         "[800, 1500], [650, 900], [150, 1100], [0, 0]]]}",
         "geo_polygon_compactness",
         {{"area", {1359000.0}}, {"perimeter", {5201.854633308384}}, {"polsby_popper", {0.6311213870971988}}}},
        {"IDW with power 2 at (2, 2) of {\"type\": \"MultiPoint\", \"coordinates\": [[0, 0], [4, 0], [0, 4]]} with "
         "values 3.5, 5.0, 4.0",
         "geo_idw_interpolation", {{"estimate", {12.5 / 3.0}}}},
        // a PROJ definition: its radius in metres, "+units=m" what it gives anyway
        {"Orthographic projection: +proj=ortho +lat_0=45 +lon_0=10 +R=6371000 +units=m, point lat 48.2, lon 16.37",
         "geo_orthographic_forward", {{"x", {471140.75038031273}}, {"y", {374177.1181936334}}}},
        {"Mollweide x, y of lat 35, lon -120 with +proj=moll +lon_0=0 +R=6371000 +units=m", "geo_mollweide_forward",
         {{"x", {-10615172.876823556}}, {"y", {4218496.882453704}}}},
        // a function's camel-case name says the capability; its parameters the order
        {"function toWebMercator(lon, lat) { ... }\ntoWebMercator(2.3522, 48.8566)\nWhat does it return?",
         "geo_web_mercator_forward", {{"x", {261845.70624393807}}, {"y", {6250564.349543125}}}},
        {"def utm_of(lon, lat): ...\nutm_of(-3.7038, 40.4168) -> easting, northing?", "geo_utm_forward",
         {{"easting", {440290.45805435843}}, {"northing", {4474257.3820061805}}}},
        // rows whose columns a bracket on the line after them names
        {"Residents declaring Roma ethnicity, and the total population:\nD1\t612\t18420\nD2\t3410\t22315\n"
         "D3\t1988\t9870\nD4\t270\t15230\n(columns: district, Roma, total). Isolation and exposure of Roma?",
         "geo_segregation_exposure", {{"isolation", {0.15073709675913696}}, {"exposure", {0.8492629032408631}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
}

// Rows after their labels, whose columns a note after them names with a
// made-up group: the note's group column is the group, its "total" the
// total, whatever the group is called; a note that names a column no input
// takes leaves the rows unread.
TEST(EngineerPastes, ColumnsNamedAfterTheRowsWithMadeUpNames) {
    geo_test::MadeUpWords words(7401);
    for (int round = 0; round < 12; ++round) {
        words.next_question();
        const std::string group = words.name();
        const std::string area = words.word();
        std::vector<double> x, t;
        std::string rows;
        for (int r = 0; r < 5; ++r) {
            x.push_back(static_cast<double>(50 + words.below(900)));
            t.push_back(x.back() + static_cast<double>(1000 + words.below(9000)));
            rows += "Z" + std::to_string(r + 1) + "\t" + std::to_string(static_cast<long>(x.back())) + "\t" +
                    std::to_string(static_cast<long>(t.back())) + "\n";
        }
        double total = 0.0, isolation = 0.0;
        for (double v : x) total += v;
        for (std::size_t i = 0; i < x.size(); ++i) isolation += x[i] / total * x[i] / t[i];
        const std::string question = group + " households and all households per " + area + ":\n" + rows +
                                     "(columns: " + area + ", " + group + ", total). Isolation index of " + group +
                                     "?";
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), question);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        const qv::JsonValue* got = geo_test::output_value(reply, "isolation");
        ASSERT_TRUE(got && geo_test::same_answer_number(*got, isolation)) << qv::json_write(reply);

        const std::string other = words.name();
        const std::string unnamed = group + " households and all households per " + area + ":\n" + rows +
                                    "(columns: " + area + ", " + other + ", total). Isolation index of " + group + "?";
        EXPECT_NE(qv::json_get_string(qv::answer_question(geo::domain_model(), unnamed), "outcome"), "SOLVED")
            << unnamed;
    }
}

}  // namespace

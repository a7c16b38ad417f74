// Data pasted as a data engineer pastes it: JSON keys that carry their unit
// in brackets, adjacency lists, semicolon tables with decimal commas, CSV
// with ids, dates and times, GeoJSON geometries for the capabilities of the plane, PROJ
// definitions with a radius, "+units=m" and parameters left out, functions defined with
// camel-case names and lon-first parameters, and rows whose columns a
// bracket after them names. Each solves to the values computed apart
// (pyproj, GeographicLib, numpy).
#include <cstddef>
#include <string>
#include <vector>

#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_reading.hpp"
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
        // a parameter the PROJ definition leaves out takes PROJ's value
        {"Transverse Mercator of lat 46.05, lon 14.5 with +proj=tmerc +lon_0=15 +k_0=0.9999 +x_0=500000 "
         "+y_0=-5000000 +ellps=GRS80, x and y?",
         "geo_transverse_mercator_forward", {{"x", {461307.13940388494}}, {"y", {101254.90189165343}}}},
        {"Orthographic x and y of lat 48.2, lon 16.37: +proj=ortho +lat_0=45 +R=6371000", "geo_orthographic_forward",
         {{"x", {1196823.737113228}}, {"y", {477363.7851172914}}}},
        {"Lambert conformal conic x and y of lat 45, lon -100: +proj=lcc +lat_1=33 +lat_2=45 +lon_0=-96 +ellps=GRS80",
         "geo_lambert_conformal_conic_forward", {{"x", {-315285.50687872357}}, {"y", {5294558.74354206}}}},
        // a function's camel-case name says the capability; its parameters the order
        {"function toWebMercator(lon, lat) { ... }\ntoWebMercator(2.3522, 48.8566)\nWhat does it return?",
         "geo_web_mercator_forward", {{"x", {261845.70624393807}}, {"y", {6250564.349543125}}}},
        {"def utm_of(lon, lat): ...\nutm_of(-3.7038, 40.4168) -> easting, northing?", "geo_utm_forward",
         {{"easting", {440290.45805435843}}, {"northing", {4474257.3820061805}}}},
        // a spreadsheet with decimal commas parts its cells by semicolons
        {"First-order trend surface through these points:\nx;y;z\n1,5;2,0;10,3\n4,0;1,0;12,1\n2,5;5,5;11,8\n"
         "6,0;4,0;13,9\n3,5;7,5;12,6",
         "geo_trend_surface",
         {{"coefficients", {9.021363996827914, 0.7172085646312442, 0.1521015067406819}},
          {"r_squared", {0.9938122909471228}}}},
        // ... where a point groups thousands
        {"Dissimilarity index:\nzone; group; total\nA; 1.245; 8.930\nB; 3.120; 11.260\nC; 1.860; 9.740\nD; 2.475; 7.105",
         "geo_segregation_evenness", {{"dissimilarity", {0.19242407647420334}}}},
        // a CSV's ids, dates and times are no numbers with decimal commas
        {"Mean centre and standard distance of these fixes:\nfix_id,date,time_utc,easting,northing\n"
         "F1,2024-05-12,04:00,612431.6,6921873.4\nF2,2024-05-12,16:00,612988.2,6922410.9\n"
         "F3,2024-05-13,04:00,613402.9,6921556.2",
         "geo_mean_center_standard_distance",
         {{"mean_x", {612940.9}}, {"mean_y", {6921946.833333333}}, {"std_distance", {531.7933516780282}}}},
        // a mine grid's headings: the unit of length and the axis letter
        {"Ordinary kriging at x = 5150, y = 8375, spherical model, nugget 0.35, sill 1.9, range 60:\n"
         "hole,mE,mN,Au_gpt\nRC301,5120,8340,1.84\nRC302,5165,8352,2.61\nRC303,5142,8391,3.12\nRC304,5098,8377,1.27",
         "geo_ordinary_kriging", {{"estimate", {2.713918122669896}}, {"variance", {1.3950271600069801}}}},
        // ... and the location written in those headings in the prose
        {"Ordinary kriging at the block centre (5150 mE, 8375 mN), spherical model, nugget 0.35, sill 1.9, range 60:\n"
         "hole,mE,mN,Au_gpt\nRC301,5120,8340,1.84\nRC302,5165,8352,2.61\nRC303,5142,8391,3.12\nRC304,5098,8377,1.27",
         "geo_ordinary_kriging", {{"estimate", {2.713918122669896}}, {"variance", {1.3950271600069801}}}},
        // the column numbering the pairs is no distance between them; "road_km" is
        {"Fit the gravity model:\npair,flow,workers_at_origin,jobs_at_destination,road_km\n1,1840,48200,35100,12.5\n"
         "2,620,21500,18700,28.0\n3,2310,63400,41200,9.5\n4,415,15800,12900,34.0\n5,980,30900,26800,18.5\n"
         "6,1560,52700,29400,15.0",
         "geo_gravity_model_poisson_fit",
         {{"alpha", {0.5687407675787364}}, {"beta", {0.495527706082761}}, {"gamma", {0.30918137008768265}}}},
        // a graph as a program prints it: an adjacency list, with or without lengths
        {"Network connectivity indices (alpha, beta, gamma) for {\"0\": [1, 2], \"1\": [0, 2, 3], \"2\": [0, 1, 3], "
         "\"3\": [1, 2, 4], \"4\": [3]}",
         "geo_network_connectivity_indices", {{"alpha", {0.4}}, {"beta", {1.2}}, {"gamma", {2.0 / 3.0}}}},
        {"Shimbel index: {\"A\": {\"B\": 4, \"C\": 2}, \"B\": {\"A\": 4, \"D\": 5}, \"C\": {\"A\": 2, \"D\": 8}, "
         "\"D\": {\"B\": 5, \"C\": 8}}",
         "geo_shimbel_index", {{"shimbel", {15, 15, 16, 22}}, {"total", {68}}}},
        // a bracket in the line naming a table describes its terse headings in order
        {"Commuting table (trips, origin population, destination jobs, travel time in min):\ntrips,pop,jobs,min\n"
         "1840,48200,35100,12.5\n620,21500,18700,28.0\n2310,63400,41200,9.5\n415,15800,12900,34.0\n"
         "980,30900,26800,18.5\n1560,52700,29400,15.0\nFit the gravity model: alpha, beta, gamma?",
         "geo_gravity_model_poisson_fit",
         {{"alpha", {0.5687407675787364}}, {"beta", {0.495527706082761}}, {"gamma", {0.30918137008768265}}}},
        // rows between bars, their cells between semicolons, headed by the bracket after them
        {"Service area from node 0 within 7 minutes. Links: 0;1;2.5 | 1;2;3 | 2;3;4 | 0;3;6 | 3;4;2 "
         "(from;to;minutes). Which nodes are inside?",
         "geo_service_area", {{"reachable", {0, 1, 2, 3}}, {"count", {4}}, {"farthest", {6}}}},
        // rows whose columns a bracket on the line after them names
        {"Residents declaring Roma ethnicity, and the total population:\nD1\t612\t18420\nD2\t3410\t22315\n"
         "D3\t1988\t9870\nD4\t270\t15230\n(columns: district, Roma, total). Isolation and exposure of Roma?",
         "geo_segregation_exposure", {{"isolation", {0.15073709675913696}}, {"exposure", {0.8492629032408631}}}},
    };
    for (const SolvingQuestion& c : cases) geo_test::expect_solves(c);
}

// A first column that numbers its rows is a list of values only where no
// other column takes its input: the lags over 1, 2, 3 are the lags, the
// pairs' numbers no distances beside "road_km".
TEST(EngineerPastes, AColumnNumberingTheRowsIsReadLast) {
    geo_test::expect_read_and_solved(
        geo::domain_model(),
        {"Fit a Gaussian variogram model:\nlag,gamma\n1,0.5\n2,0.8\n3,1.1\n4,1.3\n5,1.35", "geo_variogram_model_fit",
         R"({"h":[1.0,2.0,3.0,4.0,5.0],"gamma":[0.5,0.8,1.1,1.3,1.35],"model":"gaussian"})"});
    geo_test::expect_read_and_solved(
        geo::domain_model(),
        {"Fit the gravity model:\npair,flow,workers_at_origin,jobs_at_destination,road_km\n1,1840,48200,35100,12.5\n"
         "2,620,21500,18700,28.0\n3,2310,63400,41200,9.5\n4,415,15800,12900,34.0\n5,980,30900,26800,18.5\n"
         "6,1560,52700,29400,15.0",
         "geo_gravity_model_poisson_fit",
         R"({"T":[1840.0,620.0,2310.0,415.0,980.0,1560.0],"O":[48200.0,21500.0,63400.0,15800.0,30900.0,52700.0],)"
         R"("D":[35100.0,18700.0,41200.0,12900.0,26800.0,29400.0],"d":[12.5,28.0,9.5,34.0,18.5,15.0]})"});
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

// A column no input takes, beside ids, dates and times, leaves the table
// unread: a made-up heading says nothing of what the column is.
// Headings or values of a unit and an axis letter in two units, or of a
// word that is no unit, are no grid's easting and northing.
TEST(EngineerPastes, UnitAxisHeadingsOfTwoUnitsAreNotRead) {
    for (const char* heading : {"hole,mE,kmN", "hole,qE,qN"}) {
        const std::string question = std::string("Mean centre of these collars:\n") + heading +
                                     "\nRC301,5120,8340\nRC302,5165,8352\nRC303,5142,8391";
        EXPECT_NE(qv::json_get_string(qv::answer_question(geo::domain_model(), question), "outcome"), "SOLVED")
            << question;
    }
    const char* located = "IDW power 2 at 5150 mE, 8375 kmN from x = [5120, 5165, 5142], y = [8340, 8352, 8391], "
                          "z = [1, 2, 3]";
    EXPECT_NE(qv::json_get_string(qv::answer_question(geo::domain_model(), located), "outcome"), "SOLVED");
}

// A semicolon table that writes a decimal point too settles no grouping.
TEST(EngineerPastes, ASemicolonTableWithADecimalPointIsNotRead) {
    const char* question = "Dissimilarity index:\nzone; group; total\nA; 1.245; 8.930\nB; 3.120; 11.260\n"
                           "C; 1.860; 9.740\nD; 2.5; 7.105";
    EXPECT_NE(qv::json_get_string(qv::answer_question(geo::domain_model(), question), "outcome"), "SOLVED");
}

TEST(EngineerPastes, AColumnNoInputTakesIsNotSetAside) {
    geo_test::MadeUpWords words(2207);
    for (int round = 0; round < 8; ++round) {
        words.next_question();
        const std::string question = "Mean centre of these fixes:\nfix_id,date,time_utc,easting,northing," + words.word() +
                                     "\nF1,2024-05-12,04:00,612431.6,6921873.4,1.1\n"
                                     "F2,2024-05-12,16:00,612988.2,6922410.9,1.4\nF3,2024-05-13,04:00,613402.9,6921556.2,1.7";
        EXPECT_NE(qv::json_get_string(qv::answer_question(geo::domain_model(), question), "outcome"), "SOLVED")
            << question;
    }
}

}  // namespace

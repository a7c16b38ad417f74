// Urban questions as people write them: densities with the distance each is
// measured at, tables of areal units whose first column holds the units'
// codes, and rows under a sentence that names their columns. What does not read whole is never read in part.
#include <string>
#include <string_view>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::outcome_of;

TEST(UrbanNotations, ValuesWithTheirDistancesAndCodedRows) {
    const geo_test::ReadingCase cases[] = {
        {"Population density falls from the centre: 9000 at 1 km, 6500 at 2 km, 4700 at 3 km and 3400 at 4 km. Fit "
         "Clark's model: density gradient b?",
         "geo_density_gradient", R"({"r":[1.0,2.0,3.0,4.0],"D":[9000.0,6500.0,4700.0,3400.0]})"},
        // the distance first, the value grouped by commas and followed by its unit
        {"Clark's model density gradient: 1 km: 9,000 per km\u00b2, 2 km: 6,500, 3 km: 4,700, 4 km: 3,400?",
         "geo_density_gradient", R"({"r":[1.0,2.0,3.0,4.0],"D":[9000.0,6500.0,4700.0,3400.0]})"},
        // the tracts' codes name the rows
        {"isolation, interaction and correlation ratio for group A:\ntract,group_a,total\n101,820,4100\n102,1540,3900\n"
         "103,310,5200\n104,2200,3600\n105,450,2800",
         "geo_segregation_exposure", R"({"x":[820.0,1540.0,310.0,2200.0,450.0],"t":[4100.0,3900.0,5200.0,3600.0,2800.0]})"},
        // a multiplier said once after the run belongs to every number of it
        {"Rank-size rule for city populations 8.9, 2.1, 1.5, 0.9, 0.65 million",
         "geo_rank_size_rule", R"({"populations":[8900000.0,2100000.0,1500000.0,900000.0,650000.0]})"},
        {"Segregation: group counts 1.2, 0.8, 3.5, 0.4 thousand, totals 10, 8, 12, 6 thousand. Dissimilarity index?",
         "geo_segregation_evenness", R"({"x":[1200.0,800.0,3500.0,400.0],"t":[10000.0,8000.0,12000.0,6000.0]})"},
        // populations in millions
        {"Rank-size rule for these city populations: 8.5 million, 3.9 million, 2.7 million, 2.3 million, 1.6 million.",
         "geo_rank_size_rule", R"({"populations":[8500000.0,3900000.0,2700000.0,2300000.0,1600000.0]})"},
        // results listed with slashes
        {"dissimilarity / gini / theil H for these tracts:\ntract,group_a,total\n101,820,4100\n102,1540,3900\n103,310,"
         "5200",
         "geo_segregation_evenness", R"({"x":[820.0,1540.0,310.0],"t":[4100.0,3900.0,5200.0]})"},
        // rows under a sentence that names their columns, in another order than the inputs'
        {"Fit a gravity model by Poisson regression. Each row is origin residents, trips, destination jobs, distance "
         "km:\n5200, 42, 4100, 6.3\n5200, 15, 1800, 9.5\n8100, 44, 2300, 6.3\n8100, 21, 1800, 7.6\n3600, 11, 2300, "
         "9.5\n3600, 18, 4100, 7.6\nWhat are the origin and destination exponents?",
         "geo_gravity_model_poisson_fit",
         R"({"T":[42.0,15.0,44.0,21.0,11.0,18.0],"O":[5200.0,5200.0,8100.0,8100.0,3600.0,3600.0],)"
         R"("D":[4100.0,1800.0,2300.0,1800.0,2300.0,4100.0],"d":[6.3,9.5,6.3,7.6,9.5,7.6]})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = geo_test::expect_read_into(model, c);
        EXPECT_EQ(outcome_of(reply), "SOLVED") << qv::json_write(reply);
    }
}

TEST(UrbanNotations, WhatDoesNotReadWholeIsNotSolved) {
    const char* questions[] = {
        // distances in two units
        "Clark's model density gradient: 9000 at 1 km, 6500 at 2 km, 4700 at 3000 m and 3400 at 4 km?",
        // two pairs are no profile
        "Clark's model density gradient: 9000 at 1 km and 6500 at 2 km?",
        // three names for rows of four numbers
        ("Fit a gravity model by Poisson regression. Each row is trips, origin residents, destination jobs:\n42, 5200, "
         "4100, 6.3\n15, 5200, 1800, 9.5\n44, 8100, 2300, 6.3\n21, 8100, 1800, 7.6\nWhat are the exponents?"),
        // codes that repeat name no rows
        "dissimilarity index for these tracts:\nzone_id,minority,total\n17,820,4100\n17,1540,3900\n23,310,5200",
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(outcome_of(reply), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

}  // namespace

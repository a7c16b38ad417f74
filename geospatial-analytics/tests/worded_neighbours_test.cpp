// Neighbours said in words instead of a weights matrix: areas in a line or a
// ring, each touching the one before and the one after it; a grid of stated
// rows and columns numbered row by row (rook unless queen is said); pairs of
// labelled areas; lists of neighbours by name; a matrix pasted as one run of
// numbers. Each solves with the
// weights the words give; the questions after them leave the neighbours
// unclear (the numbering, which side counts the rows, a count that does not
// match, a ring road, an area beyond the labels, hexagons, second-order
// neighbours, an island) and must not solve.
//
// Reference values: the textbook formulas evaluated directly in Python over
// the path, ring, rook and queen matrices written out (Moran's I, Geary's C,
// join counts, the general G, local Moran's I with n - 1, plain Gi, the
// row-standardised lag, bivariate Moran's I of standardised values).
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::expect_solves;
using geo_test::SolvingQuestion;

TEST(WordedNeighbours, TheWordsGiveTheWeights) {
    const std::vector<SolvingQuestion> cases = {
        // a line: each area touches only the one before and the one after it
        {"Five farms line a country lane, each bordering only the farm before it and the farm after it. Hedge "
         "lengths (km): 3.2, 4.1, 2.8, 5.0, 3.6. Moran's I with row-standardised weights?",
         "geo_morans_i",
         {{"I", {-0.7139423076923073}}}},
        {"Tide gauges strung along the coast, each neighbouring only the gauges either side of it. Mean sea level "
         "anomalies in coastal order: 14, 18, 21, 17, 12, 9 cm. Geary's C with binary weights as given?",
         "geo_gearys_c",
         {{"C", {0.39543057996485065}}}},
        // "in a row" places the areas; the weights stay unstandardised as said
        {"Problem 4. Six districts lie in a row, each adjacent only to the district before it and the one after it. "
         "Burglary rates 12, 15, 14, 9, 7 and 5. Using binary (unstandardised) contiguity weights, compute Moran's I.",
         "geo_morans_i",
         {{"I", {0.638655462184874}}, {"EI", {-0.2}}}},
        // values pasted as the grid's rows: "row by row" orders them and standardises nothing
        {"Moran's I (binary, rook) of the 3 x 3 grid coded row by row: 3 5 8 / 2 7 4 / 6 1 9", "geo_morans_i",
         {{"I", {-0.5}}}},
        // rook (or queen) contiguity of areas in one line joins the consecutive ones
        {"Six districts lie in a row, rook contiguity. Burglary rates 12, 15, 14, 9, 7, 5. Moran's I, "
         "row-standardised?",
         "geo_morans_i",
         {{"I", {0.6932773109243698}}}},
        {"Moran's I for six areas in a line (rook neighbours), values 3, 5, 4, 8, 9, 7, row-standardised weights",
         "geo_morans_i",
         {{"I", {0.4642857142857143}}}},
        {"Bivariate Moran's I of canopy cover x = 62, 45, 80, 71, 38 against lagged seedlings y = 14, 22, 9, 11, 25 "
         "for five plots in a line, each touching only the plot before and the plot after it.",
         "geo_bivariate_morans_i",
         {{"I_xy", {0.42662884945031554}}}},
        {"Five wards lie along a river; consecutive wards share a border and no others do. Turnout (%) 41, 47, 52, "
         "38, 44. Geary's C with row-standardised weights?",
         "geo_gearys_c",
         {{"C", {1.1228668941979523}}}},
        // a ring closes the line, and so does "the last touches the first"
        {"Eight sectors sit in a circle around the stadium, each adjacent only to the one before and the one after "
         "it. Sectors with a reported incident are 1, otherwise 0: 1, 1, 0, 0, 1, 0, 0, 1. Join counts BB, BW, WW?",
         "geo_join_counts",
         {{"BB", {2.0}}, {"BW", {4.0}}, {"WW", {2.0}}}},
        {"Seven beaches in a chain around the bay, each touching only the one before it and the one after it, and "
         "the last touches the first. Litter counts 14, 9, 22, 17, 5, 11, 8. What is Moran's I with row-standardised "
         "weights?",
         "geo_morans_i",
         {{"I", {-0.09129213483146069}}}},
        // a grid whose rows are said, numbered row by row; rook unless queen is said
        {"Six plots in a 2 x 3 grid (2 rows of 3), numbered row by row, yields 4.1, 4.5, 3.9, 5.2, 5.6, 4.8 t/ha. "
         "Rook contiguity. Spatial lag of yield with row-standardised weights?",
         "geo_spatial_lag",
         {{"lag", {4.85, 4.533333333333332, 4.65, 4.85, 4.833333333333333, 4.75}}}},
        {"Nine quadrats form a 3 by 3 lattice numbered row by row; seedling counts 12, 9, 4, 10, 7, 3, 8, 5, 2. "
         "Queen contiguity. Getis-Ord general G?",
         "geo_getis_ord_general_g",
         {{"G", {0.620978120978121}}}},
        // the grid named by its rows and columns: "2 rows of 3", "4 rows and 2 columns"
        {"Six plots, 2 rows of 3, numbered row by row; yields 4.1, 4.5, 3.9, 5.2, 5.6, 4.8 t/ha. Rook contiguity. "
         "Moran's I with row-standardised weights?",
         "geo_morans_i",
         {{"I", {0.08906455862977604}}, {"p_norm", {0.30388598706551584}}}},
        {"Noise complaints per block, laid out in 4 rows and 2 columns:\n7 5\n6 4\n3 2\n1 1\nQueen contiguity "
         "(edges and corners), binary weights. Geary's C?",
         "geo_gearys_c",
         {{"C", {0.3719512195121951}}, {"z_norm", {-3.4580225251709065}}}},
        // a layout "laid out" or "arranged" beside a stated matrix is said; its "front row" asks for no
        // row-standardised weights
        {"Footfall (thousands) for kiosks K1-K6 arranged 2 by 3 (K1-K3 front row): K1 12, K2 15, K3 9, K4 7, K5 11, "
         "K6 6.\nBinary weights:\n0 1 0 1 0 0\n1 0 1 0 1 0\n0 1 0 0 0 1\n1 0 0 0 1 0\n0 1 0 1 0 1\n0 0 1 0 1 0\n"
         "Moran's I?",
         "geo_morans_i",
         {{"I", {0.015306122448979597}}, {"p_norm", {0.42773344126163515}}}},
        // an edge or a corner is queen; an edge and not a corner is rook
        {"A 3 x 3 grid of fields numbered row by row, fields sharing an edge (not a corner) are neighbours. Yields "
         "5.1, 4.8, 4.2, 5.5, 5.0, 4.4, 5.9, 5.3, 4.6. What is Moran's I with row-standardised weights?",
         "geo_morans_i",
         {{"I", {0.5329402515723269}}}},
        // the values pasted as the grid itself: its rows are the grid's rows
        {"Cholera: 12 villages on a 3 x 4 grid (numbered row by row, V1-V4 top row), case = 1, none = 0:\n"
         "1 1 0 0\n1 1 0 0\n0 1 0 0\nRook contiguity between cells. Join counts BB, BW and WW?",
         "geo_join_counts",
         {{"BB", {5.0}}, {"BW", {5.0}}, {"WW", {7.0}}}},
        {"Nine cells of a 3 \u00d7 3 lattice, numbered row by row, have the values\n14 12 9\n13 10 7\n11 8 5\n"
         "Using binary rook contiguity weights without row standardisation, compute Moran's I.",
         "geo_morans_i",
         {{"I", {0.5108870967741935}}}},
        // "binary" beside the contiguity keeps the weights as they are; "row by row" numbers the cells and
        // asks for no row-standardised weights
        {"Moran's I of a 3 x 3 grid numbered row by row with values 5, 3, 8, 6, 2, 7, 9, 4, 1 (binary, rook).",
         "geo_morans_i",
         {{"I", {-0.05}}, {"EI", {-0.125}}}},
        {"Geary's C of a 3 x 3 grid numbered row by row with values 5, 3, 8, 6, 2, 7, 9, 4, 1, rook contiguity, "
         "binary weights.",
         "geo_gearys_c",
         {{"C", {0.8666666666666667}}}},
        // pairs of labelled areas, the labels written in order beside the values
        {"Obesity (%) by sub-county SC1..SC6: 31.5, 29.8, 24.1, 22.6, 18.9, 17.3. Neighbours: SC1-SC2, SC1-SC3, "
         "SC2-SC3, SC2-SC4, SC3-SC5, SC4-SC5, SC4-SC6, SC5-SC6. Local Moran's I of each sub-county?",
         "geo_local_morans_i",
         {{"Is",
           {0.6690424500607598, 0.36022474364750995, 0.005529840658665441, 0.08953562992394772, 0.4257977307172411,
            0.6791804912683138}}}},
        // pairs of numbered areas, numbered from 1 as said, or from 0 as area 0 shows
        {"Counts in five wards 1 to 5: 4, 7, 2, 9, 5. Neighbouring wards: 1-2, 1-3, 2-3, 2-4, 3-5, 4-5. Spatial lag "
         "with row-standardised weights?",
         "geo_spatial_lag",
         {{"lag", {4.5, 5.0, 5.333333333333333, 6.0, 5.5}}}},
        {"Counts in five wards: 4, 7, 2, 9, 5. Neighbouring wards: 0-1, 0-2, 1-2, 1-3, 2-4, 3-4. Spatial lag with "
         "row-standardised weights?",
         "geo_spatial_lag",
         {{"lag", {4.5, 5.0, 5.333333333333333, 6.0, 5.5}}}},
        // each area's neighbours listed by its name, the names (of one word or more) written beside the values
        {"Vacancy rate by borough: North End 7.2; Old Town 9.1; Riverside 5.4; West Park 6.8; Hill Top 4.9. "
         "Neighbours: North End: Old Town, West Park; Old Town: North End, Riverside, West Park; Riverside: Old Town, "
         "Hill Top; West Park: North End, Old Town, Hill Top; Hill Top: Riverside, West Park. Moran's I with binary "
         "weights?",
         "geo_morans_i",
         {{"I", {0.044026306174643516}}, {"p_norm", {0.239552830370382}}}},
        {"Unemployment (%) by county: Avon 5.1, Bexley 6.3, Corby 4.2, Derwent 7.0. Adjacency (shared borders): "
         "Avon: Bexley and Corby; Bexley: Avon, Corby and Derwent; Corby: Avon, Bexley; Derwent: Bexley. Geary's C, "
         "row-standardised weights?",
         "geo_gearys_c",
         {{"C", {0.5111559139784945}}, {"z_norm", {-1.6829200036029126}}}},
        // the matrix pasted as one run of n x n numbers
        {"Blood lead by catchment: 4.2, 5.1, 4.8, 1.9, 2.3, 2.7. Binary weights (rows C1..C6): 0 1 1 0 0 0 1 0 1 1 0 "
         "0 1 1 0 0 0 1 0 1 0 0 1 1 0 0 0 1 0 1 0 0 1 1 1 0. Local Getis-Ord Gi (plain Gi, the catchment itself left "
         "out) for each catchment?",
         "geo_local_getis_ord_gi",
         {{"Gs",
           {0.5892857142857142, 0.6855345911949685, 0.7407407407407408, 0.5287958115183246, 0.2459893048128342,
            0.4918032786885246}}}},
    };
    for (const SolvingQuestion& c : cases) expect_solves(c);

    // a layout beside a stated matrix describes the areas and is said
    const qv::JsonValue reply = qv::answer_question(
        geo::domain_model(),
        "Positivity by zone (a 2 x 3 block): 18.4, 22.1, 9.7, 15.3, 11.2, 6.8. W = [[0,1,0,1,0,0],[1,0,1,0,1,0],"
        "[0,1,0,0,0,1],[1,0,0,0,1,0],[0,1,0,1,0,1],[0,0,1,0,1,0]], unstandardised. Moran's I?");
    ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    EXPECT_NE(qv::json_write(reply).find("Not used: 2 x 3 (layout)"), std::string::npos) << qv::json_write(reply);
}

TEST(WordedNeighbours, UnclearNeighboursDoNotSolve) {
    const char* questions[] = {
        // the grid's numbering is not said
        "Six plots in a 2 x 3 grid (2 rows of 3), yields 4.1, 4.5, 3.9, 5.2, 5.6, 4.8. Rook contiguity. Moran's I "
        "with row-standardised weights?",
        // which side of 3 x 4 counts the rows is not said
        "12 plots on a 3 x 4 grid, numbered row by row: 4, 5, 3, 6, 7, 5, 4, 8, 9, 6, 5, 7. Rook contiguity. "
        "Moran's I, row-standardised.",
        // nine cells and eight values
        "Nine cells of a 3 x 3 grid numbered row by row with values 4, 5, 3, 6, 7, 5, 4, 8. Rook contiguity. "
        "Geary's C, row-standardised.",
        // eight areas counted and seven values
        "8 neighbourhoods in a ring around the lake, each touching only the one before and the one after it. "
        "Rates: 12.4, 14.1, 13.2, 9.5, 7.8, 8.3, 6.9. Local Moran's I?",
        // along a ring road the line may close or not
        "Six wards along the ring road, each touching only the ward before it and the ward after it. Counts 5, 8, "
        "6, 9, 3, 4. Moran's I with row-standardised weights?",
        // a pair names an area beyond the six labelled
        "Obesity (%) by sub-county SC1..SC6: 31.5, 29.8, 24.1, 22.6, 18.9, 17.3. Neighbours: SC1-SC2, SC1-SC3, "
        "SC2-SC7, SC5-SC6. Local Moran's I?",
        // the areas put in an order by name, or labelled out of order
        "Four towns Ash, Elm, Oak and Yew lie along a road in the order Oak, Ash, Yew, Elm, each touching only the "
        "one before and the one after it. Values 3, 5, 4, 6. What is Moran's I with row-standardised weights?",
        "Districts D3, D1, D2 and D4 lie in a row, each touching only the one before and the one after it. Values "
        "4.1, 2.2, 3.0, 5.5. What is Moran's I with row-standardised weights?",
        // a grid's words that change its order or its neighbours, and a line's neighbours beyond the next
        "Moran's I (rook) of the 3 x 3 grid coded row by row, the even rows listed east to west: 3, 5, 8, 2, 7, 4, "
        "6, 1, 9",
        "Geary's C (queen) of the 3 x 3 grid coded row by row, with the edges wrapping around (a torus): 3, 5, 8, 2, "
        "7, 4, 6, 1, 9",
        "Moran's I, row-standardised, five areas in a line, each touching the next and the one after it; values 3, "
        "5, 8, 2, 7",
        "Geary's C, six areas in a ring, each touching the two before and the two after; values 3, 5, 8, 2, 7, 4",
        // weights of another kind than contiguity
        "Six sites lie in a row, each adjacent only to the one before and the one after it. Values 3, 5, 4, 6, 2, 1. "
        "Moran's I with inverse-distance weights, row-standardised?",
        // a neighbour more than the line gives, pairs named in two places
        "Six districts lie in a row, each adjacent only to the one before and the one after it, except the third, "
        "which also borders the sixth. Rates 3, 5, 4, 6, 2, 1. Moran's I with row-standardised weights?",
        "Rates by sub-county SC1..SC6: 31.5, 29.8, 24.1, 22.6, 18.9, 17.3. Neighbours: SC1-SC2, SC1-SC3, SC2-SC3; "
        "and further SC4-SC6. Local Moran's I?",
        // lists of neighbours by name: the values in another order than the lists, one-way neighbours, a
        // neighbour given no value
        "Unemployment (%) by county: Avon 5.1, Corby 4.2, Bexley 6.3, Derwent 7.0. Neighbours: Avon: Bexley, Corby; "
        "Bexley: Avon, Corby, Derwent; Corby: Avon, Bexley; Derwent: Bexley. Geary's C, row-standardised weights?",
        "Unemployment (%) by county: Avon 5.1, Bexley 6.3, Corby 4.2, Derwent 7.0. Neighbours: Avon: Bexley; Bexley: "
        "Corby; Corby: Derwent; Derwent: Avon. Geary's C, row-standardised weights?",
        "Unemployment (%) by county: Avon 5.1, Bexley 6.3, Corby 4.2, Derwent 7.0. Neighbours: Avon: Bexley, Corby; "
        "Bexley: Avon, Corby, Elton; Corby: Avon, Bexley; Derwent: Bexley. Geary's C, row-standardised weights?",
        // pairs of numbers that may count from 0 or from 1, and edges with lengths
        "Counts in five wards: 4, 7, 2, 9, 5. Neighbouring wards: 1-2, 1-3, 2-3, 2-4. Spatial lag with "
        "row-standardised weights?",
        "Counts in five wards: 4, 7, 2, 9, 5. Neighbours: 1-2 2.4, 1-3 1.1, 2-3 0.5, 3-4 0.9, 4-5 1.2. Spatial lag "
        "with row-standardised weights?",
        // numbered down the columns
        "A 4 x 4 grid numbered row by row, then read down each column: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, "
        "14, 15, 16, rook contiguity. What is Moran's I with row-standardised weights?",
        // the rows of a layout say nothing of how the weights are scaled
        "Claim frequency on our grid of sectors (3 rows of 4, rows north to south):\n4.1 3.8 2.9 2.2\n3.6 3.3 2.5 "
        "1.9\n2.8 2.6 2.0 1.4\nRook neighbours. Moran's I?",
        // rook contiguity with no line, grid or ring the areas lie in
        "Moran's I of 3, 5, 4, 8, 9, 7 for six areas, rook contiguity, row standardised",
        // a neighbourhood of no known kind
        "A 2 x 2 grid numbered row by row, values 1, 0, 1, 1, bishop contiguity. Join counts?",
        // hexagonal cells, second-order neighbours and islands are more or fewer neighbours than rows and
        // columns or a line give
        "Moran's I of a 3 x 3 grid of hexagonal cells numbered row by row with values 5, 3, 8, 6, 2, 7, 9, 4, 1, "
        "row-standardised.",
        "Moran's I of a 3 x 3 grid numbered row by row with values 5, 3, 8, 6, 2, 7, 9, 4, 1, second-order rook "
        "neighbours, row-standardised.",
        "Six districts lie in a row, each touching the next two. Rates 12, 15, 14, 9, 7, 5. Moran's I with "
        "row-standardised weights?",
        "Six districts lie in a row, each adjacent only to the one before and the one after it, and to the ones two "
        "away. Rates 12, 15, 14, 9, 7, 5. Moran's I with row-standardised weights?",
        "Six districts lie in a row, each adjacent only to the one before and the one after it; the third is an "
        "island. Rates 12, 15, 14, 9, 7, 5. Moran's I with row-standardised weights?",
        // "in a row" says where the areas lie, not how the weights are scaled
        "Six districts lie in a row. Burglary rates 12, 15, 14, 9, 7, 5; W = [[0,1,0,0,0,0],[1,0,1,0,0,0],"
        "[0,1,0,1,0,0],[0,0,1,0,1,0],[0,0,0,1,0,1],[0,0,0,0,1,0]]. Moran's I?",
    };
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

}  // namespace

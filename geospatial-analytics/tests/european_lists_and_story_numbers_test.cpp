// Lists as offices in continental Europe paste them (a label's values parted
// by semicolons with decimal commas, rows labelled "GP 1:", thousands grouped
// by blanks, a block of heights with decimal commas), and numbers of the
// person's story (a span of years, a chainage "123+450", the number after
// "n°" or "no.", a number opening the question before the thing it names).
// Labels and nouns are made up by a seeded generator. Each reading has its
// twin: where the same text may be something else, or an open input could
// take the story's number, only a refusal is right.
#include <string>
#include <vector>

#include "geospatial-analytics/tests/judged_cases.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::Case;
using geo_test::expect_all;
using geo_test::f64;
using geo_test::list_of;
using geo_test::MadeUpWords;
using geo_test::text;

std::string semicolon_list(const std::vector<double>& xs, int decimals) {
    std::string s;
    for (std::size_t i = 0; i < xs.size(); ++i) s += (i ? "; " : "") + geo_test::comma_num(xs[i], decimals);
    return s;
}

// Two capitals of a made-up name that spell no word: "ZO", never "NO".
std::string capitals(MadeUpWords& words) {
    for (;;) {
        const std::string w = words.word().substr(0, 2);
        if (qv::is_stop_word(w)) continue;
        return {static_cast<char>(w[0] - 'a' + 'A'), static_cast<char>(w[1] - 'a' + 'A')};
    }
}

// A made-up noun no reader could take for a plural.
std::string singular(MadeUpWords& words) {
    for (;;) {
        const std::string w = words.word();
        if (w.back() != 's') return w;
    }
}

TEST(EuropeanListsAndStoryNumbers, SemicolonListsAndLabelledRowsWithDecimalCommas) {
    MadeUpWords words(0x65757231);
    std::vector<Case> cases;
    for (int round = 0; round < 4; ++round) {
        words.next_question();
        const std::vector<double> x = {0.42, 1.87, 3.15, 0.96, 2.58, 3.74, 1.33};
        const std::vector<double> y = {0.55, 0.21, 1.02, 2.44, 2.91, 2.17, 1.48};
        const std::vector<double> h = {112.384, 118.907, 121.455, 109.862, 116.730, 122.018, 114.206};
        // columns of one value each, a made-up name for the heights
        cases.push_back({words.name() + " points (x, y in km, H in m):\nx = " + semicolon_list(x, 2) +
                             "\ny = " + semicolon_list(y, 2) + "\nH = " + semicolon_list(h, 3) +
                             "\nFirst-order trend surface H = b0 + b1 x + b2 y: coefficients and R\u00b2?",
                         "geo_trend_surface",
                         {{"x", list_of(x)}, {"y", list_of(y)}, {"z", list_of(h)}, {"order", f64(1)}}});
        // whole numbers parted by semicolons, a currency after the last value
        cases.push_back({"Values at five " + words.word() + " centres (x, y in metres):\nx = 120; 480; 260; 610; 75\n"
                         "y = 340; 210; 590; 420; 90\nvalue = 410; 365; 455; 330; 390 \u20ac/m\u00b2\n"
                         "Estimate the value at x = 300, y = 300 by inverse distance weighting with power 2.",
                         "geo_idw_interpolation",
                         {{"x", list_of({120, 480, 260, 610, 75})},
                          {"y", list_of({340, 210, 590, 420, 90})},
                          {"z", list_of({410, 365, 455, 330, 390})},
                          {"px", f64(300)},
                          {"py", f64(300)},
                          {"power", f64(2)}}});
        // rows labelled by capitals and the corner's number
        const std::string label = capitals(words);
        const std::vector<double> lats = {52.3987412, 52.3991870, 52.3988005, 52.3983201, 52.3982950};
        const std::vector<double> lons = {13.0512345, 13.0518923, 13.0526217, 13.0521044, 13.0514003};
        std::string rows;
        for (std::size_t i = 0; i < lats.size(); ++i) {
            rows += label + " " + std::to_string(i + 1) + ": " + geo_test::comma_num(lats[i], 7) + "; " + geo_test::comma_num(lons[i], 7) + "\n";
        }
        cases.push_back({"Corners of the " + words.word() + " (lat; lon, GRS80), in order:\n" + rows +
                             "Area on the ellipsoid and perimeter?",
                         "geo_geodesic_polygon_area",
                         {{"lats", list_of(lats)}, {"lons", list_of(lons)}, {"ellipsoid", text("GRS80")}}});
    }
    // thousands grouped by blanks before a decimal comma, three decimals or not
    cases.push_back({"X = -1 015 211,855 m, Y = -5 926 776,412 m, Z = 2 126 839,076 m (GRS80). Latitude, longitude and "
                     "ellipsoidal height?",
                     "geo_ecef_to_geodetic",
                     {{"X", text("-1015211.855 m")},
                      {"Y", text("-5926776.412 m")},
                      {"Z", text("2126839.076 m")},
                      {"ellipsoid", text("GRS80")}}});
    cases.push_back({"DEM 3x3, 5 m cells, heights in m (north row first):\n2 210,4; 2 211,8; 2 213,5\n2 208,9; 2 210,2; 2 212,1\n"
                     "2 207,1; 2 208,6; 2 210,0\nSlope and aspect of the centre cell (Horn)?",
                     "geo_slope_aspect_horn",
                     {{"window", geo_test::list_of({})}, {"cell_size", text("5 m")}}});
    cases.back().inputs[0].second = qv::json_array();
    for (const std::vector<double>& row : std::vector<std::vector<double>>{
             {2210.4, 2211.8, 2213.5}, {2208.9, 2210.2, 2212.1}, {2207.1, 2208.6, 2210.0}}) {
        qv::json_push(cases.back().inputs[0].second, list_of(row));
    }
    // a block of heights parted by blanks whose size the question states
    Case block{"DEM 3x3, 10 m cells (north row first):\n105,2 104,8 104,1\n104,6 103,9 102,7\n104,0 103,2 101,5\n"
               "D8 flow direction of each cell?",
               "geo_d8_flow_direction",
               {{"dem", qv::json_array()}, {"cell_size", text("10 m")}}};
    for (const std::vector<double>& row :
         std::vector<std::vector<double>>{{105.2, 104.8, 104.1}, {104.6, 103.9, 102.7}, {104.0, 103.2, 101.5}}) {
        qv::json_push(block.inputs[0].second, list_of(row));
    }
    cases.push_back(block);
    // an axis word of another language before the value
    cases.push_back({"Longitude -99,1332 in degrees, minutes and seconds?", "geo_decimal_to_dms",
                     {{"decimal", f64(-99.1332)}, {"axis", text("longitude")}}});
    expect_all(cases);
}

// A list closed by the word for "and" of the question's own language, "0,
// 125, 250 en 375 m", reads whole; the same word in a question whose language
// nothing settles is no joiner the reader knows, and the number after it is
// never set aside to leave the list a value short.
TEST(EuropeanListsAndStoryNumbers, ListsClosedByAnotherLanguagesAndReadWholeOrRefuse) {
    MadeUpWords words(0x65757233);
    const std::string points = "x: 0, 100, 200, 300, 0, 100, 200, 300\ny: 0, 0, 0, 0, 100, 100, 100, 100\n"
                               "z: 212, 236, 251, 287, 205, 229, 262, 270\n";
    auto solved = [&](const std::string& question) {
        return Case{question,
                    "geo_empirical_semivariogram",
                    {{"x", list_of({0, 100, 200, 300, 0, 100, 200, 300})},
                     {"y", list_of({0, 0, 0, 0, 100, 100, 100, 100})},
                     {"z", list_of({212, 236, 251, 287, 205, 229, 262, 270})},
                     {"bin_edges", list_of({0, 125, 250, 375})}}};
    };
    std::vector<Case> cases;
    for (int round = 0; round < 3; ++round) {
        words.next_question();
        const std::string site = words.name();
        cases.push_back(solved("Acht boringen bij " + site + " op een raster van 100 m:\n" + points +
                               "Empirisch semivariogram met klassegrenzen 0, 125, 250 en 375 m: gamma en aantal paren per klasse?"));
        cases.push_back(solved("Bohrungen bei " + site + " auf einem Raster:\n" + points +
                               "Empirisches Semivariogramm mit den Klassengrenzen 0, 125, 250 und 375 m: gamma?"));
        cases.push_back(solved("Sondages de " + site + " sur une grille :\n" + points +
                               "Semivariogramme empirique avec les bornes de classes 0, 125, 250 et 375 m : gamma ?"));
        // nothing settles the language: refused, never the first three edges alone
        for (const char* joiner : {"en", "und", "et", "y", "e", "&"}) {
            cases.push_back({"Wells at " + site + ":\n" + points + "Empirical semivariogram with bin edges 0, 125, 250 " +
                                 joiner + " 375 m: gamma?",
                             ""});
        }
    }
    expect_all(cases);
}

// The same texts where they may be something else: a lone label's semicolon
// run may be points as much as decimals, a pair's labels before one value may
// share it, a block of pairs states no size, blank groups may be two values.
TEST(EuropeanListsAndStoryNumbers, NotationTwinsThatMayReadTwoWaysRefuse) {
    MadeUpWords words(0x65757232);
    std::vector<Case> cases;
    for (int round = 0; round < 4; ++round) {
        words.next_question();
        cases.push_back({"Trend surface of the " + words.word() + " heights: x = 12,40; 18,22; 31,35 and H = 5; 6; 7?", ""});
        cases.push_back({"lat, lon 52,5 of the " + words.word() + " in degrees, minutes and seconds?", ""});
        cases.push_back({"Area of the " + words.word() + " polygon with corners\n0,5 40,5 40,3\n0,3 10,1 20,5\n(lat, lon)?", ""});
        // two rows in a language of decimal commas may be an x row and a y row
        cases.push_back({"\u00c1rea del pol\u00edgono " + words.name() + ", v\u00e9rtices:\n0,5 40,5 40,3\n0,3 10,1 20,5\n\u00bf\u00c1rea?",
                         ""});
    }
    expect_all(cases);
}

// The geodesic of the cases, stated whole; the story's number is written before it.
constexpr const char* kDestination =
    "from 47.3 N, 8.5 E on azimuth 40\u00b0, where is the point 12 km out along the geodesic, WGS84?";

std::string digits(MadeUpWords& words, int low, int high) {
    return std::to_string(low + static_cast<int>(words.below(static_cast<std::uint64_t>(high - low + 1))));
}

// The story's number written in one of its shapes; `most` bounds the numbers
// an input could take (a geohash's length runs to 12).
std::string story(MadeUpWords& words, int form, int most) {
    switch (form) {
    case 0: {
        const int first = 1990 + static_cast<int>(words.below(30));
        return words.name() + " " + words.word() + " " + std::to_string(first) + "-" +
               std::to_string(first + 1 + static_cast<int>(words.below(5))) + ":";
    }
    case 1: return words.name() + " at chainage " + digits(words, 2, most) + "+" + digits(words, 100, 999) + ":";
    case 2: return "The " + words.word() + " n\u00b0 " + digits(words, 2, most) + ":";
    case 3: return words.name() + ", " + words.word() + " no. " + digits(words, 2, most) + "/" + digits(words, 2, 9) + ":";
    default: return digits(words, 2, most) + " " + singular(words) + " " + words.word() + ".";
    }
}

TEST(EuropeanListsAndStoryNumbers, StoryNumbersAreSaidAsideWhenEveryInputIsStated) {
    MadeUpWords words(0x73746f72);
    std::vector<Case> cases;
    for (int round = 0; round < 4; ++round) {
        for (int form = 0; form <= 4; ++form) {
            words.next_question();
            cases.push_back({story(words, form, 900) + " " + kDestination, "geo_geodesic_destination",
                             {{"lat1", f64(47.3)},
                              {"lon1", f64(8.5)},
                              {"azimuth", f64(40)},
                              {"distance", text("12 km")},
                              {"ellipsoid", text("WGS84")}}});
        }
    }
    expect_all(cases);
}

// The twins: the geohash's length is open, and the story's number is not it.
TEST(EuropeanListsAndStoryNumbers, StoryNumbersBesideAnOpenInputRefuse) {
    MadeUpWords words(0x74776e73);
    std::vector<Case> cases;
    for (int round = 0; round < 4; ++round) {
        for (int form = 0; form <= 4; ++form) {
            words.next_question();
            cases.push_back({story(words, form, 11) + " Geohash of 48.8566 N 2.3522 E?", ""});
        }
    }
    expect_all(cases);
}

}  // namespace

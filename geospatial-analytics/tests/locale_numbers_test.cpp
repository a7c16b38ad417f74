// Numbers as people of other locales write them: decimal commas settled by
// the whole question (rows on one line parted by "/", "|" or a dash, points
// parted by semicolons and dashes), thousands grouped by apostrophes, the
// words of other languages for decimal degrees and for degrees, minutes and
// seconds, and a hemisphere letter whose meaning depends on the language.
// Values and names are generated. Each reading has its twin: the same
// numbers where nothing settles the comma, or a letter whose language the
// question leaves open, are refused, never read one way silently.
#include <cmath>
#include <random>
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

// A value rounded as it is written with `decimals` digits.
double rounded(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(x * scale) / scale;
}

constexpr const char* kEmDash = "\xE2\x80\x94";

TEST(LocaleNumbers, RowsOnOneLineWithDecimalCommasAreTheWindow) {
    MadeUpWords words(0x6c6f6331);
    std::mt19937_64 rng(0x6c6f6331);
    std::uniform_real_distribution<double> height(280.0, 340.0);
    std::vector<Case> cases;
    for (const char* mark : {"/", "|", kEmDash}) {
        words.next_question();
        std::vector<double> window;
        std::string rows;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                const double h = rounded(height(rng), 1);
                window.push_back(h);
                rows += (c ? " " : "") + geo_test::comma_num(h, 1);
            }
            if (r < 2) rows += std::string(" ") + mark + " ";
        }
        qv::JsonValue grid = qv::json_array();
        for (int r = 0; r < 3; ++r) qv::json_push(grid, list_of({window[3 * r], window[3 * r + 1], window[3 * r + 2]}));
        // German: the rows are a block of single values
        cases.push_back({"Komplexes Gel\u00e4nde am " + words.name() + "? 3\u00d73-H\u00f6hen um den Mast (m): " + rows +
                             ". TRI, TPI und Reliefenergie (max\u2212min)?",
                         "geo_terrain_ruggedness",
                         {{"window", grid}}});
        // the twin: no language and no size say the commas are decimal ones
        // rather than pairs of values
        cases.push_back({"Heights around the " + words.word() + " (m): " + rows + ". TRI, TPI and relief?", ""});
    }
    expect_all(cases);
}

TEST(LocaleNumbers, PointsPartedBySemicolonsAndDashesAreTheRing) {
    MadeUpWords words(0x6c6f6332);
    std::mt19937_64 rng(0x6c6f6332);
    std::uniform_real_distribution<double> lat0(50.0, 58.0), lon0(5.0, 12.0);
    // a quadrilateral around its first corner, never crossing itself
    const double dlat[] = {0.0, 0.0086, 0.0025, -0.0061};
    const double dlon[] = {0.0, 0.0181, 0.0372, 0.0185};
    std::vector<Case> cases;
    for (int round = 0; round < 3; ++round) {
        words.next_question();
        const double a = lat0(rng), b = lon0(rng);
        std::vector<double> lats, lons;
        std::string dashed, english;
        for (int k = 0; k < 4; ++k) {
            lats.push_back(rounded(a + dlat[k], 4));
            lons.push_back(rounded(b + dlon[k], 4));
            dashed += (k ? std::string(" ") + kEmDash + " " : "") + geo_test::comma_num(lats.back(), 4) + "; " + geo_test::comma_num(lons.back(), 4);
            english += (k ? "; " : "") + geo_test::num(lats.back(), 4) + ", " + geo_test::num(lons.back(), 4);
        }
        const std::string name = words.name();
        const std::vector<std::pair<std::string, qv::JsonValue>> ring = {
            {"lats", list_of(lats)}, {"lons", list_of(lons)}, {"ellipsoid", text("WGS84")}};
        cases.push_back({name + " omr\u00e5de: corners (lat; lon) " + dashed +
                             ". How many m\u00b2 does the area cover (geodesic, WGS84)?",
                         "geo_geodesic_polygon_area", ring});
        // the twin in English notation reads as before
        cases.push_back({name + " area: corners (lat, lon) " + english + ". How many m\u00b2 does it cover (geodesic, WGS84)?",
                         "geo_geodesic_polygon_area", ring});
        // and a question that writes a decimal point too may part by commas: refused
        cases.push_back({name + ": corners (lat; lon) " + dashed + ", buffer 1.5 m. Geodesic area?", ""});
    }
    expect_all(cases);
}

TEST(LocaleNumbers, ThousandsGroupedByApostrophesAreOneNumber) {
    MadeUpWords words(0x6c6f6333);
    std::mt19937_64 rng(0x6c6f6333);
    std::uniform_int_distribution<int> thousands(120, 2900);
    std::vector<Case> cases;
    for (int round = 0; round < 3; ++round) {
        words.next_question();
        std::vector<double> populations;
        std::string grouped, plain;
        for (int k = 0; k < 5; ++k) {
            const int t = thousands(rng);
            const int units = (t * 7) % 1000;
            populations.push_back(1000.0 * t + units);
            char buf[32];
            // "1'250'000", "2\u2019600\u2019417": ASCII and typed apostrophes
            const char* apostrophe = k % 2 ? "\xE2\x80\x99" : "'";
            if (t >= 1000) {
                std::snprintf(buf, sizeof buf, "%d%s%03d%s%03d", t / 1000, apostrophe, t % 1000, apostrophe, units);
            } else {
                std::snprintf(buf, sizeof buf, "%d%s%03d", t, apostrophe, units);
            }
            const std::string name = words.name();
            grouped += (k ? ", " : "") + name + " " + buf;
            plain += (k ? ", " : "") + name + " " + std::to_string(1000 * t + units);
        }
        cases.push_back({"Populations: " + grouped + ". Fit the rank-size rule.", "geo_rank_size_rule",
                         {{"populations", list_of(populations)}}});
        cases.push_back({"Populations: " + plain + ". Fit the rank-size rule.", "geo_rank_size_rule",
                         {{"populations", list_of(populations)}}});
    }
    expect_all(cases);
}

TEST(LocaleNumbers, GermanWordsForDegreesAndAHemisphereLetterOfTheLanguage) {
    std::mt19937_64 rng(0x6c6f6334);
    std::uniform_int_distribution<int> degrees(1, 79), minutes(0, 59);
    std::uniform_real_distribution<double> seconds(0.0, 59.9), decimal(1.0, 80.0);
    std::vector<Case> cases;
    for (int round = 0; round < 3; ++round) {
        const int d = degrees(rng), m = minutes(rng);
        const double s = rounded(seconds(rng), 1);
        cases.push_back({"Umrechnung bitte: " + std::to_string(d) + "\u00b0 " + std::to_string(m) + "' " + geo_test::comma_num(s, 1) +
                             "\" N in Dezimalgrad.",
                         "geo_dms_to_decimal",
                         {{"degrees", f64(d)}, {"minutes", f64(m)}, {"seconds", f64(s)}, {"hemisphere", text("N")}}});
        // "O" is east in German: the angle is a longitude, never read as the
        // latitude a bare angle is taken for; the axis is left to ask
        const std::string x = geo_test::comma_num(rounded(decimal(rng), 5), 5);
        cases.push_back({"Bitte " + x + "\u00b0 O in Grad, Minuten, Sekunden umrechnen.", ""});
        // with no word of its language, "O" may be west as well: refused
        cases.push_back({"Convert " + x + "\u00b0 O to DMS.", ""});
    }
    expect_all(cases);
}

}  // namespace

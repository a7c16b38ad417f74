// Numbers a question states beside its data: context is set aside and said
// in the notes, while a value that could fill an input of the capability
// still keeps the question from being solved, and the refusal names it.
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

constexpr const char* kBalloon =
    "a weather balloon is floating at 40 degrees north, 105 degrees west, 2000 metres above the GRS80 ellipsoid";
constexpr const char* kAsked = " Work out its geocentric Cartesian coordinates X, Y and Z.";

struct NoteCase {
    std::string question;
    const char* note;
};

// Each question solved by `key`, with the one note its case gives.
void expect_solved_with_note(const char* key, const std::vector<NoteCase>& cases) {
    const qv::DomainModel& model = geo::domain_model();
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), key) << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(geo_test::notes_of(reply), std::vector<std::string>{c.note});
    }
}

TEST(ContextNumbersQuestions, ContextIsSetAsideAndSaid) {
    expect_solved_with_note("geo_geodetic_to_ecef", {
        // the notation's context and the placement's, in one note
        {std::string("Homework, question 4: ") + kBalloon + ", carrying 3 sensors." + kAsked,
         "Not used: 4 (question number), 3 (sensors)"},
        {"The new GNSS reference station on the civic centre roof is at 53\u00b047'58.2\"N 1\u00b032'57.5\"W, "
         "ellipsoidal height 131.6 m on WGS84; 7 pax visited it. What are its Earth-centred Earth-fixed X, Y and Z in "
         "metres?",
         "Not used: 7 (people)"},
        // a number after a noun that names an item is its name, said with it
        {std::string("Station 12: ") + kBalloon + "." + kAsked, "Not used: Station 12 (label)"},
        {std::string("From well W-4, ") + kBalloon + ", watched by 3 field assistants." + kAsked,
         "Not used: well W-4 (label), 3 (assistants)"},
        {std::string("GEOG 2310 - Lab 4, Question 2. ") + kBalloon + "." + kAsked,
         "Not used: 2 (question number), GEOG 2310 (label), 4 (lab number)"},
        {std::string("Exercise 6.2 ") + kBalloon + "." + kAsked, "Not used: 6.2 (exercise number)"},
        {std::string("Seen from trench 3 datum peg: ") + kBalloon + "." + kAsked, "Not used: trench 3 (label)"},
    });
}

// The records of field work around the data: hours in UTC, years of a
// season or a sheet, codes, excavation contexts, the base of a rate, an
// item named in a row of cells.
TEST(ContextNumbersQuestions, RecordsOfTheWorkAreSetAside) {
    const std::string balloon = std::string(kBalloon) + ". What are its geocentric Cartesian coordinates X, Y and Z?";
    expect_solved_with_note("geo_geodetic_to_ecef", {
        {"Fix at 15Z: " + balloon, "Not used: 15Z (time)"},
        {"From the 2019 Machu Picchu season: " + balloon, "Not used: 2019 (date)"},
        {"From an old 1932 ordnance sheet: " + balloon, "Not used: 1932 (date)"},
        {"Launch pad (remeasured 2024): " + balloon, "Not used: 2024 (date)"},
        {"Balloon B-20931: " + balloon, "Not used: B-20931 (code)"},
        {"Found in context [4107]: " + balloon, "Not used: [4107] (code)"},
        {"Order #88213 - " + balloon, "Not used: 88213 (numbering)"},
        {"Q3 2023 review. " + balloon, "Not used: Q3 2023 (date)"},
        {"Our API v2.3 logs it: " + balloon, "Not used: v2.3 (code)"},
        {"Line 42 of my script reads it: " + balloon, "Not used: 42 (numbering)"},
        {"After the M6.8 event, " + balloon, "Not used: M6.8 (magnitude)"},
        {"After the M 5.4 event, " + balloon, "Not used: M 5.4 (magnitude)"},
        {"After the Mw 8.8 quake on 2010-02-27 at 06:34 UTC, " + balloon,
         "Not used: Mw 8.8 (magnitude), 2010-02-27 (date), 06:34 UTC (time)"},
        {"The payload (TIV USD 48.2m, carbon fibre, 1998) - " + balloon, "Not used: 48.2m (price), 1998 (date)"},
        // a verb in -s before its object counts nothing
        {"Van 12 carries the kit; " + balloon, "Not used: Van 12 (label)"},
        {"Losses per 1,000 flights are low; " + balloon, "Not used: 1,000 flights (base of the rate)"},
        {"Log sheet:\nShot 117 | burnt post | " + balloon, "Not used: Shot 117 (label)"},
    });
}

// The same forms where they state a value: a number with a unit, an hour
// that is none, a value in brackets after its input's name.
TEST(ContextNumbersQuestions, FormsOfContextThatStateAValueStayValues) {
    const qv::DomainModel& model = geo::domain_model();
    struct Refused {
        std::string question;
        const char* named;
    };
    const Refused refused[] = {
        {std::string(kBalloon) + ", one sensor per 1000 m. What are its geocentric X, Y and Z?", "1000 m"},
        {std::string("Fix at 25Z: ") + kBalloon + ". What are its geocentric X, Y and Z?", "25"},
        // a lone "M" apart from its number before a unit or a joining word is no magnitude
        {std::string(kBalloon) + ", M 5.4 km from the pad. What are its geocentric X, Y and Z?", "5.4"},
        {std::string(kBalloon) + ", M 5.4 and N 3.2. What are its geocentric X, Y and Z?", "5.4"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(c.named), std::string::npos)
            << qv::json_write(reply);
    }
    // "a 2000 m survey line" is a length, no year of a survey
    const qv::JsonValue line =
        qv::answer_question(model, "A 2000 m survey line is 8 cm on the map. What's the scale?");
    ASSERT_EQ(qv::json_get_string(line, "outcome"), "SOLVED") << qv::json_write(line);
    EXPECT_TRUE(geo_test::notes_of(line).empty()) << qv::json_write(line);
    // a year's digits in a bracket of numbers are a coordinate
    const qv::JsonValue centre = qv::answer_question(model, "Points (0, 0), (1, 1998) and (3, 4): mean centre?");
    ASSERT_EQ(qv::json_get_string(centre, "outcome"), "SOLVED") << qv::json_write(centre);
    const qv::JsonValue* mean_y = geo_test::output_value(centre, "mean_y");
    ASSERT_NE(mean_y, nullptr);
    EXPECT_NEAR(*qv::json_number_f64(*mean_y), 2002.0 / 3.0, 1e-9);
    // "build" before a number is a verb, no release: the count of neighbours
    const qv::JsonValue knn = qv::answer_question(
        model, "Nest coordinates (m): (2, 3), (5.5, 1), (4, 6.5), (9, 4), (7.5, 8), (1, 9). Build 2-nearest-neighbour "
               "spatial weights, binary 0/1 not row-standardised: what's the weights matrix?");
    ASSERT_EQ(qv::json_get_string(knn, "outcome"), "SOLVED") << qv::json_write(knn);
    EXPECT_EQ(qv::json_write(*qv::json_get(*qv::json_get(knn, "inputs"), "k")), "2") << qv::json_write(knn);
    // a year's digits in brackets after an input's name are its value
    const qv::JsonValue kde = qv::answer_question(
        model, "Kernel density at (0, 0) from points (1, 2), (3, 1), (-2, 0) with a Gaussian kernel and bandwidth (2000)?");
    ASSERT_EQ(qv::json_get_string(kde, "outcome"), "SOLVED") << qv::json_write(kde);
    EXPECT_TRUE(geo_test::notes_of(kde).empty()) << qv::json_write(kde);
}

TEST(ContextNumbersQuestions, AValueOfAnInputsKindIsNeverSetAside) {
    // a second length could be the height: no answer from the first one alone
    const qv::JsonValue reply = qv::answer_question(
        geo::domain_model(), std::string(kBalloon) + ", 12 km from the launch site." + kAsked);
    EXPECT_EQ(qv::json_get_string(reply, "outcome"), "NEEDS_INPUT") << qv::json_write(reply);
    EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find("could not place 12 km"), std::string::npos)
        << qv::json_write(reply);
}

TEST(ContextNumbersQuestions, ValuesThatMayBeMisreadAreNeverSetAside) {
    // each is refused naming the value, never solved with a number dropped or
    // with degrees measured as if on a plane
    struct Case {
        const char* question;
        const char* named;
    };
    const Case cases[] = {
        // three-digit groups on end may be one number or several: never the first group alone
        {"EPSG:3857 coordinates x = 612 455 320, y = 5 108 220.6 for the buoy. Lat/lon?", "455"},
        {"Web Mercator x, y = 612 455.3 5 108 220.6 for the buoy. Lat/lon?", "455.3"},
        // one value after a label that names a list may be several values of it
        {"Ecologist: mean centre of the nests at x = 100 250, y = 300 420 (m)",
         "100 250 may be one number or a list of several"},
        // a cell said by row and column to a capability that takes none
        {"Which cells feed the pond at row 2, col 2 (0-based, north row 0)? 30 m DEM:\n702 694 688 690\n"
         "696 685 676 681\n693 679 664 668\n691 676 661 652\nHow big is the contributing area (cells and m2)?",
         "could not place 2"},
        // latitudes and longitudes given to planar capabilities
        {"Mean centre of the nests (WGS84): (45.2, 7.1), (45.3, 7.4), (45.1, 7.2)", "latitudes and longitudes"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(c.named), std::string::npos)
            << qv::json_write(reply);
    }
}

TEST(ContextNumbersQuestions, ALabelNeverTakesTheValueOfAnInput) {
    const qv::DomainModel& model = geo::domain_model();
    struct Case {
        const char* question;
        const char* message_has;  // a refusal that names the number held
    };
    const Case refused[] = {
        // a network's nodes may be named by any noun: the label is held
        {"Store 3 and store 5 are the facilities. Edges: 0-1 2, 1-2 3, 2-3 2, 3-4 4, 4-5 1, 5-0 6. Nearest "
         "facility from every node?",
         "could not place 3"},
        // a label that could be a node of the network read is held
        {"Site 2 report. Network: 0-1 2, 1-2 3, 2-3 2, 3-4 4, 4-5 1, 5-0 6. Facilities at nodes 1 and 4. Nearest "
         "facility from every node?",
         "could not place 2"},
        // capitals that may abbreviate an open input's name are no item's code
        {"ECEF of 45 N 7 E, HAE 300, WGS84?", "could not place 300"},
        // a datum written apart is no course code
        {"UTM coordinates of 48.5 N 2.3 E on ED 50?", "ED50"},
        // digits that do not give the capability's own precision
        {"MGRS reference (8 digits) for 35.141692 N, 79.008514 W?", "could not place 8"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(c.message_has), std::string::npos)
            << qv::json_write(reply);
        for (const std::string& note : geo_test::notes_of(reply)) EXPECT_EQ(note.find("(label)"), std::string::npos) << note;
    }
    // the first of a run of values stays data, whatever noun stands before it
    const qv::JsonValue run = qv::answer_question(
        model, "Geary's C for the sample 12, 14, 13, 18, 22 with binary weights 0 1 0 0 0 / 1 0 1 0 0 / 0 1 0 1 0 / "
               "0 0 1 0 1 / 0 0 0 1 0");
    ASSERT_EQ(qv::json_get_string(run, "outcome"), "SOLVED") << qv::json_write(run);
    const qv::JsonValue* y = qv::json_get(*qv::json_get(run, "inputs"), "y");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(qv::json_write(*y).rfind("[12", 0), 0u) << qv::json_write(*y);
    // ten digits restate a 1 m grid reference
    const qv::JsonValue mgrs =
        qv::answer_question(model, "What is the 1 m MGRS grid reference (10 digits) of 35.141692 N, 79.008514 W?");
    EXPECT_EQ(qv::json_get_string(mgrs, "outcome"), "SOLVED") << qv::json_write(mgrs);
    EXPECT_EQ(geo_test::notes_of(mgrs), std::vector<std::string>{"Not used: 10 (digits)"});
}

TEST(ContextNumbersQuestions, ALabelLeavesTheOtherValuesToTheirInputs) {
    struct Case {
        const char* question;
        const char* capability;
        const char* note;
    };
    const Case cases[] = {
        // the pairs of quantities are found past the names
        {"Day 3 of the trek. Departed 38\u00b042.0'N 009\u00b010.0'W, steering a steady 246\u00b0T at 6.5 knots for 14 "
         "hours. Where should I be now (rhumb line, WGS84)?",
         "geo_rhumb_line_destination", "Not used: Day 3 (label)"},
        {"Lab 3, part C. The two leading lights are 2.5 nm apart and measure 9.26 cm apart on the chart. What scale "
         "is it (1 : S)?",
         "geo_map_scale_from_distances", "Not used: 3 (lab number)"},
        // a number that names no node of the network read
        {"Site 9 report. Network: 0-1 2, 1-2 3, 2-3 2, 3-4 4, 4-5 1, 5-0 6. Facilities at nodes 1 and 4. Nearest "
         "facility from every node?",
         "geo_closest_facility", "Not used: Site 9 (label)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), c.question);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), c.capability) << qv::json_write(reply);
        EXPECT_EQ(geo_test::notes_of(reply), std::vector<std::string>{c.note});
    }
}

TEST(ContextNumbersQuestions, ACountIsWeighedOnlyAgainstTheListOfWhatItCounts) {
    const qv::DomainModel& model = geo::domain_model();
    const char* solved[] = {
        // people at work hold no value of a list
        "With my 3 field assistants I measured soil pH at four plots: 5.2, 6.1, 5.8, 6.4, with neighbours 0 1 0 0 / "
        "1 0 1 0 / 0 1 0 1 / 0 0 1 0. Moran's I with binary weights?",
        // the list's things are counted otherwise: the fields are other things
        "Two drones surveyed 6 fields; yields 3.1, 2.9, 4.2, 3.8 t/ha at the 4 plots (neighbours 0 1 0 0 / 1 0 1 0 / "
        "0 1 0 1 / 0 0 1 0). Geary's C with binary weights?",
    };
    for (const char* q : solved) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
    // the things the list holds, counted one more than it holds, still doubt it
    const qv::JsonValue short_list = qv::answer_question(
        model, "Yields at the 5 plots: 3.1, 2.9, 4.2, 3.8 t/ha (neighbours 0 1 0 0 / 1 0 1 0 / 0 1 0 1 / 0 0 1 0). "
               "Geary's C with binary weights?");
    EXPECT_NE(qv::json_get_string(short_list, "outcome"), "SOLVED") << qv::json_write(short_list);
}

// A requirement or a limit stated beside the values ("3 cm/px or better",
// "ceiling 400 ft") is no value the computation starts from: said aside when
// other values fill the inputs of its kind, never taken for one of them.
TEST(ContextNumbersQuestions, RequirementsAndLimitsAreSaidAsideNeverTakenForAValue) {
    constexpr const char* kCamera = "Camera: pixel pitch 2.41 \u00b5m, 8.8 mm lens, 5472 px across track.";
    expect_solved_with_note("geo_ground_sample_distance", {
        {std::string("The client wants 3 cm/px or better. ") + kCamera + " Flying at 120 m AGL, what GSD do I get?",
         "Not used: 3 cm (target)"},
        {std::string("Airspace ceiling 400 ft AGL. ") + kCamera + " I'll fly at 380 ft AGL. GSD and swath?",
         "Not used: 400 ft (limit)"},
        {std::string(kCamera) + " Flying at 120 m above ground; the contract requires 2 cm or finer. Swath width?",
         "Not used: 2 cm (target)"},
    });
    // the limit alone is no flying height
    const qv::JsonValue alone =
        qv::answer_question(geo::domain_model(), std::string("Airspace ceiling 400 ft AGL. ") + kCamera + " What GSD do I get?");
    EXPECT_NE(qv::json_get_string(alone, "outcome"), "SOLVED") << qv::json_write(alone);
}

}  // namespace

namespace {

constexpr const char* kEnuOrigin =
    "Site datum SD3 (WGS84): 31.776720 N, 35.234500 E, ellipsoidal height 754.20 m. ";
constexpr const char* kEnuFind = "31.776900 N, 35.234800 E, ellipsoidal height 752.90 m";

}  // namespace

// Numbers that name, date or count the things of the work, and precisions
// written into the name of what is asked: each read for what it is, with
// the answer's values against an independent computation (pyproj,
// geographiclib, the geohash and slippy-tile definitions).
TEST(ContextNumbersQuestions, NamesDatesAndPrecisionsInNamesAreReadForWhatTheyAre) {
    struct Case {
        std::string question;
        const char* capability;
        const char* symbol;
        double value;
        const char* note;  // the note said beside the answer, or empty for none
    };
    const Case cases[] = {
        // a site's reference point named by a code is a point of the site, not a datum of the Earth
        {std::string("Trench 5, season 2023. ") + kEnuOrigin + "Find SF 112 logged at " + kEnuFind +
             ". East, north and up of SF 112 from SD3 in a local ENU frame?",
         "geo_geodetic_to_enu", "e", 28.419720229303934,
         "Not used: 2023 (date), Trench 5 (label), SF 112 (label), SF 112 (label)"},
        {"Total station over datum TBM2 (WGS84: 37.223891 N, 38.922478 E, ellipsoidal h 812.40 m), local "
         "east-north-up frame at the datum. Shot 45: e = 14.382 m, n = 6.915 m, u = -2.106 m. Latitude, longitude "
         "and height of shot 45?",
         "geo_enu_to_geodetic", "lat", 37.2239532994, "Not used: Shot 45 (label), shot 45 (label)"},
        // a precision or a zoom written into the name of the result is that input
        {"Which zoom-14 XYZ tile holds 48.8566 N, 2.3522 E?", "geo_web_map_tile", "tile_y", 5636.0, ""},
        {"Our basemap cache uses level-12 tiles. Which tile x/y holds 48.8566 N, 2.3522 E?", "geo_web_map_tile",
         "tile_x", 2074.0, ""},
        {"We bucket exposures into geohash-6 cells. Location L-20931 (TIV 12,400,000) sits at 40.712776, "
         "-74.005974. Which geohash, and where's the centre of that cell?",
         "geo_geohash_encode", "lat_center", 40.71258544921875, "Not used: L-20931 (code), 12,400,000 (price)"},
        // items by their nouns and codes, and a year after a verb of setting up
        {"Tag 4471 was read at 52.1 N, 4.3 E and later near 52.2 N, 4.5 E. How far apart are they on WGS84?",
         "geo_geodesic_midpoint", "distance", 17641.3321444, "Not used: Tag 4471 (label)"},
        {"The gauge was installed 2011 at 52.1 N, 4.3 E; the weir is at 52.2 N, 4.5 E. Geodesic distance on WGS84?",
         "geo_geodesic_midpoint", "distance", 17641.3321444, "Not used: 2011 (date)"},
        {"Sample 12-003 was taken at 45.3 N, 122.0 W; sample 12-004 at 45.4 N, 122.1 W. Geodesic distance between "
         "them (WGS84)?",
         "geo_geodesic_midpoint", "distance", 13598.863759862059, "Not used: 12-003 (code), 12-004 (code)"},
        {"Transect 7 runs from 45.33217 N, 122.01745 W on a bearing of 270 (WGS84 geodesic). Quadrat 7-03 lies "
         "1,200 m along it. Where is quadrat 7-03 (lat/lon)?",
         "geo_geodesic_destination", "lon2", -122.03275808898498,
         "Not used: 7-03 (code), 7-03 (code), Transect 7 (label)"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_EQ(qv::json_get_string(reply, "capability"), c.capability) << qv::json_write(reply);
        ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        const qv::JsonValue* got = geo_test::output_value(reply, c.symbol);
        ASSERT_NE(got, nullptr) << qv::json_write(reply);
        EXPECT_TRUE(geo_test::same_answer_number(*got, c.value)) << qv::json_write(*got);
        const std::vector<std::string> none;
        EXPECT_EQ(geo_test::notes_of(reply), *c.note ? std::vector<std::string>{c.note} : none);
    }
}

// Where a number may be an input or the name may be a datum of the Earth,
// the question is still refused naming it.
TEST(ContextNumbersQuestions, ANameThatMayStateAnInputOrADatumStaysRefused) {
    struct Case {
        const char* question;
        const char* message_has;
    };
    const Case cases[] = {
        // no figure the program has is named: the datum may be the site's own
        {"Site datum SD1: 30.328611 N, 35.444167 E, h 1021.35 m. Rover at 30.328842 N, 35.444521 E, h 1019.87 m. "
         "Local east-north-up of the rover from SD1?",
         "SD1 is not one of this program's ellipsoids"},
        // a datum of the Earth written by its year
        {"Point on datum SAD69: -23.55, -46.63 (WGS84 wanted). UTM easting and northing?", "SAD69"},
        // an item's number is never a precision
        {"Geohash of well 7 at 51.5074, -0.1278?", "it needs: precision"},
        {"Geohash of the well-7 site at 51.5074, -0.1278?", "7"},
        // a method nothing here computes
        {"Track 1: x = 0, 10, 10; y = 0, 0, 10. Track 2: x = 1, 9, 9; y = 1, 1, 9. Hausdorff distance between the "
         "tracks?",
         "Hausdorff"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(c.message_has), std::string::npos)
            << qv::json_write(reply);
    }
}

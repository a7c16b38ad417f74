// Camera and sensor questions written as people write them: a value labelled
// by the input a result is computed from is that input, not the result; a
// formula quoted from the capability's method states no value, and one that
// differs from it leaves its numbers unplaced; a confusion matrix pasted as a
// cross table is read whole, and one whose rows are said to be the
// reference classes is refused rather than read transposed.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

TEST(SensorQuestions, InputsNamedInTheResultsWordsStayInputs) {
    const geo_test::ReadingCase cases[] = {
        {"Drone survey of the saltmarsh: camera pixel pitch 2.41 micrometres, focal length 8.8 mm, flying 100 m above "
         "ground, 5472 pixels across. Ground sample distance and swath width in metres?",
         "geo_ground_sample_distance",
         R"({"pixel_pitch":"2.41 um","focal_length":"8.8 mm","altitude":"100 m","pixels":5472})"},
        {"A frame camera with a pixel pitch of 0.0039 mm and a focal length of 35 mm is flown at 400 ft above level "
         "ground; the sensor has 8192 pixels across track. Find the ground sample distance and the swath width.",
         "geo_ground_sample_distance",
         R"({"pixel_pitch":"0.0039 mm","focal_length":"35 mm","altitude":"400 ft","pixels":8192})"},
        // "AGL" labels the height above the ground; the label after the value names it
        {"Aerial survey tasking at 3,500 ft AGL, GS 110 kt. Camera: 4.35 \u00b5m pixel pitch, 50 mm lens, 11,664 pixels "
         "across track. Ground sample distance and swath width?",
         "geo_ground_sample_distance",
         R"({"pixel_pitch":"4.35 µm","focal_length":"50 mm","altitude":"3500 ft","pixels":11664})"},
        // the age of the asker's child is no radiance
        {"Thermal band question from my 12-year-old's science fair project: the Landsat 8 band 10 radiance over our "
         "park is 9.83 W/(m\u00b2 sr \u00b5m), K1 = 774.8853, K2 = 1321.0789. What brightness temperature is that?",
         "geo_brightness_temperature", R"({"radiance":9.83,"K1":774.8853,"K2":1321.0789})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) {
        const qv::JsonValue reply = geo_test::expect_read_into(model, c);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << c.question;
    }
}

TEST(SensorQuestions, AHeightAboveSeaLevelIsNoFlyingHeight) {
    const qv::JsonValue reply = qv::answer_question(
        geo::domain_model(), "Aerial survey tasking at 3,500 ft AMSL. Camera: 4.35 \u00b5m pixel pitch, 50 mm lens, "
                             "11,664 pixels across track. Ground sample distance and swath width?");
    EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
}

// An angle from the zenith is the complement of the sun's elevation: never
// read as the elevation itself.
TEST(SensorQuestions, AnAngleFromTheZenithIsNoElevation) {
    const char* const questions[] = {
        "TOA reflectance: band 4 radiance 74.6 W/(m\u00b2 sr \u00b5m), ESUN 1536, solar zenith angle 31.7\u00b0, day of "
        "year 216.",
        "TOA reflectance: band 4 radiance 74.6 W/(m\u00b2 sr \u00b5m), ESUN 1536, sun zenith 31.7 degrees, day of year 216.",
        "hillshade value for the centre cell, 30 m DEM, sun azimuth 315, sun 30 degrees from the zenith. window rows "
        "(N->S): [250, 247, 245], [252, 248, 244], [255, 251, 246].",
    };
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find("from the zenith"), std::string::npos)
            << qv::json_write(reply);
    }
    const qv::JsonValue elevation = qv::answer_question(
        geo::domain_model(),
        "TOA reflectance: band 4 radiance 74.6 W/(m\u00b2 sr \u00b5m), ESUN 1536, solar elevation 58.3\u00b0, day of year 216.");
    EXPECT_EQ(qv::json_get_string(elevation, "outcome"), "SOLVED") << qv::json_write(elevation);
}

TEST(SensorQuestions, FormulasQuotedFromTheMethodStateNoValues) {
    const qv::DomainModel& model = geo::domain_model();
    const geo_test::ReadingCase quoted = {
        "Homework: a thermal image pixel has a spectral radiance of 9.2. The calibration constants are K1 = 607.76 and "
        "K2 = 1260.56. Use T = K2 / ln(K1/L + 1) to find the brightness temperature (K).",
        "geo_brightness_temperature", R"({"radiance":9.2,"K1":607.76,"K2":1260.56})"};
    EXPECT_EQ(qv::json_get_string(geo_test::expect_read_into(model, quoted), "outcome"), "SOLVED");
    const char* other_formulas[] = {
        // a constant of its own, or more arithmetic after the method's formula
        "Use T = K2 / ln(K1/L + 2) to find the brightness temperature for radiance 9.2, K1 = 607.76 and K2 = 1260.56.",
        "Use T = K2 / ln(K1/L + 1) * 2 to find the brightness temperature for radiance 9.2, K1 = 607.76 and K2 = "
        "1260.56.",
        "knoll - 3x3 heights (m) at 10 m spacing: 52 55 53 / 56 60 57 / 54 56 52. total curvature of the centre cell "
        "(Zevenbergen & Thorne, -2(D+E) x 100, positive = convex)?",
    };
    for (const char* q : other_formulas) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

TEST(SensorQuestions, ConfusionMatricesAndTheirOrientation) {
    const qv::DomainModel& model = geo::domain_model();
    const geo_test::ReadingCase cross = {
        "accuracy assessment, confusion matrix (rows = map, cols = reference):\n,water,forest,urban,crop\n"
        "water,48,2,1,0\nforest,3,112,6,9\nurban,0,4,67,8\ncrop,1,11,5,93\noverall, kappa, producer's and user's "
        "accuracy",
        "geo_classification_accuracy",
        R"({"matrix":[[48.0,2.0,1.0,0.0],[3.0,112.0,6.0,9.0],[0.0,4.0,67.0,8.0],[1.0,11.0,5.0,93.0]]})"};
    EXPECT_EQ(qv::json_get_string(geo_test::expect_read_into(model, cross), "outcome"), "SOLVED");
    // what is said of the matrix before it was transposed is of another matrix
    const geo_test::ReadingCase retold = {
        "R's table() gives rows = reference, but I transposed it so rows are the classified classes: [[50, 3], "
        "[7, 40]]. Overall accuracy and kappa?",
        "geo_classification_accuracy", R"({"matrix":[[50,3],[7,40]]})"};
    EXPECT_EQ(qv::json_get_string(geo_test::expect_read_into(model, retold), "outcome"), "SOLVED");
    const char* transposed[] = {
        "My matrix has rows are the predicted class, but I transposed it so rows = reference: [[50, 3], [7, 40]]. "
        "Overall accuracy and kappa?",
        "Confusion matrix with rows = reference (not transposed): [[50, 3], [7, 40]]. Overall accuracy and kappa?",
        "Confusion matrix with rows = reference; if transposed, rows are the classified classes. [[50, 3], [7, 40]]. "
        "Overall accuracy and kappa?",
        "Overall accuracy and kappa of the confusion matrix (rows = reference, columns = map) [[50, 3, 2], [4, 45, "
        "6], [1, 5, 40]]",
        "Error matrix, rows are the ground truth classes: [[50, 3, 2], [4, 45, 6], [1, 5, 40]]. Producer's accuracy?",
        "confusion matrix (columns = classified):\n,water,forest\nwater,48,2\nforest,3,112\nkappa please",
    };
    for (const char* q : transposed) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

TEST(SensorQuestions, AnInputLeftToItsUsualValueOnlyWhereNoAskedResultUsesIt) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue reply = qv::answer_question(
        model, "Reflectances from my field spectrometer over the wet meadow: blue 0.035, red 0.062, near-infrared "
               "0.418. What are NDVI and EVI?");
    ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    EXPECT_NE(qv::json_write(reply).find("L = 0.5, the usual value"), std::string::npos) << qv::json_write(reply);
    // SAVI uses it, and a question that names no result may mean SAVI
    const char* open[] = {
        "Reflectances: blue 0.035, red 0.062, near-infrared 0.418. What are NDVI and SAVI?",
        "Reflectances: blue 0.035, red 0.062, near-infrared 0.418. Vegetation indices?",
    };
    for (const char* q : open) {
        const qv::JsonValue r = qv::answer_question(model, q);
        EXPECT_EQ(qv::json_get_string(r, "outcome"), "NEEDS_INPUT") << qv::json_write(r);
    }
}

}  // namespace

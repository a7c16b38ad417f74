// How the way numbers are written decides what they are: a bare pair "a, b"
// is a point latitude first whatever words stand around it; numbers written
// bare after the word that gives a point its role are that point, never a
// list over many; and a comma before three digits groups thousands only
// where the question's own numbers say it writes English numbers.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/notation/decimal_commas.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::MadeUpWords;

constexpr int kRounds = 12;

std::string fixed(double x, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    return buf;
}

double input_number(const qv::JsonValue& reply, std::string_view symbol) {
    const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
    const qv::JsonValue* v = inputs ? qv::json_get(*inputs, symbol) : nullptr;
    return v ? qv::json_number_f64(*v).value_or(NAN) : NAN;
}

TEST(WrittenPairs, ABarePairAfterFromIsLatitudeFirstWhateverWordsFollowIt) {
    const qv::DomainModel& model = geo::domain_model();
    // the words after the pair ("on geodesic azimuth") once named the
    // latitude, and "point" the longitude
    for (const char* q : {"Windstorm track point moves from 54.3000, -10.2000 on geodesic azimuth 72° for 185 km (WGS84). "
                          "New position?",
                          "Point blorps from 54.3, -10.2 on geodesic azimuth 72° for 185 km (WGS84)."}) {
        const qv::JsonValue quoted = qv::answer_question(model, q);
        ASSERT_EQ(qv::json_get_string(quoted, "outcome"), "SOLVED") << q << "\n" << qv::json_write(quoted);
        EXPECT_EQ(input_number(quoted, "lat1"), 54.3) << q;
        EXPECT_EQ(input_number(quoted, "lon1"), -10.2) << q;
    }

    MadeUpWords words(9101);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const double lat = std::round(words.between(-70.0, 70.0) * 1e4) / 1e4;
        // a longitude past 90 can be no latitude: a swapped reading could not hide
        const double lon = std::round((words.chance(0.5) ? 1 : -1) * words.between(95.0, 175.0) * 1e4) / 1e4;
        const std::string pair = fixed(lat, 4) + (round % 3 == 0 ? " " : ", ") + fixed(lon, 4);
        const std::string az = std::to_string(1 + words.below(359));
        const std::string km = std::to_string(5 + words.below(800));
        const std::string forms[] = {
            words.name() + " " + words.word() + " point " + words.noun() + " from " + pair + " on geodesic azimuth " + az +
                "° for " + km + " km (WGS84). New position?",
            "The " + words.word() + " " + words.noun() + " from " + pair + " on geodesic azimuth " + az + "° for " + km +
                " km, WGS84. Where does it end up?",
            "Starting at " + pair + " the " + words.word() + " " + words.noun() + " on geodesic azimuth " + az + "° for " +
                km + " km (WGS84). Destination?",
        };
        const std::string& q = forms[round % 3];
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        // a pair the words leave half read is refused; one answered is latitude first
        if (qv::json_get_string(reply, "outcome") != "SOLVED") continue;
        EXPECT_EQ(qv::json_get_string(reply, "capability"), "geo_geodesic_destination");
        EXPECT_EQ(input_number(reply, "lat1"), std::stod(fixed(lat, 4)));
        EXPECT_EQ(input_number(reply, "lon1"), std::stod(fixed(lon, 4)));
    }
}

TEST(WrittenPairs, BareNumbersAfterAPointsRoleWordAreNoListOverManyPoints) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(9102);
    auto run = [&] {
        std::string s;
        for (int k = 0; k < 6; ++k) s += (k ? " " : "") + std::to_string(words.below(60));
        return s;
    };
    std::vector<std::string> questions = {"Distance from 51 59 27 4 02 31 to 52 27 50 4 33 11?",
                                          "Distance 51 59 27 4 02 31 -> 52 27 50 4 33 11",
                                          "Distance from A (51 59 27 4 02 31) to B (52 27 50 4 33 11)?"};
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const std::string a = run(), b = run();
        const std::string forms[] = {
            "Distance from " + a + " to " + b + "?",
            "Distance between " + a + " and " + b + "?",
            words.name() + " distance from " + words.name() + " " + a + " to " + words.name() + " " + b,
            words.name() + " " + words.word() + ": how far from " + a + " to " + b + "?",
            words.name() + " " + words.word() + " " + a + " -> " + b,
            "Distance between " + words.name() + " (" + a + ") and " + words.name() + " (" + b + ")",
        };
        questions.push_back(forms[round % 6]);
    }
    for (const std::string& q : questions) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

// The question as the reader reads it, and the number it refuses, if any.
struct GroupCase {
    const char* question;
    const char* text;     // the question in the reader's notation
    const char* refused;  // the number refused as written, or ""
};

TEST(WrittenGroups, ACommaBeforeThreeDigitsIsSettledOnlyByTheQuestionsOwnNumbers) {
    const GroupCase cases[] = {
        // thousands written elsewhere with no mark: the comma is as likely decimal
        {"Karte 1:5000, gemessen 3,400 cm - wie weit?", "Karte 1:5000, gemessen 3,400 cm - wie weit?", "3,400"},
        {"at 1:5000: 3,400 cm", "at 1:5000: 3,400 cm", "3,400"},
        {"slope of 1412 1405 1399 with cell size 2,500 m", "slope of 1412 1405 1399 with cell size 2,500 m", "2,500"},
        {"radiance 9,124, K1 775, K2 1321", "radiance 9,124, K1 775, K2 1321", "9,124"},
        // English numbers said by the question's own: a decimal point, commas
        // grouping more than once, a scale or a listed value grouped by a comma
        {"slope of 1412.5 1405 1399 with cell size 2,500 m", "slope of 1412.5 1405 1399 with cell size 2,500 m", ""},
        {"1,250,000 people, 1412 m up, radius 2,500 m", "1,250,000 people, 1412 m up, radius 2,500 m", ""},
        {"map 1:25,000 with 1412 m of relief, 3,400 cm", "map 1:25000 with 1412 m of relief, 3,400 cm", ""},
        {"floor space 8,400, 5,200 and 1412 m2", "floor space 8,400, 5,200 and 1412 m2", ""},
        // a number that counts things is whole: its comma groups thousands
        {"losses per 1,000 flights, 2000 metres up", "losses per 1,000 flights, 2000 metres up", ""},
        {"1412 1405 1399 and 5,472 pixels across", "1412 1405 1399 and 5,472 pixels across", ""},
        // a code or a date is no number of thousands
        {"EPSG:3857, radius 2,500 m", "EPSG:3857, radius 2,500 m", ""},
        {"on 2024-05-12 the radius was 2,500 m", "on 2024-05-12 the radius was 2,500 m", ""},
        // a decimal comma of the question settles every comma as one
        {"Karte 1:5000, gemessen 3,4 cm und 2,500 cm", "Karte 1:5000, gemessen 3.4 cm und 2.500 cm", ""},
        // a scale grouped with points or a blank: the writer groups thousands so
        {"Map 1:10.000, measured 2,500 cm", "Map 1:10000, measured 2,500 cm", "2,500"},
        {"Karte 1:5 000, gemessen 3,400 cm", "Karte 1:5 000, gemessen 3,400 cm", "3,400"},
        // values written as code ("[100, 300]", "(500, 400)") show no writer's
        // notation, and their decimal points settle nothing
        {"at (500, 400) with bandwidth 1,500 for x = [100, 300, 550]", "at (500, 400) with bandwidth 1,500 for x = [100, 300, 550]",
         "1,500"},
        {"x = [0, 1, 2], y = [0, 0.1, -0.1] with tolerance 1,250", "x = [0, 1, 2], y = [0, 0.1, -0.1] with tolerance 1,250",
         "1,250"},
        {"window [[37.2, 42, 47.2], [45, 50, 55]] with a cell size of 2,500 m",
         "window [[37.2, 42, 47.2], [45, 50, 55]] with a cell size of 2,500 m", "2,500"},
        // beside them, the question's own prose settles it as before
        {"x = [0, 1, 2], y = [0, 1, 2] at 12.5 m with tolerance 1,250", "x = [0, 1, 2], y = [0, 1, 2] at 12.5 m with tolerance 1,250",
         ""},
        {"x = [0, 1, 2] for 1,234,567 people, tolerance 1,250", "x = [0, 1, 2] for 1,234,567 people, tolerance 1,250", ""},
        {"x = [0, 1, 2] with tolerance 1,250.5", "x = [0, 1, 2] with tolerance 1,250.5", ""},
        {"x = [0, 1, 2] over 1,500 parcels", "x = [0, 1, 2] over 1,500 parcels", ""},
        {"x = [0; 1; 2] bei 0,5 m mit Toleranz 1,250", "x = [0, 1, 2] bei 0.5 m mit Toleranz 1.250", ""},
        {"in (3.5 km, 2 km) with tolerance 1,250", "in (3.5 km, 2 km) with tolerance 1,250", ""},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::DecimalCommas read = qv::read_decimal_commas(c.question);
        EXPECT_EQ(read.text, c.text);
        if (*c.refused == '\0') {
            EXPECT_TRUE(read.refused.empty()) << read.refused.front().refusal;
            continue;
        }
        ASSERT_EQ(read.refused.size(), 1u);
        EXPECT_EQ(read.refused[0].refusal.rfind(std::string(c.refused) + " may be a number with a decimal comma", 0), 0u)
            << read.refused[0].refusal;
    }
}

TEST(WrittenGroups, AnUnsettledCommaIsRefusedByNameInWholeQuestions) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(9103);
    std::vector<std::pair<std::string, std::string>> questions = {
        {"Karte 1:5000, gemessen 3,400 cm - wie weit?", "3,400"},
        {"Horn slope of 1412 1405 1399 / 1420 1410 1401 / 1431 1418 1406 with cell size 2,500 m", "2,500"},
    };
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const std::string grouped = std::to_string(1 + words.below(9)) + "," + std::to_string(100 + words.below(900));
        const std::string scale = std::to_string(1000 * (2 + words.below(48)));
        std::string q;
        if (round % 3 == 0) {
            q = words.name() + " 1:" + scale + ", " + words.word() + " " + grouped + " cm - " + words.word() + " " +
                words.word() + "?";
        } else if (round % 3 == 1) {
            q = words.name() + " " + words.word() + " at 1:" + scale + ": " + grouped + " cm between " + words.name() +
                " and " + words.name() + ". How far on the ground?";
        } else {
            std::string window;
            for (int k = 0; k < 9; ++k) {
                window += (k == 0 ? "" : k % 3 == 0 ? " / " : " ") + std::to_string(1000 + words.below(900));
            }
            q = "Horn slope of " + window + " with cell size " + grouped + " m";
        }
        questions.emplace_back(q, grouped);
    }
    for (const auto& [q, grouped] : questions) {
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(grouped + " may be a number"), std::string::npos)
            << qv::json_write(reply);
    }
}

// A number whose commas group thousands ("5,247,500", "1,250.5") in a
// question whose other commas mark decimals ("47,1", "683.120,5") is
// refused by name; the twin: the same number in a question of decimal
// points still reads as thousands.
TEST(WrittenGroups, CommaThousandsBesideDecimalCommasAreRefusedByName) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(9104);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const std::string name = words.name();
        const std::string km = std::to_string(1 + words.below(9)) + "," + std::to_string(100 + words.below(900)) + ".5";
        const std::string northing = "5," + std::to_string(100 + words.below(900)) + ",500";
        const std::vector<std::pair<std::string, std::string>> refused = {
            {"Geodesic destination from " + name + " 47,1 N 8,2 E, azimuth 45°, distance " + km + " km?", km},
            {"Convert " + name + " UTM zone 32N, easting 683.120,5 m, northing " + northing + " m to latitude and longitude",
             northing},
        };
        for (const auto& [q, grouped] : refused) {
            SCOPED_TRACE(q);
            const qv::JsonValue reply = qv::answer_question(model, q);
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(grouped + " groups thousands with commas"),
                      std::string::npos)
                << qv::json_write(reply);
        }
        const std::string twin = "Geodesic destination from " + name + " 47.1 N 8.2 E, azimuth 45°, distance " + km + " km?";
        SCOPED_TRACE(twin);
        const qv::JsonValue reply = qv::answer_question(model, twin);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

}  // namespace

namespace {

// A run of n pairs "int,decimals" with no blank: decimals of one width, two
// digits or more, as a writer of decimal commas writes them.
std::string decimal_comma_run(MadeUpWords& words, int pairs, int width) {
    std::string run;
    for (int k = 0; k < pairs; ++k) {
        std::string decimals;
        for (int d = 0; d < width; ++d) decimals += static_cast<char>('0' + words.below(10));
        run += (k == 0 ? "" : ",") + std::to_string(words.below(150)) + "," + decimals;
    }
    return run;
}

}  // namespace

TEST(WrittenGroups, CommaRunsThatReadAsDecimalsOrAsAListAreRefusedByName) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(9104);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const int pairs = 2 + static_cast<int>(words.below(3));
        const std::string x = decimal_comma_run(words, pairs, 2 + static_cast<int>(words.below(3)));
        const std::string y = decimal_comma_run(words, pairs, 2 + static_cast<int>(words.below(3)));
        const std::string q = words.name() + " " + words.word() + ": mean centre of x = " + x + " and y = " + y;
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        const std::string message(qv::json_get_string(reply, "message"));
        EXPECT_NE(message.find(x + " may be numbers with decimal commas or a list"), std::string::npos) << message;
    }
    // one notation per question: a run whose decimals are not all as wide is
    // undecided beside one that is
    const qv::DecimalCommas read = qv::read_decimal_commas("rhumb line from 48,2,16,37 to 47,07,15,44");
    ASSERT_EQ(read.refused.size(), 2u);
    EXPECT_EQ(read.refused[0].refusal.rfind("48,2,16,37 may be numbers", 0), 0u);
}

// The twin: the runs that have one reading still read, as the capability needs them.
TEST(WrittenGroups, CommaRunsWithOneReadingStillRead) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(9105);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        std::vector<int> xs, ys;
        for (int k = 0; k < 4; ++k) {
            xs.push_back(static_cast<int>(words.below(10)));
            ys.push_back(10 + static_cast<int>(words.below(90)));
        }
        auto joined = [](const std::vector<int>& v, std::string_view sep) {
            std::string s;
            for (std::size_t k = 0; k < v.size(); ++k) s += (k == 0 ? "" : std::string(sep)) + std::to_string(v[k]);
            return s;
        };
        // digits with no blank (one-digit groups: a list), two-digit values
        // parted by ", " or in brackets
        const std::string forms[] = {
            "mean centre of x = " + joined(xs, ",") + " and y = " + joined(xs, ","),
            "mean centre of x = " + joined(ys, ", ") + " and y = " + joined(ys, ", "),
            "mean centre of x = [" + joined(ys, ",") + "] and y = [" + joined(ys, ",") + "]",
        };
        for (int f = 0; f < 3; ++f) {
            const std::vector<int>& v = f == 0 ? xs : ys;
            const std::string q = words.name() + " " + words.word() + ": " + forms[f];
            SCOPED_TRACE(q);
            const qv::JsonValue reply = qv::answer_question(model, q);
            ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            const qv::JsonValue* mean = geo_test::output_value(reply, "mean_x");
            ASSERT_TRUE(mean);
            EXPECT_NEAR(qv::json_number_f64(*mean).value_or(NAN), (v[0] + v[1] + v[2] + v[3]) / 4.0, 1e-9);
        }
    }
    // decimal commas parted by semicolons, thousands grouped, a lone decimal comma
    const GroupCase cases[] = {
        {"lat 47,07; lon 15,44", "lat 47.07, lon 15.44", ""},
        {"populations 1,234,567 and 830,000", "populations 1,234,567 and 830,000", ""},
        {"an azimuth of 45,5 degrees for 12,5 km", "an azimuth of 45.5 degrees for 12.5 km", ""},
        {"rows 41,6,2,3\n5,37,4,1\n1,3,29,2", "rows 41,6,2,3\n5,37,4,1\n1,3,29,2", ""},
    };
    for (const GroupCase& c : cases) {
        const qv::DecimalCommas read = qv::read_decimal_commas(c.question);
        EXPECT_EQ(read.text, c.text) << c.question;
        EXPECT_TRUE(read.refused.empty()) << c.question << ": " << read.refused.front().refusal;
    }
}

namespace {

// Made-up digits: a whole part of one to two digits and one to two decimals.
std::pair<std::string, double> made_up_decimal(MadeUpWords& words) {
    const int whole = static_cast<int>(words.below(60));
    const int width = 1 + static_cast<int>(words.below(2));
    std::string decimals;
    for (int d = 0; d < width; ++d) decimals += static_cast<char>('1' + words.below(9));
    return {std::to_string(whole) + "," + decimals, std::stod(std::to_string(whole) + "." + decimals)};
}

// Made-up populations grouped in threes by commas, 1,000 and up.
std::pair<std::string, double> made_up_grouped(MadeUpWords& words) {
    const int lead = 1 + static_cast<int>(words.below(999));
    std::string written = std::to_string(lead);
    double value = lead;
    for (int g = 0, groups = 1 + static_cast<int>(words.below(2)); g < groups; ++g) {
        const int three = 1 + static_cast<int>(words.below(998));  // never "000": zeros settle it alone
        const std::string digits = std::to_string(three);
        written += "," + std::string(3 - digits.size(), '0') + digits;
        value = value * 1000 + three;
    }
    return {written, value};
}

}  // namespace

// Decimal commas parted by blanks after one axis's label are read whole, never
// the first value's two halves with the rest set aside; the twin, a run with a
// value of another shape or bare pairs where points could be meant, is refused
// naming the list.
TEST(WrittenGroups, DecimalCommasPartedByBlanksReadWholeOrAreRefusedByTheList) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(9106);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const int n = 3 + static_cast<int>(words.below(3));
        std::string xs, ys;
        double sum_x = 0.0;
        for (int k = 0; k < n; ++k) {
            const auto [xw, xv] = made_up_decimal(words);
            const auto [yw, yv] = made_up_decimal(words);
            xs += (k == 0 ? "" : " ") + xw;
            ys += (k == 0 ? "" : " ") + yw;
            sum_x += xv;
        }
        const std::string intro = words.name() + " " + words.word() + ": mean centre of ";
        struct Form {
            std::string question;
            std::string refused_list;  // empty: read, and the mean of xs is the answer
        };
        const Form forms[] = {
            {intro + "x = " + xs + " and y = " + ys, ""},
            {intro + "xs: " + xs + " and ys: " + ys, ""},
            {intro + "x = " + xs + " 7 and y = " + ys + " 3", xs + " is followed by a value of another shape"},
            {intro + words.word() + " " + xs, xs + " may be decimals with commas or points written as pairs"},
        };
        for (const Form& f : forms) {
            SCOPED_TRACE(f.question);
            const qv::JsonValue reply = qv::answer_question(model, f.question);
            if (f.refused_list.empty()) {
                ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
                const qv::JsonValue* mean = geo_test::output_value(reply, "mean_x");
                ASSERT_TRUE(mean);
                EXPECT_NEAR(qv::json_number_f64(*mean).value_or(NAN), sum_x / n, 1e-9);
                EXPECT_TRUE(geo_test::notes_of(reply).empty() ||
                            geo_test::notes_of(reply).front().find("Not used") == std::string::npos);
            } else {
                EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
                const std::string message(qv::json_get_string(reply, "message"));
                EXPECT_NE(message.find(f.refused_list), std::string::npos) << message;
            }
        }
    }
}

// Numbers grouped in threes by commas and listed with ", " read each whole
// when every item is so grouped; the twin, one item not grouped, leaves the
// grouped ones two ways to read, and they are refused by name.
TEST(WrittenGroups, GroupedNumbersListedWithACommaAndABlankReadWholeOrAreRefused) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(9107);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const int n = 3 + static_cast<int>(words.below(3));
        std::string list;
        std::vector<double> values;
        for (int k = 0; k < n; ++k) {
            const auto [written, value] = made_up_grouped(words);
            list += (k == 0 ? "" : ", ") + written;
            values.push_back(value);
        }
        const std::string intro = "Rank-size exponent of the " + words.word() + " towns, populations ";
        {
            const std::string q = intro + list;
            SCOPED_TRACE(q);
            const qv::JsonValue reply = qv::answer_question(model, q);
            ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            const qv::JsonValue* read = geo_test::input_value(reply, "populations");
            ASSERT_TRUE(read);
            ASSERT_EQ(read->items.size(), values.size()) << qv::json_write(*read);
            for (std::size_t k = 0; k < values.size(); ++k) {
                EXPECT_EQ(qv::json_number_f64(read->items[k]).value_or(NAN), values[k]);
            }
        }
        {
            const std::string q = intro + list + ", " + std::to_string(10 + words.below(90));
            SCOPED_TRACE(q);
            const qv::JsonValue reply = qv::answer_question(model, q);
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find("may be one number grouped in thousands"),
                      std::string::npos);
        }
    }
    // what reads as before: a lone grouped number, bare digits with or without blanks, decimal commas with units
    const GroupCase cases[] = {
        {"populations 1,234,567 and 7", "populations 1,234,567 and 7", ""},
        {"populations 1, 2, 3, 4", "populations 1, 2, 3, 4", ""},
        {"populations 1,2,3,4", "populations 1,2,3,4", ""},
        {"a slope of 45,5 degrees over 12,5 km", "a slope of 45.5 degrees over 12.5 km", ""},
    };
    for (const GroupCase& c : cases) {
        const qv::DecimalCommas read = qv::read_decimal_commas(c.question);
        EXPECT_EQ(read.text, c.text) << c.question;
        EXPECT_TRUE(read.refused.empty()) << c.question << ": " << read.refused.front().refusal;
    }
}

// A comma before three digits beside values written as code is refused
// naming both readings, whatever the list holds; its twin, the same value
// written with an English decimal point, is read whole by the capability.
TEST(WrittenGroups, AGroupedSizeBesideCodeListsIsRefusedUnlessTheQuestionSettlesIt) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(9111);
    for (int round = 0; round < kRounds; ++round) {
        words.next_question();
        const int lead = 1 + static_cast<int>(words.below(9));
        const int three = 100 + static_cast<int>(words.below(900));
        const std::string grouped = std::to_string(lead) + "," + std::to_string(three);
        std::string x, y;
        for (int k = 0; k < 6; ++k) {
            x += (k == 0 ? "" : ", ") + std::to_string(k * (1 + static_cast<int>(words.below(20))));
            y += (k == 0 ? "" : ", ") + (k == 1 ? fixed(words.between(0.1, 0.9), 1) : std::to_string(words.below(40)));
        }
        const std::string intro = "Douglas-Peucker simplification of x = [" + x + "], y = [" + y + "] with tolerance ";
        {
            const std::string q = intro + grouped;
            SCOPED_TRACE(q);
            const qv::JsonValue reply = qv::answer_question(model, q);
            EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            std::string decimals = std::to_string(three);
            while (decimals.back() == '0') decimals.pop_back();
            const std::string readings =
                "(" + std::to_string(lead) + "." + decimals + " or " + std::to_string(lead * 1000 + three) + ")";
            const std::string message(qv::json_get_string(reply, "message"));
            EXPECT_NE(message.find(grouped + " may be a number with a decimal comma"), std::string::npos) << message;
            EXPECT_NE(message.find(readings), std::string::npos) << message;
        }
        {
            const std::string q = intro + grouped + ".5";
            SCOPED_TRACE(q);
            const qv::JsonValue reply = qv::answer_question(model, q);
            ASSERT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
            EXPECT_EQ(input_number(reply, "tolerance"), lead * 1000 + three + 0.5);
        }
    }
}

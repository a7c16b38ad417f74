// Hemispheres written in the words and letters of the languages people
// write here, in every place a hemisphere stands: after the angle ("33,87°
// Süd"), before it ("Süd 33°52'"), as its label ("Ost: 151°12'"), with the
// axis word ("südlicher Breite"). The letter "O" is west in Spanish,
// Portuguese, French and Italian and east in German and Dutch: it is read
// only where another word of the question settles the language, and is
// refused naming it otherwise. Around them stand made-up names, which no
// word list can know. Every SOLVED answer is checked against Web Mercator
// computed here from its definition (EPSG Guidance Note 7-2, 1.3.3.2:
// x = a lambda, y = a ln tan(pi/4 + phi/2), a = 6378137 m).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "geospatial-analytics/tests/answer_values.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "geospatial-analytics/tests/question_replies.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::MadeUpWords;

constexpr double kPi = 3.14159265358979323846;

// Web Mercator of (lat, lon) in degrees, metres.
std::pair<double, double> web_mercator(double lat, double lon) {
    constexpr double a = 6378137.0;
    return {a * lon * kPi / 180.0, a * std::log(std::tan(kPi / 4.0 + lat * kPi / 360.0))};
}

std::string fixed(double x, int decimals, bool comma) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    std::string s = buf;
    if (comma) {
        for (char& c : s) c = c == '.' ? ',' : c;
    }
    return s;
}

// Whole degrees, minutes and seconds of |x|: "33°52'54\"".
std::string dms(double x) {
    const long total = std::lround(std::fabs(x) * 3600.0);
    return std::to_string(total / 3600) + "\u00b0" + std::to_string(total / 60 % 60) + "'" +
           std::to_string(total % 60) + "\"";
}

double dms_value(double x) { return std::copysign(static_cast<double>(std::lround(std::fabs(x) * 3600.0)) / 3600.0, x); }

// Solved by Web Mercator with the point (lat, lon), and its x and y the
// definition's, or refused; never another point.
void expect_point_or_refused(const std::string& q, double lat, double lon, bool must_solve) {
    const BriefReply r = ask_briefly(q);
    if (r.outcome != "SOLVED") {
        EXPECT_FALSE(must_solve) << q << "\n" << r.message;
        return;
    }
    ASSERT_EQ(r.capability, "geo_web_mercator_forward") << q;
    const auto [x, y] = web_mercator(lat, lon);
    const qv::JsonValue* gx = geo_test::output_value(r.reply, "x");
    const qv::JsonValue* gy = geo_test::output_value(r.reply, "y");
    ASSERT_TRUE(gx && gy) << q;
    EXPECT_NEAR(qv::json_number_f64(*gx).value_or(NAN), x, 1e-3) << q;
    EXPECT_NEAR(qv::json_number_f64(*gy).value_or(NAN), y, 1e-3) << q;
}

// Each language's words for the four points, as its speakers write them
// after an angle (independent of the reader's tables).
struct LanguageWords {
    const char* language;
    const char* north;
    const char* south;
    const char* east;
    const char* west;
};

constexpr LanguageWords kWords[] = {
    {"English", "north", "south", "east", "west"}, {"German", "Nord", "Süd", "Ost", "West"},
    {"French", "nord", "sud", "est", "ouest"},     {"Spanish", "norte", "sur", "este", "oeste"},
    {"Portuguese", "norte", "sul", "leste", "oeste"}, {"Italian", "nord", "sud", "est", "ovest"},
    {"Dutch", "noord", "zuid", "oost", "west"},
};

TEST(HemisphereLanguages, EachLanguagesWordsReadInEveryPlace) {
    MadeUpWords words(80301);
    for (const LanguageWords& l : kWords) {
        for (int sample = 0; sample < 4; ++sample) {
            words.next_question();
            const double lat = words.between(1.0, 70.0) * (words.chance(0.5) ? 1.0 : -1.0);
            const double lon = words.between(1.0, 170.0) * (words.chance(0.5) ? 1.0 : -1.0);
            const std::string ns = lat < 0 ? l.south : l.north, ew = lon < 0 ? l.west : l.east;
            const std::string place = words.name();
            const bool comma = l.language != std::string("English");
            SCOPED_TRACE(l.language);
            // after the angle, decimal
            expect_point_or_refused("Web Mercator x and y of " + place + " at " + fixed(std::fabs(lat), 4, comma) +
                                        "\u00b0 " + ns + ", " + fixed(std::fabs(lon), 4, comma) + "\u00b0 " + ew + "?",
                                    std::round(lat * 1e4) / 1e4, std::round(lon * 1e4) / 1e4, comma);
            // after the angle, degrees, minutes and seconds
            expect_point_or_refused("Web Mercator x and y of " + place + ": " + dms(lat) + " " + ns + " " + dms(lon) +
                                        " " + ew,
                                    dms_value(lat), dms_value(lon), true);
            // before the angle, and as its label
            expect_point_or_refused("Web Mercator x and y of the " + words.noun() + " near " + place + ": " + ns +
                                        " " + dms(lat) + ", " + ew + " " + dms(lon) + "?",
                                    dms_value(lat), dms_value(lon), comma);
            expect_point_or_refused("Web Mercator x and y of " + place + " (" + ew + ": " + dms(lon) + ", " + ns +
                                        ": " + dms(lat) + ")",
                                    dms_value(lat), dms_value(lon), false);
        }
    }
}

// "nördlicher Breite", "östlicher Länge"; Dutch "NB", "OL" and "ZB", "WL"
// name the axis with the hemisphere.
TEST(HemisphereLanguages, HemispheresWithTheirAxisWords) {
    expect_point_or_refused("Web Mercator x and y of 33,8651° südlicher Breite, 151,2099° östlicher Länge?", -33.8651,
                            151.2099, true);
    expect_point_or_refused("Web Mercator x and y of 52,3702° NB, 4,8952° OL?", 52.3702, 4.8952, true);
    expect_point_or_refused("Web Mercator x and y of 22,9068° ZB, 43,1729° WL?", -22.9068, -43.1729, true);
    // an axis word that contradicts its hemisphere is refused
    geo_test::expect_refused("Web Mercator x and y of 33,8651° südlicher Länge, 151,2099° östlicher Breite?");
}

// The letter that means east in German and Dutch and west elsewhere.
TEST(HemisphereLanguages, AmbiguousLetterReadOnlyWhereTheLanguageIsSettled) {
    struct Case {
        const char* latitude;  // the latitude as written, settling the language or not
        double lat;
        double o_sign;  // the sign "O" takes; 0 where only a refusal is right
    };
    const Case cases[] = {
        {"40,4168° Süd", -40.4168, 1.0},          {"40,4168° zuid", -40.4168, 1.0},
        {"Breite 40,4168° N", 40.4168, 1.0},      {"40,4168° noorderbreedte", 40.4168, 1.0},
        {"40,4168° sud", -40.4168, -1.0},         {"40,4168° sur", -40.4168, -1.0},
        {"40,4168° sul", -40.4168, -1.0},         {"latitud 40,4168° N", 40.4168, -1.0},
        {"latitudine 40,4168° N", 40.4168, -1.0}, {"40,4168° norte", 40.4168, -1.0},
        // nothing settles it: letters, words English writes too, or words of both meanings
        {"40,4168° N", 40.4168, 0.0},             {"latitude 40,4168° S", -40.4168, 0.0},
        {"40,4168° nord", 40.4168, 0.0},          {"Breite 40,4168° sur", -40.4168, 0.0},
    };
    MadeUpWords words(80302);
    for (const Case& c : cases) {
        // the letter after the degree sign and after the bare number alike
        for (const char* mark : {"\u00b0", ""}) {
            words.next_question();
            const std::string q =
                "Web Mercator x and y of " + words.name() + " at " + c.latitude + ", 3,7038" + mark + " O?";
            if (c.o_sign == 0.0) {
                const BriefReply r = ask_briefly(q);
                EXPECT_NE(r.outcome, "SOLVED") << q;
                EXPECT_NE(r.message.find("'O'"), std::string::npos) << q << "\n" << r.message;
            } else {
                expect_point_or_refused(q, c.lat, 3.7038 * c.o_sign, true);
            }
        }
    }
}

// After a bare number, with the axes named in English: the letter's own
// word beside it settles it, an English letter needs nothing, and a word of
// another language is read as written or refused, never as the bare number.
TEST(HemisphereLanguages, OtherLanguagesHemisphereAfterABareNumber) {
    MadeUpWords words(80303);
    for (int sample = 0; sample < 4; ++sample) {
        words.next_question();
        const double lat = words.between(1.0, 70.0), lon = words.between(1.0, 170.0);
        const std::string place = words.name(), la = fixed(lat, 4, true), lo = fixed(lon, 4, true);
        const double la4 = std::round(lat * 1e4) / 1e4, lo4 = std::round(lon * 1e4) / 1e4;
        const std::string head = "Web Mercator coordinates of " + place + " for latitude " + la + " N, longitude ";
        expect_point_or_refused(head + lo + " O (Ouest)", la4, -lo4, true);
        expect_point_or_refused(head + lo + "\u00b0 W", la4, -lo4, true);
        const BriefReply r = ask_briefly(head + lo + " O");
        EXPECT_NE(r.outcome, "SOLVED") << head << lo << " O";
        EXPECT_NE(r.message.find("'O'"), std::string::npos) << r.message;
        expect_point_or_refused("Web Mercator x and y of " + place + " at " + la + " S\u00fcd, " + lo + " Ost", -la4, lo4,
                                false);
        expect_point_or_refused("Web Mercator x and y of " + place + " at " + la + " N, " + lo + " L", la4, lo4, false);
    }
}

// A latitude and a longitude each with its own hemisphere word, side by
// side, are a point however they are written: after bare numbers ("63.43
// Norte / 10.39 Este"), and before the angles after a word of relation ("of
// Sul 41.28°, Leste 174.77°"). The twin: one such word alone, beside a
// longitude with none, is read as written or refused, never dropped.
TEST(HemisphereLanguages, HemisphereWordsOfBothAxesSideBySideAreAPoint) {
    MadeUpWords words(80304);
    for (const LanguageWords& l : kWords) {
        for (int sample = 0; sample < 3; ++sample) {
            words.next_question();
            const double lat = words.between(1.0, 70.0) * (words.chance(0.5) ? 1.0 : -1.0);
            const double lon = words.between(1.0, 170.0) * (words.chance(0.5) ? 1.0 : -1.0);
            const std::string ns = lat < 0 ? l.south : l.north, ew = lon < 0 ? l.west : l.east;
            const std::string la = fixed(std::fabs(lat), 4, false), lo = fixed(std::fabs(lon), 4, false);
            const double la4 = std::round(lat * 1e4) / 1e4, lo4 = std::round(lon * 1e4) / 1e4;
            const std::string place = words.name();
            SCOPED_TRACE(l.language);
            for (const char* between : {" / ", ", ", " and "}) {
                expect_point_or_refused("Web Mercator x and y of " + place + ", " + la + " " + ns + between + lo + " " +
                                            ew,
                                        la4, lo4, true);
            }
            expect_point_or_refused("Web Mercator x and y of " + ns + " " + la + "\u00b0, " + ew + " " + lo + "\u00b0",
                                    la4, lo4, true);
            expect_point_or_refused("Web Mercator x and y of the " + words.noun() + " at " + ns + " " + la + ", " + ew +
                                        " " + lo + "?",
                                    la4, lo4, true);
            // the twin: the latitude's word alone
            expect_point_or_refused("Web Mercator x and y of " + ns + " " + la + "\u00b0, " + fixed(lon, 4, false) + "\u00b0",
                                    la4, lo4, false);
            expect_point_or_refused("Web Mercator x and y of " + place + " from " + ns + " " + la + "\u00b0, " +
                                        fixed(lon, 4, false) + "\u00b0",
                                    la4, lo4, false);
        }
    }
}

// The tables' own contract: every language has its four points, and a
// spelling shared by languages means one point in all of them or is
// reported as disagreeing.
TEST(HemisphereLanguages, TablesHoldEveryPointOfEveryLanguage) {
    for (const qv::LanguageVocabulary& v : qv::language_vocabularies()) {
        bool points[4] = {false, false, false, false};
        for (const qv::VocabularyRow& row : v.rows) {
            const int c = static_cast<int>(row.word_class);
            if (c < 4 && row.form == qv::WordForm::Word) points[c] = true;
        }
        for (bool p : points) EXPECT_TRUE(p) << v.name;
    }
    EXPECT_FALSE(qv::direction_of("O", qv::WordForm::Letter).has_value());
    EXPECT_NE(qv::disagreeing_meanings("O", qv::WordForm::Letter).find("German"), std::string::npos);
    EXPECT_EQ(qv::settled_languages("33,8651° Süd, 151,2099° O"), qv::language_bit(qv::Language::German));
    EXPECT_EQ(qv::settled_languages("latitude 33.8651 S, longitude 3.7 O"), 0);
    EXPECT_EQ(qv::settled_languages("33,8° Süd, longitud 3,7° O"), 0);
}

}  // namespace

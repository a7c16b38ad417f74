// Whole questions written in French, Spanish, Portuguese, Italian or
// German. The reader's own checks of the asked words weigh English words;
// here the function words of a question settle its language, and what its
// asking sentence names is weighed through the vocabulary tables: a
// capability that gives nothing it asks, or nothing of a quantity it names
// ("Azimut et distance ... ?" of a midpoint), never answers it. The twins:
// the words the tables lift (function words, a quantity the capability
// does give, a projection named in its own language) still leave a made-up
// asked word, a swapped role or a value of another input refused or read
// right. Names are made up, so no word list can know them.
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

using geo_test::comma_text;
using geo_test::input_number;
using geo_test::ask_briefly;
using geo_test::BriefReply;
using geo_test::MadeUpWords;

// How each language asks for an azimuth and a distance from one point to
// another, with a map centred on the first (written here, apart from the
// reader's tables).
struct AskedPair {
    const char* language;
    const char* centred;    // "{A}" is the centre's name and point
    const char* projection; // the azimuthal equidistant projection's name
    const char* asked;      // "{B}" is the other point
};

const AskedPair kPairs[] = {
    {"French", "Carte de secours {P} centrée sur le poste {A}, WGS84. ", "azimutale équidistante",
     "Azimut et distance du refuge {B} depuis le centre ?"},
    {"Spanish", "Mapa {P} centrado en la base {A}, WGS84. ", "azimutal equidistante",
     "¿Azimut y distancia del refugio {B} desde el centro?"},
    {"Italian", "Carta {P} centrata sul rifugio {A}, WGS84. ", "azimutale equidistante",
     "Azimut e distanza della baita {B} dal centro?"},
    {"Portuguese", "Mapa {P} centrado na base {A}, WGS84. ", "azimutal equidistante",
     "Azimute e distância do abrigo {B} a partir do centro?"},
};

std::string filled(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

// A named point in the decimal-comma notation: "Zorblat (45,9570 N; 6,9400 E)".
std::string point_text(const std::string& name, double lat, double lon) {
    return name + " (" + comma_text(lat, 4) + " N; " + comma_text(lon, 4) + " E)";
}

// An azimuth asked beside a distance is never answered by a capability that
// gives a distance alone (the midpoint); with the projection named in the
// question's language it is the projection, centred where the question
// centres it, or a refusal.
TEST(OtherLanguageQuestions, AskedAzimuthIsAResultOrTheQuestionIsRefused) {
    MadeUpWords words(85101);
    for (const AskedPair& p : kPairs) {
        for (int sample = 0; sample < 3; ++sample) {
            words.next_question();
            const double lat0 = words.between(40.0, 50.0), lon0 = words.between(1.0, 15.0);
            const double lat = lat0 + words.between(-0.2, 0.2), lon = lon0 + words.between(-0.2, 0.2);
            const std::string a = point_text(words.name(), lat0, lon0), b = point_text(words.name(), lat, lon);
            for (const char* projection : {p.projection, ""}) {
                std::string q = filled(filled(std::string(p.centred) + p.asked, "{A}", a), "{B}", b);
                q = filled(q, "{P} ", *projection ? std::string(projection) + " " : std::string());
                const BriefReply r = ask_briefly(q);
                if (r.outcome != "SOLVED") continue;
                ASSERT_EQ(r.capability, "geo_azimuthal_equidistant_forward") << p.language << ": " << q;
                EXPECT_NEAR(input_number(r.reply, "lat0"), std::round(lat0 * 1e4) / 1e4, 1e-9) << q;
                EXPECT_NEAR(input_number(r.reply, "lon0"), std::round(lon0 * 1e4) / 1e4, 1e-9) << q;
                EXPECT_NEAR(input_number(r.reply, "lat"), std::round(lat * 1e4) / 1e4, 1e-9) << q;
                EXPECT_TRUE(geo_test::output_value(r.reply, "azimuth")) << q;
            }
            // the projection named and the azimuth asked: read, the centre first
            const std::string named = filled(
                filled(filled(std::string(p.centred) + p.asked, "{A}", a), "{B}", b), "{P}", p.projection);
            if (std::string(p.language) == "French") {
                EXPECT_EQ(ask_briefly(named).outcome, "SOLVED") << named;
            }
        }
    }
}

// The mean centre reads any pairs of numbers; a profile of distances and
// heights asked "which points see the antenna" in another language, with
// the antenna's and the receivers' heights, is never answered by it; the
// line of sight, where it answers, takes those heights.
TEST(OtherLanguageQuestions, ProfileAskedInAnotherLanguageIsNoPointPattern) {
    struct Asking {
        const char* language;
        const char* text;  // {N} a name, {R} the profile rows, {H} antenna height, {T} receivers' height
    };
    const Asking asks[] = {
        {"French", "Relais radio {N} : profil depuis le poste, distance (m) / altitude (m) : {R}. Antenne à {H} m du "
                   "sol, récepteurs à {T} m, sans courbure terrestre. Quels points voient l'antenne ?"},
        {"Spanish", "Repetidor {N}: perfil desde la caseta, distancia (m) / altitud (m): {R}. Antena a {H} m del "
                    "suelo, receptores a {T} m, sin curvatura terrestre. ¿Qué puntos ven la antena?"},
        {"Italian", "Ripetitore {N}: profilo dalla stazione, distanza (m) / quota (m): {R}. Antenna a {H} m dal "
                    "suolo, ricevitori a {T} m, senza curvatura terrestre. Quali punti vedono l'antenna?"},
        {"German", "Funkrelais {N}: Profil von der Hütte, Distanz (m) / Höhe (m): {R}. Antenne {H} m über dem "
                   "Boden, Empfänger auf {T} m, ohne Erdkrümmung. Welche Punkte sehen die Antenne?"},
    };
    MadeUpWords words(85102);
    for (const Asking& a : asks) {
        for (int sample = 0; sample < 3; ++sample) {
            words.next_question();
            std::string rows;
            for (int k = 0; k < 6; ++k) {
                rows += (k ? ", " : "") + std::to_string(300 * k) + "/" +
                        std::to_string(2000 + static_cast<int>(words.between(0.0, 300.0)));
            }
            const int h = 3 + static_cast<int>(words.between(0.0, 8.0)), t = 1 + static_cast<int>(words.between(0.0, 3.0));
            std::string q = filled(filled(a.text, "{N}", words.name()), "{R}", rows);
            q = filled(filled(q, "{H}", std::to_string(h)), "{T}", std::to_string(t));
            const BriefReply r = ask_briefly(q);
            if (r.outcome != "SOLVED") continue;
            ASSERT_EQ(r.capability, "geo_line_of_sight_profile") << a.language << ": " << q;
            EXPECT_EQ(input_number(r.reply, "observer_height"), h) << q;
            EXPECT_EQ(input_number(r.reply, "target_height"), t) << q;
        }
    }
}

// A result named in the question's language ("Koordinaten", "coordonnées")
// is asked as much as one named in English: the zone alone does not answer
// it, whether the word stands alone or in a compound ("UTM-Koordinaten").
TEST(OtherLanguageQuestions, CoordinatesAskedAreNoZone) {
    MadeUpWords words(85105);
    for (int sample = 0; sample < 3; ++sample) {
        words.next_question();
        const std::string lat = comma_text(words.between(40.0, 55.0), 4), lon = comma_text(words.between(1.0, 20.0), 4);
        const std::string name = words.name();
        for (const std::string& q : {"Welche UTM-Koordinaten hat der Punkt " + name + " " + lat + "° N, " + lon + "° O?",
                                     "Welche UTM Koordinaten hat der Punkt " + name + " bei " + lat + " N, " + lon + " E?",
                                     "Quelles coordonnées UTM pour le poste " + name + " en " + lat + " N, " + lon + " E ?"}) {
            const BriefReply r = ask_briefly(q);
            if (r.outcome == "SOLVED") {
                EXPECT_EQ(r.capability, "geo_utm_forward") << q;
            }
        }
    }
}

// Two capabilities that read the same two points are told apart by the
// result the question asks in its language: the midpoint where it asks
// the middle, never where it asks an area or a constant heading's bearing.
TEST(OtherLanguageQuestions, ResultAskedTellsCapabilitiesOfTheSamePoints) {
    MadeUpWords words(85107);
    for (int sample = 0; sample < 3; ++sample) {
        words.next_question();
        const double lat1 = words.between(40.0, 50.0), lon1 = words.between(1.0, 10.0);
        const double lat2 = lat1 + words.between(0.05, 0.3), lon2 = lon1 + words.between(0.05, 0.3);
        const std::string a = point_text(words.name(), lat1, lon1), b = point_text(words.name(), lat2, lon2);
        const struct {
            std::string question;
            const char* never;  // the capability that must not answer it
        } cases[] = {
            {"Point milieu entre le refuge " + a + " et le refuge " + b + " ?", "geo_graticule_cell_area"},
            {"Punto medio entre el refugio " + a + " y el refugio " + b + ", WGS84.", "geo_graticule_cell_area"},
            {"Superficie de la cellule entre " + a + " et " + b + " ?", "geo_geodesic_midpoint"},
            {"Distance et cap constant de " + a + " à " + b + " ?", "geo_geodesic_midpoint"},
        };
        for (const auto& c : cases) {
            const BriefReply r = ask_briefly(c.question);
            if (r.outcome != "SOLVED") continue;
            EXPECT_NE(r.capability, c.never) << c.question;
            if (r.capability == "geo_geodesic_midpoint") {
                const qv::JsonValue* mid = geo_test::output_value(r.reply, "lat_mid");
                ASSERT_TRUE(mid) << c.question;
                const double m = qv::json_number_f64(*mid).value_or(NAN);
                EXPECT_TRUE(m > std::min(lat1, lat2) - 1e-3 && m < std::max(lat1, lat2) + 1e-3) << c.question;
            }
        }
        EXPECT_EQ(ask_briefly(cases[0].question).capability, "geo_geodesic_midpoint") << cases[0].question;
    }
}

// The twin of the lifted words: a function word is no asked symbol, but a
// made-up word asked in its place keeps the question refused, and so does
// a quantity the capability neither reads nor gives.
TEST(OtherLanguageQuestions, MadeUpAskedWordStaysRefused) {
    MadeUpWords words(85103);
    for (int sample = 0; sample < 4; ++sample) {
        words.next_question();
        const std::string a = point_text(words.name(), 45.9 + sample * 0.01, 6.9),
                          b = point_text(words.name(), 45.8, 6.8 + sample * 0.01);
        const std::string made = words.word();
        for (const std::string& q : {"Quel est le " + made + " entre " + a + " et " + b + " ?",
                                     "¿Cuál es el " + made + " entre " + a + " y " + b + "?",
                                     "Pente et " + made + " entre " + a + " et " + b + " ?"}) {
            EXPECT_NE(ask_briefly(q).outcome, "SOLVED") << q;
        }
        // the plain question in the same words is read
        const std::string plain = "Distance entre " + a + " et " + b + " ?";
        const BriefReply r = ask_briefly(plain);
        if (r.outcome == "SOLVED") {
            EXPECT_EQ(r.capability, "geo_geodesic_midpoint") << plain;
        }
    }
}

// A conversion asked in another language's words ("en degrés décimaux") is
// read with the hemisphere its word gives; the twin asks in a made-up word
// and names no result, so it is refused.
TEST(OtherLanguageQuestions, DecimalDegreesAskedInOtherWords) {
    struct Asking {
        const char* north;
        const char* south;
        const char* asked;  // follows the angle
    };
    const Asking asks[] = {
        {"nord", "sud", ", en degrés décimaux ?"},
        {"norte", "sur", " en grados decimales, por favor."},
        {"nord", "sud", " in gradi decimali?"},
    };
    MadeUpWords words(85106);
    for (const Asking& a : asks) {
        for (int sample = 0; sample < 3; ++sample) {
            words.next_question();
            const int d = 1 + static_cast<int>(words.between(0.0, 80.0)), m = static_cast<int>(words.between(0.0, 60.0)),
                      sec = static_cast<int>(words.between(0.0, 60.0));
            const bool south = sample % 2 == 1;
            const std::string angle = std::to_string(d) + "\u00b0" + std::to_string(m) + "'" + std::to_string(sec) + "\" ";
            const std::string q = angle + (south ? a.south : a.north) + a.asked;
            const BriefReply r = ask_briefly(q);
            if (r.outcome == "SOLVED") {
                ASSERT_EQ(r.capability, "geo_dms_to_decimal") << q;
                const qv::JsonValue* v = geo_test::output_value(r.reply, "decimal");
                ASSERT_TRUE(v) << q;
                const double want = (south ? -1.0 : 1.0) * (d + m / 60.0 + sec / 3600.0);
                EXPECT_NEAR(qv::json_number_f64(*v).value_or(NAN), want, 1e-9) << q;
            }
            const std::string made = angle + (south ? a.south : a.north) + ", en " + words.word() + " ?";
            EXPECT_NE(ask_briefly(made).outcome, "SOLVED") << made;
        }
    }
    EXPECT_EQ(ask_briefly("45\u00b055'23\" nord, en degrés décimaux ?").outcome, "SOLVED");
}

// The language a question is written in, by its function words; a few
// words of another language in an English question settle nothing.
TEST(OtherLanguageQuestions, FunctionWordsSettleTheLanguage) {
    using qv::Language;
    using qv::language_bit;
    MadeUpWords words(85104);
    const std::string a = words.name(), b = words.name();
    // ("del" and "la" are Italian too: the languages tie, and "O" is west in both)
    const qv::LanguageSet spanish =
        qv::written_languages("¿Distancia del " + a + " (19,4326 N; 99,1332 O) a la " + b + " (19,0433 N; 98,1981 O)?");
    EXPECT_NE(spanish & language_bit(Language::Spanish), 0);
    EXPECT_EQ(qv::direction_of("O", qv::WordForm::Letter, spanish), qv::WordClass::West);
    EXPECT_EQ(qv::written_languages("¿Distancia del " + a + " a la catedral de " + b + "?"), language_bit(Language::Spanish));
    EXPECT_EQ(qv::written_languages("Distance entre l'" + a + " et le refuge du " + b + " ?"),
              language_bit(Language::French));
    EXPECT_EQ(qv::written_languages("How far is Rio de Janeiro from " + a + "?"), 0);
    EXPECT_EQ(qv::written_languages("Distance from the " + a + " de la " + b + " hut to the station?"), 0);
    // the letter "O" in a question written wholly in Spanish is west
    EXPECT_EQ(qv::direction_of("O", qv::WordForm::Letter, qv::settled_languages("Distancia del " + a + " (19,43 N; 99,13 O) a la " + b)),
              qv::WordClass::West);
    // a hemisphere word narrows, the function words choose among what it allows
    EXPECT_EQ(qv::settled_languages("latitud 19,4 norte, longitud 99,1 O, del " + a + " a la " + b),
              language_bit(Language::Spanish));
    EXPECT_EQ(qv::settled_languages("33,8° Süd, longitud 3,7° O de la " + a), 0);
    EXPECT_TRUE(qv::is_function_word("le", language_bit(Language::French)));
    EXPECT_FALSE(qv::is_function_word("azimut"));
    EXPECT_EQ(qv::quantity_glosses("Azimut", language_bit(Language::French)).at(0), "azimuth");
}

}  // namespace

// Labels and roles read for words the reader has never seen: items named by
// made-up names and letters, gathered whatever the form and the first like
// the others; a label written again is read as a role or a leaving out, or
// the question is refused naming it; roles said in several forms and
// orders; a table whose headings name its columns. The names, nouns and
// verbs come from a seeded syllable generator, so no list can learn them.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/units/units.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

constexpr int kRounds = 40;

// Made-up words of two or three syllables, never a unit the program knows.
class MadeUpWords {
public:
    explicit MadeUpWords(std::uint32_t seed) : rng_(seed) {}

    std::string word(int syllables) {
        static constexpr std::string_view kOnsets = "bdfgklmprtvz";
        static constexpr std::string_view kVowels = "aeiou";
        static constexpr std::string_view kCodas = "bklmnrtx";
        for (;;) {
            std::string w;
            for (int i = 0; i < syllables; ++i) {
                w += kOnsets[pick(kOnsets.size())];
                w += kVowels[pick(kVowels.size())];
                if (pick(2) == 0) w += kCodas[pick(kCodas.size())];
            }
            if (!qv::parse_unit(w) && !used_.count(w)) {
                used_.insert(w);
                return w;
            }
        }
    }
    // "Zorblat": a place's name
    std::string name() {
        std::string w = word(2 + static_cast<int>(pick(2)));
        w[0] = static_cast<char>(w[0] - 'a' + 'A');
        return w;
    }
    // "quimes": a plural noun
    std::string noun() { return word(2) + "s"; }
    // "P3", "Q", "WP2": a label of an item; no hemisphere letter, no "A" or
    // "I", and no "X", "Y" or "H", which name coordinates and heights
    std::string label() {
        static constexpr std::string_view kLetters = "BCDFGJKLMPQRTUVZ";
        for (;;) {
            std::string l(1, kLetters[pick(kLetters.size())]);
            const std::size_t form = pick(4);
            if (form == 3) l += kLetters[pick(kLetters.size())];
            if (form >= 2) l += std::to_string(1 + pick(9));
            if (!used_.count(l)) {
                used_.insert(l);
                return l;
            }
        }
    }
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    double between(double lo, double hi, int decimals) {
        const double scale = std::pow(10.0, decimals);
        return std::round(std::uniform_real_distribution<double>(lo, hi)(rng_) * scale) / scale;
    }
    void forget() { used_.clear(); }

private:
    std::mt19937 rng_;
    std::set<std::string> used_;
};

std::string text(double v) {
    std::string s = qv::json_write(qv::json_from_f64(v));
    if (s.ends_with(".0")) s.resize(s.size() - 2);
    return s;
}

std::vector<double> numbers(const qv::JsonValue& reply, const char* key) {
    std::vector<double> out;
    const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
    const qv::JsonValue* v = inputs ? qv::json_get(*inputs, key) : nullptr;
    if (!v) return out;
    const qv::JsonValue& list = qv::json_unpacked(*v);
    if (list.kind != qv::JsonKind::Array) {
        if (std::optional<double> x = qv::json_number_f64(list)) out.push_back(*x);
        return out;
    }
    for (const qv::JsonValue& item : list.items) {
        if (std::optional<double> x = qv::json_number_f64(item)) out.push_back(*x);
    }
    return out;
}

std::string outcome(const qv::JsonValue& reply) { return std::string(geo_test::outcome_of(reply)); }

// A question and the values its reading must give the inputs named.
struct Asked {
    std::string question;
    std::vector<std::pair<const char*, std::vector<double>>> read;
};

// Asks the question each round makes from the seeded words: a refusal holds,
// never a reading that gives an input other values, but each of these forms
// is meant to be read, so every round must be solved.
template <class MakeQuestion>
void expect_every_round_read(std::uint32_t seed, int rounds, MakeQuestion make) {
    const qv::DomainModel& model = geo::domain_model();
    int solved = 0;
    MadeUpWords words(seed);
    for (int round = 0; round < rounds; ++round) {
        const Asked asked = make(words, round);
        SCOPED_TRACE(asked.question);
        const qv::JsonValue reply = qv::answer_question(model, asked.question);
        if (outcome(reply) != "SOLVED") continue;
        ++solved;
        for (const auto& [input, values] : asked.read) EXPECT_EQ(numbers(reply, input), values) << input;
    }
    EXPECT_EQ(solved, rounds);
}

// Refused, with a message that names the label in quotes.
void expect_refused_naming(const qv::JsonValue& reply, const std::string& label) {
    EXPECT_NE(outcome(reply), "SOLVED") << qv::json_write(reply);
    EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find("'" + label + "'"), std::string::npos)
        << qv::json_write(reply);
}

// Four labelled points, with made-up labels or names.
struct Items {
    std::vector<std::string> labels;
    std::vector<double> x, y;
};

Items four_items(MadeUpWords& words, bool names) {
    Items items;
    for (int i = 0; i < 4; ++i) {
        items.labels.push_back(names ? words.name() : words.label());
        items.x.push_back(words.between(1.0, 20.0, 1));
        items.y.push_back(words.between(1.0, 20.0, 1));
    }
    return items;
}

std::string listed(const Items& items) {
    std::string out;
    for (std::size_t i = 0; i < items.labels.size(); ++i) {
        out += (i ? ", " : "") + items.labels[i] + " (" + text(items.x[i]) + ", " + text(items.y[i]) + ")";
    }
    return out;
}

// A refusal holds; a reading that leaves an item out does not.
TEST(LabelMentions, TheFirstItemOfALabelledListIsReadLikeTheOthers) {
    expect_every_round_read(7201, kRounds, [](MadeUpWords& words, int round) {
        words.forget();
        const std::string noun = words.noun();
        std::vector<std::string> names;
        std::vector<double> parts, wholes;
        for (int i = 0; i < 4; ++i) {
            names.push_back(round % 2 ? words.name() : words.label());
            wholes.push_back(static_cast<double>(200 + 50 * words.pick(10)));
            parts.push_back(static_cast<double>(10 + words.pick(150)));
        }
        // the first item carries words the others leave out
        const std::string first_forms[] = {
            names[0] + " has " + text(parts[0]) + " " + noun + " out of " + text(wholes[0]),
            names[0] + " " + text(parts[0]) + " of " + text(wholes[0]) + " " + noun,
            names[0] + ": " + text(parts[0]) + " of " + text(wholes[0]),
            names[0] + " " + text(parts[0]) + " " + noun + " of " + text(wholes[0]),
        };
        std::string q = "Segregation evenness: " + first_forms[round % 4];
        for (int i = 1; i < 4; ++i) {
            q += (i == 3 ? " and " : ", ") + names[i] + (round % 4 == 2 ? ": " : " ") + text(parts[i]) + " of " +
                 text(wholes[i]);
        }
        return Asked{q, {{"x", parts}, {"t", wholes}}};
    });
}

// "Zorblat has 8900000 blicks, Quimby 2100000, ...": the first item is
// read with the others, or the question is refused naming it; never solved
// without it.
TEST(LabelMentions, AnItemNamedLikeTheOthersIsNeverLeftOut) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(7209);
    for (int round = 0; round < kRounds; ++round) {
        words.forget();
        std::vector<std::string> names;
        std::vector<double> populations;
        double p = 1000000.0 * static_cast<double>(5 + words.pick(5));
        for (int i = 0; i < 5; ++i, p = std::round(p * words.between(0.3, 0.8, 2) / 1000.0) * 1000.0) {
            names.push_back(words.name());
            populations.push_back(p);
        }
        std::string q = "Rank-size rule: " + names[0] + " has " + text(populations[0]) + " " + words.noun();
        for (int i = 1; i < 5; ++i) q += ", " + names[i] + " " + text(populations[i]);
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        if (outcome(reply) == "SOLVED") {
            EXPECT_EQ(numbers(reply, "populations"), populations);
        } else {
            EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(names[0]), std::string::npos)
                << qv::json_write(reply);
        }
    }
}

TEST(LabelMentions, ALeavingOutByAnyFormLeavesOutTheItemItNames) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(7202);
    for (int round = 0; round < kRounds; ++round) {
        words.forget();
        const Items items = four_items(words, round % 3 == 0);
        const std::size_t out = words.pick(4);
        const std::string& l = items.labels[out];
        const std::string forms[] = {"all but " + l, l + " excluded", l + " is a duplicate: skip it",
                                     "drop " + l, "leaving out " + l, "except " + l};
        const std::string q = "Mean centre and standard distance of " + listed(items) + ", " + forms[round % 6];
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        ASSERT_EQ(outcome(reply), "SOLVED") << qv::json_write(reply);
        std::vector<double> x = items.x;
        x.erase(x.begin() + static_cast<std::ptrdiff_t>(out));
        EXPECT_EQ(numbers(reply, "x"), x);
    }
}

TEST(LabelMentions, ALeavingOutTurnedOrJudgedNeverLeavesTheItemOut) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(7203);
    for (int round = 0; round < kRounds; ++round) {
        words.forget();
        const Items items = four_items(words, round % 2 == 0);
        const std::string& l = items.labels[words.pick(4)];
        const std::string forms[] = {"no need to leave out " + l, "without dropping " + l, "do not drop " + l,
                                     "leaving out " + l + " would be wrong"};
        const std::string q = "Mean centre and standard distance of " + listed(items) + ", " + forms[round % 4];
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        if (outcome(reply) == "SOLVED") {
            EXPECT_EQ(numbers(reply, "x"), items.x);
        }
    }
}

// "Segregation evenness: Zorblat 120 of 400, ..., leave out Quimby": the
// item a leaving out names goes out of a list of shares as out of points.
TEST(LabelMentions, ALeavingOutLeavesAnItemOutOfAListOfShares) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(7214);
    for (int round = 0; round < kRounds; ++round) {
        words.forget();
        std::vector<std::string> names;
        std::vector<double> parts, wholes;
        for (int i = 0; i < 5; ++i) {
            names.push_back(round % 2 ? words.name() : words.label());
            wholes.push_back(static_cast<double>(200 + 50 * words.pick(10)));
            parts.push_back(static_cast<double>(10 + words.pick(150)));
        }
        const std::size_t out = words.pick(5);
        const std::string forms[] = {"leave out " + names[out], "all but " + names[out], "drop " + names[out]};
        std::string q = "Segregation evenness: ";
        for (int i = 0; i < 5; ++i) {
            q += (i ? ", " : "") + names[static_cast<std::size_t>(i)] + (round % 4 < 2 ? ": " : " ") +
                 text(parts[static_cast<std::size_t>(i)]) + " of " + text(wholes[static_cast<std::size_t>(i)]);
        }
        q += "; " + forms[round % 3];
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        ASSERT_EQ(outcome(reply), "SOLVED") << qv::json_write(reply);
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(out));
        wholes.erase(wholes.begin() + static_cast<std::ptrdiff_t>(out));
        EXPECT_EQ(numbers(reply, "x"), parts);
        EXPECT_EQ(numbers(reply, "t"), wholes);
    }
}

// A label written again in words no rule reads ("I doubt Q", "Q might be
// <made-up>ed", "<made-up verb> Q") refuses the question, naming the label.
TEST(LabelMentions, ALabelWrittenAgainThatNoRuleReadsIsRefusedNamingIt) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(7204);
    for (int round = 0; round < kRounds; ++round) {
        words.forget();
        const Items items = four_items(words, round % 2 == 1);
        const std::string& l = items.labels[words.pick(4)];
        const std::string verb = words.word(2);
        const std::string forms[] = {"I doubt " + l, l + " might be " + verb + "ed", verb + " " + l,
                                     "please " + verb + " point " + l, "what about " + l + "?"};
        const std::string q = "Mean centre and standard distance of " + listed(items) + ", " + forms[round % 5];
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        expect_refused_naming(reply, l);
    }
}

// "(12.4, 8.1), ..., (11.1)": a point of one coordinate among pairs is refused, never left out.
TEST(LabelMentions, APointWithOneCoordinateAmongPairsIsRefused) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(7210);
    for (int round = 0; round < kRounds / 4; ++round) {
        std::string q = "Mean centre and standard distance of the " + words.noun() + ": ";
        for (int i = 0; i < 3; ++i) {
            q += "(" + text(words.between(1.0, 20.0, 1)) + ", " + text(words.between(1.0, 20.0, 1)) + "), ";
        }
        q += "(" + text(words.between(1.0, 20.0, 1)) + ")";
        SCOPED_TRACE(q);
        EXPECT_NE(outcome(qv::answer_question(model, q)), "SOLVED");
    }
}

struct Place {
    std::string label, name;
    double lat = 0.0, lon = 0.0;
};

Place place(MadeUpWords& words) {
    return Place{words.label(), words.name(), words.between(-60.0, 60.0, 3), words.between(-170.0, 170.0, 3)};
}

std::string pair(const Place& p) { return "(" + text(p.lat) + ", " + text(p.lon) + ")"; }

// "50.1 N 5.05 W"
std::string lettered(const Place& p) {
    return text(std::fabs(p.lat)) + (p.lat < 0 ? " S " : " N ") + text(std::fabs(p.lon)) + (p.lon < 0 ? " W" : " E");
}

// The ways a question names a place by its label: "P is Zorblat (...)", "let
// P be Zorblat (50.1 N 5.05 W)", "P is Zorblat quimes (...)", "P = Zorblat
// (...)", "Zorblat (P) 50.1 N 5.05 W", "Zorblat (P): 50.1 N, 5.05 W", "P is
// the Zorblat quimes (...)".
std::string named_place(const Place& p, std::size_t form, const std::string& noun) {
    switch (form % 7) {
    case 0: return p.label + " is " + p.name + " " + pair(p);
    case 1: return "let " + p.label + " be " + p.name + " (" + lettered(p) + ")";
    case 2: return p.label + " is " + p.name + " " + noun + " (" + lettered(p) + ")";
    case 3: return p.label + " = " + p.name + " (" + lettered(p) + ")";
    case 4: return p.name + " (" + p.label + ") " + lettered(p);
    case 5: return p.name + " (" + p.label + "): " + lettered(p);
    default: return p.label + " is the " + p.name + " " + noun + " (" + lettered(p) + ")";
    }
}

// Forms whose naming no rule reads: "P <verb>s off Zorblat (...)", "P
// (Zorblat quimes) 50.1 N 5.05 W".
std::string loosely_named_place(const Place& p, std::size_t form, const std::string& word) {
    if (form % 2 == 0) return p.label + " " + word + "s off " + p.name + " (" + lettered(p) + ")";
    return p.label + " (" + p.name + " " + word + ") " + lettered(p);
}

// A refusal holds; a reading in the other direction does not.
TEST(LabelMentions, FromAndToTakeTheirRolesFromTheLabelsWrittenAgain) {
    expect_every_round_read(7205, kRounds, [](MadeUpWords& words, int round) {
        words.forget();
        const Place a = place(words), b = place(words);
        const bool b_first = round % 2 == 0;
        const Place& from = b_first ? b : a;
        const Place& to = b_first ? a : b;
        const std::string defined[] = {
            a.label + " is " + a.name + " " + pair(a) + " and " + b.label + " is " + b.name + " " + pair(b) + ".",
            b.label + " is " + b.name + " " + pair(b) + ", " + a.label + " is " + a.name + " " + pair(a) + ".",
            a.label + " = " + a.name + " " + pair(a) + "; " + b.label + " = " + b.name + " " + pair(b) + ".",
        };
        const std::string asked[] = {
            "Rhumb line bearing and distance from " + from.label + " to " + to.label + "?",
            "Rhumb line from " + from.label + " to " + to.label + ": bearing and distance?",
            "Rhumb line bearing and distance, starting at " + from.label + ", ending at " + to.label + "?",
        };
        const std::string q = defined[round % 3] + " " + asked[(round / 3) % 3];
        return Asked{q, {{"lat1", {from.lat}}, {"lon1", {from.lon}}, {"lat2", {to.lat}}}};
    });
}

// Every form that names a place by its label, its name of one word or of a
// name and a noun, gives "from Q to P" its roles.
TEST(LabelMentions, EveryFormOfNamingAPlaceGivesItsLabelItsRole) {
    expect_every_round_read(7211, 2 * kRounds, [](MadeUpWords& words, int round) {
        words.forget();
        const Place a = place(words), b = place(words);
        const bool b_first = round % 2 == 0;
        const Place& from = b_first ? b : a;
        const Place& to = b_first ? a : b;
        const std::size_t form = static_cast<std::size_t>(round / 2);
        const std::string q = named_place(a, form, words.word(2)) + (form % 3 == 0 ? " and " : ", ") +
                              named_place(b, form, words.word(2)) + ". Rhumb line course and distance from " +
                              from.label + " to " + to.label + "?";
        return Asked{q, {{"lat1", {from.lat}}, {"lon1", {from.lon}}, {"lat2", {to.lat}}}};
    });
}

// A label written where a role is said, of a point named in a form no rule
// reads: the role is read, or the question is refused naming the label;
// never solved the other way round.
TEST(LabelMentions, ARoleSaidOfALooselyNamedPointIsReadOrRefused) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(7215);
    for (int round = 0; round < kRounds; ++round) {
        words.forget();
        const Place a = place(words), b = place(words);
        const bool b_first = round % 2 == 0;
        const Place& from = b_first ? b : a;
        const Place& to = b_first ? a : b;
        const std::size_t form = static_cast<std::size_t>(round / 2);
        const std::string q = loosely_named_place(a, form, words.word(2)) + ", " +
                              loosely_named_place(b, form, words.word(2)) + ". Rhumb line from " + from.label + " to " +
                              to.label + ": course and distance?";
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        if (outcome(reply) == "SOLVED") {
            EXPECT_EQ(numbers(reply, "lat1"), std::vector<double>{from.lat});
            EXPECT_EQ(numbers(reply, "lat2"), std::vector<double>{to.lat});
        } else {
            const std::string message(qv::json_get_string(reply, "message"));
            EXPECT_TRUE(message.find("'" + from.label + "'") != std::string::npos ||
                        message.find("'" + to.label + "'") != std::string::npos)
                << message;
        }
    }
}

// "from C to A" where C names nothing the question gives: refused naming C,
// never solved with the other point.
TEST(LabelMentions, ARoleSaidOfALabelThatNamesNothingIsRefusedNamingIt) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(7212);
    for (int round = 0; round < kRounds; ++round) {
        words.forget();
        const Place a = place(words), b = place(words);
        const std::string stray = words.label();
        const Place& named = round % 2 ? a : b;
        const std::string asked[] = {
            "from " + stray + " to " + named.label,
            "from " + named.label + " to " + stray,
            "starting at " + stray + ", ending at " + named.label,
        };
        const std::string q = named_place(a, round, words.word(2)) + " and " + named_place(b, round, words.word(2)) +
                              ". Rhumb line bearing and distance " + asked[round % 3] + "?";
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        expect_refused_naming(reply, stray);
    }
}

// Two heights under one word ("heights 10 m and 1.7 m") say neither whose
// is whose: refused. A height said of the observer leaves the other to the
// thing named with it, whatever its noun.
TEST(LabelMentions, HeightsTakeTheirRolesFromTheirNounsNeverFromTheirOrder) {
    const qv::DomainModel& model = geo::domain_model();
    MadeUpWords words(7213);
    const std::string profile = "; profile 0 m: 100, 100 m: 104, 200 m: 112, 300 m: 103, 400 m: 101, 500 m: 109, no curvature";
    for (int round = 0; round < kRounds / 2; ++round) {
        words.forget();
        const double tall = words.between(5.0, 40.0, 1), eye = words.between(1.2, 2.0, 1);
        const std::string thing = words.word(2);
        const std::string unsaid[] = {"heights " + text(tall) + " m and " + text(eye) + " m",
                                      "heights of " + text(eye) + " m, " + text(tall) + " m"};
        const std::string q1 = "Line of sight: " + unsaid[round % 2] + profile;
        SCOPED_TRACE(q1);
        const qv::JsonValue refused = qv::answer_question(model, q1);
        EXPECT_NE(outcome(refused), "SOLVED") << qv::json_write(refused);

        const std::string said[] = {"the " + thing + " is " + text(tall) + " m tall, the observer's eye " + text(eye) + " m",
                                    "the observer's eye " + text(eye) + " m, the " + thing + " is " + text(tall) + " m tall"};
        const std::string q2 = "Line of sight: " + said[round % 2] + profile;
        SCOPED_TRACE(q2);
        const qv::JsonValue reply = qv::answer_question(model, q2);
        ASSERT_EQ(outcome(reply), "SOLVED") << qv::json_write(reply);
        const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
        ASSERT_NE(inputs, nullptr);
        EXPECT_EQ(std::string(qv::json_get_string(*inputs, "observer_height")), text(eye) + " m");
        EXPECT_EQ(std::string(qv::json_get_string(*inputs, "target_height")), text(tall) + " m");
    }
}

TEST(LabelMentions, TheOneWhoLooksIsWhereTheAnglesAreSet) {
    expect_every_round_read(7206, kRounds, [](MadeUpWords& words, int round) {
        words.forget();
        Place a = place(words), b = place(words);
        a.lat = words.between(40.0, 50.0, 4);
        a.lon = words.between(5.0, 10.0, 4);
        b.lat = a.lat + words.between(0.02, 0.2, 4);
        b.lon = a.lon + words.between(0.02, 0.2, 4);
        const Place& at = round % 2 ? a : b;
        const std::string q = "Site " + a.label + ": " + text(a.lat) + " N, " + text(a.lon) + " E, 512.6 m. Site " +
                              b.label + ": " + text(b.lat) + " N, " + text(b.lon) + " E, 561.3 m. Azimuth and " +
                              "elevation to set at " + at.label + ", WGS84?";
        return Asked{q, {{"lat0", {at.lat}}, {"lon0", {at.lon}}}};
    });
}

TEST(LabelMentions, ALocalOriginSaidInAnyOrderIsTheOrigin) {
    expect_every_round_read(7207, kRounds, [](MadeUpWords& words, int round) {
        const double lat0 = words.between(40.0, 50.0, 2), lon0 = words.between(5.0, 10.0, 2);
        const double lat = lat0 + words.between(-0.1, 0.1, 2), lon = lon0 + words.between(-0.1, 0.1, 2);
        const std::string origin = text(lat0) + " N " + text(lon0) + " E, 650 m";
        const std::string point = text(lat) + " N " + text(lon) + " E, 500 m";
        const std::string forms[] = {
            "Taking " + origin + " as the local origin, ENU of " + point,
            "ENU of " + point + ", taking " + origin + " as the local origin",
            "ENU of " + point + " relative to " + origin,
            "With " + origin + " as origin, what are the ENU coordinates of " + point + "?",
            origin + " is the local origin; ENU of " + point + "?",
        };
        return Asked{forms[round % 5], {{"lat0", {lat0}}, {"lat", {lat}}}};
    });
}

// A name written again after "relative to" or "with respect to" is the
// origin, whichever point is stated first and whatever the names.
TEST(LabelMentions, ALabelNamedRelativeToIsTheOrigin) {
    expect_every_round_read(7208, kRounds, [](MadeUpWords& words, int round) {
        words.forget();
        Place o = place(words), p = place(words);
        o.lat = words.between(40.0, 50.0, 4);
        o.lon = words.between(5.0, 10.0, 4);
        p.lat = o.lat + words.between(-0.01, 0.01, 4);
        p.lon = o.lon + words.between(-0.01, 0.01, 4);
        auto stated = [](const Place& x, const char* h) {
            return x.name + ": " + text(x.lat) + " N, " + text(x.lon) + " E, " + h + " m ellipsoidal. ";
        };
        const std::string intro = round % 2 ? stated(o, "262.0") + stated(p, "259.5") : stated(p, "259.5") + stated(o, "262.0");
        auto lower = [](std::string w) {
            for (char& ch : w) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return w;
        };
        const std::string asks[] = {"ENU of the " + lower(p.name) + " relative to the " + lower(o.name) + "?",
                                    "East, north and up of the " + lower(p.name) + " with respect to the " + lower(o.name) + "?"};
        return Asked{intro + "WGS84. " + asks[(round / 2) % 2], {{"lat0", {o.lat}}, {"lat", {p.lat}}}};
    });
}

// A column headed by a unit alone is the distances, whatever the other
// heading and in whichever order the columns come.
TEST(LabelMentions, ColumnHeadingsNameTheirColumns) {
    const std::vector<double> r = {1, 2, 3, 4, 6, 8};
    expect_every_round_read(7208, kRounds / 4, [&r](MadeUpWords& words, int round) {
        std::vector<double> d;
        double v = words.between(8000.0, 12000.0, 0);
        for (std::size_t i = 0; i < r.size(); ++i, v = std::round(v * words.between(0.6, 0.85, 2))) d.push_back(v);
        const bool km_first = round % 2 == 0;
        const std::string sep = round % 4 < 2 ? "\t" : " | ";
        std::string table = km_first ? "km" + sep + "density\n" : "density" + sep + "km\n";
        for (std::size_t i = 0; i < r.size(); ++i) {
            table += km_first ? text(r[i]) + sep + text(d[i]) + "\n" : text(d[i]) + sep + text(r[i]) + "\n";
        }
        const std::string q = "Residential density along the " + words.word(2) + " corridor, persons per km²:\n" +
                              table + "Fit the negative exponential density gradient";
        return Asked{q, {{"r", r}, {"D", d}}};
    });
}

}  // namespace

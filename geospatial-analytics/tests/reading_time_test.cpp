// How long a reading takes, and numbers read by what they are: long
// questions of every shape read in time that grows with their length, a
// list with a gap is refused at once, a map scale grouped in threes is
// thousands in every comma setting, and a value its input's kind makes
// absurd is refused.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "qv-engine/src/ask/reader/reading_budget.hpp"

#include <gtest/gtest.h>

namespace {

std::string_view outcome_of(const qv::JsonValue& reply) { return qv::json_get_string(reply, "outcome"); }

// The factor on time limits a slow build is given (the sanitizers set it).
double time_scale() {
    const char* scale = std::getenv("QV_TIME_SCALE");
    const double s = scale ? std::atof(scale) : 1.0;
    return s >= 1.0 ? s : 1.0;
}

// A bound on one warm reading's CPU time that a busy machine keeps: many
// times what the slowest question takes, so that it catches a reading that
// grows faster than its question, never a slow moment. The precise figures
// are the benchmark's.
double generous_bound_ms() {
    constexpr double kOptimisedMs = 300.0;
    return kOptimisedMs * (qv::reading_budget_ms() / qv::kReadingBudgetMs) * time_scale();
}

// Each question read once untimed: what the process builds once (the index,
// the reader's tables, the answers' own) is no reading's time.
void warm_up(const std::vector<std::string>& questions) {
    for (const std::string& q : questions) (void)qv::answer_question(geo::domain_model(), q);
}

// Made-up words, syllables joined at random, and the numbers between them.
struct Generator {
    std::mt19937 rng;
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    std::string word() {
        static constexpr const char* kSyllables[] = {"zor", "blat", "quim", "flur", "bix", "tan", "drom", "vel",
                                                     "kop", "snar", "rib", "gu", "pell", "wix", "trun", "mab"};
        std::string w;
        for (int n = between(2, 3); n > 0; --n) w += kSyllables[between(0, 15)];
        return w;
    }
    std::string name() {
        std::string w = word();
        w[0] = static_cast<char>(w[0] - 'a' + 'A');
        return w;
    }
    static std::string label(int i) {
        std::string s;
        for (++i; i > 0; i = (i - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (i - 1) % 26));
        return s;
    }
};

// The longest question of a shape under the reader's limits: items are
// added while the question stays short enough to be read.
std::string longest(const std::string& head, const std::function<std::string(int)>& item, const std::string& sep) {
    std::string q = head;
    for (int i = 0;; ++i) {
        std::string next = q + (i ? sep : "") + item(i);
        if (next.size() > 1200 || std::count(next.begin(), next.end(), ' ') > 150) return q;
        q = std::move(next);
    }
}

// Long questions of the shapes that once read in time growing faster than
// their length (lists of labelled items with gaps, many numbers, runs of
// points, long pastes, joined labels, decimal commas, grouped numbers,
// neighbours in words): each is answered, and well inside the reader's
// budget of CPU time.
std::vector<std::string> long_questions_of_every_shape(int rounds) {
    Generator g{std::mt19937(20261216)};
    std::vector<std::string> questions;
    for (int round = 0; round < rounds; ++round) {
        questions.push_back(longest("Segregation evenness: ", [&](int i) {
            return Generator::label(i) + ": " + (i % 3 == 1 ? std::string() : std::to_string(g.between(1, 99))) + " of " +
                   std::to_string(g.between(100, 999));
        }, ", "));
        questions.push_back(longest("Segregation evenness: ", [&](int i) {
            return Generator::label(i) + ": of of " + std::to_string(g.between(100, 999));
        }, ", "));
        questions.push_back(longest("Rank-size rule: ", [&](int) {
            return g.name() + " has " + std::to_string(g.between(1000, 900000)) + " " + g.word() + "s";
        }, ", "));
        questions.push_back(longest("Mean centre of the points ", [&](int) {
            return "(" + std::to_string(g.between(0, 99)) + "," + std::to_string(g.between(0, 99)) + ")";
        }, ", "));
        questions.push_back(longest("Shortest path from node 0 to node 5 on the edges ", [&](int i) {
            return std::to_string(i) + "-" + std::to_string(i + 1) + " " + std::to_string(g.between(1, 9)) + "." +
                   std::to_string(g.between(0, 9));
        }, "; "));
        questions.push_back(longest("Ordinary kriging at (5,5):\nx y z\n", [&](int) {
            return std::to_string(g.between(0, 99)) + " " + std::to_string(g.between(0, 99)) + " " +
                   std::to_string(g.between(0, 99));
        }, "\n"));
        questions.push_back(longest("Moran's I ", [&](int i) {
            return Generator::label(i) + ": : of and / " + std::to_string(g.between(1, 9));
        }, " "));
        questions.push_back(longest("false easting and northing ", [&](int) {
            return "false " + g.word() + " and " + g.word() + " " + std::to_string(g.between(1, 9));
        }, " and "));
        questions.push_back(longest("Heights ", [&](int) {
            return std::to_string(g.between(1, 999)) + "," + std::to_string(g.between(1, 99)) + " m";
        }, "; "));
        questions.push_back(longest("Populations ", [&](int) {
            return std::to_string(g.between(1, 9)) + " " + std::to_string(g.between(100, 999)) + " " +
                   std::to_string(g.between(100, 999));
        }, ", "));
        questions.push_back(longest("Moran's I of the values 3, 5, 8, 2, 7; ", [&](int i) {
            return "area " + std::to_string(i) + " touches area " + std::to_string(i + 1);
        }, ", "));
        questions.push_back(longest("", [&](int i) {
            return Generator::label(i) + " is " + g.name() + " (" + std::to_string(g.between(-89, 89)) + ".5, " +
                   std::to_string(g.between(-179, 179)) + ".25).";
        }, " ") + " Distance from B to A?");
    }
    return questions;
}

TEST(ReadingTime, LongQuestionsOfEveryShapeReadInTime) {
    const std::vector<std::string> questions = long_questions_of_every_shape(3);
    warm_up(questions);
    for (const std::string& q : questions) {
        const double start = qv::thread_cpu_ms();
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        const double ms = qv::thread_cpu_ms() - start;
        EXPECT_LT(ms, generous_bound_ms()) << q;
        EXPECT_NE(qv::json_get_string(reply, "message"), qv::kReadingTookTooLong) << ms << " ms: " << q;
    }
}

// Questions refused for their length, and the longest the reader still
// reads, get the same reply with every core kept busy beside the reading:
// no reply depends on what else the machine is doing.
TEST(ReadingTime, LongQuestionsGetTheSameReplyOnABusyMachine) {
    std::vector<std::string> questions = long_questions_of_every_shape(1);
    std::string many_words = "Mean centre of the points";
    while (many_words.size() <= qv::kMaxQuestionChars) many_words += " (1,2)";
    std::string many_tokens = "Heights";
    for (std::size_t i = 0; i < qv::kMaxQuestionTokens; ++i) many_tokens += " 7";
    ASSERT_LT(many_tokens.size(), qv::kMaxQuestionChars);
    questions.push_back(many_words);
    questions.push_back(many_tokens);
    std::vector<std::string> quiet;
    for (const std::string& q : questions) quiet.push_back(qv::json_write(qv::answer_question(geo::domain_model(), q)));
    EXPECT_EQ(qv::json_get_string(qv::answer_question(geo::domain_model(), many_words), "message"),
              "The question is longer than " + std::to_string(qv::kMaxQuestionChars) + " characters.");
    EXPECT_EQ(qv::json_get_string(qv::answer_question(geo::domain_model(), many_tokens), "message"),
              "The question is too long to read.");

    std::atomic<bool> done{false};
    std::vector<std::thread> busy;
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i) {
        busy.emplace_back([&done] {
            for (volatile std::uint64_t spin = 0; !done.load(std::memory_order_relaxed);) spin = spin + 1;
        });
    }
    for (std::size_t i = 0; i < questions.size(); ++i) {
        EXPECT_EQ(qv::json_write(qv::answer_question(geo::domain_model(), questions[i])), quiet[i]) << questions[i];
    }
    done = true;
    for (std::thread& t : busy) t.join();
}

// A list of labelled parts of wholes with one part left out is refused at
// once, and no tail of the list is read as the whole list.
TEST(ReadingTime, ALabelledListWithAGapIsRefusedAtOnce) {
    Generator g{std::mt19937(7)};
    std::vector<std::string> questions = {"Segregation evenness: A: 120 of 400, B: of 300, C: 40 of 350, D: 10 of 500"};
    for (int i = 0; i < 20; ++i) {
        const int gap = g.between(0, 4);
        std::string q = "Segregation evenness: ";
        for (int item = 0; item < 5; ++item) {
            if (item) q += ", ";
            q += g.name() + ": " + (item == gap ? std::string() : std::to_string(g.between(1, 99)) + " ") + "of " +
                 std::to_string(g.between(100, 999));
        }
        questions.push_back(q);
    }
    warm_up(questions);
    for (const std::string& q : questions) {
        const double start = qv::thread_cpu_ms();
        const qv::JsonValue reply = qv::answer_question(geo::domain_model(), q);
        EXPECT_LT(qv::thread_cpu_ms() - start, generous_bound_ms()) << q;
        EXPECT_NE(outcome_of(reply), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

// A representative fraction grouped in threes is thousands whatever the
// question's decimal mark: 4.5 cm on a 1:25 000 map is 1125 m.
TEST(ReadingTime, MapScalesGroupedInThreesAreThousandsInEveryCommaSetting) {
    for (const char* distance : {"4,5 cm", "4.5 cm"}) {
        for (const char* scale : {"1:25,000", "1:25.000", "1:25 000", "1 : 25.000"}) {
            const std::string q = std::string(distance) + " on a " + scale + " map: how far is that on the ground?";
            geo_test::expect_solves_near(q, "geo_map_scale_ground_distance", {{"ground_distance", 1125.0, 1e-9}});
        }
    }
}

// A value the input's kind makes absurd is refused naming the input; the
// same question with a sound value solves.
TEST(ReadingTime, ValuesTheirKindMakesAbsurdAreRefused) {
    Generator g{std::mt19937(11)};
    for (int i = 0; i < 5; ++i) {
        const std::string a = g.name(), b = g.name(), c = g.name(), d = g.name();
        const struct {
            std::string absurd, sound, input;
        } cases[] = {
            {"Rank-size rule: " + a + " 8.9, " + b + " 2.1, " + c + " 1.5, " + d + " 0.65",
             "Rank-size rule: " + a + " 8900000, " + b + " 2100000, " + c + " 1500000, " + d + " 650000", "(populations)"},
            {"Segregation evenness: minority 12.5, 8, 4, 1; totals 40, 30, 35, 50",
             "Segregation evenness: minority 12, 8, 4, 1; totals 40, 30, 35, 50", "(x)"},
            {"Ground sample distance: pixel pitch 4.4 µm, focal length 8.8 mm, altitude 120 m, 2 pixels across",
             "Ground sample distance: pixel pitch 4.4 µm, focal length 8.8 mm, altitude 120 m, 5472 pixels across",
             "(pixels)"},
            {"On a 1:25 map, 4.2 cm is how far on the ground?", "On a 1:25000 map, 4.2 cm is how far on the ground?",
             "(scale)"},
            {"Ground distance of 4.5 cm on a map at scale 25", "Ground distance of 4.5 cm on a map at scale 25000",
             "(scale)"},
        };
        for (const auto& row : cases) {
            const qv::JsonValue absurd = qv::answer_question(geo::domain_model(), row.absurd);
            EXPECT_NE(outcome_of(absurd), "SOLVED") << row.absurd << "\n" << qv::json_write(absurd);
            EXPECT_NE(std::string(qv::json_get_string(absurd, "message")).find(row.input), std::string::npos)
                << qv::json_write(absurd);
            const qv::JsonValue sound = qv::answer_question(geo::domain_model(), row.sound);
            EXPECT_EQ(outcome_of(sound), "SOLVED") << row.sound << "\n" << qv::json_write(sound);
        }
    }
}

// A list of counts every item of which is written as a group of thousands
// reads in thousands; one item written otherwise settles nothing, and the
// fractions of people are refused.
TEST(ReadingTime, CountsGroupedByPointsReadInThousandsOnlyWhereEveryItemIs) {
    Generator g{std::mt19937(13)};
    for (int i = 0; i < 5; ++i) {
        const std::string a = g.name(), b = g.name(), c = g.name(), d = g.name();
        const qv::JsonValue grouped = qv::answer_question(
            geo::domain_model(), "Rank-size rule of the populations: " + a + " 48.215; " + b + " 21.930; " + c +
                                     " 15.402; " + d + " 9.611");
        ASSERT_EQ(outcome_of(grouped), "SOLVED") << qv::json_write(grouped);
        EXPECT_EQ(qv::json_write(*qv::json_get(grouped, "inputs")), R"({"populations":[48215.0,21930.0,15402.0,9611.0]})");
        const qv::JsonValue mixed = qv::answer_question(
            geo::domain_model(), "Rank-size rule of the populations: " + a + " 48.215; " + b + " 21.93; " + c +
                                     " 15.402; " + d + " 9.611");
        EXPECT_NE(outcome_of(mixed), "SOLVED") << qv::json_write(mixed);
    }
}

}  // namespace

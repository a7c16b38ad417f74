/*
 * Runs the self-test over small hand-made indexes and checks its exit status and the text of its
 * report. The index names the cases to try, while the one-entry model table decides what can be
 * answered, so a key known to the index alone ends as unanswered. The panic hook and
 * QARVEN_SELFTEST_VERBOSE belong to the whole process: the tests that depend on them settle both
 * before the run and take the hook away afterwards.
 */
#include "desktop/src/cli/selftest.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "desktop/tests/bridge_fixture.hpp"

namespace desk {
namespace {

std::vector<IndexModel> index_of(std::vector<IndexCap> caps) {
    return {IndexModel{"geospatial_analytics", "Geospatial Analytics", "F", "S", "1.5.0",
                       {IndexTopic{"Cartography", std::move(caps)}}}};
}

const ModelEntry kFixtureTable[] = {test::fixture_entry()};

// Testing nothing is no pass.
TEST(Selftest, IndexWithoutCapabilitiesFails) {
    // An index without rows and a row with an empty topic must end alike. Both reports say
    // models=1, so that count does not come from the index rows.
    for (const std::vector<IndexModel>& rows : {std::vector<IndexModel>{}, index_of({})}) {
        SelftestRun run = selftest_over(rows, kFixtureTable);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.report.find("SUMMARY models=1 capabilities=0 solved=0 not_answered=0 crashed=0"),
                  std::string::npos)
            << run.report;
        EXPECT_TRUE(run.report.ends_with(" => FAIL\n")) << run.report;
    }
}

TEST(Selftest, EveryCapabilitySolvedPasses) {
    SelftestRun run = selftest_over(index_of({{"geo_map_scale_ground_distance", "G", "procedure"}}), kFixtureTable);
    EXPECT_EQ(run.status, 0) << run.report;
    EXPECT_NE(run.report.find("\ngeospatial_analytics           1       1        2        1 "), std::string::npos)
        << run.report;
    // The match stops at "slowest=" because the time after it differs from run to run.
    EXPECT_NE(run.report.find("SUMMARY models=1 capabilities=1 solved=1 not_answered=0 crashed=0 figures=2 "
                              "(capabilities with figures 1) figures_not_drawn=0 explained=1 slowest="),
              std::string::npos)
        << run.report;
    EXPECT_TRUE(run.report.ends_with(" => PASS\n")) << run.report;
}

// Unanswered and crashed cases are listed by label; the crash is caught and
// stays quiet: the hook in force is not called without the verbose switch.
TEST(Selftest, UnansweredAndCrashedCasesFail) {
    ::unsetenv("QARVEN_SELFTEST_VERBOSE");
    // Static, so that the hook can count without a capture.
    static int hook_calls = 0;
    qv::set_panic_hook([](const qv::PanicInfo&) { ++hook_calls; });
    SelftestRun run = selftest_over(index_of({{"geo_fixture_panics", "P", "procedure"},
                                              {"geo_fixture_echo", "E", "procedure"},
                                              {"geo_map_scale_ground_distance", "G", "procedure"},
                                              {"geo_not_a_capability", "N", "procedure"}}),
                                    kFixtureTable);
    EXPECT_EQ(hook_calls, 0);
    EXPECT_EQ(run.status, 1);
    const std::string& r = run.report;
    EXPECT_NE(r.find("\n  not answered: geospatial_analytics/geo_fixture_echo: NEEDS_INPUT "), std::string::npos) << r;
    EXPECT_NE(r.find("\n  not answered: geospatial_analytics/geo_not_a_capability: not in the model's data\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("\n  crashed: geospatial_analytics/geo_fixture_panics\n"), std::string::npos) << r;
    // The four cases add up: one solved, two not answered (one lacks input, one is unknown) and
    // one crashed.
    EXPECT_NE(r.find("SUMMARY models=1 capabilities=4 solved=1 not_answered=2 crashed=1 "), std::string::npos) << r;

    // The hook taken away afterwards is the self-test's own: the default is back.
    qv::PanicHook after = qv::take_panic_hook();
    // target() gives a pointer only if the stored callable is a plain function. The counting
    // lambda has a type of its own and would give null here.
    EXPECT_NE(after.target<void (*)(const qv::PanicInfo&)>(), nullptr);
}

TEST(Selftest, VerboseKeepsPanicMessagesAndNamesEachModel) {
    ::setenv("QARVEN_SELFTEST_VERBOSE", "", 1);
    static int hook_calls = 0;
    qv::set_panic_hook([](const qv::PanicInfo&) { ++hook_calls; });
    testing::internal::CaptureStderr();
    SelftestRun run = selftest_over(index_of({{"geo_fixture_panics", "P", "procedure"}}), kFixtureTable);
    std::string err = testing::internal::GetCapturedStderr();
    ::unsetenv("QARVEN_SELFTEST_VERBOSE");
    qv::take_panic_hook();
    EXPECT_EQ(hook_calls, 1);
    // The whole of stderr is compared: the counting hook prints nothing, so the model's start line
    // stands alone.
    EXPECT_EQ(err, "start geospatial_analytics\n");
    EXPECT_EQ(run.status, 1);
}

TEST(Selftest, ListsAreCutButCountsAreWhole) {
    std::vector<IndexCap> caps;
    for (int i = 0; i < 45; ++i) caps.push_back({"geo_missing_" + std::to_string(i), "M", "procedure"});
    SelftestRun run = selftest_over(index_of(caps), kFixtureTable);
    std::size_t lines = 0;
    // Searching on from at + 1 steps past the match just counted; from at itself the loop would
    // not end.
    for (std::size_t at = run.report.find("  not answered: "); at != std::string::npos;
         at = run.report.find("  not answered: ", at + 1)) {
        ++lines;
    }
    // Of the 45 unanswered cases 40 are listed, while the summary still counts 45.
    EXPECT_EQ(lines, 40u);
    EXPECT_NE(run.report.find(" not_answered=45 "), std::string::npos);
}

}  // namespace
}  // namespace desk

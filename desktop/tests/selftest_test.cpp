#include "desktop/src/selftest.hpp"

#include <gtest/gtest.h>

namespace desk {
namespace {

// Testing nothing is no pass.
TEST(Selftest, IndexWithoutCapabilitiesFails) {
    std::vector<IndexModel> index = {IndexModel{"geospatial_analytics", "Geospatial Analytics", "F", "S", "1.5.0",
                                                {IndexTopic{"Cartography", {}}}}};
    for (const std::vector<IndexModel>& rows : {std::vector<IndexModel>{}, index}) {
        SelftestRun run = selftest_over(rows);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.report.find("SUMMARY models=1 capabilities=0 solved=0 not_answered=0 crashed=0"),
                  std::string::npos)
            << run.report;
        EXPECT_TRUE(run.report.ends_with(" => FAIL\n")) << run.report;
    }
}

TEST(Selftest, CapabilityMissingFromTheModelIsNotAnswered) {
    std::vector<IndexModel> index = {IndexModel{"geospatial_analytics", "Geospatial Analytics", "F", "S", "1.5.0",
                                                {IndexTopic{"Cartography", {{"geo_not_a_capability", "N", "procedure"}}}}}};
    SelftestRun run = selftest_over(index);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.report.find("\n  not answered: geospatial_analytics/geo_not_a_capability: not in the model's data\n"),
              std::string::npos)
        << run.report;
    EXPECT_NE(run.report.find("\ngeospatial_analytics           1       0        0        0 "), std::string::npos)
        << run.report;
}

}  // namespace
}  // namespace desk

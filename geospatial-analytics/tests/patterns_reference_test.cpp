// Seeded random requests for the point-pattern and planar vector
// capabilities against shapely/GEOS, scipy and numpy, answered through the
// engine; data/planar_reference.py wrote the cases and their values.
#include "geospatial-analytics/tests/capability_cases.hpp"
#include "geospatial-analytics/tests/data_path.hpp"

#include <fstream>
#include <map>
#include <string>

namespace geo {
namespace {

TEST(PatternReferences, RandomCasesAgreeWithShapelyScipyAndNumpy) {
    const std::string path = geo_test::test_data_path("planar_reference.txt");
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::map<std::string, int> cases_per_key;
    for (std::string line; std::getline(in, line);) {
        qv::JsonParseResult parsed = qv::json_parse(line);
        ASSERT_FALSE(parsed.error) << line;
        const std::string request = qv::json_write(*qv::json_get(parsed.value, "request"));
        const std::string expected = qv::json_write(*qv::json_get(parsed.value, "expected"));
        const ReferenceCase c{request.c_str(), expected.c_str(), *qv::json_number_f64(*qv::json_get(parsed.value, "tol"))};
        SCOPED_TRACE(request.substr(0, 160));
        expect_values(solve(request), c);
        ++cases_per_key[std::string(qv::json_get_string(*qv::json_get(parsed.value, "request"), "key"))];
    }
    EXPECT_EQ(cases_per_key.size(), 10u);
}

}  // namespace
}  // namespace geo

// Compute requests whose lists and matrices are read straight into doubles
// (read_request_line) answer byte for byte as the same requests read as JSON
// values do, refusals included, and share the answer cache with them.
#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace geo {
namespace {

constexpr std::size_t kMaxInputs = 64;

std::string line_of(const std::string& key, const std::string& inputs) {
    return R"({"compute": {"key": ")" + key + R"(", "inputs": {)" + inputs + "}}}";
}

// The reply to `line` read one way, with the request it was read from.
std::string reply_to(const qv::JsonParseResult& parsed) {
    const qv::JsonValue* request = qv::json_get(parsed.value, "compute");
    if (!request) return "no compute request";
    return qv::answer_compute_request(domain_model(), *request, kMaxInputs);
}

std::string numbers(std::size_t n) {
    std::string out = "[";
    for (std::size_t i = 0; i < n; ++i) out += (i ? ", " : "") + std::to_string(i % 97) + ".25";
    return out + "]";
}

TEST(RequestNumberBlocks, RepliesMatchTheJsonValueReading) {
    const std::string chain4 = R"("W": [[0, 1, 0, 0], [1, 0, 1, 0], [0, 1, 0, 1], [0, 0, 1, 0]])";
    struct Case {
        std::string line;
        const char* outcome;
    };
    const std::vector<Case> cases = {
        {line_of("geo_mean_center_standard_distance", R"("x": [0, 2.50, -0, 4e0], "y": [1,1,  3 ,5])"), "SOLVED"},
        {line_of("geo_morans_i", R"("y": [8, 6, 3, 1], "transform": "row", )" + chain4), "SOLVED"},
        // an item out of range, a list where a choice or a number goes
        {line_of("geo_mean_center_standard_distance", R"("x": [1, 1e400, 3], "y": [1, 2, 3])"), "INVALID_INPUT"},
        {line_of("geo_morans_i", R"("y": [8, 6, 3, 1], "transform": [1, 2], )" + chain4), "INVALID_INPUT"},
        {line_of("geo_kernel_density",
                 R"("x": [1, 2, 3], "y": [1, 2, 3], "px": [1, 2], "py": 1, "bandwidth": 2, "kernel": "gaussian")"),
         "INVALID_INPUT"},
        // matrices of the wrong shape, a matrix where a list goes and back
        {line_of("geo_morans_i", R"("y": [8, 6, 3, 1], "transform": "row", "W": [[0, 1], [1, 0]])"), "INVALID_INPUT"},
        {line_of("geo_morans_i", R"("y": [8, 6], "transform": "row", "W": [[0, 1], [1]])"), "INVALID_INPUT"},
        {line_of("geo_morans_i", R"("y": [8, 6], "transform": "row", "W": [[0, 1e999], [1, 0]])"), "INVALID_INPUT"},
        {line_of("geo_morans_i", R"("y": [8, 6], "transform": "row", "W": [0, 1, 1, 0])"), "INVALID_INPUT"},
        {line_of("geo_morans_i", R"("y": [[8, 6], [3, 1]], "transform": "row", )" + chain4), "INVALID_INPUT"},
        // past the list's cap, and a list of mixed items
        {line_of("geo_mean_center_standard_distance", R"("x": )" + numbers(5001) + R"(, "y": [1])"), "INVALID_INPUT"},
        {line_of("geo_mean_center_standard_distance", R"("x": [1, "2", 3], "y": [1, 2, 3])"), "SOLVED"},
    };
    for (const Case& c : cases) {
        qv::forget_answer();
        const std::string want = reply_to(qv::json_parse(c.line));
        const std::string got = reply_to(qv::read_request_line(c.line, 1u << 20));
        EXPECT_EQ(got, want) << c.line.substr(0, 200);
        EXPECT_NE(got.find(std::string("\"outcome\":\"") + c.outcome + "\""), std::string::npos)
            << c.line.substr(0, 200) << "\n" << got;
    }
}

TEST(RequestNumberBlocks, ShareTheAnswerCacheWithJsonValueRequests) {
    const std::string line = line_of("geo_mean_center_standard_distance", R"("x": [0, 2, 4], "y": [1, 1.5, 5])");
    const std::string other = line_of("geo_mean_center_standard_distance", R"("x": [0, 2, 4], "y": [1, 1.5, 6])");
    const std::string longer = line_of("geo_mean_center_standard_distance", R"("x": [0, 2, 4, 5], "y": [1, 1.5, 5])");
    const qv::JsonParseResult blocks = qv::read_request_line(line, 1u << 20);
    const qv::JsonParseResult values = qv::json_parse(line);
    const qv::JsonParseResult changed = qv::json_parse(other);
    ASSERT_TRUE(qv::json_get(*qv::json_get(*qv::json_get(blocks.value, "compute"), "inputs"), "x")->numbers);

    reply_to(blocks);
    EXPECT_TRUE(qv::cached_answer(*qv::json_get(values.value, "compute")).has_value());
    EXPECT_FALSE(qv::cached_answer(*qv::json_get(changed.value, "compute")).has_value());
    EXPECT_FALSE(qv::cached_answer(*qv::json_get(qv::json_parse(longer).value, "compute")).has_value());
    EXPECT_FALSE(qv::cached_answer(*qv::json_get(qv::read_request_line(longer, 1u << 20).value, "compute")).has_value());
    reply_to(values);
    EXPECT_TRUE(qv::cached_answer(*qv::json_get(blocks.value, "compute")).has_value());
    qv::forget_answer();
}

}  // namespace
}  // namespace geo

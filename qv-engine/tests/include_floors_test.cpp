// The engine's folders stand on one another in one order, each including only
// its own files and those of the folders below it, and nothing of the engine
// or the model includes the desktop program. Inside ask/ the stages of
// reading a question stand the same way. The orders are the README's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// From the ground up.
constexpr std::array<std::string_view, 13> kFloors = {
    "text", "platform", "units", "expr",     "pack",    "py",  "sym",
    "answer", "coerce", "relation", "engine", "figures", "ask",
};

// The stages of reading a question, folders of ask/ from the ground up; the
// files directly in ask/ (the ask entry) stand on all of them.
constexpr std::array<std::string_view, 6> kAskStages = {
    "notation", "forms", "search", "reader", "placement", "choosing",
};

// The place of `folder` in `order`, counted from the ground, or nothing.
std::optional<std::size_t> place_in(std::span<const std::string_view> order, std::string_view folder) {
    const auto it = std::find(order.begin(), order.end(), folder);
    if (it == order.end()) return std::nullopt;
    return static_cast<std::size_t>(it - order.begin());
}

std::optional<std::size_t> floor_of(std::string_view folder) { return place_in(kFloors, folder); }

fs::path source_root() {
    const char* root = std::getenv("QV_SOURCE_DIR");
    return root ? fs::path(root) : fs::path(".");
}

bool is_source_file(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".cpp" || ext == ".hpp" || ext == ".h";
}

// The path an #include "..." line names, or nothing for any other line.
std::optional<std::string> included_path(const std::string& line) {
    static const std::regex include_line(R"(^\s*#\s*include\s*"([^"]+)\")");
    if (line.find("include") == std::string::npos) return std::nullopt;
    std::smatch m;
    if (!std::regex_search(line, m, include_line)) return std::nullopt;
    return m[1].str();
}

// What is wrong with a file of engine folder `from` including `path`;
// nothing when the include is allowed.
std::optional<std::string> include_fault(std::string_view from, std::string_view path) {
    constexpr std::string_view kEngine = "qv-engine/src/";
    if (path.substr(0, kEngine.size()) != kEngine) return std::nullopt;
    const std::string_view rest = path.substr(kEngine.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return "a file outside the engine's folders";
    const std::string_view to = rest.substr(0, slash);
    const std::optional<std::size_t> to_floor = floor_of(to);
    if (!to_floor) return "the folder " + std::string(to) + ", which is on no floor";
    const std::optional<std::size_t> from_floor = floor_of(from);
    if (!from_floor) return "from the folder " + std::string(from) + ", which is on no floor";
    if (*to_floor > *from_floor) return std::string(to) + ", a floor above " + std::string(from);
    return std::nullopt;
}

// The stage of a path within ask/ ("placement/value_context.hpp"): the
// top for a file of ask/ itself, nothing for a folder on no stage.
std::optional<std::size_t> ask_stage_of(std::string_view within_ask) {
    const std::size_t slash = within_ask.find('/');
    if (slash == std::string_view::npos) return kAskStages.size();
    return place_in(kAskStages, within_ask.substr(0, slash));
}

// What is wrong with the ask/ file `from` (its path within ask/) including
// `path`; nothing when the include is allowed or leaves ask/.
std::optional<std::string> ask_include_fault(std::string_view from, std::string_view path) {
    constexpr std::string_view kAsk = "qv-engine/src/ask/";
    if (path.substr(0, kAsk.size()) != kAsk) return std::nullopt;
    const std::string_view to = path.substr(kAsk.size());
    const std::optional<std::size_t> to_stage = ask_stage_of(to);
    if (!to_stage) return "ask/" + std::string(to) + ", in a folder on no stage";
    const std::optional<std::size_t> from_stage = ask_stage_of(from);
    if (!from_stage) return "from ask/" + std::string(from) + ", in a folder on no stage";
    if (*to_stage > *from_stage) return "ask/" + std::string(to) + ", a stage above that of ask/" + std::string(from);
    return std::nullopt;
}

struct IncludeLine {
    fs::path file;
    std::string path;
};

std::vector<IncludeLine> include_lines_under(const fs::path& dir) {
    std::vector<IncludeLine> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file() || !is_source_file(e.path())) continue;
        std::ifstream in(e.path());
        std::string line;
        while (std::getline(in, line)) {
            if (std::optional<std::string> p = included_path(line)) out.push_back({e.path(), std::move(*p)});
        }
    }
    return out;
}

TEST(IncludeFloors, JudgesIncludesByFloor) {
    using Judge = std::optional<std::string> (*)(std::string_view from, std::string_view path);
    struct Case {
        Judge judge;
        std::string_view from;
        std::string_view path;
        bool allowed;
    };
    const Case cases[] = {
        {include_fault, "engine", "qv-engine/src/text/json.hpp", true},
        {include_fault, "text", "qv-engine/src/text/utf8.hpp", true},
        {include_fault, "ask", "qv-engine/src/engine/engine.hpp", true},
        {include_fault, "text", "qv-engine/src/expr/expr.hpp", false},
        {include_fault, "py", "qv-engine/src/sym/module.hpp", false},
        {include_fault, "coerce", "qv-engine/src/engine/engine.hpp", false},
        {include_fault, "engine", "qv-engine/src/lib.hpp", false},
        {include_fault, "engine", "qv-engine/src/figkit/heatmap.hpp", false},
        {include_fault, "figkit", "qv-engine/src/text/num.hpp", false},
        {include_fault, "engine", "geospatial-analytics/src/lib.hpp", true},  // not the engine's: judged elsewhere
        {ask_include_fault, "placement/stated_points.cpp", "qv-engine/src/ask/notation/typed_things.hpp", true},
        {ask_include_fault, "placement/stated_points.cpp", "qv-engine/src/ask/placement/value_context.hpp", true},
        {ask_include_fault, "choosing/value_reader.cpp", "qv-engine/src/ask/placement/stated_points.hpp", true},
        {ask_include_fault, "ask_entry.cpp", "qv-engine/src/ask/choosing/value_reader.hpp", true},
        {ask_include_fault, "search/ask_index.hpp", "qv-engine/src/ask/forms/form_match.hpp", true},
        // leaves ask/: judged by the engine's floors
        {ask_include_fault, "notation/tokens.cpp", "qv-engine/src/text/unicode.hpp", true},
        {ask_include_fault, "placement/named_numbers.cpp", "qv-engine/src/ask/choosing/word_checks.hpp", false},
        {ask_include_fault, "notation/pasted_points.cpp", "qv-engine/src/ask/placement/value_context.hpp", false},
        {ask_include_fault, "forms/form_match.cpp", "qv-engine/src/ask/search/ask_index.hpp", false},
        {ask_include_fault, "choosing/word_doubts.cpp", "qv-engine/src/ask/ask_entry.hpp", false},
        {ask_include_fault, "placement/stated_points.cpp", "qv-engine/src/ask/misc/helpers.hpp", false},
        {ask_include_fault, "misc/helpers.cpp", "qv-engine/src/ask/notation/tokens.hpp", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!c.judge(c.from, c.path).has_value(), c.allowed) << c.from << " -> " << c.path;
    }
    EXPECT_EQ(included_path("  #  include \"qv-engine/src/py/text.hpp\" // why"), "qv-engine/src/py/text.hpp");
    EXPECT_FALSE(included_path("// #include \"qv-engine/src/py/text.hpp\"").has_value());
    EXPECT_FALSE(included_path("#include <string>").has_value());
}

TEST(IncludeFloors, EngineIncludesOnlyItsOwnFloorOrBelow) {
    const fs::path src = source_root() / "qv-engine" / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src << " (QV_SOURCE_DIR names the source tree)";
    std::size_t engine_includes = 0;
    for (const IncludeLine& inc : include_lines_under(src)) {
        const fs::path within = fs::relative(inc.file, src);
        const std::string from = within.begin()->string();
        if (within.begin() == std::prev(within.end())) {
            ADD_FAILURE() << within << " lies outside the engine's folders";
            continue;
        }
        if (inc.path.rfind("qv-engine/src/", 0) == 0) ++engine_includes;
        if (std::optional<std::string> fault = include_fault(from, inc.path)) {
            ADD_FAILURE() << within.string() << " includes " << inc.path << ": " << *fault;
        }
        if (from == "ask") {
            const std::string within_ask = fs::relative(inc.file, src / "ask").generic_string();
            if (std::optional<std::string> fault = ask_include_fault(within_ask, inc.path)) {
                ADD_FAILURE() << within.string() << " includes " << inc.path << ": " << *fault;
            }
        }
        if (inc.path.rfind("geospatial-analytics/", 0) == 0) {
            ADD_FAILURE() << within.string() << " includes the model: " << inc.path;
        }
    }
    // The engine's files include one another by their full path: a walk that
    // found none read the wrong tree.
    EXPECT_GT(engine_includes, 100u);
}

TEST(IncludeFloors, EngineAndModelIncludeNothingOfTheDesktop) {
    const fs::path root = source_root();
    for (const char* component : {"qv-engine", "geospatial-analytics"}) {
        const fs::path dir = root / component;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const IncludeLine& inc : include_lines_under(dir)) {
            EXPECT_NE(inc.path.rfind("desktop/", 0), 0u) << fs::relative(inc.file, root).string() << " includes "
                                                         << inc.path;
        }
    }
}

}  // namespace

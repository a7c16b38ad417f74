// The desktop's folders stand on floors, and an include runs only down or
// across: a folder never includes one of a higher floor. The engine and the
// model include nothing of the desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// From the ground up, as the README's Layout lists them. `main.cpp` stands
// at the top, on the command line's floor.
constexpr std::array<std::string_view, 10> kFloors = {
    "app", "action", "math", "intent", "window", "backend", "narrate", "record", "automation", "cli"};

std::optional<std::size_t> floor_of(std::string_view folder) {
    auto it = std::find(kFloors.begin(), kFloors.end(), folder);
    if (it == kFloors.end()) return std::nullopt;
    return static_cast<std::size_t>(it - kFloors.begin());
}

// The folder a path inside desktop/src stands in; a file at the top is the
// command line's.
std::string folder_of(std::string_view path) {
    std::size_t slash = path.find('/');
    return slash == std::string_view::npos ? std::string(kFloors.back()) : std::string(path.substr(0, slash));
}

bool is_source(const fs::path& path) {
    std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".hpp" || ext == ".h" || ext == ".cc";
}

// The paths after `prefix` of every `#include "prefix..."` line of a file.
std::vector<std::string> includes_under(const fs::path& file, std::string_view prefix) {
    std::vector<std::string> found;
    std::ifstream in(file);
    std::string line;
    std::string lead = "#include \"" + std::string(prefix);
    while (std::getline(in, line)) {
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, lead.size(), lead) != 0) continue;
        std::size_t begin = start + lead.size();
        std::size_t end = line.find('"', begin);
        if (end != std::string::npos) found.push_back(line.substr(begin, end - begin));
    }
    return found;
}

struct Walk {
    std::size_t files = 0;
    std::vector<std::string> faults;  // "file -> included" lines
};

// Every include under `src` (a desktop/src tree) that runs up a floor, or
// from or to a folder the order does not name.
Walk upward_includes(const fs::path& src) {
    Walk walk;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || !is_source(entry.path())) continue;
        ++walk.files;
        std::string from = fs::relative(entry.path(), src).generic_string();
        std::optional<std::size_t> from_floor = floor_of(folder_of(from));
        for (const std::string& to : includes_under(entry.path(), "desktop/src/")) {
            std::optional<std::size_t> to_floor = floor_of(folder_of(to));
            if (!from_floor || !to_floor || *to_floor > *from_floor) walk.faults.push_back(from + " -> " + to);
        }
    }
    std::sort(walk.faults.begin(), walk.faults.end());
    return walk;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

const fs::path kRoot = QV_SOURCE_ROOT;

TEST(Floors, NoDesktopIncludeRunsUpAFloor) {
    Walk walk = upward_includes(kRoot / "desktop" / "src");
    EXPECT_GT(walk.files, 100u);
    EXPECT_TRUE(walk.faults.empty()) << joined(walk.faults);
}

TEST(Floors, EngineAndModelIncludeNothingOfTheDesktop) {
    std::vector<std::string> faults;
    std::size_t files = 0;
    for (const char* part : {"qv-engine", "geospatial-analytics"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kRoot / part)) {
            if (!entry.is_regular_file() || !is_source(entry.path())) continue;
            ++files;
            for (const std::string& to : includes_under(entry.path(), "desktop/")) {
                faults.push_back(fs::relative(entry.path(), kRoot).generic_string() + " -> desktop/" + to);
            }
        }
    }
    EXPECT_GT(files, 100u);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

// The walk itself, on a small tree: an include up a floor and one into a
// folder without a floor are found; down and across are not.
TEST(Floors, WalkFindsIncludesUpAndIntoUnknownFolders) {
    fs::path src = fs::path(::testing::TempDir()) / "floors_fixture" / "src";
    fs::remove_all(src.parent_path());
    auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((src / path).parent_path());
        std::ofstream(src / path) << text;
    };
    write("math/layout.cpp",
          "#include \"desktop/src/app/fonts.hpp\"\n"
          "#include \"desktop/src/math/box.hpp\"\n"
          "  #include \"desktop/src/window/app.hpp\"\n");
    write("window/panel.cpp", "#include \"desktop/src/intent/words.hpp\"\n#include \"desktop/src/shelf/x.hpp\"\n");
    write("main.cpp", "#include \"desktop/src/cli/options.hpp\"\n");
    Walk walk = upward_includes(src);
    EXPECT_EQ(walk.files, 3u);
    EXPECT_EQ(walk.faults, (std::vector<std::string>{"math/layout.cpp -> window/app.hpp",
                                                      "window/panel.cpp -> shelf/x.hpp"}));
    fs::remove_all(src.parent_path());
}

}  // namespace

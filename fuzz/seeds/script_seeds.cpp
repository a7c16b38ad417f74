// Seeds of the script reader: the scripts of the tests and the guide, and a
// few whole scripts with every setting.
#include "fuzz/harness/seed_sources.hpp"
#include "fuzz/harness/target.hpp"

namespace qv_fuzz {

// Pools the test literals and the guide's snippets, filters both by their first character, then
// adds two scripts written here. The long-run flag changes nothing.
std::vector<std::string> target_seeds(bool) {
    std::vector<std::string> seeds;
    std::vector<std::string> texts =
        desktop_test_literals({"script_test.cpp", "runner_test.cpp", "automation_test.cpp", "record_test.cpp",
                               "narration_test.cpp", "course_test.cpp", "action_test.cpp"});
    // Fenced blocks arrive line by line, so a script spread over several lines is not kept whole:
    // its opening { line passes the filter below, while a line starting with "steps" does not.
    std::vector<std::string> guide = markdown_snippets(source_root() / "docs" / "DESKTOP_AUTOMATION.md");
    texts.insert(texts.end(), guide.begin(), guide.end());
    for (std::string& t : texts) {
        const std::size_t first = t.find_first_not_of(" \t\r\n");
        if (first != std::string::npos && (t[first] == '[' || t[first] == '{')) seeds.push_back(std::move(t));
    }
    // The object form, with settings beside the steps. The steps mix plain strings, a string
    // holding an indented # line, and action objects.
    seeds.push_back(R"({"size": "1600x1000", "theme": "Dark", "renderer": "glow", "scale": 1.5,
 "record": {"file": "tour.mp4", "fps": 30, "hold": 1.5, "pointer": false, "frames": false},
 "narration": {"voice": "en.onnx", "command": ["espeak-ng", "-w", "{wav}", "--stdin"]},
 "steps": ["home", "  # a comment", {"action": "ask", "question": "UTM zone of 48.85, 2.35", "hold": 2},
           {"action": "caption", "text": "Hello", "seconds": 3}, {"action": "wait", "wait": false},
           {"action": "screenshot", "file": "a.png", "region": "answer"}, "quit"]})");
    // The bare array form: steps alone, with no settings around them.
    seeds.push_back(R"(["home", "search rhumb", "choose 1", "set lat1 = 52.2 deg", "compute", "figure 1", "enlarge 2"])");
    return seeds;
}

}  // namespace qv_fuzz

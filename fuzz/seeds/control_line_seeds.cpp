// Seeds of the control-line reader: the lines and JSON objects of the
// action, script and runner tests and of the automation guide.
#include "fuzz/harness/seed_sources.hpp"
#include "fuzz/harness/target.hpp"

namespace qv_fuzz {

std::vector<std::string> target_seeds(bool) {
    std::vector<std::string> seeds =
        desktop_test_literals({"action_test.cpp", "runner_test.cpp", "automation_test.cpp", "script_test.cpp"});
    for (std::string& s : markdown_snippets(source_root() / "docs" / "DESKTOP_AUTOMATION.md")) seeds.push_back(std::move(s));
    // Several lines at once: the target reads each line as control mode does.
    seeds.push_back("ask Geodesic destination: lat1 = 52.2, lon1 = 0.12, azimuth = 45, distance = 100 km\ncompute\nstate\nquit");
    seeds.push_back("{\"action\": \"set\", \"input\": \"lat1\", \"value\": 52.2, \"unit\": \"deg\", \"hold\": 2}\r\n\"home\"\n");
    seeds.push_back("record start \"my talk.mp4\" 30fps\ntitle Week 1 | Maps 2s\nzoom 10, 20, 300, 200 1.5s\nrecord stop");
    return seeds;
}

}  // namespace qv_fuzz

// Seeds of the course reader: the courses of the tests and a course with
// defaults, inline steps and narration paths.
#include "fuzz/harness/seed_sources.hpp"
#include "fuzz/harness/target.hpp"

namespace qv_fuzz {

// Mixes texts found in the tests with courses written here. The long-run flag is ignored, so both
// kinds of run get the same seeds.
std::vector<std::string> target_seeds(bool) {
    std::vector<std::string> seeds;
    for (std::string& t : desktop_test_literals({"course_test.cpp", "record_test.cpp"})) {
        const std::size_t first = t.find_first_not_of(" \t\r\n");
        // Keeps only literals that open like JSON after leading blanks, which drops file names and
        // messages. The npos test must come first, as a blank literal has no character to index.
        if (first != std::string::npos && (t[first] == '[' || t[first] == '{')) seeds.push_back(std::move(t));
    }
    // Two of the ids differ only in spaces and punctuation, one lesson has no id, and steps appear
    // both inline and as a script path.
    seeds.push_back(R"({"course": "Geodesy 101", "description": "Six short lessons", "footer": "Made with QARVEN",
 "tags": ["geodesy"], "language": "en", "category_id": "27",
 "defaults": {"size": "1280x720", "theme": "light", "record": {"fps": 30, "hold": 1},
              "narration": {"engine": "espeak", "voice": "voices/en.onnx", "cache": "tts-cache"}},
 "lessons": [{"id": "Intro: Geodesy 101", "title": "Intro", "steps": ["home", {"action": "narrate", "text": "Hello"}]},
             {"id": "utm", "script": "lessons/utm.json", "thumbnail": {"at": 2.5, "title": "UTM", "kicker": "Part 2"}},
             {"title": "no id"}, {"id": "Intro-Geodesy_101"}]})");
    seeds.push_back(R"({"lessons": []})");
    // Wrong types on purpose: steps as a string, a numeric id, and an empty id with a null step.
    seeds.push_back(R"({"lessons": [{"id": "a", "steps": "home"}, {"id": 5}, {"id": "", "steps": [null]}]})");
    return seeds;
}

}  // namespace qv_fuzz

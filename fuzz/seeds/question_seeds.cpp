// Seeds of the question reader: the documented questions (with their
// rewrites in a long run), the reading questions and pasted data.
#include "fuzz/harness/seed_sources.hpp"
#include "fuzz/harness/target.hpp"

namespace qv_fuzz {

std::vector<std::string> target_seeds(bool long_run) {
    std::vector<std::string> seeds;
    std::vector<std::string> documented = documented_questions(long_run);
    // The default run asks every fourth documented question: their shapes
    // repeat, and every ask is a whole reading.
    for (std::size_t i = 0; i < documented.size(); ++i) {
        if (long_run || i % 4 == 0) seeds.push_back(std::move(documented[i]));
    }
    std::vector<std::string> reading = reading_questions();
    for (std::size_t i = 0; i < reading.size(); ++i) {
        if (long_run || i % 2 == 0) seeds.push_back(std::move(reading[i]));
    }
    for (std::string& pasted : pasted_data_questions()) seeds.push_back(std::move(pasted));
    // Inputs that once kept the reader busy for minutes: an "of" with no
    // count before it, alone and among whole counts of a pasted list.
    seeds.push_back("of of 5m");
    seeds.push_back("Segregation evenness: A: 120 of 400, B: of 300, C: 40 of 350, D: 10 of 500");
    return seeds;
}

}  // namespace qv_fuzz

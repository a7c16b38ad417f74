// Chooses a fuzz target's starting corpus by coverage for its cost: from the
// control file of a libFuzzer merge (each input's features) and the costs
// its inputs took (QV_FUZZ_COSTS), the inputs that cover the most features
// for the least CPU time, until every feature is covered or the corpus would
// take longer than its budget to load. A corpus is run whole when a run
// starts: one of a few thousand inputs left no time to mutate.
//
//   fuzz_corpus_select --control FILE --costs FILE --out DIR
//                      [--budget-ms N] [--max-len BYTES] [--max-ms N]
//
// Inputs longer than --max-len, or that took more than --max-ms of CPU, are
// left out. The chosen inputs are copied into DIR under their own names.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <queue>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fuzz/harness/input_costs.hpp"
#include "fuzz/harness/seed_sources.hpp"

namespace {

struct Candidate {
    std::string path;
    std::size_t size = 0;
    double cost_ms = 0;
    std::vector<std::uint64_t> features;
};

struct Options {
    std::string control, costs, out;
    double budget_ms = 20000;
    std::size_t max_len = 512;
    double max_ms = 1000;
};

// The costs file: the highest cost seen for each hash.
std::unordered_map<std::uint64_t, double> read_costs(const std::string& path) {
    std::unordered_map<std::uint64_t, double> costs;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::uint64_t hash = 0;
        double us = 0;
        if (std::sscanf(line.c_str(), "%" SCNx64 " %lf", &hash, &us) != 2) continue;
        double& ms = costs[hash];
        ms = std::max(ms, us / 1000.0);
    }
    return costs;
}

// The merge's control file: the count of files, the count in the first
// folder, the files, then for each input run "STARTED i size", "FT i f..."
// and "COV i pc...".
bool read_control(const std::string& path, std::vector<Candidate>& inputs) {
    std::ifstream in(path);
    std::size_t files = 0, first = 0;
    if (!(in >> files >> first)) return false;
    std::string line;
    std::getline(in, line);
    inputs.resize(files);
    for (Candidate& c : inputs) {
        if (!std::getline(in, c.path)) return false;
    }
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        std::size_t i = 0;
        if (!(words >> tag >> i) || i >= files || tag != "FT") continue;
        std::vector<std::uint64_t>& f = inputs[i].features;
        f.clear();
        for (std::uint64_t x; words >> x;) f.push_back(x);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const char* value = argv[i + 1];
        if (arg == "--control") o.control = value;
        else if (arg == "--costs") o.costs = value;
        else if (arg == "--out") o.out = value;
        else if (arg == "--budget-ms") o.budget_ms = std::atof(value);
        else if (arg == "--max-len") o.max_len = std::strtoull(value, nullptr, 10);
        else if (arg == "--max-ms") o.max_ms = std::atof(value);
        else {
            std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], arg.c_str());
            return 2;
        }
    }
    if (o.control.empty() || o.costs.empty() || o.out.empty()) {
        std::fprintf(stderr,
                     "usage: %s --control FILE --costs FILE --out DIR [--budget-ms N] [--max-len BYTES] [--max-ms N]\n",
                     argv[0]);
        return 2;
    }
    std::vector<Candidate> inputs;
    if (!read_control(o.control, inputs)) {
        std::fprintf(stderr, "%s: cannot read the merge's control file %s\n", argv[0], o.control.c_str());
        return 1;
    }
    const std::unordered_map<std::uint64_t, double> costs = read_costs(o.costs);

    // Every input's cost and size; those too long, too slow, or never run
    // (no cost: a crash or a slow input stopped the merge there) are left out.
    std::size_t too_long = 0, too_slow = 0, unrun = 0;
    std::unordered_set<std::uint64_t> all_features;
    std::vector<std::size_t> eligible;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        Candidate& c = inputs[i];
        const std::string bytes = qv_fuzz::file_text(c.path);
        c.size = bytes.size();
        const auto cost = costs.find(qv_fuzz::input_hash(bytes));
        if (cost == costs.end() || c.features.empty()) {
            ++unrun;
            continue;
        }
        c.cost_ms = cost->second;
        all_features.insert(c.features.begin(), c.features.end());
        if (c.size > o.max_len) ++too_long;
        else if (c.cost_ms > o.max_ms) ++too_slow;
        else eligible.push_back(i);
    }

    // Greedy cover by new features per millisecond, lazily: an input's count
    // of new features only falls as others are chosen, so the head of the
    // queue is taken once its count is current. A fixed cost per input stands
    // for libFuzzer's own work around each run.
    constexpr double kOverheadMs = 1.0;
    std::unordered_set<std::uint64_t> covered;
    auto fresh = [&](const Candidate& c) {
        std::size_t n = 0;
        for (std::uint64_t f : c.features) n += covered.count(f) == 0;
        return n;
    };
    using Entry = std::pair<double, std::size_t>;  // features per ms, input
    std::priority_queue<Entry> queue;
    for (std::size_t i : eligible) queue.push({static_cast<double>(fresh(inputs[i])) / (inputs[i].cost_ms + kOverheadMs), i});
    std::vector<std::size_t> chosen;
    double load_ms = 0;
    while (!queue.empty()) {
        const auto [ratio, i] = queue.top();
        queue.pop();
        const Candidate& c = inputs[i];
        const std::size_t n = fresh(c);
        if (n == 0) continue;
        const double current = static_cast<double>(n) / (c.cost_ms + kOverheadMs);
        if (current < ratio && !queue.empty() && current < queue.top().first) {
            queue.push({current, i});
            continue;
        }
        if (load_ms + c.cost_ms > o.budget_ms) continue;
        chosen.push_back(i);
        load_ms += c.cost_ms + kOverheadMs;
        covered.insert(c.features.begin(), c.features.end());
    }

    std::filesystem::create_directories(o.out);
    for (std::size_t i : chosen) {
        const std::filesystem::path from(inputs[i].path);
        std::error_code error;
        std::filesystem::copy_file(from, std::filesystem::path(o.out) / from.filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "%s: cannot copy %s: %s\n", argv[0], from.c_str(), error.message().c_str());
            return 1;
        }
    }
    std::printf("chose %zu of %zu inputs: %zu of %zu features, about %.0f ms of CPU to load"
                " (left out: %zu longer than %zu bytes, %zu over %.0f ms, %zu not run)\n",
                chosen.size(), inputs.size(), covered.size(), all_features.size(), load_ms, too_long, o.max_len,
                too_slow, o.max_ms, unrun);
    return 0;
}

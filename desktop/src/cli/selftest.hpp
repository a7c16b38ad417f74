// The self-test: every capability of every linked model computed from its
// worked example with its figures, every worked-example question asked, and
// every catalog formula laid out; one report on standard output.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "desktop/src/app/data.hpp"

namespace desk {

// The report and the status (0 PASS, 1 FAIL).
struct SelftestRun {
    std::string report;
    int status = 1;
};

// Runs the models of `table` over the given family-index rows, with the
// catalog at each model's position. A run with no capability at all fails:
// it has tested nothing.
SelftestRun selftest_over(const std::vector<IndexModel>& index, std::span<const ModelEntry> table);

// Prints the report of the bundled index's run; returns the exit status.
int run_selftest();

}  // namespace desk

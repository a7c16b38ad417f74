/*
 * Looks a finding's text up in the list of QV_FUZZ_KNOWN, so that finding() returns instead of
 * aborting on a match.
 */
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz/harness/finding.hpp"

namespace qv_fuzz {

bool known_finding(std::string_view what) {
    const char* known = std::getenv("QV_FUZZ_KNOWN");
    if (!known) return false;
    const std::string_view list(known);
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t bar = std::min(list.find('|', start), list.size());
        // A piece must equal the whole text, blanks included; part of a promise's name does not
        // match.
        if (list.substr(start, bar - start) == what) {
            static std::set<std::string> said;
            if (said.insert(std::string(what)).second) {
                std::fprintf(stderr, "fuzz: known finding passed over (QV_FUZZ_KNOWN): %.*s\n",
                             static_cast<int>(what.size()), what.data());
            }
            return true;
        }
        // After the last piece this is list.size() + 1, which ends the loop.
        start = bar + 1;
    }
    return false;
}

}  // namespace qv_fuzz

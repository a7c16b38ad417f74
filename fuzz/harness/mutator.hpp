// A small deterministic mutator for the bounded fuzz runs of the normal build:
// byte flips, insertions of the separators, digits, degree signs and line
// breaks that the readers weigh, deletions, duplications and splices of two
// inputs. The same seed number gives the same inputs on every machine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv_fuzz {

// splitmix64: small, fast and the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [0, n); 0 when n is 0.
    std::size_t below(std::size_t n);

private:
    std::uint64_t state_;
};

// Pieces of text worth inserting: separators, digits, signs, degree and
// minute marks, hemisphere letters, units, rules, table words, JSON
// punctuation and bytes that are not UTF-8.
const std::vector<std::string_view>& insertion_pieces();

// One to four edits of `input`; `other` is spliced in by some of them.
std::string mutate(std::string_view input, std::string_view other, Random& random, std::size_t max_size = 4096);

}  // namespace qv_fuzz

// Made-up words for the reading tests: place names, labels, counted nouns
// and unit words joined from syllables by a seeded generator, so that no
// list of words can teach the reader what the tests ask. A word the unit
// table knows is never made: a made-up unit must be one no table knows.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/units/units.hpp"

namespace geo_test {

class MadeUpWords {
public:
    explicit MadeUpWords(std::uint64_t seed) : rng_(seed) {}

    // A lower-case word of two or three syllables, new in this question.
    std::string word() {
        for (;;) {
            std::string w;
            const int syllables = 2 + static_cast<int>(below(2));
            for (int k = 0; k < syllables; ++k) w += syllable(k == syllables - 1);
            if (w.size() < 5 || w.size() > 12 || used_.count(w) != 0 || known_unit(w)) continue;
            used_.insert(w);
            return w;
        }
    }
    // A place or item name: "Zorblat".
    std::string name() {
        std::string w = word();
        w[0] = static_cast<char>(w[0] - 'a' + 'A');
        return w;
    }
    // A counted noun, plural: "blicks".
    std::string noun() {
        std::string w = word();
        return w + (w.back() == 's' || w.back() == 'x' ? "es" : "s");
    }
    // A word in a unit's place that no unit table knows: "flurbs".
    std::string unit() { return noun(); }

    // Starts a new question: its words need only differ from each other.
    void next_question() { used_.clear(); }

    std::uint64_t below(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(rng_); }
    double between(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <class T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(N)];
    }

private:
    std::string syllable(bool last) {
        static constexpr std::string_view kOnsets[] = {"b",  "d",  "f",  "g",  "k",  "l",  "m",  "n",  "p",  "r",
                                                       "t",  "v",  "z",  "bl", "br", "dr", "fl", "gl", "gr", "kl",
                                                       "pl", "qu", "sk", "sn", "sp", "st", "tr", "zw", "j",  "h"};
        static constexpr std::string_view kVowels[] = {"a", "e", "i", "o", "u", "oo", "ai", "ou", "ee", "y"};
        static constexpr std::string_view kCodas[] = {"", "", "", "n", "r", "l", "m", "x", "k", "t", "b", "rp", "nk", "sh"};
        std::string s(kOnsets[below(std::size(kOnsets))]);
        s += kVowels[below(std::size(kVowels))];
        if (last || chance(0.3)) s += kCodas[below(std::size(kCodas))];
        return s;
    }
    // The unit tables' own judgement (symbols and the reader's unit
    // words), singular and plural.
    static bool known_unit(const std::string& w) {
        for (const std::string& form : {w, w + "s", w + "es"}) {
            if (qv::parse_unit(form).unit) return true;
            const std::vector<qv::Token> tokens = qv::tokenize_text("1 " + form);
            if (qv::read_unit_tokens(tokens, 0)) return true;
        }
        return false;
    }

    std::mt19937_64 rng_;
    std::set<std::string> used_;
};

}  // namespace geo_test

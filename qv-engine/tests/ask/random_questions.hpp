// Seeded random questions for the reader's robustness runs: words of the
// pack's own vocabulary mixed with numbers, units, long number lists,
// brackets, assignment signs, odd Unicode and broken UTF-8, and documented
// questions with tokens changed, dropped or repeated.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "qv-engine/src/ask/search/ask_index.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv_test {

// The constructor copies words, form texts and symbols out of the index, so the index need not
// outlive this object. The same seed and the same tables, in the same build, give the same
// questions in the same order.
class RandomQuestions {
public:
    RandomQuestions(const qv::AskIndex& index, std::uint64_t seed) : rng_(seed) {
        words_ = index.vocabulary;
        for (const qv::FormIndexEntry& f : index.forms) {
            std::string q;
            for (const qv::Token& t : f.tokens) q += (q.empty() || !t.space_before ? "" : " ") + t.text;
            documented_.push_back(std::move(q));
        }
        for (const std::string& s : index.input_symbols) symbols_.push_back(s);
        // piece() indexes both lists without a test, and pick(0) gives 0, so an empty list would
        // be read out of bounds. documented_ may stay empty, as next() tests for that.
        if (words_.empty()) words_ = {"area", "distance", "latitude", "what", "is"};
        if (symbols_.empty()) symbols_ = {"lat", "x"};
    }

    std::string next() {
        // One call in ten goes to each of the four special kinds, the other six to mixed() with 1
        // to 30 pieces.
        switch (pick(10)) {
        case 0:
            return mutate(documented_.empty() ? std::string("What is the distance?") : documented_[pick(documented_.size())]);
        case 1:
            return number_list();
        case 2:
            return odd_unicode();
        case 3:
            return long_text();
        default:
            return mixed(1 + pick(30));
        }
    }

private:
    // Gives 0 to n - 1. For n = 0 it gives 0 without a draw, as n - 1 would wrap round to the
    // largest size_t.
    std::size_t pick(std::size_t n) { return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_) : 0; }

    std::string number() {
        // Not all of these are plain numbers: 1e400 is above the range of a double, 3.14.15 has
        // two points, 2e3m carries its unit, and −7 starts with a Unicode minus.
        static const char* const forms[] = {"0", "-3", "+2.5", "1e5", "2e3m", "3.14.15", ".5", "-.25", "1e400",
                                            "12", "45", "9e15", "1e16", "−7", "00012", "5e-324"};
        return forms[pick(std::size(forms))];
    }

    std::string piece() {
        static const char* const units[] = {"km", "m", "m/s", "m^2", "%", "°", "degC", "km/h", "kg*m^2/s^2",
                                            "(m", "m)", "^", "rad", "ft", "nmi", "deg"};
        static const char* const signs[] = {"=", ":", ",", ".", "?", "!", ";", "(", ")", "[", "]", "/", "+", "*",
                                            "|", "^", "-", "'", "\"", "≤", "≥", "×", "·", "–", "—"};
        switch (pick(9)) {
        case 0:
        case 1:
        case 2:
            return words_[pick(words_.size())];
        case 3:
            return number();
        case 4:
            return number() + (pick(2) ? " " : "") + units[pick(std::size(units))];
        case 5:
            return signs[pick(std::size(signs))];
        case 6:
            return symbols_[pick(symbols_.size())] + " = " + number();
        case 7:
            // Gives a pair such as [0, 12] or, half the time, a list within a list such as [0, 12,
            // [45]].
            return "[" + number() + ", " + number() + (pick(2) ? "]" : ", [" + number() + "]]");
        default:
            return "(" + number() + ", " + number() + ")";
        }
    }

    std::string mixed(std::size_t n) {
        std::string q;
        // From the second piece on, one gap in four has no blank, so 12 and km can come out as
        // 12km.
        for (std::size_t i = 0; i < n; ++i) q += (i && pick(4) ? " " : "") + piece();
        return q;
    }

    std::string mutate(std::string q) {
        std::size_t edits = 1 + pick(4);
        // An erase can use up the whole text, and the remaining edits are then skipped.
        for (std::size_t e = 0; e < edits && !q.empty(); ++e) {
            // The offset counts bytes, so an insertion or a cut may fall inside a multi-byte
            // character and leave broken UTF-8.
            std::size_t at = pick(q.size());
            switch (pick(4)) {
            case 0:
                q.insert(at, " " + piece() + " ");
                break;
            case 1:
                q.erase(at, 1 + pick(6));
                break;
            case 2:
                // Repeats the tail: "lat = 4" with at = 4 becomes "lat = 4 = 4".
                q += " " + q.substr(at);
                break;
            default:
                q.insert(0, "Please, what is ");
                break;
            }
        }
        return q;
    }

    std::string number_list() {
        std::string q = words_[pick(words_.size())] + " ";
        std::size_t n = 1 + pick(1500);
        bool bracket = pick(2);
        if (bracket) q += "[";
        for (std::size_t i = 0; i < n; ++i) q += (i ? (pick(8) ? ", " : " and ") : "") + number();
        if (bracket) q += "]";
        return q;
    }

    std::string odd_unicode() {
        static const char* const odd[] = {"\xCC\x81", "\xE2\x80\x8F", "\xF0\x9F\x98\x80", "\xE2\x80\xA8", "\xC2\xA0",
                                          "\xCE\xBC", "\xC2\xB5", "\xCE\x94", "\xEF\xBF\xBD", "\xFF", "\xC3",
                                          "\xE2\x80", "\xED\xA0\x80", "\xCF\x82", "\xD9\xA3", "\xE2\x85\xAB",
                                          "\xE3\x80\x80", "\xE2\x80\x99", "\xE2\x80\x9C", "\xE2\x88\x92", "ǅ", "ß"};
        std::string q;
        std::size_t n = 1 + pick(60);
        for (std::size_t i = 0; i < n; ++i) q += pick(3) ? odd[pick(std::size(odd))] : piece() + " ";
        return q;
    }

    std::string long_text() {
        std::string q;
        // The text ends at 1900 to 2099 bytes, or over that by part of the last piece. The blank
        // added each round makes sure the loop ends.
        std::size_t target = 1900 + pick(200);
        while (q.size() < target) q += piece() + " ";
        return q;
    }

    // Each draw moves this state on, so one pick() more or less in any method changes all later
    // questions of a seed.
    std::mt19937_64 rng_;
    std::vector<std::string> words_;
    std::vector<std::string> documented_;
    std::vector<std::string> symbols_;
};

}  // namespace qv_test

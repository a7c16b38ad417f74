/*
 * Searches the reading's word doubts for one that lists the rival, skipping those marked unsaid;
 * with no doubts the answer is false.
 */
#include "qv-engine/src/ask/choosing/rival_words.hpp"

#include <algorithm>

namespace qv {

bool said_word_names_rival(const CandidateReading& reading, const std::string& rival) {
    return std::any_of(reading.word_doubts.begin(), reading.word_doubts.end(), [&](const WordDoubt& d) {
        return !d.unsaid && std::find(d.named.begin(), d.named.end(), rival) != d.named.end();
    });
}

}  // namespace qv

// Doubts that rest on words alone, weighed against the rival capabilities
// that use those words.
#pragma once

#include <vector>

#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/ask/reader/reading.hpp"

namespace qv {

// The question's words of three letters or more that name results of the
// reading's capability and none of its inputs (an input's word labels a
// value the question states: "azimuth = 45").
WordSet named_result_words(const ModelPack& pack, const CandidateReading& r, const WordSet& question);
// The results named of one reading are a part of those named of another.
bool names_fewer_results(const WordSet& fewer, const WordSet& more);

// Another reading whose capability gives every result of `chosen` the
// question names, and more of them ("UTM easting, northing and zone": the
// zone alone answers a part of it); nullptr when none, or when the question
// names no result of `chosen`.
const CandidateReading* reading_naming_more_results(const ModelPack& pack, const std::vector<Token>& tokens,
                                                    const CandidateReading& chosen,
                                                    const std::vector<CandidateReading>& readings);

// `a` misses a word that tells it from `b`, the one rival of that doubt
// ("rhumb line" unsaid, beside the geodesic).
bool unsaid_against(const CandidateReading& a, const std::string& b);

// A reading that fills every required input with the question's typed
// things, places every stated value and doubts only words is the reading
// meant when no rival capability that uses those words reads the question
// as completely: its doubts are lifted, and a reading that named no result
// answers with the main one. Rivals not read yet are read here.
void lift_word_doubts(const AskIndex& index, const ModelPack& pack, const std::vector<Token>& tokens,
                      std::vector<CandidateReading>& readings, std::string_view text = {});

}  // namespace qv

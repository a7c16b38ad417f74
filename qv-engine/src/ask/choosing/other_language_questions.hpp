// A question written in another language than English: the reader's own
// checks of the asked words weigh English words only, so the words of such
// a question that say what it asks are weighed here, through the vocabulary
// tables: a reading whose capability gives nothing the asking sentence
// names, or reads and gives nothing of a quantity it names ("Azimut et
// distance ... ?" of a midpoint), is held back.
#pragma once

#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/reader/reading.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace qv {

// The asking sentence of a question: the one that ends at its last "?",
// from the mark before it; the whole question when it has no "?".
std::string_view asking_sentence(std::string_view question);

// Doubts each reading of a question written in another language (`written`,
// the question's `written_languages`; `named`, its `capabilities_named`)
// where no word of its asking sentence names a result or the name of the
// reading's capability, in English or by the English gloss of a quantity
// word; or where a quantity the sentence names is no word of the
// capability's results, inputs or name.
void hold_readings_asked_in_other_languages(std::vector<CandidateReading>& readings, const ModelPack& pack,
                                            std::string_view question, LanguageSet written,
                                            const std::vector<std::vector<std::string>>& named);

}  // namespace qv

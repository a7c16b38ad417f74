// The ask entry: the text of one question in, its AskResult out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/search/ask_index.hpp"
#include "qv-engine/src/ask/reader/reading.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/engine/domain_model.hpp"

namespace qv {

inline constexpr std::size_t kMaxQuestionChars = 2000;
inline constexpr std::size_t kMaxQuestionTokens = 400;
inline constexpr std::size_t kMaxFormMatches = 17;
inline constexpr std::size_t kMaxAskQueryWords = 60;
inline constexpr std::size_t kMaxHitsRead = 12;
inline constexpr float kHitScoreCut = 0.3f;
inline constexpr std::size_t kMaxDebugLines = 8;

// Never fails: every question, however malformed, gets an AskResult.
JsonValue answer_question(const DomainModel& model, std::string_view question);

// The question read under one capability, as the reader places its values
// there: the answer, or the form with what was read. A refusal when `key`
// is no capability of the model or it reads nothing of the question.
JsonValue answer_question_as(const DomainModel& model, std::string_view question, std::string_view key);

// The answer to ranked readings (at least one): the first complete reading,
// unless complete readings tie with it or an incomplete reading ranked above
// it is much stronger or reads the same inputs for the same result. The
// question's tokens tell complete readings apart by the results they name.
JsonValue choose_reading(const DomainModel& model, const AskIndex& index, const std::vector<CandidateReading>& readings,
                         const std::vector<Token>& tokens = {});

// Stable: higher score first, equal scores by key in byte order.
void sort_readings(std::vector<CandidateReading>& readings);

// One debug line of a reading, without the line end.
std::string reading_debug_line(const CandidateReading& reading);

}  // namespace qv

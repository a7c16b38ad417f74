// What the application asks of the engine's capability search and question
// reader, in one place: the bridges reach the engine only through these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/engine/domain_model.hpp"

namespace desk {

// JSON text of an array of at most `limit` hits, best first, each
// {"key", "name", "kind", "topic", "score", "snippet"}.
std::string engine_find_capabilities(const qv::DomainModel& model, std::string_view query, std::size_t limit);

// The AskResult object for a trimmed, non-empty question.
qv::JsonValue engine_answer_question(const qv::DomainModel& model, std::string_view question);
// The same question read under the capability `key` alone.
qv::JsonValue engine_answer_question_as(const qv::DomainModel& model, std::string_view question, std::string_view key);

// The decimal degrees of the angles the question writes with minutes
// ("38°53'22.1\"N"), as the reader computes them.
std::vector<double> engine_minute_angles(std::string_view question);

}  // namespace desk

// What the application asks of the engine's capability search and question
// reader, in one place: the bridges reach the engine only through these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/engine/domain_model.hpp"

namespace desk {

// JSON text of an array of at most `limit` hits, best first, each
// {"key", "name", "kind", "topic", "score", "snippet"}.
std::string engine_find_capabilities(const qv::DomainModel& model, std::string_view query, std::size_t limit);

// The AskResult object for a trimmed, non-empty question.
qv::JsonValue engine_answer_question(const qv::DomainModel& model, std::string_view question);

}  // namespace desk

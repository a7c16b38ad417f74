// The AskResult: the JSON object the ask entry returns for one question,
// either a refusal or the answer record of one reading.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/reader/reading.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/engine/domain_model.hpp"

namespace qv {

inline constexpr std::string_view kReadingByReader = "reader";
inline constexpr std::string_view kReadingByForm = "form";

// outcome, capability (null), inputs ({}), target (null), message.
JsonValue ask_refusal(std::string_view outcome, std::string message);

// The capability's name and kind ("formula" or "procedure"); "" and "" when
// the key names no capability. Relations are looked at first.
std::pair<std::string, std::string> capability_name_and_kind(const ModelPack& pack, std::string_view key);

// One {"capability", "name"} object per key, in the given order.
std::vector<JsonValue> alternatives_list(const ModelPack& pack, const std::vector<std::string>& keys);

// The answer record of a reading: what is missing when it is incomplete,
// otherwise the engine's answer to it. Without `solve`, a complete reading
// gets empty outcome and message texts and no answer, for a caller that
// replaces both (the ask entry's ambiguity).
JsonValue build_ask_answer(const DomainModel& model, const CandidateReading& reading,
                           std::string_view reading_kind, std::vector<JsonValue> alternatives, bool solve = true);

// The engine's answer as the AskResult's "answer" object.
JsonValue answer_object(const EngineAnswer& answer);

}  // namespace qv

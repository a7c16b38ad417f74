#include "desktop/src/window/value_forms.hpp"

#include <cstdio>

#include "desktop/src/app/search.hpp"
#include "qv-engine/src/engine/engine_text.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

AnswerHeading answer_heading(const std::optional<ComputeAnswer>& answer) {
    if (!answer) return {AnswerState::Computing, "Computing"};
    if (answer->solved) return {AnswerState::Solved, "Answer"};
    return {AnswerState::Failed, std::string(outcome_heading(answer->outcome))};
}

std::string elapsed_text(double elapsed_ms) {
    int decimals = elapsed_ms < 1.0 ? 2 : elapsed_ms < 100.0 ? 1 : 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f ms", decimals, elapsed_ms);
    return buffer;
}

std::string timing_label(double elapsed_ms) { return elapsed_text(elapsed_ms) + " on this computer"; }

std::string display_value_text(std::string_view text) {
    if (qv::utf8_length(text) <= kDisplayValueLimit) return std::string(text);
    return std::string(text.substr(0, qv::utf8_offset(text, kDisplayValueLimit))) + " \u2026";
}

float large_value_size(std::string_view display_text) {
    return qv::utf8_length(display_text) < kLongValueChars ? 30.0f : 17.0f;
}

float row_value_size(std::string_view display_text) {
    return qv::utf8_length(display_text) < kLongValueChars ? 22.0f : 15.0f;
}

std::string assumptions_line(const std::vector<std::string>& assumptions) {
    if (assumptions.empty()) return {};
    return "Assumes: " + qv::join_texts(assumptions, "; ");
}

}  // namespace desk

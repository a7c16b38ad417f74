/*
 * Turns the state and values of an answer card into the short texts and font sizes it shows. The
 * functions keep no state and depend on their arguments alone. Limits are counted in UTF-8
 * characters while cuts are made at byte offsets, with qv::utf8_offset converting between the two.
 * Single values and lists inside longer texts share the same list cutter, so both end in the same
 * kind of mark.
 */
#include "desktop/src/window/value_forms.hpp"

#include <cstdio>

#include "desktop/src/app/search.hpp"
#include "desktop/src/math/math_draw.hpp"
#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

AnswerHeading answer_heading(const std::optional<ComputeAnswer>& answer, const CardFacts& facts) {
    // The order of these tests is the rule: a refused reading wins even while something computes,
    // and a stale answer is reported before its outcome is looked at. A missing answer reads as
    // computing even when facts.computing is false.
    if (facts.refused) return {AnswerState::Failed, std::string(kNotAnswered)};
    if (!answer || (facts.outdated && facts.computing)) return {AnswerState::Computing, "Computing"};
    if (facts.outdated) return {AnswerState::NotComputed, std::string(kNotComputed)};
    if (!answer->solved) return {AnswerState::Failed, std::string(outcome_heading(answer->outcome))};
    switch (facts.source) {
        case AnswerSource::WorkedExample:
            return {AnswerState::Example, std::string(kWorkedExample)};
        case AnswerSource::Form:
            return {AnswerState::Solved, std::string(kFormAnswer)};
        case AnswerSource::Question:
            break;
    }
    return {AnswerState::Solved, "Answer"};
}

std::string elapsed_text(double elapsed_ms) {
    // The decimals are chosen before rounding, so 0.456 gives "0.46 ms" but 99.96 gives "100.0
    // ms".
    int decimals = elapsed_ms < 1.0 ? 2 : elapsed_ms < 100.0 ? 1 : 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f ms", decimals, elapsed_ms);
    return buffer;
}

std::string timing_label(double elapsed_ms) { return elapsed_text(elapsed_ms) + " on this computer"; }

namespace {

bool is_list_mark(char c) { return c == '[' || c == ']' || c == ',' || c == ' '; }

// The values of a list text: the runs of characters between brackets,
// commas and blanks.
std::size_t count_list_values(std::string_view list) {
    std::size_t n = 0;
    // Counts the starts of runs: a character that is no mark and is either first or follows a
    // mark. "[1, [2, 3]]" gives 3, and "[]" gives 0.
    for (std::size_t i = 0; i < list.size(); ++i) n += !is_list_mark(list[i]) && (i == 0 || is_list_mark(list[i - 1]));
    return n;
}

// A list text cut after its last whole value within `limit` characters.
std::string cut_list(std::string_view list, std::size_t limit) {
    std::size_t within = qv::utf8_offset(list, limit);
    // rfind accepts a separator that begins exactly at `within`, so a value ending on the limit is
    // kept. With limit 6, "[10, 20, 30]" is cut at byte 3 and becomes "[10, … (3 values)". Without
    // a usable separator the cut falls inside the value.
    std::size_t cut = list.rfind(", ", within);
    if (cut == std::string_view::npos || cut == 0) cut = within;
    std::string out(list.substr(0, cut));
    out += ", \u2026 (" + std::to_string(count_list_values(list)) + " values)";
    return out;
}

std::string cut_text(std::string_view text, std::size_t limit) {
    if (qv::utf8_length(text) <= limit) return std::string(text);
    return std::string(text.substr(0, qv::utf8_offset(text, limit))) + " \u2026";
}

}  // namespace

std::string display_value_text(std::string_view text) {
    if (qv::utf8_length(text) <= kDisplayValueLimit) return std::string(text);
    if (text.starts_with("[")) return cut_list(text, kDisplayValueLimit);
    return cut_text(text, kDisplayValueLimit);
}

std::string shorten_long_lists(std::string_view text, std::size_t list_limit, std::size_t text_limit) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '[') {
            out += text[i++];
            continue;
        }
        // Finds the bracket that closes this one, so nested lists are measured and cut as part of
        // the outermost list.
        std::size_t end = i;
        int depth = 0;
        for (; end < text.size(); ++end) {
            depth += text[end] == '[' ? 1 : text[end] == ']' ? -1 : 0;
            if (depth == 0) break;
        }
        if (end == text.size()) {  // unclosed: the rest as it is
            out.append(text.substr(i));
            break;
        }
        std::string_view list = text.substr(i, end + 1 - i);
        out += qv::utf8_length(list) > list_limit ? cut_list(list, list_limit) : std::string(list);
        i = end + 1;
    }
    // Applies to the joined result, so it also bounds an unclosed list that was copied whole.
    return cut_text(out, text_limit);
}

float large_value_size(std::string_view display_text) {
    // 40 characters still take the large size; 41 take the small one.
    return qv::utf8_length(display_text) < kLongValueChars ? 30.0f : 17.0f;
}

float row_value_size(std::string_view display_text) {
    return qv::utf8_length(display_text) < kLongValueChars ? 22.0f : 15.0f;
}

std::string assumptions_line(const std::vector<std::string>& assumptions) {
    if (assumptions.empty()) return {};
    // In the signs the conditions are shown with ("≤", a true minus).
    return "Assumes: " + condition_text_for_reading(qv::join_texts(assumptions, "; "));
}

}  // namespace desk

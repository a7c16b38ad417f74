/*
 * Decides what the reading banner says about the question behind the open capability and builds
 * its strings. The functions take their state as const and return texts, flags or borrowed
 * pointers, so they can be called in each frame without changing the app. A capability is
 * identified by model id and key, and reading_applies is the gate: chosen_reading_of and
 * reading_assumptions both ask it before they hand out anything of a reading.
 */
#include "desktop/src/window/reading_texts.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "desktop/src/app/readable_text.hpp"
#include "desktop/src/window/app.hpp"
#include "qv-engine/src/text/message_text.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

// An open capability without a model counts as one of kModelId, so the id comparisons below need
// no null case of their own.
std::string_view model_id_of(const OpenCapability& open) {
    return open.model != nullptr ? std::string_view(open.model->id) : kModelId;
}

// The cast to unsigned char is needed because isspace is undefined for negative values, which the
// bytes of non-ASCII text are where char is signed.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<std::string> question_row_lines(std::string_view question) {
    std::vector<std::string> lines;
    // The loop ends only after the piece that no line break follows, so "a\n" gives "a" and an
    // empty line, and an empty question gives one empty line. The trimming after the loop removes
    // these again.
    for (std::size_t start = 0;;) {
        const std::size_t nl = question.find('\n', start);
        std::string_view line = question.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string shown;
        for (char ch : line) {
            // A tab becomes three blanks and a carriage return is dropped, so a pasted "a\tb\r\n"
            // shows as "a   b".
            if (ch == '\t') shown += "   ";
            else if (ch != '\r') shown += ch;
        }
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        lines.push_back(std::move(shown));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    while (!lines.empty() && trimmed(lines.back()).empty()) lines.pop_back();
    while (!lines.empty() && trimmed(lines.front()).empty()) lines.erase(lines.begin());
    // Blank lines between filled ones are kept; a question of nothing but white space returns no
    // lines at all.
    return lines;
}

bool reading_is_primary(const QuestionReading& reading, const OpenCapability& open) {
    return reading.capability.model_id == model_id_of(open) && reading.capability.key == open.key;
}

bool reading_applies(const DesktopApp& app, const OpenCapability& open) {
    // open_capability clears reading_capability, so a capability opened by another way than the
    // reading fails here even if it is the very one that the question was read as.
    if (!app.question_reading || !app.reading_capability) return false;
    std::string_view model_id = model_id_of(open);
    if (app.reading_capability->first != model_id || app.reading_capability->second != open.key) return false;
    const QuestionReading& reading = *app.question_reading;
    if (reading_is_primary(reading, open)) return true;
    for (const SearchHit& hit : reading.alternatives) {
        if (hit.model_id == model_id && hit.key == open.key) return true;
    }
    return false;
}

const QuestionReading* chosen_reading_of(const DesktopApp& app, const OpenCapability& open) {
    if (!app.chosen_reading || !reading_applies(app, open)) return nullptr;
    // Comparing the key is enough, since reading_applies has already matched the model. The
    // pointer refers into the app and is good only until chosen_reading is reset or assigned.
    return app.chosen_reading->capability.key == open.key ? &*app.chosen_reading : nullptr;
}

std::string reading_title(const QuestionReading& reading, bool primary, const OpenCapability& open) {
    const bool outputs = open.cap != nullptr && !open.cap->outputs.empty();
    return reading_title(reading, primary, open.title, outputs ? std::string_view(open.cap->outputs[0].symbol) : "");
}

std::string reading_title(const QuestionReading&, bool, std::string_view title, std::string_view) {
    // The capability as its page is titled: the answer card heads with what was asked.
    return std::string(title);
}

std::string_view reading_row_label(const QuestionReading& reading, bool primary) {
    // An empty outcome counts as lacking too. A primary, unanswered reading with "NEEDS_INPUT"
    // gives "Closest match"; the same reading once answered, or one that is not primary, gives
    // "Read as".
    bool lacking = reading.outcome.empty() || reading.outcome == "NEEDS_INPUT" || reading.outcome == "AMBIGUOUS";
    return primary && !reading.answered && lacking ? "Closest match" : "Read as";
}

std::string reading_values_text(const QuestionReading& reading) {
    // An assumed value is said once, as an assumption: listed here it would
    // read as a value the person gave or chose.
    std::vector<ReadValue> given;
    for (const ReadValue& v : reading.values) {
        // Symbol and value must both match: a value for the same symbol that differs from the
        // assumed one is still listed.
        const bool assumed = std::any_of(reading.assumed.begin(), reading.assumed.end(), [&](const AssumedValue& a) {
            return a.symbol == v.name && a.value == v.value;
        });
        if (!assumed) given.push_back(v);
    }
    // Tested after the filter, so a reading with nothing but assumed values gives an empty text
    // and not a bare "with ".
    if (given.empty()) return {};
    std::vector<std::string> lines;
    for (const ReadValue& v : given) {
        // A number beyond what a computer holds ("1e400") is read as none.
        if (trim_white(v.value).empty() || v.value == "null")
            lines.push_back(input_name(reading.capability.key, v.name) + " = (no finite number)");
        else
            lines.push_back(named_value_text(input_name(reading.capability.key, v.name), read_value_text(v.value), v.unit));
    }
    return "with " + qv::join_texts(lines, ", ");
}

std::vector<std::string> reading_assumptions(const DesktopApp& app, const OpenCapability& open) {
    std::vector<std::string> out;
    if (!reading_applies(app, open)) return out;
    // The question's own reading speaks for its own capability; for an alternative it is the
    // second reading made under that one, which may be null.
    const QuestionReading* reading =
        reading_is_primary(*app.question_reading, open) ? &*app.question_reading : chosen_reading_of(app, open);
    if (reading == nullptr) return out;
    for (const AssumedValue& a : reading->assumed) {
        for (const InputField& field : open.form.inputs) {
            if (field.symbol == a.symbol && field.value == a.value) out.push_back(a.why);
        }
    }
    return out;
}

bool shows_reading_message(const QuestionReading& reading, bool primary, const OpenCapability& open) {
    // After a refused reading the answer card says why, until the form is computed.
    if (!primary || reading.answered || reading.message.empty() || open.form_answer) return false;
    // With no answer yet, or a solved one, the card is not giving a failure text that could repeat
    // the message. An unsolved answer hides the message only when both texts agree apart from
    // outer white space.
    if (!open.answer || open.answer->solved) return true;
    return trim_white(open.answer->message) != trim_white(reading.message);
}

std::vector<std::string> other_reading_labels(const QuestionReading& reading, const OpenCapability& open) {
    std::string_view model_id = model_id_of(open);
    std::vector<std::string> labels;
    // When the user has moved to an alternative, this list holds the reading's own capability as
    // well, so there is a way back to it.
    for (const SearchHit* hit : other_alternatives(reading, model_id, open.key)) {
        labels.push_back(hit->model_id == model_id ? hit->name : hit->name + " \u00b7 " + hit->model);
    }
    return labels;
}

bool other_readings_fit(const std::vector<std::string>& labels, float available) {
    float estimate = 0.0f;
    // An estimate without font measuring: labels of length 10 and 20 need 7 * 10 + 34 = 104 and 7
    // * 20 + 34 = 174, together 278, so they fit from 398 points of width on, 120 being held back.
    for (const std::string& label : labels) estimate += 7.0f * static_cast<float>(qv::utf8_length(label)) + 34.0f;
    return available - 120.0f >= estimate;
}

std::string more_readings_text(std::size_t count) { return std::to_string(count) + " more \u25be"; }

std::string unread_message_text(std::string_view message, bool navigation_shown) {
    constexpr std::string_view kLeft = "search on the left";
    std::string text(message);
    // A message without the phrase passes through unchanged, and only the first occurrence is
    // replaced.
    const std::size_t at = text.find(kLeft);
    if (!navigation_shown && at != std::string::npos) text.replace(at, kLeft.size(), "search with \u2630 at the top left");
    return text;
}

}  // namespace desk

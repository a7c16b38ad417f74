#include "qv-engine/src/ask/choosing/set_aside_values.hpp"

#include <algorithm>
#include <cctype>

#include "qv-engine/src/ask/placement/system_names.hpp"

namespace qv {

namespace {

constexpr float kRivalHoldsRatio = 2.0f;

bool leaves_over(const CandidateReading& r, const std::string& text) {
    return std::any_of(r.left_over.begin(), r.left_over.end(),
                       [&](const LeftoverValue& v) { return v.text == text; });
}

// What a number of context is, as the note says it; empty for what is no
// value (the "1" of an asked "1 : S").
std::string_view context_label(ContextKind kind) {
    switch (kind) {
    case ContextKind::Date: return "date";
    case ContextKind::Time: return "time";
    case ContextKind::Price: return "price";
    case ContextKind::Phone: return "phone number";
    case ContextKind::Ticket: return "ticket number";
    case ContextKind::Problem: return "question number";
    case ContextKind::FlightLevel: return "flight level";
    case ContextKind::Code: return "code";
    case ContextKind::Count: return "people";
    case ContextKind::Legend: return "scale of values";
    case ContextKind::CellSize: return "cell size";
    case ContextKind::Mach: return "Mach number";
    case ContextKind::Numbering: return "numbering";
    case ContextKind::Age: return "age";
    case ContextKind::EarlierResult: return "earlier result";
    case ContextKind::RateBase: return "base of the rate";
    case ContextKind::Magnitude: return "magnitude";
    case ContextKind::OtherCoordinate: return "the other coordinate, not asked";
    case ContextKind::Claim: return "claim";
    case ContextKind::Limit: return "size limit of what is counted";
    case ContextKind::Restated:
    case ContextKind::Origin:
    case ContextKind::Asked:
    case ContextKind::None: break;
    }
    return {};
}

}  // namespace

void set_aside_context_things(std::vector<CandidateReading>& readings, const std::vector<TypedThing>& things,
                              std::string_view question) {
    std::vector<LeftoverValue> said;
    for (const TypedThing& t : things) {
        const std::string_view label = context_label(t.context);
        if (t.kind != ThingKind::Context || label.empty() || t.end > question.size() || t.begin >= t.end) continue;
        std::string_view text = question.substr(t.begin, t.end - t.begin);
        if (t.context == ContextKind::EarlierResult) text = t.written;  // the value, not its clause
        // "question 4", "ext. 2231": the number, its naming word said by the label
        const bool named_by_word = t.context == ContextKind::Problem || t.context == ContextKind::Ticket ||
                                   t.context == ContextKind::Phone || t.context == ContextKind::Numbering;
        if (const std::size_t digit = text.find_first_of("0123456789"); named_by_word && digit != std::string_view::npos) {
            text.remove_prefix(digit);
        }
        said.push_back(LeftoverValue{0, std::string(text), std::string(label), true, true});
    }
    if (said.empty()) return;
    for (CandidateReading& r : readings) r.left_over.insert(r.left_over.begin(), said.begin(), said.end());
}

void hold_values_rivals_place(std::vector<CandidateReading>& readings) {
    for (CandidateReading& r : readings) {
        for (LeftoverValue& v : r.left_over) {
            if (!v.set_aside || v.named) continue;
            // a quantity with its unit ("10.2 km each") that a rival the
            // question's words rank far below places tells nothing of this
            // reading; a plain number may still change what is meant ("row 0
            // = south")
            const bool quantity = v.text.find(' ') != std::string::npos;
            const bool placed_elsewhere = std::any_of(readings.begin(), readings.end(), [&](const CandidateReading& o) {
                return &o != &r && o.key != r.key && !leaves_over(o, v.text) &&
                       (!quantity || o.score * kRivalHoldsRatio >= r.score);
            });
            if (!placed_elsewhere) continue;
            v.set_aside = false;
            r.unread += 1;
        }
    }
}

void hold_stated_zones(std::vector<CandidateReading>& readings, std::string_view question) {
    // the numbers after the word "zone": "zone 30", "Zone 30", "zone: 30"
    std::vector<std::string> zones;
    for (std::size_t at = 0; (at = question.find("one", at)) != std::string_view::npos; at += 3) {
        if (at == 0 || (question[at - 1] | 0x20) != 'z' || (at > 1 && std::isalpha(static_cast<unsigned char>(question[at - 2])))) {
            continue;
        }
        std::size_t k = at + 3;
        while (k < question.size() && (question[k] == ' ' || question[k] == ':')) ++k;
        std::size_t e = k;
        while (e < question.size() && std::isdigit(static_cast<unsigned char>(question[e]))) ++e;
        if (e > k && e - k <= 2 && (e == question.size() || !std::isalnum(static_cast<unsigned char>(question[e])))) {
            zones.emplace_back(question.substr(k, e - k));
        }
    }
    if (zones.empty()) return;
    for (CandidateReading& r : readings) {
        for (LeftoverValue& v : r.left_over) {
            if (!v.set_aside || std::find(zones.begin(), zones.end(), v.text) == zones.end()) continue;
            // the zone of a system whose every parameter the question writes out chooses nothing
            if (v.kind == kDefinedSystemName) continue;
            v.set_aside = false;
            r.unread += 1;
        }
    }
}

std::optional<std::string> set_aside_note(const CandidateReading& reading) {
    std::string said;
    for (const LeftoverValue& v : reading.left_over) {
        // a number said with the one before it ("2019-2023", "123+450") has no text of its own
        if (!v.set_aside || v.text.empty()) continue;
        said += said.empty() ? "Not used: " : ", ";
        said += v.text + " (" + v.kind + ")";
    }
    if (said.empty()) return std::nullopt;
    return said;
}

}  // namespace qv

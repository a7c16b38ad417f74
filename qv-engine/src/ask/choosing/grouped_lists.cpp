/*
 * Takes the numbers and quantities recognised by their label, scans the question backwards from
 * each for that label, and adds a doubt to the readings whose JSON input of the same name holds
 * the joined value. Input values are only compared, so a reading changes in its doubts alone.
 */
#include "qv-engine/src/ask/choosing/grouped_lists.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

bool list_holds(const JsonValue& list, double value) {
    if (list.kind != JsonKind::Array) return false;
    return std::any_of(list.items.begin(), list.items.end(), [&](const JsonValue& item) {
        // Nested lists are searched too, so a value inside a list of pairs is found.
        if (item.kind == JsonKind::Array) return list_holds(item, value);
        const std::optional<double> x = json_number_f64(item);
        return x && *x == value;
    });
}

// The label written before the number at `begin`: "x" of "x = -100 250",
// normalized as a word; empty when none.
std::string label_before(std::string_view question, std::size_t begin) {
    std::size_t b = begin;
    auto skip = [&] {
        while (b > 0 && (question[b - 1] == ' ' || question[b - 1] == '\t')) --b;
    };
    // The sign goes first, as it touches the digits: with `begin` at the 1 of "x = -100 250", "-",
    // blank, "=" and blank are passed in turn, leaving `b` just after "x".
    if (b > 0 && question[b - 1] == '-') --b;
    skip();
    if (b > 0 && (question[b - 1] == '=' || question[b - 1] == ':')) --b;
    skip();
    std::size_t s = b;
    auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (s > 0 && word_char(question[s - 1])) --s;
    return normalize_word(uni_lower(question.substr(s, b - s)));
}

}  // namespace

void hold_grouped_values_in_lists(std::vector<CandidateReading>& readings, const std::vector<TypedThing>& things,
                                  std::string_view question) {
    for (const TypedThing& t : things) {
        if (!t.by_label || (t.kind != ThingKind::Number && t.kind != ThingKind::Quantity)) continue;
        // The slices taken below need a non-empty span within the question.
        if (t.begin >= t.end || t.end > question.size()) continue;
        const std::string label = label_before(question, t.begin);
        if (label.empty()) continue;
        const std::string doubt =
            std::string(question.substr(t.begin, t.end - t.begin)) + " may be one number or a list of several";
        for (CandidateReading& r : readings) {
            // a list the label names; an item's own label ("P1 = 4 918 213") names one value
            const bool in_list = std::any_of(r.inputs.begin(), r.inputs.end(), [&](const NamedInput& in) {
                // For "x = 100 250", [100250, 300] matches 100250 and is doubted; [100, 250] is
                // not.
                return in.value.kind() == InputValue::Kind::Json && normalize_word(uni_lower(in.name)) == label &&
                       list_holds(in.value.as_json(), t.value);
            });
            // The same text written twice under one label adds its doubt once.
            if (in_list && std::find(r.doubt.begin(), r.doubt.end(), doubt) == r.doubt.end()) r.doubt.push_back(doubt);
        }
    }
}

}  // namespace qv

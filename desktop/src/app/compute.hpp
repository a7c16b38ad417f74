// The compute bridge: one capability computed from the inputs of its form,
// spoken to the engine in JSON text as an outside client would, and shaped
// into what the window shows. Also the input form of a capability, built
// from the pack's declaration and the catalog's worked example.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/src/app/data.hpp"
#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/pack/pack.hpp"

namespace desk {

// One input of the open capability.
struct InputField {
    std::string symbol;
    std::string meaning;
    std::string si_unit;  // empty or "1": a pure number
    std::string type;     // "number" when the declaration gives none
    std::vector<std::string> choices;
    std::string value;
    std::string unit;
    std::string example_value;
    std::string example_unit;
    bool required = true;
};

struct ComputeRequest {
    std::string key;
    std::vector<InputField> inputs;
    std::optional<std::string> target;
};

struct CapabilityForm {
    std::string key;
    std::vector<InputField> inputs;
    std::optional<std::string> target;
    std::optional<std::string> example_target;
    std::string model;
    bool solvable_for_any = false;
};

ComputeRequest request_of(const CapabilityForm& form);

// The form of `key`, or nothing when neither a procedure nor a relation of
// the pack has that key.
std::optional<CapabilityForm> capability_form(std::string_view key);
// The same over a given pack and catalog.
std::optional<CapabilityForm> capability_form_in(const qv::ModelPack& pack, const ModelCatalog& catalog,
                                                 std::string_view model_id, std::string_view key);

struct ShownValue {
    std::string symbol;
    std::string meaning;
    std::string text;  // to six significant digits, as the state report's value
    std::string raw;   // as copied, full digits
    std::string unit;  // empty for a pure number
    std::string shown; // as the answer card shows it: every digit, plain and grouped
    std::string written_symbol;  // as people write it, of the variant computed ("Gᵢ*")

    // The card's text: `shown`, else (a value made without it) `text`.
    const std::string& card_text() const { return shown.empty() ? text : shown; }
};

struct ComputeAnswer {
    std::string outcome;
    std::string message;
    std::vector<ShownValue> values;
    std::string title;
    std::vector<std::string> assumptions;
    std::optional<std::string> explanation;
    double elapsed_ms = 0.0;
    bool solved = false;
};

struct ComputeResult {
    ComputeAnswer answer;
    std::string request_json;
};

// Never fails: every failure is an outcome of the answer.
ComputeResult compute_capability(const ModelEntry& model, const ComputeRequest& request);

// The compact request text and the explanation context's inputs for a form
// (exposed for tests of how each input is sent).
struct RequestTexts {
    std::string request_json;
    qv::JsonValue context_inputs;  // {symbol: {"value", "unit"}}
};
RequestTexts write_compute_request(const ComputeRequest& request);

// The typed value of a trimmed input text: boolean, integer (leading zeros
// dropped, any length), finite decimal, else the text.
qv::JsonValue typed_input_value(std::string_view trimmed, std::string_view type);

// Two decimals, trailing zeros and point removed; "" or "-" gives "0".
std::string format_two_decimals(double x);
// x to at most `places` decimals, without trailing zeros ("0" for nothing left).
std::string format_decimals(double x, int places);
// 12.0 -> 12, -3.0 -> -3; anything else unchanged.
std::string trim_point_zero(std::string_view text);
std::string si_unit_of_kind(const qv::ModelPack& pack, std::string_view kind);

// Length in bytes of a Unicode White_Space character at the start of `text`, or 0.
std::size_t white_space_length(std::string_view text);
// Unicode White_Space trimmed at both ends / at the start.
std::string_view trim_white(std::string_view text);
std::string_view trim_white_start(std::string_view text);

}  // namespace desk

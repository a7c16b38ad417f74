// The command reader's picture of the window, read from the window state
// document, and the changes that planned actions make to it.
#pragma once

#include <string>
#include <string_view>

#include "desktop/src/intent/intent_types.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {

// Null gives the empty text, a string its contents, any other value its JSON text.
std::string json_value_text(const qv::JsonValue* value);

IntentState read_intent_state(const qv::JsonValue& document);

// Opens a capability in the picture as the window would: its inputs with
// their worked-example values come from the capability's input form.
void open_in_intent_state(IntentState& state, const std::string& model, const std::string& capability);

// The picture after the window has carried out `action`.
void apply_to_intent_state(IntentState& state, const Action& action);

}  // namespace desk

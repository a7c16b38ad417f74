// Reads one plain-English sentence against the window's state and turns it
// into a plan of window actions with an optional note, or into a reply that
// says why it cannot.
#pragma once

#include <string>
#include <string_view>

#include "desktop/src/intent/intent_types.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {

IntentResult read_intent(std::string_view sentence, const qv::JsonValue& window_state);

// The sentence as the reader's words: normalised, split, numbers parted from
// the units glued to them.
Words sentence_words(std::string_view trimmed);

// The window state document of the home page with nothing open, which a
// run without a window plans against.
qv::JsonValue home_window_state();

}  // namespace desk

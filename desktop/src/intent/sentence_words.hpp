// Which words of a sentence count: fillers and politeness words dropped,
// verbs the application never carries out refused, questions for the
// engine told from commands for the window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "desktop/src/intent/intent_types.hpp"

namespace desk {

// What the command reader understands, shown with several replies.
extern const std::string_view kIntentHelp;

Words strip_fillers(Words words);
MatchResult refused_verb_reply(const Words& words);
bool reads_as_question(const Words& words);
bool any_word_stem_equals(const std::vector<std::string>& texts, std::string_view name);

}  // namespace desk

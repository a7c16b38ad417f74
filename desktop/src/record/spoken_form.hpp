// The spoken form of a narration text: written forms replaced by the forms
// the text-to-speech program should say ('5km' is spoken '5 kilometres').
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desk {

// Pairs are tried in their order at each place a word may start; the first
// whose written form matches a whole word (or follows a number) wins.
std::string apply_pronunciations(const std::vector<std::pair<std::string, std::string>>& pairs, std::string_view text);

// "no text-to-speech program".
const char* no_speech_program_reason();

}  // namespace desk

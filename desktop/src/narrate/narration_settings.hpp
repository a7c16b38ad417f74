// How a script's narration is spoken: the text-to-speech command (piper with
// a voice, or the user's own command), the clip cache, pronunciations, the
// pause after each clip and the loudness of the finished sound track.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "desktop/src/app/data.hpp"
#include "qv-engine/src/text/json.hpp"

namespace desk {

struct NarrationSettings {
    std::string voice_name;
    // (written, spoken), longest written form first.
    std::vector<std::pair<std::string, std::string>> pronunciations;
    // The program, then its arguments; "{wav}" stands for one clip's file.
    std::optional<std::vector<std::string>> command;
    // Why there is no command, when piper was looked for and not usable.
    std::optional<std::string> unspoken_reason;
    std::optional<std::filesystem::path> cache;
    std::optional<float> loudness;  // LUFS; none: the sound is not normalised
    float pad = 0.0f;               // seconds of silence after each clip
    // A script or course file named the program ("command" or "piper"), or
    // the cache folder; the user's own settings (the environment) are not.
    bool command_from_file = false;
    bool cache_from_file = false;
    // Why the program may not run: a file named it and the command line did
    // not allow it.
    std::optional<std::string> command_refused;
    // The folder a cache named in a file must stay in, links followed.
    std::optional<std::filesystem::path> cache_inside;
};

// What the person running the program allows a file's settings: a program
// named in the file runs only with --allow-commands; a cache named in it
// stays inside `out`. `origin` names the file's kind ("script", "course").
void confine_narration(NarrationSettings& settings, bool allow_commands, const std::filesystem::path& out,
                       std::string_view origin);

// `narration` is absent when the script has none. Relative file names are
// resolved against `base`. Fails only for a malformed object or value.
std::variant<NarrationSettings, std::string> read_narration_settings(const qv::JsonValue* narration,
                                                                     const std::filesystem::path& base,
                                                                     const EnvLookup& env = process_env);
inline NarrationSettings clone_narration_settings(const NarrationSettings& settings) { return settings; }

// A text beginning with "/" is the path itself; any other is one more
// component of `base`.
std::filesystem::path resolve_script_path(const std::filesystem::path& base, std::string_view text);
std::variant<std::vector<std::pair<std::string, std::string>>, std::string> read_pronunciation_list(
    const qv::JsonValue& value);
// 'voices/en_GB-alan-medium.onnx' gives 'en_GB-alan-medium'.
std::string voice_name_from_path(const std::filesystem::path& path);

}  // namespace desk

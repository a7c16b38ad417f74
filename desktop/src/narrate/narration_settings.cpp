/*
 * Turns a script's narration object and the environment into one settings value, or into an error
 * text for a malformed entry. Values in the script win over environment variables, and flags
 * record which of the program and cache came from the file. An explicit command ends the search;
 * otherwise a piper command is put together from a program and a voice. Failing to find those is
 * not an error: the settings come back without a command and with the reason. confine_narration
 * must run on the result before use, since it reads those flags to apply the caller's limits.
 */
#include "desktop/src/narrate/narration_settings.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "desktop/src/app/file_read.hpp"
#include "qv-engine/src/platform/process.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace desk {

namespace {

constexpr const char* kCommandIsAList = "\"command\" is a list: the program and its arguments, with {wav} for the file";

using qv::JsonKind;
using qv::JsonValue;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// A missing key, a value of another kind and a number too large for a double all give nothing, so
// callers that must tell them apart have to look at the value themselves.
std::optional<double> finite_number(const JsonValue* v) {
    if (!v || v->kind != JsonKind::Number) return std::nullopt;
    std::optional<double> x = qv::json_number_f64(*v);
    if (!x || !std::isfinite(*x)) return std::nullopt;
    return x;
}

// A value of the wrong kind is treated like a missing key, so the caller goes on to its fallback.
const JsonValue* text_value(const JsonValue& object, std::string_view key) {
    const JsonValue* v = qv::json_get(object, key);
    return v && v->kind == JsonKind::String ? v : nullptr;
}

// Shortest decimal that reads back to the same double, never in exponent
// form: 1 gives "1", 0.667 gives "0.667".
std::string plain_number(double x) {
    // Room for any finite double in fixed form: the largest has 309 digits, and the smallest,
    // 5e-324, takes 326 characters.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Only asks whether the path's status can be read. A folder passes too, and nothing is said about
// whether a program may be run.
bool can_examine(const std::filesystem::path& path) {
    std::error_code ec;
    (void)std::filesystem::status(path, ec);
    return !ec;
}

std::variant<Pairs, std::string> read_pronunciation_file(const std::filesystem::path& path) {
    std::string text, error;
    if (!read_capped_file(path, kMaxTextFileBytes, text, error)) return "could not read " + path_text(path) + ": " + error;
    qv::JsonParseResult parsed = qv::json_parse(text);
    if (parsed.error) return path_text(path) + ": " + qv::json_error_text(*parsed.error);
    return read_pronunciation_list(parsed.value);
}

const char kNoProgram[] =
    "no text-to-speech program was found (\"piper\" in the script's narration, QARVEN_PIPER, or piper on the PATH)";
const char kNoVoice[] = "no voice is given (\"voice\" in the script's narration, or QARVEN_PIPER_VOICE)";

// The piper form: a command when the program and the voice can be found,
// otherwise the reason why not.
void read_piper(const JsonValue& o, const std::filesystem::path& base, const EnvLookup& env, NarrationSettings& out) {
    std::optional<std::filesystem::path> program, voice;
    const JsonValue* named = text_value(o, "piper");
    // A path in the script is taken relative to the script's base, while one from the environment
    // is used as it stands. A "piper" entry that is not text falls through to the environment.
    if (named) program = resolve_script_path(base, named->text);
    else if (std::optional<std::string> p = env("QARVEN_PIPER")) program = *p;
    if (const JsonValue* v = text_value(o, "voice")) voice = resolve_script_path(base, v->text);
    else if (std::optional<std::string> v = env("QARVEN_PIPER_VOICE")) voice = *v;

    if (!program) {
        // Asked as a speech program is run (PATH, HOME and the locale only),
        // and only for a few seconds: a piper that hangs must not hold the run.
        const double limit = qv::probe_seconds();
        // Only this bare name is tried by running it; a program given by path is merely looked up.
        // Any exit within the limit counts as found, whatever its status.
        auto probe = qv::run_captured("piper", {"--help"}, std::nullopt, limit, qv::minimal_environment());
        if (std::holds_alternative<qv::SpawnError>(probe)) {
            out.unspoken_reason = kNoProgram;
            return;
        }
        if (std::get<qv::CapturedRun>(probe).done.timed_out) {
            out.unspoken_reason = "the Piper program piper (on the PATH) did not answer \"--help\" within " +
                                  plain_number(limit) + " s";
            return;
        }
        // The bare name is kept, so the PATH is searched again when the command runs.
        program = "piper";
    } else if (!can_examine(*program)) {
        out.unspoken_reason = "the Piper program " + path_text(*program) + " is not there";
        return;
    }
    // The program is settled before the voice, so when both are missing the reason names the
    // program.
    if (!voice) {
        out.unspoken_reason = kNoVoice;
        return;
    }
    if (!can_examine(*voice)) {
        out.unspoken_reason = "the voice " + path_text(*voice) + " is not there";
        return;
    }
    std::vector<std::string> command = {path_text(*program), "--model", path_text(*voice), "--output_file", "{wav}",
                                        "--quiet"};
    // Each key is also the option's name: "length_scale": 1.1 adds "--length_scale" and "1.1". A
    // key that is missing or not a finite number adds nothing, which leaves that option unset.
    for (const char* key : {"length_scale", "noise_scale", "noise_w", "speaker", "sentence_silence"}) {
        if (std::optional<double> x = finite_number(qv::json_get(o, key))) {
            command.push_back(std::string("--") + key);
            command.push_back(plain_number(*x));
        }
    }
    out.command = std::move(command);
    // Only a program named in the script sets this. A voice or a scale from the script, used with
    // a program from the environment or the PATH, does not.
    out.command_from_file = named != nullptr;
    const JsonValue* name = text_value(o, "voice_name");
    out.voice_name = name ? name->text : voice_name_from_path(*voice);
}

}  // namespace

std::filesystem::path resolve_script_path(const std::filesystem::path& base, std::string_view text) {
    if (!text.empty() && text.front() == '/') return std::filesystem::path(text);
    // Joined as text with a single slash: "lessons" and "a.onnx" give "lessons/a.onnx", and an
    // empty base gives the text alone. Any ".." in the text is kept.
    std::string joined = base.native();
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += text;
    return joined;
}

std::variant<Pairs, std::string> read_pronunciation_list(const JsonValue& value) {
    Pairs pairs;
    if (value.kind == JsonKind::Array) {
        for (const JsonValue& entry : value.items) {
            // One malformed entry fails the whole list; nothing is skipped silently in this form.
            bool two_texts = entry.kind == JsonKind::Array && entry.items.size() == 2 &&
                             entry.items[0].kind == JsonKind::String && entry.items[1].kind == JsonKind::String;
            if (!two_texts) return std::string("each entry is [\"written\", \"spoken\"]");
            pairs.emplace_back(entry.items[0].text, entry.items[1].text);
        }
    } else if (value.kind == JsonKind::Object) {
        for (const qv::JsonMember& m : value.members) {
            // Keys starting with an underscore are passed over before their value is looked at, so
            // they can hold notes of any kind.
            if (!m.key.empty() && m.key.front() == '_') continue;
            if (m.value.kind != JsonKind::String) return "\"" + m.key + "\": the spoken form is text";
            pairs.emplace_back(m.key, m.value.text);
        }
    } else {
        return std::string("a pronunciation list is an object {\"written\": \"spoken\"}");
    }
    // An empty written form would match at every place in a text, so such pairs are dropped from
    // both forms of the list.
    std::erase_if(pairs, [](const auto& p) { return p.first.empty(); });
    // Longest written form first, so that the longest match at a place wins.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        // Length is counted in characters, so accented letters do not rank a word higher. Equal
        // lengths are ordered by their bytes, which puts "cat" before "dog" wherever they stood in
        // the file; entries with the same written form keep their order.
        std::size_t la = qv::utf8_length(a.first), lb = qv::utf8_length(b.first);
        return la != lb ? la > lb : a.first < b.first;
    });
    return pairs;
}

std::string voice_name_from_path(const std::filesystem::path& path) {
    std::filesystem::path name = path.filename();
    if (name.empty() || name == "." || name == "..") return {};
    // stem() removes one extension and the loop any ".onnx" left: "alan.onnx.json" becomes
    // "alan.onnx", then "alan". A name that is only ".onnx" is kept whole, so the label does not
    // become empty.
    std::string label = path_text(name.stem());
    while (label.size() > 5 && label.ends_with(".onnx")) label.resize(label.size() - 5);
    return label;
}

void confine_narration(NarrationSettings& settings, bool allow_commands, const std::filesystem::path& out,
                       std::string_view origin) {
    // The refusal is only recorded; the command itself stays in the settings. Code that starts the
    // program must therefore look at command_refused first. A program from the environment or the
    // PATH needs no permission.
    if (settings.command && !settings.command->empty() && settings.command_from_file && !allow_commands) {
        settings.command_refused = "the narration's program \"" + settings.command->front() + "\" is named in the " +
                                   std::string(origin) +
                                   ": it runs only when --allow-commands is given on the command line";
    }
    // Sets the boundary without comparing the cache path to it; that is left to the code that
    // opens the cache.
    if (settings.cache_from_file) settings.cache_inside = out;
}

std::variant<NarrationSettings, std::string> read_narration_settings(const JsonValue* narration,
                                                                     const std::filesystem::path& base,
                                                                     const EnvLookup& env) {
    // Static, because o below is a reference to it when the script has no narration. Every lookup
    // then misses, and the defaults and the environment decide.
    static const JsonValue kEmpty = qv::json_object();
    if (narration && narration->kind != JsonKind::Object)
        return std::string("\"narration\" is an object: {\"piper\": ..., \"voice\": ..., \"pronunciations\": ...}");
    const JsonValue& o = narration ? *narration : kEmpty;
    NarrationSettings out;
    out.pad = 0.45f;
    out.loudness = -16.0f;

    if (const JsonValue* pad = qv::json_get(o, "pad")) {
        std::optional<double> x = finite_number(pad);
        // Both ends are allowed. An explicit null is refused here, whereas for the loudness it has
        // a meaning.
        if (!x || *x < 0.0 || *x > 5.0) return std::string("\"pad\" is 0 to 5 seconds");
        out.pad = static_cast<float>(*x);
    }
    if (const JsonValue* loudness = qv::json_get(o, "loudness")) {
        std::optional<double> x = finite_number(loudness);
        // Null and false turn normalising off, true is an error, and a missing key keeps the
        // default of -16.
        if (loudness->kind == JsonKind::Null || (loudness->kind == JsonKind::Bool && !loudness->boolean)) {
            out.loudness.reset();
        } else if (x && *x >= -40.0 && *x <= -5.0) {
            out.loudness = static_cast<float>(*x);
        } else {
            return std::string("\"loudness\" is -40 to -5 LUFS, or false");
        }
    }

    std::variant<Pairs, std::string> pairs = Pairs{};
    // A pronunciation file wins, and a list written in the script is then not read at all. With
    // neither, the empty list set above stands.
    if (const JsonValue* file = text_value(o, "pronunciations")) {
        pairs = read_pronunciation_file(resolve_script_path(base, file->text));
    } else if (const JsonValue* list = qv::json_get(o, "pronunciation")) {
        pairs = read_pronunciation_list(*list);
    }
    if (auto* error = std::get_if<std::string>(&pairs)) return *error;
    out.pronunciations = std::get<Pairs>(std::move(pairs));

    // A cache from the environment leaves the flag unset, so confine_narration does not bind it to
    // the output folder.
    if (const JsonValue* cache = text_value(o, "cache")) {
        out.cache = resolve_script_path(base, cache->text);
        out.cache_from_file = true;
    } else if (std::optional<std::string> cache = env("QARVEN_TTS_CACHE")) out.cache = *cache;

    const JsonValue* command = qv::json_get(o, "command");
    // A command written as one text (or any other value) would otherwise be
    // passed over and the video made silent. Null stands for no command, so
    // that a lesson can drop the command of its course's defaults.
    if (command && command->kind != JsonKind::Array && command->kind != JsonKind::Null)
        return std::string(kCommandIsAList);
    if (command && command->kind == JsonKind::Array) {
        std::vector<std::string> texts;
        // Items that are not text are left out, and a list with no text in it fails like a value
        // that is no list.
        for (const JsonValue& item : command->items)
            if (item.kind == JsonKind::String) texts.push_back(item.text);
        if (texts.empty()) return std::string(kCommandIsAList);
        const JsonValue* name = text_value(o, "voice_name");
        // Without a given name the program itself serves as the voice's label.
        out.voice_name = name ? name->text : texts.front();
        out.command = std::move(texts);
        out.command_from_file = true;
        // Returns before piper is considered, so its keys have no effect beside a command and no
        // probe is run.
        return out;
    }
    read_piper(o, base, env, out);
    return out;
}

}  // namespace desk

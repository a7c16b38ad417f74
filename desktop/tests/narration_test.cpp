// Narration settings: the object's checks, pronunciation lists, the user's
// own command, and the piper command with its voice.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>

#include "desktop/src/narrate/narration_settings.hpp"
#include "desktop/tests/child_process.hpp"

namespace desk {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// An environment of the given variables only.
EnvLookup env_of(std::map<std::string, std::string> vars) {
    // The map is captured by value, so the lookup stays usable after the caller's map is gone. A
    // name that is not in it gives nullopt, which differs from a variable set to empty text.
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// The JSON itself must parse, or the test fails here. What comes back is either the settings or
// the message refusing them. Relative paths in the JSON are joined to base.
std::variant<NarrationSettings, std::string> read(const char* json, const std::filesystem::path& base = "/work/demo",
                                                  std::map<std::string, std::string> env = {}) {
    qv::JsonParseResult parsed = qv::json_parse(json);
    EXPECT_FALSE(parsed.error) << json;
    return read_narration_settings(&parsed.value, base, env_of(std::move(env)));
}

// Accepted settings give a fixed text instead of an exception, so a case that should have been
// refused shows up as an ordinary mismatch beside its JSON.
std::string error_of(const char* json) {
    std::variant<NarrationSettings, std::string> r = read(json);
    return std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : "(no error)";
}

// A refusal is recorded as a failure with its message, but the test goes on with default settings,
// so the expectations after it still run.
NarrationSettings settings_of(const char* json, const std::filesystem::path& base = "/work/demo",
                              std::map<std::string, std::string> env = {}) {
    std::variant<NarrationSettings, std::string> r = read(json, base, std::move(env));
    if (const auto* e = std::get_if<std::string>(&r)) ADD_FAILURE() << json << ": " << *e;
    return std::holds_alternative<NarrationSettings>(r) ? std::get<NarrationSettings>(r) : NarrationSettings{};
}

// Most cases name no program at all. That is no error in itself but a reason kept in the settings,
// so the message compared here comes from the malformed value alone.
TEST(NarrationSettings, MalformedValuesAreRefused) {
    const char* pad = "\"pad\" is 0 to 5 seconds";
    const char* loud = "\"loudness\" is -40 to -5 LUFS, or false";
    const char* entry = "each entry is [\"written\", \"spoken\"]";
    const char* command = "\"command\" is a list: the program and its arguments, with {wav} for the file";
    // Null is refused for the whole object and for pad, though loudness accepts it. One bad
    // pronunciation entry refuses the whole list, even after a good one. A command of numbers only
    // is refused just as an empty list is.
    const std::pair<const char*, const char*> cases[] = {
        {"null", "\"narration\" is an object: {\"piper\": ..., \"voice\": ..., \"pronunciations\": ...}"},
        {"[]", "\"narration\" is an object: {\"piper\": ..., \"voice\": ..., \"pronunciations\": ...}"},
        {R"({"pad": 5.01})", pad},
        {R"({"pad": -0.1})", pad},
        {R"({"pad": null})", pad},
        {R"({"pad": "0.5"})", pad},
        {R"({"loudness": -4})", loud},
        {R"({"loudness": -41})", loud},
        {R"({"loudness": true})", loud},
        {R"({"loudness": "-16"})", loud},
        {R"({"pronunciation": [["km", "kilometres"], ["km"]]})", entry},
        {R"({"pronunciation": {"km": 5}})", "\"km\": the spoken form is text"},
        {R"({"pronunciation": 42})", "a pronunciation list is an object {\"written\": \"spoken\"}"},
        {R"({"command": []})", command},
        {R"({"command": [1, 2]})", command},
        {R"({"command": "espeak-ng -w {wav} --stdin"})", command},
        {R"({"command": 5})", command},
        {R"({"command": {"program": "tts"}})", command},
    };
    for (const auto& [json, expected] : cases) EXPECT_EQ(error_of(json), expected) << json;
}

TEST(NarrationSettings, BoundsAndDefaults) {
    // This tail closes the object that the loop opens: with pad 0 the text becomes {"pad": 0,
    // "command": ["tts", "{wav}"]}. Both limits are accepted, while 5.01 and -0.1 are refused
    // above.
    const char* own = R"(, "command": ["tts", "{wav}"]})";
    for (std::string pad : {"0", "5"}) EXPECT_EQ(settings_of((R"({"pad": )" + pad + own).c_str()).pad, std::stof(pad));
    EXPECT_EQ(settings_of(R"({"loudness": -40, "command": ["t"]})").loudness, -40.0f);
    EXPECT_EQ(settings_of(R"({"loudness": -5, "command": ["t"]})").loudness, -5.0f);
    // False and null both leave loudness empty, which differs from leaving the key out: that gives
    // -16.
    EXPECT_FALSE(settings_of(R"({"loudness": false, "command": ["t"]})").loudness);
    EXPECT_FALSE(settings_of(R"({"loudness": null, "command": ["t"]})").loudness);
    NarrationSettings d = settings_of(R"({"command": ["t"]})");
    EXPECT_EQ(d.pad, 0.45f);
    EXPECT_EQ(d.loudness, -16.0f);
    EXPECT_FALSE(d.cache);
    // The environment's cache folder serves only when the settings name none. A folder they do
    // name wins over it and is joined to the base, so "clips" under "/b" becomes "/b/clips".
    EXPECT_EQ(settings_of(R"({"command": ["t"]})", "/b", {{"QARVEN_TTS_CACHE", "/c"}}).cache, "/c");
    EXPECT_EQ(settings_of(R"({"command": ["t"], "cache": "clips"})", "/b", {{"QARVEN_TTS_CACHE", "/c"}}).cache,
              "/b/clips");
}

TEST(NarrationSettings, PronunciationsLongestFirst) {
    NarrationSettings s = settings_of(
        R"({"command": ["t"], "pronunciation": {"St": "Street", "_note": "x", "ab": "1", "St.": "Saint", "aa": "2", "": "none", "é": "e"}})");
    // Longer written forms come first, so "St." is met before the "St" it begins with. Equal
    // lengths go in byte order, "aa" before "ab", and "é" comes last. The "_note" and empty keys
    // are left out.
    EXPECT_EQ(s.pronunciations,
              (Pairs{{"St.", "Saint"}, {"St", "Street"}, {"aa", "2"}, {"ab", "1"}, {"é", "e"}}));

    test::TempDir dir;
    // Each temporary stream closes at the end of its statement, so the file is complete on disk
    // before the settings are read.
    std::ofstream(dir.path / "words.json") << R"([["km", "kilometres"]])";
    std::ofstream(dir.path / "broken.json") << "{";
    std::string base = dir.path.string();
    // When both keys are given, the list from the file replaces the inline one: "x" does not
    // appear in the result.
    NarrationSettings from_file =
        settings_of(R"({"command": ["t"], "pronunciations": "words.json", "pronunciation": {"x": "y"}})", base);
    EXPECT_EQ(from_file.pronunciations, (Pairs{{"km", "kilometres"}}));
    // Asking for the string alternative throws if the settings were accepted, so an unexpected
    // success fails the test too.
    auto error = [&](const char* json) { return std::get<std::string>(read(json, base)); };
    // Only the start of the message is compared, the part naming the full path. The detail after
    // the colon is left open.
    EXPECT_TRUE(error(R"({"pronunciations": "missing.json"})").starts_with("could not read " + base + "/missing.json: "));
    EXPECT_TRUE(error(R"({"pronunciations": "broken.json"})").starts_with(base + "/broken.json: "));
}

TEST(NarrationSettings, OwnCommand) {
    // The number 5 is dropped from the command while the texts keep their order, and {wav} stays
    // unfilled at this stage. The voice file plays no part: the voice is named after the program
    // unless voice_name is given.
    NarrationSettings s = settings_of(R"({"command": ["tts", 5, "--out", "{wav}"], "voice": "ignored.onnx"})");
    EXPECT_EQ(s.command, (std::vector<std::string>{"tts", "--out", "{wav}"}));
    EXPECT_EQ(s.voice_name, "tts");
    EXPECT_FALSE(s.unspoken_reason);
    EXPECT_EQ(settings_of(R"({"command": ["tts"], "voice_name": "Ann"})").voice_name, "Ann");
}

TEST(NarrationSettings, PiperCommandAndReasons) {
    test::TempDir dir;
    // Empty files are enough here, because a piper given by its path is accepted once the file
    // exists, without having to answer.
    std::ofstream(dir.path / "piper") << "";
    std::filesystem::create_directory(dir.path / "voices");
    std::ofstream(dir.path / "voices" / "en_GB-alan-medium.onnx") << "";
    std::string base = dir.path.string();

    NarrationSettings s = settings_of(
        R"({"piper": "piper", "voice": "voices/en_GB-alan-medium.onnx", "length_scale": 1, "noise_w": "0.8",
            "speaker": 0, "sentence_silence": 0.2})",
        base);
    // Relative paths are joined to the base. Speaker 0 is passed on, so zero does not count as
    // unset, and 1 is written without decimals. The noise_w value is text rather than a number, so
    // it adds no argument.
    EXPECT_EQ(s.command, (std::vector<std::string>{base + "/piper", "--model", base + "/voices/en_GB-alan-medium.onnx",
                                                   "--output_file", "{wav}", "--quiet", "--length_scale", "1",
                                                   "--speaker", "0", "--sentence_silence", "0.2"}));
    EXPECT_EQ(s.voice_name, "en_GB-alan-medium");

    NarrationSettings from_env = settings_of(
        "{}", base, {{"QARVEN_PIPER", base + "/piper"}, {"QARVEN_PIPER_VOICE", base + "/voices/en_GB-alan-medium.onnx"}});
    // The command must be present before front() is read through the optional below.
    ASSERT_TRUE(from_env.command);
    EXPECT_EQ(from_env.command->front(), base + "/piper");

    // The voice file is missing too, yet the reason speaks of the program, which is therefore
    // checked first. A missing program is not a refusal: the settings come back without a command.
    NarrationSettings no_program = settings_of(R"({"piper": "/nowhere/piper", "voice": "v.onnx"})", base);
    EXPECT_FALSE(no_program.command);
    EXPECT_EQ(no_program.unspoken_reason, "the Piper program /nowhere/piper is not there");
    // A null command (a lesson dropping its course's) leaves the piper form.
    NarrationSettings no_voice = settings_of(R"({"piper": "piper", "command": null})", base);
    EXPECT_EQ(no_voice.unspoken_reason, "no voice is given (\"voice\" in the script's narration, or QARVEN_PIPER_VOICE)");
    NarrationSettings missing_voice = settings_of(R"({"piper": "piper", "voice": "/opt/v/en.onnx"})", base);
    EXPECT_EQ(missing_voice.unspoken_reason, "the voice /opt/v/en.onnx is not there");
    EXPECT_EQ(missing_voice.voice_name, "");
}

// The piper on the PATH is asked for "--help" as a speech program runs
// (PATH, HOME and the locale only), and only for the probe's time limit.
TEST(NarrationSettings, ThePiperOnThePathIsAskedBrieflyWithAFewVariables) {
    // a probe that answers has all the time a busy machine needs
    test::ProgramsOnPath programs(20.0);
    const std::filesystem::path seen = programs.dir.path / "env.txt";
    programs.add("piper", "env > '" + seen.string() + "'\n");
    ::setenv("QARVEN_TEST_SECRET", "s3cret", 1);
    // The lookup has no QARVEN_PIPER, so the program can come only from the PATH.
    NarrationSettings found = settings_of("{}", "/work/demo", {{"QARVEN_PIPER_VOICE", "/nowhere/v.onnx"}});
    ::unsetenv("QARVEN_TEST_SECRET");
    EXPECT_EQ(found.unspoken_reason, "the voice /nowhere/v.onnx is not there");  // piper itself was found
    const std::string env = test::slurp(seen);
    // Finding PATH shows that the file was really written; without this, an empty file would
    // satisfy the next check as well.
    EXPECT_NE(env.find("PATH="), std::string::npos) << env;
    EXPECT_EQ(env.find("QARVEN_TEST_SECRET"), std::string::npos) << env;

    // With exec, sleep takes over the shell's own process, so stopping that process leaves no
    // sleeping child behind.
    programs.add("piper", "exec sleep 30\n");
    ::setenv("QARVEN_PROBE_TIMEOUT", "0.3", 1);
    const auto t0 = std::chrono::steady_clock::now();
    NarrationSettings stalled = settings_of("{}", "/work/demo", {{"QARVEN_PIPER_VOICE", "/nowhere/v.onnx"}});
    // well inside the stand-in's 30 s, however busy the machine
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 15.0);
    EXPECT_FALSE(stalled.command);
    // The voice is missing here as well, but a program that does not answer is reported first,
    // with the limit as it was set.
    EXPECT_EQ(stalled.unspoken_reason, "the Piper program piper (on the PATH) did not answer \"--help\" within 0.3 s");
}

// A trailing slash on the base is not doubled, an empty base leaves the path relative, and an
// absolute path ignores the base.
TEST(NarrationSettings, PathsAndVoiceNames) {
    EXPECT_EQ(resolve_script_path("/work/demo", "voices/en.onnx"), "/work/demo/voices/en.onnx");
    EXPECT_EQ(resolve_script_path("/work/demo/", "v.onnx"), "/work/demo/v.onnx");
    EXPECT_EQ(resolve_script_path("", "v.onnx"), "v.onnx");
    EXPECT_EQ(resolve_script_path("/work/demo", "/opt/v/en.onnx"), "/opt/v/en.onnx");
    // The extension is removed repeatedly, so "x.onnx.onnx" becomes "x". A name that is only
    // ".onnx" has no extension to lose and stays whole, while paths ending in ".." or "/" give no
    // name.
    const std::pair<const char*, const char*> names[] = {
        {"voices/en_GB-alan-medium.onnx", "en_GB-alan-medium"}, {"x.onnx.onnx", "x"}, {".onnx", ".onnx"},
        {"a/..", ""}, {"/", ""}, {"voice.bin", "voice"}};
    for (const auto& [path, label] : names) EXPECT_EQ(voice_name_from_path(path), label) << path;
}

}  // namespace
}  // namespace desk

// Script files: the list and object forms, the settings and their errors,
// comments and step numbers.
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/src/automation/out_path.hpp"
#include "desktop/src/automation/script.hpp"
#include "desktop/tests/child_process.hpp"

namespace desk {
namespace {

// Hands back the message held by the variant, or the sentinel "(no error)" when the text parses. A
// script that is accepted by surprise then shows as a plain string mismatch beside its text, with
// no exception from std::get to cut the table loop short.
std::string error_of(std::string_view text) {
    std::variant<Script, std::string> r = parse_script(text);
    if (const auto* e = std::get_if<std::string>(&r)) return *e;
    return "(no error)";
}

// ADD_FAILURE marks the test failed but does not stop it, so a rejected text still yields a
// default Script. Callers therefore ASSERT on an optional or a list size before they dereference
// or index it.
Script script_of(std::string_view text) {
    std::variant<Script, std::string> r = parse_script(text);
    if (const auto* e = std::get_if<std::string>(&r)) ADD_FAILURE() << text << ": " << *e;
    return std::holds_alternative<Script>(r) ? std::get<Script>(std::move(r)) : Script{};
}

TEST(Script, ErrorsNameTheFault) {
    // Whole messages are compared, so rewording one means editing its rows here. The step number
    // in a message is the entry's place in the file's list, comments included: in ["home", "  # a
    // note", 5] the fault is reported at step 3, although the bad entry would be only the second
    // action.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"steps": "home"})", "the script has no \"steps\" list"},
        {R"({"size": "1600x1000"})", "the script has no \"steps\" list"},
        {R"({"scale": 9})", "\"scale\" is a number from 0.5 to 4 (1.5 draws the interface half as large again)"},
        {R"({"scale": "1.5", "steps": []})",
         "\"scale\" is a number from 0.5 to 4 (1.5 draws the interface half as large again)"},
        {R"({"scale": 0.25, "steps": []})",
         "\"scale\" is a number from 0.5 to 4 (1.5 draws the interface half as large again)"},
        {R"({"scale": null, "steps": []})",
         "\"scale\" is a number from 0.5 to 4 (1.5 draws the interface half as large again)"},
        {R"(["home", "  # a note", 5])", "step 3: an action is a string or an object {\"action\": ...}"},
        {R"(["", "home"])", "step 1: empty action"},
        {R"({"steps": ["home", {"action": "wait", "ms": 700000}]})", "step 2: wait at most 600000 ms"},
        {R"({"size": "600x400", "steps": []})", "600x400: the window is between 640x480 and 7680x4320"},
        {R"({"theme": "blue", "steps": []})", "\"blue\": use dark, light or toggle"},
        {R"({"record": {"fps": 200}, "steps": []})", "\"200\": frames a second, 1 to 120"},
        {R"({"record": null, "steps": []})", "\"record\" is a file name or {\"file\": ..., \"fps\": ...}"},
        {R"({"record": 5, "steps": []})", "\"record\" is a file name or {\"file\": ..., \"fps\": ...}"},
        // The settings come in a fixed order: size before scale, scale before steps.
        {R"({"scale": 9, "size": "1x1", "steps": 3})", "1x1: the window is between 640x480 and 7680x4320"},
        {"42", "a script is a list of actions or an object with \"steps\""},
        {"\"home\"", "a script is a list of actions or an object with \"steps\""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(error_of(text), expected) << text;
    // Just the opening words are fixed, since what follows depends on the JSON fault. An empty
    // text lands here too and is not read as a script without steps. Unquoted home is bad JSON,
    // while the quoted "home" in the table is good JSON of the wrong shape and gets another
    // message.
    for (const char* not_json : {R"(["home",])", "home", ""})
        EXPECT_TRUE(error_of(not_json).starts_with("the script is not valid JSON: ")) << not_json;
    EXPECT_NE(error_of("[\n  \"home\",\n]").find("line 3"), std::string::npos) << error_of("[\n  \"home\",\n]");
}

TEST(Script, StepsAndCommentsInFileOrder) {
    for (const char* empty : {"[]", R"({"steps": []})"}) {
        Script s = script_of(empty);
        EXPECT_TRUE(s.steps.empty());
        // Settings that are absent stay unset instead of taking defaults here, so later code can
        // tell "not given" from a given value.
        EXPECT_FALSE(s.record || s.size || s.scale || s.theme || s.renderer || s.narration);
    }
    // Six entries become four steps: both "#" strings are dropped, the second despite its leading
    // blanks. The unknown key "other" raises no error.
    Script s = script_of(R"({"steps": [
        "# opening",
        "open geospatial_analytics/geo_geodesic_destination",
        {"action": "set", "input": "distance", "value": "250", "unit": "km", "hold": 2.5},
        "   #   comment after blanks",
        {"action": "screenshot", "file": "shot.png", "region": "answer", "wait": false},
        {"action": "ask", "question": "x", "wait": false}
    ], "other": 1})");
    // An object action is flattened to the words of the string form, so the "set" object reads
    // "set distance 250 km". Its hold and wait are missing from that text and have to be checked
    // on the steps themselves.
    EXPECT_EQ(script_step_texts(s), (std::vector<std::string>{"open geospatial_analytics/geo_geodesic_destination",
                                                              "set distance 250 km", "screenshot shot.png answer",
                                                              "ask x"}));
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[1].hold, 2.5f);
    EXPECT_FALSE(s.steps[0].hold);
    // "wait": false has no effect on a screenshot, which still waits, but it is honoured for ask
    // in the next step.
    EXPECT_TRUE(s.steps[2].wait);
    EXPECT_FALSE(s.steps[3].wait);
}

TEST(Script, Settings) {
    // Scale 4 is the inclusive upper bound. The renderer keeps its letter case where the theme
    // loses it, and narration is held as raw JSON, so a member such as "pad" survives and is
    // written back in compact form.
    Script s = script_of(R"({"size": "1600x1000", "theme": "Dark ", "renderer": "GLOW", "scale": 4,
                             "narration": {"voice": "v.onnx", "pad": [1]}, "steps": []})");
    ASSERT_TRUE(s.size);
    EXPECT_EQ(s.size->width, 1600.0f);
    EXPECT_EQ(s.size->height, 1000.0f);
    EXPECT_EQ(s.theme, "dark ");  // lower case, not trimmed
    EXPECT_EQ(s.renderer, "GLOW");
    EXPECT_EQ(s.scale, 4.0f);
    ASSERT_TRUE(s.narration);
    EXPECT_EQ(qv::json_write(*s.narration), R"({"voice":"v.onnx","pad":[1]})");

    // A size, theme or renderer of the wrong JSON type is skipped silently. Scale is stricter: a
    // null there is an error, as the table of faults shows.
    Script ignored = script_of(R"({"size": 1600, "theme": 1, "renderer": null, "steps": []})");
    EXPECT_FALSE(ignored.size || ignored.theme || ignored.renderer);

    // A bare string is the short form of the record object: it sets the file and leaves the other
    // members at the defaults checked below.
    Script file = script_of(R"({"record": "talk.mp4", "steps": []})");
    ASSERT_TRUE(file.record);
    EXPECT_EQ(file.record->file, "talk.mp4");
    EXPECT_EQ(file.record->fps, 30u);
    EXPECT_EQ(file.record->hold, 1.2f);
    EXPECT_TRUE(file.record->pointer);
    EXPECT_FALSE(file.record->frames);

    // A negative hold is raised to 0, whereas an fps out of range rejects the whole script.
    Script object = script_of(
        R"({"record": {"file": "a.mp4", "fps": 24, "hold": -3, "pointer": false, "frames": true}, "steps": []})");
    ASSERT_TRUE(object.record);
    EXPECT_EQ(object.record->file, "a.mp4");
    EXPECT_EQ(object.record->fps, 24u);
    EXPECT_EQ(object.record->hold, 0.0f);
    EXPECT_FALSE(object.record->pointer);
    EXPECT_TRUE(object.record->frames);

    // Hold is capped at 600. Wrongly typed members fall back one by one: the number given as file
    // leaves the name empty, and the string given as pointer leaves it on.
    Script clamped = script_of(R"({"record": {"hold": 1000, "file": 7, "pointer": "no"}, "steps": []})");
    ASSERT_TRUE(clamped.record);
    EXPECT_EQ(clamped.record->hold, 600.0f);
    EXPECT_EQ(clamped.record->file, "");
    EXPECT_TRUE(clamped.record->pointer);
}

TEST(OutPath, NamesStayInsideTheOutputFolder) {
    const char* leaves = " leaves the output folder: give a name inside --out, without a leading / or \"..\"";
    // Only a path component that is exactly ".." is refused, so "..x/y.." passes as ordinary
    // names. "a/.." is refused although it would lead back to the output folder itself. Accepted
    // names are joined as written, which is why "./" remains in the result.
    const std::pair<const char*, std::string> cases[] = {
        {"shot.png", "out/shot.png"},
        {"figs/a b.png", "out/figs/a b.png"},
        {"./x.json", "out/./x.json"},
        {"..x/y..", "out/..x/y.."},
        {"/etc/passwd", std::string("error: \"/etc/passwd\"") + leaves},
        {"../x.png", std::string("error: \"../x.png\"") + leaves},
        {"a/../../x.png", std::string("error: \"a/../../x.png\"") + leaves},
        {"a/..", std::string("error: \"a/..\"") + leaves},
        {"", "error: give a file name"},
    };
    for (const auto& [file, expected] : cases) {
        std::variant<std::filesystem::path, std::string> r = resolve_out_path("out", file);
        // The "error: " prefix keeps the two alternatives apart, so a returned path can't pass for
        // a message with the same text.
        std::string got = std::holds_alternative<std::string>(r) ? "error: " + std::get<std::string>(r)
                                                                  : std::get<std::filesystem::path>(r).string();
        EXPECT_EQ(got, expected) << file;
    }
    // The explicit length 3 keeps the NUL inside the view; built from the bare literal it would
    // end after "a". File calls that take C strings would stop at that NUL and open another name.
    EXPECT_TRUE(std::holds_alternative<std::string>(resolve_out_path("out", std::string_view("a\0b", 3))));
}

TEST(OutPath, FilesAreReplacedWhole) {
    test::TempDir dir;
    std::filesystem::path file = dir.path / "state.json";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is replaced.
    std::ofstream(file) << "old";
    // The result is an optional error text, so empty means success.
    ASSERT_FALSE(write_text_whole(file, "{\"new\":1}"));
    EXPECT_EQ(test::slurp(file), "{\"new\":1}");
    // A writer that fails leaves the old file and no temporary beside it.
    std::optional<std::string> failed = write_file_whole(file, [](const std::filesystem::path& temp) {
        // The callback writes to the path it is handed, not to the target, so a half-written text
        // never shows under the real name.
        std::ofstream(temp) << "half";
        return std::optional<std::string>("disk full");
    });
    EXPECT_EQ(failed, "disk full");
    EXPECT_EQ(test::slurp(file), "{\"new\":1}");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1);
    // The parent folder "no" doesn't exist and is not created for the caller. The message names
    // the requested target, and its tail is left open because the reason follows the colon.
    std::optional<std::string> missing = write_text_whole(dir.path / "no" / "such.json", "x");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->starts_with("could not write " + (dir.path / "no" / "such.json").string() + ": ")) << *missing;
}

}  // namespace
}  // namespace desk

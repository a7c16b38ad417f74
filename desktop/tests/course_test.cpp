// Courses: the course file's errors and exit statuses, which lessons run,
// and the lesson helpers (slugs, descriptions, merged settings).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "desktop/src/record/course.hpp"
#include "desktop/tests/child_process.hpp"
#include "qv-engine/src/text/json_pretty.hpp"

namespace desk {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(Lessons, SlugsDescriptionsAndMergedSettings) {
    // Letters are lowered, underscores and digits stay, and each run of other characters becomes
    // one hyphen, with none left at either end. The two UTF-8 bytes of "ö" are such a run, hence
    // "h-he". An id with nothing left falls back to "lesson".
    const std::pair<std::string, std::string> slugs[] = {
        {"Intro: Geodesy 101", "intro-geodesy-101"}, {"__a__", "__a__"}, {"---", "lesson"},
        {"", "lesson"}, {"  UTM   Zones ", "utm-zones"}, {"Höhe", "h-he"}};
    for (const auto& [id, slug] : slugs) EXPECT_EQ(lesson_slug(id), slug) << id;

    // The parts are trimmed and joined by blank lines, and the flag decides whether the chapter
    // list goes in under its heading.
    EXPECT_EQ(compose_description("  About rings. ", "0:00 Start\n0:12 Rings\n\n", true, " Made with care "),
              "About rings.\n\nChapters\n0:00 Start\n0:12 Rings\n\nMade with care");
    // With the flag off the chapters are left out, but the empty description still takes its
    // place, so the text begins with the blank line that would have followed it.
    EXPECT_EQ(compose_description("", "0:00 Start\n", false, "footer"), "\n\nfooter");

    qv::JsonValue base = qv::json_parse(R"({"fps": 12, "hold": 1})").value;
    qv::JsonValue over = qv::json_parse(R"({"hold": 0.5, "pointer": false})").value;
    // The second object wins for a shared key, which keeps its place in the first: hold stays
    // second with 0.5. Keys found only in the second are added at the end.
    EXPECT_EQ(qv::json_write(merge_objects(&base, &over)), R"({"fps":12,"hold":0.5,"pointer":false})");
    qv::JsonValue narration = qv::json_parse(R"({"voice": "v/en.onnx", "cache": "/abs", "pad": 0.3})").value;
    // A relative voice path is joined to the given folder, an absolute cache path stays as it is,
    // and the number passes through untouched.
    EXPECT_EQ(qv::json_write(resolve_narration_paths(&narration, "/work/demo")),
              R"({"voice":"/work/demo/v/en.onnx","cache":"/abs","pad":0.3})");
    EXPECT_EQ(qv::json_write_pretty(qv::json_parse(R"({"a": [1, {}], "b": {"c": null}})").value),
              "{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"b\": {\n    \"c\": null\n  }\n}");
}

// Gives each test its own temporary folder and runs the real program in a child process, so the
// tests judge exit status, both output streams and the files left behind. HOME points into that
// folder, which keeps the program's data folder in there too.
struct CourseRun : ::testing::Test {
    TempDir dir;
    test::ChildRun run(const std::vector<std::string>& args) {
        return test::run_program(args, {{"HOME", dir.path.string()}, {"PATH", "/usr/bin:/bin"}}, dir.path);
    }
    fs::path write(const std::string& name, const std::string& text) {
        fs::path path = dir.path / name;
        fs::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a child process reads it. An existing file of that name is replaced.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(CourseRun, CourseFilesThatCannotBeUsedStopWithStatusTwo) {
    fs::path missing = dir.path / "missing.json";
    test::ChildRun r = run({"--course", missing.string(), "--out", (dir.path / "o").string()});
    EXPECT_EQ(r.status, 2);
    // rfind with position 0 tests for a prefix. The rest of the message is the system's reason and
    // is left open.
    EXPECT_EQ(r.err.rfind("could not read the course " + missing.string() + ": ", 0), 0u) << r.err;

    // The text breaks off inside the list, and the parse error must say on which line.
    fs::path broken = write("broken.json", "{\"lessons\": [");
    r = run({"--course", broken.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;

    // "lessons" is present but is an object. Only a list will do, and the course must be turned
    // down before the output folder is created.
    fs::path no_list = write("nolist.json", R"({"course": "Geodesy", "lessons": {}})");
    r = run({"--course", no_list.string(), "--out", (dir.path / "never").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, no_list.string() + ": the course has no \"lessons\" list\n");
    EXPECT_FALSE(fs::exists(dir.path / "never"));
}

// The summary of an --only run is that run's own: results of an earlier run
// in the same folder are not carried over into its lessons or its total.
TEST_F(CourseRun, AnOnlyRunSumsUpOnlyTheLessonsItRan) {
    fs::path course = write("c/course.json", R"({"lessons": [{"id": "Intro: Geodesy 101"}, {"id": "UTM zones"}]})");
    // These results belong to both lessons of the course, with a total of 17.5 seconds, so
    // anything carried over would show in the summary.
    const std::string earlier =
        R"({"lessons": [{"id": "intro-geodesy-101", "seconds": 5}, {"id": "utm-zones", "seconds": 12.5}]})";
    const std::string empty_summary =
        "{\n  \"course\": null,\n  \"description\": null,\n  \"lessons\": [],\n  \"total_seconds\": 0.0,\n  \"ok\": ";
    struct Case {
        const char* only;
        int status;
        const char* last_line;
    } cases[] = {
        {"rings", 0, "{\"done\":true,\"lessons\":0,\"total_seconds\":0.0,\"ok\":true}\n"},
        {"UTM zones", 1, "{\"done\":true,\"lessons\":0,\"total_seconds\":0.0,\"ok\":false}\n"},
    };
    for (const Case& c : cases) {
        // Each run replaces the summary, so the earlier one is put back before every case.
        write("out/course.json", earlier);
        test::ChildRun r = run({"--course", course.string(), "--out", (dir.path / "out").string(), "--only", c.only});
        EXPECT_EQ(r.status, c.status) << c.only;
        // Guards the subtraction below: with shorter output the unsigned difference would wrap and
        // substr would throw.
        ASSERT_GE(r.out.size(), std::string(c.last_line).size()) << r.out;
        // Only the last line is compared, since a failed lesson prints a line of its own before
        // it.
        EXPECT_EQ(r.out.substr(r.out.size() - std::string(c.last_line).size()), c.last_line) << c.only;
        EXPECT_EQ(test::slurp(dir.path / "out" / "course.json"),
                  empty_summary + (c.status == 0 ? "true" : "false") + "\n}\n")
            << c.only;
    }
    test::ChildRun r = run({"--course", course.string(), "--out", (dir.path / "out").string(), "--only", "rings"});
    // The ids are listed in their slug form, not as the course file spells them.
    EXPECT_EQ(r.err, "no lesson has the id \"rings\" (the ids are: intro-geodesy-101, utm-zones)\n");

    // An --only without its id is a usage error, not a run of every lesson.
    r = run({"--course", course.string(), "--out", (dir.path / "fresh").string(), "--only"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("--only needs a lesson id: --only <lesson id>\nusage: ", 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(dir.path / "fresh"));
}

TEST_F(CourseRun, SeveralOnlyValuesRunTheLessonsThatMatch) {
    fs::path course = write("c/course.json", R"({"lessons": [{"id": "Intro"}, {"id": "Ring Roads"}, {"id": "Rings"}]})");
    // Each --only adds one id. "ring roads" finds "Ring Roads", so letter case does not matter,
    // and the unknown "nowhere" does not stop the others. Intro was not asked for and must not
    // appear in the output.
    test::ChildRun r = run({"--course", course.string(), "--out", (dir.path / "out").string(), "--only", "ring roads",
                            "--only", "Rings", "--only", "nowhere"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "{\"lesson\":\"ring-roads\",\"ok\":false,\"error\":\"lesson ring-roads: give \\\"script\\\" (a file) or "
              "\\\"steps\\\" (a list)\"}\n"
              "{\"lesson\":\"rings\",\"ok\":false,\"error\":\"lesson rings: give \\\"script\\\" (a file) or "
              "\\\"steps\\\" (a list)\"}\n"
              "{\"done\":true,\"lessons\":0,\"total_seconds\":0.0,\"ok\":false}\n");
}

TEST_F(CourseRun, TheSummaryNeverReplacesTheCourseFile) {
    const std::string text = R"({"lessons": []})";
    fs::path course = write("c/course.json", text);
    // The summary is named course.json, so choosing the course's own folder as output would make
    // it overwrite its source. The run must stop first and leave the file as it was.
    test::ChildRun r = run({"--course", course.string(), "--out", (dir.path / "c").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is the course file itself"), std::string::npos) << r.err;
    EXPECT_EQ(test::slurp(course), text);
}

TEST_F(CourseRun, LessonsThatCannotStartFailAndTheCourseGoesOn) {
    // Three ways to fail: no id, which is reported under the fallback slug "lesson"; neither
    // script nor steps; and a clip cache outside the output folder. The last comes from the course
    // defaults, as the lesson's own empty defaults do not clear it. The numeric course name is
    // there to show that it reaches the summary unchanged.
    fs::path course = write("c/course.json", R"({"course": 7, "lessons": [{"title": "no id"}, {"id": "Ring Roads"},
        {"id": "Elsewhere", "steps": ["home"], "defaults": {}}], "defaults": {"narration": {"cache": "/tmp"}}})");
    test::ChildRun r = run({"--course", course.string(), "--out", (dir.path / "out").string()});
    EXPECT_EQ(r.status, 1);
    // The expected text is built after the run because canonical() needs the output folder to
    // exist. The program prints the resolved path, which differs from the plain one if the
    // temporary folder is reached through a link.
    EXPECT_EQ(r.out,
              "{\"lesson\":\"lesson\",\"ok\":false,\"error\":\"a lesson has no \\\"id\\\"\"}\n"
              "{\"lesson\":\"ring-roads\",\"ok\":false,\"error\":\"lesson ring-roads: give \\\"script\\\" (a file) or "
              "\\\"steps\\\" (a list)\"}\n"
              "{\"lesson\":\"elsewhere\",\"ok\":false,\"error\":\"lesson elsewhere: the file \\\"/tmp\\\" is outside the "
              "output folder " + fs::canonical(dir.path / "out").string() + " (give a name inside it)\"}\n"
              "{\"done\":true,\"lessons\":0,\"total_seconds\":0.0,\"ok\":false}\n");
    // The summary is written even when every lesson failed, with "ok" false to say so.
    EXPECT_EQ(test::slurp(dir.path / "out" / "course.json"),
              "{\n  \"course\": 7,\n  \"description\": null,\n  \"lessons\": [],\n  \"total_seconds\": 0.0,\n  "
              "\"ok\": false\n}\n");
}

// Only ordinary files are read as a course or a lesson's script: a FIFO
// would block until a writer came, a device such as /dev/zero never ends;
// a folder is named as one.
TEST_F(CourseRun, ACourseOrLessonFileThatIsNoOrdinaryFileIsRefused) {
    const fs::path fifo = dir.path / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each pair is a path and the exact reason expected. The folder gets the system's own error
    // text, the other two a description of what they are.
    const std::pair<std::string, std::string> refused[] = {
        {fifo.string(), "not an ordinary file (a FIFO)"},
        {"/dev/zero", "not an ordinary file (a device)"},
        {dir.path.string(), "Is a directory (os error 21)"}};
    for (const auto& [file, reason] : refused) {
        test::ChildRun r = run({"--course", file, "--out", (dir.path / "o").string()});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "could not read the course " + file + ": " + reason + "\n");
    }

    // The same kinds of file as lesson scripts. Here only the lesson fails, so the status is 1 and
    // not 2, and the second lesson is still tried after the first.
    fs::path course = write("c/course.json", R"({"lessons": [{"id": "Zero", "script": "/dev/zero"},
        {"id": "Fifo", "script": ")" + fifo.string() + R"("}]})");
    test::ChildRun r = run({"--course", course.string(), "--out", (dir.path / "out").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\"error\":\"lesson zero: could not read /dev/zero: not an ordinary file (a device)\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"error\":\"lesson fifo: could not read " + fifo.string() + ": not an ordinary file (a FIFO)\""),
              std::string::npos)
        << r.out;
}

// Lessons whose ids would share a folder are refused before any runs.
TEST_F(CourseRun, LessonIdsThatShareAFolderAreRefused) {
    // "One" and "one" both give the slug "one". The lesson between them shows that the check looks
    // further than neighbours.
    fs::path course =
        write("c/course.json", R"({"lessons": [{"id": "One", "steps": []}, {"id": "Two"}, {"id": "one", "steps": []}]})");
    test::ChildRun r = run({"--course", course.string(), "--out", (dir.path / "out").string()});
    EXPECT_EQ(r.status, 2);
    // The message names the ids as written, so they can be found in the course file, and the
    // shared folder as the slug.
    EXPECT_EQ(r.err, course.string() +
                         ": lessons \"One\" and \"one\" would share the folder \"one\": give ids that differ in more "
                         "than letter case and punctuation\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir.path / "out"));
    // "intro-1" and "intro-2" differ, and a lesson without an id does not count as a collision
    // here.
    const std::vector<qv::JsonValue> distinct = {qv::json_parse(R"({"id": "Intro 1"})").value,
                                                 qv::json_parse(R"({"id": "Intro 2"})").value,
                                                 qv::json_parse(R"({"title": "no id"})").value};
    EXPECT_FALSE(colliding_lesson_ids(distinct));
}

// A clip cache or a lesson folder that a link inside the output folder
// leads out of is refused.
TEST_F(CourseRun, ACacheOrLessonFolderBehindALinkLeadingOutIsRefused) {
    fs::create_directories(dir.path / "out");
    fs::create_directories(dir.path / "elsewhere");
    fs::create_directory_symlink(dir.path / "elsewhere", dir.path / "out" / "link");
    // Read as text, this path lies inside the output folder; only following the link shows that it
    // ends up in "elsewhere". The last part does not exist yet, so the check has to work for a
    // path still to be made.
    const std::string cache = (dir.path / "out" / "link" / "cache").string();
    fs::path course = write("c/course.json", R"({"lessons": [{"id": "L", "steps": ["home"]}],
        "defaults": {"narration": {"cache": ")" + cache + R"("}}})");
    test::ChildRun r = run({"--course", course.string(), "--out", (dir.path / "out").string()});
    EXPECT_EQ(r.status, 1);
    // The quotes are searched for with their backslashes because the message is printed inside a
    // JSON string.
    EXPECT_NE(r.out.find("lesson l: the file \\\"" + cache + "\\\" is outside the output folder"), std::string::npos)
        << r.out;
    // A lesson folder planted as a link is not written through either.
    fs::create_directory_symlink(dir.path / "elsewhere", dir.path / "out" / "m");
    course = write("c/course.json", R"({"lessons": [{"id": "M", "steps": ["home"]}]})");
    r = run({"--course", course.string(), "--out", (dir.path / "out").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("leads outside the output folder"), std::string::npos) << r.out;
    // Checked after both runs: neither the cache nor the lesson may have left anything behind the
    // links.
    EXPECT_TRUE(fs::is_empty(dir.path / "elsewhere"));
}

}  // namespace
}  // namespace desk

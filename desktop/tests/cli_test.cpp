// The command line's forms, run as child processes with a private data folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>

#include "desktop/tests/child_process.hpp"

namespace desk {
namespace {

using test::ChildRun;
using test::run_program;
using test::slurp;
using test::TempDir;

// Expected standard output of a version request, compared whole, newline included. The number
// 1.5.0 is also spelled out in the log, self-test and plan expectations below, so a version change
// has to touch those too.
const char* kVersionLine = "QARVEN Geospatial Analytics 1.5.0 (model geospatial_analytics)\n";

// GoogleTest builds a new fixture object for each test, so each test starts with its own empty
// folder, and data or logs of one test can't reach another.
class CommandLine : public ::testing::Test {
protected:
    TempDir dir;
    // This map is the child's entire environment. DISPLAY is left out, so a window cannot open
    // even when the tests run on a desktop, and XDG_DATA_HOME puts the program's log below the
    // test's folder.
    std::map<std::string, std::string> env() const {
        return {{"XDG_DATA_HOME", (dir.path / "data").string()}, {"PATH", "/usr/bin:/bin"}};
    }
    // Each run truncates the same stdout.txt and stderr.txt in the folder. Earlier ChildRun
    // results stay valid because they hold copies of the text.
    ChildRun run(const std::vector<std::string>& args) const { return run_program(args, env(), dir.path); }
};

TEST_F(CommandLine, VersionWinsOverHelpInEitherOrder) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--version"}, {"-V"}, {"--help", "--version"}, {"-V", "-h"}, {"--selftest", "-V"}}) {
        ChildRun r = run(args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.out, kVersionLine) << args[0];
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(CommandLine, HelpPrintsTheSixLineUsage) {
    for (const char* flag : {"--help", "-h"}) {
        // The unknown argument comes first on purpose: help must still win over it and exit with
        // 0.
        ChildRun r = run({"--unknown-argument", flag});
        EXPECT_EQ(r.status, 0);
        // Seven spaces, the width of "usage: ", so that the program name lines up on the
        // continuation lines.
        const std::string pad = "       qarven-geospatial-analytics";
        EXPECT_EQ(r.out,
                  "usage: qarven-geospatial-analytics [--open <model>/<capability>] [--theme dark|light] "
                  "[--ask \"question\"] [--size WxH] [--renderer dx12|vulkan|gl|glow] [--screenshot file.png "
                  "[--enlarge N]]\n" +
                      pad + " --script tour.json [--out <folder>] [--headless] [--record video.mp4 [--fps N] [--frames]] [--allow-commands]\n" +
                      pad + " --do \"open the geodesic destination and set the distance to 250 km\" [--plan] [--open <model>/<capability>] [--headless]\n" +
                      pad + " --control [--out <folder>] [--headless]\n" + pad +
                      " --course course.json --out <folder> [--headless] [--only <lesson id>] [--allow-commands]\n" + pad +
                      " --selftest | --version\n");
    }
}

TEST_F(CommandLine, UnreadableScriptExitsTwoBeforeAnyWindow) {
    // With --control also given, status 2 shows that the script is read first; a window that could
    // not open would end with 1.
    ChildRun r = run({"--script", "/nope.json", "--control"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // rfind with position 0 can match only at the start, so this is a prefix test. The system's
    // own error text follows the prefix and is looked for separately.
    EXPECT_EQ(r.err.rfind("could not read the script /nope.json: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;

    // One case for each kind of mistake: "steps" of the wrong type, an unknown action counted from
    // 1 (the second entry is step 2), and a value outside its range (9 where 0 to 5 is allowed).
    const std::pair<const char*, const char*> scripts[] = {
        {"{\"steps\": 3}", ": the script has no \"steps\" list\n"},
        {"[\"home\", \"fly away\"]", ": step 2: unknown action \"fly away\" (docs/DESKTOP_AUTOMATION.md lists them)\n"},
        {"{\"narration\": {\"pad\": 9}, \"steps\": []}", ": narration: \"pad\" is 0 to 5 seconds\n"},
    };
    for (const auto& [text, message] : scripts) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the child reads it.
        std::ofstream(dir.path / "bad.json") << text;
        ChildRun invalid = run({"--script", (dir.path / "bad.json").string()});
        EXPECT_EQ(invalid.status, 2) << text;
        EXPECT_EQ(invalid.out, "") << text;
        EXPECT_EQ(invalid.err, (dir.path / "bad.json").string() + message);
    }
}

// A script that is a folder, a FIFO (no writer ever comes) or a device, or
// that passes the size cap, is refused with the reason and without waiting
// or reading on.
TEST_F(CommandLine, ScriptThatIsNoOrdinaryFileOrTooLargeIsRefused) {
    // Nothing ever opens this FIFO for writing, so an ordinary blocking open for reading would
    // never return. run_program waits without a time limit, so such a regression shows up as a
    // hanging test, not as a failed check.
    std::filesystem::path fifo = dir.path / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::path big = dir.path / "big.json";
    {
        // The block ends the stream's life, so the whole file is on disk before the program is
        // started on it.
        std::ofstream out(big);
        // Two characters open the list and two close it: 2 + 16,777,214 + 2 = 16,777,218 bytes,
        // against a cap of 16,777,216.
        out << "[\"" << std::string((16u << 20) - 2, 'x') << "\"]";  // one byte past 16 MiB
    }
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {dir.path.string(), "Is a directory (os error 21)"},
        {fifo.string(), "not an ordinary file (a FIFO)"},
        {"/dev/zero", "not an ordinary file (a device)"},
        {big.string(), "larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        ChildRun r = run({"--script", c.path});
        EXPECT_EQ(r.status, 2) << c.path;
        EXPECT_EQ(r.err, "could not read the script " + c.path + ": " + c.reason + "\n");
    }
}

TEST_F(CommandLine, HeadlessWithoutDisplayNorXvfbRunExitsTwo) {
    auto e = env();
    // This folder is never created, so no xvfb-run can be found. The program itself still starts,
    // since posix_spawn takes its path and does not search PATH.
    e["PATH"] = (dir.path / "empty-bin").string();
    ChildRun r = run_program({"--control", "--headless"}, e, dir.path);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("--headless needs xvfb-run (package xvfb) when there is no display: ", 0), 0u) << r.err;
}

// A stand-in xvfb-run records its arguments and ends as the test tells it.
std::filesystem::path fake_xvfb_run(const std::filesystem::path& bin, const std::string& ending) {
    // An existing folder is no error here, so a test can call this again to replace the script
    // with one that ends differently.
    std::filesystem::create_directories(bin);
    std::filesystem::path script = bin / "xvfb-run";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (bin / "args.txt").string()
                          << "\"\n" << ending << "\n";
    ::chmod(script.c_str(), 0755);
    return bin / "args.txt";
}

TEST_F(CommandLine, HeadlessRerunsUnderXvfbRunWithTheChildsStatus) {
    std::filesystem::path bin = dir.path / "bin";
    std::filesystem::path args_file = fake_xvfb_run(bin, "exit 7");
    auto e = env();
    e["PATH"] = bin.string() + ":/usr/bin:/bin";
    ChildRun r = run_program({"--do", "explain it", "--headless", "--out", "x"}, e, dir.path);
    EXPECT_EQ(r.status, 7);
    // One argument per line: the "-screen ..." text and "explain it" each arrive as a single
    // argument, and --headless is not passed on to the inner run.
    EXPECT_EQ(slurp(args_file), std::string("-a\n-s\n-screen 0 3840x2160x24 -nolisten tcp\n") + QARVEN_PROGRAM +
                                    "\n--do\nexplain it\n--out\nx\n");

    // The script kills its own shell, so there is no exit code to hand on, and the program reports
    // 1.
    fake_xvfb_run(bin, "kill -9 $$");
    EXPECT_EQ(run_program({"--screenshot", "a.png", "--headless"}, e, dir.path).status, 1);

    // A display that is not text is no display.
    e["DISPLAY"] = "\xff";
    EXPECT_EQ(run_program({"--control", "--headless"}, e, dir.path).status, 1);
    fake_xvfb_run(bin, "exit 5");
    EXPECT_EQ(run_program({"--control", "--headless"}, e, dir.path).status, 5);

    // With a display there is no re-run: the window itself is tried.
    e["DISPLAY"] = "";
    ChildRun shown = run_program({"--control", "--headless"}, e, dir.path);
    EXPECT_EQ(shown.status, 1);
    EXPECT_NE(shown.err.find("QARVEN could not open its window: "), std::string::npos) << shown.err;
}

TEST_F(CommandLine, WindowThatCannotOpenLogsAndExitsOne) {
    ChildRun r = run({"--theme", "dark"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("QARVEN could not open its window: ", 0), 0u) << r.err;
    std::string log = slurp(dir.path / "data" / "qarven" / "qarven.log");
    // No display: every renderer is tried, in order, and each failure logged.
    const std::string stamp = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )";
    // The expression must match the whole log, so an extra line fails it. The \1 at the end
    // requires the closing line to repeat the reason given for glow, the last renderer tried.
    EXPECT_TRUE(std::regex_match(
        log, std::regex(stamp + "start QARVEN Geospatial Analytics 1\\.5\\.0; renderers to try: vulkan, gl, glow\n" +
                        stamp + "renderer vulkan did not start: .+\n" + stamp + "renderer gl did not start: .+\n" +
                        stamp + "renderer glow did not start: (.+)\n" + stamp + "the window could not open: \\1\n")))
        << log;
}

// A lesson whose window cannot open writes no log: the course's line says why
// in the lesson script's own words.
TEST_F(CommandLine, LessonWhoseWindowCannotOpenSaysWhy) {
    std::filesystem::create_directories(dir.path / "c");
    std::ofstream(dir.path / "c" / "course.json")
        << R"({"course": "W", "defaults": {"size": "640x480"}, "lessons": [{"id": "one", "steps": ["home"]}]})";
    ChildRun r = run({"--course", (dir.path / "c" / "course.json").string(), "--out", (dir.path / "out").string()});
    EXPECT_EQ(r.status, 1);
    // The status in parentheses is that of the lesson's script; the course's own exit status is
    // checked separately above.
    EXPECT_NE(r.out.find("\"error\":\"lesson one: the script did not finish (exit status: 1): QARVEN could not open "
                         "its window: "),
              std::string::npos)
        << r.out;
}

// Standard output going to a pipe that nobody reads: the write fails, and
// the program is not killed by SIGPIPE for it.
TEST_F(CommandLine, ClosedPipeIsAnErrorNotADeath) {
    // run_program sends output to a file, so this test spawns the program itself. The read end is
    // closed before the spawn, which leaves the pipe without a reader from the child's first
    // write.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    std::string program = QARVEN_PROGRAM, flag = "--help";
    char* argv[] = {program.data(), flag.data(), nullptr};
    std::string data_home = "XDG_DATA_HOME=" + (dir.path / "data").string();
    char* envp[] = {data_home.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Only a normal exit is required, whatever its code. The signal number is read only when this
    // check fails.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
}

TEST_F(CommandLine, SelftestReport) {
    ChildRun r = run({"--selftest"});
    std::istringstream lines(r.out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    // An assertion, not an expectation, because the lines below index into the list and would read
    // past its end if the report were short.
    ASSERT_GE(all.size(), 5u) << r.out;
    EXPECT_EQ(all[0], "QARVEN Geospatial Analytics 1.5.0 self-test: 1 models");
    EXPECT_EQ(all[1], "model                       caps  solved  figures  explain        ms");
    EXPECT_TRUE(std::regex_match(all[2], std::regex(R"(geospatial_analytics +\d+ +\d+ +\d+ +\d+ +\d+)"))) << all[2];
    // Equal length to the header keeps the numbers under their column titles.
    EXPECT_EQ(all[2].size(), all[1].size());
    std::smatch summary;
    ASSERT_TRUE(std::regex_match(
        all.back(), summary,
        std::regex(R"(SUMMARY models=1 capabilities=(\d+) solved=(\d+) not_answered=(\d+) crashed=0 figures=\d+ )"
                   R"(\(capabilities with figures \d+\) figures_not_drawn=0 explained=\d+ slowest=\d+ms \(.*\) )"
                   R"(total=\d+\.\ds threads=\d => (PASS|FAIL))")))
        << all.back();
    // Group 4 is the verdict. The test accepts PASS or FAIL, but the exit status and the counts
    // must agree with it: 40 capabilities with 39 solved must say FAIL and exit 1, and so must 0
    // of 0. Crashes and undrawn figures are fixed at 0 in the expression, so either one fails the
    // match.
    bool pass = summary[4] == "PASS";
    EXPECT_EQ(r.status, pass ? 0 : 1);
    EXPECT_EQ(pass, summary[1] == summary[2] && summary[1] != "0");
    EXPECT_NE(r.out.find("\nASK example_questions="), std::string::npos);
    EXPECT_NE(r.out.find("\nMATH formulas="), std::string::npos);
    EXPECT_EQ(r.err, "");  // panics stay quiet without QARVEN_SELFTEST_VERBOSE
}

// A plan needs no window: the step's reply and the run's end are printed, and
// a sentence that cannot be carried out fails the run.
TEST_F(CommandLine, DoWithPlanPrintsThePlanWithoutAWindow) {
    ChildRun ok = run({"--do", "open the geodesic destination and set the distance to 250 km", "--plan", "--headless"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    // The sentence becomes two steps, split at "and", and "runs":false marks that they were only
    // planned. The comparison is exact, so field order matters.
    EXPECT_EQ(ok.out,
              "{\"step\":1,\"action\":\"plan open the geodesic destination and set the distance to 250 km\",\"ok\":true,"
              "\"plan\":[\"open geospatial_analytics/geo_geodesic_destination\",\"set distance 250 km\"],\"runs\":false}\n"
              "{\"done\":true,\"step\":1,\"ok\":true}\n");
    // The options work in either order. A sentence answered with words alone gives an empty plan
    // and a "say" text, and still succeeds.
    ChildRun say = run({"--plan", "--do", "version"});
    EXPECT_EQ(say.status, 0);
    EXPECT_NE(say.out.find("\"plan\":[],\"runs\":false,\"say\":\"This is QARVEN 1.5.0.\"}"), std::string::npos) << say.out;
    ChildRun refused = run({"--do", "please delete the history", "--plan"});
    EXPECT_EQ(refused.status, 1);
    // The quotes around the refused word are escaped because the message sits inside a JSON
    // string.
    EXPECT_NE(refused.out.find("\"ok\":false,\"error\":\"\\\"delete\\\" is not something this app does"), std::string::npos)
        << refused.out;
    EXPECT_NE(refused.out.find("{\"done\":true,\"step\":1,\"ok\":false}\n"), std::string::npos);
}

}  // namespace
}  // namespace desk

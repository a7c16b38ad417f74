#include "desktop/src/app/log.hpp"

#include "desktop/src/app/data.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <csignal>
#include <set>
#include <stdexcept>
#include <thread>

#include "desktop/src/app/fatal_signals.hpp"
#include "desktop/tests/child_process.hpp"
#include "qv-engine/src/platform/sanitizer.hpp"
#include "qv-engine/src/platform/thread.hpp"

namespace desk {
namespace {

using test::slurp;
using test::TempDir;

TEST(LogFile, UtcStamps) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "1970-01-01 00:00:00"},
        {-1, "1970-01-01 00:00:00"},  // a clock before 1970
        {1797093942, "2026-12-12 16:45:42"},
        {951782400, "2000-02-29 00:00:00"},
        {951868800, "2000-03-01 00:00:00"},
        {4107542399, "2100-02-28 23:59:59"},
        {4107542400, "2100-03-01 00:00:00"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(utc_stamp_of(seconds), text) << seconds;
}

TEST(LogFile, AppendsLinesAndStartsAfreshPastTheLimit) {
    TempDir dir;
    std::filesystem::path log = dir.path / "qarven.log";
    append_log_line_at(log, "first");
    append_log_line_at(log, "two\nlines");
    EXPECT_TRUE(std::regex_match(slurp(log), std::regex(R"([0-9: -]{19} first\n[0-9: -]{19} two\nlines\n)")));

    // Exactly 256 KiB is kept and appended to.
    std::filesystem::resize_file(log, kLogLimitBytes);
    append_log_line_at(log, "kept");
    EXPECT_GT(std::filesystem::file_size(log), kLogLimitBytes);
    // One byte more and the log is deleted before the line.
    std::filesystem::resize_file(log, kLogLimitBytes + 1);
    append_log_line_at(log, "fresh");
    EXPECT_TRUE(std::regex_match(slurp(log), std::regex(R"([0-9: -]{19} fresh\n)"))) << slurp(log);
}

TEST(LogFile, DoesNotWriteThroughASymbolicLink) {
    TempDir dir;
    std::filesystem::path victim = dir.path / "victim.txt";
    std::ofstream(victim) << "untouched";
    std::filesystem::create_symlink(victim, dir.path / "qarven.log");
    append_log_line_at(dir.path / "qarven.log", "line");
    EXPECT_EQ(slurp(victim), "untouched");

    // Links planted under the report names of the next minute (a loaded
    // machine may take seconds to get there).
    std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    for (std::int64_t k = 0; k < 60; ++k) {
        std::string digits = std::regex_replace(utc_stamp_of(now + k), std::regex("[^0-9]"), "");
        std::filesystem::create_symlink(victim, dir.path / ("crash-" + digits + ".log"));
    }
    std::filesystem::remove(dir.path / "qarven.log");
    EXPECT_FALSE(write_crash_report(dir.path, qv::PanicInfo{"m", true, std::source_location::current()}));
    EXPECT_EQ(slurp(victim), "untouched");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "qarven.log"));  // no report, no log line
}

// Only a regular file is written: a FIFO under the log's name neither holds
// the program up (no reader: the open would wait for one) nor takes the line
// (with a reader), and a crash report is not written into one either.
TEST(LogFile, FifoInPlaceOfTheLogIsLeftAlone) {
    TempDir dir;
    std::filesystem::path log = dir.path / "qarven.log";
    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    append_log_line_at(log, "no reader");  // returns at once

    int reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    append_log_line_at(log, "with a reader");
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
    EXPECT_TRUE(std::filesystem::is_fifo(log));
}

TEST(LogFile, UnwritableFolderIsSilent) {
    EXPECT_NO_THROW(append_log_line_at("/nonexistent-folder/qarven.log", "line"));
    EXPECT_FALSE(write_crash_report("/nonexistent-folder", qv::PanicInfo{"m", true, std::source_location::current()}));
}

// A panic in a worker thread with the hook installed: a report with the
// header and a backtrace, a log line naming it, then the previous hook.
// A crash that never reaches the panic hook still leaves a report: a fault
// or an escaping exception on a thread of its own, and an abort. Each runs
// in a child process, which must then die of the signal (built with
// AddressSanitizer, the sanitizer reports the fault after us and exits).
TEST(CrashReport, FatalSignalsAndUncaughtExceptionsWriteAReport) {
    // The child is forked: it writes into this very folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        const char* name;
        int signal;
        void (*crash)();
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"fault", SIGSEGV,
         [] {
             std::thread([] {
                 volatile int* volatile nowhere = nullptr;
                 *nowhere = 1;
             }).join();
         },
         {"kind: signal", "thread: unnamed", "message: SIGSEGV (invalid memory access)", "address: 0x0"}},
        {"exception", SIGABRT,
         [] {
             std::thread([] { throw std::out_of_range("row 7 of 5"); }).join();
         },
         {"kind: uncaught exception", "thread: unnamed", "message: uncaught std::out_of_range: row 7 of 5"}},
        {"abort", SIGABRT, [] { std::abort(); },
         {"kind: signal", "thread: main", "message: SIGABRT (abort)"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto died = [&c](int status) {
            if (WIFSIGNALED(status)) return WTERMSIG(status) == c.signal;
            return qv::kAddressSanitizer && c.signal == SIGSEGV && WIFEXITED(status) && WEXITSTATUS(status) != 0;
        };
        EXPECT_EXIT(
            {
                install_fatal_handlers(dir.path);
                c.crash();
            },
            died, "")
            << c.name;
        // under the sanitizers the fault is theirs: they stop at it and write their own report
        if (qv::kAddressSanitizer && c.signal == SIGSEGV) continue;
        std::filesystem::path report;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
            if (entry.path().filename().string().starts_with("crash-")) report = entry.path();
        }
        ASSERT_FALSE(report.empty()) << c.name;
        EXPECT_TRUE(std::regex_match(report.filename().string(), std::regex("crash-[0-9]{14}\\.log"))) << report;
        const std::string text = slurp(report);
        EXPECT_TRUE(text.starts_with(app_title() + " 1.5.0 (linux x86_64)\nrenderer: ")) << text;
        for (std::string line : c.lines) {
            EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << c.name << ": " << line << " in\n" << text;
        }
        EXPECT_NE(text.find("\n\nbacktrace:\n"), std::string::npos) << text;
        const std::string log = slurp(dir.path / "qarven.log");
        EXPECT_NE(log.find("; report " + report.string() + "\n"), std::string::npos) << log;
    }
}

TEST(CrashReport, PanicInWorkerThreadWritesReportLogLineAndChains) {
    // The test program's one data folder (shared_data_folder.cpp): the
    // reports of other tests may lie there already.
    std::filesystem::path folder = force_data_folder();
    ASSERT_FALSE(folder.empty());
    std::set<std::filesystem::path> earlier;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) earlier.insert(entry.path());

    static std::atomic<int> previous_calls{0};
    static std::string previous_message;
    qv::set_panic_hook([](const qv::PanicInfo& info) {
        previous_message = std::string(info.message);
        ++previous_calls;
    });
    install_panic_hook();

    std::uint_least32_t panic_line = 0;
    auto worker = qv::spawn_thread({0, "worker-7"}, [&] {
        panic_line = std::source_location::current().line() + 1;
        qv::panic("lost the " + std::string("thread"));
    });
    ASSERT_TRUE(worker);
    EXPECT_FALSE(worker->join());
    EXPECT_EQ(previous_calls.load(), 1);
    EXPECT_EQ(previous_message, "lost the thread");

    std::filesystem::path report;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("crash-") && !earlier.count(entry.path())) report = entry.path();
    }
    ASSERT_FALSE(report.empty());
    EXPECT_TRUE(std::regex_match(report.filename().string(), std::regex(R"(crash-\d{14}\.log)")));
    std::string text = slurp(report);
    std::regex header(
        "QARVEN Geospatial Analytics 1\\.5\\.0 \\(linux x86_64\\)\n"
        "renderer: none yet\n"
        "time: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\n"
        "kind: panic\n"
        "thread: worker-7\n"
        "message: lost the thread\n"
        "at: [^\n]*log_test\\.cpp:" + std::to_string(panic_line) + ":\\d+\n"
        "\n"
        "backtrace:\n"
        // clang's line tables name functions without their namespace
        "(.|\n)*- (qv::)?panic\\b(.|\n)*");
    EXPECT_TRUE(std::regex_match(text, header)) << text;
    EXPECT_EQ(text.back(), '\n');

    std::string log = slurp(folder / "qarven.log");
    EXPECT_NE(log.find(" panic in thread worker-7: lost the thread ("), std::string::npos) << log;
    EXPECT_NE(log.find("); report " + report.string() + "\n"), std::string::npos) << log;

    // An unnamed worker is "unnamed".
    auto unnamed = qv::spawn_thread({}, [] { qv::panic("again"); });
    ASSERT_TRUE(unnamed);
    unnamed->join();
    EXPECT_NE(slurp(folder / "qarven.log").find("panic in thread unnamed: again ("), std::string::npos);
    qv::take_panic_hook();
}

// The index's own panic is recorded too: the hook runs on the thread that is
// reading the index and must not wait for it.
TEST(CrashReport, IndexThatDoesNotReadIsReportedWithoutWaitingForIt) {
    install_panic_hook();
    auto reader = qv::spawn_thread({0, "reader"}, [] { init_bundled_index(R"([{"id":"geospatial_analytics"}])"); });
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->join());
    qv::take_panic_hook();
    std::string log = slurp(force_data_folder() / "qarven.log");
    // The log may hold earlier panics of this process: its report is the one on its own line.
    const std::size_t line =
        log.rfind("panic in thread reader: the bundled index is valid: missing field `display` (");
    ASSERT_NE(line, std::string::npos) << log;
    std::size_t at = log.find("; report ", line);
    ASSERT_NE(at, std::string::npos);
    std::string report = slurp(log.substr(at + 9, log.find('\n', at) - at - 9));
    EXPECT_TRUE(report.starts_with("QARVEN 1.5.0 (linux x86_64)\n")) << report;
}

TEST(CrashReport, TextWithoutMessage) {
    std::string text = crash_report_text(qv::PanicInfo{"", false, std::source_location::current()}, "main", "vulkan",
                                         "2026-12-12 16:25:42", "   0: f\n");
    EXPECT_NE(text.find("\nrenderer: vulkan\ntime: 2026-12-12 16:25:42\nkind: panic\nthread: main\nmessage: (no message)\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("\n\nbacktrace:\n   0: f\n"));
}

}  // namespace
}  // namespace desk

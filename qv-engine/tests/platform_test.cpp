#include "qv-engine/src/platform/sanitizer.hpp"
#include <gtest/gtest.h>

#include <malloc.h>
#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "qv-engine/src/platform/panic.hpp"
#include "qv-engine/src/platform/channel.hpp"
#include "qv-engine/src/platform/heap.hpp"
#include "qv-engine/src/platform/process.hpp"
#include "qv-engine/src/platform/thread.hpp"

namespace {

// A block of a request's size comes from the heap and stays there once
// freed, instead of a mapping of its own that the next request faults in.
TEST(Heap, FreedRequestMemoryStaysWithTheProcess) {
#if defined(QV_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer brings its own allocator";
#else
    qv::keep_heap_between_requests();
    qv::keep_heap_between_requests();  // a second call changes nothing
    constexpr std::size_t kBlock = std::size_t{8} << 20;
    const std::size_t mapped_before = mallinfo2().hblkhd;
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlock);
    EXPECT_EQ(mallinfo2().hblkhd, mapped_before);  // not a mapping of its own
    std::free(block);
    const struct mallinfo2 after = mallinfo2();
    EXPECT_GE(after.arena, kBlock);     // the heap was not trimmed back
    EXPECT_GE(after.fordblks, kBlock);  // and the block is free in it for the next request
#endif
}

TEST(Threads, NameStackSizeAndJoin) {
    std::string seen_name;
    std::size_t stack = 0;
    bool main_there = true;
    auto t = qv::spawn_thread({64u * 1024 * 1024, "control-input"}, [&] {
        seen_name = qv::thread_display_name();
        main_there = qv::is_main_thread();
        pthread_attr_t attr;
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &stack);
        pthread_attr_destroy(&attr);
    });
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->join());
    EXPECT_EQ(seen_name, "control-input");
    EXPECT_FALSE(main_there);
    EXPECT_GE(stack, 64u * 1024 * 1024);
    EXPECT_EQ(qv::thread_display_name(), qv::is_main_thread() ? "main" : "unnamed");
}

TEST(Threads, PanicEndsTheThreadNotTheProcess) {
    std::vector<std::string> hooked;
    qv::set_panic_hook([&](const qv::PanicInfo& info) {
        hooked.push_back(info.has_message ? std::string(info.message) : std::string("(no message)"));
    });
    auto panicking = qv::spawn_thread({}, [] { qv::panic("broken"); });
    ASSERT_TRUE(panicking);
    EXPECT_FALSE(panicking->join());
    auto throwing = qv::spawn_thread({}, [] { throw 42; });
    ASSERT_TRUE(throwing);
    EXPECT_FALSE(throwing->join());
    qv::take_panic_hook();
    EXPECT_EQ(hooked, (std::vector<std::string>{"broken", "(no message)"}));
}

TEST(Channel, ManyProducersOneReceiver) {
    auto [tx, rx] = qv::make_channel<int>();
    std::vector<qv::Thread> producers;
    for (int p = 0; p < 4; ++p) {
        producers.push_back(*qv::spawn_thread({}, [p, sender = tx]() mutable {
            for (int i = 0; i < 1000; ++i) sender.send(p * 1000 + i);
        }));
    }
    { auto drop = std::move(tx); }  // only the producers' copies remain
    std::set<int> got;
    while (std::optional<int> v = rx.recv()) got.insert(*v);  // ends once every sender is gone
    for (qv::Thread& t : producers) t.join();
    EXPECT_EQ(got.size(), 4000u);
    EXPECT_EQ(*got.begin(), 0);
    EXPECT_EQ(*got.rbegin(), 3999);
}

TEST(Channel, SendAfterReceiverIsGoneFails) {
    auto [tx, rx] = qv::make_channel<std::string>();
    EXPECT_TRUE(tx.send("a"));
    EXPECT_EQ(rx.try_recv(), "a");
    EXPECT_FALSE(rx.try_recv());
    { auto drop = std::move(rx); }
    EXPECT_FALSE(tx.send("b"));
}

TEST(ChildProcess, ExitCodeSignalAndSpawnFailure) {
    auto exited = qv::run_child("sh", {"-c", "exit 7"});
    ASSERT_TRUE(std::holds_alternative<qv::ChildExit>(exited));
    EXPECT_FALSE(std::get<qv::ChildExit>(exited).signalled);
    EXPECT_EQ(std::get<qv::ChildExit>(exited).code, 7);

    auto killed = qv::run_child("sh", {"-c", "kill -9 $$"});
    ASSERT_TRUE(std::holds_alternative<qv::ChildExit>(killed));
    EXPECT_TRUE(std::get<qv::ChildExit>(killed).signalled);

    // Arguments travel as a vector: no shell reads them.
    auto literal = qv::run_child("test", {"a; exit 3", "=", "a; exit 3"});
    EXPECT_EQ(std::get<qv::ChildExit>(literal).code, 0);

    auto missing = qv::run_child("/nonexistent/program", {});
    ASSERT_TRUE(std::holds_alternative<qv::SpawnError>(missing));
    EXPECT_EQ(std::get<qv::SpawnError>(missing).message, "No such file or directory (os error 2)");

    EXPECT_FALSE(qv::current_executable_path().empty());
}

// A child that stops reading never hangs the writer: a write with no
// progress fails at its stall limit, and a captured run's input is written
// inside the run's own time limit.
TEST(ChildProcess, AChildThatNeverReadsIsNoticedInTime) {
    qv::ChildSpec spec{"sleep", {"60"}, qv::ChildStream::Pipe, qv::ChildStream::Null, qv::ChildStream::Null, std::nullopt};
    auto started = qv::spawn_child(spec);
    ASSERT_TRUE(std::holds_alternative<qv::Child>(started));
    qv::Child& child = std::get<qv::Child>(started);
    const std::string frame(1 << 20, 'x');
    auto t0 = std::chrono::steady_clock::now();
    std::optional<std::string> error = qv::write_to_child(child, frame.data(), frame.size(), 0.2);
    EXPECT_EQ(error, std::optional<std::string>("it took no data for 0.2 s"));
    auto done = qv::wait_child(child, 0.0, nullptr, nullptr);  // ends it
    EXPECT_TRUE(std::get<qv::ChildDone>(done).timed_out);

    const std::string narration(200000, 'a');  // far more than a pipe holds
    auto run = qv::run_captured("sleep", {"60"}, narration, 0.4);
    ASSERT_TRUE(std::holds_alternative<qv::CapturedRun>(run));
    EXPECT_TRUE(std::get<qv::CapturedRun>(run).done.timed_out);
    // far less than the children's own minute, however busy the machine
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 20.0);

    // A child that reads it all gets all of it.
    run = qv::run_captured("sh", {"-c", "wc -c >&2"}, narration, 10);
    EXPECT_EQ(qv::last_error_line(std::get<qv::CapturedRun>(run).err_text), "200000");
}

// A child past its limit is asked to end and killed only when it will not;
// one that shows progress earns its limit again.
TEST(ChildProcess, ALimitedWaitEndsAStalledChildGentlyFirst) {
    struct Case {
        const char* script;
        qv::WaitLimit limit;
        bool timed_out;
        qv::ChildExit exit;
    };
    const Case cases[] = {
        {"exec sleep 60", {0.2, nullptr, 2.0}, true, {true, SIGTERM}},
        {"trap '' TERM; exec sleep 60", {0.2, nullptr, 0.3}, true, {true, SIGKILL}},
        {"sleep 0.8; exit 3", {0.3, [] { return true; }, 0.3}, false, {false, 3}},
        {"sleep 0.8; exit 3", {0.3, [] { return false; }, 0.0}, true, {true, SIGKILL}},
    };
    for (const Case& c : cases) {
        auto started = qv::spawn_child({"sh", {"-c", c.script}, qv::ChildStream::Null, qv::ChildStream::Null,
                                        qv::ChildStream::Null, std::nullopt});
        ASSERT_TRUE(std::holds_alternative<qv::Child>(started));
        const auto t0 = std::chrono::steady_clock::now();
        auto waited = qv::wait_child(std::get<qv::Child>(started), c.limit, nullptr, nullptr);
        ASSERT_TRUE(std::holds_alternative<qv::ChildDone>(waited)) << c.script;
        const qv::ChildDone& done = std::get<qv::ChildDone>(waited);
        EXPECT_EQ(done.timed_out, c.timed_out) << c.script;
        EXPECT_EQ(done.exit.signalled, c.exit.signalled) << c.script;
        EXPECT_EQ(done.exit.code, c.exit.code) << c.script;
        // far less than a stalled child's own minute, however busy the machine
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 20.0) << c.script;
    }
}

// A child that fills its error output before it reads its input is read
// meanwhile, so the writer never stalls on it.
TEST(ChildProcess, AWriteReadsTheChildsErrorOutputMeanwhile) {
    auto started = qv::spawn_child({"sh", {"-c", "head -c 200000 /dev/zero >&2; cat >/dev/null"},
                                    qv::ChildStream::Pipe, qv::ChildStream::Null, qv::ChildStream::Pipe, std::nullopt});
    ASSERT_TRUE(std::holds_alternative<qv::Child>(started));
    qv::Child& child = std::get<qv::Child>(started);
    const std::string frame(1 << 20, 'x');
    std::string said;
    EXPECT_EQ(qv::write_to_child(child, frame.data(), frame.size(), 1.0, &said), std::nullopt);
    child.close_input();
    auto done = qv::wait_child(child, 10.0, nullptr, &said);
    EXPECT_FALSE(std::get<qv::ChildDone>(done).timed_out);
    EXPECT_EQ(said.size(), 200000u);
}

TEST(ChildProcess, AMinimalEnvironmentKeepsOnlyPathHomeAndLocale) {
    ::setenv("QARVEN_TEST_SECRET", "s3cret", 1);
    ::setenv("LC_TIME", "C", 1);
    std::vector<std::string> env = qv::minimal_environment();
    auto has = [&](std::string_view prefix) {
        return std::any_of(env.begin(), env.end(), [&](const std::string& e) { return e.starts_with(prefix); });
    };
    EXPECT_TRUE(has("PATH="));
    EXPECT_TRUE(has("LC_TIME=C"));
    EXPECT_FALSE(has("QARVEN_TEST_SECRET="));
    auto run = qv::run_captured("sh", {"-c", "echo \"[$QARVEN_TEST_SECRET]\" >&2"}, std::nullopt, 10, env);
    EXPECT_EQ(qv::last_error_line(std::get<qv::CapturedRun>(run).err_text), "[]");
    std::vector<std::string> with = qv::environment_with("QARVEN_TEST_SECRET", "other");
    EXPECT_EQ(std::count(with.begin(), with.end(), "QARVEN_TEST_SECRET=other"), 1);
    EXPECT_EQ(std::count(with.begin(), with.end(), "QARVEN_TEST_SECRET=s3cret"), 0);
    ::unsetenv("QARVEN_TEST_SECRET");
}

}  // namespace

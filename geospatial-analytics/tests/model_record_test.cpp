// The model record: built once per process, retried after a panicking build,
// and in agreement with the procedure table.
#include "geospatial-analytics/src/lib.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "geospatial-analytics/src/pack_data.hpp"
#include "geospatial-analytics/src/procedures/framework/native_dispatch.hpp"
#include "geospatial-analytics/src/procedures/framework/procedure_table.hpp"
#include "qv-engine/src/platform/once_cell.hpp"
#include "qv-engine/src/platform/panic.hpp"

namespace geo {
namespace {

using namespace std::chrono_literals;

// Starts `count` threads at the same moment, each calling `ask`, and returns
// what each got.
template <class T, class Ask>
std::vector<const T*> ask_together(int count, Ask ask) {
    // Sized before any thread starts, so each thread writes only its own element and needs no
    // lock.
    std::vector<const T*> got(count, nullptr);
    std::latch start(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference, which holds because every thread is joined before the return.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // Keeps an address, so `ask` must return a reference to something that outlives the
            // call. The callers' lambdas spell out their return type for this, since a deduced one
            // would drop the reference.
            got[i] = &ask();
        });
    }
    for (std::thread& t : threads) t.join();
    return got;
}

TEST(ModelRecord, ConcurrentFirstCallersShareOneBuild) {
    qv::OnceCell<DomainModel> cell;
    // Atomic because a second build, the failure this test looks for, could run on another thread
    // at the same time.
    std::atomic<int> loads = 0;
    auto build = [&] {
        ++loads;
        std::this_thread::sleep_for(20ms);  // keep the others waiting on the build
        return init_model();
    };
    std::vector<const DomainModel*> got = ask_together<DomainModel>(8, [&]() -> const DomainModel& {
        return cell.get_or_init(build);
    });
    EXPECT_EQ(loads.load(), 1);
    for (const DomainModel* model : got) EXPECT_EQ(model, got[0]);
    EXPECT_EQ(cell.get(), got[0]);
}

TEST(ModelRecord, BuildAgainAfterAPanic) {
    qv::OnceCell<DomainModel> cell;
    int builds = 0;
    try {
        cell.get_or_init([&] {
            ++builds;
            // The text breaks off after a key, so it cannot parse. The count goes up before this
            // call, so the failed build is counted too.
            return qv::build_model_record("{\"kinds\": ", &run_native, nullptr);
        });
        FAIL() << "a pack that does not load must panic";
    } catch (const qv::Panic& p) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: 0 on a match, npos otherwise.
        EXPECT_EQ(std::string(p.what()).rfind("the bundled model data is valid: \"", 0), 0u) << p.what();
    }
    EXPECT_EQ(cell.get(), nullptr);
    const DomainModel& model = cell.get_or_init([&] {
        ++builds;
        return init_model();
    });
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(cell.get(), &model);
}

// A caller that waits on a build that panics takes the build over.
TEST(ModelRecord, WaitingCallerTakesOverAfterAPanic) {
    qv::OnceCell<int> cell;
    std::latch building(1);
    std::thread failing([&] {
        // The panic has to be caught inside this thread, since an exception that leaves a thread's
        // function ends the process.
        EXPECT_THROW(cell.get_or_init([&]() -> int {
            building.count_down();
            std::this_thread::sleep_for(20ms);
            qv::panic("build failed");
        }),
                     qv::Panic);
    });
    // Returns once the failing build is running, so the call below cannot become the first
    // builder. The sleep gives it time to start waiting before the panic.
    building.wait();
    const int& value = cell.get_or_init([] { return 7; });
    failing.join();
    EXPECT_EQ(value, 7);
    EXPECT_EQ(cell.get(), &value);
}

TEST(ModelRecord, ProcessRecord) {
    std::vector<const DomainModel*> got =
        ask_together<DomainModel>(4, []() -> const DomainModel& { return domain_model(); });
    for (const DomainModel* model : got) EXPECT_EQ(model, got[0]);
    // Forcing the model after its first use must leave the same record in place, which the address
    // check below confirms.
    force_model();
    const DomainModel& model = domain_model();
    EXPECT_EQ(&model, got[0]);
    EXPECT_EQ(model.pack.model, "geospatial_analytics");
    EXPECT_EQ(model.run, &run_native);
    EXPECT_TRUE(std::holds_alternative<qv::NativeNotHandled>(model.run("geo_no_such_key", {})));
}

// Every procedure the pack declares has its row: inputs in the same order,
// the same types, and FE and FN the only inputs that may be absent.
TEST(ModelRecord, PackAgreesWithTheProcedureTable) {
    // The declared types a row's parameter accepts.
    auto declared_as = [](InputType type) -> std::string {
        // A type outside these cases falls through to "?", which equals no declared name, so the
        // comparison fails.
        switch (type) {
        case InputType::Number: return "number";
        case InputType::Integer: return "integer";
        case InputType::Text: return "choice or text";
        case InputType::Vector: return "vector";
        case InputType::Matrix: return "matrix";
        case InputType::Edges: return "edges";
        }
        return "?";
    };
    auto declared_of = [](const std::string& type) -> std::string {
        return type == "choice" || type == "text" ? "choice or text" : type;
    };
    qv::PackLoad load = qv::load_pack(model_pack_text());
    ASSERT_TRUE(load) << load.error;
    for (const qv::Procedure& procedure : load.pack->procedures) {
        SCOPED_TRACE(procedure.key);
        EXPECT_TRUE(procedure.native);
        const NativeProcedure* row = find_native_procedure(procedure.key);
        ASSERT_NE(row, nullptr);
        std::vector<NativeParam> read;
        for (const NativeParam& p : row->params()) {
            // Fixed parameters are not pack inputs. For a row of Required, Fixed, Required, `read`
            // holds two entries and input 1 is compared with the third parameter.
            if (p.source != ParamSource::Fixed) read.push_back(p);
        }
        // Stops the test on a mismatch, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(procedure.inputs.size(), read.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            const qv::ProcedureInput& input = procedure.inputs[i];
            EXPECT_EQ(input.symbol, read[i].name) << "input " << i;
            EXPECT_EQ(declared_of(input.type), declared_as(read[i].type)) << input.symbol;
            EXPECT_EQ(input.required, read[i].source == ParamSource::Required) << input.symbol;
        }
    }
}

}  // namespace
}  // namespace geo

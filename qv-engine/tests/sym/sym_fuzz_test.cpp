// A seeded fuzz run of the formula reader followed by expand and diff. Every
// input must end in an expression or a refusal: no crash, no hang, no result
// past the caps. A few thousand inputs run in CI; QV_SYM_FUZZ_COUNT sets
// another count (the long run uses 1000000, or shards of it with their own
// QV_SYM_FUZZ_SEED) and the test prints its time and peak memory.
#include "sym_helpers.hpp"

#include "qv-engine/src/platform/sanitizer.hpp"
#include "qv-engine/src/sym/calculus.hpp"

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <random>

namespace qv::test {
namespace {

// Formulas from a small grammar of typed forms (implicit products, ^, Unicode
// signs, powers of functions, nested powers), then now and then spoiled by a
// piece of junk inserted anywhere.
const char* const kAtoms[] = {"x", "y", "z", "t", "pi", "e", "2", "3", "10", "0", "1", "0.5", "1e3", "2e5",
                              "64", "\u03c0", "2x", "xy", "3t", "(2**64)", "0.1", "(x+y+z+t+1)"};
const char* const kOps[] = {"+", "-", "*", "/", "**", "^", "\u00b7", "\u00d7", "\u2212", " + ", " * ", ""};
const char* const kFunctions[] = {"sin", "cos", "tan", "exp", "log", "ln", "sqrt", "asin", "atan", "cosh",
                                  "sec", "cot", "arcsin", "sin^2", "cos\u00b2"};
const char* const kJunk[] = {")", "(", "[", "}", ",", "#", "\n", "'", "==", "lambda ", "not ", ".", "1_0",
                             "f(", "_", "%", "\u00e9", "\u03b8", "0x1", "**64", "**-64", "\u00b2", "e5"};

double thread_cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string random_expression(std::mt19937_64& rng, int depth) {
    std::uniform_int_distribution<int> pick(0, 9);
    int choice = depth <= 0 ? 0 : pick(rng);
    auto any = [&](const auto& table) {
        std::uniform_int_distribution<std::size_t> i(0, std::size(table) - 1);
        return std::string(table[i(rng)]);
    };
    if (choice <= 3) return any(kAtoms);
    if (choice <= 6) return random_expression(rng, depth - 1) + any(kOps) + random_expression(rng, depth - 1);
    if (choice == 7) return any(kFunctions) + "(" + random_expression(rng, depth - 1) + ")";
    if (choice == 8) return "(" + random_expression(rng, depth - 1) + ")" + (pick(rng) < 5 ? "**" : "^") + any(kAtoms);
    return "-" + random_expression(rng, depth - 1);
}

std::string random_formula(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> depth(1, 5);
    std::string s = random_expression(rng, depth(rng));
    std::uniform_int_distribution<int> spoil(0, 4);
    if (spoil(rng) == 0) {
        std::uniform_int_distribution<std::size_t> at(0, s.size());
        std::uniform_int_distribution<std::size_t> junk(0, std::size(kJunk) - 1);
        std::size_t pos = at(rng);
        while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) ++pos;  // a character boundary
        s.insert(pos, kJunk[junk(rng)]);
    }
    return s;
}

bool is_cap_error(const PyResult& r, std::string_view prefix) {
    return r.is_error() && r.error().kind == PyErrorKind::Unsupported && r.error().message.rfind(prefix, 0) == 0;
}

long peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

TEST(SymFuzz, ReaderExpandDiffStayWithinTheirCaps) {
    std::uint64_t count = 3000;
    if (const char* env = std::getenv("QV_SYM_FUZZ_COUNT")) count = std::strtoull(env, nullptr, 10);
    std::uint64_t seed = 20261214;
    if (const char* env = std::getenv("QV_SYM_FUZZ_SEED")) seed = std::strtoull(env, nullptr, 10);
    std::mt19937_64 rng(seed);
    std::uint64_t read = 0, refused = 0, expand_capped = 0, diff_capped = 0;
    auto start = std::chrono::steady_clock::now();
    PyValue x = str("x"), y = str("y");
    for (std::uint64_t k = 0; k < count; ++k) {
        std::string formula = random_formula(rng);
        PyValue arg = str(formula);
        PyResult s = sym_apply_function("S", &arg, 1);
        if (s.is_error()) {
            ASSERT_EQ(s.error().kind, PyErrorKind::Value) << formula;
            ++refused;
            continue;
        }
        ASSERT_TRUE(s.ok()) << formula;
        ++read;
        PyResult expanded = call_method(s.value(), "expand", nullptr, 0);
        if (!expanded.ok()) {
            ASSERT_TRUE(is_cap_error(expanded, "expand: the expansion forms more than")) << formula << " " << show(expanded);
            ++expand_capped;
        }
        for (const PyValue* v : {&x, &y}) {
            PyValue args[3] = {s.value(), *v, PyValue::from_int(2)};
            PyResult d = sym_apply_function("diff", args, 3);
            if (!d.ok()) {
                ASSERT_TRUE(is_cap_error(d, "diff:")) << formula << " " << show(d);
                ++diff_capped;
                continue;
            }
            // A derivative that came back is small enough to print.
            ASSERT_LE(sym_node_count(*d.value().as_sym().expr, 1000001), 1000000u) << formula;
        }
        ASSERT_LT(value_repr(s.value()).size(), 1u << 20) << formula;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(read, count / 4) << "the generator should give readable formulas too";
    EXPECT_GT(refused, 0u);
    EXPECT_LT(peak_rss_mb(), 2048);
    std::printf("sym fuzz (seed %llu): %llu inputs, %llu read, %llu refused, %llu expand capped, %llu diff capped, %.1f s, peak %ld MB\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(read),
                static_cast<unsigned long long>(refused), static_cast<unsigned long long>(expand_capped),
                static_cast<unsigned long long>(diff_capped), seconds, peak_rss_mb());
}

// The inputs that used to exhaust memory or run for hours.
TEST(SymCaps, BoundedPowersExpansionAndDerivatives) {
    auto start = std::chrono::steady_clock::now();
    PyValue tower = S("((((((2**64)**64)**64)**64)**64)**64)");
    const SymRef& t = tower.as_sym().expr;
    EXPECT_EQ(t->kind, SymKind::Pow) << "kept unevaluated past the integer size rule";
    EXPECT_TRUE(to_float(tower).is_error());
    PyResult huge = value_pow(S("2"), int_value_from_bigint(mpz_class("1000000000000")));
    ASSERT_TRUE(huge.ok());
    EXPECT_EQ(value_repr(huge.value()), "2**1000000000000");
    EXPECT_EQ(value_repr(S("2**64")), "18446744073709551616");

    const std::string capped = "Unsupported(\"expand: the expansion forms more than 20000 products of terms\")";
    PyValue product = S("((x+1)*(y+1)*(z+1)*(t+1))**64");
    EXPECT_EQ(show(method(product, "expand")), capped);
    EXPECT_EQ(show(method(product, "integrate", {str("x")})), capped);
    EXPECT_EQ(show(method(S("(x+1)**64"), "expand")).substr(0, 12), "Sym x**64 + ");
    EXPECT_EQ(show(method(S("(x+x**2+x**3)**64"), "expand")).substr(0, 13), "Sym x**192 + ");  // terms that merge
    // Every step small, the whole large: refused before the first product.
    // Timed in this thread's CPU time, which a busy machine does not stretch.
    const double refused_at = thread_cpu_seconds();
    EXPECT_EQ(show(method(S("(x+y+z+t)**64"), "expand")), capped);
    EXPECT_EQ(show(method(S("(2*x+y+3)**64"), "expand")), capped);
    EXPECT_LT(thread_cpu_seconds() - refused_at, 1.0);

    EXPECT_EQ(show(fn("diff", {S("exp(x**2)"), str("x"), PyValue::from_int(1000000000)})),
              "Unsupported(\"diff: more than 200 derivatives\")");
    EXPECT_EQ(show(fn("diff", {S("x**x"), str("x"), PyValue::from_int(30)})),
              "Unsupported(\"diff: the derivative grows beyond 20000 nodes\")");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // a runaway, not a slow machine: the address sanitizer slows the arithmetic several times
    EXPECT_LT(seconds, kAddressSanitizer ? 120.0 : 30.0);
}

}  // namespace
}  // namespace qv::test

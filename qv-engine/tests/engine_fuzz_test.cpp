// Random inputs over the pack loader and the solver: whatever the text or the
// request, the engine answers with a value and never crashes. Deterministic
// seeds; QV_FUZZ_SCALE multiplies the iteration counts for longer runs.
#include "qv-engine/src/engine/engine.hpp"
#include "qv-engine/src/units/unit_char.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>

#include "fixture_files.hpp"

namespace {

// Unset, non-numeric, zero and negative settings all come out as 1, since atoi gives 0 for text it
// cannot read. The loops therefore run at least their base count.
int scale() {
    const char* s = std::getenv("QV_FUZZ_SCALE");
    int n = s ? std::atoi(s) : 1;
    return n > 0 ? n : 1;
}

// Numbers, quantities, unit names, vectors, matrices and edge lists, mixed with broken spellings
// of each. "\xFF\xFE" is not valid UTF-8, which is why check_answer tests the encoding before it
// parses. The minus sign in "\xE2\x88\x92" "3" is a separate literal because a hex escape would
// otherwise swallow the 3 as another digit.
const char* const kTexts[] = {
    "", " ", "1", "-0", "1/4", "1/0", "inf/2", "nan", "1e400", "3 km", ".5 km", "3 s", "25 degC", "km", "1e m",
    "wgs84", " GRS80 ", "WGS 84", "[1, 2, 3]", "1 2; 3 4", "[[1, 2], [3]]", "[[", "]]", "0-1 2; 1-2 3", "A-B 4, B-C",
    "A-B-C", "[0-1 2]", "\xE2\x88\x92" "3", "1,200", "99999999999999999999", "2.5", "true", "no", "\xC3\xA9\xC3\xA9",
    "\xFF\xFE", "m^(1/0)", "(m/s", "degC^2", "1_000", "_1", "\xCE\xA9", "1e-310", "-1e308 m", "((((", ";;;,,,",
    "A \xE2\x80\x93 B 1e3", "\\", "\"", "{in:x}",
};

// Recursion is bounded by the range of pick: at depth 3 it stops at 4, which leaves only null,
// booleans, numbers and strings. Containers can thus sit at depths 0, 1 and 2, so a value nests at
// most three of them.
qv::JsonValue random_json(std::mt19937_64& rng, int depth) {
    std::uniform_int_distribution<int> pick(0, depth > 2 ? 4 : 7);
    switch (pick(rng)) {
        case 0:
            return qv::json_null();
        case 1:
            return qv::json_bool(rng() & 1);
        case 2: {
            // Edge cases of number reading: 1e400 overflows a double and -1e-400 underflows,
            // 18446744073709551616 is 2^64, one past the largest unsigned 64-bit integer, and
            // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly.
            const char* numbers[] = {"0", "-0", "7", "-7", "2.5", "1e3", "1e400", "-1e-400", "18446744073709551616",
                                     "9007199254740993", "0.1", "180", "180.0"};
            // The result is dereferenced without a test, so an entry added to numbers must be text
            // that json_number_from_text accepts.
            return *qv::json_number_from_text(numbers[rng() % std::size(numbers)]);
        }
        case 3:
        case 4:
            return qv::json_string(kTexts[rng() % std::size(kTexts)]);
        case 5:
        case 6: {
            qv::JsonValue a = qv::json_array();
            for (int i = 0, n = int(rng() % 4); i < n; ++i) qv::json_push(a, random_json(rng, depth + 1));
            return a;
        }
        default: {
            qv::JsonValue o = qv::json_object();
            for (int i = 0, n = int(rng() % 3); i < n; ++i) {
                // With just two possible keys, an object of two members often sets the same key
                // twice.
                qv::json_set(o, rng() & 1 ? "re" : "a", random_json(rng, depth + 1));
            }
            return o;
        }
    }
}

qv::InputValue random_value(std::mt19937_64& rng) {
    switch (rng() % 4) {
        case 0:
            return qv::InputValue::text(kTexts[rng() % std::size(kTexts)]);
        case 1:
            // The random shift of 0 to 63 bits spreads the magnitudes: no shift gives a full
            // 64-bit value, while 63 leaves just 0 or -1.
            return qv::InputValue::integer(static_cast<std::int64_t>(rng()) >> (rng() % 64));
        case 2: {
            // Both signed zeros, a subnormal (1e-320), a value near the largest double, infinity
            // and NaN.
            const double xs[] = {0.0, -0.0, 1.5, -1e308, 1e-320, HUGE_VAL, std::nan("")};
            return qv::InputValue::real(xs[rng() % std::size(xs)]);
        }
        default:
            return qv::InputValue::json(random_json(rng, 0));
    }
}

// The stand-in run function answers at random.
thread_local std::mt19937_64 run_rng{7};
// A quarter of the calls refuse, a quarter decline and half solve. The signature has no room for a
// generator, so the draws come from run_rng, whose state carries over from one test to the next on
// the same thread. A test run alone can therefore see other answers than in a full run.
qv::NativeOutcome random_run(std::string_view, const qv::NativeInputs&) {
    switch (run_rng() % 4) {
        case 0:
            return qv::NativeInvalid{"the ellipsoid must be WGS84 or GRS80"};
        case 1:
            return qv::NativeNotHandled{};
        default: {
            qv::NativeSolved s;
            const char* names[] = {"x", "y", "k", "zz", "A", "length", "decimal"};
            for (int i = 0, n = int(run_rng() % 4); i < n; ++i) {
                // Names are drawn independently, so a solved outcome may repeat an output, invent
                // one or have none at all.
                s.outputs.push_back({names[run_rng() % std::size(names)], random_json(run_rng, 0)});
            }
            // 1e-9 is the largest residual that the engine accepts and 2e-9 lies just above it, so
            // both sides of the limit are hit.
            const double residuals[] = {0.0, 1e-9, 2e-9, std::nan(""), HUGE_VAL};
            s.residual = residuals[run_rng() % std::size(residuals)];
            return s;
        }
    }
}

bool valid_utf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        qv::DecodedChar c = qv::decode_utf8(text, pos);
        if (c.cp == qv::invalid_code_point) return false;
        pos += c.len;
    }
    return true;
}

void check_answer(const qv::EngineAnswer& a) {
    static const std::set<std::string> codes = {"SOLVED", "NEEDS_INPUT", "INVALID_INPUT", "OUT_OF_SCOPE",
                                                "INTERNAL_ERROR", "AMBIGUOUS"};
    EXPECT_TRUE(codes.count(a.outcome)) << a.outcome;
    // A solved answer may have an empty message, so it is exempt here; an internal error is not
    // checked for one either.
    if (a.outcome != "SOLVED" && a.outcome != "INTERNAL_ERROR") {
        EXPECT_FALSE(a.message.empty());
    }
    // Only a solved answer shows values: refusals and withheld answers carry none.
    if (a.outcome != "SOLVED") {
        EXPECT_FALSE(a.value) << a.message;
        EXPECT_TRUE(a.values.empty()) << a.message;
    }
    // Well-formed JSON, unless a request text that was not UTF-8 is quoted in
    // the message (texts that arrive as JSON always are UTF-8).
    std::string text = qv::answer_to_json(a);
    if (valid_utf8(text)) {
        EXPECT_FALSE(qv::json_parse(text).error) << text;
    }
}

// Requests over a model: keys and names from the pack mixed with strangers.
void fuzz_requests(const qv::DomainModel& model, std::mt19937_64& rng, int count) {
    // The fixed entries also keep both lists non-empty. A mutated pack may have no procedures or
    // relations left, and the modulo by size below would then divide by zero.
    std::vector<std::string> keys = {"geo_nope", "", "GEO_SQUARE"};
    std::vector<std::string> names = {"zz", "", "speed", "length/pendulum", "pendulum length", "t"};
    for (const qv::Procedure& p : model.pack.procedures) {
        keys.push_back(p.key);
        for (const qv::ProcedureInput& in : p.inputs) names.push_back(in.symbol);
    }
    for (const qv::Relation& r : model.pack.relations) {
        keys.push_back(r.key);
        for (const qv::RelationSymbol& s : r.symbols) names.push_back(s.name);
    }
    for (int i = 0; i < count; ++i) {
        std::vector<qv::NamedInput> inputs;
        // Zero to eight inputs, drawn with replacement, so the same name can occur more than once
        // in a request.
        for (int j = 0, n = int(rng() % 9); j < n; ++j) {
            inputs.push_back({names[rng() % names.size()], random_value(rng)});
        }
        std::optional<std::string> target;
        if (rng() % 3 == 0) target = names[rng() % names.size()];
        check_answer(qv::solve_capability(model, keys[rng() % keys.size()], inputs, target));
    }
}

qv::DomainModel model_of(const std::string& text) {
    qv::PackLoad load = qv::load_pack(text);
    // EXPECT is used because ASSERT needs a function that returns void. After a failed load the
    // model keeps an empty pack and the requests still run.
    EXPECT_TRUE(load) << load.error;
    qv::DomainModel m;
    if (load) m.pack = std::move(*load.pack);
    m.run = random_run;
    return m;
}

TEST(EngineFuzz, RandomRequestsAlwaysGetAnAnswer) {
    std::mt19937_64 rng(20261213);
    for (const char* file : {"native_pack.json", "relation_pack.json"}) {
        qv::DomainModel model = model_of(qv_test::read_fixture(file));
        fuzz_requests(model, rng, 20000 * scale());
    }
}

// Byte-level and tree-level mutations of valid packs.
TEST(EngineFuzz, MutatedPacksLoadOrFailWithOneError) {
    std::mt19937_64 rng(1213);
    std::vector<std::string> seeds = {qv_test::read_fixture("native_pack.json"),
                                      qv_test::read_fixture("relation_pack.json")};
    const char* tokens[] = {"{", "}", "[", "]", ",", ":", "\"", "null", "1e400", "\"order\"", "\\u0000", "-", "\xC3"};
    // Counts the packs that load in both loops. The check at the end fails if none did, since the
    // requests on mutated packs would then have tested nothing.
    int loaded = 0;
    const int byte_rounds = 5000 * scale();
    for (int i = 0; i < byte_rounds; ++i) {
        std::string text = seeds[rng() % seeds.size()];
        for (int m = 0, n = 1 + int(rng() % 4); m < n; ++m) {
            // The position may equal the size. That is valid for insert, erase and resize, but not
            // for overwriting a byte, hence the extra test in case 0. It also keeps the modulus at
            // 1 or more once the text is empty.
            std::size_t at = rng() % (text.size() + 1);
            switch (rng() % 4) {
                case 0:
                    if (at < text.size()) text[at] = static_cast<char>(rng());
                    break;
                case 1:
                    text.insert(at, tokens[rng() % std::size(tokens)]);
                    break;
                case 2:
                    text.erase(at, rng() % 16);
                    break;
                default:
                    text.resize(at);
            }
        }
        qv::PackLoad load = qv::load_pack(text);
        // Holds when exactly one of pack and error is present; both together or neither fails.
        EXPECT_TRUE(load.pack.has_value() != !load.error.empty());
        loaded += load ? 1 : 0;
    }

    // Replace one value anywhere in the tree with a random one, then solve on what loads.
    const int tree_rounds = 3000 * scale();
    for (int i = 0; i < tree_rounds; ++i) {
        qv::JsonValue doc = qv::json_parse(seeds[rng() % seeds.size()]).value;
        for (int m = 0, n = 1 + int(rng() % 3); m < n; ++m) {
            qv::JsonValue* node = &doc;
            // Walks down from the root and stops at a scalar, at an empty container or, one time
            // in four, at any container on the way. The whole document is therefore replaced
            // fairly often, and later rounds then mutate the replacement.
            while ((node->kind == qv::JsonKind::Array && !node->items.empty()) ||
                   (node->kind == qv::JsonKind::Object && !node->members.empty())) {
                if (rng() % 4 == 0) break;
                node = node->kind == qv::JsonKind::Array ? &node->items[rng() % node->items.size()]
                                                         : &node->members[rng() % node->members.size()].value;
            }
            *node = random_json(rng, 0);
        }
        // Writing the tree back to text sends it through the same entry point as the byte
        // mutations, but with syntax that the writer produced, so more of the load reaches the
        // checks on content.
        qv::PackLoad load = qv::load_pack(qv::json_write(doc));
        EXPECT_TRUE(load.pack.has_value() != !load.error.empty());
        if (load) {
            ++loaded;
            qv::DomainModel model;
            model.pack = std::move(*load.pack);
            model.run = random_run;
            // Five requests suffice per pack because each round brings a different one.
            fuzz_requests(model, rng, 5);
        }
    }
    EXPECT_GT(loaded, 0);
}

}  // namespace

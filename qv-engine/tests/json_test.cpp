#include "qv-engine/src/text/json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using qv::JsonKind;
using qv::JsonValue;

JsonValue parse_ok(std::string_view text) {
    qv::JsonParseResult r = qv::json_parse(text);
    EXPECT_FALSE(r.error.has_value()) << text << ": " << (r.error ? qv::json_error_text(*r.error) : "");
    return r.value;
}

// The double a request's number reader gives for a number text:
// json_text_to_i64, else json_text_to_f64.
double general_reader_value(const std::string& text) {
    const std::optional<std::int64_t> whole = qv::json_text_to_i64(text);
    return whole ? static_cast<double>(*whole) : *qv::json_text_to_f64(text);
}

std::string parse_error(std::string_view text) {
    qv::JsonParseResult r = qv::json_parse(text);
    if (!r.error) return "(parsed)";
    EXPECT_EQ(r.value.kind, JsonKind::Null);
    return qv::json_error_text(*r.error);
}

TEST(Json, RoundTripKeepsNumberTextAndMemberOrder) {
    const char* cases[] = {
        R"({"b":1.50,"a":[1e400]})",
        R"([-0,0.0,1E+2,1e-2,-12.500e10,18446744073709551616,123456789012345678901234567890])",
        R"({"z":{"y":{}},"a":[[],[null,true,false]],"m":""})",
        R"("\"\\\b\f\n\r\t\u0001\u001f")",
        "\"\xC2\xB0 \xE2\x88\x92 \xF0\x9F\x98\x80 \x7F\"",  // non-ASCII stays raw UTF-8
    };
    for (const char* text : cases) EXPECT_EQ(qv::json_write(parse_ok(text)), text);
}

TEST(Json, WriterIsCompactAndDecodesEscapes) {
    JsonValue v = parse_ok(" { \"a\" : [ 1 , 2 ] ,\n\t\"s\" : \"\\u00e9\\/\\ud83d\\ude00\" } ");
    EXPECT_EQ(qv::json_write(v), "{\"a\":[1,2],\"s\":\"\xC3\xA9/\xF0\x9F\x98\x80\"}");
    EXPECT_EQ(qv::json_get_string(v, "s"), "\xC3\xA9/\xF0\x9F\x98\x80");
}

// A text cut inside a character, or raw bytes pasted into a question, is
// written as U+FFFD: what the writer gives always parses back.
TEST(Json, BytesThatAreNoUtf8AreWrittenAsTheReplacementCharacter) {
    const struct { std::string text, written; } cases[] = {
        {"a\xd7" "b", "\"a\\ufffdb\""},          // a lead byte alone
        {"\x91\xdf", "\"\\ufffd\\ufffd\""},  // a stray continuation, then a sequence cut at the end
        {"\xc3\x97 \xef\xbf\xbd", "\"\xc3\x97 \xef\xbf\xbd\""},  // whole characters stay as they are
    };
    for (const auto& c : cases) {
        qv::JsonValue v;
        v.kind = qv::JsonKind::String;
        v.text = c.text;
        const std::string written = qv::json_write(v);
        EXPECT_EQ(written, c.written);
        EXPECT_FALSE(qv::json_parse(written).error.has_value()) << written;
    }
}

TEST(Json, RepeatedKeyKeepsFirstPositionTakesLastValue) {
    EXPECT_EQ(qv::json_write(parse_ok(R"({"a":1,"b":2,"a":3})")), R"({"a":3,"b":2})");
    // Past the size where the reader switches to an index.
    std::string text = "{";
    for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k3\":\"x\",\"k39\":null}";
    JsonValue v = parse_ok(text);
    ASSERT_EQ(v.members.size(), 40u);
    EXPECT_EQ(v.members[3].key, "k3");
    EXPECT_EQ(v.members[3].value.text, "x");
    EXPECT_EQ(v.members[39].value.kind, JsonKind::Null);
}

TEST(Json, ErrorsNameWhatLineAndColumn) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "expected value at line 1 column 1"},
        {"  \n ", "expected value at line 2 column 2"},
        {"[1,]", "expected value at line 1 column 4"},
        {"{\"a\":1,}", "expected string key at line 1 column 8"},
        {"{\"a\" 1}", "expected ':' at line 1 column 6"},
        {"[1 2]", "expected ',' or ']' at line 1 column 4"},
        {"{\"a\":1 \"b\":2}", "expected ',' or '}' at line 1 column 8"},
        {"{\n  \"a\": \"x\n", "control character in string at line 2 column 10"},
        {"[\"abc", "unterminated string at line 1 column 2"},
        {"1 2", "trailing characters at line 1 column 3"},
        {"[01]", "expected ',' or ']' at line 1 column 3"},
        {"-", "invalid number at line 1 column 2"},
        {"1.", "invalid number at line 1 column 3"},
        {"1e+", "invalid number at line 1 column 4"},
        {"[tru]", "invalid literal at line 1 column 2"},
        {"'a'", "expected value at line 1 column 1"},
        {"\"\\x\"", "invalid escape at line 1 column 2"},
        {"\"\\u12g4\"", "invalid unicode escape at line 1 column 6"},
        {"\"\\udc00\"", "lone surrogate in unicode escape at line 1 column 2"},
        {"\"\\ud800x\"", "lone surrogate in unicode escape at line 1 column 2"},
        {"\"\xC0\xAF\"", "invalid UTF-8 in string at line 1 column 2"},
        {"\"\xED\xA0\x80\"", "invalid UTF-8 in string at line 1 column 2"},
        // Columns count characters: the degree sign is two bytes, one column.
        {"[\"\xC2\xB0\" x]", "expected ',' or ']' at line 1 column 6"},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_error(c.text), c.error) << c.text;
}

TEST(Json, DeepNestingIsRefusedNotOverflowed) {
    std::string ok(qv::kJsonMaxDepth, '[');
    ok += std::string(qv::kJsonMaxDepth, ']');
    EXPECT_EQ(qv::json_write(parse_ok(ok)), ok);

    std::string deep(1000000, '[');
    EXPECT_EQ(parse_error(deep), "nesting too deep at line 1 column " + std::to_string(qv::kJsonMaxDepth + 1));
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_EQ(parse_error(objects).substr(0, 16), "nesting too deep");
}

// The bound counts the entries of every array and object together: many
// short rows pass any bound on one container, and the reading stops where
// the first entry too many begins.
TEST(Json, EntryLimitCountsTheWholeDocument) {
    struct Case {
        std::string text;
        std::string error;  // empty: reads
    };
    const std::string over = "more than 6 entries in all arrays and objects at line 1 column ";
    const std::vector<Case> cases = {
        {"[1, 2, 3, 4, 5, 6]", ""},
        {"[1, 2, 3, 4, 5, 6, 7]", over + "20"},
        {"[[1, 2], [3, 4]]", ""},                // 2 rows and 4 numbers
        {"[[1, 2], [3, 4], [5]]", over + "18"},  // the third row is the seventh entry
        {"{\"a\": [1, 2], \"b\": [3, 4]}", ""},
        {"{\"a\": [1, 2, 3], \"b\": [4, 5]}", over + "27"},
    };
    for (const Case& c : cases) {
        qv::JsonParseResult r = qv::json_parse(c.text, 6);
        if (c.error.empty()) {
            EXPECT_FALSE(r.error.has_value()) << c.text;
            EXPECT_EQ(qv::json_write(r.value), qv::json_write(qv::json_parse(c.text).value)) << c.text;
        } else {
            ASSERT_TRUE(r.error.has_value()) << c.text;
            EXPECT_TRUE(r.error->over_limit) << c.text;
            EXPECT_EQ(qv::json_error_text(*r.error), c.error) << c.text;
        }
    }
}

// Arrays of numbers read as number blocks where the caller asks for them:
// the document writes back as the usual reader's, every refusal is the usual
// one at the same place, and the doubles are those a request reads.
// `text` read with number blocks and without them, under the same entry
// bound: the same refusal, of the same kind, or the same document written.
// Both readings are left in `read` and `usual`.
::testing::AssertionResult reads_as_the_usual_reader(const std::string& text, const qv::JsonReadOptions& options,
                                                     qv::JsonParseResult& read, qv::JsonParseResult& usual) {
    usual = qv::json_parse(text, options.max_entries);
    read = qv::json_parse(text, options);
    if (read.error.has_value() != usual.error.has_value()) {
        return ::testing::AssertionFailure() << (usual.error ? "read, the usual reader refused: " : "refused: ") << text;
    }
    if (usual.error) {
        if (qv::json_error_text(*read.error) != qv::json_error_text(*usual.error) ||
            read.error->over_limit != usual.error->over_limit) {
            return ::testing::AssertionFailure() << qv::json_error_text(*read.error) << " where the usual reader says "
                                                 << qv::json_error_text(*usual.error) << ": " << text;
        }
        return ::testing::AssertionSuccess();
    }
    if (qv::json_write(read.value) != qv::json_write(usual.value)) {
        return ::testing::AssertionFailure() << qv::json_write(read.value) << " where the usual reader writes "
                                             << qv::json_write(usual.value);
    }
    return ::testing::AssertionSuccess();
}

TEST(Json, NumberBlocksReadAsTheUsualReaderDoes) {
    qv::JsonReadOptions options;
    options.max_entries = 20;
    options.number_blocks_at = {"c", "in"};
    const std::vector<std::string> texts = {
        R"({"c": {"in": {"x": [1, 2.50, -0, -0.0, 1e-400], "W": [[1,2],[ 3 , 4 ]]}}})",
        R"({"c": {"in": {"x": [1e400, 12345678901234567890]}, "k": [1]}, "in": [2]})",
        R"({"c": {"in": {"x": [], "y": [[]], "z": [1, "a"], "w": [[1], 2], "v": [[1], [null]]}}})",
        R"({"c": {"in": {"x": [1, 2], "x": [3]}}})",
        R"({"c": {"in": {"x": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17]}}})",  // 20 entries
        R"({"c": {"in": {"x": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18]}}})",
        R"({"c": {"in": {"x": [[1, 2, 3, 4, 5, 6, 7, 8], [1, 2, 3, 4, 5, 6, 7, 8], [7]]}}})",
        R"({"c": {"in": {"x": [1, 2.]}}})",
        R"({"c": {"in": {"x": [1, 2,]}}})",
        R"({"c": {"in": {"x": [01]}}})",
        R"({"c": {"in": {"x": [1 2]}}})",
        R"({"c": {"in": {"x": [[1], [2]})",
        R"({"c": {"in": {"x": [1, 2)",
    };
    for (const std::string& text : texts) {
        qv::JsonParseResult blocks, usual;
        EXPECT_TRUE(reads_as_the_usual_reader(text, options, blocks, usual));
        if (!usual.error && !blocks.error) {
            EXPECT_TRUE(qv::json_equal(blocks.value, usual.value)) << text;
        }
    }

    auto member = [](const JsonValue& doc, std::initializer_list<const char*> path) {
        const JsonValue* v = &doc;
        for (const char* key : path) v = v ? qv::json_get(*v, key) : nullptr;
        return v;
    };
    const JsonValue first = qv::json_parse(texts[0], options).value;
    const qv::JsonNumbers* x = member(first, {"c", "in", "x"})->numbers.get();
    ASSERT_NE(x, nullptr);
    ASSERT_EQ(x->values.size(), 5u);
    EXPECT_EQ(x->values[1], 2.5);
    EXPECT_FALSE(std::signbit(x->values[2]));  // "-0" is the integer 0
    EXPECT_TRUE(std::signbit(x->values[3]));
    EXPECT_EQ(x->values[4], 0.0);
    EXPECT_TRUE(x->finite);
    EXPECT_FALSE(x->rows);
    EXPECT_EQ(x->text(), "[1,2.50,-0,-0.0,1e-400]");
    EXPECT_EQ(qv::json_unpacked(*member(first, {"c", "in", "x"})).items.size(), 5u);
    const qv::JsonNumbers* W = member(first, {"c", "in", "W"})->numbers.get();
    ASSERT_NE(W, nullptr);
    EXPECT_TRUE(W->rows);
    EXPECT_EQ(W->row_ends, (std::vector<std::size_t>{2, 4}));
    EXPECT_EQ(W->values, (std::vector<double>{1, 2, 3, 4}));

    // Out of range and beyond 64 bits; only members of the named object.
    const JsonValue second = qv::json_parse(texts[1], options).value;
    const qv::JsonNumbers* big = member(second, {"c", "in", "x"})->numbers.get();
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(big->finite);
    EXPECT_EQ(big->values[1], 12345678901234567890.0);
    EXPECT_EQ(member(second, {"c", "k"})->numbers, nullptr);
    EXPECT_EQ(member(second, {"in"})->numbers, nullptr);
    const JsonValue third = qv::json_parse(texts[2], options).value;
    for (const char* name : {"x", "y", "z", "w", "v"}) {
        EXPECT_EQ(member(third, {"c", "in", name})->numbers, nullptr) << name;
    }
    EXPECT_EQ(member(qv::json_parse(texts[3], options).value, {"c", "in", "x"})->numbers->values,
              (std::vector<double>{3}));
}

// Seeded documents of numbers, brackets, commas, blanks and other values in
// every order, under bounds from 1 to 40 entries: reading blocks changes
// neither the document nor any refusal or its position.
TEST(Json, NumberBlocksAgreeWithTheUsualReaderOnSeededDocuments) {
    std::mt19937_64 rng(36);
    const char* pieces[] = {"1", "-0", "2.50", "1e400", "-1e-400", "12345678901234567890", "0.000123", "[", "]",
                            ",", " ", "\"a\"", "null", "1.", "01", "-", "3.14159265358979323846"};
    qv::JsonReadOptions options;
    options.number_blocks_at = {"c", "in"};
    std::size_t blocks = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string doc = R"({"c": {"in": {"x": [)";
        for (int n = static_cast<int>(rng() % 30); n > 0; --n) doc += pieces[rng() % std::size(pieces)];
        if (rng() % 4) doc += "]}}}";
        options.max_entries = 1 + rng() % 40;
        qv::JsonParseResult read, usual;
        ASSERT_TRUE(reads_as_the_usual_reader(doc, options, read, usual));
        if (!usual.error) {
            const JsonValue* x = qv::json_get(*qv::json_get(*qv::json_get(read.value, "c"), "in"), "x");
            if (x && x->numbers) ++blocks;
        }
    }
    EXPECT_GT(blocks, 100u);  // the documents do hold blocks
}

// A text handed over to the reader: a block written without white space
// keeps its part of it, and with it the text, after the caller lets go; a
// block with blanks keeps a compact copy. A text other than the one read is
// not taken.
TEST(Json, NumberBlocksKeepTheirPartOfASharedText) {
    auto shared = std::make_shared<const std::string>(R"({"c": {"in": {"x": [1.5,-2,3e2], "y": [ 4, 5.25 ]}}})");
    const char* const start = shared->data();
    const std::size_t size = shared->size();
    qv::JsonReadOptions options;
    options.number_blocks_at = {"c", "in"};
    options.shared_text = shared;
    const qv::JsonParseResult read = qv::json_parse(*shared, options);
    options.shared_text.reset();
    shared.reset();
    ASSERT_FALSE(read.error.has_value());
    const JsonValue& in = *qv::json_get(*qv::json_get(read.value, "c"), "in");
    const std::string_view x = qv::json_get(in, "x")->numbers->text();
    const std::string_view y = qv::json_get(in, "y")->numbers->text();
    EXPECT_EQ(x, "[1.5,-2,3e2]");
    EXPECT_TRUE(x.data() >= start && x.data() + x.size() <= start + size);
    EXPECT_EQ(y, "[4,5.25]");
    EXPECT_EQ(qv::json_write(read.value), R"({"c":{"in":{"x":[1.5,-2,3e2],"y":[4,5.25]}}})");

    const std::string other = R"({"c": {"in": {"x": [1,2]}}})";
    options.shared_text = std::make_shared<const std::string>(other);
    const qv::JsonParseResult apart = qv::json_parse(other, options);
    const std::string_view copied = qv::json_get(*qv::json_get(*qv::json_get(apart.value, "c"), "in"), "x")->numbers->text();
    EXPECT_EQ(copied, "[1,2]");
    EXPECT_FALSE(copied.data() >= options.shared_text->data() &&
                 copied.data() < options.shared_text->data() + options.shared_text->size());
}

// Long lists, where numbers are read in runs up to each comma: numbers of
// every form (some not JSON), commas with and without blanks, bounds that
// fall inside a run. Reading blocks changes neither the document, nor any
// refusal or its position, nor any value.
TEST(Json, LongNumberListsAgreeWithTheUsualReader) {
    std::mt19937_64 rng(3636);
    const char* numbers[] = {"734.2198372018374", "-12.5", "0", "-0", "0.0", "-0.000", "7", "1234567", "12345678",
                             "0.30000000000000004", "9007199254740993.5", "123.4567890123456789", "1e5", "-2.5E-3",
                             "1.", "01", "-", ".5", "1.2.3", "--1", "+1", "0x1F", "1e", "12a", "99999999999999999999",
                             "3.14159265358979323846", "100000000000000000000000.5", "5.", "-0.5", "01.5",
                             "-00.25", "1..5", "-.5", "1.5."};
    const char* separators[] = {",", ",", ",", ", ", ", ", " ,", ",\n", ",  ", ",\t"};
    qv::JsonReadOptions options;
    options.number_blocks_at = {"c", "in"};
    std::size_t blocks = 0;
    std::size_t refusals = 0;
    for (int i = 0; i < 3000; ++i) {
        // Mostly valid numbers, so that long runs form before anything unusual.
        const bool odd_ones = rng() % 3 == 0;
        std::string doc = R"({"c": {"in": {"x": [)";
        const int count = 1 + static_cast<int>(rng() % 200);
        for (int n = 0; n < count; ++n) {
            if (n > 0) doc += separators[rng() % std::size(separators)];
            const std::size_t pick = odd_ones && rng() % 40 == 0 ? rng() % std::size(numbers) : rng() % 14;
            doc += numbers[pick];
        }
        doc += "], \"y\": [[1.5,2.25],[3,4]]}}}";
        options.max_entries = rng() % 2 ? SIZE_MAX : 1 + rng() % 240;
        qv::JsonParseResult read, usual;
        ASSERT_TRUE(reads_as_the_usual_reader(doc, options, read, usual));
        if (usual.error) {
            ++refusals;
            continue;
        }
        const JsonValue& x = *qv::json_get(*qv::json_get(*qv::json_get(read.value, "c"), "in"), "x");
        ASSERT_NE(x.numbers, nullptr) << doc;
        ++blocks;
        const std::vector<JsonValue>& items = qv::json_get(*qv::json_get(*qv::json_get(usual.value, "c"), "in"), "x")->items;
        ASSERT_EQ(x.numbers->values.size(), items.size()) << doc;
        for (std::size_t k = 0; k < items.size(); ++k) {
            const double want = general_reader_value(items[k].text);
            ASSERT_EQ(std::memcmp(&x.numbers->values[k], &want, sizeof want), 0) << items[k].text << " in " << doc;
        }
    }
    EXPECT_GT(blocks, 1000u);
    EXPECT_GT(refusals, 300u);  // odd numbers and bounds inside runs were met
}

// The numbers of a block are read by a reader of their own: each must be the
// double json_number_i64, else json_number_f64, gives for its text. Seeded
// texts of every form a request holds: shortest round trips over many
// magnitudes, fixed decimals with up to 27 places, long digit runs, ties.
TEST(Json, NumberBlockValuesAreTheGeneralReadersValues) {
    std::mt19937_64 rng(36);
    std::vector<std::string> texts = {"0", "-0", "0.0", "-0.0", "1", "-17", "123456789012345678",
                                      "1234567890123456789", "-9223372036854775808", "9223372036854775808",
                                      "0.1", "0.5", "2.50", "9007199254740993.0", "9007199254740992.5",
                                      "0.000000000000000000000000001", "0.1000000000000000055511151231257827",
                                      "1e5", "1E-7", "-2.5e+3", "1e400", "-1e-400", "4.9e-324", "99999999999999999999.5",
                                      // all digits below, at and above 2^53 = 9007199254740992
                                      "900719925474099.1", "900719925474099.2", "900719925474099.3",
                                      "0.9007199254740991", "0.9007199254740993", "-9007199254740991.0",
                                      // 22 and 23 places: the last power of ten exact as a double and the first not
                                      "0.0000000000000000000001", "0.00000000000000000000001",
                                      "0.0000000000001234567891", "0.00000000000001234567891", "-0.000", "-0.0000000000000000000000",
                                      // beyond the fast readers: subnormal and long texts without an exponent
                                      "0." + std::string(323, '0') + "49", "-0." + std::string(320, '0') + "1",
                                      "1." + std::string(40, '0') + "1", "123456789.123456789012345678901234567890"};
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> magnitude(-30, 25), places(1, 27), length(1, 19);
    char buffer[128];
    for (int i = 0; i < 20000; ++i) {
        const double x = (unit(rng) - 0.3) * std::pow(10.0, magnitude(rng));
        texts.push_back(qv::json_float_text(x));
        std::snprintf(buffer, sizeof buffer, "%.*f", places(rng), x);
        texts.push_back(buffer);
        std::string digits;
        for (int n = length(rng); n > 0; --n) digits.push_back(static_cast<char>('0' + rng() % 10));
        const std::size_t point = rng() % (digits.size() + 1);
        if (point > 0 && point < digits.size() && digits[0] != '0') digits.insert(point, ".");
        if (digits.size() > 1 && digits[0] == '0' && digits[1] != '.') digits.insert(1, ".");
        texts.push_back(digits);
        // Near 2^53 with 1 to 22 places: either side of the exact quotient.
        const std::uint64_t w = (std::uint64_t{1} << 53) - 64 + rng() % 128;
        std::string near = std::to_string(w);
        near.insert(near.size() - 1 - rng() % 15, ".");
        texts.push_back(near);
        texts.push_back("0." + std::string(rng() % 8, '0') + std::to_string(w).substr(0, 1 + rng() % 15));
    }
    qv::JsonReadOptions options;
    options.number_blocks_at = {"c", "in"};
    // Written compactly and with a space after each comma, as many writers do.
    for (const char* separator : {",", ", "}) {
        std::string doc = R"({"c": {"in": {"x": [)";
        for (std::size_t i = 0; i < texts.size(); ++i) doc += (i ? separator : "") + texts[i];
        doc += "]}}}";
        const qv::JsonParseResult read = qv::json_parse(doc, options);
        ASSERT_FALSE(read.error.has_value()) << qv::json_error_text(*read.error);
        const JsonValue& x = *qv::json_get(*qv::json_get(*qv::json_get(read.value, "c"), "in"), "x");
        ASSERT_NE(x.numbers, nullptr);
        ASSERT_EQ(x.numbers->values.size(), texts.size());
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const double want = general_reader_value(texts[i]);
            const double got = x.numbers->values[i];
            if (std::memcmp(&got, &want, sizeof got) != 0 && wrong++ < 10) {
                ADD_FAILURE() << texts[i] << ": got " << qv::json_float_text(got) << ", want " << qv::json_float_text(want);
            }
        }
        EXPECT_EQ(wrong, 0u) << "separator '" << separator << "'";
    }

    // Digits are taken eight bytes at a time only where eight bytes remain:
    // each text alone, its last digit 4 to 12 bytes before the end of the text.
    for (std::size_t i = 0; i < 400; ++i) {
        for (std::size_t pad = 0; pad <= 8; ++pad) {
            const std::string one = R"({"c": {"in": {"x": [)" + texts[i] + std::string(pad, ' ') + "]}}}";
            const qv::JsonParseResult alone = qv::json_parse(one, options);
            ASSERT_FALSE(alone.error.has_value()) << one;
            const double got = qv::json_get(*qv::json_get(*qv::json_get(alone.value, "c"), "in"), "x")->numbers->values[0];
            const double want = general_reader_value(texts[i]);
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << one;
        }
    }
}

TEST(Json, EqualityComparesWrittenTextAndIgnoresMemberOrder) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {R"({"a":[1,"x",null],"b":true})", R"({"b":true,"a":[1,"x",null]})", true},
        {"1", "1.0", false},
        {"[1,2]", "[2,1]", false},
        {"[1]", "[1,1]", false},
        {R"({"a":1})", R"({"a":1,"b":1})", false},
        {R"({"a":1})", R"({"b":1})", false},
        {"true", "false", false},
        {R"("1")", "1", false},
        {"null", "null", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::json_equal(parse_ok(c.a), parse_ok(c.b)), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(qv::json_equal(parse_ok(c.b), parse_ok(c.a)), c.equal) << c.b << " vs " << c.a;
    }
}

TEST(Json, NumberAccessors) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> i64;
        double f64;
    } cases[] = {
        {"12", 12, 12.0},
        {"-0", 0, -0.0},
        {"12.0", std::nullopt, 12.0},
        {"1e3", std::nullopt, 1000.0},
        {"9223372036854775807", INT64_MAX, 9223372036854775807.0},
        {"-9223372036854775808", INT64_MIN, -9223372036854775808.0},
        {"9223372036854775808", std::nullopt, 9223372036854775808.0},
        {"18446744073709551616", std::nullopt, 18446744073709551616.0},
        {"1e400", std::nullopt, HUGE_VAL},
        {"-123.4e307", std::nullopt, -HUGE_VAL},
        {"1e-400", std::nullopt, 0.0},
        {"-0.00001e-320", std::nullopt, -0.0},
        {"0.1", std::nullopt, 0.1},
    };
    for (const Case& c : cases) {
        JsonValue v = parse_ok(c.text);
        ASSERT_EQ(v.kind, JsonKind::Number);
        EXPECT_EQ(qv::json_number_text(v), c.text);
        EXPECT_EQ(qv::json_number_i64(v), c.i64) << c.text;
        std::optional<double> f = qv::json_number_f64(v);
        ASSERT_TRUE(f.has_value()) << c.text;
        EXPECT_EQ(*f, c.f64) << c.text;
        EXPECT_EQ(std::signbit(*f), std::signbit(c.f64)) << c.text;
    }
    EXPECT_EQ(qv::json_number_f64(qv::json_string("1")), std::nullopt);
    EXPECT_EQ(qv::json_number_i64(qv::json_bool(true)), std::nullopt);
    EXPECT_EQ(qv::json_text_to_i64("+12"), 12);
    EXPECT_EQ(qv::json_text_to_i64("+-12"), std::nullopt);
    EXPECT_EQ(qv::json_text_to_i64(" 12"), std::nullopt);
    EXPECT_EQ(qv::json_text_to_i64(""), std::nullopt);
}

TEST(Json, FloatTextInAnswerStyle) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {
        {1.0, "1.0"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1e-5, "0.00001"},
        {-1.5e-5, "-0.000015"},
        {9.999999999999999e-6, "9.999999999999999e-6"},
        {1e-6, "1e-6"},
        {1.5e-7, "1.5e-7"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e16"},
        {1.5e16, "1.5e16"},
        {1e21, "1e21"},
        {123456.789, "123456.789"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
        {std::nan(""), "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::json_float_text(c.x), c.text) << c.x;
        JsonValue v = qv::json_from_f64(c.x);
        EXPECT_EQ(qv::json_write(v), c.text);
        if (std::isfinite(c.x)) {
            EXPECT_EQ(qv::json_number_f64(v), c.x);
        }
    }
}

TEST(Json, BuildingValues) {
    JsonValue obj = qv::json_object();
    qv::json_set(obj, "b", qv::json_from_i64(-7));
    qv::json_set(obj, "a", qv::json_array({qv::json_null(), qv::json_bool(false)}));
    qv::json_set(obj, "b", qv::json_string("tab\there"));
    qv::json_push(*qv::json_get(obj, "a"), *qv::json_number_from_text("2.50"));
    EXPECT_EQ(qv::json_write(obj), R"({"b":"tab\there","a":[null,false,2.50]})");
    EXPECT_EQ(qv::json_get(obj, "c"), nullptr);
    EXPECT_EQ(qv::json_get(qv::json_array(), "a"), nullptr);
    EXPECT_EQ(qv::json_get_string(obj, "a"), "");
    for (const char* bad : {"", "+1", "01", "1.", ".5", "1e", "0x10", "1 ", "nan"}) {
        EXPECT_FALSE(qv::json_number_from_text(bad).has_value()) << bad;
    }
}

}  // namespace

/*
 * Checks the string methods that str_method looks up by name, with the receiver given as plain
 * text and the arguments as an array with a count. The tests hand tables of rows to run_cases,
 * which makes the call and compares the flattened result, so values and errors are written the
 * same way. Positions, widths and starts count characters, not bytes. Several rows also fix which
 * check comes first when more than one argument is unusable.
 */
#include "qv-engine/src/py/strmethods.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

PyValue s(const char* text) { return str_value_new(text); }
PyValue i(std::int64_t n) { return PyValue::from_int(n); }

// Texts bare, lists in brackets with | between items, errors by their debug form.
std::string show(const PyResult& r) {
    // Errors are handled before value is read. List items are read as texts, so this form suits
    // lists of strings, which is what split and splitlines return in these tests.
    if (!r.ok()) return error_debug(r.error());
    const PyValue& v = r.value();
    switch (v.tag()) {
    case PyTag::Str: return std::string(v.as_str());
    case PyTag::Int: return std::to_string(v.as_int());
    case PyTag::Bool: return v.as_bool() ? "True" : "False";
    case PyTag::List: {
        std::string out = "[";
        const auto& items = v.as_list().items;
        for (std::size_t k = 0; k < items.size(); ++k) {
            out += (k ? "|" : "") + std::string(items[k].as_str());
        }
        return out + "]";
    }
    default: return "?";
    }
}

struct Case {
    const char* text;
    const char* method;
    std::vector<PyValue> args;
    const char* result;
};

void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // The message adds the receiver, the method and the number of arguments, because the rows
        // of a table fail at this one line.
        EXPECT_EQ(show(str_method(c.text, c.method, c.args.data(), c.args.size())), c.result)
            << "'" << c.text << "'." << c.method << " with " << c.args.size() << " arguments";
    }
}

TEST(StrMethods, SearchingCountsCharacters) {
    // The first receiver has six bytes but five characters, so its first l is at 2. A start of -2
    // counts from the end, 5 - 2 = 3, and finds the second l. The result is still counted from the
    // beginning of the text, not from the start. None as a start means no start. Matches in count
    // do not overlap, so aa occurs once in aaa.
    run_cases({
        {"h\xC3\xA9llo", "find", {s("l")}, "2"},
        {"h\xC3\xA9llo", "find", {s("l"), i(3)}, "3"},
        {"h\xC3\xA9llo", "find", {s("l"), i(-2)}, "3"},
        {"h\xC3\xA9llo", "find", {s("l"), PyValue::none()}, "2"},
        {"abc", "find", {s("")}, "0"},
        {"abc", "find", {s(""), i(3)}, "3"},
        {"abc", "find", {s(""), i(4)}, "-1"},
        {"abc", "find", {s("z")}, "-1"},
        {"abc", "find", {}, "Type(\"missing argument\")"},
        {"abc", "find", {i(1)}, "Type(\"a str is required\")"},
        {"abc", "find", {s("a"), PyValue::from_float(1.0)}, "Type(\"an integer is required\")"},
        {"abc", "index", {s("z")}, "Value(\"substring not found\")"},
        {"abc", "index", {s("a"), i(9)}, "Value(\"substring not found\")"},
        {"a\xC3\xA9" "b\xC3\xA9", "index", {s("\xC3\xA9"), i(2)}, "3"},
        {"abc", "count", {s("")}, "4"},
        {"h\xC3\xA9llo", "count", {s(""), i(1)}, "5"},
        {"aaa", "count", {s("aa")}, "1"},
        {"abab", "count", {s("ab"), i(1)}, "1"},
        {"abc", "count", {s("a"), i(5)}, "0"},
    });
}

TEST(StrMethods, PrefixAndSuffix) {
    // A start of 4 lies past the end of abc, so the answer is False before the type of the prefix
    // is looked at. A tuple is tried in order and stops at the first hit: a matches, so the 1
    // behind it is not reached, while after a failed x the same 1 is a type error.
    run_cases({
        {"abc", "startswith", {s("a"), i(4)}, "False"},
        {"abc", "startswith", {i(5), i(4)}, "False"},  // absent window decides first
        {"abc", "startswith", {s("b"), i(1)}, "True"},
        {"abc", "startswith", {tuple_value_new({s("x"), s("ab")})}, "True"},
        {"abc", "startswith", {tuple_value_new({s("a"), i(1)})}, "True"},
        {"abc", "startswith", {tuple_value_new({s("x"), i(1)})}, "Type(\"a str is required\")"},
        {"abc", "startswith", {}, "Type(\"missing argument\")"},
        {"abc", "endswith", {i(5)}, "Type(\"a str is required\")"},
        {"abc", "endswith", {s("bc")}, "True"},
        {"abc", "endswith", {s("c"), i(-1)}, "True"},
        {"abc", "endswith", {s("abc"), i(1)}, "False"},  // the window is 'bc'
        {"abc", "endswith", {s("c"), s("x")}, "Type(\"an integer is required\")"},
    });
}

TEST(StrMethods, SplittingAndJoining) {
    // Without a separator, runs of white space count as one cut and leave no empty pieces; with
    // one, neighbouring separators do, as in [a|b||c]. The character 1C does not count as white
    // space here, so c and d stay together. For splitlines a lone carriage return ends no line,
    // and a final line end adds no empty line. A third argument does not limit replace: aaa
    // becomes bbb.
    run_cases({
        {"  a  b ", "split", {}, "[a|b]"},
        {"", "split", {}, "[]"},
        {" \t\n", "split", {}, "[]"},
        {"a\xC2\xA0" "b\xE3\x80\x80" "c\x1C" "d", "split", {}, "[a|b|c\x1C" "d]"},
        {"a,b,,c", "split", {s(",")}, "[a|b||c]"},
        {",a,", "split", {s(",")}, "[|a|]"},
        {"ab", "split", {s("")}, "[|a|b|]"},
        {"a\xC3\xA9", "split", {s("")}, "[|a|\xC3\xA9|]"},
        {"a", "split", {PyValue::none()}, "Type(\"a str is required\")"},
        {"a\r\nb\n", "splitlines", {}, "[a|b]"},
        {"a\n\nb", "splitlines", {}, "[a||b]"},
        {"\n", "splitlines", {}, "[]"},
        {"a\rb", "splitlines", {}, "[a\rb]"},
        {"", "splitlines", {}, "[]"},
        {"-", "join", {list_value_new({s("a"), s("b"), s("c")})}, "a-b-c"},
        {"-", "join", {s("\xC3\xA9z")}, "\xC3\xA9-z"},
        {"-", "join", {list_value_new({})}, ""},
        {"-", "join", {list_value_new({i(1)})}, "Type(\"a str is required\")"},
        {"-", "join", {}, "Type(\"join\")"},
        {"-", "join", {i(1)}, "Type(\"object is not iterable\")"},
        {"aaa", "replace", {s("a"), s("b"), i(1)}, "bbb"},
        {"ab", "replace", {s(""), s("-")}, "-a-b-"},
        {"aaaa", "replace", {s("aa"), s("b")}, "bb"},
        {"ab", "replace", {s("a")}, "Type(\"missing argument\")"},
    });
    // Split of an empty text at a separator is one empty text.
    const PyValue comma = s(",");
    // This case stands outside the table because show prints [] both for an empty list and for a
    // list of one empty text. Looking at the size tells them apart.
    PyResult r = str_method("", "split", &comma, 1);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.value().as_list().items.size(), 1u);
    EXPECT_EQ(r.value().as_list().items[0].as_str(), "");
}

TEST(StrMethods, TrimmingAndCase) {
    // An argument to strip is a set of characters, not a prefix, so ca takes both ends off abc.
    // Case changes can alter the length: the sharp s becomes SS. A capital sigma is lowered to its
    // final form at the end of a word and to the normal form inside it. For title a word begins
    // after white space, so the letters behind a hyphen or an apostrophe stay small.
    run_cases({
        {"\xE2\x80\x83 a b\xC2\x85\n", "strip", {}, "a b"},
        {"\xE2\x80\x8B" "a", "strip", {}, "\xE2\x80\x8B" "a"},  // zero width space is not white
        {"  a ", "lstrip", {}, "a "},
        {"  a ", "rstrip", {}, "  a"},
        {"abc", "strip", {s("ca")}, "b"},
        {"\xC3\xA9" "a\xC3\xA9", "strip", {s("\xC3\xA9")}, "a"},
        {"abc", "strip", {s("")}, "abc"},
        {"abc", "strip", {PyValue::none()}, "Type(\"a str is required\")"},
        {"aaa", "strip", {s("a")}, ""},
        {"Stra\xC3\x9F" "e", "upper", {}, "STRASSE"},
        {"\xCE\x9F\xCE\xA3\xCE\x9F\xCE\xA3", "lower", {}, "\xCE\xBF\xCF\x83\xCE\xBF\xCF\x82"},
        {"hello world", "title", {}, "Hello World"},
        {"a  b", "title", {}, "A  B"},
        {"HELLO", "title", {}, "Hello"},
        {"hello-world it's\tok", "title", {}, "Hello-world It's\tok"},
        {" x", "title", {}, " X"},
        {"hELLO wORLD", "capitalize", {}, "Hello world"},
        {"\xC3\x9F" "A", "capitalize", {}, "SSa"},
        {"\xCE\xA3\xCE\xA3", "capitalize", {}, "\xCE\xA3\xCF\x82"},  // final sigma in the tail
        {"", "capitalize", {}, ""},
    });
}

TEST(StrMethods, Predicates) {
    // isdigit accepts ASCII digits alone, so the Arabic digit is refused here although \d in a
    // regex matches it. isupper and islower need at least one letter with case: 123 is not upper,
    // while A1 is.
    run_cases({
        {"0123456789", "isdigit", {}, "True"},
        {"\xD9\xA3", "isdigit", {}, "False"},
        {"", "isdigit", {}, "False"},
        {"\xC3\xA9t\xC3\xA9", "isalpha", {}, "True"},
        {"a1", "isalpha", {}, "False"},
        {"", "isalpha", {}, "False"},
        {"123", "isupper", {}, "False"},
        {"A1", "isupper", {}, "True"},
        {"\xC3\x89T\xC3\x89", "isupper", {}, "True"},
        {"Ab", "isupper", {}, "False"},
        {"a1", "islower", {}, "True"},
        {"\xC3\x9F", "islower", {}, "True"},
        {"aB", "islower", {}, "False"},
        {"", "isascii", {}, "True"},
        {"a\x7F", "isascii", {}, "True"},
        {"\xC3\xA9", "isascii", {}, "False"},
        {"", "isspace", {}, "False"},
        {" \xE3\x80\x80\t", "isspace", {}, "True"},
        {" \x1C", "isspace", {}, "False"},
    });
}

TEST(StrMethods, Filling) {
    // When the padding of center is uneven, the spare character goes left for the odd width 5 and
    // right for the even width 6. Of a longer fill text just the first character is used. zfill
    // keeps a sign in front of the zeros, so -42 at width 5 becomes -0042. A width below the
    // length changes nothing, and a huge one gives Overflow.
    run_cases({
        {"ab", "center", {i(5), s("*")}, "**ab*"},
        {"abc", "center", {i(6)}, " abc  "},
        {"ab", "center", {i(6), s("*")}, "**ab**"},
        {"x", "ljust", {i(3), s("")}, "x  "},
        {"x", "ljust", {i(3), s("\xC3\xA9z")}, "x\xC3\xA9\xC3\xA9"},
        {"abc", "rjust", {i(2)}, "abc"},
        {"\xC3\xA9", "rjust", {i(3), s("0")}, "00\xC3\xA9"},
        {"abc", "ljust", {i(-5)}, "abc"},
        {"abc", "ljust", {}, "Type(\"width\")"},
        {"abc", "ljust", {s("5")}, "Type(\"an integer is required\")"},
        {"abc", "ljust", {i(5), i(0)}, "Type(\"a str is required\")"},
        {"-42", "zfill", {i(5)}, "-0042"},
        {"42", "zfill", {i(5)}, "00042"},
        {"+", "zfill", {i(3)}, "+00"},
        {"42", "zfill", {i(1)}, "42"},
        {"42", "zfill", {}, "Type(\"zfill\")"},
        {"42", "zfill", {PyValue::from_bool(true)}, "42"},
        {"a", "rjust", {i(INT64_MAX)}, "Overflow"},
    });
}

TEST(StrMethods, Translate) {
    // Keys are code points: 97 is a and 98 is b. On abc the a becomes x, None deletes the b, and c
    // has no entry and stays, hence xc.
    const PyValue table = dict_value_new({{i(97), s("x")}, {i(98), PyValue::none()}});
    // The key 99.0 is found when code point 99 is looked up, so numeric keys compare by value
    // across int and float.
    const PyValue float_key = dict_value_new({{PyValue::from_float(99.0), i(0x3A9)}});
    auto with = [](std::vector<std::pair<PyValue, PyValue>> entries) {
        return dict_value_new(std::move(entries));
    };
    // An integer result must be a valid code point: 1114112 is one past the last, 0x10FFFF, and
    // 0xD800 is a surrogate. A bad entry does harm only when its character occurs, so xyz passes
    // through a table whose entry for a is unusable.
    run_cases({
        {"abc", "translate", {table}, "xc"},
        {"abc", "translate", {float_key}, "ab\xCE\xA9"},
        {"abc", "translate", {with({{i(97), i(1114112)}})}, "Value(\"chr() arg not in range\")"},
        {"abc", "translate", {with({{i(97), i(0xD800)}})}, "Value(\"chr() arg not in range\")"},
        {"abc", "translate", {with({{i(97), PyValue::from_float(1.5)}})},
         "Type(\"character mapping must return integer, None or str\")"},
        {"abc", "translate", {with({{i(97), PyValue::from_bool(true)}})},
         "Type(\"character mapping must return integer, None or str\")"},
        {"xyz", "translate", {with({{i(97), PyValue::from_float(1.5)}})}, "xyz"},
        {"", "translate", {list_value_new({})}, ""},
        {"a", "translate", {list_value_new({})}, "Type(\"unsupported operand for translate\")"},
    });
}

TEST(StrMethods, UnknownNames) {
    // Names are matched by exact case: upper works in the table further up, but Upper is unknown.
    // The error repeats the name as it was asked for.
    run_cases({
        {"abc", "rfind", {s("a")}, "Unsupported(\"str.rfind\")"},
        {"abc", "Upper", {}, "Unsupported(\"str.Upper\")"},
    });
}

}  // namespace
}  // namespace qv

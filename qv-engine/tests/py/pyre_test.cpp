/*
 * Runs the regex layer from pattern text to match, findall, split and sub results, and through the
 * method calls on patterns and matches. Patterns pass through compile_ok, which turns a failed
 * compile into a test failure; the value it returns goes on to re_match_op, re_findall, re_split,
 * re_sub or call. The show functions flatten results and errors to one string, so a table row can
 * expect either. Positions count characters, not bytes, which the rows with two-byte UTF-8 letters
 * pin down. Compiled patterns are cached per thread, so some tests compare object addresses as
 * well as text.
 */
#include "qv-engine/src/py/pyre.hpp"
#include "qv-engine/src/py/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace qv {
namespace {

PyValue compile_ok(const std::string& pattern) {
    PyResult r = compile_regex(pattern);
    if (!r.ok()) {
        // ADD_FAILURE records the problem without leaving the function. The ASSERT macros return
        // without a value, so they do not compile in a function that returns a PyValue. The caller
        // then goes on with None in place of a pattern.
        ADD_FAILURE() << "compile " << pattern << ": " << error_debug(r.error());
        return PyValue::none();
    }
    return r.take();
}

// A compact text of a result, independent of the runtime's own text forms:
// texts bare, None, tuples and lists in brackets, errors by their debug form.
std::string show(const PyValue& v) {
    // The bars keep empty items visible: [|x|] is an empty text, x and another empty text. Two
    // forms are ambiguous, though. [] is an empty list or a list of one empty text, and None is
    // the value or a text that reads the same. A tag without a case here, such as Bool, shows as a
    // question mark.
    switch (v.tag()) {
    case PyTag::None: return "None";
    case PyTag::Int: return std::to_string(v.as_int());
    case PyTag::Str: return std::string(v.as_str());
    case PyTag::Tuple:
    case PyTag::List: {
        const auto& items = v.is(PyTag::List) ? v.as_list().items : v.as_tuple().items;
        std::string out = v.is(PyTag::List) ? "[" : "(";
        for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "|" : "") + show(items[i]);
        return out + (v.is(PyTag::List) ? "]" : ")");
    }
    case PyTag::Match: return v.as_opaque().repr_text();
    default: return "?";
    }
}

std::string show(const PyResult& r) {
    return r.ok() ? show(r.value()) : error_debug(r.error());
}

// The receiver's tag picks the entry point: a Match goes to the match methods, anything else to
// the pattern methods. Taking args by value keeps the argument values alive until the method has
// returned.
PyResult call(const PyValue& receiver, const char* name, std::vector<PyValue> args) {
    if (receiver.is(PyTag::Match)) return match_call_method(receiver, name, args.data(), args.size());
    return pattern_call_method(receiver, name, args.data(), args.size());
}

PyValue s(const char* text) { return str_value_new(text); }
PyValue i(std::int64_t n) { return PyValue::from_int(n); }

// Span of the whole match as "start,end" in characters, or "None".
std::string span_of(const PyResult& r) {
    // An error or a missing match must be sorted out first, since span can be asked only of a
    // match. A hit comes back in the tuple form of show, such as (0|1).
    if (!r.ok()) return error_debug(r.error());
    if (r.value().is_none()) return "None";
    PyResult span = match_call_method(r.value(), "span", nullptr, 0);
    return show(span);
}

TEST(Regex, MatchOperationsWithStartPositions) {
    struct Case {
        const char* pattern;
        const char* op;
        const char* subject;
        std::int64_t start;
        const char* span;
    };
    // A start position does not move the beginning of the text: ^b from 1 in ab finds nothing,
    // though b alone matches there as (1|2). Braces that form no valid count are literal, so x{a}
    // matches its own four characters. Some literals are cut before a letter, as in "\xC3\xA4"
    // "b", because a C++ hex escape would take the b as one more hex digit. In the row with two
    // such letters, b lies at byte 4 but at character 2, hence (2|3).
    const Case cases[] = {
        {"a$", "search", "a\n", 0, "(0|1)"},
        {"a$", "search", "a", 0, "(0|1)"},
        {"a$", "search", "a\nb", 0, "None"},
        {"a\\Z", "search", "a\n", 0, "None"},
        {"(?m)a$", "search", "a\nb", 0, "(0|1)"},       // every line end under (?m)
        {"a$", "search", "a\r\n", 0, "None"},           // only a line feed ends a line
        {"[]a]+", "fullmatch", "]a]", 0, "(0|3)"},
        {"[a[]+", "fullmatch", "[a", 0, "(0|2)"},
        {"x{,2}", "match", "xxx", 0, "(0|2)"},
        {"x{a}", "fullmatch", "x{a}", 0, "(0|4)"},
        {"x{}", "fullmatch", "x{}", 0, "(0|3)"},
        {"x{2", "fullmatch", "x{2", 0, "(0|3)"},
        {"^b", "search", "ab", 1, "None"},
        {"b", "match", "ab", 1, "(1|2)"},
        {"b", "match", "ab", 0, "None"},
        {"b", "fullmatch", "ab", 1, "(1|2)"},
        {"b", "fullmatch", "abc", 1, "None"},
        {"c", "search", "abc", -5, "(2|3)"},       // a negative start counts as 0
        {"", "search", "abc", 99, "(3|3)"},        // past the end counts as the end
        {"a|ab", "fullmatch", "ab", 0, "(0|2)"},   // backtracks into the alternation
        {"(?<=a)b", "match", "ab", 1, "(1|2)"},    // look-behind sees before the start
        {"b", "search", "\xC3\xA4\xC3\xA4" "b", 0, "(2|3)"},
        {"b", "match", "\xC3\xA4" "b", 1, "(1|2)"},
        {"\\w+\\d", "fullmatch", "h\xC3\xA9\xD9\xA3", 0, "(0|3)"},   // Unicode \w and \d
        {"(?i)\xC3\x89T\xC3\x89", "fullmatch", "\xC3\xA9t\xC3\xA9", 0, "(0|3)"},
        {"(?x) a b  # letters", "fullmatch", "ab", 0, "(0|2)"},
        {"a.c", "search", "a\nc", 0, "None"},
    };
    for (const Case& c : cases) {
        const PyValue p = compile_ok(c.pattern);
        // The streamed text names the row, since a failure inside the loop would otherwise report
        // the same source line for each case.
        EXPECT_EQ(span_of(re_match_op(p, c.op, s(c.subject), c.start)), c.span)
            << c.pattern << " " << c.op << " " << c.subject << " from " << c.start;
    }
}

TEST(Regex, TextForms) {
    const PyValue p = compile_ok("b");
    EXPECT_EQ(value_repr(p), "re.compile('b')");
    // The pattern holds an apostrophe, so the text form switches to double quotes. It also holds a
    // backslash followed by n, not a line feed, and that one backslash is doubled in the output.
    EXPECT_EQ(value_str(compile_ok("it's\\n")), "re.compile(\"it's\\\\n\")");
    PyResult m = re_match_op(p, "search", s("\xC3\xA4" "b"), 0);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(value_repr(m.value()), "<re.Match object; span=(1, 2), match='b'>");
    PyResult nl = re_match_op(compile_ok("\\s+"), "search", s("\xC3\xA9\xC3\xA9\n\t!"), 0);
    ASSERT_TRUE(nl.ok());
    // Here the pattern matched a real line feed and a tab, which the text form writes as escapes.
    // The two letters before them take four bytes but count as two characters, giving span (2, 4).
    EXPECT_EQ(value_repr(nl.value()), "<re.Match object; span=(2, 4), match='\\n\\t'>");
}

TEST(Regex, CompileErrorsAndCache) {
    // The C++ literal is ab and one backslash with nothing behind it to escape. The message is the
    // one translate_regex reports for such a pattern, with re.error: put in front.
    PyResult trailing = compile_regex("ab\\");
    ASSERT_TRUE(trailing.is_error());
    EXPECT_EQ(error_debug(trailing.error()), "Other(\"re.error: bad escape (end of pattern)\")");
    for (int round = 0; round < 2; ++round) {  // failures are not cached
        // The second round has to fail with the same kind and message as the first, so an earlier
        // failure must not leave behind an entry that a later compile would pick up.
        PyResult open = compile_regex("(a");
        ASSERT_TRUE(open.is_error());
        EXPECT_EQ(open.error().kind, PyErrorKind::Other);
        EXPECT_EQ(open.error().message, "re.error: missing closing parenthesis");
    }
    EXPECT_TRUE(compile_regex("a\\q").is_error());

    const PyValue a = compile_ok("(?P<x>a)(b)");
    const PyValue b = compile_ok("(?P<x>a)(b)");
    // Equal boxes mean that the second compile returned the same object. Both values are still
    // held here, so the match cannot come from a freed address being used again.
    EXPECT_EQ(a.box(), b.box());
    const PyPattern& body = a.body<PyPattern>();
    // The count covers named and unnamed groups but not the whole match, so this pattern has 2.
    // The name list pairs a name with its group number and leaves out the unnamed (b).
    EXPECT_EQ(body.group_count, 2u);
    ASSERT_EQ(body.named_groups.size(), 1u);
    EXPECT_EQ(body.named_groups[0].first, "x");
    EXPECT_EQ(body.named_groups[0].second, 1u);
}

TEST(Regex, EachThreadCompilesIntoItsOwnCache) {
    const PyValue here = compile_ok("t+h");
    // This value stays alive until the end of the test. Its address therefore cannot be handed to
    // the other thread's pattern, which would make the final comparison fail by chance.
    const void* there = nullptr;
    std::thread other([&] {
        const PyValue p = compile_ok("t+h");
        // Just the address is kept. The pattern may be gone once the thread ends, so there is
        // compared later but not dereferenced.
        there = p.box();
        EXPECT_EQ(compile_ok("t+h").box(), there);
        EXPECT_TRUE(re_match_op(p, "fullmatch", s("tth"), 0).value().is(PyTag::Match));
    });
    // The join makes the write to there visible before it is read below. It must also run before
    // other is destroyed, because destroying a joinable std::thread ends the program.
    other.join();
    EXPECT_NE(there, nullptr);
    EXPECT_NE(there, static_cast<const void*>(here.box()));
}

TEST(Regex, NamedGroupsAreInGroupNumberOrder) {
    // The names are chosen so that alphabetical order would put alpha first, while group numbers
    // put zeta first. On the text a, group 2 takes no part and gets the default handed to
    // groupdict, a dash.
    const PyValue p = compile_ok("(?P<zeta>a)(?P<alpha>b)?");
    PyResult m = re_match_op(p, "match", s("a"), 0);
    ASSERT_TRUE(m.ok());
    PyResult d = call(m.value(), "groupdict", {s("-")});
    ASSERT_TRUE(d.ok());
    const auto& entries = d.value().as_dict().entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(show(entries[0].first) + "=" + show(entries[0].second), "zeta=a");
    EXPECT_EQ(show(entries[1].first) + "=" + show(entries[1].second), "alpha=-");
}

TEST(Regex, FindallAndSplit) {
    struct Case {
        const char* op;
        const char* pattern;
        const char* subject;
        std::int64_t n;  // start of findall, maximum of split
        const char* result;
    };
    // Take x* on axb from 0: an empty match before a, then x, then nothing at position 2 right
    // behind x, then an empty match at the end, so [|x|]. From 1 the empty match at 2 does count,
    // which gives [x||]. A group that took no part is an empty text in findall but None in split.
    // For split, a maximum of 0 or -1 sets no limit, while 1 leaves the rest whole, as in [a|b,c].
    const Case cases[] = {
        {"findall", "(a)(b)?", "a ab", 0, "[(a|)|(a|b)]"},
        {"findall", "a+", "caaba", 0, "[aa|a]"},
        {"findall", "(?m)^\\w$", "a\nbc\nd\n", 0, "[a|d]"},
        {"findall", "(a)b", "ab ab", 0, "[a|a]"},
        {"findall", "x*", "axb", 0, "[|x|]"},
        {"findall", "", "\xC3\xA4\xC3\xB6", 0, "[||]"},
        {"findall", "x*", "axb", 1, "[x||]"},   // from a later start nothing is skipped
        {"findall", "b", "abab", 2, "[b]"},
        {"findall", "a", "aa", 5, "[]"},
        {"split", "(,)", "a,b", 0, "[a|,|b]"},
        {"split", ",", "a,b,c", 1, "[a|b,c]"},
        {"split", ",", "a,b,c", -1, "[a|b|c]"},
        {"split", ",", "abc", 0, "[abc]"},
        {"split", "(x)|,", "a,b", 0, "[a|None|b]"},
        {"split", "x*", "axb", 0, "[|a|b|]"},
    };
    for (const Case& c : cases) {
        const PyValue p = compile_ok(c.pattern);
        // Both functions take the subject as plain text, whereas re_match_op and re_sub are given
        // a string value.
        PyResult r = std::string(c.op) == "findall" ? re_findall(p, c.subject, c.n)
                                                     : re_split(p, c.subject, c.n);
        EXPECT_EQ(show(r), c.result) << c.op << " " << c.pattern << " " << c.subject;
    }
}

TEST(Regex, SubTemplates) {
    struct Case {
        const char* pattern;
        const char* repl;
        const char* subject;
        const char* result;
    };
    // In the swap row, group 1 is a and group 2 is b, so the five references yield b, a, b, a and
    // ab. The escape row shows three rules: \. keeps its backslash, \n and \t turn into control
    // characters, and a doubled backslash becomes one. With the lone final backslash that stays,
    // the result ends in two. \10 is read as group 10, not as group 1 followed by a zero, and so
    // fails with one group.
    const Case cases[] = {
        {"b+", "<\\0>", "abbc", "a<bb>c"},
        {"(?P<w>\\w)-", "\\g<w>+", "a-b-", "a+b+"},
        {"(a)(b)", "\\2\\1\\g<2>\\g<+1>\\g<0>", "ab", "baba" "ab"},
        {"(a)?b", "[\\1]", "b", "[]"},                 // a group that took no part
        {"a", "\\.\\n\\t\\\\\\", "a", "\\.\n\t\\\\"},  // a final backslash stays
        {"(a)", "\\10", "a", "Other(\"re.error: invalid group reference 10\")"},  // two digits
        {"a", "x", "bcd", "bcd"},
        {"", "-", "ab", "-a-b-"},
        {"x*", "-", "axb", "-a-b-"},  // no empty match right behind x
        {"b", "\\g<missing", "abc", "Other(\"re.error: missing >\")"},
        {"b", "\\g", "abc", "Other(\"re.error: missing >\")"},
        {"b", "\\q", "abc", "Other(\"re.error: bad escape \\\\q\")"},
        {"b", "\\2", "abc", "Other(\"re.error: invalid group reference 2\")"},
        {"(b)", "\\g<18446744073709551615>", "abc",
         "Other(\"re.error: invalid group reference 18446744073709551615\")"},
        {"(b)", "\\g<nope>", "abc", "Other(\"re.error: unknown group name 'nope'\")"},
        {"(b)", "\\g<>", "abc", "Other(\"re.error: unknown group name ''\")"},
        {"b", "\\q", "xyz", "xyz"},                    // no match: the template is never read
    };
    for (const Case& c : cases) {
        const PyValue p = compile_ok(c.pattern);
        EXPECT_EQ(show(re_sub(p, s(c.repl), s(c.subject))), c.result)
            << c.pattern << " with " << c.repl << " in " << c.subject;
    }
}

TEST(Regex, SubReplacementKinds) {
    const PyValue p = compile_ok("\\d");
    // The type of the replacement matters once there is something to replace. The same integer
    // gives an error on a1, but ab has no digit and comes back unchanged.
    EXPECT_EQ(show(re_sub(p, i(1), s("a1"))), "Type(\"repl must be a str or a function\")");
    EXPECT_EQ(show(re_sub(p, i(1), s("ab"))), "ab");

    std::vector<std::string> seen;
    // The callback gets one argument, the match. It returns an integer here, which shows that a
    // function's result may be a number and is put in as its text.
    const PyValue f = function_value_new([&](const PyValue* args, std::size_t n) -> PyResult {
        EXPECT_EQ(n, 1u);
        seen.push_back(args[0].as_opaque().repr_text());
        return PyValue::from_int(3);
    });
    // The pattern takes a single digit, so 22 is two matches and leads to two calls. With the 1
    // before it that makes three, and each is replaced by 3.
    EXPECT_EQ(show(re_sub(p, f, s("a1b22"))), "a3b33");
    EXPECT_EQ(seen, (std::vector<std::string>{"<re.Match object; span=(1, 2), match='1'>",
                                               "<re.Match object; span=(3, 4), match='2'>",
                                               "<re.Match object; span=(4, 5), match='2'>"}));

    const PyValue failing = function_value_new([](const PyValue*, std::size_t) -> PyResult {
        return value_error("no");
    });
    // An error from the callback ends the substitution and comes back with its own kind and
    // message, not wrapped as a re.error.
    EXPECT_EQ(show(re_sub(p, failing, s("a1"))), "Value(\"no\")");
}

TEST(Regex, MatchLimitFailsEveryOperation) {
    // Nested repetitions that cannot end in y backtrack exponentially.
    const PyValue p = compile_ok("(x+x+)+y");
    // The z keeps the run of x from reaching the y, so no match exists. The y is still in the
    // text, so a quick look for the letter alone cannot rule a match out before the backtracking
    // starts.
    const std::string subject = std::string(40, 'x') + "zy";
    const std::string expected = "Other(\"re.error: match limit exceeded\")";
    EXPECT_EQ(show(re_match_op(p, "search", str_value_new(subject), 0)), expected);
    EXPECT_EQ(show(re_findall(p, subject, 0)), expected);
    EXPECT_EQ(show(re_split(p, subject, 0)), expected);
    EXPECT_EQ(show(re_sub(p, s(""), str_value_new(subject))), expected);
    // The same pattern on a short text finishes.
    EXPECT_EQ(show(re_findall(p, "xxxy", 0)), "[xxx]");
}

TEST(Regex, MatchMethods) {
    const PyValue p = compile_ok("(?P<first>\\w+) (?P<second>\\d+)?(x)?");
    // The search stops at the first hit, the first letter and the space behind it. A c follows, so
    // both optional groups take no part. The match covers three bytes but two characters, which is
    // why end gives 2 below.
    PyResult found = re_match_op(p, "search", s("\xC3\xA9 caf\xC3\xA9 42"), 0);
    ASSERT_TRUE(found.ok());
    const PyValue m = found.value();
    struct Case {
        const char* method;
        std::vector<PyValue> args;
        const char* result;
    };
    // A group that exists but took no part gives None, or -1 as its position, while an unknown
    // number or name is an Index error. One bad argument among several fails the whole call, as
    // with groups 1 and 4. True is refused even though group 1 exists.
    const std::vector<Case> cases = {
        {"group", {}, "\xC3\xA9 "},
        {"group", {s("first")}, "\xC3\xA9"},
        {"group", {i(2)}, "None"},
        {"group", {i(1), s("second"), i(0)}, "(\xC3\xA9|None|\xC3\xA9 )"},
        {"group", {i(1), i(4)}, "Index"},
        {"group", {s("nope")}, "Index"},
        {"group", {PyValue::from_bool(true)}, "Index"},
        {"group", {i(-1)}, "Index"},
        {"start", {}, "0"},
        {"end", {}, "2"},
        {"end", {s("first")}, "1"},
        {"start", {i(2)}, "-1"},
        {"span", {i(3)}, "(-1|-1)"},
        {"span", {i(9)}, "Index"},
        {"groups", {}, "(\xC3\xA9|None|None)"},
        {"groups", {s("")}, "(\xC3\xA9||)"},
        {"expand", {}, "Unsupported(\"Match.expand\")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(call(m, c.method, c.args)), c.result) << c.method;
    }
    EXPECT_EQ(show(match_group_value(m, s("first"))), "\xC3\xA9");
    // A match holds its subject: the text outlives every other holder.
    const PyValue later = [&] {
        // The subject is a temporary and r ends with the lambda, so after take the match has to
        // carry the text by itself. On zz 7 the groups are zz and 7, and the 7 is read further
        // down.
        PyResult r = re_match_op(p, "search", str_value_new(std::string("zz 7")), 0);
        return r.take();
    }();
    EXPECT_EQ(show(call(later, "group", {i(2)})), "7");

    const PyValue none = compile_ok("a");
    PyResult plain = re_match_op(none, "match", s("a"), 0);
    // Without groups in the pattern the tuple is empty; the whole match is not put in as a
    // substitute.
    EXPECT_EQ(show(call(plain.value(), "groups", {})), "()");
}

TEST(Regex, PatternMethodArguments) {
    const PyValue p = compile_ok("(b)");
    struct Case {
        const char* method;
        std::vector<PyValue> args;
        const char* result;
    };
    // True passes as a start position where 1.0 is refused, unlike in Match.group, which does not
    // take a bool. Split with a maximum of 1 on abcbd cuts at the first b, adds the captured b and
    // leaves cbd whole. From position 2, findall on abcb sees just the last b.
    const std::vector<Case> cases = {
        {"sub", {s("x")}, "Type(\"sub()\")"},
        {"sub", {s("x"), i(5)}, "Type(\"a str is required\")"},
        {"sub", {s("<\\1>"), s("abc")}, "a<b>c"},
        {"search", {}, "Type(\"search()\")"},
        {"search", {i(5)}, "Type(\"a str is required\")"},
        {"search", {s("abc"), PyValue::from_float(1.0)}, "Type(\"an integer is required\")"},
        {"match", {s("abc"), i(1)}, "<re.Match object; span=(1, 2), match='b'>"},
        {"fullmatch", {s("abc"), PyValue::from_bool(true)}, "None"},
        {"findall", {s("abcb"), i(2)}, "[b]"},
        {"findall", {}, "Type(\"findall()\")"},
        {"split", {s("abcbd"), i(1)}, "[a|b|cbd]"},
        {"split", {i(1)}, "Type(\"a str is required\")"},
        {"finditer", {s("abc")}, "Unsupported(\"re.finditer\")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(call(p, c.method, c.args)), c.result) << c.method;
    }
}

}  // namespace
}  // namespace qv

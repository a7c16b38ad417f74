/*
 * Carries out the methods of string values, chosen by name, on UTF-8 text. str_method passes the
 * text and the raw argument array to a helper, which checks the arguments it needs and returns a
 * new value or the first error. Searching and cutting work on byte offsets, while positions and
 * widths seen by the caller count characters; the conversion happens where an argument is read or
 * a position is returned. Nothing is kept between calls.
 */
#include "qv-engine/src/py/strmethods.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

// Results longer than this many bytes are refused rather than allocated: a
// width of that size is a runaway number, not a layout.
constexpr std::size_t kMaxFilledBytes = std::size_t{1} << 31;

using Args = const PyValue*;

// ---------------------------------------------------------------------------
// [SECTION] Argument rules
// ---------------------------------------------------------------------------

PyResultOf<std::string_view> text_arg(Args args, std::size_t count, std::size_t n) {
    // The count is tested before args[n] is read, as the array holds only count values.
    if (n >= count) return type_error("missing argument");
    if (!args[n].is(PyTag::Str)) return type_error("a str is required");
    // The view borrows the argument's text, so it must not outlive the argument.
    return args[n].as_str();
}

// The window from the start argument (args[n]) to the end of the text.
struct Window {
    // False when the start lies beyond the end of the text. That differs from an empty window at
    // the very end, where an empty string can still be found.
    bool present = true;
    std::size_t start_byte = 0;
};

// Turns a character position into a byte offset. A missing or None argument gives the whole text,
// and a negative one counts from the end. For "héllo", with 5 characters in 6 bytes, -2 becomes
// character 3 at byte 4, -9 is clamped to 0, 5 gives an empty window, and 6 gives none.
PyResultOf<Window> start_window(std::string_view s, Args args, std::size_t count, std::size_t n) {
    if (n >= count || args[n].is_none()) return Window{};
    PyResultOf<std::int64_t> read = value_to_i64(args[n]);
    if (!read.ok()) return std::move(read).failure();
    const auto length = static_cast<std::int64_t>(utf8_length(s));
    std::int64_t start = read.value();
    if (start < 0) start = std::max<std::int64_t>(start + length, 0);
    // The comparison is strict so that a start equal to the length stays valid.
    if (start > length) return Window{false, 0};
    const auto c = static_cast<std::size_t>(start);
    return Window{true, utf8_offset(s, c)};
}

PyValue new_list(std::vector<PyValue> items) { return list_value_new(std::move(items)); }
PyValue new_str(std::string_view s) { return str_value_new(s); }

// ---------------------------------------------------------------------------
// [SECTION] Searching
// ---------------------------------------------------------------------------

// Byte position of `sub` in the window, or npos.
PyResultOf<std::size_t> find_in_window(std::string_view s, Args args, std::size_t count) {
    PyResultOf<std::string_view> sub = text_arg(args, count, 0);
    if (!sub.ok()) return std::move(sub).failure();
    PyResultOf<Window> w = start_window(s, args, count, 1);
    if (!w.ok()) return std::move(w).failure();
    // An absent window and a failed search give the same npos, so callers need a single test.
    if (!w.value().present) return std::string_view::npos;
    // Searching s from an offset, rather than a cut-off window, keeps the result relative to the
    // whole text, as utf8_index needs it in the callers.
    return s.find(sub.value(), w.value().start_byte);
}

PyResult str_find(std::string_view s, Args args, std::size_t count) {
    PyResultOf<std::size_t> at = find_in_window(s, args, count);
    if (!at.ok()) return std::move(at).failure();
    if (at.value() == std::string_view::npos) return PyValue::from_int(-1);
    // Converts the byte offset to characters: "l" in "héllo" is found at byte 3 and reported as 2.
    return PyValue::from_int(static_cast<std::int64_t>(utf8_index(s, at.value())));
}

PyResult str_index(std::string_view s, Args args, std::size_t count) {
    PyResultOf<std::size_t> at = find_in_window(s, args, count);
    if (!at.ok()) return std::move(at).failure();
    // The one difference from str_find: a missing substring is an error instead of -1.
    if (at.value() == std::string_view::npos) return value_error("substring not found");
    return PyValue::from_int(static_cast<std::int64_t>(utf8_index(s, at.value())));
}

PyResult str_count(std::string_view s, Args args, std::size_t count) {
    PyResultOf<std::string_view> sub = text_arg(args, count, 0);
    if (!sub.ok()) return std::move(sub).failure();
    PyResultOf<Window> w = start_window(s, args, count, 1);
    if (!w.ok()) return std::move(w).failure();
    if (!w.value().present) return PyValue::from_int(0);
    const std::string_view window = s.substr(w.value().start_byte);
    const std::string_view needle = sub.value();
    // An empty string is counted before each character and once at the end, so "abc" gives 4. It
    // needs its own case because the loop below advances by the needle's size and would never
    // move.
    if (needle.empty()) return PyValue::from_int(static_cast<std::int64_t>(utf8_length(window) + 1));
    std::int64_t n = 0;
    // Each search resumes after the previous hit, so matches do not overlap: "aa" is counted twice
    // in "aaaa".
    for (std::size_t at = window.find(needle); at != std::string_view::npos;
         at = window.find(needle, at + needle.size())) {
        ++n;
    }
    return PyValue::from_int(n);
}

// startswith (at_end false) and endswith (at_end true).
PyResult str_affix(std::string_view s, Args args, std::size_t count, bool at_end) {
    std::string_view window = s;
    if (count > 1) {
        PyResultOf<Window> w = start_window(s, args, count, 1);
        if (!w.ok()) return std::move(w).failure();
        // A start beyond the end answers false even for an empty affix, before the affix argument
        // is looked at.
        if (!w.value().present) return PyValue::from_bool(false);
        window = s.substr(w.value().start_byte);
    }
    if (count == 0) return type_error("missing argument");
    auto test = [&](std::string_view affix) {
        return at_end ? window.ends_with(affix) : window.starts_with(affix);
    };
    const PyValue& arg = args[0];
    if (arg.is(PyTag::Str)) return PyValue::from_bool(test(arg.as_str()));
    if (!arg.is(PyTag::Tuple)) return type_error("a str is required");
    // The first item that fits ends the loop, so the types of later items are not checked. An
    // empty tuple gives false.
    for (const PyValue& item : arg.as_tuple().items) {
        if (!item.is(PyTag::Str)) return type_error("a str is required");
        if (test(item.as_str())) return PyValue::from_bool(true);
    }
    return PyValue::from_bool(false);
}

// ---------------------------------------------------------------------------
// [SECTION] Splitting, joining, replacing
// ---------------------------------------------------------------------------

PyResult str_split(std::string_view s, Args args, std::size_t count) {
    std::vector<PyValue> pieces;
    // Without a separator, runs of white space separate the words and produce no empty pieces: " a
    // b " gives "a" and "b", and a blank text gives an empty list.
    if (count == 0) {
        std::size_t piece = std::string_view::npos;  // start of the current piece
        for (std::size_t p = 0; p < s.size();) {
            // utf8_next moves p past the character, so its starting byte is saved first to mark
            // where a word begins or ends.
            const std::size_t at = p;
            const bool space = uni_is_white_space(utf8_next(s, p));
            if (space && piece != std::string_view::npos) {
                pieces.push_back(new_str(s.substr(piece, at - piece)));
                piece = std::string_view::npos;
            } else if (!space && piece == std::string_view::npos) {
                piece = at;
            }
        }
        // A word that reaches the end of the text has no space after it to close it in the loop.
        if (piece != std::string_view::npos) pieces.push_back(new_str(s.substr(piece)));
        return new_list(std::move(pieces));
    }
    PyResultOf<std::string_view> sep_arg = text_arg(args, count, 0);
    if (!sep_arg.ok()) return std::move(sep_arg).failure();
    const std::string_view sep = sep_arg.value();
    // An empty separator gives every character as a piece with an empty one at each end: "ab"
    // becomes "", "a", "b", "". The general loop cannot handle it, since finding an empty string
    // never moves forward.
    if (sep.empty()) {
        pieces.push_back(new_str({}));
        for (std::size_t p = 0; p < s.size();) {
            const std::size_t n = utf8_char_size(s, p);
            pieces.push_back(new_str(s.substr(p, n)));
            p += n;
        }
        pieces.push_back(new_str({}));
        return new_list(std::move(pieces));
    }
    // Every separator ends a piece, even an empty one: "a,,b" split at "," gives "a", "" and "b".
    // A text without the separator comes back as a single piece.
    std::size_t last = 0;
    for (std::size_t at = s.find(sep); at != std::string_view::npos; at = s.find(sep, last)) {
        pieces.push_back(new_str(s.substr(last, at - last)));
        last = at + sep.size();
    }
    pieces.push_back(new_str(s.substr(last)));
    return new_list(std::move(pieces));
}

// Lines end at a line feed, and a carriage return just before it is dropped too; a carriage return
// elsewhere stays in the line. A final line feed adds no empty line, so "a\r\nb\n" gives "a" and
// "b".
PyResult str_splitlines(std::string_view s) {
    std::vector<PyValue> lines;
    std::size_t last = 0;
    while (last < s.size()) {
        std::size_t lf = s.find('\n', last);
        if (lf == std::string_view::npos) {
            lines.push_back(new_str(s.substr(last)));
            break;
        }
        std::size_t end = lf;
        // The test against last keeps the look back inside the current line; for a text that
        // begins with a line feed it prevents a read before the first byte.
        if (end > last && s[end - 1] == '\r') --end;
        lines.push_back(new_str(s.substr(last, end - last)));
        last = lf + 1;
    }
    return new_list(std::move(lines));
}

PyResult str_join(std::string_view s, Args args, std::size_t count) {
    if (count == 0) return type_error("join");
    // The iterable is read to its end before joining starts, so an error while iterating comes
    // before any complaint about an item's type.
    PyResultOf<std::vector<PyValue>> items = value_iter_to_vec(args[0]);
    if (!items.ok()) return std::move(items).failure();
    std::string out;
    bool first = true;
    for (const PyValue& item : items.value()) {
        if (!item.is(PyTag::Str)) return type_error("a str is required");
        // A flag is used rather than a test for an empty result, because the first item may itself
        // be empty: "" and "a" joined with "," must give ",a".
        if (!first) out += s;
        out += item.as_str();
        first = false;
    }
    return str_value_new(std::move(out));
}

PyResult str_replace(std::string_view s, Args args, std::size_t count) {
    PyResultOf<std::string_view> old_arg = text_arg(args, count, 0);
    if (!old_arg.ok()) return std::move(old_arg).failure();
    PyResultOf<std::string_view> new_arg = text_arg(args, count, 1);
    if (!new_arg.ok()) return std::move(new_arg).failure();
    const std::string_view old = old_arg.value();
    const std::string_view with = new_arg.value();
    std::string out;
    // An empty old string matches before every character and at the end: "ab" with "-" becomes
    // "-a-b-". Stepping by whole characters keeps the insertions from splitting a multi-byte one.
    if (old.empty()) {
        for (std::size_t p = 0; p < s.size();) {
            const std::size_t n = utf8_char_size(s, p);
            out += with;
            out += s.substr(p, n);
            p += n;
        }
        out += with;
        return str_value_new(std::move(out));
    }
    std::size_t last = 0;
    // The search runs over s and not over the result, so inserted text is never replaced again.
    // Matches are taken from the left without overlap: "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t at = s.find(old); at != std::string_view::npos; at = s.find(old, last)) {
        out += s.substr(last, at - last);
        out += with;
        last = at + old.size();
    }
    out += s.substr(last);
    return str_value_new(std::move(out));
}

// ---------------------------------------------------------------------------
// [SECTION] Trimming
// ---------------------------------------------------------------------------

PyResult str_strip(std::string_view s, Args args, std::size_t count, bool left, bool right) {
    // The argument is a set of characters, not a prefix or suffix: stripping "xy" from "yxay"
    // leaves "a".
    std::vector<char32_t> set;
    // Only a missing argument selects white space; an empty Str gives an empty set, and nothing is
    // stripped.
    const bool white = count == 0;
    if (!white) {
        PyResultOf<std::string_view> chars = text_arg(args, count, 0);
        if (!chars.ok()) return std::move(chars).failure();
        const std::string_view c = chars.value();
        for (std::size_t p = 0; p < c.size();) set.push_back(utf8_next(c, p));
    }
    auto strip = [&](char32_t cp) {
        return white ? uni_is_white_space(cp) : std::find(set.begin(), set.end(), cp) != set.end();
    };
    std::size_t begin = 0;
    std::size_t end = s.size();
    if (left) {
        while (begin < end) {
            // utf8_next advances the copy p, and begin follows only when the character is to be
            // stripped.
            std::size_t p = begin;
            if (!strip(utf8_next(s, p))) break;
            begin = p;
        }
    }
    if (right) {
        // Runs on what the left pass kept and stops at begin, so a text made only of stripped
        // characters ends as an empty range.
        while (end > begin) {
            // utf8_prev finds where the last character starts, which lets the loop walk back over
            // multi-byte text; p is a scratch copy for decoding it.
            const std::size_t at = utf8_prev(s, end);
            std::size_t p = at;
            if (!strip(utf8_next(s, p))) break;
            end = at;
        }
    }
    return new_str(s.substr(begin, end - begin));
}

// ---------------------------------------------------------------------------
// [SECTION] Case
// ---------------------------------------------------------------------------

// The first character of s[begin, end) upper-cased, the rest lower-cased.
void append_capitalized(std::string& out, std::string_view s, std::size_t begin, std::size_t end) {
    // Empty words do occur, for instance between two adjacent spaces in str_title, and have no
    // first character to decode.
    if (begin >= end) return;
    std::size_t p = begin;
    uni_append_upper(out, utf8_next(s, p));
    // p already stands after the first character, so the lower-casing does not touch it.
    uni_append_lower_range(out, s, p, end);
}

PyResult str_capitalize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    append_capitalized(out, s, 0, s.size());
    return str_value_new(std::move(out));
}

// Words are separated by the space character alone; every space stays.
PyResult str_title(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t begin = 0;
    // Every pass handles one word and the space after it, so "ab  cD" becomes "Ab  Cd" with an
    // empty word in the middle. The end test follows the append so that the last word is included.
    while (true) {
        const std::size_t space = s.find(' ', begin);
        const std::size_t end = space == std::string_view::npos ? s.size() : space;
        append_capitalized(out, s, begin, end);
        if (space == std::string_view::npos) break;
        out.push_back(' ');
        begin = space + 1;
    }
    return str_value_new(std::move(out));
}

// ---------------------------------------------------------------------------
// [SECTION] Predicates
// ---------------------------------------------------------------------------

template <class Test>
bool all_chars(std::string_view s, Test test) {
    // The loop has no step of its own because utf8_next advances p. An empty text passes, so
    // callers that need at least one character test for that themselves.
    for (std::size_t p = 0; p < s.size();) {
        if (!test(utf8_next(s, p))) return false;
    }
    return true;
}

// isupper (upper true) and islower: some alphabetic character and none of the
// opposite case.
bool cased_only(std::string_view s, bool upper) {
    // Characters without case do not decide the answer: "A1" counts as upper, while "1" is neither
    // upper nor lower because nothing in it is alphabetic.
    bool alphabetic = false;
    for (std::size_t p = 0; p < s.size();) {
        const char32_t cp = utf8_next(s, p);
        if (upper ? uni_is_lowercase(cp) : uni_is_uppercase(cp)) return false;
        alphabetic = alphabetic || uni_is_alphabetic(cp);
    }
    return alphabetic;
}

// ---------------------------------------------------------------------------
// [SECTION] Filling to a width
// ---------------------------------------------------------------------------

enum class Align { Left, Right, Center };

// Pads the text to a width counted in characters; the alignment only decides how many of the fill
// characters go to the left.
PyResult str_fill(std::string_view s, Args args, std::size_t count, Align align) {
    if (count == 0) return type_error("width");
    PyResultOf<std::int64_t> width_arg = value_to_i64(args[0]);
    if (!width_arg.ok()) return std::move(width_arg).failure();
    std::string_view fill = " ";
    if (count > 1) {
        PyResultOf<std::string_view> fill_arg = text_arg(args, count, 1);
        if (!fill_arg.ok()) return std::move(fill_arg).failure();
        // An empty fill argument leaves the space in place, which also keeps the size used as a
        // divisor below from being zero.
        if (!fill_arg.value().empty()) {
            // Only the first character of a longer fill is used, with all its bytes.
            fill = fill_arg.value().substr(0, utf8_char_size(fill_arg.value(), 0));
        }
    }
    const std::int64_t width = width_arg.value();
    const auto length = static_cast<std::int64_t>(utf8_length(s));
    // Covers zero and negative widths too, so pad is at least 1 from here on.
    if (width <= length) return new_str(s);
    const auto pad = static_cast<std::size_t>(width - length);
    // Dividing the room that is left avoids multiplying pad by the fill size, which could
    // overflow. With 8 bytes of text and a 3-byte fill, 715827880 repeats are the most accepted.
    if (pad > (kMaxFilledBytes - s.size()) / fill.size()) return overflow_error();
    std::size_t left = 0;
    if (align == Align::Right) left = pad;
    // When pad is odd, the extra character goes to the left only if the width is odd as well. "ab"
    // at width 5 has pad 3 and gets 2 on the left and 1 on the right; "a" at width 4 also has pad
    // 3 but gets 1 and 2.
    if (align == Align::Center) left = pad / 2 + ((pad & static_cast<std::size_t>(width) & 1) ? 1 : 0);
    std::string out;
    out.reserve(s.size() + pad * fill.size());
    for (std::size_t i = 0; i < left; ++i) out += fill;
    out += s;
    for (std::size_t i = left; i < pad; ++i) out += fill;
    return str_value_new(std::move(out));
}

PyResult str_zfill(std::string_view s, Args args, std::size_t count) {
    if (count == 0) return type_error("zfill");
    PyResultOf<std::int64_t> width_arg = value_to_i64(args[0]);
    if (!width_arg.ok()) return std::move(width_arg).failure();
    const std::int64_t width = width_arg.value();
    const auto length = static_cast<std::int64_t>(utf8_length(s));
    if (width <= length) return new_str(s);
    const auto pad = static_cast<std::size_t>(width - length);
    // A zero takes one byte, so pad can be compared with the room in bytes directly.
    if (pad > kMaxFilledBytes - s.size()) return overflow_error();
    // A leading sign stays in front of the zeros: "-5" at width 4 becomes "-005". An empty text
    // has no sign and becomes zeros only.
    const std::size_t sign = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    std::string out;
    out.reserve(s.size() + pad);
    out += s.substr(0, sign);
    out.append(pad, '0');
    out += s.substr(sign);
    return str_value_new(std::move(out));
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] translate
// ---------------------------------------------------------------------------

PyResult str_translate(std::string_view text, const PyValue& table) {
    // An empty text returns before the table's type is checked.
    if (text.empty()) return new_str({});
    if (!table.is(PyTag::Dict)) return type_error("unsupported operand for translate");
    PyDict& dict = table.as_dict();
    // Held until the function returns, because mapped points into the dict's entries and a change
    // to them could leave it dangling.
    ReadBorrow reading(dict.borrow);
    std::string out;
    out.reserve(text.size());
    for (std::size_t p = 0; p < text.size();) {
        const std::size_t at = p;
        const char32_t cp = utf8_next(text, p);
        // The table is looked up by code point, so "a" is sought as the Int 97. With 97 mapped to
        // 98 and 99 to None, "abc" becomes "bb".
        const PyValue key = PyValue::from_int(cp);
        const PyValue* mapped = nullptr;
        // A linear scan for each character, so the cost grows with the text length times the table
        // size.
        for (const auto& [k, v] : dict.entries) {
            if (value_eq(k, key)) {
                mapped = &v;
                break;
            }
        }
        if (mapped == nullptr) {
            // An unmapped character is copied as its original bytes, without being encoded again.
            out += text.substr(at, p - at);
        } else if (mapped->is_none()) {
            // dropped
        } else if (mapped->is(PyTag::Int)) {
            const std::int64_t c = mapped->as_int();
            // Besides numbers outside Unicode, the surrogates D800 to DFFF are refused, since they
            // have no valid UTF-8 form.
            if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
                return value_error("chr() arg not in range");
            }
            utf8_append(out, static_cast<char32_t>(c));
        } else if (mapped->is(PyTag::Str)) {
            // The replacement may have any length, and its characters are not looked up in turn.
            out += mapped->as_str();
        } else {
            return type_error("character mapping must return integer, None or str");
        }
    }
    return str_value_new(std::move(out));
}

// ---------------------------------------------------------------------------
// [SECTION] Dispatch
// ---------------------------------------------------------------------------

PyResult str_method(std::string_view s, std::string_view name, const PyValue* args,
                    std::size_t count) {
    auto flag = [](bool b) -> PyResult { return PyValue::from_bool(b); };
    // The most used first: the procedures call join, strip and lower.
    if (name == "join") return str_join(s, args, count);
    if (name == "strip") return str_strip(s, args, count, true, true);
    if (name == "lower") return str_value_new(uni_lower(s));
    if (name == "lstrip") return str_strip(s, args, count, true, false);
    if (name == "rstrip") return str_strip(s, args, count, false, true);
    if (name == "upper") return str_value_new(uni_upper(s));
    if (name == "find") return str_find(s, args, count);
    if (name == "index") return str_index(s, args, count);
    if (name == "count") return str_count(s, args, count);
    if (name == "startswith") return str_affix(s, args, count, false);
    if (name == "endswith") return str_affix(s, args, count, true);
    if (name == "split") return str_split(s, args, count);
    if (name == "splitlines") return str_splitlines(s);
    if (name == "replace") return str_replace(s, args, count);
    if (name == "title") return str_title(s);
    if (name == "capitalize") return str_capitalize(s);
    if (name == "center") return str_fill(s, args, count, Align::Center);
    if (name == "ljust") return str_fill(s, args, count, Align::Left);
    if (name == "rjust") return str_fill(s, args, count, Align::Right);
    if (name == "zfill") return str_zfill(s, args, count);
    if (name == "isdigit") {
        // Only the ASCII digits count. Testing bytes is enough, since every byte of a multi-byte
        // UTF-8 character lies above that range.
        return flag(!s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }));
    }
    if (name == "isascii") {
        // char may be signed, and then bytes from 0x80 up would be negative and pass the
        // comparison without the cast. An empty text counts as ASCII.
        return flag(std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    }
    // The emptiness test is needed here and for isspace because all_chars accepts an empty text.
    if (name == "isalpha") return flag(!s.empty() && all_chars(s, uni_is_alphabetic));
    if (name == "isspace") return flag(!s.empty() && all_chars(s, uni_is_white_space));
    if (name == "isupper") return flag(cased_only(s, true));
    if (name == "islower") return flag(cased_only(s, false));
    if (name == "translate") {
        if (count == 0) return type_error("translate() missing an argument");
        return str_translate(s, args[0]);
    }
    // Reached only when no name above matched; the error carries the method's name.
    return unsupported_error("str." + std::string(name));
}

}  // namespace qv

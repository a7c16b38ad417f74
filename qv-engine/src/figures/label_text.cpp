// Texts the figure kinds share: the request inputs rewritten for a run, labels
// of outputs, the case of a first letter, units cut off, name-value lines.
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>
#include <limits>

#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/symbol_text.hpp"
#include "qv-engine/src/units/unit_char.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

// Half away from zero, saturating; NaN gives 0.
std::int64_t rounded_i64(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::round(x);
    // The double nearest the largest 64-bit value is 2^63 itself, which no longer fits, so the
    // test needs >= and not >. A cast of a value outside the range would be undefined, so both
    // ends are caught before it.
    if (r >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

std::string mapped_char(char32_t c, bool upper) {
    // The mapping works on a string and not on one code point because the result can be longer
    // than the input: "ß" in upper case becomes "SS".
    icu::UnicodeString u(static_cast<UChar32>(c));
    if (upper) u.toUpper();
    else u.toLower();
    std::string out;
    u.toUTF8String(out);
    return out;
}

}  // namespace

std::vector<NamedInput> inputs_with_number(const std::vector<NamedInput>& inputs, const SweepInput& p, double x) {
    std::string t;
    // The cases go from special to general: a number inside a text, an entry of a list or matrix,
    // a whole number, and last a plain number with its unit.
    if (p.text_number) {
        const TextNumber& tn = *p.text_number;
        // Only the bytes from start up to, not including, end are replaced. With "n = 5 here",
        // start 4, end 5 and x = 7.6 the text becomes "n = 8 here".
        t = tn.text.substr(0, tn.start) + std::to_string(rounded_i64(x)) + tn.text.substr(tn.end);
    } else if (p.is_entry) {
        std::vector<double> e = p.entries;
        // An index past the end changes nothing, and the entries are then written back as they
        // were.
        if (p.entry_index < e.size()) e[p.entry_index] = x;
        if (p.in_matrix) {
            // A column count of 0 would make the remainder below divide by zero; taken as 1, it
            // puts each entry in a row of its own.
            const std::size_t c = p.columns == 0 ? 1 : p.columns;
            for (std::size_t i = 0; i < e.size(); ++i) {
                // Entries lie row by row, so a new row starts where the index is a multiple of the
                // column count: four entries in 2 columns read "a b; c d".
                if (i > 0) t += i % c == 0 ? "; " : " ";
                t += float_repr(e[i]);
            }
        } else {
            for (std::size_t i = 0; i < e.size(); ++i) {
                if (i > 0) t += ", ";
                t += float_repr(e[i]);
            }
        }
    } else if (p.integer) {
        t = std::to_string(rounded_i64(x));
    } else {
        t = float_repr(x);
        if (!p.given_unit.empty()) t += " " + p.given_unit;
    }
    return inputs_with_text(inputs, p.name, t);
}

std::vector<NamedInput> inputs_with_text(const std::vector<NamedInput>& inputs, std::string_view name,
                                         std::string_view text) {
    // The caller's list stays untouched. Every input with this name gets the text, and a name that
    // matches none gives an unchanged copy.
    std::vector<NamedInput> out = inputs;
    for (NamedInput& in : out)
        if (in.name == name) in.value = InputValue::text(std::string(text));
    return out;
}

std::string value_label(const std::vector<AnswerOutput>& outputs, const TrackedOutput& r) {
    const AnswerOutput* found = nullptr;
    for (const AnswerOutput& o : outputs) {
        if (o.name == r.name) {
            found = &o;
            break;
        }
    }
    // The fallback is built without the index, since the entry number is added below and would
    // otherwise appear twice.
    std::string base = found && !found->meaning.empty() ? found->meaning : tracked_output_text(TrackedOutput::scalar(r.name));
    // The cut comes before entry and unit are added, so these two are kept whole and the label can
    // run past 48 characters.
    std::string out = clip_text(upper_first_letter(base), 48);
    if (r.index) out += ", entry " + std::to_string(*r.index + 1);
    // The unit "1" marks a plain number and is not shown. The form " (unit)" is the one
    // without_unit_part takes off again.
    if (found && !found->unit.empty() && found->unit != "1") out += " (" + found->unit + ")";
    return out;
}

std::string tracked_output_text(const TrackedOutput& t) {
    std::string out = symbol_text(t.name);
    if (out.empty()) {
        out = t.name;
        for (char& c : out)
            if (c == '_') c = ' ';
    }
    if (t.index) out += ", entry " + std::to_string(*t.index + 1);
    return out;
}

std::string upper_first_letter(std::string_view text) {
    if (text.empty()) return {};
    std::size_t pos = 0;
    const char32_t c = utf8_next(text, pos);
    std::string head;
    if (c <= 0xB4) head = std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : text[0]);
    else head = mapped_char(c, true);
    return head + std::string(text.substr(pos));
}

// Lowers the first letter only when the first word is one capital followed by nothing but
// lower-case letters. "Speed of sound" becomes "speed of sound", while "DNA length" and "X value"
// stay, so abbreviations and symbols keep their capitals.
std::string lower_first_letter(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!is_unicode_space(utf8_next(text, next))) break;
        pos = next;
    }
    if (pos == text.size()) return std::string(text);
    std::size_t count = 0;
    bool qualifies = true;
    while (pos < text.size()) {
        std::size_t next = pos;
        const char32_t c = utf8_next(text, next);
        if (is_unicode_space(c)) break;
        if (count == 0) {
            qualifies = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && u_hasBinaryProperty(c, UCHAR_UPPERCASE));
        } else if (!((c >= 'a' && c <= 'z') || u_hasBinaryProperty(c, UCHAR_LOWERCASE))) {
            qualifies = false;
        }
        ++count;
        pos = next;
    }
    if (!qualifies || count < 2) return std::string(text);
    std::size_t first_end = 0;
    const char32_t first = utf8_next(text, first_end);
    // The word was judged after leading blanks, but only the very first character can be changed,
    // so a text that starts with a blank comes back as it is.
    if (is_unicode_space(first)) return std::string(text);
    return mapped_char(first, false) + std::string(text.substr(first_end));
}

std::string without_unit_part(std::string_view text) {
    // The last " (" is taken, so an earlier bracket in the text survives: "Force (net) (N)" gives
    // "Force (net)".
    const std::size_t at = text.rfind(" (");
    if (at == std::string_view::npos || text.empty() || text.back() != ')') return std::string(text);
    return std::string(text.substr(0, at));
}

std::vector<std::string> name_value_texts(const std::vector<std::pair<std::string, std::optional<double>>>& pairs) {
    std::vector<std::string> out;
    for (const auto& [name, x] : pairs) out.push_back(name + ": " + (x ? figure_number(*x, 4) : "no answer"));
    return out;
}

std::string complex_text(double re, double im) {
    if (im == 0) return figure_number(re, 4);
    // The sign is written as an operator between the parts, so the imaginary part goes in by its
    // size: 1 and -2 read as 1 - 2i.
    return figure_number(re, 4) + (im < 0 ? " - " : " + ") + figure_number(std::fabs(im), 4) + "i";
}

std::string computed_title(std::string_view label) {
    const std::string cut = clip_text(label, 70);
    std::string lowered = cut;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    // The lowered copy serves this test alone; the title is built from the cut text with its
    // capitals. "The speed" gives "The speed, as computed", and "Speed" gives "The computed
    // speed", so the article never stands twice.
    if (lowered.size() > 3 && lowered.compare(0, 4, "the ") == 0) return upper_first_letter(cut) + ", as computed";
    return "The computed " + lower_first_letter(cut);
}

}  // namespace qv

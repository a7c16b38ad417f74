// Texts that name boolean variables: assignment lists ("p = 1, q = false")
// and logical formulas ("(p and q) -> r"), read without evaluating anything,
// and their rewriting for one assignment of bits.
#include "qv-engine/src/figures/logic_text.hpp"

#include <algorithm>

#include "qv-engine/src/units/unit_char.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

bool name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool name_char(char c) { return name_start(c) || digit(c); }
// The underscore belongs to names but not to values, so a value ends in front of it.
bool value_char(char c) { return name_char(c) && c != '_'; }
bool blank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool separator(char c) { return blank(c) || c == ',' || c == ';'; }

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool all_capitals(std::string_view s) {
    // Digits do not count as capitals, and an empty text is not all capitals.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

// Reads the whole text or nothing: one item that does not fit rejects it all. The spans it returns
// are byte positions in this very text, which rewrite_assignment relies on.
std::optional<std::vector<AssignmentItem>> read_assignment_list(std::string_view text) {
    if (text.empty() || text.size() > 400) return std::nullopt;
    std::vector<AssignmentItem> items;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && separator(text[i])) ++i;
        if (i == text.size()) break;
        if (!name_start(text[i])) return std::nullopt;
        const std::size_t name_start_at = i;
        while (i < text.size() && name_char(text[i])) ++i;
        std::string name(text.substr(name_start_at, i - name_start_at));
        while (i < text.size() && blank(text[i])) ++i;
        if (i == text.size() || (text[i] != '=' && text[i] != ':')) return std::nullopt;
        ++i;
        while (i < text.size() && blank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && value_char(text[i])) ++i;
        // The whole run of letters and digits is taken before it is compared, so "10" or "truer"
        // is rejected and not read as its first part. A missing value gives an empty text and is
        // rejected too.
        const std::string value = lower_ascii(text.substr(start, i - start));
        if (value != "true" && value != "false" && value != "1" && value != "0" && value != "t" && value != "f")
            return std::nullopt;
        // A seventh item rejects the text instead of being dropped. Names are compared with their
        // case, so p and P are two variables.
        if (items.size() == 6 ||
            std::any_of(items.begin(), items.end(), [&](const AssignmentItem& a) { return a.name == name; }))
            return std::nullopt;
        items.push_back({std::move(name), start, i});
    }
    // Reached with no items when the text holds separators only.
    if (items.empty()) return std::nullopt;
    return items;
}

bool assignment_value_true(std::string_view value) {
    const std::string v = lower_ascii(value);
    return v == "true" || v == "1" || v == "t";
}

std::string rewrite_assignment(std::string_view text, const std::vector<AssignmentItem>& items,
                               const std::vector<bool>& bits) {
    std::string out;
    // Marks how far the text has been copied. Items must be in text order and not overlap, as
    // read_assignment_list delivers them, or the lengths taken from it would go wrong.
    std::size_t at = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const AssignmentItem& item = items[k];
        const std::string_view was = text.substr(item.start, item.end - item.start);
        // An item without a bit of its own counts as false.
        const bool bit = k < bits.size() && bits[k];
        std::string now;
        if (was == "1" || was == "0") {
            now = bit ? "1" : "0";
        } else {
            now = was.size() == 1 ? (bit ? "t" : "f") : (bit ? "true" : "false");
            // Tested before the first-letter case, because "TRUE" meets both conditions: all
            // capitals give "FALSE", while "True" gives "False". "p = T, q=0" with bits false,
            // true becomes "p = F, q=1".
            if (all_capitals(was)) {
                for (char& c : now) c = static_cast<char>(c - 'a' + 'A');
            } else if (was.front() >= 'A' && was.front() <= 'Z') {
                now.front() = static_cast<char>(now.front() - 'a' + 'A');
            }
        }
        out += text.substr(at, item.start - at);
        out += now;
        at = item.end;
    }
    out += text.substr(at);
    return out;
}

// Sorts the text into tokens from left to right and rejects it at the first one it does not know.
// It builds no tree; parentheses are merely passed over.
std::optional<LogicFormulaScan> scan_logic_formula(std::string_view text) {
    if (text.size() > 400) return std::nullopt;
    static constexpr std::string_view kWords[] = {"or",  "and", "not",  "xor",  "iff",
                                                  "nor", "nand", "xnor", "implies"};
    LogicFormulaScan scan;
    std::size_t connectives = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '(' || c == ')') {
            ++i;
            continue;
        }
        // A plain char may be signed, so without the cast bytes from 0x80 up could compare as
        // negative and miss this branch.
        if (static_cast<unsigned char>(c) >= 0x80) {
            std::size_t next = i;
            const char32_t u = utf8_next(text, next);
            if (is_unicode_space(u)) {
                i = next;
                continue;
            }
            // The signs accepted are not, and, or, exclusive or, and the single and double arrows
            // to the right and both ways. The continue inside the switch goes on with the outer
            // loop.
            switch (u) {
                case U'\u00AC': case U'\u2227': case U'\u2228': case U'\u2295':
                case U'\u2192': case U'\u21D2': case U'\u2194': case U'\u21D4':
                    ++connectives;
                    i = next;
                    continue;
                default: return std::nullopt;
            }
        }
        if (is_unicode_space(static_cast<char32_t>(c))) {
            ++i;
            continue;
        }
        if (c == '!' || c == '&' || c == '^' || c == '|' || c == '~') {
            // The count is only tested for zero at the end, so "&&" counting as two does no harm.
            ++connectives;
            ++i;
            continue;
        }
        if (c == '-' || c == '=') {
            // A dash or equals sign is valid only as the start of "->" or "=>". A lone "="
            // therefore rejects the text, which keeps assignment lists such as "p = 1" out.
            if (i + 1 >= text.size() || text[i + 1] != '>') return std::nullopt;
            ++connectives;
            i += 2;
            continue;
        }
        if (c == '<') {
            if (!(text.substr(i, 3) == "<->" || text.substr(i, 3) == "<=>")) return std::nullopt;
            ++connectives;
            i += 3;
            continue;
        }
        if (c == '0' || c == '1') {
            // A 0 or 1 is a constant only when it stands by itself: "10", "1.5" and "1p" reject
            // the text.
            if (i + 1 < text.size() && (text[i + 1] == '.' || name_char(text[i + 1])) && text[i + 1] != '_')
                return std::nullopt;
            ++i;
            continue;
        }
        if (name_start(c)) {
            const std::size_t start = i;
            while (i < text.size() && name_char(text[i])) ++i;
            const std::string_view word = text.substr(start, i - start);
            const std::string lower = lower_ascii(word);
            // Connective words are matched in any case, so "AND" or "Or" cannot name a variable.
            if (std::find(std::begin(kWords), std::end(kWords), lower) != std::end(kWords)) {
                ++connectives;
            } else if (lower != "true" && lower != "false") {
                // Constants true and false are left out; each use of a variable is recorded,
                // repeats included, in rising position. For "p or p" there are two occurrences and
                // one variable.
                scan.occurrences.push_back({start, i, std::string(word)});
                if (std::find(scan.variables.begin(), scan.variables.end(), word) == scan.variables.end())
                    scan.variables.emplace_back(word);
            }
            continue;
        }
        return std::nullopt;
    }
    // Sorting makes the order of variables independent of where they appear in the formula; the
    // occurrences keep text order.
    std::sort(scan.variables.begin(), scan.variables.end());
    if (scan.variables.empty() || scan.variables.size() > 6 || connectives == 0) return std::nullopt;
    return scan;
}

std::string substitute_variables(std::string_view formula, const std::vector<VariableOccurrence>& occurrences,
                                 const std::function<bool(std::string_view)>& bit_of, std::string_view true_literal,
                                 std::string_view false_literal) {
    std::string out;
    std::size_t at = 0;
    // Replacing by recorded spans and not by searching keeps p from being replaced inside a longer
    // name such as pq. The spans must come from this formula in rising order. With p true, q false
    // and the literals "1" and "0", "p and q" becomes "1 and 0".
    for (const VariableOccurrence& o : occurrences) {
        out += formula.substr(at, o.start - at);
        out += bit_of(o.name) ? true_literal : false_literal;
        at = o.end;
    }
    out += formula.substr(at);
    return out;
}

}  // namespace qv

#include "qv-engine/src/ask/notation/decimal_commas.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "qv-engine/src/ask/notation/apostrophe_groups.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/row_marks.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"

namespace qv {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }
bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

enum class Shape : unsigned char {
    Plain,        // "52"
    DotDecimal,   // "47.0707": a decimal point, whoever wrote it
    DotThree,     // "2.500": a decimal point or a point grouping thousands
    DotGrouped,   // "1.250.000": points grouping thousands, no other reading
    CommaPair,    // "7,35", "1,220": a decimal comma, two values, or English thousands
    EuroGrouped,  // "1.250,5": points grouping thousands before a decimal comma
    Other,        // "1,250,000", "1,1,0,1", "15.03.2024": left as written
};

// A run of digits with single points or commas inside it, as written.
struct Numeral {
    std::size_t begin = 0, end = 0;
    std::vector<std::string> groups;  // the digit groups
    std::string marks;                // the mark before each group after the first
    Shape shape = Shape::Plain;
    bool glued = false;  // written on to a word ("A1,2") or a row parted by commas: left as written
    int group = -1;      // the innermost bracket it stands in, or -1
    bool run = false;    // beside another pair of values written with a comma ("0,0 400,0")
    bool settles = false;
    bool scale = false;  // the denominator of a representative fraction grouped in threes: "1:25,000"
    // in a bracket of words, with a degree mark or a unit after it: "(LCC,
    // ..., origin 46,5° N 3° E)" holds a number of its own, no point "(2,5)"
    bool marked_in_words = false;
    bool undecided_list = false;  // "1,50,2,50": decimals with commas or a list, no blank to tell
};

// A first group that thousands may follow: one to three digits, no leading zero.
bool leads_thousands(const std::string& g) { return !g.empty() && g.size() <= 3 && (g.size() == 1 || g[0] != '0'); }

Shape shape_of(const Numeral& n) {
    const std::string& m = n.marks;
    if (m.empty()) return Shape::Plain;
    const bool threes = std::all_of(n.groups.begin() + 1, n.groups.end() - 1, [](const std::string& g) { return g.size() == 3; });
    const bool dots = m.find(',') == std::string::npos;
    const bool commas = m.find('.') == std::string::npos;
    if (dots && m.size() == 1) {
        return n.groups[1].size() == 3 && leads_thousands(n.groups[0]) ? Shape::DotThree : Shape::DotDecimal;
    }
    if (dots) return threes && n.groups.back().size() == 3 && leads_thousands(n.groups[0]) ? Shape::DotGrouped : Shape::Other;
    if (commas) return m.size() == 1 ? Shape::CommaPair : Shape::Other;
    const bool last_comma = m.back() == ',' && m.find(',') == m.size() - 1;
    return last_comma && threes && leads_thousands(n.groups[0]) ? Shape::EuroGrouped : Shape::Other;
}

// The line around byte i: [begin, end), end at the line break or the text's end.
std::pair<std::size_t, std::size_t> line_around(std::string_view q, std::size_t i) {
    std::size_t b = i, e = i;
    while (b > 0 && q[b - 1] != '\n') --b;
    while (e < q.size() && q[e] != '\n') ++e;
    return {b, e};
}

// The cells of a line parted by `sep`, white space trimmed.
std::vector<std::string_view> line_cells(std::string_view line, char sep) {
    std::vector<std::string_view> cells;
    for (std::size_t start = 0;;) {
        const std::size_t at = line.find(sep, start);
        std::string_view cell = line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        while (!cell.empty() && blank(cell.front())) cell.remove_prefix(1);
        while (!cell.empty() && blank(cell.back())) cell.remove_suffix(1);
        cells.push_back(cell);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return cells;
}

bool plain_number(std::string_view cell) {
    if (!cell.empty() && (cell[0] == '-' || cell[0] == '+')) cell.remove_prefix(1);
    return !cell.empty() && digit(cell[0]) &&
           std::all_of(cell.begin(), cell.end(), [](char c) { return digit(c) || c == '.'; }) &&
           std::count(cell.begin(), cell.end(), '.') <= 1;
}

// "F17-001,2024-05-12,04:00,612431.6" under "fix_id,date,time_utc,easting":
// a record of a table whose cells commas part (an id, a date, a time and
// numbers, none holding a blank), under a heading of as many cells, none a
// number. A comma there parts cells: no number with a decimal comma.
bool in_comma_table(std::string_view q, std::size_t i) {
    constexpr std::size_t kLongestCell = 24;
    auto [b, e] = line_around(q, i);
    auto compact = [&](const std::vector<std::string_view>& cells) {
        return std::all_of(cells.begin(), cells.end(), [](std::string_view c) {
            return !c.empty() && c.size() <= kLongestCell && c.find_first_of(" \t;") == std::string_view::npos;
        });
    };
    const std::vector<std::string_view> row = line_cells(q.substr(b, e - b), ',');
    if (row.size() < 2 || !compact(row) || std::none_of(row.begin(), row.end(), plain_number)) return false;
    while (b > 0) {
        std::tie(b, e) = line_around(q, b - 1);
        const std::vector<std::string_view> line = line_cells(q.substr(b, e - b), ',');
        if (line.size() != row.size() || !compact(line)) return false;
        if (std::any_of(line.begin(), line.end(), plain_number)) continue;  // a record above
        return std::all_of(line.begin(), line.end(), [](std::string_view c) {
            return std::any_of(c.begin(), c.end(), ascii_letter) && c.find_first_of(".?:") == std::string_view::npos;
        });
    }
    return false;
}

std::vector<Numeral> read_numerals(std::string_view q) {
    std::vector<Numeral> out;
    for (std::size_t i = 0; i < q.size();) {
        if (!digit(q[i])) {
            ++i;
            continue;
        }
        Numeral n;
        n.begin = i;
        n.glued = i > 0 && (ascii_letter(q[i - 1]) || q[i - 1] == '_' || q[i - 1] == '.' || q[i - 1] == ',');
        std::string g;
        for (; i < q.size(); ++i) {
            if (digit(q[i])) {
                g += q[i];
            } else if ((q[i] == '.' || q[i] == ',') && i + 1 < q.size() && digit(q[i + 1])) {
                n.groups.push_back(g);
                n.marks += q[i];
                g.clear();
            } else {
                break;
            }
        }
        n.groups.push_back(g);
        n.end = i;
        // a member of a row parted by commas, through a sign: "7,-400,2100", "10,15,-8"
        const std::size_t s = n.begin > 0 && (q[n.begin - 1] == '-' || q[n.begin - 1] == '+') ? n.begin - 1 : n.begin;
        if (s > 0 && q[s - 1] == ',') n.glued = true;
        if (i + 2 < q.size() && q[i] == ',' && (q[i + 1] == '-' || q[i + 1] == '+') && digit(q[i + 2])) n.glued = true;
        if (!n.glued && n.marks.find(',') != std::string::npos && in_comma_table(q, n.begin)) n.glued = true;
        // "1.5e3", "2,5x": a number run on into letters other than a unit's is no plain number
        n.shape = shape_of(n);
        out.push_back(std::move(n));
    }
    return out;
}

// The innermost bracket group open at each byte, and whether each group
// parts its values by semicolons ("(47,0707; 15,4395)").
struct Brackets {
    std::vector<int> at;
    std::vector<bool> semicolons;
    // the group holds plain numbers parted by semicolons and nothing else:
    // "(0; 0)", "(1250; 80)", "[3; 4,5]" is not one
    std::vector<bool> semicolon_numbers;
    // the group holds a word (a letter outside the numbers' own marks)
    std::vector<bool> words;
    // the group holds a comma: with no word, values written as code writes
    // them ("(500, 400)", "[0, 0.1, 5]")
    std::vector<bool> commas;
};

// Whether `inner` is two or more plain numbers parted by semicolons.
bool numbers_parted_by_semicolons(std::string_view inner) {
    std::size_t i = 0, numbers = 0;
    for (;;) {
        while (i < inner.size() && blank(inner[i])) ++i;
        if (i < inner.size() && (inner[i] == '-' || inner[i] == '+')) ++i;
        const std::size_t digits = i;
        while (i < inner.size() && digit(inner[i])) ++i;
        if (i == digits) return false;
        if (i + 1 < inner.size() && inner[i] == '.' && digit(inner[i + 1])) {
            ++i;
            while (i < inner.size() && digit(inner[i])) ++i;
        }
        ++numbers;
        while (i < inner.size() && blank(inner[i])) ++i;
        if (i == inner.size()) return numbers >= 2;
        if (inner[i] != ';') return false;
        ++i;
    }
}

// Whether a Latin letter beyond ASCII or a Greek one starts at byte i
// ("φ", "λ", "é"): a bracket that holds one holds words ("(φ = -30,03°)").
bool letter_beyond_ascii(std::string_view q, std::size_t i) {
    if (i + 1 >= q.size()) return false;
    const auto lead = static_cast<unsigned char>(q[i]);
    const auto next = static_cast<unsigned char>(q[i + 1]);
    if (lead == 0xC3) return next != 0x97 && next != 0xB7;  // not "×" nor "÷"
    return (lead >= 0xC4 && lead <= 0xC9) || lead == 0xCE || lead == 0xCF;
}

Brackets read_brackets(std::string_view q) {
    Brackets b;
    b.at.assign(q.size() + 1, -1);
    std::vector<int> open;
    std::vector<std::size_t> opened_at;
    for (std::size_t i = 0; i < q.size(); ++i) {
        const char c = q[i];
        if (c == ')' || c == ']') {
            if (!open.empty()) {
                b.semicolon_numbers[static_cast<std::size_t>(open.back())] =
                    numbers_parted_by_semicolons(q.substr(opened_at.back() + 1, i - opened_at.back() - 1));
                open.pop_back();
                opened_at.pop_back();
            }
        }
        b.at[i] = open.empty() ? -1 : open.back();
        if (!open.empty() && (ascii_letter(c) || letter_beyond_ascii(q, i))) b.words[static_cast<std::size_t>(open.back())] = true;
        if (!open.empty() && c == ',') b.commas[static_cast<std::size_t>(open.back())] = true;
        if (c == '(' || c == '[') {
            open.push_back(static_cast<int>(b.semicolons.size()));
            opened_at.push_back(i);
            b.semicolons.push_back(false);
            b.semicolon_numbers.push_back(false);
            b.words.push_back(false);
            b.commas.push_back(false);
        } else if (c == ';' && !open.empty()) {
            b.semicolons[static_cast<std::size_t>(open.back())] = true;
        }
    }
    return b;
}

// A chunk between blanks written as a pair of values with a comma: "0,0",
// "220,-8", "1.5,-0.4".
bool pair_chunk(std::string_view c) {
    const std::size_t comma = c.find(',');
    if (comma == std::string_view::npos || c.find(',', comma + 1) != std::string_view::npos) return false;
    auto number = [](std::string_view s) {
        if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
        if (s.empty() || !digit(s[0]) || !digit(s.back())) return false;
        return std::all_of(s.begin(), s.end(), [](char ch) { return digit(ch) || ch == '.'; });
    };
    return number(c.substr(0, comma)) && number(c.substr(comma + 1));
}

// The chunks between blanks before and after the one that holds [begin,
// end), and that one: whether `is_chunk` holds for it (when asked) and for
// one of its neighbours.
template <typename IsChunk>
bool beside_a_chunk(std::string_view q, std::size_t begin, std::size_t end, bool itself, IsChunk is_chunk) {
    std::size_t b = begin;
    while (b > 0 && !blank(q[b - 1])) --b;
    std::size_t e = end;
    while (e < q.size() && !blank(q[e])) ++e;
    if (itself && !is_chunk(q.substr(b, e - b))) return false;
    std::size_t pe = b;
    while (pe > 0 && blank(q[pe - 1])) --pe;
    std::size_t pb = pe;
    while (pb > 0 && !blank(q[pb - 1])) --pb;
    std::size_t nb = e;
    while (nb < q.size() && blank(q[nb])) ++nb;
    std::size_t ne = nb;
    while (ne < q.size() && !blank(q[ne])) ++ne;
    return (pe > pb && is_chunk(q.substr(pb, pe - pb))) || (ne > nb && is_chunk(q.substr(nb, ne - nb)));
}

// Whether the chunk between blanks that holds [begin, end) is a pair, and
// the chunk before or after it one too.
bool beside_a_pair(std::string_view q, std::size_t begin, std::size_t end) {
    return beside_a_chunk(q, begin, end, true, pair_chunk);
}

bool starts_with(std::string_view q, std::size_t i, std::string_view s) { return q.substr(i, s.size()) == s; }

// "lat0 46,5, lon0 3": a value after a label of letters (and digits) and a
// blank, ended by a comma and a blank, a semicolon or a bracket.
bool labelled_alone(std::string_view q, std::size_t begin, std::size_t end) {
    if (begin < 2 || q[begin - 1] != ' ' || !(ascii_letter(q[begin - 2]) || digit(q[begin - 2]))) return false;
    std::size_t w = begin - 1;
    while (w > 0 && (ascii_letter(q[w - 1]) || digit(q[w - 1]) || q[w - 1] == '_')) --w;
    if (w == begin - 1 || !ascii_letter(q[w])) return false;
    if (end >= q.size()) return false;
    if (q[end] == ')' || q[end] == ';') return true;
    return q[end] == ',' && end + 1 < q.size() && q[end + 1] == ' ';
}

// A degree, minute or second mark, a percent sign, a hemisphere letter or a
// unit right after the number (one blank may stand between): "7,35 cm",
// "46,048312°", "30,5\"".
bool mark_after(std::string_view q, std::size_t i) {
    if (i < q.size() && q[i] == ' ') ++i;
    if (i >= q.size()) return false;
    for (std::string_view m : {"\xC2\xB0", "\xC2\xBA", "\xCB\x9A", "\xE2\x80\xB2", "\xE2\x80\xB3", "\xE2\x80\x99",
                               "\xE2\x80\x9D", "'", "\"", "%"}) {
        if (starts_with(q, i, m)) return true;
    }
    std::size_t e = i;
    while (e < q.size() && ascii_letter(q[e])) ++e;
    if (e == i) return false;
    const std::string_view word = q.substr(i, e - i);
    if (word.size() == 1 && !word_meanings(word, WordForm::Letter).empty()) return true;
    // a hemisphere or compass point written out in some language: "6,8652 est", "33,86 Süd"
    if (word.size() > 1 && direction_of(vocabulary_lower(word), WordForm::Word).has_value()) return true;
    std::string lower(word);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (is_stop_word(lower) || one_of(lower, {"x", "e", "by", "to", "and"})) return false;
    // the unit as the value readers read one after a number: "cm", "km/h", "metres"
    std::size_t line = i;
    while (line < q.size() && line < i + 40 && q[line] != '\n') ++line;
    while (line < q.size() && (static_cast<unsigned char>(q[line]) & 0xC0) == 0x80) ++line;  // whole characters
    const std::vector<Token> tokens = tokenize_text("1 " + std::string(q.substr(i, line - i)));
    return read_unit_tokens(tokens, 0).has_value();
}

// A noun right after the number that is no unit ("1,000 flights", "5,472
// pixels"): the number counts things, and a count is whole, so its comma
// groups thousands whatever the question's notation.
bool counts_things_after(std::string_view q, std::size_t i) {
    if (i < q.size() && q[i] == ' ') ++i;
    std::size_t e = i;
    while (e < q.size() && ascii_letter(q[e])) ++e;
    if (e - i < 2 || mark_after(q, i)) return false;
    std::string lower(q.substr(i, e - i));
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return !is_stop_word(lower) && !one_of(lower, {"x", "e", "by", "to", "and"});
}

// A degree, minute or second mark right after the number: "52,134\"",
// "47,125'", "10,500°". No angle of a map runs to thousands of degrees, nor
// thousands of minutes or seconds, so three digits after the comma are
// decimals there.
bool angle_mark_after(std::string_view q, std::size_t i) {
    if (i < q.size() && q[i] == ' ') ++i;
    for (std::string_view m : {"\xC2\xB0", "\xC2\xBA", "\xCB\x9A", "\xE2\x80\xB2", "\xE2\x80\xB3", "\xE2\x80\x99",
                               "\xE2\x80\x9D", "'", "\""}) {
        if (starts_with(q, i, m)) return true;
    }
    return false;
}

// Whether the word before [begin, with a "=" or ":" between or not, labels
// one grid coordinate ("Hochwert 5334762,55", "easting: 691607,32"): a
// value that the comma cannot part in two.
bool after_grid_coordinate_label(std::string_view q, std::size_t begin) {
    std::size_t e = begin;
    while (e > 0 && q[e - 1] == ' ') --e;
    if (e > 0 && (q[e - 1] == '=' || q[e - 1] == ':')) --e;
    while (e > 0 && q[e - 1] == ' ') --e;
    std::size_t b = e;
    while (b > 0 && ascii_letter(q[b - 1])) --b;
    if (b == e || (b > 0 && (digit(q[b - 1]) || q[b - 1] == '_'))) return false;
    std::string w(q.substr(b, e - b));
    for (char& c : w) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (one_of(w, {"easting", "northing", "rechtswert", "hochwert", "ostwert", "nordwert"})) return true;
    const std::optional<WordClass> direction = other_language_direction(w);
    return direction == WordClass::East || direction == WordClass::North;
}

// Whether the word before [begin, with a sign, "=" or ":" between or not,
// names one axis in some language's table ("Longitud -99,1332", "Breite:
// 52,51"), and no word or mark before it makes it one of a pair's labels
// ("lat/lon", "lat, lon"): the axis takes one value, which the comma cannot
// part in two.
bool after_axis_label(std::string_view q, std::size_t begin) {
    std::size_t e = begin;
    if (e > 0 && (q[e - 1] == '-' || q[e - 1] == '+')) --e;
    while (e > 0 && q[e - 1] == ' ') --e;
    if (e > 0 && (q[e - 1] == '=' || q[e - 1] == ':')) --e;
    while (e > 0 && q[e - 1] == ' ') --e;
    std::size_t b = e;
    while (b > 0 && (ascii_letter(q[b - 1]) || static_cast<unsigned char>(q[b - 1]) >= 0x80)) --b;
    if (b == e || (b > 0 && !blank(q[b - 1]) && q[b - 1] != '(')) return false;
    const std::vector<WordMeaning> meanings = word_meanings(vocabulary_lower(q.substr(b, e - b)), WordForm::Word);
    const bool axis = !meanings.empty() && std::all_of(meanings.begin(), meanings.end(), [](const WordMeaning& m) {
        return m.row->word_class == WordClass::Latitude || m.row->word_class == WordClass::Longitude;
    });
    if (!axis) return false;
    std::size_t w = b;
    while (w > 0 && blank(q[w - 1])) --w;
    return w == 0 || (q[w - 1] != '/' && q[w - 1] != ',' && q[w - 1] != '&');
}

// Whether numerals a and b stand on either side of one slash, blanks
// around it or not ("45,764043 / 4,835659"): were both commas partings, the
// slash would join a piece of one value to a piece of the other.
bool slash_between(std::string_view q, const Numeral& a, const Numeral& b) {
    std::size_t i = a.end;
    while (i < b.begin && q[i] == ' ') ++i;
    if (i >= b.begin || q[i] != '/') return false;
    ++i;
    while (i < b.begin && q[i] == ' ') ++i;
    return i == b.begin;
}

// Whether the question parts its values by semicolons, as a writer of
// decimal commas does where English parts them by commas: "lat = 60; lon =
// 5,3", "x = [0; 1; 3]".
bool semicolons_part_values(std::string_view q) {
    for (std::size_t i = 0; i < q.size(); ++i) {
        if (q[i] != ';') continue;
        std::size_t b = i, a = i + 1;
        while (b > 0 && blank(q[b - 1])) --b;
        while (a < q.size() && blank(q[a])) ++a;
        if (a < q.size() && (q[a] == '-' || q[a] == '+')) ++a;
        if ((b > 0 && digit(q[b - 1])) || (a < q.size() && digit(q[a]))) return true;
    }
    return false;
}

// The numeral right after a semicolon that follows numeral k ("12,40;
// 18,22"), or none.
std::optional<std::size_t> after_semicolon(std::string_view q, const std::vector<Numeral>& ns, std::size_t k) {
    std::size_t i = ns[k].end;
    while (i < q.size() && q[i] == ' ') ++i;
    if (i >= q.size() || q[i] != ';') return std::nullopt;
    ++i;
    while (i < q.size() && blank(q[i])) ++i;
    if (i < q.size() && (q[i] == '-' || q[i] == '+')) ++i;
    if (k + 1 < ns.size() && ns[k + 1].begin == i) return k + 1;
    return std::nullopt;
}

// "x;y;z" over "1,5;2,0;10,3": the rows of a table whose cells semicolons
// part, under a heading of as many cells. A comma there parts no cells: it
// is the decimal mark of a spreadsheet that writes decimal commas.
bool in_semicolon_table(std::string_view q, std::size_t i) {
    constexpr std::size_t kLongestHeadingCell = 24;
    auto [b, e] = line_around(q, i);
    const std::string_view row = q.substr(b, e - b);
    const std::size_t cells = static_cast<std::size_t>(std::count(row.begin(), row.end(), ';'));
    // numbers in every cell, but for a label in the first ("Nord; 1.245; 8.930")
    auto data_row = [](std::string_view line) {
        const std::size_t first = line.find(';');
        return first != std::string_view::npos && std::all_of(line.begin() + static_cast<std::ptrdiff_t>(first), line.end(), [](char c) {
            return digit(c) || c == ',' || c == '.' || c == ';' || c == '-' || c == '+' || blank(c);
        });
    };
    if (cells == 0 || !data_row(row)) return false;
    while (b > 0) {
        std::tie(b, e) = line_around(q, b - 1);
        const std::string_view line = q.substr(b, e - b);
        if (static_cast<std::size_t>(std::count(line.begin(), line.end(), ';')) != cells) return false;
        if (data_row(line)) continue;
        // the heading: short cells, a letter in one, no sentence in any
        bool letter = false;
        std::size_t cell = 0;
        for (char c : line) {
            if (c == ';') {
                cell = 0;
                continue;
            }
            if (c == '.' || c == '?' || c == ':' || c == ',' || ++cell > kLongestHeadingCell) return false;
            letter = letter || ascii_letter(c);
        }
        return letter;
    }
    return false;
}

// A line of three numbers or more parted by semicolons and nothing else
// ("104,85; 104,60; 104,42"): its cells, or 0 when it is no such line.
std::size_t semicolon_number_cells(std::string_view line) {
    std::size_t cells = 0;
    for (std::string_view cell : line_cells(line, ';')) {
        if (!cell.empty() && (cell[0] == '-' || cell[0] == '+')) cell.remove_prefix(1);
        const bool number = !cell.empty() && digit(cell.front()) && digit(cell.back()) &&
                            std::all_of(cell.begin(), cell.end(), [](char c) { return digit(c) || c == ',' || c == '.'; }) &&
                            std::count(cell.begin(), cell.end(), ',') + std::count(cell.begin(), cell.end(), '.') <= 1;
        if (!number) return 0;
        ++cells;
    }
    return cells >= 3 ? cells : 0;
}

// "104,85; 104,60; 104,42" over "104,55; 104,21; 104,05": rows of a grid
// pasted from a spreadsheet that parts its cells by semicolons, with no
// heading: two lines or more of as many numbers each. A writer who parts
// cells by semicolons writes the comma as the decimal mark; a list of points
// is not laid out as a rectangle of them.
bool in_semicolon_grid(std::string_view q, std::size_t i) {
    auto [b, e] = line_around(q, i);
    const std::size_t cells = semicolon_number_cells(q.substr(b, e - b));
    if (cells == 0) return false;
    if (b > 0) {
        auto [pb, pe] = line_around(q, b - 1);
        if (semicolon_number_cells(q.substr(pb, pe - pb)) == cells) return true;
    }
    if (e < q.size()) {
        auto [nb, ne] = line_around(q, e + 1);
        if (semicolon_number_cells(q.substr(nb, ne - nb)) == cells) return true;
    }
    return false;
}

// "x = 0,42; 1,87; 3,15" or "value: 410; 365; 455 €/m²": a line that opens
// with a label (words or a symbol, then "=" or ":") and lists three numbers or
// more parted by semicolons, a unit after the last one or not. Its cells, or 0.
std::size_t labelled_semicolon_list(std::string_view line) {
    const std::size_t mark = line.find_first_of("=:");
    if (mark == std::string_view::npos || mark == 0) return 0;
    const std::string_view label = line.substr(0, mark);
    if (std::none_of(label.begin(), label.end(), ascii_letter) || label.find(';') != std::string_view::npos) return 0;
    std::vector<std::string_view> cells = line_cells(line.substr(mark + 1), ';');
    if (cells.size() < 3) return 0;
    // a unit may follow the last number: "390 €/m²"
    std::string_view& last = cells.back();
    if (const std::size_t gap = last.find(' '); gap != std::string_view::npos) last = last.substr(0, gap);
    for (std::string_view cell : cells) {
        if (!cell.empty() && (cell[0] == '-' || cell[0] == '+')) cell.remove_prefix(1);
        const bool number = !cell.empty() && digit(cell.front()) && digit(cell.back()) &&
                            std::all_of(cell.begin(), cell.end(), [](char c) { return digit(c) || c == ',' || c == '.'; }) &&
                            std::count(cell.begin(), cell.end(), ',') + std::count(cell.begin(), cell.end(), '.') <= 1;
        if (!number) return 0;
    }
    return cells.size();
}

// Whether byte i stands on such a labelled list with another of as many
// cells on the line right before or after it ("x = 0,42; 1,87; 3,15" over
// "y = 0,55; 0,21; 1,02"): columns of one value each, not lists of points.
bool in_parallel_labelled_lists(std::string_view q, std::size_t i) {
    auto [b, e] = line_around(q, i);
    const std::size_t cells = labelled_semicolon_list(q.substr(b, e - b));
    if (cells == 0) return false;
    if (b > 0) {
        auto [pb, pe] = line_around(q, b - 1);
        if (labelled_semicolon_list(q.substr(pb, pe - pb)) == cells) return true;
    }
    if (e < q.size()) {
        auto [nb, ne] = line_around(q, e + 1);
        if (labelled_semicolon_list(q.substr(nb, ne - nb)) == cells) return true;
    }
    return false;
}

// The first numeral of the thousands grouped by single blanks that numeral
// k ends with its decimal comma ("2 210,4", "-1 015 211,855"): plain groups
// of three digits after a leading group of one to three, nothing of a number
// right before the run and no digit right after it. k itself when none.
std::size_t blank_grouped_start(std::string_view q, const std::vector<Numeral>& ns, std::size_t k) {
    const Numeral& n = ns[k];
    if (n.shape != Shape::CommaPair || n.glued || n.group >= 0 || n.groups[0].size() != 3) return k;
    std::size_t first = k;
    while (first > 0) {
        const Numeral& before = ns[first - 1];
        if (before.shape != Shape::Plain || before.glued || before.end + 1 != ns[first].begin || q[before.end] != ' ') break;
        --first;
        if (before.groups[0].size() != 3 || before.groups[0][0] == '0') break;
    }
    if (first == k || !leads_thousands(ns[first].groups[0])) return k;
    std::size_t b = ns[first].begin;
    if (b > 0 && (q[b - 1] == '-' || q[b - 1] == '+')) --b;
    while (b > 0 && q[b - 1] == ' ') --b;
    if (b > 0 && (digit(q[b - 1]) || q[b - 1] == ',' || q[b - 1] == '.')) return k;
    std::size_t a = n.end;
    while (a < q.size() && q[a] == ' ') ++a;
    if (a < q.size() && digit(q[a])) return k;
    // millions with three decimals ("-1 015 211,855", which a later reader
    // would take for groups of thousands), or a cell of a row parted by
    // semicolons ("2 210,4; 2 211,8"): no later reader joins those groups; a
    // number in prose ("X = 652 469,02 m") is joined there
    if (k - first >= 2 && n.groups[1].size() == 3) return first;
    if (a < q.size() && q[a] != ';' && q[a] != '\n' && q[a] != '\r') return k;
    if (b > 0 && q[b - 1] != ';' && q[b - 1] != '\n' && q[b - 1] != ':') return k;
    return first;
}

// A line of two numbers or more parted by blanks alone, each written with
// one comma ("105,2 104,8 104,1"): its cells, or 0.
std::size_t blank_comma_cells(std::string_view line) {
    std::size_t cells = 0;
    for (std::size_t i = 0; i < line.size();) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i == line.size()) break;
        std::size_t e = i;
        while (e < line.size() && !blank(line[e])) ++e;
        std::string_view cell = line.substr(i, e - i);
        if (cell[0] == '-' || cell[0] == '+') cell.remove_prefix(1);
        const std::size_t comma = cell.find(',');
        if (comma == std::string_view::npos || comma == 0 || comma + 1 == cell.size() ||
            !std::all_of(cell.begin(), cell.end(), [](char c) { return digit(c) || c == ','; }) ||
            std::count(cell.begin(), cell.end(), ',') != 1) {
            return 0;
        }
        ++cells;
        i = e;
    }
    return cells >= 2 ? cells : 0;
}

// Whether byte i stands in a block of two lines or more of as many such
// cells, where the question settles that they are single values: it states
// the block's size ("3x3" over three lines of three, or three rows on one
// line parted by a mark: "312,4 318,9 325,0 / 309,7 ..."), or it is written in a
// language that marks decimals with the comma and the block has three rows. A block of pairs of values
// ("0,0 400,0") is read as such otherwise.
bool in_decimal_comma_block(std::string_view q, std::size_t i) {
    auto [b, e] = line_around(q, i);
    std::size_t cells = blank_comma_cells(q.substr(b, e - b));
    std::size_t rows = 1;
    // the rows on one line, parted by a mark ("312,4 318,9 325,0 / 309,7 ...")
    if (const InlineRows inline_rows = inline_rows_around(q, i); inline_rows.rows > 0) {
        if (inline_rows.plain_and_comma_columns) return true;
        cells = inline_rows.cells;
        rows = inline_rows.rows;
        b = 0;
        e = q.size();
    }
    if (cells == 0) return false;
    for (std::size_t pb = b; pb > 0;) {
        auto [lb, le] = line_around(q, pb - 1);
        if (blank_comma_cells(q.substr(lb, le - lb)) != cells) break;
        ++rows;
        pb = lb;
    }
    for (std::size_t ne = e; ne < q.size();) {
        auto [lb, le] = line_around(q, ne + 1);
        if (blank_comma_cells(q.substr(lb, le - lb)) != cells) break;
        ++rows;
        ne = le;
    }
    if (rows < 2) return false;
    // three rows at least: two rows of as many values may be an x row and a y row
    if (rows >= 3 && (written_languages(q) & ~language_bit(Language::English)) != 0) return true;
    for (std::string_view by : {"x", "\xC3\x97"}) {  // "3x3", "3×3"
        const std::string size = std::to_string(rows) + std::string(by) + std::to_string(cells);
        for (std::size_t at = q.find(size); at != std::string_view::npos; at = q.find(size, at + 1)) {
            const bool alone = (at == 0 || !digit(q[at - 1])) && (at + size.size() >= q.size() || !digit(q[at + size.size()]));
            if (alone) return true;
        }
    }
    return false;
}

// Marks the pairs of bare numbers with a comma parted by semicolons, three
// or more of them ("12,40; 18,22; 31,35"): a list of points as much as of
// decimals, read as the points they always were. A table's row under its
// heading is no such list.
void mark_pair_lists(std::string_view q, std::vector<Numeral>& ns) {
    for (std::size_t k = 0; k < ns.size();) {
        if (in_semicolon_table(q, ns[k].begin) || in_semicolon_grid(q, ns[k].begin) ||
            in_parallel_labelled_lists(q, ns[k].begin)) {
            ++k;
            continue;
        }
        std::size_t last = k;
        while (ns[last].shape == Shape::CommaPair) {
            const std::optional<std::size_t> next = after_semicolon(q, ns, last);
            if (!next || ns[*next].shape != Shape::CommaPair) break;
            last = *next;
        }
        if (ns[k].shape == Shape::CommaPair && last - k + 1 >= 3) {
            for (std::size_t m = k; m <= last; ++m) ns[m].run = true;
        }
        k = last + 1;
    }
}

// Whether numeral k is the denominator of a representative fraction whose
// digits are grouped in threes by one mark ("1:25,000", "1:25.000", "1 :
// 1,000,000"): a map scale is a whole number of thousands in any comma
// setting, never 25 nor 25.0.
bool scale_denominator(std::string_view q, const std::vector<Numeral>& ns, std::size_t k) {
    const Numeral& n = ns[k];
    if (k == 0 || n.marks.empty() || !leads_thousands(n.groups[0])) return false;
    if (n.marks.find_first_not_of(n.marks[0]) != std::string::npos) return false;
    if (!std::all_of(n.groups.begin() + 1, n.groups.end(), [](const std::string& g) { return g.size() == 3; })) return false;
    const Numeral& one = ns[k - 1];
    if (one.glued || !one.marks.empty() || one.groups[0] != "1") return false;
    if (one.begin > 0 && (digit(q[one.begin - 1]) || q[one.begin - 1] == ':')) return false;
    std::size_t i = one.end;
    while (i < n.begin && q[i] == ' ') ++i;
    if (i >= n.begin || q[i] != ':') return false;
    ++i;
    while (i < n.begin && q[i] == ' ') ++i;
    return i == n.begin;
}

// A comma followed by three digits ("3,400") groups thousands where English
// is written and is a decimal comma in most of Europe. Whether the question
// writes English numbers is settled only by its own numbers: a decimal
// point ("4.7 cm"), digits grouped by two commas or more ("1,250,000") or
// by commas before a decimal point ("1,250.5"), a scale grouped by a comma
// ("1:25,000": a writer of decimal commas groups with points or blanks),
// or values of this shape listed with a comma and a blank between them
// ("8,400, 5,200", where a writer of decimal commas parts by semicolons).
// A question that writes another number of thousands with no mark at all
// ("1412 1405 ... cell size 2,500 m", "1:5000, gemessen 3,400 cm") does not
// group its thousands with commas: its comma is as likely decimal, unsettled.
bool english_grouping(const Numeral& n) {
    if (n.marks.size() < 2 || !leads_thousands(n.groups[0])) return false;
    const std::size_t point = n.marks.find('.');
    if (point != std::string::npos && (point != n.marks.size() - 1 || point == 0)) return false;
    const std::size_t grouped = point == std::string::npos ? n.groups.size() : n.groups.size() - 1;
    return std::all_of(n.groups.begin() + 1, n.groups.begin() + static_cast<std::ptrdiff_t>(grouped),
                       [](const std::string& g) { return g.size() == 3; });
}

// Whether numeral k is a whole number of four digits or more written with
// no mark grouping its thousands, as a quantity stands ("1412 1405",
// "cell size 2500 m", "1:5000"), not as a code or a date ("EPSG:3857",
// "K-2231", "2024-05-12").
bool ungrouped_thousands(std::string_view q, const std::vector<Numeral>& ns, std::size_t k) {
    const Numeral& n = ns[k];
    if (n.glued || !n.marks.empty() || n.groups[0].size() < 4 || n.groups[0][0] == '0') return false;
    if (n.end < q.size() && (q[n.end] == '-' || q[n.end] == '/')) return false;
    // "12:30", "2024:Q3"; a colon that ends a clause ("at 1:25000: 6,969 cm") ends the number
    if (n.end + 1 < q.size() && q[n.end] == ':' && !blank(q[n.end + 1])) return false;
    if (n.begin == 0) return true;
    const char before = q[n.begin - 1];
    if (blank(before) || before == '(' || before == '[' || before == '=') return true;
    // the denominator of a scale: "1:5000", "1 : 5000"
    std::size_t i = n.begin - 1;
    if (before != ':' || k == 0) return false;
    while (i > 0 && blank(q[i - 1])) --i;
    const Numeral& one = ns[k - 1];
    return one.end == i && one.marks.empty() && one.groups[0] == "1";
}

// A chunk between blanks written as numbers parted by commas and nothing
// else ("41,6,2,3", "-0,38;"): a row of a table or matrix laid out one a line.
bool comma_row_chunk(std::string_view c) {
    while (!c.empty() && (c.back() == ';' || c.back() == ':' || c.back() == '.' || c.back() == ',')) c.remove_suffix(1);
    return c.find(',') != std::string_view::npos && std::any_of(c.begin(), c.end(), digit) &&
           std::all_of(c.begin(), c.end(), [](char ch) { return digit(ch) || ch == ',' || ch == '.' || ch == '-' || ch == '+'; });
}

// Whether numeral n stands among other rows of numbers parted by commas:
// the chunk between blanks before or after it is one.
bool beside_a_comma_row(std::string_view q, const Numeral& n) {
    return beside_a_chunk(q, n.begin, n.end, false, comma_row_chunk);
}

// Whether the groups after every other comma of n are written as decimals
// are: each as wide as the first of them and two digits or more, or one
// opening with a zero.
bool decimal_like(const Numeral& n) {
    bool same_width = true, zero_led = false;
    for (std::size_t g = 1; g < n.groups.size(); g += 2) {
        same_width = same_width && n.groups[g].size() == n.groups[1].size();
        zero_led = zero_led || (n.groups[g].size() >= 2 && n.groups[g][0] == '0');
    }
    return (same_width && n.groups[1].size() >= 2) || zero_led;
}

// Digit groups parted by commas with no blank, four or more and an even
// count ("1,50,2,50,4,00", "52,3702,4,8952"), that read as numbers with
// decimal commas as well as they read as a list: the groups after every
// other comma are written as decimals are and counts are not ("1,2,3,4" is
// a list), or another such run of the same question is (`decided_elsewhere`:
// "from 48,2,16,37 to 47,07,15,44" holds one notation). Nothing around it
// tells which: a bracket or a row of a table reads the commas as partings,
// and those are left as written.
bool undecided_comma_list(std::string_view q, const Numeral& n, bool decided_elsewhere) {
    if (n.glued || n.group >= 0 || n.marks.find('.') != std::string::npos) return false;
    if (n.groups.size() < 4 || n.groups.size() % 2 != 0) return false;
    if (!(decided_elsewhere || decimal_like(n))) return false;
    return !beside_a_comma_row(q, n);
}

bool three_after_comma(const Numeral& n) {
    return n.shape == Shape::CommaPair && leads_thousands(n.groups[0]) && n.groups[1].size() == 3;
}

// Whether numerals a and b, both of that shape, are listed with a comma and
// blanks alone between them: "8,400, 5,200".
bool listed_with_a_comma(std::string_view q, const Numeral& a, const Numeral& b) {
    if (!three_after_comma(a) || !three_after_comma(b) || a.glued || b.glued) return false;
    std::size_t i = a.end;
    if (i >= b.begin || q[i] != ',') return false;
    ++i;
    if (i >= b.begin || !blank(q[i])) return false;
    while (i < b.begin && blank(q[i])) ++i;
    return i == b.begin;
}

std::string digits_of(const Numeral& n) {
    std::string s;
    for (const std::string& g : n.groups) s += g;
    return s;
}

// "1,500" read with a decimal comma, as a person would say it: "1.5".
std::string decimal_reading(const Numeral& n) {
    std::string decimals = n.groups[1];
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    return decimals.empty() ? n.groups[0] : n.groups[0] + "." + decimals;
}

// The numeral in the reader's notation, once the question writes decimal commas.
std::string settled_form(const Numeral& n, std::string_view written) {
    switch (n.shape) {
        case Shape::CommaPair: return n.groups[0] + "." + n.groups[1];
        case Shape::EuroGrouped: return digits_of(n).substr(0, digits_of(n).size() - n.groups.back().size()) + "." +
                                        n.groups.back();
        case Shape::DotGrouped:
        case Shape::DotThree: return digits_of(n);
        default: return std::string(written);
    }
}

TypedThing refused_number(std::size_t begin, std::size_t end, std::string refusal) {
    TypedThing t = typed_thing(ThingKind::Refused, begin, end, 0.0);
    t.refusal = std::move(refusal);
    return t;
}

// "412,500", "1,250,000": digits grouped in threes by commas alone.
bool grouped_in_threes(const Numeral& n) {
    return !n.marks.empty() && n.marks.find('.') == std::string::npos && leads_thousands(n.groups[0]) &&
           std::all_of(n.groups.begin() + 1, n.groups.end(), [](const std::string& g) { return g.size() == 3; });
}

// Whether numeral k, grouped in threes by commas ("412,500"), stands in
// a list parted by a comma and blanks with an item not grouped in threes
// ("412,500, 37, 120,250"): were it one number the writer groups thousands
// with commas, were it two the writer parts values both with and without a
// blank, and nothing tells which. A list whose items are all grouped in
// threes ("1,250,000, 830,000, 412,500") reads each whole.
bool in_mixed_grouped_list(std::string_view q, const std::vector<Numeral>& ns, std::size_t k) {
    const auto grouped = grouped_in_threes;
    auto listed = [&](const Numeral& a, const Numeral& b) {
        std::size_t i = a.end;
        if (i >= b.begin || q[i] != ',' || i + 1 >= b.begin || !blank(q[i + 1])) return false;
        ++i;
        while (i < b.begin && blank(q[i])) ++i;
        if (i != b.begin) return false;
        // "8,900, 5 km: 6,100": a number that opens a label ends the list
        for (std::size_t j = b.end; j < q.size() && q[j] != ',' && q[j] != '\n' && q[j] != ';'; ++j) {
            if (q[j] == ':') return false;
        }
        return true;
    };
    bool other = false;
    std::size_t items = 1;
    for (std::size_t m = k; m + 1 < ns.size() && listed(ns[m], ns[m + 1]); ++m, ++items) other = other || !grouped(ns[m + 1]);
    for (std::size_t m = k; m > 0 && listed(ns[m - 1], ns[m]); --m, ++items) other = other || !grouped(ns[m - 1]);
    return items >= 2 && other;
}

}  // namespace

DecimalCommas read_decimal_commas(std::string_view question) {
    // "2'600'000": thousands grouped by apostrophes, as Switzerland writes them
    const std::string joined = joined_apostrophe_groups(question);
    const std::string_view q = joined;
    DecimalCommas out;
    std::vector<Numeral> ns = read_numerals(q);
    const Brackets brackets = read_brackets(q);
    bool dot_decimals = false;
    // values written as code writes them, in a bracket parted by commas with
    // no word ("x = [100, 300]", "(500, 400)"): code writes decimal points
    // and no grouping whatever the writer's own notation, so its points
    // settle nothing, and nothing of the writer's notation shows there
    bool code_values = false;
    bool prose_dot_decimals = false;  // a decimal point outside such a bracket
    bool comma_chains = false;
    bool dot_grouped_scale = false;  // "1:10.000": the writer groups thousands with points
    bool english_numbers = false;    // the question's own numbers group thousands with commas
    bool ungrouped = false;          // a number of thousands written with no grouping mark
    bool blank_grouped = false;      // thousands grouped by a blank: "1:5 000"
    const bool semicolons = semicolons_part_values(q);
    mark_pair_lists(q, ns);
    for (std::size_t k = 0; k < ns.size(); ++k) {
        Numeral& n = ns[k];
        n.group = brackets.at[n.begin];
        if (ungrouped_thousands(q, ns, k)) ungrouped = true;
        // "1:5 000", "25 000 m": thousands grouped by a blank, as a writer of
        // decimal commas groups them ("000" is no number of its own)
        if (k > 0 && n.marks.empty() && n.groups[0] == "000" && !n.glued && ns[k - 1].end + 1 == n.begin &&
            q[ns[k - 1].end] == ' ' && ns[k - 1].marks.empty() && leads_thousands(ns[k - 1].groups[0])) {
            blank_grouped = true;
        }
        if (n.glued) continue;
        // a scale's grouping says nothing of the question's decimal mark
        n.scale = scale_denominator(q, ns, k);
        if (n.scale && n.marks[0] == '.') dot_grouped_scale = true;
        if (n.scale && n.marks[0] == ',') english_numbers = true;
        if (n.scale) continue;
        if (n.shape == Shape::DotDecimal) dot_decimals = true;
        const bool in_code = n.group >= 0 && !brackets.words[static_cast<std::size_t>(n.group)] &&
                             brackets.commas[static_cast<std::size_t>(n.group)];
        if (in_code) code_values = true;
        if (n.shape == Shape::DotDecimal && !in_code) prose_dot_decimals = true;
        if (english_grouping(n)) english_numbers = true;
        if (k + 1 < ns.size() && listed_with_a_comma(q, n, ns[k + 1])) english_numbers = true;
        if (n.shape == Shape::Other && n.marks.find('.') == std::string::npos) comma_chains = true;
        n.undecided_list = undecided_comma_list(q, n, false);
        if (n.shape == Shape::EuroGrouped || n.shape == Shape::DotGrouped) n.settles = true;
        // a table whose cells semicolons part is written where the comma is
        // the decimal mark and a point groups thousands: "1.245" there is 1245
        if (n.shape == Shape::DotThree && in_semicolon_table(q, n.begin)) n.settles = true;
        if (n.shape != Shape::CommaPair) continue;
        // a pair in brackets parted by commas is a point or a list as written:
        // "(2,5)"; in a bracket of words, a mark after it makes it one number
        n.marked_in_words = n.group >= 0 && brackets.words[static_cast<std::size_t>(n.group)] &&
                            n.groups[1].size() != 3 && (mark_after(q, n.end) || labelled_alone(q, n.begin, n.end));
        if (n.group >= 0 && !brackets.semicolons[static_cast<std::size_t>(n.group)] && !n.marked_in_words) continue;
        const bool block = n.group < 0 && in_decimal_comma_block(q, n.begin);
        n.run = !block && (n.run || beside_a_pair(q, n.begin, n.end));
        if (n.run) continue;
        if (block) n.settles = true;
        // three digits after the comma may group thousands ("1,220 m"): the
        // cues below settle only other numbers, and "the same form throughout" those
        const std::size_t decimals = n.groups[1].size();
        // values parted by semicolons hold no comma that parts them
        if (decimals != 3 && semicolons) n.settles = true;
        if (decimals != 3 && in_semicolon_table(q, n.begin)) n.settles = true;
        if (decimals != 3 && mark_after(q, n.end)) n.settles = true;
        if (decimals == 3 && angle_mark_after(q, n.end)) n.settles = true;
        // four digits or more before the comma group no thousands, and a grid
        // coordinate's label takes one value: "Hochwert 5334762,55"
        if (n.groups[0].size() >= 4 && after_grid_coordinate_label(q, n.begin)) n.settles = true;
        // four decimals or more: no thousands group, nor a short second value ("latitude 46,5" stays unsettled)
        if (n.groups[0].size() <= 3 && decimals >= 4 && after_axis_label(q, n.begin)) n.settles = true;
        // two such pairs on either side of a slash: "Lat/Lon: 45,764043 / 4,835659"
        for (std::size_t o : {k - 1, k + 1}) {
            if (o >= ns.size() || o == k) continue;
            const Numeral& other = ns[o];
            if (other.shape != Shape::CommaPair || other.glued || other.groups[1].size() == 3 || decimals == 3) continue;
            if (slash_between(q, o < k ? other : n, o < k ? n : other)) n.settles = true;
        }
        // a leading zero groups no thousands: "0,9996"
        if (n.groups[0] == "0" && decimals != 3) n.settles = true;
        // blanks grouping thousands before the comma: "652 469,02"
        if (n.groups[0].size() == 3 && decimals != 3 && k > 0 && ns[k - 1].shape == Shape::Plain &&
            !ns[k - 1].glued && ns[k - 1].end + 1 == n.begin && q[ns[k - 1].end] == ' ' &&
            leads_thousands(ns[k - 1].groups[0])) {
            n.settles = true;
        }
        // two blank groups before it ("1 015 211,855"): a writer who groups
        // thousands with blanks marks decimals with the comma, three or not
        if (decimals == 3 && k >= 2 && blank_grouped_start(q, ns, k) + 2 <= k) n.settles = true;
    }
    out.settled = std::any_of(ns.begin(), ns.end(), [](const Numeral& n) { return n.settles; });
    if (std::any_of(ns.begin(), ns.end(), [](const Numeral& n) { return n.undecided_list; })) {
        for (Numeral& n : ns) n.undecided_list = !n.scale && undecided_comma_list(q, n, true);
    }

    std::size_t from = 0;
    auto copy_to = [&](std::size_t i) {
        for (; from < i; ++from) {
            // once the commas are decimals, semicolons part what English parts
            // by commas: "47,0707; 15,4395 (lat; lon)", "[5,8; 6,4]"
            if (out.settled && q[from] == ';') {
                out.text += ',';
                continue;
            }
            // and a bar or a dash between rows parts them as English does:
            // "7,42 — M2 1.500; 200; 7,88" is "7.42; M2 1500, 200, 7.88",
            // "325,0 | 309,7" is "325.0 / 309.7"
            if (out.settled) {
                if (const std::size_t mark = row_mark_at(q, from); mark > 0) {
                    const char english = row_mark_in_english(q, from);
                    if (english == ';' && !out.text.empty() && out.text.back() == ' ') out.text.pop_back();
                    out.text += english;
                    from += mark - 1;
                    continue;
                }
            }
            // a label's list of whole numbers parted by semicolons ("x = 120;
            // 480; 260"): no comma in it, so the semicolon can only part them
            if (q[from] == ';' && !out.settled) {
                auto [b, e] = line_around(q, from);
                const std::string_view line = q.substr(b, e - b);
                if (line.find(',') == std::string_view::npos && labelled_semicolon_list(line) > 0) {
                    out.text += ',';
                    continue;
                }
            }
            // a bracket of plain numbers parted by semicolons parts them as
            // English does by commas, whatever the question's decimal mark:
            // "(1250; 80)" is the pair (1250, 80)
            if (q[from] == ';' && brackets.at[from] >= 0 &&
                brackets.semicolon_numbers[static_cast<std::size_t>(brackets.at[from])]) {
                out.text += ',';
                continue;
            }
            out.text += q[from];
        }
    };
    for (std::size_t k = 0; k < ns.size(); ++k) {
        const Numeral& n = ns[k];
        if (n.glued) continue;
        const std::string_view written = q.substr(n.begin, n.end - n.begin);
        const bool pair = n.shape == Shape::CommaPair &&
                          (n.group < 0 || brackets.semicolons[static_cast<std::size_t>(n.group)] || n.marked_in_words);
        std::optional<std::string> form;
        std::string refusal;
        if (n.scale) {
            form = digits_of(n);
        } else if (n.undecided_list) {
            refusal = std::string(written) + " may be numbers with decimal commas or a list parted by commas";
            if (english_grouping(n)) refusal += ", or one number grouped in thousands";
        } else if (out.settled) {
            if (pair && dot_decimals) {
                // "1,5 km or 1.5 km": a question that writes decimal points
                // settles no comma as a decimal one
                refusal = std::string(written) + " may be a number with a decimal comma or two numbers, and the question "
                                                 "writes decimal points too";
            } else if (pair || n.shape == Shape::EuroGrouped || n.shape == Shape::DotGrouped) {
                form = settled_form(n, written);
            }
            // "5,247,500" or "1,250.5" beside "47,1": its commas group
            // thousands where the question's other commas mark decimals, so
            // neither reading is the writer's for certain
            if (english_grouping(n)) {
                refusal = std::string(written) + " groups thousands with commas, and the question writes decimal "
                                                 "commas elsewhere";
            }
            if (n.shape == Shape::DotThree) {
                if (dot_decimals) {
                    refusal = std::string(written) + " may be a number with a decimal point or one grouped in thousands";
                } else {
                    form = settled_form(n, written);
                }
            }
        } else if (pair && !n.run && !(leads_thousands(n.groups[0]) && n.groups[1].size() == 3) && !dot_decimals &&
                   !comma_chains) {
            // a question that writes decimals with points, or lists with
            // commas ("x=[12,25,31]"), parts values by commas ("d=25,40")
            refusal = std::string(written) + " may be a number with a decimal comma or two numbers";
        } else if (pair && !n.run && n.groups[1].size() == 3 && leads_thousands(n.groups[0]) &&
                   (in_semicolon_grid(q, n.begin) || in_semicolon_table(q, n.begin))) {
            // "58,900; 58,400" parted by semicolons: the writer's comma is
            // likely a decimal one, yet three digits after it may group thousands
            refusal = std::string(written) + " may be a number with a decimal comma or one grouped in thousands";
        } else if (pair && !n.run && three_after_comma(n) && !counts_things_after(q, n.end) &&
                   (dot_grouped_scale || blank_grouped || (ungrouped && !dot_decimals && !english_numbers) ||
                    (code_values && !english_numbers && !prose_dot_decimals))) {
            // "Karte 1:5000, gemessen 3,400 cm", "1412 1405 ... cell size 2,500
            // m": the question groups no thousands with commas elsewhere, and
            // nothing of its own says it writes English numbers; "Map 1:10.000, measured
            // 2,500 cm": a writer who groups thousands with points may write 2,5
            // cm this way; "x = [0, 0.1, 5] ... tolerance 1,250": the question's
            // other values are written as code, which shows no writer's notation
            refusal = std::string(written) + " may be a number with a decimal comma or one grouped in thousands (" +
                      decimal_reading(n) + " or " + digits_of(n) + ")";
        }
        if (!form && refusal.empty() && !out.settled && !n.scale && n.group < 0 && grouped_in_threes(n) &&
            (n.groups.size() == 2 || n.groups[0].size() == 3) &&
            std::any_of(n.groups.begin() + 1, n.groups.end(), [](const std::string& g) { return g != "000"; }) &&
            in_mixed_grouped_list(q, ns, k)) {
            refusal = std::string(written) + " may be one number grouped in thousands or two numbers of the list";
        }
        if (!form && refusal.empty()) continue;
        // "2 210,4" once the comma is a decimal one: one number, its blanks dropped
        if (form && pair && out.settled && refusal.empty()) {
            if (const std::size_t first = blank_grouped_start(q, ns, k); first < k) {
                copy_to(ns[first].begin);
                for (std::size_t m = first; m < k; ++m) out.text += ns[m].groups[0];
                out.text += *form;
                from = n.end;
                continue;
            }
        }
        copy_to(n.begin);
        const std::size_t at = out.text.size();
        out.text += form ? *form : std::string(written);
        if (!refusal.empty()) out.refused.push_back(refused_number(at, out.text.size(), std::move(refusal)));
        from = n.end;
    }
    copy_to(q.size());
    return out;
}

void add_refused_numbers(std::vector<TypedThing>& things, const std::vector<TypedThing>& refused) {
    if (refused.empty()) return;
    std::erase_if(things, [&](const TypedThing& t) {
        return std::any_of(refused.begin(), refused.end(),
                           [&](const TypedThing& r) { return t.begin < r.end && r.begin < t.end; });
    });
    things.insert(things.end(), refused.begin(), refused.end());
    std::stable_sort(things.begin(), things.end(), [](const TypedThing& a, const TypedThing& b) { return a.begin < b.begin; });
}

}  // namespace qv

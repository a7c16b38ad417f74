/*
 * Recognises tables of numbers typed on a single line and picks the mark that can stand between
 * their rows. One test cuts the line into chunks at blanks, grows a run of numbers and marks
 * around a byte, then checks that the run forms a regular grid. The other looks only at the
 * neighbours of one mark and asks for a second such mark anywhere in the text. Everything works on
 * byte offsets into the caller's text, and no state is kept between calls.
 */
#include "qv-engine/src/ask/notation/row_marks.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace qv {

namespace {

constexpr std::string_view kEmDash = "\xE2\x80\x94";
// a label before a row's numbers: "M2", "WEA3", "B"
constexpr std::size_t kLongestRowLabel = 6;

bool digit(char c) { return c >= '0' && c <= '9'; }
bool blank(char c) { return c == ' ' || c == '\t'; }
bool alnum(char c) { return digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

enum class ChunkKind : unsigned char { Number, Mark, Other };

struct Chunk {
    std::size_t begin = 0, end = 0;
    ChunkKind kind = ChunkKind::Other;
    bool comma = false;  // a number written with a comma
};

// A number as a chunk between blanks: a sign, digits with single points or
// at most one comma between them, and one closing mark of a sentence or
// list after it ("0,138.", "0;").
Chunk classify(std::string_view q, std::size_t b, std::size_t e) {
    Chunk c{b, e, ChunkKind::Other, false};
    std::string_view s = q.substr(b, e - b);
    if (s == "/" || s == "|" || s == kEmDash) {
        c.kind = ChunkKind::Mark;
        return c;
    }
    // Just one closing character comes off: "0,138." becomes a number, while "0,138.." still ends
    // in a point and stays Other.
    if (!s.empty() && (s.back() == '.' || s.back() == ';' || s.back() == ',' || s.back() == ':')) s.remove_suffix(1);
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
    // Digits at both ends also keep s[k - 1] and s[k + 1] in range in the loop below.
    if (s.empty() || !digit(s.front()) || !digit(s.back())) return c;
    std::size_t commas = 0;
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (digit(s[k])) continue;
        if ((s[k] != '.' && s[k] != ',') || !digit(s[k - 1]) || !digit(s[k + 1])) return c;
        commas += s[k] == ',' ? 1 : 0;
    }
    // "1,234,567" has two commas, so it is Other and ends any run of rows it stands in.
    if (commas > 1) return c;
    c.kind = ChunkKind::Number;
    c.comma = commas == 1;
    return c;
}

std::vector<Chunk> line_chunks(std::string_view q, std::size_t from, std::size_t to) {
    std::vector<Chunk> out;
    for (std::size_t i = from; i < to;) {
        while (i < to && blank(q[i])) ++i;
        if (i == to) break;
        std::size_t e = i;
        while (e < to && !blank(q[e])) ++e;
        out.push_back(classify(q, i, e));
        i = e;
    }
    return out;
}

}  // namespace

InlineRows inline_rows_around(std::string_view q, std::size_t i) {
    std::size_t b = i, e = i;
    while (b > 0 && q[b - 1] != '\n') --b;
    while (e < q.size() && q[e] != '\n') ++e;
    const std::vector<Chunk> chunks = line_chunks(q, b, e);
    // The first chunk ending after i: the one holding i, or the next one when i is on a blank.
    std::size_t at = 0;
    while (at < chunks.size() && chunks[at].end <= i) ++at;
    if (at == chunks.size() || chunks[at].kind != ChunkKind::Number) return {};
    std::size_t first = at, last = at;
    while (first > 0 && chunks[first - 1].kind != ChunkKind::Other) --first;
    while (last + 1 < chunks.size() && chunks[last + 1].kind != ChunkKind::Other) ++last;
    // A mark at either edge of the run has no row on its outer side.
    if (chunks[first].kind == ChunkKind::Mark || chunks[last].kind == ChunkKind::Mark) return {};
    std::string_view mark;
    std::vector<std::vector<bool>> rows(1);  // whether each cell of each row holds a comma
    for (std::size_t k = first; k <= last; ++k) {
        const Chunk& c = chunks[k];
        if (c.kind == ChunkKind::Number) {
            rows.back().push_back(c.comma);
            continue;
        }
        const std::string_view m = q.substr(c.begin, c.end - c.begin);
        if (!mark.empty() && m != mark) return {};
        mark = m;
        // Two marks in a row leave an empty row here, which the equal-length test below refuses.
        rows.emplace_back();
    }
    const std::size_t cells = rows[0].size();
    if (rows.size() < 3 || cells < 2) return {};
    if (std::any_of(rows.begin(), rows.end(), [&](const std::vector<bool>& r) { return r.size() != cells; })) return {};
    InlineRows out{rows.size(), cells, false};
    bool comma_column = false, plain_column = false;
    // For "250 0,041 | 500 0,072 | 750 0,1" the comma counts are 0 and 3 of 3 rows, so the first
    // column is plain and the second is a comma column. A column with commas in some rows counts
    // as neither.
    for (std::size_t col = 0; col < cells; ++col) {
        const auto commas = std::count_if(rows.begin(), rows.end(), [&](const std::vector<bool>& r) { return r[col]; });
        comma_column = comma_column || static_cast<std::size_t>(commas) == rows.size();
        plain_column = plain_column || commas == 0;
    }
    if (!comma_column) return {};
    out.plain_and_comma_columns = plain_column;
    return out;
}

namespace {

// The mark of a row at byte i and its length, with a number before it and
// a number, or a short label and a number, after it.
std::size_t local_row_mark(std::string_view q, std::size_t i) {
    // Needs i inside the text, since q[i] is read before any bounds test.
    std::size_t len = 0;
    if (q[i] == '|') len = 1;
    if (q.substr(i, kEmDash.size()) == kEmDash) len = kEmDash.size();
    if (len == 0 || i == 0 || !blank(q[i - 1]) || i + len >= q.size() || !blank(q[i + len])) return 0;
    std::size_t before = i;
    while (before > 0 && blank(q[before - 1])) --before;
    if (before == 0 || !digit(q[before - 1])) return 0;
    std::size_t after = i + len;
    while (after < q.size() && blank(q[after])) ++after;
    // In "— M2 1.500" the label "M2" is stepped over to reach the digit. In "| 500 0,072" the
    // "500" passes as a label too, and "0,072" then supplies the digit.
    std::size_t label = after;
    while (label < q.size() && alnum(q[label])) ++label;
    if (label > after && label < q.size() && blank(q[label]) && label - after <= kLongestRowLabel) {
        after = label;
        while (after < q.size() && blank(q[after])) ++after;
    }
    if (after < q.size() && (q[after] == '-' || q[after] == '+')) ++after;
    return after < q.size() && digit(q[after]) ? len : 0;
}

}  // namespace

std::size_t row_mark_at(std::string_view q, std::size_t i) {
    const std::size_t len = local_row_mark(q, i);
    if (len == 0) return 0;
    const std::string_view mark = q.substr(i, len);
    std::size_t marks = 0;
    // The search covers the whole text, not just this line, and counts the mark at i itself, so
    // two means one more like it.
    for (std::size_t at = q.find(mark); at != std::string_view::npos; at = q.find(mark, at + 1)) {
        if (local_row_mark(q, at) == len) ++marks;
    }
    return marks >= 2 ? len : 0;
}

char row_mark_in_english(std::string_view q, std::size_t i) {
    // Walks back from the mark to the start of its own row, stopping at a line break or the
    // previous mark, so semicolons in earlier rows have no say.
    for (std::size_t k = i; k > 0; --k) {
        const char c = q[k - 1];
        if (c == '\n' || c == '|' || q.substr(k - 1, kEmDash.size()) == kEmDash) break;
        if (c == ';') return ';';
    }
    return '/';
}

}  // namespace qv

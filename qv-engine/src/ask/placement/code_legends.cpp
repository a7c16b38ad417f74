#include "qv-engine/src/ask/placement/code_legends.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv {

namespace {

// The D8 codes, east first and clockwise: E 1, SE 2, S 4, SW 8, W 16, NW 32, N 64, NE 128.
constexpr std::array<std::string_view, 8> kDirections = {"e", "se", "s", "sw", "w", "nw", "n", "ne"};

bool gives_direction_codes(const Procedure& p) {
    return std::any_of(p.outputs.begin(), p.outputs.end(),
                       [](const ProcedureOutput& o) { return o.meaning.find("D8 code") != std::string::npos; });
}

// The index of a compass direction written as a letter code or a word
// ("SE", "south-east", "southeast"), or nothing.
std::optional<std::size_t> direction_index(std::string w) {
    std::erase(w, '-');
    static constexpr std::array<std::string_view, 8> kWords = {"east", "southeast", "south", "southwest",
                                                               "west", "northwest", "north", "northeast"};
    for (std::size_t k = 0; k < kDirections.size(); ++k) {
        if (w == kDirections[k] || w == kWords[k]) return k;
    }
    return std::nullopt;
}

std::optional<std::size_t> direction_at(const std::vector<Token>& tokens, std::size_t k) {
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word) return std::nullopt;
    return direction_index(tokens[k].lower);
}

bool code_of(double v, std::size_t direction) { return v == std::ldexp(1.0, static_cast<int>(direction)); }

// A value a D8 code could be: a power of two up to 128 ("south: 102.1" heads a row of heights).
bool is_code(double v) {
    for (std::size_t k = 0; k < kDirections.size(); ++k) {
        if (code_of(v, k)) return true;
    }
    return false;
}

struct Legend {
    std::vector<std::size_t> tokens;
    bool differs = false;
};

bool is_ellipsis(const Token& t) {
    return !t.text.empty() && (t.text == "\u2026" || t.text.find_first_not_of('.') == std::string::npos);
}

// "1, 2, 4 ... 128", "1/2/4/.../128": the first codes in order, an
// ellipsis, and the last code, 128; the codes written are the capability's own.
void read_elided_code_run(const std::vector<Token>& t, Legend& legend) {
    constexpr std::size_t kFirstCodes = 3;
    auto separator = [&](std::size_t k) { return k < t.size() && (t[k].text == "," || t[k].text == "/"); };
    for (std::size_t i = 0; i < t.size(); ++i) {
        std::size_t k = i, codes = 0;
        while (k < t.size() && t[k].kind == TokenKind::Number && codes < 7 && code_of(t[k].value, codes)) {
            ++codes;
            ++k;
            if (separator(k)) ++k;
        }
        if (codes < kFirstCodes || k >= t.size() || !is_ellipsis(t[k])) continue;
        std::size_t last = k;
        while (last < t.size() && is_ellipsis(t[last])) ++last;
        if (separator(last)) ++last;
        if (last >= t.size() || t[last].kind != TokenKind::Number || !code_of(t[last].value, 7)) continue;
        for (std::size_t m = i; m <= last; ++m) legend.tokens.push_back(m);
        return;
    }
}

// "1/2/4/8/16/32/64/128": the eight codes in a run.
void read_code_run(const std::vector<Token>& t, Legend& legend) {
    for (std::size_t i = 0; i + 14 < t.size(); ++i) {
        bool run = true;
        for (std::size_t k = 0; k < 8 && run; ++k) {
            const std::size_t at = i + 2 * k;
            run = t[at].kind == TokenKind::Number && code_of(t[at].value, k) && (k == 7 || t[at + 1].text == "/");
        }
        if (!run) continue;
        for (std::size_t k = i; k <= i + 14; ++k) legend.tokens.push_back(k);
        return;
    }
    read_elided_code_run(t, legend);
}

// "E = 1", "1 = east", "NE: 128": one code and its direction.
void read_code_pairs(const std::vector<Token>& t, Legend& legend) {
    for (std::size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i + 1].text != "=" && t[i + 1].text != ":") continue;
        std::optional<std::size_t> dir = direction_at(t, i);
        std::size_t number = i + 2;
        if (!dir) {
            dir = direction_at(t, i + 2);
            number = i;
        }
        if (!dir || t[number].kind != TokenKind::Number || !is_code(t[number].value)) continue;
        if (!code_of(t[number].value, *dir)) legend.differs = true;
        legend.tokens.insert(legend.tokens.end(), {i, i + 1, i + 2});
    }
}

// "going clockwise", "anticlockwise": the sense the codes go round in.
void read_sense(const std::vector<Token>& t, Legend& legend) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        const std::string& w = t[i].lower;
        if (w == "clockwise") legend.tokens.push_back(i);
        if (w == "anticlockwise" || w == "counterclockwise" || w == "counter-clockwise" || w == "anti-clockwise") {
            legend.differs = true;
        }
    }
}

// "0 for a cell with no lower neighbour", "with 0 where no neighbouring
// square is lower": the code of a cell that drains nowhere, to the end of
// its clause.
void read_no_flow_code(const std::vector<Token>& t, Legend& legend) {
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i].kind != TokenKind::Number || t[i].text != "0") continue;
        const std::string& next = t[i + 1].lower;
        if (next != "for" && next != "where" && next != "when" && next != "if" && next != "=" && next != "means") continue;
        std::size_t end = i + 1;
        bool says_none = false;
        while (end < t.size() && t[end].text != "," && t[end].text != ";" && t[end].text != "." && t[end].text != ")") {
            const std::string& w = t[end].lower;
            says_none = says_none || w == "no" || w == "pit" || w == "pits" || w == "sink" || w == "sinks" ||
                        w == "flat" || w == "lower" || w == "lowest";
            ++end;
        }
        if (!says_none) continue;
        for (std::size_t k = i; k < end; ++k) legend.tokens.push_back(k);
    }
}

}  // namespace

void read_code_legends(ValueReaderState& s, const ReaderContext& c) {
    if (!gives_direction_codes(c.procedure)) return;
    Legend legend;
    read_code_run(c.tokens, legend);
    read_code_pairs(c.tokens, legend);
    if (legend.tokens.empty()) return;  // the sense and the 0 only go with codes written out
    read_sense(c.tokens, legend);
    read_no_flow_code(c.tokens, legend);
    for (std::size_t k : legend.tokens) { s.formula[k] = true; s.used[k] = TokenUse::Convention; }
    if (legend.differs) {
        s.candidate.doubt.push_back(
            "the question's direction codes differ from this capability's (E = 1, SE = 2, S = 4, SW = 8, W = 16, NW = "
            "32, N = 64, NE = 128)");
    }
}

}  // namespace qv

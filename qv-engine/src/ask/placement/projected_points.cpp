/*
 * Places coordinate pairs from a question into paired inputs of a procedure: whole numbers into a
 * row and column, grid values into an easting and northing or an x and y. Tests on dimension,
 * symbol and wording decide which inputs take grid lengths. The projected reader first looks for
 * values marked E and N, then for an unmarked pair too large to be angles, weighing the word
 * before it. Both readers fill only open inputs, mark the tokens they use, and place nothing when
 * two candidates remain.
 */
#include "qv-engine/src/ask/placement/projected_points.hpp"

#include <cmath>
#include <optional>

#include "qv-engine/src/ask/placement/value_context.hpp"

namespace qv {

namespace {

// The symbol must be passed in lower case, since only the input's own is lowered. The result
// points into p.inputs, and is null when the input is absent or already filled.
const ProcedureInput* unfilled_input_named(const Procedure& p, const FilledInputs& filled, std::string_view symbol) {
    for (const ProcedureInput& in : p.inputs) {
        if (uni_lower(in.symbol) == symbol && !filled.count(in.symbol)) return &in;
    }
    return nullptr;
}

struct XyPair {
    const ProcedureInput* x = nullptr;
    const ProcedureInput* y = nullptr;
};

std::optional<XyPair> unfilled_xy(const ModelPack& pack, const Procedure& p, const FilledInputs& filled) {
    // The names are tried as couples, so an x is never joined to a northing. If either half of a
    // couple is filled or is not a projected coordinate, the next couple is tried.
    for (auto [xs, ys] : {std::pair{"x", "y"}, std::pair{"easting", "northing"}}) {
        XyPair pair{unfilled_input_named(p, filled, xs), unfilled_input_named(p, filled, ys)};
        if (pair.x && pair.y && is_projected_coordinate(pack, *pair.x) && is_projected_coordinate(pack, *pair.y)) {
            return pair;
        }
    }
    return std::nullopt;
}

// Words that make the pair after them a map's centre or another point than
// the projected one.
bool names_another_point(std::string_view w) {
    static constexpr std::string_view kWords[] = {"origin",   "centre",   "center",   "centred", "centered",
                                                  "tangent", "lat",      "latitude", "lon",     "longitude",
                                                  "parallel", "parallels", "meridian"};
    for (std::string_view k : kWords) {
        if (w == k) return true;
    }
    return false;
}

// The content word before position t, skipping "at", "of", "is", "the" and
// symbols such as "(" or ":".
const Token* word_before(const std::vector<Token>& tokens, std::size_t t) {
    // k runs one ahead of the token it reads, so the unsigned index never passes below 0.
    for (std::size_t k = t; k > 0; --k) {
        const Token& w = tokens[k - 1];
        // Commas, full stops and semicolons are not skipped: they fall to the next test and end
        // the search, so a word from an earlier clause does not label the pair.
        if (w.kind == TokenKind::Symbol && w.text != "," && w.text != "." && w.text != ";") continue;
        if (w.kind != TokenKind::Word) return nullptr;
        if (w.lower == "at" || w.lower == "of" || w.lower == "is" || w.lower == "the" || w.lower == "a") continue;
        return &w;
    }
    return nullptr;
}

// "x y of 500000, 4500000", "easting and northing of ...": both names
// before the pair label it as a whole, in their order, so the one right
// before it does not claim the first value.
bool names_the_pair(const std::vector<Token>& tokens, const Token& before, const XyPair& xy) {
    const std::string y = uni_lower(xy.y->symbol);
    const std::string x = uni_lower(xy.x->symbol);
    // The word nearest the pair has to be the second name; after the first name alone, the label
    // may belong to one value only.
    if (before.lower != y && before.lower != "northing") return false;
    // The index comes from the address, so before must be an element of this very vector and not a
    // copy.
    const std::size_t at = static_cast<std::size_t>(&before - tokens.data());
    for (std::size_t k = at; k > 0; --k) {
        const Token& w = tokens[k - 1];
        // In "x and y of 500000, 4500000" the search starts at "y", skips "and" and ends at "x",
        // which confirms the order.
        if (w.text == "," || w.text == "/" || w.lower == "and") continue;
        return w.lower == x || w.lower == "easting";
    }
    return false;
}

// One large value is enough: 12 and 5000 pass, while a latitude and longitude such as 51.5 and
// -0.1 do not.
bool beyond_any_angle(double a, double b) { return std::max(std::fabs(a), std::fabs(b)) > 360.0; }

// The texts are kept beside the numbers because the inputs are filled from the text. The token
// positions are one for a bracketed list, or two or three for separate numbers, depending on a
// comma.
struct FoundPair {
    double x = 0.0, y = 0.0;
    std::string x_text, y_text;
    std::vector<std::size_t> tokens;
};

std::optional<FoundPair> pair_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t t) {
    const Token& tok = tokens[t];
    if (tok.kind == TokenKind::List) {
        if (tok.text.empty() || tok.text[0] != '(') return std::nullopt;
        std::optional<JsonValue> list = parse_list_value(tok.text);
        if (!list || list->kind != JsonKind::Array || list->items.size() != 2) return std::nullopt;
        std::optional<double> a = json_number_f64(list->items[0]);
        std::optional<double> b = json_number_f64(list->items[1]);
        if (!a || !b) return std::nullopt;
        return FoundPair{*a, *b, json_write(list->items[0]), json_write(list->items[1]), {t}};
    }
    if (tok.kind != TokenKind::Number) return std::nullopt;
    // A number after a comma or another number is inside a run: without this, "1, 2, 3" would
    // offer 2 and 3 as a pair once 1 had been refused.
    if (t > 0 && (tokens[t - 1].text == "," || tokens[t - 1].kind == TokenKind::Number)) return std::nullopt;
    std::size_t q = t + 1;
    if (q < tokens.size() && tokens[q].text == ",") ++q;
    if (q >= tokens.size() || tokens[q].kind != TokenKind::Number || used[q]) return std::nullopt;
    // a longer run is a list, and a unit after either is another quantity
    if (q + 1 < tokens.size() && (tokens[q + 1].kind == TokenKind::Number ||
                                  (tokens[q + 1].text == "," && q + 2 < tokens.size() &&
                                   tokens[q + 2].kind == TokenKind::Number))) {
        return std::nullopt;
    }
    if (read_unit_tokens(tokens, t) || read_unit_tokens(tokens, q) || (q + 1 < tokens.size() && tokens[q + 1].text == "%")) {
        return std::nullopt;
    }
    std::vector<std::size_t> span;
    // The span includes the comma, so it is claimed along with the numbers.
    for (std::size_t k = t; k <= q; ++k) span.push_back(k);
    return FoundPair{tokens[t].value, tokens[q].value, tokens[t].text, tokens[q].text, span};
}

}  // namespace

namespace {

// False as well when the pack gives no dimension for the input's kind or for "length".
bool takes_length(const ModelPack& pack, const ProcedureInput& in) {
    const Dimension* dim = kind_dimension(pack, in.kind);
    const Dimension* length = kind_dimension(pack, "length");
    return dim && length && dimension_eq(*dim, *length);
}

bool names_easting_or_northing(const WordSet& words) {
    return words.count("easting") != 0 || words.count("northing") != 0;
}

}  // namespace

bool is_grid_offset(const ModelPack& pack, const ProcedureInput& in) {
    if (!takes_length(pack, in)) return false;
    const WordSet words = input_words(in);
    // Both parts are needed: "false" alone could belong to some other length, and an easting alone
    // is a coordinate.
    return words.count("false") != 0 && names_easting_or_northing(words);
}

bool is_projected_coordinate(const ModelPack& pack, const ProcedureInput& in) {
    // Offsets are ruled out first, because a false easting also names an easting and would pass
    // the last test.
    if (!takes_length(pack, in) || is_grid_offset(pack, in)) return false;
    const std::string symbol = uni_lower(in.symbol);
    if (symbol == "x" || symbol == "y") return true;
    return names_easting_or_northing(input_words(in));
}

bool takes_grid_metres(const ModelPack& pack, const ProcedureInput& in) {
    if (is_projected_coordinate(pack, in) || is_grid_offset(pack, in)) return true;
    return takes_length(pack, in) && uni_lower(in.symbol) == "cell_size";
}

void read_cell_index(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* row = unfilled_input_named(c.procedure, s.filled, "row");
    const ProcedureInput* col = unfilled_input_named(c.procedure, s.filled, "col");
    // The names alone are not enough; inputs called row and col that are not integers are left to
    // other readers.
    if (!row || !col || row->type != "integer" || col->type != "integer") return;
    std::optional<std::size_t> found;
    std::pair<double, double> cell;
    for (std::size_t t = 0; t < c.tokens.size(); ++t) {
        const Token& tok = c.tokens[t];
        if (s.used[t] || tok.kind != TokenKind::List || tok.text.empty() || tok.text[0] != '(') continue;
        std::optional<std::pair<double, double>> pair = two_number_list(tok);
        if (!pair) continue;
        auto [a, b] = *pair;
        // Only whole numbers from 0 to a million can be a cell, so (3.5, 2) is passed over. The
        // upper bound also keeps the later casts within range.
        if (a != std::trunc(a) || b != std::trunc(b) || a < 0 || b < 0 || a > 1e6 || b > 1e6) continue;
        if (found) return;  // two pairs: which is the cell is not said
        found = t;
        cell = {a, b};
    }
    if (!found) return;
    // The first number is taken as the row and the second as the column: (4, 7) gives row 4,
    // column 7.
    s.filled.insert_or_assign(row->symbol, InputValue::integer(static_cast<std::int64_t>(cell.first)));
    s.filled.insert_or_assign(col->symbol, InputValue::integer(static_cast<std::int64_t>(cell.second)));
    s.used[*found] = TokenUse::Input;
}

// "431542 E, 6183720 N" or "E 320000, N 5812000": a grid value with its
// axis letter, beyond any angle, the one of its letter in the question.
std::optional<std::size_t> lettered_grid_value(const std::vector<Token>& tokens, const TokenMarks& used,
                                               std::string_view letter, std::size_t& letter_at) {
    std::optional<std::size_t> found;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind != TokenKind::Number || used[t] || std::fabs(tokens[t].value) <= 360.0) continue;
        std::optional<std::size_t> mark;
        if (t + 1 < tokens.size() && tokens[t + 1].text == letter && !used[t + 1]) mark = t + 1;
        // A letter before the value counts only if no number stands before that letter. In "431542
        // E 6183720 N" the E belongs to 431542 and is not taken for 6183720.
        if (t > 0 && tokens[t - 1].text == letter && !used[t - 1] && !(t >= 2 && tokens[t - 2].kind == TokenKind::Number)) {
            if (mark) return std::nullopt;  // "E 320000 E": which letter is whose
            mark = t - 1;
        }
        if (!mark) continue;
        // Two values with the same letter leave it open which is meant, so neither is returned.
        if (found) return std::nullopt;
        found = t;
        // May be set even when a later token makes the function return nothing, so the caller may
        // use it only along with a returned value.
        letter_at = *mark;
    }
    return found;
}

void read_projected_points(ValueReaderState& s, const ReaderContext& c) {
    std::optional<XyPair> xy = unfilled_xy(c.pack, c.procedure, s.filled);
    if (!xy) return;
    const std::vector<Token>& tokens = c.tokens;
    std::size_t e_at = 0, n_at = 0;
    std::optional<std::size_t> e = lettered_grid_value(tokens, s.used, "E", e_at);
    std::optional<std::size_t> n = lettered_grid_value(tokens, s.used, "N", n_at);
    // Both letters are needed; with one alone nothing is claimed and the search for a plain pair
    // goes on.
    if (e && n) {
        // Filled as text with the unit added, which keeps the digits as the question wrote them.
        s.filled.insert_or_assign(xy->x->symbol, InputValue::text(tokens[*e].text + " m"));
        s.filled.insert_or_assign(xy->y->symbol, InputValue::text(tokens[*n].text + " m"));
        for (std::size_t k : {*e, e_at, *n, n_at}) s.used[k] = TokenUse::Input;
        return;
    }
    std::optional<FoundPair> found;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (s.used[t]) continue;
        std::optional<FoundPair> p = pair_at(tokens, s.used, t);
        if (!p || !beyond_any_angle(p->x, p->y)) continue;
        const Token* before = word_before(tokens, t);
        // A pair with no word before it is accepted as it stands, and so is one labelled by both
        // names in order.
        if (before && !names_the_pair(tokens, *before, *xy)) {
            // "y of 500000, 4500000" may ask the y of that point or give y
            // first: neither value is read
            if (before->lower == uni_lower(xy->x->symbol) || before->lower == uni_lower(xy->y->symbol)) {
                for (std::size_t k : p->tokens) s.used[k] = TokenUse::Input;
                leave_unplaced(s.candidate, {p->tokens.front(), p->x_text, "x"});
                leave_unplaced(s.candidate, {p->tokens.back(), p->y_text, "y"});
                continue;
            }
            // A pair introduced by a word such as "origin", or by a symbol in the index, belongs
            // to something else and stays unclaimed here.
            if (names_another_point(before->lower) || c.index.input_symbols.count(before->lower)) continue;
        }
        // Returning before anything is filled leaves both pairs unclaimed.
        if (found) return;  // two such pairs: which is which is not said
        found = std::move(p);
    }
    if (!found) return;
    s.filled.insert_or_assign(xy->x->symbol, InputValue::text(found->x_text + " m"));
    s.filled.insert_or_assign(xy->y->symbol, InputValue::text(found->y_text + " m"));
    for (std::size_t k : found->tokens) s.used[k] = TokenUse::Input;
}

}  // namespace qv

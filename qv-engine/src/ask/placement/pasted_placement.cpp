// Data pasted as rows placed on the capability's inputs: a table's columns
// on the lists they name, its rows on latitude/longitude pairs, rows of
// numbers on a matrix or a list of edges, and named rows on the lists.
#include "qv-engine/src/ask/placement/pasted_placement.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/paste_keys.hpp"
#include "qv-engine/src/ask/notation/pasted_edges.hpp"
#include "qv-engine/src/ask/notation/pasted_points.hpp"
#include "qv-engine/src/ask/notation/point_exclusions.hpp"
#include "qv-engine/src/ask/notation/pasted_rows.hpp"
#include "qv-engine/src/ask/placement/labelled_values.hpp"
#include "qv-engine/src/ask/placement/node_names.hpp"
#include "qv-engine/src/ask/placement/stated_points.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

JsonValue numbers_json(const std::vector<double>& values) {
    JsonValue a = json_array();
    for (double v : values) json_push(a, json_from_f64(v));
    return a;
}

namespace {

constexpr std::size_t kShortestPrefix = 3;

// A header cell in its pieces: "h_ellipsoidal_m" is the symbol h, the word
// ellipsoidal and the unit m; "Pb_mgkg" the symbol Pb and the word mgkg.
struct HeaderName {
    std::string symbol;              // the first piece as written
    std::vector<std::string> words;  // every piece, lower-cased and in normal form
    std::optional<std::string> unit; // the last piece when it is a unit
    std::size_t pieces = 0;          // words[0, pieces) are the pieces; any after are implied
};

// A unit as a header writes it: "m", "mgkg" (no unit), "km2" for km^2.
UnitParse header_unit(const std::string& piece) {
    UnitParse unit = parse_unit(piece);
    if (!unit && piece.size() >= 2 && piece.back() >= '2' && piece.back() <= '3') {
        unit = parse_unit(piece.substr(0, piece.size() - 1) + "^" + piece.back());
    }
    return unit;
}

HeaderName header_name(std::string_view cell) {
    HeaderName h;
    std::vector<std::string> pieces;
    std::string piece;
    for (char ch : std::string(cell) + " ") {
        if (ch == '_' || ch == ' ' || ch == '(' || ch == ')' || ch == '[' || ch == ']' || ch == '/' || ch == '-') {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece += ch;
        }
    }
    if (pieces.empty()) return h;
    h.symbol = pieces[0];
    // the names a spreadsheet gives coordinates
    static constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
        {"latitude", "lat"}, {"longitude", "lon"}, {"long", "lon"}, {"lng", "lon"}};
    for (const auto& [name, symbol] : kAliases) {
        if (uni_lower(h.symbol) == name) h.symbol = symbol;
    }
    if (pieces.size() >= 2 && header_unit(pieces.back())) h.unit = pieces.back();
    // "TIV (USD m)": a unit in brackets with other words is the whole
    // bracket's or none (millions of dollars, not metres)
    if (h.unit && cell.ends_with(')')) {
        const std::size_t open = cell.rfind('(');
        const std::string_view inside = cell.substr(open + 1, cell.size() - open - 2);
        if (open != std::string_view::npos && inside.find(' ') != std::string_view::npos && !parse_unit(std::string(inside))) {
            h.unit.reset();
        }
    }
    for (const std::string& p : pieces) h.words.push_back(normalize_word(uni_lower(p)));
    h.pieces = pieces.size();
    // "all households", "all_residents": the whole of what the others count a part of
    if (pieces.size() >= 2 && uni_lower(pieces[0]) == "all") h.words.push_back("total");
    // "persons_per_km2": an amount per unit of area is a density
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
        if (uni_lower(pieces[k]) != "per") continue;
        UnitParse area = header_unit(pieces[k + 1]);
        Dimension l2;
        l2[BaseDimension::length] = Exponent{2, 1};
        if (area && area.unit->dim == l2) h.words.push_back("density");
    }
    return h;
}

// The input whose symbol is written, while it is unfilled and of one of the types.
const ProcedureInput* input_named(const Procedure& p, const FilledInputs& filled, std::string_view symbol,
                                  std::initializer_list<std::string_view> types) {
    const ProcedureInput* in = input_with_symbol(p, symbol);
    if (!in || filled.count(in->symbol) || std::find(types.begin(), types.end(), in->type) == types.end()) return nullptr;
    return in;
}

// How many of a header's words the input's words hold, a word of three
// letters or more also as the start of one ("dist" of "distances").
std::size_t shared_words(const HeaderName& h, const ProcedureInput& in) {
    // a unit alone ("km") says what the column is measured in, not which
    // input it is: the unit's name among an input's words ("persons per km²")
    // places nothing
    if (h.pieces == 1 && !h.words.empty() && header_unit(h.symbol)) return 0;
    const WordSet words = input_words(in);
    std::size_t n = 0;
    for (std::size_t k = 0; k < h.words.size(); ++k) {
        const std::string& w = h.words[k];
        if (h.unit && k + 1 == h.pieces) continue;
        if (is_stop_word(w)) continue;
        bool hit = words.count(w) > 0;
        if (!hit && w.size() >= kShortestPrefix) {
            hit = std::any_of(words.begin(), words.end(), [&](const std::string& iw) { return iw.starts_with(w); });
        }
        if (hit) ++n;
    }
    return n;
}

// The one unfilled input of the types that shares the most words with the
// name; none on a tie or when none shares a word.
const ProcedureInput* input_by_words(const Procedure& p, const FilledInputs& taken, const HeaderName& name,
                                     std::initializer_list<std::string_view> types) {
    const ProcedureInput* best = nullptr;
    std::size_t best_n = 0, ties = 0;
    for (const ProcedureInput& in : p.inputs) {
        if (taken.count(in.symbol) || std::find(types.begin(), types.end(), in.type) == types.end()) continue;
        const std::size_t n = shared_words(name, in);
        if (n > best_n) {
            best = &in;
            best_n = n;
            ties = 0;
        } else if (n == best_n && n > 0) {
            ++ties;
        }
    }
    return ties == 0 ? best : nullptr;
}

// A number as short as it is written: 2.5, 3 (not 3.0).
std::string number_text(double v) {
    if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return json_write(json_from_f64(v));
}

bool is_whole(double v) { return std::floor(v) == v && v >= 0.0; }

// 0, 1, 2 ... or 1, 2, 3 ...: a column that numbers the rows.
// Or 310, 311, 312 ... (three or more): the running numbers of finds or
// records, whatever the header calls them ("SF", "no.").
bool numbers_rows(const std::vector<double>& column) {
    constexpr std::size_t kShortestRun = 3;
    if (column.empty() || !is_whole(column[0])) return false;
    if (column[0] != 0.0 && column[0] != 1.0 && column.size() < kShortestRun) return false;
    for (std::size_t k = 1; k < column.size(); ++k) {
        if (column[k] != column[0] + static_cast<double>(k)) return false;
    }
    return true;
}

// "tract" over 101, 102, 205: distinct whole numbers under a header that
// names what each row is, the codes of the rows.
bool codes_rows(std::string_view header, const std::vector<double>& column) {
    bool names_rows = false;
    for (const Token& t : tokenize_text(header)) {
        for (const std::string& piece : split_text(t.lower, '_')) {
            for (std::string_view w : {"id", "tract", "tracts", "ward", "wards", "zone", "zones", "code", "fid", "geoid",
                                       "objectid", "district", "block", "no", "num", "zip", "zips", "zipcode",
                                       "postcode", "postcodes"}) {
                names_rows = names_rows || piece == w;
            }
        }
    }
    if (!names_rows) return false;
    std::vector<double> sorted = column;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        if (!is_whole(sorted[k]) || (k > 0 && sorted[k] == sorted[k - 1])) return false;
    }
    return true;
}

// "links (km)", "Road links:", "edges": a name that says its rows are edges.
bool names_edges(std::string_view name) {
    for (const std::string& w : content_words(name)) {
        for (std::string_view e : {"link", "edge", "road", "street", "segment"}) {
            if (w == e) return true;
        }
    }
    return false;
}

// "from;to;km", "node;node;min", "a;b;length", "links (node;node;min)": a
// header whose first two columns are the two ends of an edge.
bool heads_edges(const std::vector<PastedCell>& header) {
    if (header.size() < 2) return false;
    const std::string a = uni_lower(header[0].text), b = uni_lower(header[1].text);
    static constexpr std::pair<std::string_view, std::string_view> kEnds[] = {
        {"from", "to"}, {"node", "node"}, {"i", "j"}, {"u", "v"}, {"a", "b"}, {"start", "end"}, {"source", "target"},
        {"node1", "node2"}, {"node_a", "node_b"}, {"from_node", "to_node"}};
    for (const auto& [first, second] : kEnds) {
        if ((a == first || a.ends_with(" " + std::string(first)) || a.ends_with("(" + std::string(first))) && b == second) {
            return true;
        }
    }
    return names_edges(a);
}

const ProcedureInput* unfilled_of_type(const Procedure& p, const FilledInputs& filled, std::string_view type) {
    for (const ProcedureInput& in : p.inputs) {
        if (in.type == type && !filled.count(in.symbol)) return &in;
    }
    return nullptr;
}

// Rows whose first two cells are node numbers: "0-1 2.5; 1-2 3" for the edges input.
std::optional<std::string> edges_text(const std::vector<std::vector<double>>& rows) {
    std::string text;
    for (const std::vector<double>& row : rows) {
        if (row.size() < 2 || row.size() > 3 || !is_whole(row[0]) || !is_whole(row[1])) return std::nullopt;
        if (!text.empty()) text += "; ";
        text += std::to_string(static_cast<long long>(row[0])) + "-" + std::to_string(static_cast<long long>(row[1]));
        if (row.size() == 3) text += " " + number_text(row[2]);
    }
    if (text.empty()) return std::nullopt;
    return text;
}

std::vector<std::vector<double>> number_rows(const PastedBlock& b) {
    std::vector<std::vector<double>> rows;
    for (const std::vector<PastedCell>& r : b.rows) {
        std::vector<double> row;
        for (const PastedCell& cell : r) {
            if (!cell.number) return {};
            row.push_back(*cell.number);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

bool names_origin(std::string_view label) {
    const std::string lower = uni_lower(label);
    for (std::string_view w : {"origin", "base", "reference", "observer", "station"}) {
        if (lower.find(w) != std::string::npos) return true;
    }
    return false;
}

// The value of a table cell for a number input: a length takes the unit of
// its column ("h_m"); nothing when the input's kind needs a unit the header
// does not give.
std::optional<InputValue> cell_value(const ReaderContext& c, const ProcedureInput& in, const HeaderName& h, double v) {
    const Dimension* dim = kind_dimension(c.pack, in.kind);
    if (!dim) return InputValue::real(v);
    if (!h.unit) return std::nullopt;
    UnitParse unit = parse_unit(*h.unit);
    if (!unit || !dimension_eq(unit.unit->dim, *dim)) return std::nullopt;
    return InputValue::text(number_text(v) + " " + *h.unit);
}

// A table of one or two records whose header names number inputs ("X;Y",
// "point;lat;lon;h_m"): one record fills them, two fill the inputs of the
// origin (lat0, lon0, h0) and of the point (lat, lon, h), the origin by the
// word in its label ("CP1 (origin)", "base station").
bool place_records(ValueReaderState& s, const ReaderContext& c, const PastedBlock& b) {
    if (b.rows.empty() || b.rows.size() > 2) return false;
    std::vector<std::pair<std::size_t, HeaderName>> named;
    for (std::size_t k = 0; k < b.header.size(); ++k) {
        HeaderName h = header_name(b.header[k].text);
        const std::string suffix = b.rows.size() == 2 ? "0" : "";
        if (input_named(c.procedure, s.filled, h.symbol + suffix, {"number", "integer"}) && pasted_column(b, k)) {
            named.emplace_back(k, std::move(h));
        }
    }
    if (named.size() < 2) return false;
    // of two records one is labelled the origin: by order alone the first
    // could as well be a projection's origin as a point
    std::size_t origin_row = 0;
    if (b.rows.size() == 2) {
        const bool first = names_origin(b.rows[0][0].text), second = names_origin(b.rows[1][0].text);
        if (first == second) return false;
        origin_row = second ? 1 : 0;
    }
    FilledInputs values;
    for (std::size_t r = 0; r < b.rows.size(); ++r) {
        const std::string suffix = b.rows.size() == 2 && r == origin_row ? "0" : "";
        for (const auto& [k, h] : named) {
            const ProcedureInput* in = input_named(c.procedure, s.filled, h.symbol + suffix, {"number", "integer"});
            if (!in) return false;
            std::optional<InputValue> v = cell_value(c, *in, h, *b.rows[r][k].number);
            if (!v) {
                s.candidate.doubt.push_back(in->symbol + " needs a unit of its kind");
                return false;
            }
            values.insert_or_assign(in->symbol, std::move(*v));
        }
    }
    for (auto& [symbol, v] : values) s.filled.insert_or_assign(symbol, std::move(v));
    return true;
}

// The unfilled list input a header is said to be, one word on each side of
// "=": "weights = cases", "cases = w".
const ProcedureInput* input_equated_with(const ReaderContext& c, const FilledInputs& taken, std::string_view header) {
    const std::string name = uni_lower(trim_white_space(header));
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 1; k + 1 < t.size(); ++k) {
        if (t[k].text != "=") continue;
        for (auto [said, other] : {std::pair{k - 1, k + 1}, std::pair{k + 1, k - 1}}) {
            if (t[said].lower != name || t[other].kind != TokenKind::Word) continue;
            const HeaderName word = header_name(t[other].text);
            const ProcedureInput* in = input_named(c.procedure, taken, word.symbol, {"vector"});
            if (!in) in = input_by_words(c.procedure, taken, word, {"vector"});
            if (in) return in;
        }
    }
    return nullptr;
}

// The unfilled list input whose symbol the question's prose gives to a
// header's word: after the word in brackets, "smoking prevalence (x, %)",
// or before it after "=", "x = % households without a car" for "no_car".
// Nothing when the word meets no symbol so, or two.
const ProcedureInput* input_said_of(const ReaderContext& c, const FilledInputs& taken, const HeaderName& header) {
    constexpr std::size_t kReach = 8;
    constexpr std::size_t kShortestWord = 3;
    const std::vector<Token>& t = c.tokens;
    auto symbol_input = [&](std::size_t k) -> const ProcedureInput* {
        if (t[k].kind != TokenKind::Word) return nullptr;
        return input_named(c.procedure, taken, t[k].text, {"vector"});
    };
    auto clause_mark = [&](std::size_t k) {
        return t[k].text == "," || t[k].text == ";" || t[k].text == "." || t[k].text == ":" || t[k].text == "=";
    };
    const ProcedureInput* found = nullptr;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].kind != TokenKind::Word || t[k].lower.size() < kShortestWord) continue;
        const std::string word = normalize_word(t[k].lower);
        // "imperv" for "impervious": a header's word may be the start of the prose's
        const bool named = std::any_of(header.words.begin(), header.words.end(), [&](const std::string& w) {
            return w.size() >= kShortestWord && (w == word || word.starts_with(w));
        });
        if (!named) continue;
        for (std::size_t j = k + 1; j < t.size() && j <= k + kReach && !clause_mark(j); ++j) {
            if (t[j].text != "(" || j + 1 >= t.size()) continue;
            if (const ProcedureInput* in = symbol_input(j + 1)) {
                if (found && found != in) return nullptr;
                found = in;
            }
            break;
        }
        for (std::size_t j = k; j > 1 && j + kReach > k; --j) {
            if (t[j - 1].text == "=") {
                if (const ProcedureInput* in = symbol_input(j - 2)) {
                    if (found && found != in) return nullptr;
                    found = in;
                }
                break;
            }
            if (clause_mark(j - 1)) break;
        }
    }
    return found;
}

// Whether two words are one, or one starts the other (three letters or more):
// "parcel" and "parcels", "pop" and "population".
bool same_or_start(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) std::swap(a, b);
    return a.size() >= kShortestPrefix && b.starts_with(a);
}

// What the question weights by: "TIV-weighted", "parcel-weighted centre",
// "weighted by (the) population"; the word and the tokens that say it.
struct Weighting {
    std::string word;  // in normal form
    std::vector<std::size_t> tokens;
};

std::optional<Weighting> weighting_said(const std::vector<Token>& tokens) {
    constexpr std::string_view kSuffix = "-weighted";
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const std::string& w = tokens[k].lower;
        if (w.size() > kSuffix.size() && w.ends_with(kSuffix)) {
            return Weighting{normalize_word(w.substr(0, w.size() - kSuffix.size())), {k}};
        }
        if (w == "weighted" && k + 2 < tokens.size() && tokens[k + 1].lower == "by") {
            const std::size_t at = k + (tokens[k + 2].lower == "the" ? 3 : 2);
            if (at >= tokens.size() || tokens[at].kind != TokenKind::Word) continue;
            Weighting said{normalize_word(tokens[at].lower), {}};
            for (std::size_t j = k; j <= at; ++j) said.tokens.push_back(j);
            return said;
        }
    }
    return std::nullopt;
}

// The one unfilled list input whose words hold `word`.
const ProcedureInput* sole_list_input_with(const Procedure& p, const FilledInputs& taken, const std::string& word) {
    const ProcedureInput* found = nullptr;
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "vector" || taken.count(in.symbol) || !input_words(in).count(word)) continue;
        if (found) return nullptr;
        found = &in;
    }
    return found;
}

// The one unfilled list input of weights.
const ProcedureInput* weights_input(const Procedure& p, const FilledInputs& taken) {
    return sole_list_input_with(p, taken, "weight");
}

// Whether the question weights by a column's first word.
bool weights_by(const HeaderName& header, const Weighting& weighting) {
    return !header.words.empty() && !is_stop_word(header.words[0]) && same_or_start(weighting.word, header.words[0]);
}

// The unfilled list input the question's prose names a header's word by:
// the word, outside the table, followed by a noun of the input's own
// ("the Black population" for "black", "pallet flows" for "pallets"). The
// prose word's token, or nothing when two inputs are so named.
const ProcedureInput* input_named_beside(const ReaderContext& c, const PastedBlock& b, const FilledInputs& taken,
                                         const HeaderName& header, std::size_t& at) {
    if (header.pieces != 1 || header.words.empty() || is_stop_word(header.words[0])) return nullptr;
    const std::vector<Token>& t = c.tokens;
    const ProcedureInput* found = nullptr;
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        if (k >= b.token_begin && k < b.token_end) continue;
        if (t[k].kind != TokenKind::Word || t[k + 1].kind != TokenKind::Word) continue;
        if (!same_or_start(normalize_word(t[k].lower), header.words[0])) continue;
        const std::string noun = normalize_word(t[k + 1].lower);
        for (const ProcedureInput& in : c.procedure.inputs) {
            if (in.type != "vector" || taken.count(in.symbol) || !own_label_words(in).count(noun)) continue;
            if (found && found != &in) return nullptr;
            found = &in;
            at = k;
        }
    }
    return found;
}

// A column headed by a unit of length ("km", "miles"), or whose words
// placed it nowhere before its unit of length ("road_km"): the one unfilled
// list input of distances.
const ProcedureInput* distances_of_unit_header(const Procedure& p, const FilledInputs& taken, const HeaderName& header) {
    static const std::optional<ParsedUnit> metre = parse_unit("m").unit;
    if (header.pieces == 0 || !metre || (header.pieces > 1 && !header.unit)) return nullptr;
    const UnitParse u = header_unit(header.pieces == 1 ? header.symbol : *header.unit);
    static const std::optional<ParsedUnit> second = parse_unit("s").unit;
    // a travel time measures the pairs' separation as a length does
    if (!u || !(dimension_eq(u.unit->dim, metre->dim) || (second && dimension_eq(u.unit->dim, second->dim)))) return nullptr;
    return sole_list_input_with(p, taken, normalize_word("distances"));
}

// The one unfilled list input, or none when there are more or none.
const ProcedureInput* sole_open_list(const Procedure& p, const FilledInputs& taken) {
    const ProcedureInput* found = nullptr;
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "vector" || taken.count(in.symbol)) continue;
        if (found) return nullptr;
        found = &in;
    }
    return found;
}

// Whether the prose outside the table writes every piece of the header, in
// order and side by side: "the loss ratio" for "loss_ratio"; with `words`,
// the tokens of every place that names it. A header of one short piece
// ("n", "id") is named by chance too often.
bool prose_names_column(const ReaderContext& c, const PastedBlock& b, const HeaderName& h,
                        std::vector<std::size_t>* words = nullptr) {
    if (h.pieces == 0 || h.unit || (h.pieces == 1 && h.words[0].size() < 4)) return false;
    const std::vector<Token>& t = c.tokens;
    // "overseas-born" for "born_overseas": one word of the pieces joined by
    // hyphens, in either order
    std::vector<std::string> pieces(h.words.begin(), h.words.begin() + static_cast<std::ptrdiff_t>(h.pieces));
    std::sort(pieces.begin(), pieces.end());
    for (std::size_t k = 0; h.pieces >= 2 && k < t.size(); ++k) {
        if ((k >= b.token_begin && k < b.token_end) || t[k].kind != TokenKind::Word) continue;
        std::vector<std::string> parts;
        for (const std::string& part : split_text(t[k].lower, '-')) parts.push_back(normalize_word(part));
        std::sort(parts.begin(), parts.end());
        if (parts != pieces) continue;
        if (!words) return true;
        words->push_back(k);
    }
    for (std::size_t k = 0; k + h.pieces <= t.size(); ++k) {
        bool all = true;
        for (std::size_t i = 0; i < h.pieces && all; ++i) {
            const std::size_t j = k + i;
            all = !(j >= b.token_begin && j < b.token_end) && t[j].kind == TokenKind::Word &&
                  normalize_word(t[j].lower) == h.words[i];
        }
        if (!all) continue;
        if (!words) return true;
        for (std::size_t i = 0; i < h.pieces; ++i) words->push_back(k + i);
    }
    return words && !words->empty();
}

// The columns of a table on the list inputs: by symbol, by the words of the
// header, then in order after the inputs already placed when that input
// holds the measured values ("x;y;level_m" gives the values after x and y). A column of row numbers or labels is no value.
bool place_columns(ValueReaderState& s, const ReaderContext& c, const PastedBlock& b) {
    const Procedure& p = c.procedure;
    struct Column {
        std::size_t k;
        HeaderName name;
        std::vector<double> values;
        const ProcedureInput* input = nullptr;
    };
    std::vector<Column> columns;
    for (std::size_t k = 0; k < b.header.size(); ++k) {
        std::optional<std::vector<double>> values = pasted_column(b, k);
        if (!values) continue;
        columns.push_back(Column{k, header_name(b.header[k].text), std::move(*values)});
    }
    FilledInputs taken = s.filled;
    auto take = [&](Column& col, const ProcedureInput* in) {
        col.input = in;
        taken.insert_or_assign(in->symbol, InputValue::real(0.0));
    };
    for (Column& col : columns) {
        // "lat" heads the list lats as well
        const ProcedureInput* in = input_named(p, taken, col.name.symbol, {"vector"});
        if (!in) in = input_named(p, taken, col.name.symbol + "s", {"vector"});
        if (in) take(col, in);
    }
    // "E" and "N", "easting" and "northing" beside each other: x and y,
    // where the capability has no input of those names
    auto column_named = [&](std::initializer_list<std::string_view> names) {
        return std::find_if(columns.begin(), columns.end(), [&](const Column& col) {
            return !col.input && col.name.pieces == 1 &&
                   std::find(names.begin(), names.end(), uni_lower(col.name.symbol)) != names.end();
        });
    };
    // "mE" and "mN", "ftE" and "ftN": a unit of length and the axis letter,
    // as mine and survey grids head them, the same unit on both
    auto unit_axis = [&](char axis) {
        return std::find_if(columns.begin(), columns.end(), [&](const Column& col) {
            const std::string& sym = col.name.symbol;
            if (col.input || col.name.pieces != 1 || sym.size() < 2 || sym.back() != axis) return false;
            const UnitParse u = header_unit(sym.substr(0, sym.size() - 1));
            static const std::optional<ParsedUnit> metre = parse_unit("m").unit;
            return u && metre && dimension_eq(u.unit->dim, metre->dim);
        });
    };
    auto e = column_named({"e", "easting", "east"}), n = column_named({"n", "northing", "north"});
    if (e == columns.end() && n == columns.end()) {
        e = unit_axis('E');
        n = unit_axis('N');
        if (e != columns.end() && n != columns.end() &&
            e->name.symbol.substr(0, e->name.symbol.size() - 1) != n->name.symbol.substr(0, n->name.symbol.size() - 1)) {
            e = n = columns.end();
        }
    }
    if (e != columns.end() && n != columns.end()) {
        const ProcedureInput* x = input_named(p, taken, "x", {"vector"});
        const ProcedureInput* y = input_named(p, taken, "y", {"vector"});
        if (x && y && !input_with_symbol(p, e->name.symbol) && !input_with_symbol(p, n->name.symbol)) {
            take(*e, x);
            take(*n, y);
        }
    }
    // the points as one matrix of x, y rows ("x and y of nodes")
    const ProcedureInput* xy = nullptr;
    for (const ProcedureInput& in : p.inputs) {
        const WordSet words = input_words(in);
        if (in.type == "matrix" && !taken.count(in.symbol) && words.count("x") && words.count("y")) xy = &in;
    }
    if (xy) {
        auto find = [&](std::string_view sym) {
            return std::find_if(columns.begin(), columns.end(), [&](const Column& col) {
                return !col.input && uni_lower(col.name.symbol) == sym;
            });
        };
        auto x = find("x"), y = find("y");
        if (x != columns.end() && y != columns.end()) {
            JsonValue rows = json_array();
            for (std::size_t r = 0; r < x->values.size(); ++r) json_push(rows, numbers_json({x->values[r], y->values[r]}));
            s.filled.insert_or_assign(xy->symbol, InputValue::json(std::move(rows)));
            taken.insert_or_assign(xy->symbol, InputValue::real(0.0));
            x->input = y->input = xy;
        }
    }
    // by words, again while a column settles: "density" takes D, then "dist" only fits r
    for (bool settled = true; settled;) {
        settled = false;
    for (Column& col : columns) {
        if (col.input) continue;
        // a first column that numbers the rows ("pair" over 1, 2, 3) takes an
        // input by its words only once every other column has had its turn
        if (col.k == 0 && numbers_rows(col.values)) continue;
        if (const ProcedureInput* best = input_by_words(p, taken, col.name, {"vector"})) {
            take(col, best);
            settled = true;
        }
    }
    }
    // a column the question equates with an input: "(weights = cases)",
    // or whose words it gives an input's symbol: "smoking prevalence (x, %)"
    for (Column& col : columns) {
        if (col.input) continue;
        if (const ProcedureInput* in = input_equated_with(c, taken, b.header[col.k].text)) take(col, in);
    }
    std::vector<std::pair<Column*, const ProcedureInput*>> said;
    for (Column& col : columns) {
        if (col.input) continue;
        if (const ProcedureInput* in = input_said_of(c, taken, col.name)) said.emplace_back(&col, in);
    }
    for (const auto& [col, in] : said) {
        const ProcedureInput* input = in;
        const bool shared =
            std::count_if(said.begin(), said.end(), [input](const auto& o) { return o.second == input; }) > 1;
        if (!shared) take(*col, input);
    }
    std::vector<std::size_t> beside;
    for (bool settled = true; settled;) {
        settled = false;
        for (Column& col : columns) {
            if (col.input) continue;
            std::size_t at = 0;
            if (const ProcedureInput* in = input_named_beside(c, b, taken, col.name, at)) {
                take(col, in);
                beside.push_back(at);
                settled = true;
            } else if (const ProcedureInput* d = distances_of_unit_header(p, taken, col.name)) {
                take(col, d);
                settled = true;
            }
        }
    }
    // ... the column numbering the rows by its words, where no other column
    // took that input ("lag" over 1, 2, 3 for the lags; not "pair" where
    // "road_km" gave the distances between the pairs)
    for (Column& col : columns) {
        if (col.input || col.k != 0 || !numbers_rows(col.values)) continue;
        if (const ProcedureInput* in = input_by_words(p, taken, col.name, {"vector"})) take(col, in);
    }
    std::vector<std::size_t> weighting;
    if (const std::optional<Weighting> said = weighting_said(c.tokens)) {
        for (Column& col : columns) {
            if (col.input || !weights_by(col.name, *said)) continue;
            weighting = said->tokens;
            if (const ProcedureInput* in = weights_input(p, taken)) {
                take(col, in);
                break;
            }
        }
    }
    // "Moran's I on the loss ratio": the one open list takes the one column
    // the prose names by all its words, before any column by its place
    if (const ProcedureInput* open = sole_open_list(p, taken)) {
        std::vector<Column*> named;
        for (Column& col : columns) {
            // a first column of row numbers or codes names the rows, however the prose names them
            const bool labels = col.k == 0 && (numbers_rows(col.values) || codes_rows(b.header[0].text, col.values));
            if (!col.input && !labels && prose_names_column(c, b, col.name)) named.push_back(&col);
        }
        if (named.size() == 1) take(*named[0], open);
    }
    // a first column numbering the rows, or of codes under a header that
    // names the rows ("tract", "zone_id"), names them; it is no value
    std::erase_if(columns, [&](const Column& col) {
        return !col.input && col.k == 0 && (numbers_rows(col.values) || codes_rows(b.header[0].text, col.values));
    });
    // "x;y;value": a column named only as each row's number is the one list
    // left beside the coordinates where that list holds values, and where it
    // holds weights only when the question weights ("weighted mean centre")
    for (Column& col : columns) {
        if (col.input || col.name.pieces != 1 || !is_key_of(uni_lower(col.name.symbol), KeyClass::RecordValue)) continue;
        const ProcedureInput* open = sole_open_list(p, taken);
        if (!open || open->meaning.find("coordinates") != std::string::npos) break;
        const bool weighted = std::any_of(c.tokens.begin(), c.tokens.end(),
                                          [](const Token& t) { return t.lower.starts_with("weight"); });
        if (open->meaning.find("value") != std::string::npos ||
            (open->meaning.find("weight") != std::string::npos && weighted)) {
            take(col, open);
        }
        break;
    }
    std::size_t after = 0;
    for (std::size_t i = 0; i < p.inputs.size(); ++i) {
        if (std::any_of(columns.begin(), columns.end(), [&](const Column& col) { return col.input == &p.inputs[i]; })) {
            after = i + 1;
        }
    }
    for (Column& col : columns) {
        if (col.input) continue;
        while (after < p.inputs.size() && (p.inputs[after].type != "vector" || taken.count(p.inputs[after].symbol))) {
            ++after;
        }
        if (after >= p.inputs.size()) break;
        // only a list of the measured values takes a column by its place
        // ("x;y;level_m"); weights or counts must be named
        if (uni_lower(p.inputs[after].meaning).find("value") == std::string::npos) break;
        take(col, &p.inputs[after]);
    }
    // "Moran's I on the loss ratio" over "county,loss_ratio,policies":
    // columns left over that the prose does not name, beside columns placed
    // that it does, are said as not used
    std::vector<std::string> not_used;
    const bool placed_named = std::any_of(columns.begin(), columns.end(), [](const Column& col) { return col.input; }) &&
                              std::all_of(columns.begin(), columns.end(), [&](const Column& col) {
                                  return prose_names_column(c, b, col.name) == (col.input != nullptr);
                              });
    std::vector<std::size_t> naming;
    if (placed_named) {
        for (const Column& col : columns) {
            if (!col.input) not_used.push_back(b.header[col.k].text);
        }
        // the prose words that name a column placed beside one left over chose it
        for (const Column& col : columns) {
            if (col.input && !not_used.empty()) prose_names_column(c, b, col.name, &naming);
        }
        std::erase_if(columns, [](const Column& col) { return !col.input; });
    }
    if (std::any_of(columns.begin(), columns.end(), [](const Column& col) { return !col.input; })) return false;
    if (columns.empty()) return false;
    // A list read in metres takes a column headed in another length ("distance
    // ft") converted into metres; one headed in another quantity is refused.
    static const std::optional<ParsedUnit> metre = parse_unit("m").unit;
    WordSet converted;
    for (Column& col : columns) {
        if (!col.name.unit || col.input == xy || col.input->meaning.find("in metres") == std::string::npos) continue;
        const UnitParse u = header_unit(*col.name.unit);
        if (!u) continue;
        if (!metre || !dimension_eq(u.unit->dim, metre->dim) || u.unit->offset != 0.0) {
            s.candidate.doubt.push_back(col.input->symbol + " is read in metres, and the column \"" +
                                        b.header[col.k].text + "\" is not a length");
            return false;
        }
        for (double& v : col.values) v *= u.unit->factor;
        converted.insert(col.input->symbol);
    }
    // Lists take plain numbers: columns whose headers give one kind in
    // different units ("x (m)" beside "y (km)") would mix them unconverted.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        for (std::size_t j = i + 1; j < columns.size(); ++j) {
            if (!columns[i].name.unit || !columns[j].name.unit) continue;
            if (converted.count(columns[i].input->symbol) && converted.count(columns[j].input->symbol)) continue;
            UnitParse a = header_unit(*columns[i].name.unit), b2 = header_unit(*columns[j].name.unit);
            if (!a || !b2 || !dimension_eq(a.unit->dim, b2.unit->dim)) continue;
            if (a.unit->factor == b2.unit->factor && a.unit->offset == b2.unit->offset) continue;
            s.candidate.doubt.push_back("the columns \"" + b.header[columns[i].k].text + "\" and \"" +
                                        b.header[columns[j].k].text + "\" are in different units");
            return false;
        }
    }
    for (Column& col : columns) {
        if (col.input != xy) s.filled.insert_or_assign(col.input->symbol, InputValue::json(numbers_json(col.values)));
    }
    for (std::size_t k : weighting) s.used[k] = TokenUse::Input;
    for (std::size_t k : beside) s.used[k] = TokenUse::Input;
    s.in_metres.merge(converted);
    // they name a column of the data, not the topic of the question
    for (std::size_t k : naming) {
        s.used[k] = TokenUse::Input;
        s.pasted[k] = true;
    }
    for (const std::string& header : not_used) {
        leave_unplaced(s.candidate, {b.value_token, "\"" + header + "\"", "column", true, true});
    }
    return true;
}

// A named row of numbers: the list input of its name, else a list among
// those the question states, placed by the words before it.
void place_named_list(ValueReaderState& s, const ReaderContext& c, std::string_view name, JsonValue values,
                      std::size_t start) {
    const HeaderName h = header_name(name);
    if (const ProcedureInput* in = input_named(c.procedure, s.filled, h.symbol, {"vector"})) {
        s.filled.insert_or_assign(in->symbol, InputValue::json(std::move(values)));
        return;
    }
    s.found_lists.push_back(FoundList{start, std::move(values)});
}

// The unit a block's name or the header of its lengths names ("links
// (km)", "from;to;minutes"); empty when neither names one.
std::string block_edge_unit(const PastedBlock& b) {
    std::string unit;
    auto scan = [&](std::string_view text) {
        for (const Token& t : tokenize_text(text)) {
            for (const std::string& piece : split_text(t.lower, '_')) {
                if (std::string u = network_unit_name(piece); !u.empty()) unit = u;
            }
        }
    };
    scan(b.name);
    if (b.header.size() >= 3) scan(b.header[2].text);
    return unit;
}

// "from\tto\tmin" over rows "A\tB\t5": edges between nodes named by words,
// numbered in the order they are first written. The third column must be
// a unit of lengths or times or a weight's name: a column named by a word
// no table knows says a value the lengths may not be.
std::optional<WrittenEdges> named_node_edges(const PastedBlock& b) {
    if (b.header.size() != 3 || b.rows.empty()) return std::nullopt;
    const std::string third = uni_lower(b.header[2].text);
    bool third_known = is_key_of(third, KeyClass::EdgeWeight);
    for (const std::string& piece : split_text(third, '_')) third_known = third_known || !network_unit_name(piece).empty();
    if (!third_known) return std::nullopt;
    WrittenEdges w;
    auto number_of = [&](const std::string& name) {
        auto it = std::find(w.names.begin(), w.names.end(), name);
        if (it != w.names.end()) return static_cast<std::size_t>(it - w.names.begin());
        w.names.push_back(name);
        return w.names.size() - 1;
    };
    for (const std::vector<PastedCell>& row : b.rows) {
        if (row.size() != 3 || row[0].number || row[1].number || !row[2].number || !(*row[2].number >= 0.0)) {
            return std::nullopt;
        }
        for (std::size_t k = 0; k < 2; ++k) {
            if (row[k].text.empty() || !std::all_of(row[k].text.begin(), row[k].text.end(), [](char ch) {
                    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
                })) {
                return std::nullopt;
            }
        }
        if (row[0].text == row[1].text) return std::nullopt;
        const std::size_t from = number_of(row[0].text), to = number_of(row[1].text);
        w.text += (w.text.empty() ? "" : "; ") + std::to_string(from) + "-" + std::to_string(to) + " " +
                  number_text(*row[2].number);
    }
    return w;
}

// A cross table: the header names the columns as the rows' first cells name
// the rows, in the same order ("water;forest" over "water;48;2" and
// "forest;3;112"); its numbers are one square matrix.
std::optional<JsonValue> cross_table(const PastedBlock& b) {
    if (b.rows.size() < 2 || b.header.size() != b.rows.size() + 1) return std::nullopt;
    JsonValue m = json_array();
    for (std::size_t r = 0; r < b.rows.size(); ++r) {
        const std::vector<PastedCell>& row = b.rows[r];
        if (row.size() != b.header.size() || row[0].number || uni_lower(row[0].text) != uni_lower(b.header[r + 1].text)) {
            return std::nullopt;
        }
        std::vector<double> values;
        for (std::size_t k = 1; k < row.size(); ++k) {
            if (!row[k].number) return std::nullopt;
            values.push_back(*row[k].number);
        }
        json_push(m, numbers_json(values));
    }
    return m;
}

bool place_described_columns(ValueReaderState& s, const ReaderContext& c, const PastedBlock& b);
std::vector<std::string> described_names(std::string_view text);
bool place_point_rows(ValueReaderState& s, const ReaderContext& c, const std::vector<std::vector<double>>& rows);

// "A,420,1900" over "B,95,1400": a first line shaped as the lines under it,
// a label and numbers, is no header but the first row; the rows of numbers
// after their labels.
std::optional<PastedBlock> headerless_rows(const PastedBlock& b) {
    auto labelled = [&](const std::vector<PastedCell>& row) {
        // a label names an item, "A", "T1", "Northgate": a variable's name, "count", heads a row of a transposed table
        if (row.size() != b.header.size() || row[0].number || row[0].text.empty()) return false;
        if (!(row[0].text[0] >= 'A' && row[0].text[0] <= 'Z')) return false;
        return std::all_of(row.begin() + 1, row.end(), [](const PastedCell& cell) { return cell.number.has_value(); });
    };
    if (b.header.size() < 3 || !labelled(b.header) || !std::all_of(b.rows.begin(), b.rows.end(), labelled)) {
        return std::nullopt;
    }
    PastedBlock rows = b;
    rows.shape = PastedShape::Rows;
    rows.header.clear();
    rows.rows.clear();
    rows.value_token = b.token_begin;
    std::vector<std::vector<PastedCell>> lines{b.header};
    lines.insert(lines.end(), b.rows.begin(), b.rows.end());
    for (const std::vector<PastedCell>& line : lines) {
        if (std::find(rows.row_labels.begin(), rows.row_labels.end(), line[0].text) != rows.row_labels.end()) {
            return std::nullopt;
        }
        rows.row_labels.push_back(line[0].text);
        rows.rows.emplace_back(line.begin() + 1, line.end());
    }
    return rows;
}

// "OD table (trips, origin population, destination jobs, travel time in
// min), comma separated:" over "trips,pop,jobs,min": a bracket in the line
// naming a table that describes each of its columns in order. Each heading
// is read with its description after it ("pop origin population"), its
// unit the description's ("min").
std::optional<PastedBlock> with_described_header(const PastedBlock& b) {
    const std::size_t close = b.name.rfind(')');
    const std::size_t open = close == std::string::npos ? std::string::npos : b.name.rfind('(', close);
    if (open == std::string::npos || b.header.size() < 2) return std::nullopt;
    std::vector<std::string> names = described_names(b.name.substr(open, close - open + 1));
    if (names.size() != b.header.size()) return std::nullopt;
    PastedBlock described = b;
    for (std::size_t k = 0; k < names.size(); ++k) {
        std::string text(trim_white_space(names[k]));
        if (text.empty() || b.header[k].number) return std::nullopt;
        std::replace(text.begin(), text.end(), ' ', '_');
        described.header[k].text = b.header[k].text + "_" + text;
    }
    return described;
}

bool place_table(ValueReaderState& s, const ReaderContext& c, const PastedBlock& b) {
    if (std::optional<PastedBlock> rows = headerless_rows(b)) {
        if (place_described_columns(s, c, *rows)) return true;
        // "C01, 3.2, 4.4" over "C02, 4.8, 6.1": points after their labels
        if (place_point_rows(s, c, number_rows(*rows))) {
            set_aside_labels(s, rows->row_labels, rows->value_token);
            return true;
        }
    }
    if (const ProcedureInput* matrix = unfilled_of_type(c.procedure, s.filled, "matrix")) {
        if (std::optional<JsonValue> m = cross_table(b)) {
            s.filled.insert_or_assign(matrix->symbol, InputValue::json(std::move(*m)));
            return true;
        }
    }
    if (is_row_named_table(b)) {
        for (std::size_t r = 0; r < b.rows.size(); ++r) {
            std::vector<double> values;
            for (std::size_t k = 1; k < b.rows[r].size(); ++k) values.push_back(*b.rows[r][k].number);
            place_named_list(s, c, b.rows[r][0].text, numbers_json(values), b.value_token);
        }
        return true;
    }
    const ProcedureInput* edges = unfilled_of_type(c.procedure, s.filled, "edges");
    if (edges && (heads_edges(b.header) || names_edges(b.name))) {
        if (std::vector<std::vector<double>> rows = number_rows(b); !rows.empty()) {
            if (std::optional<std::string> text = edges_text(rows)) {
                s.filled.insert_or_assign(edges->symbol, InputValue::text(*text));
                s.edge_unit = block_edge_unit(b);
                return true;
            }
        }
        if (std::optional<WrittenEdges> named = named_node_edges(b)) {
            name_network_nodes(s, *named);
            s.filled.insert_or_assign(edges->symbol, InputValue::text(named->text));
            read_every_named_node(s, c);
            s.edge_unit = block_edge_unit(b);
            return true;
        }
    }
    if (std::optional<PastedBlock> described = with_described_header(b); described && place_columns(s, c, *described)) {
        return true;
    }
    return place_records(s, c, b) || place_columns(s, c, b);
}

// The value of a number input written with its unit, "3.3 µm" (the unit is
// the first word after the number; words after it are a note, "120 m AGL").
std::optional<InputValue> quantity_value(const ReaderContext& c, const ProcedureInput& in, double v,
                                         std::string_view after) {
    const std::string unit(after.substr(0, after.find(' ')));
    const Dimension* dim = kind_dimension(c.pack, in.kind);
    if (!dim) {
        if (!unit.empty()) return std::nullopt;
        if (in.type == "integer") {
            if (std::floor(v) != v) return std::nullopt;
            return InputValue::integer(static_cast<std::int64_t>(v));
        }
        return InputValue::real(v);
    }
    UnitParse parsed = parse_unit(unit);
    if (unit.empty() || !parsed || !dimension_eq(parsed.unit->dim, *dim)) return std::nullopt;
    return InputValue::text(number_text(v) + " " + unit);
}

// Lines of a name and its value: the number input the name's words name
// ("pixel pitch" pixel_pitch, "flying height" the height above the ground),
// and one left over the one input of its unit's kind left ("lens 35 mm").
bool place_pairs(ValueReaderState& s, const ReaderContext& c, const PastedBlock& b) {
    const Procedure& p = c.procedure;
    FilledInputs taken = s.filled, values;
    std::vector<const std::vector<PastedCell>*> left;
    for (const std::vector<PastedCell>& row : b.rows) {
        HeaderName name = header_name(row[0].text);
        std::string joined = row[0].text;
        std::replace(joined.begin(), joined.end(), ' ', '_');
        const ProcedureInput* in = input_named(p, taken, joined, {"number", "integer"});
        if (!in) in = input_by_words(p, taken, name, {"number", "integer"});
        std::optional<InputValue> v = in ? quantity_value(c, *in, *row[1].number, row[2].text) : std::nullopt;
        if (!v) {
            left.push_back(&row);
            continue;
        }
        taken.insert_or_assign(in->symbol, InputValue::real(0.0));
        values.insert_or_assign(in->symbol, std::move(*v));
    }
    if (left.size() == 1) {
        const std::vector<PastedCell>& row = *left[0];
        const ProcedureInput* only = nullptr;
        std::size_t fits = 0;
        for (const ProcedureInput& cand : p.inputs) {
            if ((cand.type != "number" && cand.type != "integer") || taken.count(cand.symbol)) continue;
            if (!kind_dimension(c.pack, cand.kind) || !quantity_value(c, cand, *row[1].number, row[2].text)) continue;
            only = &cand;
            ++fits;
        }
        if (fits == 1) {
            values.insert_or_assign(only->symbol, *quantity_value(c, *only, *row[1].number, row[2].text));
            left.clear();
        }
    }
    if (!left.empty()) return false;
    for (auto& [symbol, v] : values) s.filled.insert_or_assign(symbol, std::move(v));
    return true;
}

// "lat", "height", "grid size": a name whose every word is a word of the
// capabilities' fields labels a value; it names no item of a list. A code
// with digits ("D0") or a letter ("A") names an item, whatever it spells.
bool is_field_label(const ReaderContext& c, std::string_view name) {
    constexpr std::size_t kShortestFieldWord = 3;
    if (name.find_first_of("0123456789") != std::string_view::npos) return false;
    bool any = false;
    for (const Token& t : tokenize_text(name)) {
        if (t.kind != TokenKind::Word) continue;
        if (t.lower.size() < kShortestFieldWord || word_weight(c.index, normalize_word(t.lower)) <= 0.0f) return false;
        any = true;
    }
    return any;
}

// Lines of an item's name and its value ("Northgate,48", "D0;2.4"), none
// with a unit and none naming an input of the capability: one list of the
// values in the order written, the names set aside and said.
bool place_item_values(ValueReaderState& s, const ReaderContext& c, const PastedBlock& b) {
    constexpr std::size_t kMinItems = 3;
    if (b.rows.size() < kMinItems || b.goes_on_otherwise || unfilled_list_inputs(c.procedure, s.filled).empty()) {
        return false;
    }
    std::vector<std::string> names;
    std::vector<double> values;
    // one name among four or more may share a word with an input by chance
    // ("Benin City"); two such names are values written for inputs
    std::size_t naming = 0;
    for (const std::vector<PastedCell>& row : b.rows) {
        if (row.size() != 3 || !row[1].number || !row[2].text.empty()) return false;
        if (std::find(names.begin(), names.end(), row[0].text) != names.end()) return false;
        if (is_field_label(c, row[0].text)) return false;
        if (input_by_words(c.procedure, {}, header_name(row[0].text), {"number", "integer", "vector", "choice"})) {
            ++naming;
        }
        names.push_back(row[0].text);
        values.push_back(*row[1].number);
    }
    constexpr std::size_t kItemsForAChanceName = 4;
    if (naming > 1 || (naming == 1 && b.rows.size() < kItemsForAChanceName)) return false;
    place_named_list(s, c, b.name, numbers_json(values), b.value_token);
    set_aside_labels(s, names, b.value_token);
    return true;
}

// Rows of two or three numbers with no header, where no matrix is asked:
// points, x and y (and z), of a capability that takes those lists.
bool place_point_rows(ValueReaderState& s, const ReaderContext& c, const std::vector<std::vector<double>>& rows) {
    const std::size_t width = rows[0].size();
    if (width == 2) {
        // corners on the Earth, one latitude and longitude a line
        std::vector<std::pair<double, double>> pairs;
        for (const std::vector<double>& row : rows) pairs.emplace_back(row[0], row[1]);
        if (place_bare_vertices(s, c, pairs)) return true;
    }
    std::vector<const ProcedureInput*> ins = {input_named(c.procedure, s.filled, "x", {"vector"}),
                                              input_named(c.procedure, s.filled, "y", {"vector"})};
    if (width == 3) ins.push_back(input_named(c.procedure, s.filled, "z", {"vector"}));
    if (width != ins.size() || std::find(ins.begin(), ins.end(), nullptr) != ins.end()) return false;
    for (std::size_t k = 0; k < width; ++k) {
        std::vector<double> column;
        for (const std::vector<double>& row : rows) column.push_back(row[k]);
        s.filled.insert_or_assign(ins[k]->symbol, InputValue::json(numbers_json(column)));
    }
    return true;
}

// The names a description gives the columns, in order: after "is", "are"
// or ":" of its last sentence, or between the brackets at its end.
std::vector<std::string> described_names(std::string_view text) {
    std::string described(trim_white_space(text));
    while (!described.empty() && described.back() == ':') described = trim_white_space(described.substr(0, described.size() - 1));
    // a sentence before the one that names the columns says other things
    // ("Line of sight, no curvature. Profile (distance m, ground m)")
    if (const std::size_t stop = described.rfind(". "); stop != std::string::npos) {
        described = described.substr(stop + 2);
    }
    const bool bracketed = !described.empty() && described.back() == ')' && described.find('(') != std::string::npos;
    if (bracketed) {
        described = described.substr(described.rfind('(') + 1);
        described.pop_back();
    }
    // "Each row is ...", "Columns are ...", "(columns: ...)": the names follow the verb
    for (std::string_view verb : {" is ", " are ", " gives ", " give ", " holds ", " hold ", ": "}) {
        if (bracketed && verb != ": ") continue;
        if (const std::size_t at = described.rfind(verb); at != std::string::npos) {
            described = described.substr(at + verb.size());
            break;
        }
    }
    std::vector<std::string> names = split_text(described, ',');
    if (names.size() == 2 && names[1].find(" and ") != std::string::npos) {
        const std::string second = names[1];
        names[1] = second.substr(0, second.find(" and "));
        names.push_back(second.substr(second.find(" and ") + 5));
    } else if (names.size() >= 2 && names.back().find("and ") != std::string::npos) {
        names.back() = names.back().substr(names.back().find("and ") + 4);
    }
    return names;
}

// Rows of numbers under a sentence that names their columns in order, "Each
// row is trips, origin residents, destination jobs, distance km:", or in
// brackets at its end, "tracts (tract, minority, total):": the rows read as
// a table with those names as its header. Of labelled rows the first name
// may be the labels' column; the labels are then set aside and said. A note
// in brackets on the line after the rows, "(columns: district, Roma,
// total)", names them so too.
bool place_described_columns(ValueReaderState& s, const ReaderContext& c, const PastedBlock& b) {
    const std::size_t width = b.rows.empty() ? 0 : b.rows[0].size();
    // a note right after the rows that names their columns says it of them alone
    std::vector<std::string> names = described_names(b.note.empty() ? b.name : b.note);
    const bool label_column = !b.row_labels.empty() && names.size() == width + 1;
    if (label_column) names.erase(names.begin());
    if (width < 2 || names.size() != width) return false;
    PastedBlock table = b;
    table.shape = PastedShape::Table;
    table.header.clear();
    for (std::string& name : names) {
        std::string trimmed(trim_white_space(name));
        if (trimmed.empty()) return false;
        std::replace(trimmed.begin(), trimmed.end(), ' ', '_');
        table.header.push_back(PastedCell{trimmed, std::nullopt});
    }
    if (!place_columns(s, c, table)) return false;
    if (label_column) set_aside_labels(s, b.row_labels, b.value_token);
    return true;
}

// Rows of three numbers under a name that says the third ("Centroids (km)
// and population in millions:"), where the question weights by that word
// ("population-weighted mean centre"): x, y and the weights.
bool place_weighted_points(ValueReaderState& s, const ReaderContext& c, const PastedBlock& b,
                           const std::vector<std::vector<double>>& rows) {
    constexpr std::size_t kWidth = 3;
    if (rows[0].size() != kWidth) return false;
    const ProcedureInput* x = input_named(c.procedure, s.filled, "x", {"vector"});
    const ProcedureInput* y = input_named(c.procedure, s.filled, "y", {"vector"});
    const ProcedureInput* w = weights_input(c.procedure, s.filled);
    const std::optional<Weighting> weighting = weighting_said(c.tokens);
    if (!x || !y || !w || w == x || w == y || !weighting) return false;
    bool named = false;
    for (std::size_t k = b.name_token_begin; k < b.name_token_end; ++k) {
        const Token& t = c.tokens[k];
        // the words that say the weighting name no column
        if (std::find(weighting->tokens.begin(), weighting->tokens.end(), k) != weighting->tokens.end()) continue;
        named = named || (t.kind == TokenKind::Word && same_or_start(normalize_word(t.lower), weighting->word));
    }
    if (!named) return false;
    const ProcedureInput* ins[kWidth] = {x, y, w};
    for (std::size_t k = 0; k < kWidth; ++k) {
        std::vector<double> column;
        for (const std::vector<double>& row : rows) column.push_back(row[k]);
        s.filled.insert_or_assign(ins[k]->symbol, InputValue::json(numbers_json(column)));
    }
    for (std::size_t k : weighting->tokens) s.used[k] = TokenUse::Input;
    return true;
}

// "Claims per ZIP:" over rows "77002 23": the code of each row, then its
// value, where the block's name says what the codes are ("per ZIP", "by
// tract") and the capability takes one list of values beside its matrix and
// no points. The values are that list; the codes are set aside and said.
// "laid out in 4 rows and 2 columns": the rows are a grid of values, and
// their first column holds values, not codes.
bool says_grid_shape(const std::vector<Token>& t, std::size_t rows, std::size_t columns) {
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        if (!is_digits_number(t[k])) continue;
        const auto n = static_cast<std::size_t>(t[k].value);
        if ((n == rows && one_of(t[k + 1].lower, {"rows", "row"})) ||
            (n == columns && one_of(t[k + 1].lower, {"columns", "column", "cols"}))) {
            return true;
        }
    }
    return false;
}

bool place_coded_values(ValueReaderState& s, const ReaderContext& c, const PastedBlock& b,
                        const std::vector<std::vector<double>>& rows) {
    constexpr std::size_t kMinRows = 3;
    if (rows.size() < kMinRows || rows[0].size() != 2 || unfilled_list_inputs(c.procedure, s.filled).empty() ||
        input_named(c.procedure, s.filled, "x", {"vector"})) {
        return false;
    }
    const std::vector<Token> name = tokenize_text(b.name);
    bool coded = false;
    std::vector<double> codes, values;
    for (const std::vector<double>& row : rows) {
        codes.push_back(row[0]);
        values.push_back(row[1]);
    }
    for (std::size_t k = 0; k + 1 < name.size(); ++k) {
        if (name[k].lower != "per" && name[k].lower != "by") continue;
        coded = coded || codes_rows(name[k + 1].text, codes);
    }
    if (!coded || says_grid_shape(c.tokens, rows.size(), rows[0].size())) return false;
    std::vector<std::string> labels;
    for (double code : codes) labels.push_back(number_text(code));
    s.found_lists.push_back(FoundList{b.value_token, numbers_json(values)});
    set_aside_labels(s, labels, b.value_token);
    return true;
}

bool place_rows(ValueReaderState& s, const ReaderContext& c, const PastedBlock& b) {
    std::vector<std::vector<double>> rows = number_rows(b);
    if (rows.empty()) return false;
    const ProcedureInput* edges = unfilled_of_type(c.procedure, s.filled, "edges");
    const bool matrix = unfilled_of_type(c.procedure, s.filled, "matrix") != nullptr;
    if (edges && (!matrix || names_edges(b.name))) {
        if (std::optional<std::string> text = edges_text(rows)) {
            s.filled.insert_or_assign(edges->symbol, InputValue::text(*text));
            s.edge_unit = block_edge_unit(b);
            return true;
        }
    }
    if (!matrix) return place_point_rows(s, c, rows) || place_described_columns(s, c, b) || place_weighted_points(s, c, b, rows);
    if (place_coded_values(s, c, b, rows)) return true;
    JsonValue m = json_array();
    for (const std::vector<double>& row : rows) json_push(m, numbers_json(row));
    s.found_lists.push_back(FoundList{b.value_token, std::move(m)});
    return true;
}

// Edges written as tuples, "(0, 1, 2.5), (1, 2, 1.5)", perhaps under their
// labels "(from, to, km):", for the capability's one edges input.
bool place_tuple_edges(ValueReaderState& s, const ReaderContext& c, const TupleRun& run, std::size_t t) {
    const ProcedureInput* edges = unfilled_of_type(c.procedure, s.filled, "edges");
    if (!edges || unfilled_of_type(c.procedure, s.filled, "matrix")) return false;
    std::vector<std::vector<double>> rows;
    for (std::size_t r = 0; r < run.columns[0].size(); ++r) {
        rows.push_back({run.columns[0][r], run.columns[1][r], run.columns[2][r]});
        if (run.columns[2][r] < 0.0) return false;
    }
    std::optional<std::string> text = edges_text(rows);
    if (!text) return false;
    s.filled.insert_or_assign(edges->symbol, InputValue::text(*text));
    // "(from, to, km):" just before
    std::size_t k = t;
    if (k > 0 && c.tokens[k - 1].text == ":") --k;
    if (k > 0 && c.tokens[k - 1].text == ")") {
        constexpr std::size_t kLabelTokens = 8;
        for (std::size_t open = k - 1; open > 0 && k - open <= kLabelTokens; --open) {
            if (c.tokens[open - 1].text != "(") continue;
            std::string unit;
            for (std::size_t j = open; j < k; ++j) {
                if (std::string u = network_unit_name(c.tokens[j].lower); !u.empty()) unit = u;
            }
            for (std::size_t j = open - 1; j < t; ++j) s.used[j] = TokenUse::Input;
            s.edge_unit = unit;
            break;
        }
    }
    return true;
}

// Points of three coordinates, "(0, 0, 52), (50, 0, 55), (100, 0, 61)": x,
// y and the value z of a capability that takes those lists. Such points no
// input takes are one value left unplaced, never lists of their own.
void read_point_triples(ValueReaderState& s, const ReaderContext& c) {
    constexpr std::size_t kMinTriples = 2;
    const ProcedureInput* x = input_named(c.procedure, s.filled, "x", {"vector"});
    const ProcedureInput* y = input_named(c.procedure, s.filled, "y", {"vector"});
    const ProcedureInput* v = input_named(c.procedure, s.filled, "z", {"vector"});
    for (std::size_t t = 0; t < c.tokens.size(); ++t) {
        std::optional<TupleRun> run = tuple_run_at(c.tokens, s.used, t, 3, kMinTriples);
        if (!run) continue;
        if (!x || !y || !v) {
            for (std::size_t k : run->covered) s.used[k] = TokenUse::Input;
            if (place_tuple_edges(s, c, *run, t)) return;
            leave_unplaced(s.candidate, {t, c.tokens[t].text + " ...", "points"});
            return;
        }
        s.filled.insert_or_assign(x->symbol, InputValue::json(numbers_json(run->columns[0])));
        s.filled.insert_or_assign(y->symbol, InputValue::json(numbers_json(run->columns[1])));
        s.filled.insert_or_assign(v->symbol, InputValue::json(numbers_json(run->columns[2])));
        for (std::size_t k : run->covered) s.used[k] = TokenUse::Input;
        return;
    }
}

// Edges written in running text, with lengths in parentheses or units,
// plain, between named waypoints, or as a path: the capability's one edges
// input, with the unit written beside the lengths or in a heading.
void read_written_edges(ValueReaderState& s, const ReaderContext& c, bool objects_only = false) {
    const ProcedureInput* edges = unfilled_of_type(c.procedure, s.filled, "edges");
    if (!edges) return;
    for (std::size_t t = 0; t < c.tokens.size(); ++t) {
        std::optional<WrittenEdges> w;
        if (objects_only) {
            w = object_edges_at(c.tokens, s.used, t);
        } else {
            w = written_edges_at(c.tokens, s.used, t);
            if (!w && !unfilled_of_type(c.procedure, s.filled, "matrix")) w = listed_edges_at(c.tokens, s.used, t);
            if (!w) w = waypoint_edges_at(c.tokens, s.used, t);
            if (!w) w = plain_edges_at(c.tokens, s.used, t);
            if (!w) w = named_edges_at(c.tokens, s.used, t);
        }
        if (!w) continue;
        name_network_nodes(s, *w);
        s.filled.insert_or_assign(edges->symbol, InputValue::text(w->text));
        for (std::size_t k : w->covered) s.used[k] = TokenUse::Input;
        read_every_named_node(s, c);
        s.edge_unit = w->unit.empty() ? heading_unit_before(c.tokens, w->covered.front()) : w->unit;
        if (s.edge_unit.empty()) {
            const std::size_t last = w->covered.back();
            s.edge_unit = bracketed_unit_after(c.tokens, last);
            for (std::size_t k = last + 1; !s.edge_unit.empty() && k < c.tokens.size(); ++k) {
                s.used[k] = TokenUse::Input;
                if (c.tokens[k].text == ")") break;
            }
        }
        return;
    }
}

// The rows of a table the question names to leave out by their first cell
// ("exclude B"): the table without them, when every label names a row.
std::optional<PastedBlock> without_left_out_rows(ValueReaderState& s, const ReaderContext& c, const PastedBlock& b) {
    const LeftOutPoints out = left_out_points(c.tokens, s.used);
    if (out.labels.empty()) return std::nullopt;
    auto labelled = [&](const std::vector<PastedCell>& row, const std::string& label) { return row[0].text == label; };
    for (const std::string& label : out.labels) {
        if (std::none_of(b.rows.begin(), b.rows.end(), [&](const auto& row) { return labelled(row, label); })) {
            s.candidate.doubt.push_back("the row " + label + " to leave out is not in the table");
            return std::nullopt;
        }
    }
    PastedBlock kept = b;
    std::erase_if(kept.rows, [&](const std::vector<PastedCell>& row) {
        return std::any_of(out.labels.begin(), out.labels.end(), [&](const std::string& l) { return labelled(row, l); });
    });
    for (std::size_t k : out.tokens) { s.pasted[k] = true; s.used[k] = TokenUse::Exclusion; }
    for (const std::string& label : out.labels) s.candidate.notes.push_back("row " + label + " left out");
    return kept;
}

// "5 rows", "4 columns", "3 × 3" (rows first).
std::string stated_shape_text(const StatedShape& shape) {
    if (shape.columns == 0) return number_text(shape.rows) + " rows";
    if (shape.rows == 0) return number_text(shape.columns) + " columns";
    return number_text(shape.rows) + " rows of " + number_text(shape.columns);
}

// A table headed by a line of bare words read as rows of numbers named by that line.
PastedBlock named_rows(const PastedBlock& table) {
    PastedBlock rows = table;
    rows.shape = PastedShape::Rows;
    rows.name.clear();
    for (const PastedCell& cell : table.header) rows.name += (rows.name.empty() ? "" : " ") + cell.text;
    rows.header.clear();
    rows.bare_header = false;
    rows.name_token_begin = table.token_begin;
    rows.name_token_end = table.value_token;
    rows.token_begin = table.value_token;
    return rows;
}

}  // namespace

bool place_pasted_table(ValueReaderState& s, const ReaderContext& c, const PastedBlock& b) { return place_table(s, c, b); }

void read_pasted_data(ValueReaderState& s, const ReaderContext& c) {
    if (c.text.empty()) return;
    // edges exported as objects first: their keys ("u": 0) are no values of their own
    read_written_edges(s, c, true);
    for (PastedBlock& b : read_pasted_blocks(c.text, c.tokens)) {
        if (b.token_end > s.used.size()) continue;
        if (std::any_of(s.used.begin() + b.token_begin, s.used.begin() + b.token_end, [](bool u) { return u; })) {
            continue;
        }
        bool placed = false;
        switch (b.shape) {
        case PastedShape::Table:
            if (b.rows.empty()) break;  // summary rows alone: nothing to read
            if (!b.rows[0][0].number) {
                if (std::optional<PastedBlock> kept = without_left_out_rows(s, c, b)) b = std::move(*kept);
            }
            placed = place_table(s, c, b);
            // a line of bare words whose words place no column names the rows, as it did before
            if (!placed && b.bare_header) {
                PastedBlock rows = named_rows(b);
                if (place_rows(s, c, rows)) {
                    placed = true;
                    b = std::move(rows);
                }
            }
            // a row that sums up the others is no record: said, never read as data
            for (const std::vector<PastedCell>& row : b.summary_rows) {
                if (placed) s.candidate.notes.push_back("the row \"" + row[0].text + "\" sums up the table: left out");
            }
            break;
        case PastedShape::Rows: placed = place_rows(s, c, b); break;
        case PastedShape::Pairs:
            // "name: number" lines are a list of items only when none names an
            // input; otherwise they are left to the readers of stated values
            if (b.colon_items) {
                if (!place_item_values(s, c, b)) continue;
                placed = true;
                break;
            }
            placed = place_pairs(s, c, b) || place_item_values(s, c, b);
            break;
        case PastedShape::List:
            // a label with no ":" is read only where it names an input
            if (b.bare_label && !input_named(c.procedure, s.filled, header_name(b.name).symbol, {"vector"})) break;
            if (std::vector<std::vector<double>> rows = number_rows(b); rows.size() == 1) {
                place_named_list(s, c, b.name, numbers_json(rows[0]), b.value_token);
                placed = true;
            }
            break;
        }
        // rows of unequal widths, or of another shape than the one stated, hold
        // no cell whose place is sure: refused, never read by shifting cells
        if (!b.uneven_widths.empty()) {
            std::string widths;
            for (std::size_t w : b.uneven_widths) widths += (widths.empty() ? "" : ", ") + std::to_string(w);
            s.candidate.doubt.push_back("the pasted rows are not all as long (" + widths + " numbers)");
            placed = true;
        }
        const double rows = static_cast<double>(b.rows.size()), columns = b.rows.empty() ? 0.0 : static_cast<double>(b.rows[0].size());
        for (const StatedShape& shape : stated_shapes(c.tokens, b)) {
            if (!b.uneven_widths.empty()) break;
            if ((shape.rows > 0 && shape.rows != rows) || (shape.columns > 0 && shape.columns != columns)) {
                if (!shape.named) continue;
                s.candidate.doubt.push_back("the pasted rows are said to be " + stated_shape_text(shape) + " but hold " +
                                            number_text(rows) + " rows of " + number_text(columns));
            } else if (placed) {
                for (std::size_t k : shape.tokens) s.used[k] = TokenUse::Input;
            }
        }
        if (!placed) leave_unplaced(s.candidate, {b.token_begin, "the pasted rows", "table"});
        for (std::size_t k = b.token_begin; k < b.token_end; ++k) { s.pasted[k] = true; s.used[k] = TokenUse::Input; }
        if (placed) {
            for (std::size_t k : block_label_tokens(c.tokens, b)) s.used[k] = TokenUse::Input;
        }
    }
    // the numbers counting the lines of a list label the lines; they are no values
    for (std::size_t k : line_number_tokens(c.text, c.tokens)) {
        if (k < s.used.size() && !s.used[k]) s.used[k] = TokenUse::Input;
    }
    read_point_triples(s, c);
    read_written_edges(s, c);
}

}  // namespace qv

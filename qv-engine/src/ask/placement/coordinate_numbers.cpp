// Latitudes, longitudes and angles among the stated numbers: angles written
// in degrees, minutes and seconds, hemisphere letters after a value, pairs
// of values stated together, and bare coordinates placed by their order.
#include "qv-engine/src/ask/placement/number_reading.hpp"

#include <algorithm>
#include <cmath>

#include "qv-engine/src/ask/placement/thing_sizes.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/placement/value_reader_state.hpp"

namespace qv {

namespace {

bool is_degree_mark(std::string_view t) { return t == "\u00b0" || t == "\u00ba"; }
bool is_minute_mark(std::string_view t) { return t == "'" || t == "\u2032"; }
bool is_second_mark(std::string_view t) { return t == "\"" || t == "\u2033" || t == "\u201d" || t == "''"; }
// The parts written out: "33 degrees 55 minutes 12 seconds", "122 deg 25 min 9.8 sec".
bool is_degree_word(std::string_view t) { return t == "degrees" || t == "degree" || t == "deg" || t == "degs"; }
bool is_minute_word(std::string_view t) { return t == "minutes" || t == "minute" || t == "min" || t == "mins"; }
bool is_second_word(std::string_view t) { return t == "seconds" || t == "second" || t == "sec" || t == "secs"; }

// Whether the number at q follows the one at p as the second of a pair:
// "44 and 49", "115 to 150", "30, 60", also "longitude -120 and longitude -75"
// with the first one's label repeated.
bool joined_pair(const std::vector<Token>& tokens, std::size_t p, std::size_t q) {
    if (q < p + 2 || q > p + 3) return false;
    const std::string& joiner = tokens[p + 1].lower;
    if (joiner != "and" && joiner != "to" && joiner != ",") return false;
    if (q == p + 2) return true;
    return p > 0 && tokens[p + 2].kind == TokenKind::Word && tokens[p + 2].lower == tokens[p - 1].lower;
}

// The stem of a symbol numbered 1 or 2 ("lat1" -> "lat"), else empty.
std::string_view numbered_stem(std::string_view symbol, char digit) {
    if (symbol.size() < 2 || symbol.back() != digit) return {};
    return symbol.substr(0, symbol.size() - 1);
}

// Whether the question names its axes longitude first anywhere: "lon/lat",
// "longitude, latitude", "(lon lat)".
bool names_longitude_first(const std::vector<Token>& tokens) {
    auto lat = [](const std::string& w) { return w == "latitude" || w == "lat"; };
    auto lon = [](const std::string& w) { return w == "longitude" || w == "lon" || w == "long" || w == "lng"; };
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        std::size_t j = k + 1;
        if (tokens[j].text == "," || tokens[j].text == "/" || tokens[j].lower == "and") ++j;
        if (j < tokens.size() && lon(tokens[k].lower) && lat(tokens[j].lower)) return true;
    }
    return false;
}

}  // namespace

std::vector<DmsPart> dms_parts(const std::vector<Token>& tokens) {
    std::vector<DmsPart> parts(tokens.size(), NotDms);
    auto marked = [&](std::size_t t, bool (*mark)(std::string_view)) {
        if (t + 1 >= tokens.size() || tokens[t].kind != TokenKind::Number) return std::size_t{0};
        if (mark(tokens[t + 1].text)) return std::size_t{2};
        bool (*word)(std::string_view) = mark == is_degree_mark   ? is_degree_word
                                         : mark == is_minute_mark ? is_minute_word
                                                                  : is_second_word;
        if (tokens[t + 1].kind == TokenKind::Word && word(tokens[t + 1].lower)) return std::size_t{2};
        // a second mark may be typed as two apostrophes
        if (mark == is_second_mark && t + 2 < tokens.size() && tokens[t + 1].text == "'" &&
            tokens[t + 2].text == "'") {
            return std::size_t{3};
        }
        return std::size_t{0};
    };
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        std::size_t w = marked(t, is_degree_mark);
        if (!w) continue;
        std::size_t next = t + w;
        std::size_t wm = marked(next, is_minute_mark);
        std::size_t ws = wm ? marked(next + wm, is_second_mark) : marked(next, is_second_mark);
        if (!wm && !ws) continue;
        parts[t] = DmsDegrees;
        if (wm) {
            parts[next] = DmsMinutes;
            if (ws) parts[next + wm] = DmsSeconds;
        } else {
            parts[next] = DmsSeconds;
        }
    }
    return parts;
}

// An angle written in marks is read part by part into the inputs named for
// its parts (degrees, minutes, seconds) or not at all: one part alone is not
// the angle, so "45°30' latitude" never reads as latitude 30 (or 45).
void place_dms_parts(ValueReaderState& s, const ReaderContext& c, const std::vector<DmsPart>& parts) {
    static constexpr std::string_view kPartWords[] = {"", "degree", "minute", "second"};
    static constexpr std::string_view kPartMarks[] = {"", "\u00b0", "'", "\""};
    for (std::size_t t = 0; t < parts.size(); ++t) {
        if (parts[t] == NotDms || s.used[t]) continue;
        const ProcedureInput* target = nullptr;
        for (const ProcedureInput* in : unfilled_number_inputs(c.procedure, s.filled)) {
            if (normalize_word(uni_lower(in->symbol)) == kPartWords[parts[t]]) target = in;
        }
        double value = c.tokens[t].value;
        bool ok = target && !kind_dimension(c.pack, target->kind) && (target->type != "integer" || is_whole(value));
        if (!ok) {
            leave_unplaced(s.candidate, {t, c.tokens[t].text + std::string(kPartMarks[parts[t]]), "angle"});
            continue;
        }
        s.filled.insert_or_assign(target->symbol, target->type == "integer"
                                                      ? InputValue::integer(saturating_integer(value))
                                                      : InputValue::real(value));
        s.used[t] = TokenUse::Input;
    }
}

bool takes_signed_coordinates(const Procedure& p) {
    bool coordinate = false;
    for (const ProcedureInput& in : p.inputs) {
        for (const std::string& choice : in.choices) {
            if (choice == "N" || choice == "E") return false;
        }
        const bool number = in.type == "number" || in.type.empty();
        coordinate = coordinate || (number && (takes_axis(in, "latitude") || takes_axis(in, "longitude")));
    }
    return coordinate;
}

HemisphereLetter hemisphere_after(const std::vector<Token>& tokens, std::size_t t) {
    std::size_t k = t + 1;
    if (k < tokens.size() && is_degree_mark(tokens[k].text)) ++k;
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word || tokens[t].value < 0) return {};
    const std::string& w = tokens[k].text;
    if (w == "N" || w == "S") return {"latitude", w == "S" ? -1.0 : 1.0, k - t};
    if (w == "E" || w == "W") return {"longitude", w == "W" ? -1.0 : 1.0, k - t};
    return {};
}

// A pair of values stated together ("standard parallels 44 and 49", "between
// latitudes 30 and 60", "from lon 115 to 150"): the second shares the words
// of the first when it has none of its own, and inputs told apart only by 1
// and 2 (lat1, lat2) take the two in the order they are written.
void read_stated_pairs(ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                       const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens,
                       const ModelPack& pack) {
    for (std::size_t r = 0; r + 1 < numbers.size(); ++r) {
        const StatedNumber& first = numbers[r];
        const StatedNumber& second = numbers[r + 1];
        // two values of one axis with their letters pair too: "standard parallels 18 S and 36 S"
        const bool lettered = first.axis && second.axis && std::string_view(first.axis) == second.axis;
        if (first.unit || first.percent || (!lettered && (first.axis || second.axis))) continue;
        const std::size_t first_end = first.position + (lettered ? hemisphere_after(tokens, first.position).width : 0);
        if (!joined_pair(tokens, first_end, second.position)) continue;
        bool second_unread = true;
        for (float x : m[r + 1]) second_unread = second_unread && x == 0.0f;
        if (second_unread) {
            for (std::size_t col = 0; col < inputs.size(); ++col) {
                const double value = tokens[second.position].value;
                if (m[r][col] > 0.0f && fits(second, value, *inputs[col], pack)) m[r + 1][col] = m[r][col];
            }
        }
        for (std::size_t a = 0; a < inputs.size(); ++a) {
            std::string_view stem = numbered_stem(inputs[a]->symbol, '1');
            if (stem.empty()) continue;
            for (std::size_t b = 0; b < inputs.size(); ++b) {
                if (numbered_stem(inputs[b]->symbol, '2') != stem) continue;
                if (m[r][a] > 0.0f && m[r][b] > 0.0f && m[r + 1][a] > 0.0f && m[r + 1][b] > 0.0f) {
                    m[r][b] = 0.0f;
                    m[r + 1][a] = 0.0f;
                }
            }
        }
    }
}

// Two values of one axis written with their hemisphere letters ("between 10
// S and 20 N", "from 75 W to 5 W") that both fit inputs told apart only by 1
// and 2 (lat1, lat2) take them in the order they are written.
void order_lettered_pairs(ScoreMatrix& m, const std::vector<StatedNumber>& numbers,
                          const std::vector<const ProcedureInput*>& inputs) {
    for (std::size_t a = 0; a < inputs.size(); ++a) {
        std::string_view stem = numbered_stem(inputs[a]->symbol, '1');
        if (stem.empty()) continue;
        for (std::size_t b = 0; b < inputs.size(); ++b) {
            if (numbered_stem(inputs[b]->symbol, '2') != stem) continue;
            std::vector<std::size_t> rows;
            bool clean = true;
            for (std::size_t r = 0; r < numbers.size(); ++r) {
                if (!numbers[r].axis || (m[r][a] <= 0.0f && m[r][b] <= 0.0f)) continue;
                if (m[r][a] <= 0.0f || m[r][b] <= 0.0f) clean = false;
                rows.push_back(r);
            }
            if (!clean || rows.size() != 2 || std::string_view(numbers[rows[0]].axis) != numbers[rows[1]].axis) continue;
            // unless the words around both name them the other way round
            if (m[rows[0]][a] < m[rows[0]][b] && m[rows[1]][b] < m[rows[1]][a]) continue;
            m[rows[0]][b] = 0.0f;
            m[rows[1]][a] = 0.0f;
        }
    }
}

// Two plain numbers written as one pair, "54.3, -10.2" or "54.3 -10.2",
// with no third number joined to either end: a point, latitude first unless
// the question says otherwise. The words around the pair choose which point
// it is, never which of its numbers is the latitude: those after it often
// name the next value ("-10.2 on geodesic azimuth 72°"). A pair the words
// placed the other way round (its first number on a longitude, or both
// placed and its second on a latitude) is taken back, to be placed by its
// order as bare coordinates are.
void undo_turned_bare_pairs(ScoreAssignment& a, const std::vector<StatedNumber>& numbers,
                            const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens) {
    auto coordinate = [&](std::size_t col, std::string_view axis) {
        const std::string& sym = inputs[col]->symbol;
        if (!sym.starts_with(axis)) return false;
        const std::string partner = (axis == "lat" ? "lon" : "lat") + sym.substr(3);
        return std::any_of(inputs.begin(), inputs.end(), [&](const ProcedureInput* in) { return in->symbol == partner; });
    };
    if (names_longitude_first(tokens)) return;
    auto joined = [&](std::size_t p, std::size_t q) {
        return q == p + 1 || (q == p + 2 && tokens[p + 1].text == ",");
    };
    auto bare = [](const StatedNumber& n) { return !n.unit && !n.percent && !n.axis; };
    auto column_of = [&](std::size_t r) -> std::optional<std::size_t> {
        for (auto [row, col] : a.pairs) {
            if (row == r) return col;
        }
        return std::nullopt;
    };
    for (std::size_t r = 0; r + 1 < numbers.size(); ++r) {
        const StatedNumber& first = numbers[r];
        const StatedNumber& second = numbers[r + 1];
        const std::size_t p = first.position, q = second.position;
        if (!bare(first) || !bare(second) || !joined(p, q) || axis_of_label_before(tokens, p)) continue;
        if (std::fabs(tokens[p].value) > 90 || std::fabs(tokens[q].value) > 180) continue;
        // a run of three numbers or more is a list, no point
        if (r > 0 && joined(numbers[r - 1].position, p)) continue;
        if (r + 2 < numbers.size() && joined(q, numbers[r + 2].position)) continue;
        const std::optional<std::size_t> c1 = column_of(r), c2 = column_of(r + 1);
        // a pair half read (its latitude on a latitude, its first number left)
        // stays so: the reading lacks a value and is not answered
        const bool turned = (c1 && coordinate(*c1, "lon")) || (c1 && c2 && coordinate(*c2, "lat"));
        if (!turned) continue;
        for (std::size_t row : {r, r + 1}) {
            const auto placed = std::find_if(a.pairs.begin(), a.pairs.end(), [&](const auto& pr) { return pr.first == row; });
            if (placed != a.pairs.end()) {
                a.columns_left.push_back(placed->second);
                a.pairs.erase(placed);
                a.rows_left.push_back(row);
            }
        }
    }
    std::sort(a.rows_left.begin(), a.rows_left.end());
    std::sort(a.columns_left.begin(), a.columns_left.end());
}

// A bare pair whose latitude the words placed and whose second number they
// gave to another input ("from 52.2, 0.12 heading 45°": "heading" after 0.12
// weighed as its label) is still one point: its second number is that
// latitude's longitude. The number the words had put on the longitude goes
// to the input the second number left, where it fits there, else stays
// unplaced. The rows it placed by their order.
std::vector<std::size_t> mend_split_bare_pairs(ScoreAssignment& a, const ScoreMatrix& m,
                                               const std::vector<StatedNumber>& numbers,
                                               const std::vector<const ProcedureInput*>& inputs,
                                               const std::vector<Token>& tokens) {
    std::vector<std::size_t> mended;
    if (names_longitude_first(tokens)) return mended;
    auto joined = [&](std::size_t p, std::size_t q) { return q == p + 1 || (q == p + 2 && tokens[p + 1].text == ","); };
    auto bare = [](const StatedNumber& n) { return !n.unit && !n.percent && !n.axis; };
    auto placed_at = [&](std::size_t row) {
        return std::find_if(a.pairs.begin(), a.pairs.end(), [&](const auto& pr) { return pr.first == row; });
    };
    auto holding = [&](std::size_t col) {
        return std::find_if(a.pairs.begin(), a.pairs.end(), [&](const auto& pr) { return pr.second == col; });
    };
    for (std::size_t r = 0; r + 1 < numbers.size(); ++r) {
        const std::size_t p = numbers[r].position, q = numbers[r + 1].position;
        if (!bare(numbers[r]) || !bare(numbers[r + 1]) || !joined(p, q) || axis_of_label_before(tokens, p)) continue;
        if (std::fabs(tokens[p].value) > 90 || std::fabs(tokens[q].value) > 180) continue;
        if (r > 0 && joined(numbers[r - 1].position, p)) continue;
        if (r + 2 < numbers.size() && joined(q, numbers[r + 2].position)) continue;
        const auto first = placed_at(r);
        if (first == a.pairs.end() || !inputs[first->second]->symbol.starts_with("lat")) continue;
        const std::string partner = "lon" + inputs[first->second]->symbol.substr(3);
        std::optional<std::size_t> lon;
        for (std::size_t col = 0; col < inputs.size(); ++col) {
            if (inputs[col]->symbol == partner) lon = col;
        }
        const auto second = placed_at(r + 1);
        if (!lon || second == a.pairs.end() || second->second == *lon) continue;
        const std::size_t left_col = second->second;
        a.pairs.erase(second);
        std::optional<std::size_t> moved;
        if (const auto other = holding(*lon); other != a.pairs.end()) {
            moved = other->first;
            a.pairs.erase(other);
        }
        std::erase(a.columns_left, *lon);
        a.pairs.emplace_back(r + 1, *lon);
        mended.push_back(r + 1);
        if (moved && m[*moved][left_col] > 0.0f) {
            a.pairs.emplace_back(*moved, left_col);
        } else {
            a.columns_left.push_back(left_col);
            if (moved) a.rows_left.push_back(*moved);
        }
    }
    std::sort(a.rows_left.begin(), a.rows_left.end());
    std::sort(a.columns_left.begin(), a.columns_left.end());
    return mended;
}

// A range written with one hemisphere letter ("from 60 to 65 N", "between
// 10 and 20 S") gives its letter to the first value too.
void share_range_hemispheres(std::vector<StatedNumber>& numbers, const std::vector<Token>& tokens) {
    for (std::size_t r = 0; r + 1 < numbers.size(); ++r) {
        StatedNumber& first = numbers[r];
        const StatedNumber& second = numbers[r + 1];
        const std::size_t p = first.position;
        if (first.axis || !second.axis || first.unit || first.percent || second.position != p + 2) continue;
        const std::string& joiner = tokens[p + 1].lower;
        if ((joiner != "to" && joiner != "and") || tokens[p].value < 0) continue;
        first.axis = second.axis;
        first.sign = second.sign;
        first.context.insert(first.context.begin(), ContextWord{second.axis, 1.5f});
    }
}

// Coordinates written bare, latitude first ("geohash 40.69 -74.04 precision
// 8", "midpoint 34.05 -118.24 to 37.77 -122.42"): two plain numbers side by
// side, or with a comma between, that no label placed fill a latitude and
// longitude input pair (lat and lon, lat1 and lon1, ...) in the order the
// capability declares them; a latitude read from its label takes the number
// after it as its longitude.
std::vector<std::size_t> place_bare_coordinates(ScoreAssignment& a, const std::vector<StatedNumber>& numbers,
                            const std::vector<const ProcedureInput*>& inputs, const std::vector<Token>& tokens) {
    auto longitude_of = [&](std::size_t lat_col) -> std::optional<std::size_t> {
        const std::string& sym = inputs[lat_col]->symbol;
        if (sym.rfind("lat", 0) != 0) return std::nullopt;
        for (std::size_t col = 0; col < inputs.size(); ++col) {
            if (inputs[col]->symbol == "lon" + sym.substr(3)) return col;
        }
        return std::nullopt;
    };
    auto is_left = [](const std::vector<std::size_t>& v, std::size_t x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    };
    auto take = [](std::vector<std::size_t>& v, std::size_t x) { v.erase(std::find(v.begin(), v.end(), x)); };
    std::vector<std::size_t> placed;
    for (std::size_t r = 0; r + 1 < numbers.size(); ++r) {
        const StatedNumber& first = numbers[r];
        const StatedNumber& second = numbers[r + 1];
        const std::size_t p = first.position, q = second.position;
        const bool side_by_side = q == p + 1 || (q == p + 2 && tokens[p + 1].text == ",");
        if (!side_by_side || first.unit || second.unit || first.percent || second.percent || first.axis ||
            second.axis || std::fabs(tokens[p].value) > 90 || std::fabs(tokens[q].value) > 180 ||
            !is_left(a.rows_left, r + 1)) {
            continue;
        }
        std::optional<std::size_t> lat_col;
        if (is_left(a.rows_left, r)) {
            for (std::size_t col = 0; col < inputs.size() && !lat_col; ++col) {
                std::optional<std::size_t> lon_col = longitude_of(col);
                if (lon_col && is_left(a.columns_left, col) && is_left(a.columns_left, *lon_col)) lat_col = col;
            }
            if (!lat_col) continue;
            a.pairs.emplace_back(r, *lat_col);
            take(a.rows_left, r);
            take(a.columns_left, *lat_col);
            placed.push_back(r);
        } else {
            for (auto [row, col] : a.pairs) {
                if (row == r) lat_col = col;
            }
        }
        std::optional<std::size_t> lon_col = lat_col ? longitude_of(*lat_col) : std::nullopt;
        if (!lon_col || !is_left(a.columns_left, *lon_col)) continue;
        a.pairs.emplace_back(r + 1, *lon_col);
        take(a.rows_left, r + 1);
        take(a.columns_left, *lon_col);
        placed.push_back(r + 1);
    }
    return placed;
}

}  // namespace qv

#include "qv-engine/src/ask/placement/coordinate_unit_check.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"

namespace qv {

namespace {

void add_doubt(ValueReaderState& s, std::string doubt) {
    if (std::find(s.candidate.doubt.begin(), s.candidate.doubt.end(), doubt) == s.candidate.doubt.end()) {
        s.candidate.doubt.push_back(std::move(doubt));
    }
}

// The first number of a filled list input.
std::optional<double> first_of(const ValueReaderState& s, std::string_view symbol) {
    const auto at = s.filled.find(std::string(symbol));
    if (at == s.filled.end() || at->second.kind() != InputValue::Kind::Json) return std::nullopt;
    const JsonValue& list = at->second.as_json();
    if (list.kind != JsonKind::Array || list.items.empty()) return std::nullopt;
    return json_number_f64(json_unpacked(list.items.front()));
}

// The length unit said just before a line's first point ("route (km) (0,0),
// ...", "track in m: (0,1000), ..."): its factor, or nothing.
std::optional<double> unit_before_line(const std::vector<Token>& tokens, double x, double y) {
    constexpr std::size_t kReach = 4;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const std::optional<std::pair<double, double>> pair =
            tokens[t].kind == TokenKind::List ? two_number_list(tokens[t]) : std::nullopt;
        if (!pair || pair->first != x || pair->second != y) continue;
        for (std::size_t k = t, seen = 0; k > 0 && seen < kReach; --k, ++seen) {
            const Token& w = tokens[k - 1];
            if (w.kind == TokenKind::Number || w.kind == TokenKind::List || w.text == ";" || w.text == ".") break;
            if (w.kind != TokenKind::Word) continue;
            if (std::optional<double> f = bare_length_factor(w.lower)) return f;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Two lines compared point by point ("planned route (km) ...; logged track
// (m) ...") are read in one plane's unit: lines said in two units refuse.
void check_line_units(ValueReaderState& s, const ReaderContext& c) {
    const std::optional<double> x1 = first_of(s, "x1"), y1 = first_of(s, "y1");
    const std::optional<double> x2 = first_of(s, "x2"), y2 = first_of(s, "y2");
    if (!x1 || !y1 || !x2 || !y2) return;
    const std::optional<double> first = unit_before_line(c.tokens, *x1, *y1);
    const std::optional<double> second = unit_before_line(c.tokens, *x2, *y2);
    bool two_units = first && second && *first != *second;
    // or after them: "..., A in km and B in m"
    std::optional<double> said;
    for (std::size_t k = 1; k < c.tokens.size() && !two_units; ++k) {
        if (c.tokens[k - 1].lower != "in" || c.tokens[k].kind != TokenKind::Word) continue;
        const std::optional<double> f = bare_length_factor(c.tokens[k].lower);
        if (!f) continue;
        two_units = said && *said != *f;
        said = f;
    }
    if (two_units) add_doubt(s, "the two lines are read in one unit, but the question says them in two");
}

// The SI factor of a length unit (or square one, for power 2) written
// right after tokens[t]: 0 for none, -1 for a unit of another quantity.
double unit_after(const std::vector<Token>& tokens, std::size_t t, int power) {
    Dimension length;
    length[BaseDimension::length] = Exponent{power, 1};
    const std::optional<UnitReading> u = read_unit_tokens(tokens, t);
    if (u && dimension_eq(u->parsed.dim, length)) return u->parsed.factor;
    if (u && !is_dimensionless(u->parsed.dim)) return -1.0;
    if (t + 1 >= tokens.size() || tokens[t + 1].kind != TokenKind::Word) return 0.0;
    const std::string& w = tokens[t + 1].lower;
    // areas as plain keyboards and land registers write them: "12 km2", "40 ha", "3 acres"
    static constexpr std::pair<std::string_view, double> kAreas[] = {
        {"ha", 1e4}, {"hectare", 1e4}, {"hectares", 1e4}, {"acre", 4046.8564224}, {"acres", 4046.8564224}};
    for (const auto& [name, factor] : kAreas) {
        if (w == name) return power == 2 ? factor : -1.0;
    }
    if (w.size() > 1 && w.back() == '2') {
        if (const std::optional<double> side = bare_length_factor(std::string_view(w).substr(0, w.size() - 1))) {
            return power == 2 ? *side * *side : -1.0;
        }
    }
    return bare_length_factor(w) ? (power == 1 ? *bare_length_factor(w) : -1.0) : 0.0;
}

// The SI factor of the length unit a number of the question is written
// with, its own or the one after the last number of the run it belongs to
// ("at 100, 200 and 300 m"): 0 when it is written bare, nothing when it is
// not found or is written more than once in different units.
std::optional<double> written_length_factor(const std::vector<Token>& tokens, double v, int power) {
    std::optional<double> factor;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind != TokenKind::Number || std::fabs(tokens[t].value) != std::fabs(v)) continue;
        double f = unit_after(tokens, t, power);
        for (std::size_t k = t; f == 0.0;) {
            std::size_t q = k + 1;
            if (q < tokens.size() && tokens[q].text == ",") ++q;
            if (q < tokens.size() && (tokens[q].lower == "and" || tokens[q].lower == "or")) ++q;
            if (q == k + 1 || q >= tokens.size() || tokens[q].kind != TokenKind::Number) break;
            k = q;
            f = unit_after(tokens, k, power);
        }
        if (f < 0.0) continue;  // the same number as another quantity
        if (factor && *factor != f) return std::nullopt;
        factor = f;
    }
    return factor;
}

// The input's value (a number or a list of them), each written with a
// length unit converted into the coordinates' unit; a number written bare
// is already in it. False when any number's own unit is not clear.
bool convert_to_coordinate_unit(ValueReaderState& s, const ReaderContext& c, const ProcedureInput& in, double coordinates) {
    const std::optional<int> power = coordinate_unit_power(in);
    if (!power) return false;
    const double scale = std::pow(coordinates, *power);
    auto converted = [&](double v) -> std::optional<double> {
        const std::optional<double> factor = written_length_factor(c.tokens, v, *power);
        if (!factor) return std::nullopt;
        if (*factor == 0.0) return v;
        const double x = v * *factor / scale;
        return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
    };
    const InputValue& held = s.filled.at(in.symbol);
    if (const std::optional<double> v = held_number(held)) {
        const std::optional<double> x = converted(*v);
        if (!x) return false;
        if (*x != *v) s.filled.insert_or_assign(in.symbol, InputValue::real(*x));
        return true;
    }
    if (held.kind() != InputValue::Kind::Json || held.as_json().kind != JsonKind::Array) return false;
    JsonValue list = json_array();
    for (const JsonValue& item : held.as_json().items) {
        const std::optional<double> v = json_number_f64(json_unpacked(item));
        const std::optional<double> x = v ? converted(*v) : std::nullopt;
        if (!x) return false;
        json_push(list, json_from_f64(*x));
    }
    s.filled.insert_or_assign(in.symbol, InputValue::json(std::move(list)));
    return true;
}

}  // namespace

std::optional<double> held_number(const InputValue& v) {
    if (v.kind() == InputValue::Kind::Float) return v.as_float();
    if (v.kind() == InputValue::Kind::Integer) return static_cast<double>(v.as_integer());
    return std::nullopt;
}

void check_coordinate_units(ValueReaderState& s, const ReaderContext& c) {
    check_line_units(s, c);
    std::vector<const ProcedureInput*> placed;
    std::vector<std::size_t> own;  // the numbers those inputs were read from
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (!s.filled.count(in.symbol) || !coordinate_unit_power(in)) continue;
        placed.push_back(&in);
        const std::optional<double> v = held_number(s.filled.at(in.symbol));
        for (std::size_t t = 0; v && t < c.tokens.size(); ++t) {
            if (c.tokens[t].kind == TokenKind::Number && std::fabs(c.tokens[t].value) == std::fabs(*v)) own.push_back(t);
        }
    }
    if (placed.empty()) return;
    const bool one_unit = lengths_in_one_unit(c.tokens);
    // a unit other than metres written only on the values themselves: the points' own unit is unknown
    const bool unsaid = one_unit && coordinate_unit_unsaid(c.tokens, own);
    if (one_unit && !unsaid) return;
    // the coordinates' unit said once: each length written with its own unit is converted into it
    if (const std::optional<double> coordinates = said_coordinate_unit(c.tokens)) {
        for (const ProcedureInput* in : placed) {
            if (!convert_to_coordinate_unit(s, c, *in, *coordinates)) {
                add_doubt(s, in->symbol + " is in the coordinates' units, but its own unit is not clear");
            }
        }
        return;
    }
    for (const ProcedureInput* in : placed) {
        add_doubt(s, unsaid ? in->symbol + " is written with a unit, but the question does not say the coordinates' unit"
                            : in->symbol + " is in the coordinates' units, but the question writes lengths in more than one unit");
    }
}

}  // namespace qv

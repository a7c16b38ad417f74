#include "qv-engine/src/ask/placement/coordinate_units.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "qv-engine/src/ask/notation/said_units.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"

namespace qv {

namespace {

// Length units written alone ("in metres", "(km)", "in nm east/north"); a
// bare "nm" is a nautical mile, since coordinates are never in nanometres.
std::optional<double> bare_length_unit(std::string_view w) {
    static constexpr std::pair<std::string_view, double> kUnits[] = {
        {"m", 1.0},          {"metre", 1.0},       {"metres", 1.0},      {"meter", 1.0},
        {"meters", 1.0},     {"km", 1000.0},       {"kilometre", 1000.0}, {"kilometres", 1000.0},
        {"kilometer", 1000.0}, {"kilometers", 1000.0}, {"ft", 0.3048},   {"feet", 0.3048},
        {"foot", 0.3048},    {"mi", 1609.344},     {"mile", 1609.344},   {"miles", 1609.344},
        {"nm", 1852.0},      {"nmi", 1852.0},      {"yd", 0.9144},       {"yards", 0.9144},
        // the surveyors' units as the reader writes them
        {"ftus", 1200.0 / 3937.0}, {"mius", 6336000.0 / 3937.0}, {"chus", 79200.0 / 3937.0},
        {"lkus", 792.0 / 3937.0}, {"ch", 20.1168}, {"lk", 0.201168}, {"ftcl", 0.3047972654}, {"hm", 100.0},
    };
    for (const auto& [name, factor] : kUnits) {
        if (w == name) return factor;
    }
    return std::nullopt;
}

// The length unit of a column heading "x_m", "dist_km".
std::optional<double> column_length_unit(std::string_view w) {
    const std::size_t at = w.rfind('_');
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    return bare_length_unit(w.substr(at + 1));
}

bool is_length_unit_factor(double factor) {
    static constexpr double kFactors[] = {1.0, 1000.0, 0.3048, 1609.344, 1852.0, 0.9144, 0.01, 0.001};
    return std::any_of(std::begin(kFactors), std::end(kFactors),
                       [&](double f) { return std::fabs(factor - f) <= 1e-9 * f; });
}

Dimension length_power(int power) {
    Dimension d;
    d[BaseDimension::length] = Exponent{power, 1};
    return d;
}

bool same_factor(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b); }

}  // namespace

bool is_bare_length_unit(std::string_view word) { return bare_length_unit(word).has_value(); }

std::optional<double> bare_length_factor(std::string_view word) { return bare_length_unit(word); }

std::optional<int> coordinate_unit_power(const ProcedureInput& in) {
    if (in.meaning.find("(square coordinate units)") != std::string::npos) return 2;
    if (in.meaning.find("(coordinate units)") != std::string::npos) return 1;
    // lengths of the points' own plane whose texts leave the unit unsaid: a
    // variogram's range and lags, the distances of a K function
    static constexpr std::string_view kPlanarLengths[] = {"range (", "lag distances", "distances at which to evaluate"};
    for (std::string_view head : kPlanarLengths) {
        if (std::string_view(in.meaning).starts_with(head)) return 1;
    }
    return std::nullopt;
}

bool states_in_coordinate_units(const ProcedureInput& in, const Dimension& dim) {
    const std::optional<int> power = coordinate_unit_power(in);
    return power && dimension_eq(dim, length_power(*power));
}

namespace {

// One length unit the question writes: the token it is written at (the
// number's, for a number with its unit) and its SI factor; a factor of 0
// for an area no coordinates are written in (hectares, acres).
struct WrittenLength {
    std::size_t at = 0;
    double factor = 0.0;
};

std::vector<WrittenLength> written_lengths(const std::vector<Token>& tokens) {
    std::vector<WrittenLength> out;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const Token& tok = tokens[t];
        if (tok.kind == TokenKind::Number) {
            const std::optional<UnitReading> u = read_unit_tokens(tokens, t);
            if (!u) continue;
            if (dimension_eq(u->parsed.dim, length_power(1))) out.push_back({t, u->parsed.factor});
            if (dimension_eq(u->parsed.dim, length_power(2))) {
                // an area in hectares or acres is the square of no length
                // the coordinates could be written in
                const double side = std::sqrt(u->parsed.factor);
                out.push_back({t, is_length_unit_factor(side) ? side : 0.0});
            }
            t += u->token_count;
        } else if (tok.kind == TokenKind::Word) {
            // hectares and acres: areas no coordinates are written in
            if (tok.lower == "ha" || tok.lower == "hectare" || tok.lower == "hectares" || tok.lower == "acre" ||
                tok.lower == "acres") {
                out.push_back({t, 0.0});
            }
            std::optional<double> factor = bare_length_unit(tok.lower);
            if (!factor) factor = column_length_unit(tok.lower);
            // "km2", "m2": a square unit as plain keyboards write it
            if (!factor && tok.lower.size() > 1 && tok.lower.back() == '2') {
                factor = bare_length_unit(std::string_view(tok.lower).substr(0, tok.lower.size() - 1));
            }
            // a unit word after a number is that number's ("1 km2" as plain keyboards write it)
            const std::size_t at = t > 0 && tokens[t - 1].kind == TokenKind::Number ? t - 1 : t;
            if (factor) out.push_back({at, *factor});
        }
    }
    return out;
}

}  // namespace

bool lengths_in_one_unit(const std::vector<Token>& tokens) {
    const std::vector<WrittenLength> lengths = written_lengths(tokens);
    return std::all_of(lengths.begin(), lengths.end(), [&](const WrittenLength& l) {
        return l.factor != 0.0 && same_factor(l.factor, lengths.front().factor);
    });
}

namespace {

std::string length_unit_name(std::string_view w) { return bare_length_unit(w) ? std::string(w) : std::string(); }

}  // namespace

std::optional<double> said_coordinate_unit(const std::vector<Token>& tokens) {
    const std::string said =
        said_unit(tokens, {"coordinates", "coordinate", "coords", "positions", "locations", "x", "y", "xy", "points", "samples"},
                  length_unit_name);
    std::optional<double> unit = said.empty() ? std::nullopt : bare_length_unit(said);
    // column headings "x_km", "y_km": both must agree with what the words say
    for (const Token& t : tokens) {
        if (t.kind != TokenKind::Word || (!t.lower.starts_with("x_") && !t.lower.starts_with("y_"))) continue;
        const std::optional<double> column = bare_length_unit(std::string_view(t.lower).substr(2));
        if (!column) continue;
        if (unit && !same_factor(*unit, *column)) return std::nullopt;
        unit = column;
    }
    return unit;
}

bool lengths_in_coordinate_unit(const std::vector<Token>& tokens) {
    return lengths_in_one_unit(tokens) || said_coordinate_unit(tokens).has_value();
}

bool coordinate_unit_unsaid(const std::vector<Token>& tokens, const std::vector<std::size_t>& own) {
    const std::vector<WrittenLength> lengths = written_lengths(tokens);
    auto is_own = [&](const WrittenLength& l) { return std::find(own.begin(), own.end(), l.at) != own.end(); };
    // coordinates written without a unit are taken as metres, as projected ones are
    return !lengths.empty() && std::all_of(lengths.begin(), lengths.end(), is_own) &&
           !same_factor(lengths.front().factor, 1.0);
}

}  // namespace qv

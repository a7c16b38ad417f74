// A leftover number that says again what an input already holds: a span, a
// code's length, a quantity in another unit, a size's counts, a meridian.
#include "qv-engine/src/ask/placement/leftover_checks.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <unordered_map>

#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/placement/claimed_results.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"
#include "qv-engine/src/ask/placement/own_names.hpp"
#include "qv-engine/src/ask/placement/second_values.hpp"
#include "qv-engine/src/ask/placement/stated_rates.hpp"
#include "qv-engine/src/ask/placement/thing_sizes.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/input_kinds.hpp"
#include "qv-engine/src/coerce/coerce.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// The signed longitude a number with its letter E or W writes, or none.
std::optional<double> lettered_longitude(const std::vector<Token>& tokens, std::size_t k) {
    if (tokens[k].kind != TokenKind::Number || tokens[k].value < 0) return std::nullopt;
    std::size_t j = k + 1;
    if (j < tokens.size() && (tokens[j].text == "\u00b0" || tokens[j].text == "\u00ba")) ++j;
    if (j >= tokens.size() || tokens[j].kind != TokenKind::Word) return std::nullopt;
    if (tokens[j].text == "E") return tokens[k].value;
    if (tokens[j].text == "W") return -tokens[k].value;
    return std::nullopt;
}

}  // namespace

// "along the meridian 4° W from 54° 30' N to 57° 45' N": beside a
// capability that measures along a meridian and takes no longitude, a
// longitude names the meridian, and the length is the same on every one.
// Read so only where every longitude the question writes is the same one.
bool names_the_meridian(const ReaderContext& c, std::size_t position) {
    const Procedure& p = c.procedure;
    if (uni_lower(p.name).find("meridian") == std::string::npos) return false;
    for (const ProcedureInput& in : p.inputs) {
        if (input_words(in).count("longitude") || in.symbol.rfind("lon", 0) == 0) return false;
    }
    const std::optional<double> own = lettered_longitude(c.tokens, position);
    if (!own) return false;
    for (std::size_t k = 0; k < c.tokens.size(); ++k) {
        const std::optional<double> other = lettered_longitude(c.tokens, k);
        if (other && *other != *own) return false;
    }
    return true;
}

// "covers 15' of latitude by 30' of longitude" beside bounds "from 60°00'
// to 60°15' N": an extent along an axis, in degrees, minutes or seconds of
// arc, that is the span between the two bounds on that axis the inputs hold
// says that span again. Any other extent is left to compete as before.
bool restates_axis_span(const ValueReaderState& s, const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    std::size_t k = position + 1;
    double per_degree = 1.0;
    if (k < tokens.size()) {
        const std::string& mark = tokens[k].text;
        if (mark == "'" || mark == "\u2032") per_degree = 60.0, ++k;
        else if (mark == "\"" || mark == "\u2033" || mark == "''") per_degree = 3600.0, ++k;
        else if (mark == "\u00b0" || mark == "\u00ba") ++k;
        else if (one_of(tokens[k].lower, {"arcmin", "arcminutes", "minutes"})) per_degree = 60.0, ++k;
        else if (one_of(tokens[k].lower, {"degrees", "deg", "degree"})) ++k;
    }
    if (k + 1 >= tokens.size() || tokens[k].lower != "of") return false;
    const std::string& axis_word = tokens[k + 1].lower;
    const char* axis = one_of(axis_word, {"latitude", "lat"}) ? "latitude" : one_of(axis_word, {"longitude", "lon", "long"}) ? "longitude" : nullptr;
    if (!axis) return false;
    std::vector<double> bounds;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (!input_words(in).count(axis)) continue;
        const auto held = s.filled.find(in.symbol);
        if (held == s.filled.end() || held->second.kind() != InputValue::Kind::Float) return false;
        bounds.push_back(held->second.as_float());
    }
    if (bounds.size() != 2) return false;
    const double span = std::fabs(bounds[1] - bounds[0]), said = tokens[position].value / per_degree;
    return std::fabs(span - said) <= 1e-9 * std::max(1.0, span);
}

// "the geohash gfq3eq (6 characters)": a whole number in brackets right
// after a code an input holds, as many as the code has characters, and a
// word after it, says the code's length again. Any other count is left to
// compete (and refuse) as before.
bool restates_code_length(const ValueReaderState& s, const std::vector<Token>& tokens, std::size_t position) {
    if (position < 2 || tokens[position - 1].text != "(" || position + 2 >= tokens.size()) return false;
    if (tokens[position + 1].kind != TokenKind::Word || tokens[position + 2].text != ")") return false;
    const double count = tokens[position].value;
    const std::string& code = tokens[position - 2].text;
    if (!is_finite_whole(count) || tokens[position - 2].kind != TokenKind::Word || utf8_length(code) != count) return false;
    return std::any_of(s.filled.begin(), s.filled.end(), [&](const auto& held) {
        return held.second.kind() == InputValue::Kind::Text && held.second.as_text() == code;
    });
}

namespace {

// How closely a quantity stated again must agree with the one read.
constexpr double kRestatedAgreement = 1e-3;

// Half a unit of the last digit written: "20" is known to 0.5, "37.04" to 0.005.
double written_precision(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return 0.5;
    std::size_t decimals = 0;
    for (std::size_t k = point + 1; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) ++decimals;
    return 0.5 * std::pow(10.0, -static_cast<double>(decimals));
}

// The SI value and its precision of a quantity an input holds as "37.04 km".
std::optional<std::pair<double, double>> held_quantity(const InputValue& v) {
    if (v.kind() != InputValue::Kind::Text) return std::nullopt;
    const std::string& text = v.as_text();
    char* end = nullptr;
    const double x = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(x)) return std::nullopt;
    const std::string_view number(text.c_str(), static_cast<std::size_t>(end - text.c_str()));
    std::string_view unit(end);
    while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
    const UnitParse parsed = parse_unit(unit);
    if (!parsed || parsed.unit->offset != 0.0) return std::nullopt;
    return std::make_pair(x * parsed.unit->factor, written_precision(number) * parsed.unit->factor);
}

}  // namespace

// "37.04 km ... (about 20 nm at 10 kn)": a quantity that states again, in
// another unit and no more precisely, the value an input of its kind holds.
// Whichever of the two is read, the answer is the same, so the second is no
// value of its own; a quantity stated more precisely than the one read, or
// differing beyond its own written digits or by more than a thousandth,
// is left to refuse.
bool restates_held_quantity(const ValueReaderState& s, const ReaderContext& c, const UnplacedNumber& n) {
    if (!n.unit || n.unit->parsed.offset != 0.0 || !std::isfinite(c.tokens[n.position].value)) return false;
    const double si = c.tokens[n.position].value * n.unit->parsed.factor;
    const double precision = written_precision(c.tokens[n.position].text) * std::abs(n.unit->parsed.factor);
    for (const ProcedureInput& in : c.procedure.inputs) {
        const Dimension* d = kind_dimension(c.pack, in.kind);
        if (!d || !dimension_eq(*d, n.unit->parsed.dim)) continue;
        const auto held = s.filled.find(in.symbol);
        if (held == s.filled.end()) continue;
        const std::optional<std::pair<double, double>> q = held_quantity(held->second);
        if (!q || q->second > precision) continue;
        // and agree closely: "10 km (6 miles)" is a rough conversion at best,
        // two values that differ
        const double gap = std::abs(q->first - si);
        if (gap <= precision && gap <= kRestatedAgreement * std::abs(q->first)) return true;
    }
    return false;
}

// "2 x 2 quadrats (2 columns, 2 rows)": a size written as two whole sides
// and the same counts said again by their nouns in a bracket right after
// it. Whichever saying placed the counts, a number of the other says them
// again when the two whole-number inputs hold the size's sides (in either
// order, as sizes are written both ways) and a count in the bracket agrees
// with the input its noun names.
bool restates_held_counts(const ValueReaderState& s, const ReaderContext& c, std::size_t position) {
    const std::vector<Token>& tokens = c.tokens;
    auto whole_at = [&](std::size_t k) {
        return k < tokens.size() && tokens[k].kind == TokenKind::Number && is_finite_whole(tokens[k].value);
    };
    auto cross = [&](std::size_t k) {
        return k < tokens.size() && (tokens[k].lower == "x" || tokens[k].text == "\u00d7" || tokens[k].lower == "by");
    };
    // the whole-number inputs that hold a count, and their values
    std::vector<std::pair<const ProcedureInput*, double>> held;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "integer") continue;
        const auto v = s.filled.find(in.symbol);
        if (v == s.filled.end() || v->second.kind() != InputValue::Kind::Integer) continue;
        held.emplace_back(&in, static_cast<double>(v->second.as_integer()));
    }
    if (held.size() < 2) return false;
    // the size "A x B <noun>" and the bracket right after it
    auto size_at = [&](std::size_t first) {
        return whole_at(first) && cross(first + 1) && whole_at(first + 2) && !cross(first + 3) &&
               !(first >= 1 && cross(first - 1));
    };
    auto bracket_after = [&](std::size_t first) -> std::optional<std::pair<std::size_t, std::size_t>> {
        std::size_t k = first + 3;
        if (k < tokens.size() && tokens[k].kind == TokenKind::Word) ++k;
        if (k >= tokens.size() || tokens[k].text != "(") return std::nullopt;
        for (std::size_t e = k + 1; e < tokens.size() && e < k + 12; ++e) {
            if (tokens[e].text == ")") return std::make_pair(k, e);
        }
        return std::nullopt;
    };
    auto sides_held = [&](std::size_t first) {
        const double a = tokens[first].value, b = tokens[first + 2].value;
        for (std::size_t i = 0; i < held.size(); ++i) {
            for (std::size_t j = 0; j < held.size(); ++j) {
                if (i != j && held[i].second == a && held[j].second == b) return true;
            }
        }
        return false;
    };
    // every count of the bracket is said with a noun of the input that holds it
    auto bracket_agrees = [&](std::pair<std::size_t, std::size_t> br) {
        bool any = false;
        for (std::size_t k = br.first + 1; k < br.second; ++k) {
            if (tokens[k].kind != TokenKind::Number) continue;
            if (k + 1 >= br.second || tokens[k + 1].kind != TokenKind::Word) return false;
            const std::string noun = normalize_word(tokens[k + 1].lower);
            bool agrees = false;
            for (const auto& [in, value] : held) {
                bool names = false;
                for (const std::string& w : content_words(in->meaning)) names = names || normalize_word(w) == noun;
                if (names) agrees = value == tokens[k].value;
                if (names) break;
            }
            if (!agrees) return false;
            any = true;
        }
        return any;
    };
    std::size_t first = position;
    if (position >= 2 && cross(position - 1)) first = position - 2;
    if (size_at(first)) {
        const auto br = bracket_after(first);
        return br && sides_held(first) && bracket_agrees(*br);
    }
    // a count in the bracket after the size
    for (std::size_t open = position; open-- > 0 && position - open < 12;) {
        if (tokens[open].text != "(") continue;
        for (std::size_t f : {open >= 4 ? open - 4 : tokens.size(), open >= 3 ? open - 3 : tokens.size()}) {
            if (f >= tokens.size() || !size_at(f)) continue;
            const auto br = bracket_after(f);
            if (br && br->first == open && position < br->second && sides_held(f) && bracket_agrees(*br)) return true;
        }
        break;
    }
    return false;
}

}  // namespace qv

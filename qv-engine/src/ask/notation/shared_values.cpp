// One value given to several symbols at once, as people shorten a row of
// parameters: "FE = FN = 0", "x_0=y_0=0", "lat1 = lat2 = 45". The reader
// reads it as the symbols one by one, each with the value and its unit.
#include "qv-engine/src/ask/notation/notation_readers.hpp"
#include "qv-engine/src/ask/notation/tokens.hpp"
#include "qv-engine/src/text/utf8.hpp"

namespace qv {

namespace {

constexpr std::size_t kLongestSymbol = 16;

// A symbol written like an input's: a letter, then letters, digits and '_'.
std::size_t symbol_end(const NotationText& t, std::size_t i) {
    if (!(t[i] < 0x80 && is_letter_at(t, i)) || (i > 0 && is_alnum_at(t, i - 1))) return i;
    std::size_t e = i;
    while (e < t.size() && t[e] < 0x80 && is_alnum_at(t, e)) ++e;
    return e - i <= kLongestSymbol ? e : i;
}

std::string text_between(const NotationText& t, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t k = begin; k < end; ++k) utf8_append(out, t[k]);
    return out;
}

// A zero written at k ("0", "0.0", "0°"): where it ends, or k.
std::size_t zero_end(const NotationText& t, std::size_t k) {
    if (t[k] != '0' || is_digit_at(t, k + 1)) return k;
    std::size_t e = k + 1;
    if (t[e] == '.' && t[e + 1] == '0') {
        ++e;
        while (t[e] == '0') ++e;
        if (is_digit_at(t, e)) return k;
    }
    if (t[e] == kDegreeSign) ++e;
    return is_alnum_at(t, e) ? k : e;
}

// "origin at 0/0", "origin (0, 0)": the latitude and longitude of origin
// both zero. Only zeros are read: the order of the two is not said, and a
// false origin of zero easting and northing then reads the same.
std::optional<TypedThing> read_zero_origin_pair(const NotationText& t, std::size_t i) {
    if (word_at(t, i) != "origin" || one_of(word_before(t, i), {"false", "grid", "image", "pixel", "raster"})) {
        return std::nullopt;
    }
    std::size_t k = skip_blanks(t, i + 6);
    if (word_at(t, k) == "at") k = skip_blanks(t, k + 2);
    if (t[k] == ':' || t[k] == '=') k = skip_blanks(t, k + 1);
    const bool bracket = t[k] == '(';
    if (bracket) k = skip_blanks(t, k + 1);
    std::size_t e = zero_end(t, k);
    if (e == k) return std::nullopt;
    k = skip_blanks(t, e);
    if (t[k] != '/' && t[k] != ',') return std::nullopt;
    k = skip_blanks(t, k + 1);
    e = zero_end(t, k);
    if (e == k) return std::nullopt;
    std::size_t end = e;
    const std::size_t after = skip_blanks(t, end);
    // a third value would be a height or a third axis
    if ((t[after] == '/' || t[after] == ',') && is_digit_at(t, skip_blanks(t, after + 1))) return std::nullopt;
    if (bracket) {
        if (t[after] != ')') return std::nullopt;
        end = after + 1;
    }
    TypedThing s = typed_thing(ThingKind::Shared, i, end, 0.0);
    s.written = "lat0 = 0, lon0 = 0";
    s.named = "lat0 lon0";
    return s;
}

}  // namespace

std::optional<TypedThing> read_shared_value(const NotationText& t, std::size_t i) {
    if (std::optional<TypedThing> origin = read_zero_origin_pair(t, i)) return origin;
    if (i > 0 && t[i - 1] == '=') return std::nullopt;  // the chain starts at its first symbol
    std::vector<std::string> symbols;
    std::size_t k = i;
    for (;;) {
        const std::size_t e = symbol_end(t, k);
        if (e == k) break;
        const std::size_t eq = skip_blanks(t, e);
        if (t[eq] != '=') break;
        symbols.push_back(text_between(t, k, e));
        k = skip_blanks(t, eq + 1);
    }
    if (symbols.size() < 2) return std::nullopt;
    const std::size_t v0 = k;
    if (t[k] == '-') ++k;
    // the value whole or not at all: "500 000 m" is never 500
    std::optional<DigitsRead> value = read_grouped(t, k, true);
    if (!value || is_letter_at(t, value->end) || (t[value->end] == '.' && is_digit_at(t, value->end + 1)) ||
        (t[value->end] == ',' && is_digit_at(t, value->end + 1)) || is_digit_at(t, skip_blanks(t, value->end))) {
        return std::nullopt;
    }
    std::string written_value = value->grouped ? (t[v0] == '-' ? "-" : "") + number_text(value->value)
                                               : text_between(t, v0, value->end);
    std::size_t end = value->end;
    if (std::optional<UnitWritten> unit = read_length_unit(t, skip_blanks(t, end))) {
        written_value += " " + unit->symbol;
        end = unit->end;
    } else {
        // another unit after the value would belong to the last symbol alone
        const std::size_t q = skip_blanks(t, end);
        const std::string next = word_at(t, q);
        if (t[q] == kDegreeSign || t[q] == '%' || (!next.empty() && (t[q + next.size()] == 0x00B2 || t[q + next.size()] == '^' || t[q + next.size()] == '/'))) {
            return std::nullopt;
        }
        for (std::string_view unit : {"deg", "degs", "degree", "degrees", "rad", "radians", "grad", "grads", "gon",
                                      "mil", "mils", "percent", "ha", "hectares"}) {
            if (next == unit) return std::nullopt;
        }
    }
    TypedThing s = typed_thing(ThingKind::Shared, i, end, (t[v0] == '-' ? -1.0 : 1.0) * value->value);
    for (const std::string& symbol : symbols) {
        if (!s.written.empty()) s.written += ", ";
        s.written += symbol + " = " + written_value;
    }
    s.named = symbols.front();
    for (std::size_t n = 1; n < symbols.size(); ++n) s.named += " " + symbols[n];
    return s;
}

}  // namespace qv

#include "qv-engine/src/ask/choosing/asked_result_units.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "qv-engine/src/ask/notation/angle_units.hpp"
#include "qv-engine/src/ask/notation/field_names.hpp"
#include "qv-engine/src/ask/notation/language_words.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/set_off_restatements.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// The length and area units an answer gives its values in when asked:
// a result asked in another unit of its quantity is refused, not given.
constexpr std::string_view kCarriedUnits[] = {"m", "km", "cm", "mm", "nmi", "mi", "ft", "m^2", "km^2", "ha"};

// Words that qualify the asked unit without changing it: "in decimal grads".
constexpr std::string_view kUnitQualifiers[] = {"decimal", "signed", "whole"};

struct AskedUnit {
    std::size_t first = 0;  // the unit's first token
    std::size_t count = 0;  // its tokens
    std::optional<AngleUnit> angle;
    std::optional<UnitReading> unit;
};

// A unit the field's names table spells out at k ("hectares"), when it
// gives the unit's symbol; none otherwise.
std::optional<UnitReading> unit_named_at(const std::vector<Token>& t, std::size_t k) {
    const std::optional<MeaningWordAt> named = meaning_word_at(t, k, FieldKind::Unit);
    if (!named || named->row->unit.empty() || named->row->unit_scale != 1.0) return std::nullopt;
    const UnitParse parsed = parse_unit(named->row->unit);
    if (!parsed || is_dimensionless(parsed.unit->dim)) return std::nullopt;
    return UnitReading{std::string(named->row->unit), named->end - named->begin, *parsed.unit};
}

// "square kilometres", "sq miles": the square of a length unit at k.
std::optional<UnitReading> square_unit_at(const std::vector<Token>& t, std::size_t k) {
    if (!one_of(t[k].lower, {"square", "sq"})) return std::nullopt;
    const std::optional<UnitReading> side = read_unit_tokens(t, k);
    if (!side || !dimension_eq(side->parsed.dim, parse_unit("m").unit->dim)) return std::nullopt;
    const UnitParse parsed = parse_unit(side->unit_text + "^2");
    if (!parsed) return std::nullopt;
    return UnitReading{side->unit_text + "^2", side->token_count + 1, *parsed.unit};
}

// The unit asked after the preposition at k ("in", "into", "to"), or none:
// a unit followed by a value declares what the values are written in
// ("in feet: 1200, 3400"), and one followed by "per" or "/" is a rate.
std::optional<AskedUnit> asked_unit_after(const std::vector<Token>& t, std::size_t k) {
    const bool how_many = k > 0 && one_of(t[k].lower, {"many", "much"}) && t[k - 1].lower == "how";
    if (!how_many && !one_of(t[k].lower, {"in", "into", "to"})) return std::nullopt;
    // "4.5 in" is inches
    if (k > 0 && t[k - 1].kind == TokenKind::Number && t[k].lower == "in") {
        const std::optional<UnitReading> inch = read_unit_tokens(t, k - 1);
        if (inch && inch->unit_text == "inch") return std::nullopt;
    }
    std::size_t first = k + 1;
    while (first + 1 < t.size() && one_of(t[first].lower, kUnitQualifiers)) ++first;
    if (first >= t.size() || t[first].kind != TokenKind::Word) return std::nullopt;
    AskedUnit a;
    a.first = first;
    // the words that say which foot or mile: "US survey feet", "statute miles"
    std::size_t named = first;
    if (t[named].lower == "us" && named + 1 < t.size()) ++named;
    const bool survey = t[named].lower == "survey", statute = one_of(t[named].lower, {"statute", "international"});
    if ((survey || statute) && named + 1 < t.size()) {
        const bool mile = one_of(t[named + 1].lower, {"mile", "miles"}), foot = one_of(t[named + 1].lower, {"foot", "feet"});
        if (mile || foot) {
            const std::string symbol = survey ? (mile ? "miUS" : "ftUS") : (mile ? "mi" : "ft");
            a.count = named + 2 - first;
            a.unit = UnitReading{symbol, a.count, *parse_unit(symbol).unit};
        }
    }
    if (a.count == 0) {
        if (first + 1 < t.size() && (a.angle = angle_unit_words(t[first].lower, t[first + 1].lower))) {
            a.count = 2;
        } else if ((a.angle = angle_unit_word(t[first].lower))) {
            a.count = 1;
        } else if ((a.unit = read_unit_tokens(t, first - 1)) && !is_dimensionless(a.unit->parsed.dim)) {
            a.count = a.unit->token_count;
        } else if ((a.unit = unit_named_at(t, first))) {
            a.count = a.unit->token_count;
        } else if ((a.unit = square_unit_at(t, first))) {
            a.count = a.unit->token_count;
        } else {
            return std::nullopt;
        }
    }
    std::size_t after = first + a.count;
    if (after < t.size() && (t[after].text == "/" || t[after].lower == "per")) return std::nullopt;
    if (after < t.size() && (t[after].text == ":" || t[after].text == "=")) ++after;
    if (after < t.size() && (t[after].kind == TokenKind::Number || t[after].kind == TokenKind::List)) return std::nullopt;
    return a;
}

const Dimension& angle_dimension() {
    static const Dimension angle = whole_dimension({0, 0, 0, 0, 0, 0, 0, 1});
    return angle;
}

// Whether a word is one the reader knows otherwise: a function word or a
// word of the capability pack.
bool known_word(const ReaderContext& c, const Token& w) {
    if (is_stop_word(w.lower) || is_dataset_word(w.lower)) return true;
    const std::vector<std::string>& v = c.index.vocabulary;
    return std::binary_search(v.begin(), v.end(), w.lower) || std::binary_search(v.begin(), v.end(), normalize_word(w.lower));
}

// A word no table knows in an asked unit's place: "in parsecs per hour"
// (a rate of it), "in degrees Rankine" (a kind of degree); its text, or none.
std::optional<std::string> unknown_asked_unit(const ReaderContext& c, std::size_t k) {
    const std::vector<Token>& t = c.tokens;
    if (!one_of(t[k].lower, {"in", "into"}) || k + 1 >= t.size()) return std::nullopt;
    const Token& first = t[k + 1];
    // "in morcasts of Holzim?", "in sq velhols?": a plural no table knows, of
    // a length or its square, that ends the clause or names whose unit it is
    std::size_t w = k + 1;
    if (w + 1 < t.size() && one_of(t[w].lower, {"square", "sq", "cubic"})) ++w;
    const Token& plural = t[w];
    const std::string singular = plural.lower.size() > 3 ? plural.lower.substr(0, plural.lower.size() - 1) : std::string();
    if (plural.kind == TokenKind::Word && !singular.empty() && plural.lower.back() == 's' && !known_word(c, plural) &&
        !read_unit_tokens(t, k) && !parse_unit(plural.lower).unit && !parse_unit(singular).unit &&
        !unit_named_at(t, w) && !square_unit_at(t, k + 1) && word_meanings(plural.lower, WordForm::Word).empty()) {
        const std::string said = span_text(t, k + 1, w + 1);
        const bool ends = w + 1 >= t.size() || one_of(t[w + 1].text, {"?", ".", "!", ";"});
        const bool whose = w + 2 < t.size() && t[w + 1].lower == "of" && t[w + 2].kind == TokenKind::Word &&
                           t[w + 2].text != t[w + 2].lower;
        if (whose) return said + " of " + t[w + 2].text;
        if (ends) return said;
    }
    if (k + 2 >= t.size()) return std::nullopt;
    const Token& next = t[k + 2];
    if (first.kind != TokenKind::Word || next.kind != TokenKind::Word) return std::nullopt;
    const std::optional<AngleUnit> angle = angle_unit_word(first.lower);
    if (angle && angle->kind == AngleUnitKind::Degree && !known_word(c, next)) return first.text + " " + next.text;
    if (next.lower == "per" && !angle && !read_unit_tokens(t, k) && !known_word(c, first)) {
        return k + 3 < t.size() ? first.text + " per " + t[k + 3].text : first.text;
    }
    return std::nullopt;
}

// The symbol a reply writes the unit in ("m^2" for "m²", "km" for
// "kilometres"), or none when no reply carries it.
std::optional<std::string> carried_symbol(const ParsedUnit& unit) {
    for (std::string_view symbol : kCarriedUnits) {
        const UnitParse p = parse_unit(symbol);
        if (p && dimension_eq(p.unit->dim, unit.dim) && std::fabs(p.unit->factor - unit.factor) <= 1e-12 * p.unit->factor) {
            return std::string(symbol);
        }
    }
    return std::nullopt;
}

// The asked unit of the results of `dim` already read, or none.
std::optional<std::string> asked_symbol_of(const std::vector<std::string>& asked, const Dimension& dim) {
    for (const std::string& symbol : asked) {
        if (dimension_eq(parse_unit(symbol).unit->dim, dim)) return symbol;
    }
    return std::nullopt;
}

}  // namespace

void check_asked_result_units(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
        if (t[k].kind != TokenKind::Word || s.used[k] || s.pasted[k]) continue;
        if (const std::optional<std::string> unknown = unknown_asked_unit(c, k)) {
            s.candidate.doubt.push_back("'" + *unknown + "' is not a unit this program knows");
            return;
        }
        const std::optional<AskedUnit> a = asked_unit_after(t, k);
        if (!a || s.used[a->first]) continue;
        const std::string said = span_text(t, a->first, a->first + a->count);
        const bool named = std::any_of(s.candidate.doubt.begin(), s.candidate.doubt.end(),
                                       [&](const std::string& d) { return d.find(said) != std::string::npos; });
        if (named) return;
        bool given = false;
        // "in turn" says an order, never a unit
        if (a->angle && a->angle->kind == AngleUnitKind::Turn) continue;
        if (a->angle) {
            // degrees are what every angle is given in; radians where a result is of kind angle
            given = a->angle->kind == AngleUnitKind::Degree ||
                    (a->angle->kind == AngleUnitKind::Radian && gives_dimension(c.procedure, c.pack, angle_dimension()));
        } else if (dimension_eq(a->unit->parsed.dim, angle_dimension())) {
            const bool degrees = std::fabs(a->unit->parsed.factor - M_PI / 180.0) < 1e-15;
            given = degrees || (a->unit->parsed.factor == 1.0 && gives_dimension(c.procedure, c.pack, angle_dimension()));
        } else {
            // a unit of a quantity no result has is weighed by the asked-quantity checks
            if (!gives_dimension(c.procedure, c.pack, a->unit->parsed.dim)) continue;
            const std::optional<std::string> symbol = carried_symbol(a->unit->parsed);
            if (symbol) {
                // results of one quantity are given in one unit: of two asked, the
                // answer's own ("in metres and in km") is given, other pairs have no one reply
                const std::optional<std::string> other = asked_symbol_of(s.candidate.result_units, a->unit->parsed.dim);
                if (other && *other != *symbol && a->unit->parsed.factor == 1.0) {
                    std::replace(s.candidate.result_units.begin(), s.candidate.result_units.end(), *other, *symbol);
                    continue;
                }
                if (other && *other != *symbol && parse_unit(*other).unit->factor != 1.0) {
                    s.candidate.doubt.push_back("the question asks results of one quantity both in " + *other +
                                                " and in " + said + ", and this answer gives them in one unit");
                    return;
                }
                if (!other) s.candidate.result_units.push_back(*symbol);
                continue;
            }
        }
        if (given) continue;
        s.candidate.doubt.push_back("the question asks for the result in " + said +
                                    ", a unit this answer cannot be given in");
        return;
    }
}

}  // namespace qv

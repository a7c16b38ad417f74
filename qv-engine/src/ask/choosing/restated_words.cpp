#include "qv-engine/src/ask/choosing/restated_words.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/choosing/choices.hpp"
#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/set_off_restatements.hpp"
#include "qv-engine/src/ask/placement/value_context.hpp"
#include "qv-engine/src/ask/reader/reader_base.hpp"
#include "qv-engine/src/ask/reader/reader_words.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/unicode.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

// Words beside a restated unit or choice that say nothing more.
bool is_filler(std::string_view w) {
    return one_of(w, {"in", "the", "all", "both", "of", "units", "unit", "one", "a", "an", "i", "e", "ie", "is", "that",
                      "so", "namely", "just", "plain", "simply", "model"});
}

bool span_read(const ValueReaderState& s, const SetOffSpan& span) {
    for (std::size_t k = span.begin; k < span.end; ++k) {
        if (s.used[k] || s.pasted[k] || s.formula[k]) return true;
    }
    return false;
}

bool span_has_number(const std::vector<Token>& t, const SetOffSpan& span) {
    for (std::size_t k = span.begin; k < span.end; ++k) {
        if (t[k].kind == TokenKind::Number || t[k].kind == TokenKind::List) return true;
    }
    return false;
}

bool contrasts(const std::vector<Token>& t, const SetOffSpan& span) {
    for (std::size_t k = span.begin; k < span.end; ++k) {
        if (one_of(t[k].lower, {"not", "instead", "rather", "unlike", "versus", "vs", "than", "nor", "except", "or"})) {
            return true;
        }
    }
    return false;
}

void read_span(ValueReaderState& s, const SetOffSpan& span) {
    for (std::size_t j = span.open; j < span.close; ++j) {
        if (!s.used[j]) s.used[j] = TokenUse::Input;
    }
}

// The unit the tokens write, as the unit reader reads it after a number
// ("metres", "ft", "km / h"); nothing where they write more than a unit.
std::optional<ParsedUnit> unit_of(const std::vector<Token>& words) {
    if (words.empty()) return std::nullopt;
    std::vector<Token> after_one{Token{"1", "1", 1.0, true, TokenKind::Number}};
    after_one.insert(after_one.end(), words.begin(), words.end());
    const std::optional<UnitReading> unit = read_unit_tokens(after_one, 0);
    if (!unit || unit->token_count != words.size() || is_dimensionless(unit->parsed.dim) || unit->parsed.offset != 0.0) {
        return std::nullopt;
    }
    return unit->parsed;
}

// A unit of a dimension, written as one word with no number before it
// ("metres" of "heights in metres").
std::optional<ParsedUnit> unit_word(const std::vector<Token>& t, std::size_t k) {
    if (t[k].kind != TokenKind::Word) return std::nullopt;
    return unit_of({t[k]});
}

// "heights in metres, i.e. feet": the unit after "i.e.", in brackets or
// between dashes is the unit before it, or another (a doubt); a word that
// is no unit this reading knows said after "i.e." or "that is" is a unit
// nobody can check.
std::optional<std::string> restated_unit(ValueReaderState& s, const ReaderContext& c, const SetOffSpan& span) {
    const std::vector<Token>& t = c.tokens;
    if (span.by == SetOff::Comma || span.said < 2 || t[span.said - 2].kind == TokenKind::Number) return std::nullopt;
    const std::optional<ParsedUnit> before = unit_word(t, span.said - 1);
    if (!before) return std::nullopt;
    std::vector<Token> said;
    std::size_t words = 0;
    for (std::size_t k = span.begin; k < span.end; ++k) {
        if (t[k].kind == TokenKind::Word && is_filler(t[k].lower)) continue;
        if (t[k].text == ".") continue;
        said.push_back(t[k]);
        words += t[k].kind == TokenKind::Word ? 1 : 0;
    }
    if (said.empty() || words == 0) return std::nullopt;
    const std::string restated = "the question gives the unit " + t[span.said - 1].text + " and says it again as '" +
                                 span_text(t, span.begin, span.end) + "'";
    const std::optional<ParsedUnit> again = unit_of(said);
    if (!again) {
        if (span.by != SetOff::SaidAs || words != 1) return std::nullopt;
        return restated + ", a unit this reading does not know";
    }
    if (dimension_eq(again->dim, before->dim) && std::abs(again->factor - before->factor) <= 1e-12 * std::abs(before->factor)) {
        read_span(s, span);
        return std::nullopt;
    }
    return restated + ": the two disagree";
}

// The choice of `in` that the word at k names, or the one it names
// with a word of the input's meaning after it ("GRS80 ellipsoid").
const std::string* choice_before(const ValueReaderState& s, const ReaderContext& c, const ProcedureInput& in,
                                 std::size_t said) {
    const std::vector<Token>& t = c.tokens;
    std::size_t k = said;
    if (k >= 2 && t[k - 1].kind == TokenKind::Word && input_words(in).count(normalize_word(t[k - 1].lower)) &&
        choices_named(in, {t[k - 1]}).empty()) {
        --k;
    }
    if (k == 0 || t[k - 1].kind != TokenKind::Word) return nullptr;
    const std::vector<const std::string*> named = choices_named(in, {t[k - 1]});
    const auto held = s.filled.find(in.symbol);
    if (named.size() != 1 || held == s.filled.end() || held->second.kind() != InputValue::Kind::Text ||
        held->second.as_text() != *named.front()) {
        return nullptr;
    }
    return named.front();
}

// "on GRS80, i.e. the sphere": the choice said again names the same choice,
// another (a doubt), or, in words no choice has, a thing this reading
// cannot compare with it.
std::optional<std::string> restated_choice(ValueReaderState& s, const ReaderContext& c, const SetOffSpan& span) {
    const std::vector<Token>& t = c.tokens;
    if (span.by == SetOff::Comma || span_has_number(t, span)) return std::nullopt;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "choice" || !s.filled.count(in.symbol)) continue;
        const std::string* around = choice_before(s, c, in, span.said);
        if (!around) continue;
        std::vector<Token> inside(t.begin() + static_cast<std::ptrdiff_t>(span.begin),
                                  t.begin() + static_cast<std::ptrdiff_t>(span.end));
        const std::vector<const std::string*> said = choices_named(in, inside);
        const std::string restated = "the question names " + in.symbol + " '" + *around + "' and says it again as '" +
                                     span_text(t, span.begin, span.end) + "'";
        if (said.size() == 1 && *said.front() == *around) {
            read_span(s, span);
            return std::nullopt;
        }
        if (!said.empty()) return restated + ": the two disagree";
        // in brackets or between dashes the words may say something else of
        // the question; after "i.e." or "that is" they say the choice again
        if (span.by != SetOff::SaidAs) continue;
        bool says_more = false;
        for (const Token& w : inside) {
            if (w.kind != TokenKind::Word || is_filler(w.lower) || is_stop_word(w.lower)) continue;
            if (input_words(in).count(normalize_word(w.lower))) continue;
            says_more = true;
        }
        if (says_more) return restated + ", a value this reading cannot compare with it";
    }
    return std::nullopt;
}

// The side a height is said to lie on from the words at k: -1 below, +1
// above, 0 where they say neither.
int side_at(const std::vector<Token>& t, std::size_t k) {
    if (k >= t.size() || t[k].kind != TokenKind::Word) return 0;
    if (one_of(t[k].lower, {"below", "beneath", "underground"})) return -1;
    if (t[k].lower == "under" && k + 1 < t.size() && t[k + 1].lower == "the") return -1;
    if (t[k].lower == "above") return 1;
    return 0;
}

bool takes_a_height(const ProcedureInput& in) {
    const WordSet& words = input_words(in);
    return words.count("height") || words.count("altitude") || words.count("elevation");
}

// "height 310 m below the ellipsoid", "310 m, i.e. below the ellipsoid",
// "-20 m (above the geoid)": a height said to lie below or above, held
// with the other sign.
void check_height_sides(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    const std::vector<SetOffSpan> spans = set_off_spans(t);
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].kind != TokenKind::Number || s.used[k].use != TokenUse::Input || !std::isfinite(t[k].value)) continue;
        const std::optional<UnitReading> unit = read_unit_tokens(t, k);
        if (!unit || !dimension_eq(unit->parsed.dim, whole_dimension({0, 1, 0, 0, 0, 0, 0, 0}))) continue;
        const std::size_t after = k + 1 + unit->token_count;
        int side = side_at(t, after);
        std::size_t from = after, to = after + 1;
        if (side == 0) {
            for (const SetOffSpan& span : spans) {
                if (span.said != after || span.by == SetOff::Comma || contrasts(t, span)) continue;
                side = side_at(t, span.begin);
                from = span.begin;
                to = span.end;
                break;
            }
        }
        if (side == 0) continue;
        for (const ProcedureInput& in : c.procedure.inputs) {
            if (!takes_a_height(in)) continue;
            const auto held = s.filled.find(in.symbol);
            if (held == s.filled.end()) continue;
            const std::optional<double> v = placed_number(held->second);
            if (!v || std::abs(std::abs(*v) - std::abs(t[k].value)) > 1e-9 * std::abs(t[k].value) || *v == 0.0) continue;
            if ((*v < 0.0) == (side < 0)) continue;
            s.candidate.doubt.push_back("the question gives " + in.symbol + " as " + (held->second.kind() == InputValue::Kind::Text ? held->second.as_text() : format_significant(*v, 12)) +
                                        " and says it lies '" + span_text(t, from, to) + "': the two disagree");
            return;
        }
    }
}

}  // namespace

namespace {

// The sign a hemisphere word or letter gives ("W", "south"); 0 for none.
int hemisphere_sign(const Token& t) {
    if (t.kind != TokenKind::Word) return 0;
    if (one_of(t.text, {"N", "E"}) || one_of(t.lower, {"north", "east"})) return 1;
    if (one_of(t.text, {"S", "W"}) || one_of(t.lower, {"south", "west"})) return -1;
    return 0;
}

}  // namespace

void read_restated_labelled_values(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (const SetOffSpan& span : set_off_spans(t)) {
        if (span.by != SetOff::Bracket || span.end - span.begin < 3 || span.end - span.begin > 5) continue;
        // "(lon0 = -45)": an input's symbol given a value
        const ProcedureInput* named = nullptr;
        for (const ProcedureInput& in : c.procedure.inputs) {
            if (in.type == "number" && uni_lower(in.symbol) == t[span.begin].lower) named = &in;
        }
        if (!named || !one_of(t[span.begin + 1].text, {"=", ":"})) continue;
        std::size_t k = span.begin + 2;
        double sign = 1.0;
        if (t[k].text == "-" || t[k].text == "−") {
            sign = -1.0;
            ++k;
        }
        if (k >= span.end || t[k].kind != TokenKind::Number || !std::isfinite(t[k].value)) continue;
        const double again = sign * t[k].value;
        ++k;
        if (k < span.end && one_of(t[k].text, {"°", "º"})) ++k;
        if (k != span.end) continue;
        // "45°W" right before it: a number, a degree mark, a hemisphere
        std::size_t at = span.said;
        if (at == 0) continue;
        const int hemisphere = hemisphere_sign(t[at - 1]);
        if (hemisphere == 0) continue;
        std::size_t first = at - 1;
        if (first > 0 && one_of(t[first - 1].text, {"°", "º"})) --first;
        if (first == 0 || t[first - 1].kind != TokenKind::Number || s.used[first - 1] || s.pasted[first - 1]) continue;
        --first;
        const double said = hemisphere * t[first].value;
        // an east or west side is a longitude's, north or south a latitude's
        const bool east_west = one_of(t[at - 1].text, {"E", "W"}) || one_of(t[at - 1].lower, {"east", "west"});
        const std::string meaning = uni_lower(named->meaning);
        const bool longitude = named->symbol.starts_with("lon") || meaning.starts_with("longitude") ||
                               meaning.find("meridian") != std::string::npos;
        const bool latitude = named->symbol.starts_with("lat") || meaning.starts_with("latitude") ||
                              meaning.find("parallel") != std::string::npos;
        if (std::abs(said - again) > 1e-12 * std::max(1.0, std::abs(said)) || (east_west ? !longitude : !latitude)) {
            s.candidate.doubt.push_back("the question gives " + span_text(t, first, at) + " and says it again as '" +
                                        span_text(t, span.begin, span.end) + "': the two disagree");
            return;
        }
        // the labelled value is read; the one it restates reads with it
        for (std::size_t j = first; j < at; ++j) s.used[j] = TokenUse::Input;
    }
}

void check_restated_words(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (const SetOffSpan& span : set_off_spans(t)) {
        if (contrasts(t, span) || span_read(s, span)) continue;
        for (auto check : {restated_unit, restated_choice}) {
            if (std::optional<std::string> doubt = check(s, c, span)) {
                s.candidate.doubt.push_back(*doubt);
                return;
            }
        }
    }
    check_height_sides(s, c);
}

}  // namespace qv

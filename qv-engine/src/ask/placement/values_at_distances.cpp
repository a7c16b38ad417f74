/*
 * Fills two empty list inputs of a capability, one of distances and one of the values at them,
 * from pairs written one after another in the question. The entry function first settles which
 * input takes which list, then tries a run of pairs from each token in turn and keeps the first
 * one long enough. Smaller readers below it each take a token position and give back what they
 * read with the position just after it, so they chain without moving a shared cursor. They only
 * look at the use marks; the state changes once a whole run has been accepted.
 */
#include "qv-engine/src/ask/placement/values_at_distances.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/pasted_edges.hpp"

namespace qv {

namespace {

constexpr std::size_t kMinPairs = 3;
// A run stops growing here; pairs beyond the limit are neither read nor marked as used.
constexpr std::size_t kMaxPairs = 500;
constexpr std::size_t kMaxUnitTokens = 4;  // "per km²", "people / km²" after a value

bool is_text(const std::vector<Token>& tokens, std::size_t k, std::string_view text) {
    // A position past the end is simply no match, so callers may look ahead without checking
    // bounds. The text must be given in small letters.
    return k < tokens.size() && tokens[k].lower == text;
}

// A length unit's one name at k ("km" for "kilometres"); empty for anything else.
std::string length_unit_at(const std::vector<Token>& tokens, std::size_t k) {
    if (k >= tokens.size() || tokens[k].kind != TokenKind::Word) return {};
    const std::string unit = network_unit_name(tokens[k].lower);
    return unit == "km" || unit == "m" || unit == "mi" || unit == "ft" || unit == "nmi" ? unit : std::string();
}

struct Read {
    double value = 0.0;
    std::size_t end = 0;
};

// A number at k, "8500", or grouped by commas, "12,400" (groups of three
// written without a blank after the comma).
std::optional<Read> number_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    if (k >= tokens.size() || used[k] || tokens[k].kind != TokenKind::Number || !std::isfinite(tokens[k].value)) {
        return std::nullopt;
    }
    Read r{tokens[k].value, k + 1};
    const bool whole = tokens[k].text.find_first_not_of("0123456789") == std::string::npos;
    // "12,400" starts at 12 and becomes 12 * 1000 + 400 = 12400, three tokens on. The blank in
    // "12, 400" keeps two numbers apart, and a first part of more than three digits, as in
    // "8500,610", never opens a group.
    while (whole && tokens[k].text.size() <= 3 && is_text(tokens, r.end, ",") && r.end + 1 < tokens.size() &&
           !used[r.end + 1] && !tokens[r.end + 1].space_before && tokens[r.end + 1].text.size() == 3 &&
           tokens[r.end + 1].text.find_first_not_of("0123456789") == std::string::npos) {
        r.value = r.value * 1000.0 + tokens[r.end + 1].value;
        r.end += 2;
    }
    return r;
}

struct Pair {
    double distance = 0.0, value = 0.0;
    std::string unit;
    std::size_t end = 0;
};

// Words of a value's unit after it ("per km²", "people/km²"), up to a
// separator: the token after them.
std::size_t after_value_unit(const std::vector<Token>& tokens, std::size_t k) {
    for (std::size_t n = 0; k < tokens.size() && n < kMaxUnitTokens; ++n, ++k) {
        const Token& t = tokens[k];
        // Stopping at "at" lets value_at_distance find it next; stopping at a number lets a pair
        // follow without a separator.
        if (t.kind == TokenKind::Number || t.kind == TokenKind::List || t.text == "," || t.text == ";" ||
            t.text == "." || t.lower == "and" || t.lower == "at") {
            break;
        }
    }
    return k;
}

// "8500 at 1 km" at k.
std::optional<Pair> value_at_distance(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    std::optional<Read> v = number_at(tokens, used, k);
    if (!v) return std::nullopt;
    std::size_t at = after_value_unit(tokens, v->end);
    if (!is_text(tokens, at, "at")) return std::nullopt;
    std::optional<Read> d = number_at(tokens, used, at + 1);
    if (!d) return std::nullopt;
    std::string unit = length_unit_at(tokens, d->end);
    if (unit.empty()) return std::nullopt;
    // For "8500 at 1 km" at token 0, the distance is token 2, the unit token 3, and the end is 4.
    return Pair{d->value, v->value, unit, d->end + 1};
}

// "1 km: 12,400 per km²" at k.
std::optional<Pair> distance_then_value(const std::vector<Token>& tokens, const TokenMarks& used,
                                        std::size_t k) {
    std::optional<Read> d = number_at(tokens, used, k);
    if (!d) return std::nullopt;
    std::string unit = length_unit_at(tokens, d->end);
    if (unit.empty() || !is_text(tokens, d->end + 1, ":")) return std::nullopt;
    std::optional<Read> v = number_at(tokens, used, d->end + 2);
    if (!v) return std::nullopt;
    return Pair{d->value, v->value, unit, after_value_unit(tokens, v->end)};
}

struct PairRun {
    std::vector<double> distances, values;
    std::size_t begin = 0, end = 0;
};

std::optional<PairRun> pairs_at(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k) {
    // Each way of writing is tried alone from the same start, so one run never mixes the two.
    for (auto pair_at : {value_at_distance, distance_then_value}) {
        PairRun run{{}, {}, k, k};
        std::string unit;
        for (std::size_t p = k; run.distances.size() < kMaxPairs;) {
            std::optional<Pair> pair = pair_at(tokens, used, p);
            // Nothing is converted: "8500 at 1 km, 6100 at 2 km, 4700 at 3 mi" ends after two
            // pairs and is refused as too short.
            if (!pair || (!unit.empty() && pair->unit != unit)) break;
            unit = pair->unit;
            run.distances.push_back(pair->distance);
            run.values.push_back(pair->value);
            // Taken before the separators are skipped, so a comma after the last pair stays
            // outside the run.
            run.end = pair->end;
            p = pair->end;
            // Two separate steps, so that ", and" is passed as well as either alone.
            if (is_text(tokens, p, ",") || is_text(tokens, p, ";")) ++p;
            if (is_text(tokens, p, "and")) ++p;
        }
        if (run.distances.size() >= kMinPairs) return run;
    }
    return std::nullopt;
}

JsonValue numbers_json(const std::vector<double>& values) {
    JsonValue a = json_array();
    for (double v : values) json_push(a, json_from_f64(v));
    return a;
}

}  // namespace

void read_values_at_distances(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* distances = nullptr;
    const ProcedureInput* values = nullptr;
    std::size_t lists = 0;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "vector" || s.filled.count(in.symbol)) continue;
        ++lists;
        if (in.meaning.rfind("distance", 0) == 0) {  // "distances from the centre", not "densities at those distances"
            distances = &in;
        } else {
            values = &in;
        }
    }
    // With a third empty list, or with both meanings starting the same way, the roles are unclear
    // and nothing is filled.
    if (lists != 2 || !distances || !values) return;

    for (std::size_t k = 0; k < c.tokens.size(); ++k) {
        std::optional<PairRun> run = pairs_at(c.tokens, s.used, k);
        if (!run) continue;
        // Both lists come from the same pairs in written order, so equal positions belong
        // together; they are not sorted by distance.
        s.filled.insert_or_assign(distances->symbol, InputValue::json(numbers_json(run->distances)));
        s.filled.insert_or_assign(values->symbol, InputValue::json(numbers_json(run->values)));
        for (std::size_t j = run->begin; j < run->end; ++j) s.used[j] = TokenUse::Input;
        return;
    }
}

}  // namespace qv

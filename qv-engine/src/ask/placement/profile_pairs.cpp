/*
 * Finds the points of a profile among the tokens of a question and places them in two list inputs
 * of the procedure, the distances and the values after them. Two readers take written pairs,
 * either joined by arrows or laid out under a two-column heading. A third uses a stated spacing to
 * make, move or check the distances, and the last sets aside a length equal to their span. All
 * work on one ValueReaderState, where filled holds the lists and used marks claimed tokens. The
 * pair readers need both lists open, while the other two work from lists already in filled, so
 * they belong after.
 */
#include "qv-engine/src/ask/placement/profile_pairs.hpp"

#include <algorithm>
#include <cmath>

#include "qv-engine/src/text/unicode.hpp"

#include "qv-engine/src/ask/notation/arrow_pairs.hpp"
#include "qv-engine/src/ask/placement/height_holders.hpp"
#include "qv-engine/src/ask/placement/pasted_placement.hpp"
#include "qv-engine/src/ask/placement/spacing_phrases.hpp"

namespace qv {

namespace {

// Fewest points that count as a profile. The headed reader counts single numbers, so there it asks
// for twice this, six numbers for three points.
constexpr std::size_t kShortestProfile = 3;
// how far before the pairs a heading may give their unit ("(distance in km -> height in m)")
constexpr std::size_t kHeadingTokens = 30;

// Whole words are compared, so "distance" does not match "distances"; callers therefore pass the
// singular and the plural.
bool has_word(const ProcedureInput& in, std::initializer_list<std::string_view> words) {
    const std::vector<std::string> own = content_words(in.meaning);
    return std::any_of(own.begin(), own.end(), [&](const std::string& w) {
        return std::find(words.begin(), words.end(), w) != words.end();
    });
}

// Only the wording of the meaning decides this. A list whose meaning names no metres makes
// column_for refuse a column that carries a unit, unless the list takes any unit.
bool in_metres(const ProcedureInput& in) { return has_word(in, {"metre", "metres", "meter", "meters"}); }

// A search in the raw text, because the phrase is two words and has_word compares one word at a
// time.
bool in_any_unit(const ProcedureInput& in) { return in.meaning.find("any unit") != std::string::npos; }

// Compares dimensions only, so kilometres and feet pass too and the caller still has to apply the
// factor. The metre is parsed once and kept; if it did not parse, nothing would count as a length.
bool is_length(const ParsedUnit& u) {
    static const std::optional<ParsedUnit> metre = parse_unit("m").unit;
    return metre && dimension_eq(u.dim, metre->dim);
}

// A length unit other than the metre written in the heading of the pairs
// ("in km", "(ft)"): bare values of a list in metres would then be read wrong.
bool heading_names_other_length(const std::vector<Token>& tokens, std::size_t first) {
    // The subtraction is guarded because an unsigned index would wrap below zero: pairs at token
    // 12 are searched from 0, pairs at token 50 from 20.
    const std::size_t from = first > kHeadingTokens ? first - kHeadingTokens : 0;
    for (std::size_t k = from; k < first; ++k) {
        // The first token has none before it, and the next test reads tokens[k - 1].
        if (tokens[k].kind != TokenKind::Word || k == 0) continue;
        if (tokens[k - 1].lower != "in" && tokens[k - 1].text != "(") continue;
        const UnitParse u = parse_unit(tokens[k].text);
        // A factor of 1 is the metre's own scale, so a heading "in m" does not stop bare values
        // from being read.
        if (u.unit && is_length(*u.unit) && u.unit->factor != 1.0) return true;
    }
    return false;
}

// A column as the list input takes it; nothing when its unit cannot be read so.
std::optional<std::vector<double>> column_for(const ArrowColumn& column, const ProcedureInput& in, bool other_heading) {
    // A list open to any unit keeps the numbers as written, before any question of headings or
    // conversion.
    if (in_any_unit(in)) return column.values;
    if (!column.unit) {
        // Under a heading "in km" a bare 4 would otherwise enter a list of metres as 4 instead of
        // 4000, so the column is refused rather than guessed.
        if (in_metres(in) && other_heading) return std::nullopt;
        return column.values;
    }
    // The conversion below only multiplies, so a unit that also needs an offset cannot be taken.
    if (!in_metres(in) || !is_length(column.unit->parsed) || column.unit->parsed.offset != 0.0) return std::nullopt;
    std::vector<double> out;
    // With kilometres the factor is 1000, so 0, 1.5, 3 becomes 0, 1500, 3000.
    for (double v : column.values) out.push_back(v * column.unit->parsed.factor);
    return out;
}

// Both pointers lead into the procedure's own inputs, so they hold only while that procedure lives
// and its list of inputs is unchanged.
struct ProfileInputs {
    const ProcedureInput* distances = nullptr;
    const ProcedureInput* values = nullptr;
};

// The capability's first open list of distances and the list after it, both unfilled.
std::optional<ProfileInputs> profile_inputs(const ValueReaderState& s, const Procedure& p) {
    ProfileInputs out;
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "vector") continue;
        if (!out.distances) {
            // The first vector input settles the matter: if it is already filled or is not about
            // distances, the search ends here and no later list is tried.
            if (s.filled.count(in.symbol) || !has_word(in, {"distance", "distances"})) return std::nullopt;
            out.distances = &in;
        } else {
            // The next vector input is taken whatever its meaning says; inputs of other types
            // between the two are passed over.
            out.values = &in;
            break;
        }
    }
    if (!out.distances || !out.values || s.filled.count(out.values->symbol)) return std::nullopt;
    return out;
}

// A column's heading word names the list: its symbol ("d"), or the start,
// three letters at least, of a word of its meaning ("dist", "elev").
bool heading_names(const Token& t, const ProcedureInput& in) {
    if (t.kind != TokenKind::Word) return false;
    // Tested before the length limit, so that a symbol of one letter can still head its column.
    if (t.lower == uni_lower(in.symbol)) return true;
    if (t.lower.size() < 3) return false;
    std::vector<std::string> own = content_words(in.meaning);
    for (const std::string& w : in.words) {
        std::vector<std::string> more = content_words(w);
        own.insert(own.end(), more.begin(), more.end());
    }
    // rfind from position 0 can match only at the start, which makes this a prefix test: "dist"
    // fits "distance", "tance" does not.
    return std::any_of(own.begin(), own.end(), [&](const std::string& w) { return w.rfind(t.lower, 0) == 0; });
}

// "elev(m)": a heading word, then its length unit in brackets; the token after it.
std::optional<std::size_t> headed_column(const std::vector<Token>& tokens, const TokenMarks& used, std::size_t k,
                                         const ProcedureInput& in, ArrowColumn& column) {
    // A heading takes four tokens, the word, the bracket, the unit and the closing bracket. The
    // bound comes first because the tests after it read as far as k + 3.
    if (k + 3 >= tokens.size() || !heading_names(tokens[k], in) || tokens[k + 1].text != "(" ||
        tokens[k + 3].text != ")") {
        return std::nullopt;
    }
    for (std::size_t i = k; i <= k + 3; ++i) {
        if (used[i]) return std::nullopt;
    }
    const UnitParse u = parse_unit(tokens[k + 2].text);
    if (!u.unit || !is_length(*u.unit)) return std::nullopt;
    column.unit = UnitReading{tokens[k + 2].text, 1, *u.unit};
    // One past the closing bracket: a heading that starts at token 5 returns 9.
    return k + 4;
}

// A length the words give to a height: "10 m high", "a 30 m mast", "eye height 2 m".
bool said_as_height(const std::vector<Token>& tokens, std::size_t k, std::size_t width) {
    if (height_holder_role(tokens, k, width)) return true;
    // Steps over the number and its unit: in "10 m high" with k = 0 and width 1, this is token 2,
    // "high".
    const std::size_t after = k + 1 + width;
    if (after < tokens.size() && one_of(tokens[after].lower, {"high", "tall", "above", "up", "agl", "amsl", "height"})) {
        return true;
    }
    // Looks back over at most four words and stops at anything that is not a word. In "the mast is
    // about 30 m" it passes "about" and "is" and finds "mast" third.
    for (std::size_t j = k, words = 0; j > 0 && words < 4; --j, ++words) {
        const Token& w = tokens[j - 1];
        if (w.kind != TokenKind::Word) break;
        if (one_of(w.lower, {"height", "heights", "high", "tall", "elevation", "altitude", "mast", "tower", "antenna"})) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Tries each token as the start of a double heading and moves on while none fits. Once both
// headings are found the reader commits to them: numbers that fail a check end the search. The
// state is not touched until every check has passed, so a refusal leaves all tokens free for other
// readers.
void read_headed_profile(ValueReaderState& s, const ReaderContext& c) {
    const std::optional<ProfileInputs> inputs = profile_inputs(s, c.procedure);
    if (!inputs) return;
    for (std::size_t t = 0; t < c.tokens.size(); ++t) {
        ArrowColumn from, to;
        const std::optional<std::size_t> second = headed_column(c.tokens, s.used, t, *inputs->distances, from);
        if (!second) continue;
        std::size_t k = *second;
        if (k < c.tokens.size() && c.tokens[k].text == ",") ++k;
        const std::optional<std::size_t> after = headed_column(c.tokens, s.used, k, *inputs->values, to);
        if (!after) continue;
        std::vector<std::size_t> covered;
        for (std::size_t i = t; i < *after; ++i) covered.push_back(i);
        k = *after;
        if (k < c.tokens.size() && c.tokens[k].text == ":") covered.push_back(k++);
        std::vector<double> flat;
        // The run of numbers goes on over commas and semicolons and ends at a claimed token or any
        // other text.
        for (; k < c.tokens.size() && !s.used[k]; ++k) {
            const Token& v = c.tokens[k];
            if (v.kind == TokenKind::Number) {
                flat.push_back(v.value);
            } else if (v.text != "," && v.text != ";") {
                break;
            }
            covered.push_back(k);
        }
        // a trailing separator belongs to the sentence
        if (flat.size() % 2 != 0 || flat.size() < 2 * kShortestProfile) return;
        // Numbers alternate between the columns: 0.0 248 1.5 231 3.0 205 gives distances 0, 1.5, 3
        // and values 248, 231, 205.
        for (std::size_t i = 0; i < flat.size(); i += 2) {
            from.values.push_back(flat[i]);
            to.values.push_back(flat[i + 1]);
        }
        // is_sorted lets equal neighbours through and adjacent_find catches them, so together they
        // demand strictly rising distances: 0, 1.5, 1.5 is refused.
        if (!std::is_sorted(from.values.begin(), from.values.end()) ||
            std::adjacent_find(from.values.begin(), from.values.end()) != from.values.end()) {
            return;
        }
        // The heading flag matters only to a column without a unit, and headed_column has given
        // each of these one.
        std::optional<std::vector<double>> d = column_for(from, *inputs->distances, false);
        std::optional<std::vector<double>> v = column_for(to, *inputs->values, false);
        if (!d || !v) return;
        for (std::size_t i : covered) s.used[i] = TokenUse::Input;
        s.filled.insert_or_assign(inputs->distances->symbol, InputValue::json(numbers_json(*d)));
        s.filled.insert_or_assign(inputs->values->symbol, InputValue::json(numbers_json(*v)));
        s.in_metres.insert(inputs->distances->symbol);
        s.in_metres.insert(inputs->values->symbol);
        return;
    }
}

// Only the first run of arrow pairs is considered, and it ends the search whether or not it can be
// placed.
void read_profile_pairs(ValueReaderState& s, const ReaderContext& c) {
    const std::optional<ProfileInputs> inputs = profile_inputs(s, c.procedure);
    if (!inputs) return;
    const ProcedureInput* distances = inputs->distances;
    const ProcedureInput* values = inputs->values;
    for (std::size_t t = 0; t < c.tokens.size(); ++t) {
        std::optional<ArrowPairs> run = arrow_pairs_at(c.tokens, s.used, t, kShortestProfile);
        if (!run) continue;
        // Claimed before the columns are checked, so that a run which cannot be placed is reported
        // below as a whole and its numbers are not left as free tokens.
        for (std::size_t k : run->covered) s.used[k] = TokenUse::Input;
        const bool other_heading = heading_names_other_length(c.tokens, t);
        std::optional<std::vector<double>> d = column_for(run->from, *distances, other_heading);
        std::optional<std::vector<double>> v = column_for(run->to, *values, other_heading);
        if (!run->one_unit || !d || !v) {
            const std::string unit = run->from.unit ? " " + run->from.unit->unit_text : std::string();
            leave_unplaced(s.candidate, {t, c.tokens[t].text + unit + " -> ...", "profile"});
            return;
        }
        s.filled.insert_or_assign(distances->symbol, InputValue::json(numbers_json(*d)));
        s.filled.insert_or_assign(values->symbol, InputValue::json(numbers_json(*v)));
        // a column written with its unit is in metres now
        if (run->from.unit) s.in_metres.insert(distances->symbol);
        if (run->to.unit) s.in_metres.insert(values->symbol);
        return;
    }
}

namespace {

// "every 100 m", "with 100 m spacing", "100 m apart": the position of the
// spacing's number and its length unit; nothing when no such phrase is
// written or when two are.
std::optional<std::pair<std::size_t, UnitReading>> stated_spacing(const std::vector<Token>& tokens, const TokenMarks& used) {
    auto length_unit = [&](std::size_t k) -> std::optional<UnitReading> {
        std::optional<UnitReading> u = read_unit_tokens(tokens, k);
        // A spacing must be above zero, or all the points would fall on one place; units with an
        // offset are refused because the step is found by multiplying alone.
        if (!u || !is_length(u->parsed) || u->parsed.offset != 0.0 || !(tokens[k].value > 0.0)) return std::nullopt;
        return u;
    };
    const std::vector<std::size_t> found = spacing_numbers(tokens, used, [&](std::size_t k) -> std::size_t {
        const std::optional<UnitReading> u = length_unit(k);
        return u ? u->token_count : 0;
    });
    if (found.size() != 1) return std::nullopt;
    return std::make_pair(found[0], *length_unit(found[0]));
}

// Nothing is returned for an input that is unfilled, not JSON, not an array, or holds an item that
// is not a number. An empty array is different: it gives an empty list.
std::optional<std::vector<double>> filled_numbers(const ValueReaderState& s, const std::string& symbol) {
    const auto held = s.filled.find(symbol);
    if (held == s.filled.end() || held->second.kind() != InputValue::Kind::Json) return std::nullopt;
    const JsonValue& list = held->second.as_json();
    if (list.kind != JsonKind::Array) return std::nullopt;
    std::vector<double> out;
    for (const JsonValue& v : list.items) {
        const std::optional<double> x = json_number_f64(v);
        if (!x) return std::nullopt;
        out.push_back(*x);
    }
    return out;
}

bool spaced_by(const std::vector<double>& d, double step) {
    if (d.size() < 2) return false;
    for (std::size_t i = 1; i < d.size(); ++i) {
        // The tolerance grows with steps above 1: a step of 1500 allows 1.5e-6. Only gaps are
        // compared, so the first distance need not be 0.
        if (std::fabs(d[i] - d[i - 1] - step) > 1e-9 * std::max(1.0, step)) return false;
    }
    return true;
}

}  // namespace

void read_profile_spacing(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* distances = nullptr;
    const ProcedureInput* values = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "vector") continue;
        if (!distances) {
            // Stricter than profile_inputs about the meaning, which must name a profile and
            // metres, but a filled list is no obstacle, since this reader works on lists already
            // placed.
            if (!has_word(in, {"distance", "distances"}) || !has_word(in, {"profile"}) || !in_metres(in)) return;
            distances = &in;
        } else {
            values = &in;
            break;
        }
    }
    if (!distances || !values) return;
    const std::optional<std::pair<std::size_t, UnitReading>> spacing = stated_spacing(c.tokens, s.used);
    if (!spacing) return;
    const auto& [at, unit] = *spacing;
    const double step = c.tokens[at].value * unit.parsed.factor;
    const std::string written = c.tokens[at].text + " " + unit.unit_text;
    std::optional<std::vector<double>> d = filled_numbers(s, distances->symbol);
    std::optional<std::vector<double>> z = filled_numbers(s, values->symbol);
    // With "every 1.5 km: 196, 178, 170" the lone list differs by -18 and -8 where the step is
    // 1500, so it is moved to the values. Emptying d then lets the next branch make 0, 1500, 3000
    // as distances.
    if (d && !z && !spaced_by(*d, step) && s.run_units.empty()) {
        // one list read, of heights at the spaced points: the distances' list took it by its place
        z = std::move(d);
        d.reset();
        s.filled.insert_or_assign(values->symbol, InputValue::json(numbers_json(*z)));
        s.filled.erase(distances->symbol);
        if (s.in_metres.count(distances->symbol)) {
            s.in_metres.erase(distances->symbol);
            s.in_metres.insert(values->symbol);
        }
    }
    if (!d && z && z->size() >= kShortestProfile) {
        std::vector<double> made;
        // Multiplying from the start keeps rounding errors from adding up along a long profile.
        for (std::size_t i = 0; i < z->size(); ++i) made.push_back(step * static_cast<double>(i));
        s.filled.insert_or_assign(distances->symbol, InputValue::json(numbers_json(made)));
        s.in_metres.insert(distances->symbol);
        s.candidate.notes.push_back("the profile's points are " + written + " apart, the first at 0");
        // the spacing made the distances: it is placed, not set aside
        for (std::size_t j = at; j <= at + unit.token_count; ++j) s.used[j] = TokenUse::Input;
        return;
    } else if (!d || !spaced_by(*d, step)) {
        if (d) s.candidate.doubt.push_back("the profile's points are said to be " + written + " apart, and its distances are not");
        // a lone list that is not so spaced may be the heights: the form is better without it than with heights as distances
        if (d && !z) s.filled.erase(distances->symbol);
        return;
    }
    for (std::size_t j = at; j <= at + unit.token_count; ++j) s.used[j] = TokenUse::SetAside;
    leave_unplaced(s.candidate, {at, written, "the profile's spacing", true, true});
}

void set_aside_profile_length(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* distances = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "vector") continue;
        if (has_word(in, {"distance", "distances"})) distances = &in;
        // Only the first vector input is looked at; if it is not the distances, the pointer stays
        // null and nothing is set aside.
        break;
    }
    if (!distances || !in_metres(*distances)) return;
    const auto held = s.filled.find(distances->symbol);
    if (held == s.filled.end() || held->second.kind() != InputValue::Kind::Json) return;
    const JsonValue& list = held->second.as_json();
    if (list.kind != JsonKind::Array || list.items.size() < kShortestProfile) return;
    const std::optional<double> first = json_number_f64(list.items.front());
    const std::optional<double> last = json_number_f64(list.items.back());
    // The span must be positive, as the tolerance below is a fraction of it.
    if (!first || !last || !(*last > *first)) return;
    const double span = *last - *first;
    for (std::size_t k = 0; k < c.tokens.size(); ++k) {
        if (s.used[k] || c.tokens[k].kind != TokenKind::Number) continue;
        const std::optional<UnitReading> u = read_unit_tokens(c.tokens, k);
        if (!u || !is_length(u->parsed) || u->parsed.offset != 0.0) continue;
        const double metres = c.tokens[k].value * u->parsed.factor;
        // A stated 9 km is 9000 and matches distances from 0 to 9000 within 9e-6. A length worded
        // as a height is left alone even when it equals the span.
        if (std::fabs(metres - span) > 1e-9 * span || said_as_height(c.tokens, k, u->token_count)) continue;
        for (std::size_t j = k; j <= k + u->token_count; ++j) s.used[j] = TokenUse::SetAside;
        leave_unplaced(s.candidate, {k, c.tokens[k].text + " " + u->unit_text, "the profile's length", true, true});
        return;
    }
}

}  // namespace qv

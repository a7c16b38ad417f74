// Numbers stated in running text ("a bandwidth of 2 km", "45 % slope"),
// placed on the number inputs by unit and by the words around them.
#include <cmath>
#include <limits>

#include "qv-engine/src/ask/value_context.hpp"
#include "qv-engine/src/ask/value_reader_state.hpp"

namespace qv {

namespace {

constexpr float kNumberMargin = 1.5f;

// One number of the question that may become a value. Its index in the collected vector is its row
// in the score matrix, and position leads back to its token.
struct StatedNumber {
    std::size_t position = 0;
    bool percent = false;
    std::optional<UnitReading> unit;
    std::vector<ContextWord> context;
};

// Infinity is not whole either: infinity minus infinity is NaN, which does not equal zero.
bool is_whole(double x) { return !std::isnan(x) && x - std::trunc(x) == 0.0; }

// Words whose whole number names a thing rather than stating a value.
bool names_by_number(std::string_view word) {
    return word == "band" || word == "landsat" || word == "sentinel";
}

// Casting a double outside the integer's range is undefined, so the ends are clamped first. The
// upper test uses >= because 2^63 is exact as a double but one more than the largest int64. The
// fraction is cut toward zero, 2.9 to 2, and NaN gives 0.
std::int64_t saturating_integer(double x) {
    if (std::isnan(x)) return 0;
    double t = std::trunc(x);
    if (t >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (t < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(t);
}

// A number with no unit at all counts as dimensionless.
bool unit_is_dimensionless(const std::optional<UnitReading>& u) { return !u || is_dimensionless(u->parsed.dim); }

// "61.2°" states decimal degrees for an input that takes them as a plain number.
bool degrees_for_plain_number(const StatedNumber& n, const ProcedureInput& in) {
    if (!n.unit) return false;
    const std::string u = lower_text(n.unit->unit_text);
    // Covers the degree sign and the ordinal mark U+00BA, which looks like it. The unit alone is
    // not enough: the input's meaning must also mention degrees.
    if (u != "\u00b0" && u != "\u00ba" && u != "deg" && u != "degree" && u != "degrees") return false;
    return lower_text(in.meaning).find("degree") != std::string::npos;
}

// An input whose kind has a dimension needs a stated unit of that dimension, so a bare "2" never
// fits it. Other inputs refuse units with a dimension, apart from the degree case. An integer
// input also refuses fractions and percentages.
bool fits(const StatedNumber& n, double value, const ProcedureInput& in, const ModelPack& pack) {
    const Dimension* dim = kind_dimension(pack, in.kind);
    bool unit_ok = dim ? (n.unit && dimension_eq(n.unit->parsed.dim, *dim))
                       : unit_is_dimensionless(n.unit) || degrees_for_plain_number(n, in);
    if (!unit_ok) return false;
    if (in.type == "integer") return is_whole(value) && !n.percent;
    return true;
}

WordSet output_words(const ProcedureOutput& out) {
    WordSet set;
    insert_content_words(set, out.meaning);
    // The symbol is split at underscores and normalised the way content_words does it, so
    // "flow_rates" adds "flow" and "rate", which can then match words of the question.
    for (const std::string& piece : split_text(lower_text(out.symbol), '_')) {
        if (!piece.empty()) set.insert(normalize_word(piece));
    }
    return set;
}

// Words of a single character are ignored, and an empty meaning counts as true.
bool meaning_is_only_dataset_words(const ProcedureInput& in) {
    for (const std::string& w : content_words(in.meaning)) {
        if (!is_dataset_word(w) && code_point_count(w) >= 2) return false;
    }
    return true;
}

// The parts of an angle written with degree, minute and second marks
// ("40°26'46\"", "45° 30'"): 1, 2, 3 for the number of each part of such a
// value of two or more parts, 0 for every other token.
enum DmsPart : unsigned char { NotDms = 0, DmsDegrees = 1, DmsMinutes = 2, DmsSeconds = 3 };

bool is_degree_mark(std::string_view t) { return t == "\u00b0" || t == "\u00ba"; }
bool is_minute_mark(std::string_view t) { return t == "'" || t == "\u2032"; }
bool is_second_mark(std::string_view t) { return t == "\"" || t == "\u2033" || t == "\u201d" || t == "''"; }

// Looks ahead from each number that carries a degree mark, and labels the parts only when minutes
// or seconds follow. A lone "61.2°" keeps the label NotDms and is read later as an ordinary number
// with a unit.
std::vector<DmsPart> dms_parts(const std::vector<Token>& tokens) {
    std::vector<DmsPart> parts(tokens.size(), NotDms);
    // Returns how many tokens the number and its mark take, or 0 without such a mark, so that
    // adding the result to t gives the place where the next part would start.
    auto marked = [&](std::size_t t, bool (*mark)(std::string_view)) {
        if (t + 1 >= tokens.size() || tokens[t].kind != TokenKind::Number) return std::size_t{0};
        if (mark(tokens[t + 1].text)) return std::size_t{2};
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
        // Seconds may follow the degrees directly, as in 45°30". For 40°26'46" the parts sit at t,
        // t + 2 and t + 4 and are labelled 1, 2 and 3.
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
    // Indexed by DmsPart, so the order must follow the enum. The words are singular because
    // normalize_word turns an input named "minutes" into "minute".
    static constexpr std::string_view kPartWords[] = {"", "degree", "minute", "second"};
    for (std::size_t t = 0; t < parts.size(); ++t) {
        if (parts[t] == NotDms || s.used[t]) continue;
        const ProcedureInput* target = nullptr;
        // Fetched anew for each part, so an input filled by one angle is not overwritten by a
        // second angle in the same question. The parts of that second angle count as unread.
        for (const ProcedureInput* in : unfilled_number_inputs(c.procedure, s.filled)) {
            if (normalize_word(lower_text(in->symbol)) == kPartWords[parts[t]]) target = in;
        }
        double value = c.tokens[t].value;
        bool ok = target && !kind_dimension(c.pack, target->kind) && (target->type != "integer" || is_whole(value));
        if (!ok) {
            s.candidate.unread += 1;
            continue;
        }
        s.filled.insert_or_assign(target->symbol, target->type == "integer"
                                                      ? InputValue::integer(saturating_integer(value))
                                                      : InputValue::real(value));
    }
}

}  // namespace

// Angles in marks are placed first; the other free numbers are then collected, scored against the
// unfilled inputs, assigned and written to s.filled. Numbers claimed in s.used are skipped, so
// lists have to be collected before this runs, or their members would be read as single values.
void place_stated_numbers(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    std::vector<DmsPart> parts = dms_parts(tokens);
    place_dms_parts(s, c, parts);
    std::vector<StatedNumber> numbers;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind != TokenKind::Number || s.used[t] || parts[t] != NotDms) continue;
        // An exponent, such as the 2 in "x^2", belongs to an expression and is no value. It is not
        // counted as unread.
        if (t > 0 && tokens[t - 1].text == "^") continue;
        if (t > 0 && names_by_number(tokens[t - 1].lower) && is_whole(tokens[t].value)) {
            s.used[t] = true;  // "band 4", "Landsat 8": part of a name, no value
            continue;
        }
        StatedNumber n;
        n.position = t;
        n.percent = t + 1 < tokens.size() && tokens[t + 1].text == "%";
        n.unit = read_value_unit(c.index, tokens, t);
        // Number of tokens after the number that belong to it. A percent sign takes precedence
        // over a unit.
        std::size_t width = n.percent ? 1 : (n.unit ? n.unit->token_count : 0);
        n.context = value_context_words(tokens, t, width, &c.index.input_symbols);
        numbers.push_back(std::move(n));
    }
    // Must follow place_dms_parts, so that inputs filled from an angle are no longer on offer.
    // Entries of words share their index with inputs, and that index is the column in the matrix.
    std::vector<const ProcedureInput*> inputs = unfilled_number_inputs(c.procedure, s.filled);
    std::vector<WordSet> words;
    for (const ProcedureInput* in : inputs) words.push_back(input_words(*in));

    ScoreMatrix m(numbers.size(), std::vector<float>(inputs.size(), 0.0f));
    for (std::size_t r = 0; r < numbers.size(); ++r) {
        double value = tokens[numbers[r].position].value;
        for (std::size_t col = 0; col < inputs.size(); ++col) {
            // A pair that does not fit keeps its zero. The fallback below reads a row of zeros as
            // a number that matched no input by its words.
            if (fits(numbers[r], value, *inputs[col], c.pack)) {
                m[r][col] = context_score(numbers[r].context, words[col], &c.index);
            }
        }
    }
    ScoreAssignment a = assign_by_scores(m, kNumberMargin);

    // A lone number goes to the one required input left when nothing in the
    // question speaks against it.
    if (a.rows_left.size() == 1) {
        std::size_t r = a.rows_left[0];
        std::size_t required_left = 0, col = 0;
        for (std::size_t cl : a.columns_left) {
            if (inputs[cl]->required) {
                ++required_left;
                col = cl;
            }
        }
        // A positive score anywhere in the row means that the words pointed to some input, so
        // guessing by elimination is ruled out.
        bool row_zero = true;
        for (float x : m[r]) row_zero = row_zero && x == 0.0f;
        if (required_left == 1 && row_zero) {
            const ProcedureInput& in = *inputs[col];
            const StatedNumber& n = numbers[r];
            double value = tokens[n.position].value;
            // Stricter than fits: kinds with a dimension are refused, and so is a degree unit that
            // is not dimensionless. An input whose meaning has more specific words must be matched
            // by those words instead.
            bool ok = !kind_dimension(c.pack, in.kind) && (in.type != "integer" || is_whole(value)) &&
                      unit_is_dimensionless(n.unit) &&
                      meaning_is_only_dataset_words(in);
            for (const ProcedureOutput& out : c.procedure.outputs) {
                if (!ok) break;
                WordSet ow;
                insert_content_words(ow, out.meaning);
                // Context that shares words with an output's meaning suggests a stated result
                // rather than an input.
                if (context_score(n.context, ow, &c.index) > 0.0f) ok = false;
            }
            if (ok) {
                // Joins the regular pairs, so it passes through the doubt check and the conversion
                // below. Clearing rows_left keeps it out of the unread count.
                a.pairs.emplace_back(r, col);
                a.rows_left.clear();
            }
        }
    }
    s.candidate.unread += a.rows_left.size();

    for (auto [r, col] : a.pairs) {
        const StatedNumber& n = numbers[r];
        float own = context_score(n.context, words[col], &c.index);
        for (const ProcedureOutput& out : c.procedure.outputs) {
            // Only a strictly higher score for an output raises the doubt; a tie favours the
            // input. The value is still written below, and the break limits this to one doubt per
            // number.
            if (context_score(n.context, output_words(out), &c.index) > own) {
                s.candidate.doubt.push_back("the words before " + tokens[n.position].text + " describe a result, not " +
                                            inputs[col]->symbol);
                break;
            }
        }
    }
    for (auto [r, col] : a.pairs) {
        const StatedNumber& n = numbers[r];
        const ProcedureInput& in = *inputs[col];
        const Token& tok = tokens[n.position];
        InputValue value = InputValue::real(tok.value);
        if (kind_dimension(c.pack, in.kind)) {
            // Stored as text with its unit, as in "2 km". Reading n.unit here relies on fits
            // having demanded a unit for such kinds and on the fallback refusing them.
            value = InputValue::text(tok.text + " " + n.unit->unit_text);
        } else if (n.percent && lower_text(in.meaning).find("percent") == std::string::npos) {
            // "45 %" becomes 0.45, unless the input's meaning says that it is counted in percent,
            // in which case 45 is kept.
            value = InputValue::real(tok.value / 100.0);
        } else if (in.type == "integer") {
            value = InputValue::integer(saturating_integer(tok.value));
        }
        s.filled.insert_or_assign(in.symbol, std::move(value));
    }
}

}  // namespace qv

// Numbers stated in running text ("a bandwidth of 2 km", "45 % slope"),
// placed on the number inputs by unit and by the words around them.
#include <cmath>
#include <limits>

#include "qv-engine/src/ask/value_context.hpp"
#include "qv-engine/src/ask/value_reader_state.hpp"

namespace qv {

namespace {

constexpr float kNumberMargin = 1.5f;

struct StatedNumber {
    std::size_t position = 0;
    bool percent = false;
    std::optional<UnitReading> unit;
    std::vector<ContextWord> context;
};

bool is_whole(double x) { return !std::isnan(x) && x - std::trunc(x) == 0.0; }

std::int64_t saturating_integer(double x) {
    if (std::isnan(x)) return 0;
    double t = std::trunc(x);
    if (t >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (t < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(t);
}

bool unit_is_dimensionless(const std::optional<UnitReading>& u) { return !u || is_dimensionless(u->parsed.dim); }

bool fits(const StatedNumber& n, double value, const ProcedureInput& in, const ModelPack& pack) {
    const Dimension* dim = kind_dimension(pack, in.kind);
    bool unit_ok = dim ? (n.unit && dimension_eq(n.unit->parsed.dim, *dim)) : unit_is_dimensionless(n.unit);
    if (!unit_ok) return false;
    if (in.type == "integer") return is_whole(value) && !n.percent;
    return true;
}

WordSet output_words(const ProcedureOutput& out) {
    WordSet set;
    insert_content_words(set, out.meaning);
    for (const std::string& piece : split_text(lower_text(out.symbol), '_')) {
        if (!piece.empty()) set.insert(normalize_word(piece));
    }
    return set;
}

bool meaning_is_only_dataset_words(const ProcedureInput& in) {
    for (const std::string& w : content_words(in.meaning)) {
        if (!is_dataset_word(w) && code_point_count(w) >= 2) return false;
    }
    return true;
}

}  // namespace

void place_stated_numbers(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& tokens = c.tokens;
    std::vector<StatedNumber> numbers;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind != TokenKind::Number || s.used[t]) continue;
        if (t > 0 && tokens[t - 1].text == "^") continue;
        StatedNumber n;
        n.position = t;
        n.percent = t + 1 < tokens.size() && tokens[t + 1].text == "%";
        n.unit = read_unit_tokens(tokens, t);
        std::size_t width = n.percent ? 1 : (n.unit ? n.unit->token_count : 0);
        n.context = value_context_words(tokens, t, width);
        numbers.push_back(std::move(n));
    }
    std::vector<const ProcedureInput*> inputs = unfilled_number_inputs(c.procedure, s.filled);
    std::vector<WordSet> words;
    for (const ProcedureInput* in : inputs) words.push_back(input_words(*in));

    ScoreMatrix m(numbers.size(), std::vector<float>(inputs.size(), 0.0f));
    for (std::size_t r = 0; r < numbers.size(); ++r) {
        double value = tokens[numbers[r].position].value;
        for (std::size_t col = 0; col < inputs.size(); ++col) {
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
        bool row_zero = true;
        for (float x : m[r]) row_zero = row_zero && x == 0.0f;
        if (required_left == 1 && row_zero) {
            const ProcedureInput& in = *inputs[col];
            const StatedNumber& n = numbers[r];
            double value = tokens[n.position].value;
            bool ok = !kind_dimension(c.pack, in.kind) && (in.type != "integer" || is_whole(value)) &&
                      unit_is_dimensionless(read_unit_tokens(tokens, n.position)) &&
                      meaning_is_only_dataset_words(in);
            for (const ProcedureOutput& out : c.procedure.outputs) {
                if (!ok) break;
                WordSet ow;
                insert_content_words(ow, out.meaning);
                if (context_score(n.context, ow, &c.index) > 0.0f) ok = false;
            }
            if (ok) {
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
            value = InputValue::text(tok.text + " " + n.unit->unit_text);
        } else if (n.percent && lower_text(in.meaning).find("percent") == std::string::npos) {
            value = InputValue::real(tok.value / 100.0);
        } else if (in.type == "integer") {
            value = InputValue::integer(saturating_integer(tok.value));
        }
        s.filled.insert_or_assign(in.symbol, std::move(value));
    }
}

}  // namespace qv

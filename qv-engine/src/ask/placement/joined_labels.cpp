#include "qv-engine/src/ask/placement/joined_labels.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/projected_points.hpp"
#include "qv-engine/src/text/unicode.hpp"

namespace qv {

namespace {

constexpr std::size_t kLongestHalf = 3;

bool is_joiner(const Token& t) { return t.lower == "and" || t.text == "/" || t.text == "&"; }

// Words a joined label puts between itself and its value: "of 0", "are both 0", ": 0".
bool is_filler(const Token& t) {
    return t.text == "=" || t.text == ":" || t.lower == "of" || t.lower == "both" || t.lower == "are" ||
           t.lower == "each" || t.lower == "is" || t.lower == "at";
}

// The open input whose meaning begins with `words`, when only one does.
const ProcedureInput* input_headed(const ValueReaderState& s, const Procedure& p, const std::vector<std::string>& words) {
    if (words.empty()) return nullptr;
    const ProcedureInput* only = nullptr;
    for (const ProcedureInput& in : p.inputs) {
        if (in.type != "number" || s.filled.count(in.symbol)) continue;
        const std::vector<std::string> head = content_words(reader_text(in));
        if (head.size() < words.size() || !std::equal(words.begin(), words.end(), head.begin())) continue;
        if (only) return nullptr;
        only = &in;
    }
    return only;
}

// The second half as the input it names: with the first half's leading words
// it leaves out ("northing" after "false easting"), longest first, or alone.
const ProcedureInput* second_input(const ValueReaderState& s, const Procedure& p, const std::vector<std::string>& first,
                                   const std::vector<std::string>& second) {
    for (std::size_t shared = first.size() - 1; shared >= 1; --shared) {
        std::vector<std::string> words(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(shared));
        words.insert(words.end(), second.begin(), second.end());
        if (const ProcedureInput* in = input_headed(s, p, words)) return in;
    }
    return input_headed(s, p, second);
}

// The content words of a half, read backwards from `end` (exclusive) to a
// token that is no word; `begin` is set to the half's first token.
std::vector<std::string> half_before(const std::vector<Token>& t, std::size_t end, std::size_t& begin) {
    std::vector<std::string> words;
    std::size_t k = end;
    while (k > 0 && words.size() < kLongestHalf && t[k - 1].kind == TokenKind::Word && !is_joiner(t[k - 1]) &&
           !is_stop_word(t[k - 1].lower)) {
        --k;
        words.insert(words.begin(), normalize_word(t[k].lower));
    }
    begin = k;
    return words;
}

bool fits_value(const ModelPack& pack, const ProcedureInput& in, const std::optional<UnitReading>& unit) {
    const Dimension* dim = kind_dimension(pack, in.kind);
    if (!dim) return !unit || is_dimensionless(unit->parsed.dim);
    if (unit) return dimension_eq(unit->parsed.dim, *dim);
    return takes_grid_metres(pack, in);
}

InputValue value_for(const ModelPack& pack, const ProcedureInput& in, const Token& number,
                     const std::optional<UnitReading>& unit) {
    if (kind_dimension(pack, in.kind)) return InputValue::text(number.text + " " + (unit ? unit->unit_text : "m"));
    return InputValue::real(number.value);
}

// The second value of "A and B V1 and V2", "A/B V1 / V2", "A and B V1, V2":
// its position, or none when one value follows the label.
std::optional<std::size_t> second_value(const std::vector<Token>& t, std::size_t after_first) {
    std::size_t k = after_first;
    if (k < t.size() && (t[k].text == "," || t[k].lower == "and" || t[k].text == "/" || t[k].text == "&")) ++k;
    if (k < t.size() && t[k].kind == TokenKind::Number) return k;
    return std::nullopt;
}

}  // namespace

void read_joined_labels(ValueReaderState& s, const ReaderContext& c) {
    const std::vector<Token>& t = c.tokens;
    for (std::size_t v = 0; v < t.size(); ++v) {
        if (t[v].kind != TokenKind::Number || s.used[v]) continue;
        std::size_t label_end = v;
        bool after_of = false;  // "x and y of 47.07, 15.44": what is asked of a point, unless a unit says values
        while (label_end > 0 && is_filler(t[label_end - 1])) {
            --label_end;
            if (t[label_end].lower == "of") after_of = true;
        }
        std::size_t second_begin = 0, first_begin = 0;
        const std::vector<std::string> second = half_before(t, label_end, second_begin);
        if (second.empty() || second_begin == 0 || !is_joiner(t[second_begin - 1])) continue;
        const std::vector<std::string> first = half_before(t, second_begin - 1, first_begin);
        if (first.empty()) continue;
        const ProcedureInput* a = input_headed(s, c.procedure, first);
        const ProcedureInput* b = a ? second_input(s, c.procedure, first, second) : nullptr;
        if (!a || !b || a == b || a->kind != b->kind) continue;
        // one value for both, or one each in the order the label names them;
        // a unit after the second belongs to the first too ("700000 / 6600000 m")
        std::optional<UnitReading> unit_a = read_unit_tokens(t, v);
        const std::size_t after_a = v + 1 + (unit_a ? unit_a->token_count : 0);
        const std::optional<std::size_t> w = second_value(t, after_a);
        if (w && s.used[*w]) continue;
        const std::optional<UnitReading> unit_b = w ? read_unit_tokens(t, *w) : unit_a;
        if (w && !unit_a) unit_a = unit_b;
        const std::size_t last = w ? *w : v;
        const std::size_t end = w ? *w + 1 + (unit_b ? unit_b->token_count : 0) : after_a;
        // a third value makes the run a list, not the label's values
        if (w && second_value(t, end)) continue;
        if (!fits_value(c.pack, *a, unit_a) || !fits_value(c.pack, *b, unit_b)) continue;
        if (after_of && !unit_a && !unit_b) continue;
        // one value for both is the only value after the label: "47.07; 15.44" is a run
        if (!w && after_a + 1 < t.size() && t[after_a].text == ";" && t[after_a + 1].kind == TokenKind::Number) continue;
        s.filled.insert_or_assign(a->symbol, value_for(c.pack, *a, t[v], unit_a));
        s.filled.insert_or_assign(b->symbol, value_for(c.pack, *b, t[last], unit_b));
        for (std::size_t k = first_begin; k < end; ++k) s.used[k] = TokenUse::Input;
    }
}

}  // namespace qv

#include "qv-engine/src/ask/placement/profile_pairs.hpp"

#include <algorithm>
#include <cmath>

#include "qv-engine/src/ask/notation/arrow_pairs.hpp"
#include "qv-engine/src/ask/placement/pasted_placement.hpp"

namespace qv {

namespace {

constexpr std::size_t kShortestProfile = 3;
// how far before the pairs a heading may give their unit ("(distance in km -> height in m)")
constexpr std::size_t kHeadingTokens = 30;

bool has_word(const ProcedureInput& in, std::initializer_list<std::string_view> words) {
    const std::vector<std::string> own = content_words(in.meaning);
    return std::any_of(own.begin(), own.end(), [&](const std::string& w) {
        return std::find(words.begin(), words.end(), w) != words.end();
    });
}

bool in_metres(const ProcedureInput& in) { return has_word(in, {"metre", "metres", "meter", "meters"}); }

bool in_any_unit(const ProcedureInput& in) { return in.meaning.find("any unit") != std::string::npos; }

bool is_length(const ParsedUnit& u) {
    static const std::optional<ParsedUnit> metre = parse_unit("m").unit;
    return metre && dimension_eq(u.dim, metre->dim);
}

// A length unit other than the metre written in the heading of the pairs
// ("in km", "(ft)"): bare values of a list in metres would then be read wrong.
bool heading_names_other_length(const std::vector<Token>& tokens, std::size_t first) {
    const std::size_t from = first > kHeadingTokens ? first - kHeadingTokens : 0;
    for (std::size_t k = from; k < first; ++k) {
        if (tokens[k].kind != TokenKind::Word || k == 0) continue;
        if (tokens[k - 1].lower != "in" && tokens[k - 1].text != "(") continue;
        const UnitParse u = parse_unit(tokens[k].text);
        if (u.unit && is_length(*u.unit) && u.unit->factor != 1.0) return true;
    }
    return false;
}

// A column as the list input takes it; nothing when its unit cannot be read so.
std::optional<std::vector<double>> column_for(const ArrowColumn& column, const ProcedureInput& in, bool other_heading) {
    if (in_any_unit(in)) return column.values;
    if (!column.unit) {
        if (in_metres(in) && other_heading) return std::nullopt;
        return column.values;
    }
    if (!in_metres(in) || !is_length(column.unit->parsed) || column.unit->parsed.offset != 0.0) return std::nullopt;
    std::vector<double> out;
    for (double v : column.values) out.push_back(v * column.unit->parsed.factor);
    return out;
}

}  // namespace

void read_profile_pairs(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* distances = nullptr;
    const ProcedureInput* values = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (in.type != "vector") continue;
        if (!distances) {
            if (s.filled.count(in.symbol) || !has_word(in, {"distance", "distances"})) return;
            distances = &in;
        } else {
            values = &in;
            break;
        }
    }
    if (!distances || !values || s.filled.count(values->symbol)) return;
    for (std::size_t t = 0; t < c.tokens.size(); ++t) {
        std::optional<ArrowPairs> run = arrow_pairs_at(c.tokens, s.used, t, kShortestProfile);
        if (!run) continue;
        for (std::size_t k : run->covered) s.used[k] = true;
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
        return;
    }
}

}  // namespace qv

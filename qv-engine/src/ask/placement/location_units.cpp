/*
 * Rescales a placed location into the unit of the sample coordinates. The two location inputs are
 * found by the wording of their meanings, their held values are searched for among the question's
 * tokens to learn which length unit was written beside them, and that unit is compared with the
 * one said for the coordinates. The outcome is a conversion of both values, a doubt on the
 * reading, or no change. The search compares numbers exactly, so this must run while s.filled
 * still holds the values as written.
 */
#include "qv-engine/src/ask/placement/location_units.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "qv-engine/src/ask/notation/text_values.hpp"
#include "qv-engine/src/ask/placement/coordinate_unit_check.hpp"
#include "qv-engine/src/ask/placement/coordinate_units.hpp"

namespace qv {

namespace {

bool is_location_input(const ProcedureInput& in) {
    return in.type == "number" && std::string_view(in.meaning).ends_with(" of the location");
}

struct WrittenUnit {
    std::string unit;  // as written ("m", "km")
    double factor = 0.0;
};

// The length unit written with the location: after its pair ("(3500, 2200)
// m") or after its numbers ("x = 2000 m"). Nothing when it is written
// without one; a factor of 0 when its numbers carry two units.
std::optional<WrittenUnit> location_unit(const std::vector<Token>& tokens, double x, double y) {
    std::optional<WrittenUnit> found;
    auto take = [&](const std::string& unit, double factor) {
        // Once two different factors are seen the stored factor becomes 0, and it stays 0 because
        // any later unit differs from it too. The relative tolerance lets two spellings of one
        // unit agree.
        if (found && std::fabs(found->factor - factor) > 1e-12 * factor) found->factor = 0.0;
        else if (!found) found = WrittenUnit{unit, factor};
    };
    for (std::size_t t = 0; t + 1 < tokens.size(); ++t) {
        const Token& tok = tokens[t];
        if (tok.kind == TokenKind::List) {
            const std::optional<std::pair<double, double>> pair = two_number_list(tok);
            const Token& after = tokens[t + 1];
            // The pair must hold x and y in that order; a list with the same numbers swapped is
            // another point.
            if (!pair || pair->first != x || pair->second != y || after.kind != TokenKind::Word) continue;
            if (const std::optional<double> f = bare_length_factor(after.lower)) take(after.lower, *f);
        } else if (tok.kind == TokenKind::Number && (tok.value == x || tok.value == y)) {
            const std::optional<UnitReading> u = read_unit_tokens(tokens, t);
            // A unit of more than one token, such as a speed, is no plain length and says nothing
            // about the location.
            if (!u || u->token_count != 1) continue;
            if (const std::optional<double> f = bare_length_factor(tokens[t + 1].lower)) take(tokens[t + 1].lower, *f);
        }
    }
    return found;
}

}  // namespace

void convert_location_units(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* px = nullptr;
    const ProcedureInput* py = nullptr;
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (!is_location_input(in) || !s.filled.count(in.symbol)) continue;
        (in.meaning.starts_with("x ") ? px : py) = &in;
    }
    // Both coordinates must be filled, since converting one alone would move the point.
    if (!px || !py) return;
    const std::optional<double> x = held_number(s.filled.at(px->symbol));
    const std::optional<double> y = held_number(s.filled.at(py->symbol));
    if (!x || !y) return;
    const std::optional<WrittenUnit> written = location_unit(c.tokens, *x, *y);
    if (!written) return;
    if (written->factor == 0.0) {
        s.candidate.doubt.push_back(px->symbol + " and " + py->symbol + " are written in two units");
        return;
    }
    const std::optional<double> coordinates = said_coordinate_unit(c.tokens);
    if (!coordinates) {
        // A factor of 1 is the metre, which is also what coordinates without a stated unit are
        // taken to be in.
        if (written->factor == 1.0) return;
        s.candidate.doubt.push_back(px->symbol + " and " + py->symbol + " are written in " + written->unit +
                                    ", but the question does not say the coordinates' unit");
        return;
    }
    if (written->factor == *coordinates) return;
    // Goes through metres: 3500 m with coordinates in km gives 3500 * 1 / 1000 = 3.5.
    s.filled.insert_or_assign(px->symbol, InputValue::real(*x * written->factor / *coordinates));
    s.filled.insert_or_assign(py->symbol, InputValue::real(*y * written->factor / *coordinates));
}

}  // namespace qv

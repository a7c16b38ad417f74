/*
 * Turns each set-aside claim into a number with a tolerance, then looks for the answer value whose
 * name equals the symbol after the "claimed " prefix of its kind. A claim that cannot be read, or
 * has no numeric answer to meet, yields no sentence.
 */
#include "qv-engine/src/ask/choosing/claim_checks.hpp"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/units/units.hpp"

namespace qv {

namespace {

constexpr std::string_view kClaimed = "claimed ";
constexpr unsigned kShownDigits = 6;

// The claim's value in the SI unit of the result, and half a unit of its last
// written digit: "4" agrees with 4.3, "4.0" does not.
std::optional<std::pair<double, double>> claim_value(const std::string& text) {
    char* end = nullptr;
    const double x = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(x)) return std::nullopt;
    const std::string_view number(text.c_str(), static_cast<std::size_t>(end - text.c_str()));
    const std::size_t point = number.find('.');
    std::size_t decimals = 0;
    if (point != std::string_view::npos) decimals = number.size() - point - 1;
    // With no decimals the tolerance is 0.5, so "4" takes in 4.3 (off by 0.3); "4.0" has one
    // decimal, tolerance 0.05, and does not.
    double half = 0.5 * std::pow(10.0, -static_cast<double>(decimals));
    std::string_view unit(end);
    while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
    if (unit.empty()) return std::make_pair(x, half);
    const UnitParse parsed = parse_unit(unit);
    // A unit with an offset is refused, since the line below only scales by the factor.
    if (!parsed || parsed.unit->offset != 0.0) return std::nullopt;
    // Value and tolerance scale together: "4 km" becomes 4000 with tolerance 500.
    return std::make_pair(x * parsed.unit->factor, half * std::abs(parsed.unit->factor));
}

}  // namespace

std::vector<std::string> compare_claims(const std::vector<LeftoverValue>& left_over, const std::vector<AnswerValue>& values) {
    std::vector<std::string> out;
    for (const LeftoverValue& v : left_over) {
        if (!v.set_aside || !v.kind.starts_with(kClaimed)) continue;
        const std::string symbol = v.kind.substr(kClaimed.size());
        const std::optional<std::pair<double, double>> claim = claim_value(v.text);
        if (!claim) continue;
        for (const AnswerValue& a : values) {
            if (a.name != symbol) continue;
            const std::optional<double> got = json_number_f64(a.value);
            // A matching name without a finite number ends the search for this claim.
            if (!got || !std::isfinite(*got)) break;
            // The full value is compared, not the six digits shown; a difference equal to the
            // tolerance still agrees.
            const bool agrees = std::abs(*got - claim->first) <= claim->second;
            const std::string shown = format_significant(*got, kShownDigits) + (a.unit.empty() ? "" : " " + a.unit);
            out.push_back("the claimed " + symbol + " = " + v.text + (agrees ? " agrees with" : " differs from") +
                          " the answer's " + shown);
            break;
        }
    }
    return out;
}

}  // namespace qv

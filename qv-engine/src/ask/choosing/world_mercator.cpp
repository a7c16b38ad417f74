#include "qv-engine/src/ask/choosing/world_mercator.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "qv-engine/src/ask/notation/function_calls.hpp"
#include "qv-engine/src/ask/notation/pasted_calls.hpp"

namespace qv {

namespace {

// Words that speak of a parameter the standard form fixes: a question that
// writes one of them means a value of its own, read or not.
constexpr std::array<std::string_view, 5> kMeridianWords = {"meridian", "central", "origin", "lon0", "lon_0"};
constexpr std::array<std::string_view, 6> kTrueScaleWords = {"parallel", "parallels", "standard",
                                                             "true",     "secant",    "lat_ts"};

template <std::size_t N>
bool writes_any(const std::vector<Token>& tokens, const std::array<std::string_view, N>& words) {
    return std::any_of(tokens.begin(), tokens.end(), [&](const Token& t) {
        return t.kind == TokenKind::Word && std::find(words.begin(), words.end(), t.lower) != words.end();
    });
}

}  // namespace

void assume_world_mercator(ValueReaderState& s, const ReaderContext& c) {
    const ProcedureInput* lon0 = input_with_symbol(c.procedure, "lon0");
    const ProcedureInput* lat_ts = input_with_symbol(c.procedure, "lat_ts");
    if (!lon0 || !lat_ts || c.procedure.name.find("Mercator") == std::string::npos) return;
    // every other input but the ellipsoid is read: the question is about a point, not a definition
    for (const ProcedureInput& in : c.procedure.inputs) {
        if (&in == lon0 || &in == lat_ts || in.symbol == "ellipsoid") continue;
        if (in.required && !s.filled.count(in.symbol)) return;
    }
    constexpr std::array<std::string_view, 1> kMercator = {"mercator"};
    if (!writes_any(c.tokens, kMercator) || uses_proj_parameters(c.tokens)) return;
    // a function of someone's code named "mercator" may be any Mercator (often the sphere's)
    if (!keyword_calls(c.text).empty()) return;
    const bool meridian_said = writes_any(c.tokens, kMeridianWords);
    const bool true_scale_said = writes_any(c.tokens, kTrueScaleWords);
    for (const ProcedureInput* in : {lon0, lat_ts}) {
        if (s.filled.count(in->symbol) || (in == lon0 ? meridian_said : true_scale_said)) continue;
        s.filled.insert_or_assign(in->symbol, InputValue::real(0.0));
        s.candidate.assumed.push_back(
            {in->symbol, "0",
             in->meaning + " = 0, as in the standard (World) Mercator projection, since the question gives none"});
    }
}

}  // namespace qv

#include "qv-engine/src/ask/choosing/proj_defaults.hpp"

#include <string>
#include <string_view>

#include "qv-engine/src/ask/notation/pasted_calls.hpp"

namespace qv {

namespace {

struct ProjDefault {
    std::string_view symbol;     // the capability's input
    std::string_view parameter;  // PROJ's name of it
    std::string_view value;      // as the input takes it
};

constexpr ProjDefault kDefaults[] = {
    {"lat0", "lat_0", "0"}, {"lon0", "lon_0", "0"}, {"lat_ts", "lat_ts", "0"},
    {"FE", "x_0", "0 m"},   {"FN", "y_0", "0 m"},   {"k0", "k_0", "1"},
};

}  // namespace

void assume_proj_defaults(ValueReaderState& s, const ReaderContext& c) {
    // a parameter written by PROJ's name ("lat_0", "x_0", "ellps") says the definition is PROJ's
    if (!uses_proj_parameters(c.tokens)) return;
    for (const ProjDefault& d : kDefaults) {
        const ProcedureInput* in = input_with_symbol(c.procedure, d.symbol);
        // an optional input keeps the capability's own default
        if (!in || !in->required || s.filled.count(in->symbol)) continue;
        // the parameter written anywhere but not read is no default to take
        if (c.text.find(d.parameter) != std::string_view::npos) continue;
        const bool length = d.value.ends_with(" m");
        s.filled.insert_or_assign(in->symbol, length ? InputValue::text(std::string(d.value))
                                                     : InputValue::real(std::stod(std::string(d.value))));
        s.candidate.assumed.push_back({in->symbol, std::string(d.value),
                                       in->symbol + " = " + std::string(d.value) + ", PROJ's value of +" +
                                           std::string(d.parameter) + ", which the definition leaves out"});
    }
}

}  // namespace qv

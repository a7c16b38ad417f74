// Reading the outputs of an ask reply in the question tests, and judging
// them against a row of reference values.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/units/units.hpp"

namespace geo_test {

// The notes beside the answer ("Not used: ..."), in their order.
inline std::vector<std::string> notes_of(const qv::JsonValue& reply) {
    std::vector<std::string> out;
    if (const qv::JsonValue* notes = qv::json_get(reply, "notes")) {
        for (const qv::JsonValue& n : notes->items) out.push_back(n.text);
    }
    return out;
}

// A number of the answer agreeing with a reference value to nine digits.
inline bool same_answer_number(const qv::JsonValue& got, double want) {
    std::optional<double> x = qv::json_number_f64(got);
    return x && std::fabs(*x - want) <= std::max(1e-9 * std::fabs(want), 1e-7);
}

// The answer's value of one output: [symbol, value, unit] in "values".
inline const qv::JsonValue* output_value(const qv::JsonValue& reply, std::string_view symbol) {
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    const qv::JsonValue* values = answer ? qv::json_get(*answer, "values") : nullptr;
    if (!values) return nullptr;
    for (const qv::JsonValue& v : values->items) {
        if (v.items.size() >= 2 && v.items[0].text == symbol) return &v.items[1];
    }
    return nullptr;
}

// The factor from an output's unit label to metres or square metres, for a
// length or an area the question asked in another unit ("km", "nmi", "ha");
// 1 for every other label.
inline double length_label_factor(std::string_view label) {
    if (label.empty() || label == "m" || label == "m^2") return 1.0;
    const qv::UnitParse u = qv::parse_unit(label);
    if (!u) return 1.0;
    qv::Dimension metre, square_metre;
    metre[qv::BaseDimension::length] = qv::Exponent{1};
    square_metre[qv::BaseDimension::length] = qv::Exponent{2};
    return u.unit->dim == metre || u.unit->dim == square_metre ? u.unit->factor : 1.0;
}

inline qv::JsonValue scaled_numbers(qv::JsonValue v, double factor) {
    if (v.kind == qv::JsonKind::Array) {
        for (qv::JsonValue& item : v.items) item = scaled_numbers(std::move(item), factor);
        return v;
    }
    if (const std::optional<double> x = qv::json_number_f64(v)) return qv::json_from_f64(*x * factor);
    return v;
}

// The answer's value of one output in metres or square metres where the
// reply gives a length or an area in the unit the question asked.
inline std::optional<qv::JsonValue> output_value_si(const qv::JsonValue& reply, std::string_view symbol) {
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    const qv::JsonValue* values = answer ? qv::json_get(*answer, "values") : nullptr;
    if (!values) return std::nullopt;
    for (const qv::JsonValue& v : values->items) {
        if (v.items.size() < 2 || v.items[0].text != symbol) continue;
        const double factor = v.items.size() >= 3 ? length_label_factor(v.items[2].text) : 1.0;
        return factor == 1.0 ? v.items[1] : scaled_numbers(v.items[1], factor);
    }
    return std::nullopt;
}

// got equals want: texts exactly, truth values as a truth value, its text or
// a number (non-zero is true), lists entry by entry, numbers as
// same_number(got, wanted number) judges them.
template <class SameNumber>
bool same_json_value(const qv::JsonValue& got, const qv::JsonValue& want, SameNumber same_number) {
    if (want.kind == qv::JsonKind::String) return got.kind == qv::JsonKind::String && got.text == want.text;
    if (want.kind == qv::JsonKind::Bool) {
        if (got.kind == qv::JsonKind::Bool) return got.boolean == want.boolean;
        if (got.kind == qv::JsonKind::String) return got.text == (want.boolean ? "true" : "false");
        std::optional<double> x = qv::json_number_f64(got);
        return x && (*x != 0.0) == want.boolean;
    }
    if (want.kind == qv::JsonKind::Array) {
        if (got.kind != qv::JsonKind::Array || got.items.size() != want.items.size()) return false;
        for (std::size_t i = 0; i < want.items.size(); ++i) {
            if (!same_json_value(got.items[i], want.items[i], same_number)) return false;
        }
        return true;
    }
    std::optional<double> w = qv::json_number_f64(want);
    return w && same_number(got, *w);
}

// A number written with a fixed count of decimals, with a point or, for the
// questions of continental Europe, a comma.
inline std::string fixed_text(double x, int decimals) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
    return buf;
}
inline std::string comma_text(double x, int decimals) {
    std::string s = fixed_text(x, decimals);
    for (char& c : s) c = c == '.' ? ',' : c;
    return s;
}

// A stated input as the engine used it: numbers and lengths in SI ("si"),
// choices, integers and lists as read ("inputs").
inline const qv::JsonValue* input_value(const qv::JsonValue& reply, std::string_view symbol) {
    const qv::JsonValue* answer = qv::json_get(reply, "answer");
    if (const qv::JsonValue* si = answer ? qv::json_get(*answer, "si") : nullptr) {
        for (const qv::JsonValue& pair : si->items) {
            if (pair.items.size() == 2 && pair.items[0].text == symbol) return &pair.items[1];
        }
    }
    const qv::JsonValue* inputs = qv::json_get(reply, "inputs");
    return inputs ? qv::json_get(*inputs, symbol) : nullptr;
}

// The number a stated input holds as the engine used it; NaN where none.
inline double input_number(const qv::JsonValue& reply, std::string_view symbol) {
    const qv::JsonValue* v = input_value(reply, symbol);
    return v ? qv::json_number_f64(*v).value_or(NAN) : NAN;
}

// A row's tolerance "tol": {"rel": ..., "abs": ...}, or the fallback.
inline double tolerance_of(const qv::JsonValue& row, const char* which, double fallback) {
    const qv::JsonValue* tol = qv::json_get(row, "tol");
    const qv::JsonValue* v = tol ? qv::json_get(*tol, which) : nullptr;
    return v ? qv::json_number_f64(*v).value_or(fallback) : fallback;
}

// Empty when every reference value of the row's "expected" is in the answer
// within the row's tolerance (1e-9 relative, 1e-7 absolute unless it says),
// else what differs.
inline std::string value_faults(const qv::JsonValue& row, const qv::JsonValue& reply) {
    const double rel = tolerance_of(row, "rel", 1e-9), abs = tolerance_of(row, "abs", 1e-7);
    std::string faults;
    for (const qv::JsonMember& want : qv::json_get(row, "expected")->members) {
        const qv::JsonValue* got = output_value(reply, want.key);
        const bool same = got && same_json_value(*got, want.value, [&](const qv::JsonValue& g, double w) {
                              std::optional<double> x = qv::json_number_f64(g);
                              return x && std::fabs(*x - w) <= std::max(rel * std::fabs(w), abs);
                          });
        if (!same) faults += want.key + " = " + (got ? qv::json_write(*got) : "(none)") + "; ";
    }
    return faults;
}

}  // namespace geo_test

/*
 * Turns requests and answers into checked numbers, texts and point lists for the figure builders.
 * Readers return an empty optional when a value is missing or unusable, so a builder can test its
 * inputs together and give up early. Number texts pass through one rounding-to-zero step before
 * formatting, which keeps captions and labels consistent. The remaining helpers go the other way
 * and build inputs for further model runs. Nothing here keeps state between calls.
 */
#include <algorithm>

#include "geospatial-analytics/src/figures/kit/figure_inputs.hpp"

#include <cmath>
#include <limits>

#include "qv-engine/src/text/json.hpp"
#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/figures/figure_number.hpp"
#include "qv-engine/src/text/plain_number.hpp"

namespace geo {

namespace {

// The cut is absolute, not relative to other values, so a real quantity this small also prints as
// 0. Negative zero becomes plain zero; NaN fails the comparison and passes through unchanged.
double untiny(double x) { return std::fabs(x) < 1e-12 ? 0.0 : x; }

}  // namespace

std::string fmt6(double x) { return qv::figure_number(untiny(x), 6); }
std::string fmt4(double x) { return qv::figure_number(untiny(x), 4); }
std::string format_degrees(double x) { return fmt6(x) + "\u00b0"; }
std::string as_answered(double x) { return qv::answer_number_text(untiny(x)); }

std::string format_number_list(const std::vector<double>& values) {
    // As a person writes a list in a sentence: "8, 6, 3 and 1".
    std::string out;
    const std::size_t shown = std::min(values.size(), kCaptionListMax);
    for (std::size_t i = 0; i < shown; ++i) {
        // The "and" goes before the true last value only. A list of 41 stops at 40 shown, never
        // reaches that index, and ends with the count instead. A single value gets no separator,
        // and an empty list gives an empty text.
        if (i) out += i + 1 == values.size() ? " and " : ", ";
        out += fmt6(values[i]);
    }
    if (values.size() > kCaptionListMax) out += ", \u2026 (" + std::to_string(values.size()) + " values)";
    return out;
}

// The offset lets a caller pass a later slice of the rows and keep the numbering: with offset 10
// the first row is point 11.
std::vector<std::string> format_leave_one_out_rows(const std::vector<std::tuple<double, double, double>>& rows,
                                                   std::size_t offset) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [x, y, d] = rows[i];
        out.push_back("without point " + std::to_string(offset + i + 1) + ": (" + fmt4(x) + ", " + fmt4(y) +
                      "), standard distance " + fmt4(d));
    }
    return out;
}

std::string join_texts(const std::vector<std::string>& texts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i) out += separator;
        out += texts[i];
    }
    return out;
}

// The null test lets builders call this before they know that an answer exists.
std::optional<double> si_number(const FigureRequest& request, std::string_view name) {
    if (!request.answer) return std::nullopt;
    return qv::named_number_is_finite(request.answer->si, name);
}

std::optional<double> answer_number(const FigureRequest& request, std::string_view name) {
    if (!request.answer) return std::nullopt;
    return qv::answer_has_finite(*request.answer, name);
}

// Lists that are empty, unequal or too long are refused, not trimmed, so callers may index both by
// the same position.
std::optional<std::pair<std::vector<double>, std::vector<double>>> read_xy_inputs(const FigureRequest& request) {
    std::optional<std::vector<double>> x = qv::input_as_number_list(request, "x");
    std::optional<std::vector<double>> y = qv::input_as_number_list(request, "y");
    if (!x || !y || x->size() != y->size() || x->empty() || x->size() > 200) return std::nullopt;
    return std::make_pair(std::move(*x), std::move(*y));
}

// The answer's value wins; the request input is only a fallback. A non-finite Number fails both
// kind tests and ends in the empty result.
std::optional<double> number_output_or_input(const FigureRequest& request, std::string_view name) {
    if (std::optional<double> v = si_number(request, name)) return v;
    const std::optional<qv::TypedInput> t = qv::coerce_request_input(request, name);
    if (!t) return std::nullopt;
    if (t->kind() == qv::TypedInput::Kind::Number && std::isfinite(t->as_number())) return t->as_number();
    if (t->kind() == qv::TypedInput::Kind::Integer) return static_cast<double>(t->as_integer());
    return std::nullopt;
}

// The first entry with the name decides. If it is a non-finite number, or of a kind not handled
// here, the result is empty and later entries of that name are not tried.
std::optional<std::string> answer_value_text(const std::vector<qv::AnswerValue>& values, std::string_view name) {
    for (const qv::AnswerValue& v : values) {
        if (v.name != name) continue;
        switch (v.value.kind) {
            case qv::JsonKind::Bool: return std::string(v.value.boolean ? "True" : "False");
            case qv::JsonKind::String: return v.value.text;
            case qv::JsonKind::Number: {
                const std::optional<double> x = qv::json_number_f64(v.value);
                if (x && std::isfinite(*x)) return fmt6(*x);
                return std::nullopt;
            }
            default: return std::nullopt;
        }
    }
    return std::nullopt;
}

std::uint64_t index_of_number(double v) {
    // Written as a negated test so that NaN, for which every comparison is false, also gives 0.
    if (!(v > 0)) return 0;
    // The constant is 2^64, one past the largest index; casting a double that large would be
    // undefined.
    if (v >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(v);
}

// JSON has no NaN or infinity, so those become null. The entry is kept, so positions still match
// any parallel list.
qv::InputValue json_number_array(const std::vector<double>& values) {
    std::vector<qv::JsonValue> items;
    items.reserve(values.size());
    for (double v : values) items.push_back(std::isfinite(v) ? qv::json_from_f64(v) : qv::json_null());
    return qv::InputValue::json(qv::json_array(std::move(items)));
}

// Rows are converted one by one and need not be equally long; non-finite cells become null as
// above.
qv::InputValue json_matrix(const std::vector<std::vector<double>>& rows) {
    std::vector<qv::JsonValue> items;
    for (const std::vector<double>& row : rows) {
        std::vector<qv::JsonValue> cells;
        for (double v : row) cells.push_back(std::isfinite(v) ? qv::json_from_f64(v) : qv::json_null());
        items.push_back(qv::json_array(std::move(cells)));
    }
    return qv::InputValue::json(qv::json_array(std::move(items)));
}

// Names the request lacks are skipped. With lat = 1 and zoom = 3 requested and overrides zoom = 4
// and k = 2, the result is lat 1, zoom 4, k 2.
std::vector<NamedInputRef> collect_named_inputs(const FigureRequest& request, const std::vector<std::string>& names,
                                                std::vector<NamedInputRef> overrides) {
    std::vector<NamedInputRef> out;
    if (request.inputs)
        for (const std::string& name : names)
            for (const qv::NamedInput& in : *request.inputs)
                if (in.name == name) {
                    out.push_back({in.name, in.value});
                    break;
                }
    for (NamedInputRef& o : overrides) {
        bool replaced = false;
        // The search includes overrides appended earlier in this loop, so when two share a name
        // the later one wins.
        for (NamedInputRef& e : out)
            if (e.name == o.name) {
                e.value = std::move(o.value);
                replaced = true;
                break;
            }
        if (!replaced) out.push_back(std::move(o));
    }
    return out;
}

// Stops at the shorter list, so surplus values are dropped.
std::vector<Point> zip_pairs(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<Point> out;
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) out.push_back({x[i], y[i]});
    return out;
}

// Drops the third value and keeps the order, so points still line up with their triples.
std::vector<Point> xy_of_triples(const std::vector<std::tuple<double, double, double>>& triples) {
    std::vector<Point> out;
    for (const auto& [x, y, v] : triples) out.push_back({x, y});
    return out;
}

std::vector<double> xs_of_points(const std::vector<Point>& points) {
    std::vector<double> out;
    for (const Point& p : points) out.push_back(p.first);
    return out;
}

std::vector<double> ys_of_points(const std::vector<Point>& points) {
    std::vector<double> out;
    for (const Point& p : points) out.push_back(p.second);
    return out;
}

// A longitude of -175 against 170 is 345 away and becomes 185, which avoids a jump across the date
// line. A difference of exactly 180 is left alone.
double unwrap_against(double lon, double reference) {
    // Infinity would keep the loops below running forever, and far-off values would take very many
    // turns; such input comes back unchanged.
    if (!std::isfinite(lon) || !std::isfinite(reference) || std::fabs(lon - reference) > 1e6) return lon;
    while (lon - reference > 180) lon -= 360;
    while (reference - lon > 180) lon += 360;
    return lon;
}

}  // namespace geo

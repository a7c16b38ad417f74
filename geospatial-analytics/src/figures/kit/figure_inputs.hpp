// Small shared operations of the figure builders: reading the request and the
// answer, number texts for captions and labels, and the inputs of native
// re-runs. Numbers are written with 6 significant digits in captions and 4 in
// labels; a magnitude below 1e-12 is written as 0, so no caption shows -0 or
// 3e-17.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "geospatial-analytics/src/figures/kit/plot_frame.hpp"
#include "qv-engine/src/figures/figure.hpp"

namespace geo {

using qv::FigureRequest;
using qv::NamedInputRef;

// [SECTION] Number texts

std::string fmt6(double x);  // 6 significant digits, tiny as 0
std::string fmt4(double x);  // 4 significant digits, tiny as 0
std::string format_degrees(double x);  // fmt6 and the degree sign
// A value the answer shows, written as the answer writes it (every digit,
// plain and grouped): a caption or legend that repeats it agrees with it.
std::string as_answered(double x);

// "1, 2.5 and 0", as a sentence lists numbers. Long lists keep their first
// 40 values and end ", … (n values)", so a caption stays readable whatever
// the input size.
std::string format_number_list(const std::vector<double>& values);
inline constexpr std::size_t kCaptionListMax = 40;

// "without point k: (x, y), standard distance d", 4 digits, k from offset + 1.
std::vector<std::string> format_leave_one_out_rows(const std::vector<std::tuple<double, double, double>>& rows,
                                                   std::size_t offset = 0);

std::string join_texts(const std::vector<std::string>& texts, std::string_view separator);

// [SECTION] Reading the request and the answer

// The answer's SI value of that name (the request's numeric inputs in SI units), when finite.
std::optional<double> si_number(const FigureRequest& request, std::string_view name);

// The finite number the answer gives under a name.
std::optional<double> answer_number(const FigureRequest& request, std::string_view name);

// Vector inputs "x" and "y" of the same length, 1 to 200 entries.
std::optional<std::pair<std::vector<double>, std::vector<double>>> read_xy_inputs(const FigureRequest& request);

// The SI value when finite, else the request input read as a finite number or an integer.
std::optional<double> number_output_or_input(const FigureRequest& request, std::string_view name);

// "True"/"False", a number with 6 digits, or a text as given.
std::optional<std::string> answer_value_text(const std::vector<qv::AnswerValue>& values, std::string_view name);

// A number as an unsigned index: truncated, negative or NaN gives 0, saturating.
std::uint64_t index_of_number(double v);

// [SECTION] Inputs of native runs

qv::InputValue json_number_array(const std::vector<double>& values);
qv::InputValue json_matrix(const std::vector<std::vector<double>>& rows);

// Copies of the request inputs of the given names (first of each, in the
// order of the names), then the overrides replacing or appended.
std::vector<NamedInputRef> collect_named_inputs(const FigureRequest& request, const std::vector<std::string>& names,
                                                std::vector<NamedInputRef> overrides);

// [SECTION] Point lists

std::vector<Point> zip_pairs(const std::vector<double>& x, const std::vector<double>& y);
std::vector<Point> xy_of_triples(const std::vector<std::tuple<double, double, double>>& triples);
std::vector<double> xs_of_points(const std::vector<Point>& points);
std::vector<double> ys_of_points(const std::vector<Point>& points);

// A longitude moved by whole turns to within 180 degrees of a reference.
double unwrap_against(double lon, double reference);

}  // namespace geo

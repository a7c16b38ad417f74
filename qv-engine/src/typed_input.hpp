// Input values read to the type their capability declares, as the model's run
// function receives them (quantities already in SI units).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace qv {

// One edge of a graph input.
struct Edge {
    std::string from;
    std::string to;
    std::optional<double> weight;
};

// The variant's index is the tag: Number 0, Integer 1, Text 2, Bool 3,
// Vector 4, Matrix 5, Edges 6.
struct TypedInput {
    enum class Kind : std::uint8_t { Number = 0, Integer, Text, Bool, Vector, Matrix, Edges };

    using Storage = std::variant<double, std::int64_t, std::string, bool, std::vector<double>,
                                 std::vector<std::vector<double>>, std::vector<Edge>>;
    Storage value;

    static TypedInput number(double x) { return {Storage(std::in_place_index<0>, x)}; }
    static TypedInput integer(std::int64_t i) { return {Storage(std::in_place_index<1>, i)}; }
    static TypedInput text(std::string s) { return {Storage(std::in_place_index<2>, std::move(s))}; }
    static TypedInput boolean(bool b) { return {Storage(std::in_place_index<3>, b)}; }
    static TypedInput vector(std::vector<double> v) { return {Storage(std::in_place_index<4>, std::move(v))}; }
    static TypedInput matrix(std::vector<std::vector<double>> m) {
        return {Storage(std::in_place_index<5>, std::move(m))};
    }
    static TypedInput edges(std::vector<Edge> e) { return {Storage(std::in_place_index<6>, std::move(e))}; }

    Kind kind() const { return static_cast<Kind>(value.index()); }
    double as_number() const { return std::get<0>(value); }
    std::int64_t as_integer() const { return std::get<1>(value); }
    const std::string& as_text() const { return std::get<2>(value); }
    bool as_bool() const { return std::get<3>(value); }
    const std::vector<double>& as_vector() const { return std::get<4>(value); }
    const std::vector<std::vector<double>>& as_matrix() const { return std::get<5>(value); }
    const std::vector<Edge>& as_edges() const { return std::get<6>(value); }
};

// Input symbol to its value, one entry per input given. Looked up by name:
// the order carries no meaning.
using NativeInputs = std::unordered_map<std::string, TypedInput>;

}  // namespace qv

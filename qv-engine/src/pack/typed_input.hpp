// Input values read to the type their capability declares, as the model's run
// function receives them (quantities already in SI units).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string_view>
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
// the order carries no meaning. A request holds a handful of inputs, so they
// sit side by side in one block, in the order they were first given: a
// lookup reads one run of memory instead of following a node per entry.
class NativeInputs {
public:
    using value_type = std::pair<std::string, TypedInput>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    NativeInputs() = default;
    // A repeated name keeps its first value, as a map built from the list does.
    NativeInputs(std::initializer_list<value_type> entries) {
        entries_.reserve(entries.size());
        for (const value_type& e : entries) emplace(e.first, e.second);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    iterator find(std::string_view symbol) {
        return std::find_if(entries_.begin(), entries_.end(), [symbol](const value_type& e) { return e.first == symbol; });
    }
    const_iterator find(std::string_view symbol) const {
        return std::find_if(entries_.begin(), entries_.end(), [symbol](const value_type& e) { return e.first == symbol; });
    }
    std::size_t count(std::string_view symbol) const { return find(symbol) != end() ? 1 : 0; }

    // The value of a symbol that is there (a missing one is a caller's
    // fault: std::out_of_range, as a map's at gives).
    const TypedInput& at(std::string_view symbol) const {
        const_iterator it = find(symbol);
        if (it == end()) throw std::out_of_range("no input named " + std::string(symbol));
        return it->second;
    }

    // Adds the entry unless the symbol is there already.
    std::pair<iterator, bool> emplace(std::string symbol, TypedInput value) {
        if (iterator it = find(symbol); it != end()) return {it, false};
        entries_.emplace_back(std::move(symbol), std::move(value));
        return {std::prev(entries_.end()), true};
    }
    // Adds the entry or replaces the value of the symbol in place.
    std::pair<iterator, bool> insert_or_assign(std::string symbol, TypedInput value) {
        if (iterator it = find(symbol); it != end()) {
            it->second = std::move(value);
            return {it, false};
        }
        entries_.emplace_back(std::move(symbol), std::move(value));
        return {std::prev(entries_.end()), true};
    }
    std::size_t erase(std::string_view symbol) {
        iterator it = find(symbol);
        if (it == end()) return 0;
        entries_.erase(it);
        return 1;
    }

private:
    std::vector<value_type> entries_;
};

}  // namespace qv

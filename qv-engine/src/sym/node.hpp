// Symbolic expression nodes: exact rational numbers, the constants pi and E,
// symbols, sums, products, powers and function applications, plus the two
// undefined results zoo (complex infinity) and nan.
//
// [SECTION] Kinds and function codes
// [SECTION] Nodes and their makers
// [SECTION] Order, equality and queries
//
// Nodes never change once made and share their children (SymRef is a shared
// pointer to a const node). Trees are built through the canonical builders of
// sym/build.hpp; the makers below build a node directly and are only used
// where a builder has already put its operands in canonical form.
#pragma once

#include "qv-engine/src/py/services.hpp"

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// ---------------------------------------------------------------------------
// [SECTION] Kinds and function codes
// ---------------------------------------------------------------------------

// In rank order: compare_nodes orders nodes of different kinds by this rank.
enum class SymKind : std::uint8_t {
    Number = 0,
    Pi = 1,
    E = 2,
    Symbol = 3,
    Add = 4,
    Mul = 5,
    Pow = 6,
    Func = 7,
    ComplexInfinity = 8,
    NaN = 9,
};

// Codes of function applications; the numbers are fixed.
enum class SymFunction : std::uint8_t {
    Sin = 0, Cos = 1, Tan = 2, Sec = 3, Csc = 4, Cot = 5,
    Asin = 6, Acos = 7, Atan = 8, Sinh = 9, Cosh = 10, Tanh = 11,
    Exp = 12, Log = 13, Abs = 14,
};
inline constexpr int kSymFunctionCount = 15;

// "sin", "cos", ..., "log", "Abs".
std::string_view sym_function_name(SymFunction f);
// The code of a name as the module's functions spell it, or nothing.
std::optional<SymFunction> sym_function_by_name(std::string_view name);

// ---------------------------------------------------------------------------
// [SECTION] Nodes and their makers
// ---------------------------------------------------------------------------

struct SymExpr {
    SymKind kind = SymKind::Number;
    SymFunction func = SymFunction::Sin;  // Func
    mpq_class number;                     // Number: reduced, positive denominator
    std::string name;                     // Symbol
    // Add: the terms; Mul: the factors; Pow: base, exponent; Func: the argument.
    std::vector<SymRef> args;
};

SymRef sym_number(mpq_class q);  // q must be canonical (reduced)
SymRef sym_int(long n);
SymRef sym_symbol(std::string_view name);
SymRef sym_pi();
SymRef sym_e();
SymRef sym_nan();
SymRef sym_zoo();
// Direct makers: no canonical form is established.
SymRef make_add_node(std::vector<SymRef> terms);
SymRef make_mul_node(std::vector<SymRef> factors);
SymRef make_pow_node(SymRef base, SymRef exponent);
SymRef make_func_node(SymFunction f, SymRef argument);

inline bool is_kind(const SymRef& e, SymKind k) { return e->kind == k; }
inline bool is_number(const SymRef& e) { return e->kind == SymKind::Number; }
bool is_number_value(const SymRef& e, long n);  // a Number equal to n
inline bool is_zero_node(const SymRef& e) { return is_number(e) && sgn(e->number) == 0; }
inline bool is_one_number(const SymRef& e) { return is_number_value(e, 1); }
inline bool is_integer_number(const SymRef& e) { return is_number(e) && e->number.get_den() == 1; }
bool is_func(const SymRef& e, SymFunction f);
inline const SymRef& pow_base(const SymRef& e) { return e->args[0]; }
inline const SymRef& pow_exponent(const SymRef& e) { return e->args[1]; }
inline const SymRef& func_arg(const SymRef& e) { return e->args[0]; }

// ---------------------------------------------------------------------------
// [SECTION] Order, equality and queries
// ---------------------------------------------------------------------------

// Total order: the kind's rank first, then by kind (numbers by value, symbol
// names by bytes, lists lexicographically, powers by base then exponent,
// functions by code then argument). Negative, zero or positive.
int compare_nodes(const SymExpr& a, const SymExpr& b);
inline int compare_nodes(const SymRef& a, const SymRef& b) { return compare_nodes(*a, *b); }
struct SymLess {
    bool operator()(const SymRef& a, const SymRef& b) const { return compare_nodes(*a, *b) < 0; }
};

// (coefficient, rest): a Number n gives (n, 1); a Mul led by a Number c gives
// (c, the other factors); anything else (1, itself).
std::pair<mpq_class, SymRef> split_coefficient(const SymRef& a);

// The symbol names in order of first appearance, each once.
std::vector<std::string> free_symbol_names(const SymExpr& a);
bool is_constant_expr(const SymExpr& a);
bool mentions_symbol(const SymExpr& a, std::string_view name);
// True when the tree holds zoo or nan anywhere.
bool sym_has_undefined(const SymExpr& a);
// "NaN" or "ComplexInfinity" for the first such node met depth first.
std::optional<std::string_view> sym_find_undefined(const SymExpr& a);
// True when the tree contains target (structural equality).
bool sym_has(const SymExpr& a, const SymExpr& target);
// The number of nodes, counted up to `limit` (the count stops there).
std::size_t sym_node_count(const SymExpr& a, std::size_t limit);

bool looks_negative(const SymRef& a);
// The negation of a when a reads as negative, unless the negation reads as
// negative too and sorts after a.
std::optional<SymRef> negated_if_negative(const SymRef& a);

}  // namespace qv

/*
 * Builds expression nodes and answers structural questions about them. The makers fill in a node
 * and hand it out as a shared pointer without simplifying, so operands must already be in their
 * final order. compare_nodes defines one total order over trees, and sym_expr_eq and sym_has rest
 * on it. The sign helpers work through split_coefficient, which expects a product to hold its
 * Number in front.
 */
#include "qv-engine/src/sym/node.hpp"

#include "qv-engine/src/sym/build.hpp"

#include <algorithm>
#include <memory>

namespace qv {

namespace {

// Indexed by the SymFunction code, so the entries must stay in the enum's order;
// sym_function_by_name turns a matching index straight back into a code. The match is case
// sensitive: "Abs" is found, "abs" is not.
constexpr std::string_view kFunctionNames[kSymFunctionCount] = {
    "sin", "cos", "tan", "sec", "csc", "cot", "asin", "acos",
    "atan", "sinh", "cosh", "tanh", "exp", "log", "Abs",
};

SymRef make_leaf(SymKind kind) {
    auto n = std::make_shared<SymExpr>();
    n->kind = kind;
    return n;
}

}  // namespace

std::string_view sym_function_name(SymFunction f) { return kFunctionNames[static_cast<int>(f)]; }

std::optional<SymFunction> sym_function_by_name(std::string_view name) {
    for (int i = 0; i < kSymFunctionCount; ++i) {
        if (kFunctionNames[i].size() == name.size() && kFunctionNames[i] == name) return static_cast<SymFunction>(i);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Makers
// ---------------------------------------------------------------------------

SymRef sym_number(mpq_class q) {
    auto n = std::make_shared<SymExpr>();
    n->kind = SymKind::Number;
    n->number = std::move(q);
    return n;
}

SymRef sym_int(long n) { return sym_number(mpq_class(n)); }

SymRef sym_symbol(std::string_view name) {
    auto n = std::make_shared<SymExpr>();
    n->kind = SymKind::Symbol;
    n->name = std::string(name);
    return n;
}

// One shared node per thread, made on first use. Pointers to pi from two threads therefore differ,
// and equality has to go through compare_nodes, which settles it by kind.
SymRef sym_pi() {
    static thread_local SymRef pi = make_leaf(SymKind::Pi);
    return pi;
}
SymRef sym_e() {
    static thread_local SymRef e = make_leaf(SymKind::E);
    return e;
}
SymRef sym_nan() {
    static thread_local SymRef nan = make_leaf(SymKind::NaN);
    return nan;
}
SymRef sym_zoo() {
    static thread_local SymRef zoo = make_leaf(SymKind::ComplexInfinity);
    return zoo;
}

SymRef make_add_node(std::vector<SymRef> terms) {
    auto n = std::make_shared<SymExpr>();
    n->kind = SymKind::Add;
    n->args = std::move(terms);
    return n;
}

SymRef make_mul_node(std::vector<SymRef> factors) {
    auto n = std::make_shared<SymExpr>();
    n->kind = SymKind::Mul;
    n->args = std::move(factors);
    return n;
}

SymRef make_pow_node(SymRef base, SymRef exponent) {
    auto n = std::make_shared<SymExpr>();
    n->kind = SymKind::Pow;
    n->args = {std::move(base), std::move(exponent)};
    return n;
}

SymRef make_func_node(SymFunction f, SymRef argument) {
    auto n = std::make_shared<SymExpr>();
    n->kind = SymKind::Func;
    n->func = f;
    n->args = {std::move(argument)};
    return n;
}

// Relies on the fraction being reduced: an unreduced 4/2 would have denominator 2 and fail to
// match 2.
bool is_number_value(const SymRef& e, long n) {
    return is_number(e) && e->number.get_den() == 1 && e->number.get_num() == n;
}

// The kind must be tested too, because func defaults to Sin in every node and a Number would
// otherwise pass for a sine.
bool is_func(const SymRef& e, SymFunction f) { return e->kind == SymKind::Func && e->func == f; }

// ---------------------------------------------------------------------------
// Order and equality
// ---------------------------------------------------------------------------

int compare_nodes(const SymExpr& a, const SymExpr& b) {
    if (&a == &b) return 0;
    if (a.kind != b.kind) return static_cast<int>(a.kind) < static_cast<int>(b.kind) ? -1 : 1;
    switch (a.kind) {
    case SymKind::Number: return cmp(a.number, b.number);
    case SymKind::Symbol: {
        // Unsigned bytes over the common length, then the shorter first.
        int c = a.name.compare(b.name);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case SymKind::Add:
    case SymKind::Mul:
    case SymKind::Pow: {
        // Lexicographic: x + y sorts before x + y + z, because the common part ties and the
        // shorter list comes first.
        std::size_t n = std::min(a.args.size(), b.args.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (int c = compare_nodes(*a.args[i], *b.args[i]); c != 0) return c;
        }
        if (a.args.size() == b.args.size()) return 0;
        return a.args.size() < b.args.size() ? -1 : 1;
    }
    case SymKind::Func:
        if (a.func != b.func) return static_cast<int>(a.func) < static_cast<int>(b.func) ? -1 : 1;
        return compare_nodes(*a.args[0], *b.args[0]);
    // Pi, E, zoo and nan carry no data, so equal kinds mean equal nodes; nan equals itself here,
    // unlike a floating-point NaN.
    default: return 0;
    }
}

bool sym_expr_eq(const SymExpr& a, const SymExpr& b) { return compare_nodes(a, b) == 0; }

// Looks only at the first factor. 3*x gives (3, x) and reuses the x node, while 3*x*y gives 3 and
// a new product x*y; the two-factor case avoids making a product of one factor.
std::pair<mpq_class, SymRef> split_coefficient(const SymRef& a) {
    if (is_number(a)) return {a->number, sym_int(1)};
    if (a->kind == SymKind::Mul && is_number(a->args[0])) {
        if (a->args.size() == 2) return {a->args[0]->number, a->args[1]};
        return {a->args[0]->number, make_mul_node(std::vector<SymRef>(a->args.begin() + 1, a->args.end()))};
    }
    return {mpq_class(1), a};
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

namespace {

void collect_names(const SymExpr& a, std::vector<std::string>& out) {
    if (a.kind == SymKind::Symbol) {
        if (std::find(out.begin(), out.end(), a.name) == out.end()) out.push_back(a.name);
        return;
    }
    for (const SymRef& c : a.args) collect_names(*c, out);
}

void count_nodes(const SymExpr& a, std::size_t limit, std::size_t& count) {
    if (++count >= limit) return;
    for (const SymRef& c : a.args) {
        count_nodes(*c, limit, count);
        // Without this check each remaining sibling would still add one: a sum of five symbols
        // with limit 3 would count 6 instead of 3.
        if (count >= limit) return;
    }
}

}  // namespace

std::vector<std::string> free_symbol_names(const SymExpr& a) {
    std::vector<std::string> out;
    collect_names(a, out);
    return out;
}

bool mentions_symbol(const SymExpr& a, std::string_view name) {
    if (a.kind == SymKind::Symbol) return a.name == name;
    for (const SymRef& c : a.args) {
        if (mentions_symbol(*c, name)) return true;
    }
    return false;
}

bool is_constant_expr(const SymExpr& a) {
    if (a.kind == SymKind::Symbol) return false;
    for (const SymRef& c : a.args) {
        if (!is_constant_expr(*c)) return false;
    }
    return true;
}

bool sym_has_undefined(const SymExpr& a) { return sym_find_undefined(a).has_value(); }

std::optional<std::string_view> sym_find_undefined(const SymExpr& a) {
    if (a.kind == SymKind::NaN) return "NaN";
    if (a.kind == SymKind::ComplexInfinity) return "ComplexInfinity";
    for (const SymRef& c : a.args) {
        if (auto hit = sym_find_undefined(*c)) return hit;
    }
    return std::nullopt;
}

// Finds whole subtrees only: x + y is not found within x + y + z, whose terms are separate
// children of one sum.
bool sym_has(const SymExpr& a, const SymExpr& target) {
    if (sym_expr_eq(a, target)) return true;
    for (const SymRef& c : a.args) {
        if (sym_has(*c, target)) return true;
    }
    return false;
}

std::size_t sym_node_count(const SymExpr& a, std::size_t limit) {
    std::size_t count = 0;
    count_nodes(a, limit, count);
    return count;
}

// A sum takes its sign from its first term that is not a Number: 5 - x reads as negative, -5 + x
// does not. A sum of Numbers alone does not read as negative.
bool looks_negative(const SymRef& a) {
    auto [c, rest] = split_coefficient(a);
    if (sgn(c) < 0) return true;
    if (a->kind == SymKind::Add) {
        for (const SymRef& t : a->args) {
            if (is_number(t)) continue;
            return sgn(split_coefficient(t).first) < 0;
        }
    }
    return false;
}

std::optional<SymRef> negated_if_negative(const SymRef& a) {
    if (!looks_negative(a)) return std::nullopt;
    SymRef n = sym_neg(a);
    // When both forms read as negative, only the one that sorts later is flipped, so one form of
    // the pair is kept and repeated calls do not swap back and forth.
    if (looks_negative(n) && compare_nodes(n, a) > 0) return std::nullopt;
    return n;
}

}  // namespace qv

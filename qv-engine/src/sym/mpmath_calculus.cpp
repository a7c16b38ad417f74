// diff and taylor of the mpmath module. For a function made from an
// expression, derivatives come from Taylor-mode evaluation in doubles below
// 54 bits and from exact differentiation evaluated in multiprecision above;
// for any other function only the value and the first derivative of one
// variable are offered, by Ridders' extrapolation or one central difference.
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/builtins.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/pymp.hpp"
#include "qv-engine/src/sym/callable.hpp"
#include "qv-engine/src/sym/eval.hpp"
#include "qv-engine/src/sym/module.hpp"
#include "qv-engine/src/sym/taylor.hpp"

#include <mpfr.h>

#include <cmath>
#include <limits>

namespace qv {

namespace {

// A mixed derivative solves a dense system over all multi-indices of its
// order; both the variables and the system are bounded.
constexpr std::size_t kMaxMixedVariables = 6;
// Limits the side of the system in mixed_derivative, whose elimination cost grows with the cube of
// it. In 6 variables, order 6 has C(11, 5) = 462 terms and fits; order 7 has C(12, 5) = 792 and
// does not.
constexpr std::size_t kMaxMixedTerms = 500;

// Truncates toward zero, so 2.9 gives 2; negatives and NaN give 0. Values from 2**64 on become the
// largest integer, because casting them would be undefined, and the order caps then refuse them.
std::uint64_t index_from_float(double x) {
    if (!(x > 0)) return 0;
    if (x >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(x);
}

PyError no_expression_error() { return unsupported_error("mpmath.diff of higher order of a function with no expression"); }
PyError order_cap_error(std::string_view fn) {
    return unsupported_error("mpmath." + std::string(fn) + " of an order above " + std::to_string(kMaxTaylorOrder));
}

// The pointer leads into the tuple itself, so it is valid only while the value lives.
const std::vector<PyValue>* sequence_items(const PyValue& v) {
    if (v.is(PyTag::Tuple)) return &v.as_tuple().items;
    return nullptr;
}

// The items of a List or Tuple (copied out of a list), or nothing.
std::optional<std::vector<PyValue>> list_or_tuple(const PyValue& v) {
    if (v.is(PyTag::List)) {
        PyList& l = v.as_list();
        // The borrow lasts only for the copy. Callers can then convert the items or call functions
        // with them while the list is no longer held.
        ReadBorrow read(l.borrow);
        return l.items;
    }
    if (auto* items = sequence_items(v)) return *items;
    return std::nullopt;
}

// 0 and 1 give 1. The result is exact up to 22!, rounded beyond that, and infinite from 171! on.
double factorial_float(std::uint64_t n) {
    double f = 1.0;
    for (std::uint64_t k = 2; k <= n; ++k) f *= static_cast<double>(k);
    return f;
}

int variable_index(const std::vector<std::string>& variables, std::string_view name) {
    for (std::size_t i = 0; i < variables.size(); ++i) {
        if (variables[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// The n-th derivative at s = 0 of e(point + s * direction), which is n! times the n-th Taylor
// coefficient. For x*y at (1, 2) along (1, 1) the series is 2 + 3s + s**2, so n = 2 gives 2.
PyResultOf<double> directional_derivative(const SymExpr& e, const std::vector<std::string>& variables,
                                          const std::vector<double>& point, const std::vector<double>& direction,
                                          std::uint64_t n) {
    // Gives each variable its value and its slope in s; a slope of 0 holds the variable fixed.
    TaylorLookup lookup = [&](std::string_view name) -> std::optional<std::pair<double, double>> {
        int i = variable_index(variables, name);
        if (i < 0) return std::nullopt;
        return std::make_pair(point[static_cast<std::size_t>(i)], direction[static_cast<std::size_t>(i)]);
    };
    auto r = sym_eval_taylor(e, lookup, n);
    if (auto* f = std::get_if<EvalFailure>(&r)) return sym_eval_error(*f);
    return std::get<TaylorSeries>(r)[n] * factorial_float(n);
}

// Appends every k-tuple with sum n in lexicographic order, the last place taking what remains: k =
// 2 and n = 2 give (0,2), (1,1), (2,0). k must be at least 1, or the recursion has no end. prefix
// is returned as it came.
void multi_indices(std::size_t k, std::uint64_t n, std::vector<std::uint64_t>& prefix,
                   std::vector<std::vector<std::uint64_t>>& out) {
    if (prefix.size() + 1 == k) {
        prefix.push_back(n);
        out.push_back(prefix);
        prefix.pop_back();
        return;
    }
    for (std::uint64_t first = 0; first <= n; ++first) {
        prefix.push_back(first);
        multi_indices(k, n - first, prefix, out);
        prefix.pop_back();
    }
}

// The number of k-tuples with sum n, or cap + 1 when it passes cap.
std::size_t multi_index_count(std::size_t k, std::uint64_t n, std::size_t cap) {
    // C(n + k - 1, k - 1), stopped once it passes the cap.
    double c = 1.0;
    for (std::size_t i = 1; i < k; ++i) {
        // After step i, c is C(n + i, i): for k = 3 and n = 4 it goes 5, then 15. It never shrinks
        // from step to step, so stopping at the cap cannot refuse a count that would fit.
        c = c * static_cast<double>(n + i) / static_cast<double>(i);
        if (c > static_cast<double>(cap)) return cap + 1;
    }
    return static_cast<std::size_t>(std::llround(c));
}

// A Taylor series along one line mixes all partial derivatives of order n, so the wanted one
// cannot be read off directly. This evaluates many directions, treats every partial derivative of
// order n as an unknown, solves for them by least squares and returns the one asked for. n must be
// the sum of orders, and active must list the variables whose order is not 0.
PyResultOf<double> mixed_derivative(const SymExpr& e, const std::vector<std::string>& variables,
                                    const std::vector<double>& point, const std::vector<std::uint64_t>& orders,
                                    const std::vector<std::size_t>& active, std::uint64_t n) {
    std::size_t k = active.size();
    if (k > kMaxMixedVariables)
        return unsupported_error("mpmath.diff of a mixed derivative in more than " + std::to_string(kMaxMixedVariables) +
                                 " variables");
    if (multi_index_count(k, n, kMaxMixedTerms) > kMaxMixedTerms)
        return unsupported_error("mpmath.diff of a mixed derivative with more than " + std::to_string(kMaxMixedTerms) +
                                 " terms");
    std::vector<std::vector<std::uint64_t>> B;
    std::vector<std::uint64_t> prefix;
    multi_indices(k, n, prefix, B);
    std::vector<std::uint64_t> wanted;
    for (std::size_t j : active) wanted.push_back(orders[j]);
    // The wanted orders sum to n and B holds every such tuple, so the search succeeds.
    std::size_t t = static_cast<std::size_t>(std::find(B.begin(), B.end(), wanted) - B.begin());
    std::size_t m = B.size();
    std::vector<std::vector<double>> A(m, std::vector<double>(m, 0.0));
    std::vector<double> rhs(m, 0.0);
    double nfact = factorial_float(n);
    std::size_t total = 1;
    for (std::size_t j = 0; j < k; ++j) total *= 5;
    for (std::size_t code = 0; code < total; ++code) {
        std::vector<double> w(k);
        std::size_t rest = code;
        for (std::size_t j = 0; j < k; ++j) {
            // Reads code as base-5 digits, each shifted to the range -2 to 2. With k = 2, code 8
            // has the digits 3 and 1 and gives the direction (1, -1).
            w[j] = static_cast<double>(static_cast<long>(rest % 5) - 2);
            rest /= 5;
        }
        // The opposite direction repeats the same equation up to sign, so half of them add
        // nothing. Directions with a first component of 0 are left out as well; for k = 2, 10 of
        // the 25 remain.
        if (!(w[0] > 0)) continue;
        std::vector<double> v(variables.size(), 0.0);
        for (std::size_t j = 0; j < k; ++j) v[active[j]] = w[j];
        auto D = directional_derivative(e, variables, point, v, n);
        if (!D.ok()) return D;
        std::vector<double> r(m);
        for (std::size_t bi = 0; bi < m; ++bi) {
            // Each entry is n!/b! times w to the power b, the factor of that partial derivative in
            // the directional one. For n = 2 and w = (1, -1) the row is 1, -2, 1 for (0,2), (1,1),
            // (2,0).
            double prod = nfact;
            for (std::size_t j = 0; j < k; ++j) {
                double p = 1.0;
                for (std::uint64_t q = 0; q < B[bi][j]; ++q) p *= w[j];
                prod *= p / factorial_float(B[bi][j]);
            }
            r[bi] = prod;
        }
        for (std::size_t a = 0; a < m; ++a) {
            // Sums the normal equations as it goes, so the rows need not be stored and the system
            // stays m by m however many directions are used.
            for (std::size_t b = 0; b < m; ++b) A[a][b] += r[a] * r[b];
            rhs[a] += D.value() * r[a];
        }
    }
    for (std::size_t c = 0; c < m; ++c) {
        std::size_t piv = c;
        // Takes the largest remaining entry of the column as pivot to limit rounding error. The
        // right side is swapped along with the rows, or the equations would no longer match.
        for (std::size_t r = c; r < m; ++r) {
            if (std::fabs(A[r][c]) >= std::fabs(A[piv][c])) piv = r;
        }
        std::swap(A[piv], A[c]);
        std::swap(rhs[piv], rhs[c]);
        for (std::size_t r = c + 1; r < m; ++r) {
            double f = A[r][c] / A[c][c];
            for (std::size_t l = c; l < m; ++l) A[r][l] -= f * A[c][l];
            rhs[r] -= f * rhs[c];
        }
    }
    std::vector<double> x(m, 0.0);
    // Solves from the last row upward, since each row needs the unknowns after it. The test comes
    // before the decrement because c is unsigned.
    for (std::size_t c = m; c-- > 0;) {
        double s = rhs[c];
        for (std::size_t l = c + 1; l < m; ++l) s -= A[c][l] * x[l];
        x[c] = s / A[c][c];
    }
    return x[t];
}

// With at most one variable of nonzero order, a single directional derivative along its axis is
// enough. If every order is 0, the direction is zero too and the result is the value of e.
PyResultOf<double> sym_diff_eval(const SymExpr& e, const std::vector<std::string>& variables,
                                 const std::vector<double>& point, const std::vector<std::uint64_t>& orders) {
    std::uint64_t n = 0;
    std::vector<std::size_t> active;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        // Each order is tested alone first: it can be as large as 2**64 - 1, and adding that to n
        // would wrap around and slip under the cap.
        if (orders[i] > kMaxTaylorOrder || n + orders[i] > kMaxTaylorOrder) return order_cap_error("diff");
        n += orders[i];
        if (orders[i] != 0) active.push_back(i);
    }
    PyResultOf<double> r = 0.0;
    if (active.size() <= 1) {
        std::vector<double> dir(variables.size(), 0.0);
        if (!active.empty()) dir[active[0]] = 1.0;
        r = directional_derivative(e, variables, point, dir, n);
    } else {
        r = mixed_derivative(e, variables, point, orders, active, n);
    }
    // No zero pivot is tested and Taylor coefficients may overflow: a value
    // that is not finite is no derivative.
    if (r.ok() && !std::isfinite(r.value())) return value_error("the expression is not defined there (ValueError)");
    return r;
}

// Takes central differences with steps shrinking by 1.4 and extrapolates them toward step 0. Row 0
// of the table holds the raw differences, and each further row removes one more error term. It
// calls f at most 24 times and passes on the first error.
PyResultOf<double> numeric_derivative(const PyValue& f, double x) {
    double ax = std::fabs(x);
    // The first step follows the size of x: 0.1 up to |x| = 1, and 5 at x = 50.
    double h = 0.1 * (std::isnan(ax) ? 1.0 : std::max(ax, 1.0));
    double a[12][12] = {};
    auto central = [&](double step) -> PyResultOf<double> {
        auto fp = call_float_function(f, x + step);
        if (!fp.ok()) return fp;
        auto fm = call_float_function(f, x - step);
        if (!fm.ok()) return fm;
        return (fp.value() - fm.value()) / (step + step);
    };
    auto first = central(h);
    if (!first.ok()) return first;
    a[0][0] = first.value();
    double err = HUGE_VAL, ans = a[0][0];
    for (int c = 1; c <= 11; ++c) {
        h = h / 1.4;
        auto d = central(h);
        if (!d.ok()) return d;
        a[0][c] = d.value();
        // 1.4 squared. The error of a central difference has only even powers of the step, so each
        // row multiplies by this factor once more.
        double fac = 1.96;
        for (int j = 1; j <= c; ++j) {
            a[j][c] = (a[j - 1][c] * fac - a[j - 1][c - 1]) / (fac - 1.0);
            fac = fac * 1.96;
            double e1 = std::fabs(a[j][c] - a[j - 1][c]), e2 = std::fabs(a[j][c] - a[j - 1][c - 1]);
            // A NaN in one comparison leaves the other to decide. If both are NaN the test below
            // is false, and the best answer so far stays.
            double errt = std::isnan(e1) ? e2 : (std::isnan(e2) ? e1 : std::max(e1, e2));
            if (errt <= err) {
                ans = a[j][c];
                err = errt;
            }
        }
        // Once the newest diagonal entry moves by twice the best error or more, smaller steps only
        // add rounding noise.
        if (std::fabs(a[c][c] - a[c - 1][c - 1]) >= 2 * err) break;
    }
    return ans;
}

// Computes (f(x+h) - f(x-h)) / 2h with h = 2^-(p+10) at 2p + 40 bits. The subtraction cancels
// about p + 10 leading bits, which the extra precision makes up for: at p = 100 it works with 240
// bits, and about 130 remain.
PyResult central_difference(const PyValue& f, const PyValue& x) {
    std::uint64_t p = mp_precision();
    if (2 * p + 40 > kMpMaxPrecision) {
        return value_error("diff at " + std::to_string(p) + " bits needs " + std::to_string(2 * p + 40) +
                           " bits of working precision, more than " + std::to_string(kMpMaxPrecision));
    }
    auto previous = mp_enter_precision("workprec", PyValue::from_int(static_cast<std::int64_t>(2 * p + 40)));
    if (!previous.ok()) return std::move(previous).failure();
    // The steps sit in a lambda so that each early return still passes through the restore below.
    auto body = [&]() -> PyResult {
        // The step 2^-(p+10) made exactly: as a double it underflows to 0
        // from p = 1014 on.
        BigFloat step(mp_facility_bits(64));
        mpfr_set_ui_2exp(step.get(), 1, -static_cast<long>(p + 10), MPFR_RNDN);
        PyValue h = mpf_value_from_bigfloat(std::move(step));
        PyResult xp = value_add(x, h);
        if (!xp.ok()) return xp;
        PyResult xm = value_sub(x, h);
        if (!xm.ok()) return xm;
        PyResult fp = value_call(f, &xp.value(), 1);
        if (!fp.ok()) return fp;
        PyResult fm = value_call(f, &xm.value(), 1);
        if (!fm.ok()) return fm;
        PyResult d = value_sub(fp.value(), fm.value());
        if (!d.ok()) return d;
        PyResult twice = value_mul(PyValue::from_int(2), h);
        if (!twice.ok()) return twice;
        return value_truediv(d.value(), twice.value());
    };
    PyResult q = body();
    // Runs on success and on failure alike; otherwise the raised precision would leak into the
    // caller's later work.
    mp_restore_precision(p);
    if (!q.ok()) return q;
    // Adding zero at the restored precision rounds the quotient from 2p + 40 bits down to p.
    PyResult zero = mpmath_mpf(PyValue::from_int(0));
    if (!zero.ok()) return zero;
    return value_add(q.value(), zero.value());
}

}  // namespace

// Reads the point and the orders into parallel lists, then picks a method. A function with an
// expression in as many variables as the point has coordinates is differentiated through that
// expression; any other is sampled numerically, for one variable and an order of at most 1.
PyResult mpmath_diff(const PyValue* args, std::size_t count, const KwArg* kwargs, std::size_t kwcount) {
    if (count < 2) return type_error("diff() needs a point");
    const PyValue& f = args[0];
    const PyValue& point = args[1];
    std::vector<double> coords;
    auto point_items = list_or_tuple(point);
    if (point_items) {
        for (const PyValue& v : *point_items) {
            auto x = to_float(v);
            if (!x.ok()) return std::move(x).failure();
            coords.push_back(x.value());
        }
    } else {
        auto x = to_float(point);
        if (!x.ok()) return std::move(x).failure();
        coords.push_back(x.value());
    }
    const PyValue* order_value = nullptr;
    if (count == 3) {
        order_value = &args[2];
    } else if (kwcount > 0 && kwargs[0].name == "n") {
        order_value = &kwargs[0].value;
    }
    std::vector<std::uint64_t> orders;
    if (!order_value) {
        // With no order given, this is the first derivative in the first variable: at a point (a,
        // b) the orders are 1 and 0.
        orders.assign(coords.size(), 0);
        if (!orders.empty()) orders[0] = 1;
    } else if (auto items = list_or_tuple(*order_value)) {
        for (const PyValue& v : *items) {
            auto x = to_float(v);
            if (!x.ok()) return std::move(x).failure();
            orders.push_back(index_from_float(x.value()));
        }
    } else {
        auto x = to_float(*order_value);
        if (!x.ok()) return std::move(x).failure();
        orders.push_back(index_from_float(x.value()));
    }
    // A single order counts as a list of one, so diff(f, (1, 2), 2) ends here.
    if (orders.size() != coords.size()) return type_error("diff(): the orders do not match the point");

    if (auto ce = callable_sym_expr(f); ce && ce->variables.size() == coords.size()) {
        // A double carries 53 bits, so up to that precision evaluation in doubles is enough.
        if (mp_precision() < 54) {
            auto r = sym_diff_eval(*ce->expr, ce->variables, coords, orders);
            if (!r.ok()) return std::move(r).failure();
            return PyValue::from_float(r.value());
        }
        SymRef d = ce->expr;
        // Differentiates in one variable after another, each step starting from the previous
        // result; the caps of sym_diff_repeated apply to each variable separately.
        for (std::size_t i = 0; i < orders.size(); ++i) {
            auto di = sym_diff_repeated(d, ce->variables[i], orders[i]);
            if (!di.ok()) return std::move(di).failure();
            d = di.take();
        }
        PyResult g = sym_callable_new(d, ce->variables);
        if (!g.ok()) return g;
        // Passes the caller's own values and not coords, which were rounded to doubles.
        if (point_items) return value_call(g.value(), point_items->data(), point_items->size());
        return value_call(g.value(), &point, 1);
    }
    if (coords.size() != 1) return no_expression_error();
    if (orders[0] == 0) {
        PyValue x = PyValue::from_float(coords[0]);
        return value_call(f, &x, 1);
    }
    if (orders[0] >= 2) return no_expression_error();
    if (mp_precision() < 54) {
        auto d = numeric_derivative(f, coords[0]);
        if (!d.ok()) return std::move(d).failure();
        return PyValue::from_float(d.value());
    }
    // Hands over the original point for the same reason: at this precision it may hold more bits
    // than coords[0].
    return central_difference(f, point_items ? (*point_items)[0] : point);
}

// Returns the Taylor coefficients themselves, lowest order first, without the factorials that
// directional_derivative multiplies in. For exp at 0 with order 2 they are 1, 1 and 0.5.
PyResult mpmath_taylor(const PyValue* args, std::size_t count) {
    if (count < 2) return type_error("taylor() needs a point");
    auto x0 = to_float(args[1]);
    if (!x0.ok()) return std::move(x0).failure();
    if (count != 3) return type_error("taylor() needs an order");
    auto nf = to_float(args[2]);
    if (!nf.ok()) return std::move(nf).failure();
    std::uint64_t n = index_from_float(nf.value());
    auto ce = callable_sym_expr(args[0]);
    if (!ce) return unsupported_error("mpmath.taylor of a function with no expression");
    if (ce->variables.size() != 1) return unsupported_error("mpmath.taylor of several variables");
    // Checked before the series is evaluated, so an order that index_from_float set to the largest
    // integer is refused here.
    if (n > kMaxTaylorOrder) return order_cap_error("taylor");
    const std::string& var = ce->variables[0];
    double x = x0.value();
    TaylorLookup lookup = [&](std::string_view name) -> std::optional<std::pair<double, double>> {
        // Slope 1 makes the variable x + s, so the coefficients belong to powers of the distance
        // from x.
        if (name == var) return std::make_pair(x, 1.0);
        return std::nullopt;
    };
    auto r = sym_eval_taylor(*ce->expr, lookup, n);
    if (auto* f = std::get_if<EvalFailure>(&r)) return sym_eval_error(*f);
    const TaylorSeries& s = std::get<TaylorSeries>(r);
    return float_list_value_new(s.data(), s.size());
}

}  // namespace qv

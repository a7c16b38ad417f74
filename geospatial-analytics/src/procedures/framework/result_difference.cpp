#include "geospatial-analytics/src/procedures/framework/result_difference.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/py/arith.hpp"
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/facade.hpp"

namespace geo {

using qv::PyErrorKind;
using qv::PyResultOf;
using qv::PyTag;
using qv::PyValue;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMagnitudeFloor = 1e-15;

bool is_sequence(const PyValue& v) { return v.is(PyTag::List) || v.is(PyTag::Tuple); }

// The elements of a list or tuple, shared with it; the list is read under its
// reader registration and released before the elements are compared.
std::vector<PyValue> sequence_items(const PyValue& v) {
    if (v.is(PyTag::Tuple)) return v.as_tuple().items;
    qv::PyList& list = v.as_list();
    qv::ReadBorrow reading(list.borrow);
    return list.items;
}

// A float conversion failure that means "no number here" rather than a fault.
bool absorbed(const qv::PyError& error) {
    return error.kind == PyErrorKind::Value || error.kind == PyErrorKind::Type ||
           (error.kind == PyErrorKind::Other && error.message == "TypeError");
}

}  // namespace

PyResultOf<double> result_difference(const PyValue& a, const PyValue& b) {
    // 1. Sequences, element by element.
    if (is_sequence(a) || is_sequence(b)) {
        if (!is_sequence(a) || !is_sequence(b)) return kInf;
        std::vector<PyValue> xs = sequence_items(a);
        std::vector<PyValue> ys = sequence_items(b);
        if (xs.size() != ys.size()) return kInf;
        std::vector<double> differences;
        differences.reserve(xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            PyResultOf<double> d = result_difference(xs[i], ys[i]);
            if (!d.ok()) return d;
            differences.push_back(d.value());
        }
        // The largest of the differences and 0: one counted < per difference.
        double largest = 0.0;
        for (double d : differences) {
            QV_CHECK(qv::work_step());
            if (largest < d) largest = d;
        }
        return largest;
    }

    // 2. Kinds compared exactly.
    auto exact = [](const PyValue& v) { return v.is(PyTag::Bool) || v.is(PyTag::Str) || v.is_none(); };
    if (exact(a) || exact(b)) return qv::value_eq(a, b) ? 0.0 : kInf;

    // 3. Floats, `a` first.
    PyResultOf<double> fa = qv::to_float(a);
    if (!fa.ok()) {
        if (fa.is_error() && absorbed(fa.error())) return kInf;
        return fa;
    }
    PyResultOf<double> fb = qv::to_float(b);
    if (!fb.ok()) {
        if (fb.is_error() && absorbed(fb.error())) return kInf;
        return fb;
    }
    double x = fa.value();
    double y = fb.value();

    // 4. Infinities and NaN: only the same infinity agrees.
    if (!std::isfinite(x) || !std::isfinite(y)) return x == y ? 0.0 : kInf;

    // 5-7. Relative difference; d overflows to +inf for 1e308 against -1e308.
    // Each -, < and / is a counted operation of the runtime, as in the
    // procedures, so the comparison spends the same work limit as the runs.
    QV_CHECK(qv::work_step());  // a - b
    double d = std::fabs(x - y);
    if (d == 0.0) return 0.0;
    double mx = std::fabs(x);
    double my = std::fabs(y);
    QV_CHECK(qv::work_step());  // |a| < floor
    if (mx < kMagnitudeFloor) {
        QV_CHECK(qv::work_step());  // |b| < floor
        if (my < kMagnitudeFloor) return 0.0;
    }
    QV_CHECK(qv::work_step());  // the larger of |a| and |b|
    double larger = mx < my ? my : mx;
    QV_CHECK(qv::work_step());  // d / larger
    return d / larger;
}

std::string fmt_debug_py_error(const qv::PyError& error) { return qv::error_debug(error); }

std::string residual_text(double residual) {
    if (std::isnan(residual)) return "NaN";
    if (std::isinf(residual)) return residual > 0 ? "inf" : "-inf";
    std::string out = std::signbit(residual) ? "-" : "";
    if (residual == 0.0) return out + "0";
    qv::ShortestDecimal s = qv::shortest_decimal(residual);
    // The value is digits[0].digits[1..len) times ten to the power exponent.
    int point = s.exponent + 1;  // digits before the decimal point
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out.append(s.digits, static_cast<std::size_t>(s.len));
    } else if (point >= s.len) {
        out.append(s.digits, static_cast<std::size_t>(s.len));
        out.append(static_cast<std::size_t>(point - s.len), '0');
    } else {
        out.append(s.digits, static_cast<std::size_t>(point));
        out += '.';
        out.append(s.digits + point, static_cast<std::size_t>(s.len - point));
    }
    return out;
}

}  // namespace geo

/*
 * Derives an ellipsoid's quantities from its semi-major axis and flattening, and carries them to
 * and from a runtime dict. A name selects the two constants, and reading a dict back takes its
 * seven values as they stand, deriving none again, so writer and reader must agree on the keys.
 */
#include "geospatial-analytics/src/procedures/support/ellipsoid.hpp"
#include "geospatial-analytics/src/procedures/support/work_steps.hpp"

namespace geo {

using qv::PyTag;

namespace {

// The flattening is the double quotient 1.0 / 298.257223563, one unit in the
// last place below the double nearest the exact decimal quotient; that is the
// value the model uses.
Ellipsoid derive_ellipsoid(double a, double f) {
    Ellipsoid E{};
    E.a = a;
    E.f = f;
    // Set before e and ep2, which are both computed from it.
    E.e2 = f * (2 - f);
    E.b = a * (1 - f);
    E.e = std::sqrt(E.e2);
    E.ep2 = E.e2 / (1 - E.e2);
    E.n = f / (2 - f);
    return E;
}

}  // namespace

PyResultOf<Ellipsoid> ellipsoid_by_name(const PyValue& name) {
    if (name.is(PyTag::Str)) {
        // Charged before the name is compared, so an unknown string pays too, while a value that
        // is not a string goes straight to the error.
        QV_CHECK(charge_steps(7));  // the derived quantities
        if (name.as_str() == "WGS84") return derive_ellipsoid(6378137.0, 1.0 / 298.257223563);
        if (name.as_str() == "GRS80") return derive_ellipsoid(6378137.0, 1.0 / 298.257222101);
    }
    return qv::value_error("the ellipsoid must be WGS84 or GRS80");
}

PyValue ellipsoid_dict(const Ellipsoid& E) {
    return qv::py_dict({
        {qv::py_str("a"), qv::py_float(E.a)},
        {qv::py_str("f"), qv::py_float(E.f)},
        {qv::py_str("b"), qv::py_float(E.b)},
        {qv::py_str("e2"), qv::py_float(E.e2)},
        {qv::py_str("e"), qv::py_float(E.e)},
        {qv::py_str("ep2"), qv::py_float(E.ep2)},
        {qv::py_str("n"), qv::py_float(E.n)},
    });
}

PyResult ellipsoid_parameters(const PyValue& name) {
    QV_TRY(Ellipsoid E, ellipsoid_by_name(name));
    return ellipsoid_dict(E);
}

PyResultOf<Ellipsoid> ellipsoid_from_dict(const PyValue& dict) {
    // Fails on a missing key or a value to_float rejects; the reads below stop at the first
    // failure, so their order decides which error is reported.
    auto read = [&](std::string_view key) -> PyResultOf<double> {
        QV_TRY(PyValue v, qv::dict_get(dict, key));
        return qv::to_float(v);
    };
    Ellipsoid E{};
    QV_TRY(E.a, read("a"));
    QV_TRY(E.f, read("f"));
    QV_TRY(E.b, read("b"));
    QV_TRY(E.e2, read("e2"));
    QV_TRY(E.e, read("e"));
    QV_TRY(E.ep2, read("ep2"));
    QV_TRY(E.n, read("n"));
    return E;
}

}  // namespace geo

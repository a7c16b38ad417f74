// The multiprecision path of polyroots: Durand-Kerner at the working
// precision plus extraprec bits, stopped when every correction is below
// 2^(1-p). Numbers are MPFR numbers at exact bit counts so that each step
// rounds once, as the iteration is specified.
#include "qv-engine/src/py/compare.hpp"
#include "qv-engine/src/py/power.hpp"
#include "qv-engine/src/py/pymp.hpp"

#include <mpfr.h>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// An MPFR number at an exact precision in bits.
class Mp {
public:
    // mpfr_init2 leaves the number NaN, so each new Mp must be set before it is read. The lower
    // bound of 1 keeps a zero bit count from reaching MPFR.
    explicit Mp(std::uint64_t bits) { mpfr_init2(v_, static_cast<mpfr_prec_t>(std::max<std::uint64_t>(bits, 1))); }
    // The copy takes the precision of its source, so no rounding happens.
    Mp(const Mp& o) {
        mpfr_init2(v_, mpfr_get_prec(o.v_));
        mpfr_set(v_, o.v_, MPFR_RNDN);
    }
    // Assignment replaces the precision along with the value. The self test matters because
    // mpfr_set_prec discards the old value before mpfr_set reads the source.
    Mp& operator=(const Mp& o) {
        if (this != &o) {
            mpfr_set_prec(v_, mpfr_get_prec(o.v_));
            mpfr_set(v_, o.v_, MPFR_RNDN);
        }
        return *this;
    }
    // Declaring the destructor and the copy operations leaves the class without move operations,
    // so std::move on an Mp or MpC makes a full copy. Each object therefore owns its limbs alone.
    ~Mp() { mpfr_clear(v_); }
    mpfr_ptr get() { return v_; }
    mpfr_srcptr get() const { return v_; }

private:
    mpfr_t v_;
};

// The two parts may differ in precision, for example a real coefficient at its own bit count
// beside a 64-bit zero.
struct MpC {
    Mp re, im;
};

Mp from_big(const BigFloat& x) {
    Mp r(static_cast<std::uint64_t>(x.precision()));
    mpfr_set(r.get(), x.get(), MPFR_RNDN);
    return r;
}

// 64 bits hold the 53-bit significand of a double, so the conversion is exact; NaN and infinities
// carry over.
Mp from_double(double d) {
    Mp r(64);
    mpfr_set_d(r.get(), d, MPFR_RNDN);
    return r;
}

Mp rounded(const Mp& x, std::uint64_t bits) {
    Mp r(bits);
    mpfr_set(r.get(), x.get(), MPFR_RNDN);
    return r;
}

bool finite_zero(const Mp& x) { return mpfr_zero_p(x.get()) != 0; }

// a / c at b bits, or nothing for a zero divisor.
std::optional<MpC> complex_div(const MpC& a, const MpC& c, std::uint64_t b) {
    // Multiplies by the conjugate of c and divides by its squared magnitude s. For (1+2i)/(1+i), s
    // = 2, nr = 3 and ni = 1, giving 1.5+0.5i. The ten extra bits keep the truncated intermediates
    // from spoiling the final rounding to b bits.
    Mp s(b + 10);
    mpfr_fmma(s.get(), c.re.get(), c.re.get(), c.im.get(), c.im.get(), MPFR_RNDZ);
    if (finite_zero(s)) return std::nullopt;
    Mp nr(b + 10), ni(b + 10);
    mpfr_fmma(nr.get(), a.re.get(), c.re.get(), a.im.get(), c.im.get(), MPFR_RNDZ);
    mpfr_fmms(ni.get(), a.im.get(), c.re.get(), a.re.get(), c.im.get(), MPFR_RNDZ);
    MpC r{Mp(b), Mp(b)};
    mpfr_div(r.re.get(), nr.get(), s.get(), MPFR_RNDN);
    mpfr_div(r.im.get(), ni.get(), s.get(), MPFR_RNDN);
    return r;
}

// A number on either axis needs no square root and is rounded once. Otherwise the squares are
// summed with four extra bits: 3+4i gives 25, then 5.
Mp complex_abs(const MpC& z, std::uint64_t b) {
    Mp r(b);
    if (finite_zero(z.im)) {
        mpfr_abs(r.get(), z.re.get(), MPFR_RNDN);
        return r;
    }
    if (finite_zero(z.re)) {
        mpfr_abs(r.get(), z.im.get(), MPFR_RNDN);
        return r;
    }
    Mp s(b + 4);
    mpfr_fmma(s.get(), z.re.get(), z.re.get(), z.im.get(), z.im.get(), MPFR_RNDZ);
    mpfr_sqrt(r.get(), s.get(), MPFR_RNDN);
    return r;
}

// The first element, replaced by each later one that compares greater.
const Mp& mp_max(const std::vector<Mp>& xs) {
    // The list must not be empty, which holds because the degree is at least 1. A NaN in first
    // place is kept, while a later NaN never compares greater and is passed over.
    const Mp* m = &xs[0];
    for (const Mp& x : xs) {
        if (!mpfr_nan_p(m->get()) && mpfr_greater_p(x.get(), m->get())) m = &x;
    }
    return *m;
}

// False as soon as either side is NaN, so a NaN correction in first place never ends the iteration
// early.
bool less_than(const Mp& a, const Mp& b) { return mpfr_less_p(a.get(), b.get()) != 0; }

// MPFR's mpfr_set is a macro that binds its source inside a statement
// expression: a temporary passed to it would be gone before it is read.
PyValue mpf_at(const Mp& x, std::uint64_t p) {
    // The container has at least 64 bits, but the value is rounded to p first and then widened
    // exactly: at p = 54 the result holds 54 significant bits in a 64-bit number.
    BigFloat out(static_cast<mpfr_prec_t>(std::max<std::uint64_t>(p, 64)));
    Mp r = rounded(x, p);
    mpfr_set(out.get(), r.get(), MPFR_RNDN);
    return mpf_value_from_bigfloat(std::move(out));
}

double double_at(const Mp& x, std::uint64_t p) {
    BigFloat out(static_cast<mpfr_prec_t>(std::max<std::uint64_t>(p, 64)));
    Mp r = rounded(x, p);
    mpfr_set(out.get(), r.get(), MPFR_RNDN);
    return bigfloat_to_f64(out);
}

// is_complex records the type of the input value, not whether its imaginary part is nonzero. It
// selects the kind of division used to make the polynomial monic.
struct Coefficient {
    MpC value;
    bool is_complex;
};

// c holds the coefficients from the highest power down, with at least two entries. p is the
// precision of the results and the tolerance, w the wider one of the iteration.
PyResult polyroots_mp_core(const std::vector<Coefficient>& c, std::uint64_t p, std::uint64_t w,
                           std::uint64_t maxsteps, bool error) {
    std::size_t d = c.size() - 1;
    if (d > kPolyrootsMaxDegree)
        return unsupported_error("mpmath.polyroots of a degree above " + std::to_string(kPolyrootsMaxDegree));
    const Coefficient& c0 = c[0];
    std::vector<MpC> a;
    // A leading coefficient of exactly 1 leaves the others untouched at their own precision;
    // otherwise each is divided by it at w bits, since the correction step assumes a monic
    // polynomial.
    if (mpfr_cmp_ui(c0.value.re.get(), 1) == 0 && finite_zero(c0.value.im)) {
        for (const Coefficient& ck : c) a.push_back(ck.value);
    } else if (c0.is_complex) {
        for (const Coefficient& ck : c) {
            auto q = complex_div(ck.value, c0.value, w);
            if (!q) return zero_division_error();
            a.push_back(std::move(*q));
        }
    } else if (finite_zero(c0.value.re)) {
        return zero_division_error();
    } else {
        for (const Coefficient& ck : c) {
            MpC q{Mp(w), Mp(w)};
            mpfr_div(q.re.get(), ck.value.re.get(), c0.value.re.get(), MPFR_RNDN);
            if (ck.is_complex) {
                mpfr_div(q.im.get(), ck.value.im.get(), c0.value.re.get(), MPFR_RNDN);
            } else {
                // A real coefficient gets an imaginary part of plus zero; the new number would
                // otherwise still be NaN and spoil the evaluation.
                mpfr_set_zero(q.im.get(), 1);
            }
            a.push_back(std::move(q));
        }
    }
    std::vector<MpC> g;
    for (std::size_t k = 0; k < d; ++k) {
        // The starting points are the powers of 0.4+0.9i: 1, then 0.4+0.9i, then -0.65+0.72i. They
        // must differ from one another, since each step divides by their differences. A failed
        // power becomes NaN and is refused after the loop.
        auto z = complex_pow({0.4, 0.9}, {static_cast<double>(k), 0.0});
        std::complex<double> v = z.ok() ? z.value() : std::complex<double>(NAN, NAN);
        g.push_back({from_double(v.real()), from_double(v.imag())});
    }
    Mp tol(64);
    // p is at most 1000 here, so the smallest tolerance, 2^-999, is still a normal double and the
    // conversion is exact.
    mpfr_set_d(tol.get(), std::ldexp(1.0, 1 - static_cast<int>(p)), MPFR_RNDN);
    // Corrections start at 1 so that the first test cannot succeed before a sweep has run. With
    // maxsteps = 0 they stay at 1 and the call ends in NoConvergence.
    std::vector<Mp> e;
    for (std::size_t k = 0; k < d; ++k) {
        Mp one(64);
        mpfr_set_ui(one.get(), 1, MPFR_RNDN);
        e.push_back(one);
    }
    for (std::uint64_t step = 0; step < maxsteps; ++step) {
        if (less_than(mp_max(e), tol)) break;
        for (std::size_t i = 0; i < d; ++i) {
            MpC pi = g[i];
            // Horner evaluation at the current estimate. For x^2 - 3x + 2 at 1, x runs through 1,
            // -2 and 0. Each product pair is rounded once, then the addition once more.
            MpC x = a[0];
            for (std::size_t k = 1; k <= d; ++k) {
                Mp re(w), im(w);
                mpfr_fmms(re.get(), pi.re.get(), x.re.get(), pi.im.get(), x.im.get(), MPFR_RNDN);
                mpfr_fmma(im.get(), pi.re.get(), x.im.get(), pi.im.get(), x.re.get(), MPFR_RNDN);
                MpC nx{Mp(w), Mp(w)};
                mpfr_add(nx.re.get(), re.get(), a[k].re.get(), MPFR_RNDN);
                mpfr_add(nx.im.get(), im.get(), a[k].im.get(), MPFR_RNDN);
                x = std::move(nx);
            }
            for (std::size_t j = 0; j < d; ++j) {
                if (j == i) continue;
                MpC t{Mp(w), Mp(w)};
                mpfr_sub(t.re.get(), pi.re.get(), g[j].re.get(), MPFR_RNDN);
                mpfr_sub(t.im.get(), pi.im.get(), g[j].im.get(), MPFR_RNDN);
                // Two equal estimates give a zero difference; that factor is then left out and x
                // stays as it was.
                if (auto q = complex_div(x, t, w)) x = std::move(*q);
            }
            MpC ng{Mp(w), Mp(w)};
            mpfr_sub(ng.re.get(), pi.re.get(), x.re.get(), MPFR_RNDN);
            mpfr_sub(ng.im.get(), pi.im.get(), x.im.get(), MPFR_RNDN);
            // The estimate is replaced in place, so the later roots of the same sweep already use
            // the new value.
            g[i] = std::move(ng);
            e[i] = complex_abs(x, w);
        }
    }
    const Mp& m = mp_max(e);
    // Tested again because the loop may have ended by running out of steps. A last sweep that
    // brought the corrections under the tolerance still counts as converged.
    if (mpfr_greaterequal_p(m.get(), tol.get())) return other_error("NoConvergence");
    // A NaN coefficient makes NaN corrections, which no comparison stops:
    // such roots are no answer, as in the double path.
    for (const MpC& z : g) {
        if (!mpfr_number_p(z.re.get()) || !mpfr_number_p(z.im.get()))
            return unsupported_error("polyroots did not converge");
    }
    struct Root {
        MpC z;
        bool is_real;
    };
    std::vector<Root> roots;
    for (MpC& z : g) {
        // Parts below the tolerance are rounding residue and become exact zeros. The whole number
        // is tested first, then the imaginary part, so at p = 60 a root 2+1e-30i becomes the real
        // 2, while 1e-30+2i stays complex.
        if (less_than(complex_abs(z, w), tol)) {
            Mp zero(64);
            mpfr_set_zero(zero.get(), 1);
            roots.push_back({{zero, zero}, true});
        } else if (mpfr_cmpabs(z.im.get(), tol.get()) < 0) {
            Mp zero(64);
            mpfr_set_zero(zero.get(), 1);
            roots.push_back({{z.re, zero}, true});
        } else if (mpfr_cmpabs(z.re.get(), tol.get()) < 0) {
            Mp zero(64);
            mpfr_set_zero(zero.get(), 1);
            roots.push_back({{zero, z.im}, false});
        } else {
            roots.push_back({z, false});
        }
    }
    // Orders by the size of the imaginary part, then by the real part: 3, i, 1, -i becomes 1, 3,
    // i, -i. Conjugates with equal keys keep the order in which the iteration held them.
    std::stable_sort(roots.begin(), roots.end(), [](const Root& x, const Root& y) {
        int c = mpfr_cmpabs(x.z.im.get(), y.z.im.get());
        if (c != 0) return c < 0;
        return mpfr_less_p(x.z.re.get(), y.z.re.get()) != 0;
    });
    std::vector<PyValue> out;
    for (const Root& r : roots) {
        if (r.is_real) {
            out.push_back(mpf_at(r.z.re, p));
        } else {
            // Roots that are not real leave as a Complex made of two doubles, so they carry no
            // more than double precision even when p is larger.
            out.push_back(PyValue::from_complex(double_at(r.z.re, p), double_at(r.z.im, p)));
        }
    }
    PyValue list = list_value_new(std::move(out));
    if (!error) return list;
    Mp floor_err(64);
    mpfr_set_ui_2exp(floor_err.get(), 1, 1 - static_cast<long>(p), MPFR_RNDN);
    // The error reported beside the roots is never below 2^(1-p), even when the last corrections
    // were far smaller or zero.
    const Mp& est = mpfr_greater_p(floor_err.get(), m.get()) ? floor_err : m;
    return tuple_value_new({list, mpf_at(est, p)});
}

}  // namespace

// An empty optional means this path declines the input; an error that belongs to the caller comes
// back as a filled result.
std::optional<PyResult> polyroots_mp(const std::vector<PyValue>& values, std::uint64_t maxsteps,
                                     std::uint64_t extraprec, bool error) {
    std::uint64_t p = mp_precision();
    // The last test catches wraparound of the unsigned sum, which would otherwise yield a tiny
    // working precision.
    if (extraprec >= 4097 || maxsteps >= 100001 || p + extraprec < p) return std::nullopt;
    if (values.empty()) return PyResult(value_error("Input to polyroots must not be the zero polynomial"));
    std::vector<Coefficient> c;
    for (const PyValue& v : values) {
        if (v.is(PyTag::Complex)) {
            c.push_back({{from_double(v.complex_re()), from_double(v.complex_im())}, true});
            continue;
        }
        switch (v.tag()) {
        case PyTag::Bool: case PyTag::Int: case PyTag::BigInt: case PyTag::Float: case PyTag::Fraction:
        case PyTag::Mpf: {
            auto x = value_to_bigfloat(v);
            if (!x) return std::nullopt;
            Mp zero(64);
            mpfr_set_zero(zero.get(), 1);
            c.push_back({{from_big(*x), zero}, false});
            break;
        }
        default: return std::nullopt;
        }
    }
    // A constant has no roots unless it is zero. Answering it here also guarantees
    // polyroots_mp_core a degree of at least 1.
    if (c.size() == 1) {
        if (finite_zero(c[0].value.re) && finite_zero(c[0].value.im))
            return PyResult(value_error("Input to polyroots must not be the zero polynomial"));
        return PyResult(list_value_new({}));
    }
    if (p > 1000) return std::nullopt;
    return polyroots_mp_core(c, p, p + extraprec, maxsteps, error);
}

}  // namespace qv

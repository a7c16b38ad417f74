// Polynomials in one generator over the rationals: arithmetic, division, gcd,
// derivative, antiderivative, evaluation, monic form, square-free part and
// Yun's square-free factorisation, and the conversions between expressions,
// runtime values and polynomials.
#pragma once

#include "qv-engine/src/sym/node.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace qv {

Poly poly_from_coeffs(std::string_view generator, std::vector<mpq_class> coeffs);
struct PolyDivMod {
    Poly quotient;
    Poly remainder;
};
PolyDivMod poly_divmod(const Poly& a, const std::vector<mpq_class>& b);  // b not zero
Poly poly_gcd(Poly a, Poly b);

enum class PolyFailure : std::uint8_t { NotPolynomial, IrrationalCoefficient };
struct PolyFromExpr {
    std::optional<Poly> poly;
    PolyFailure failure = PolyFailure::NotPolynomial;
};
PolyFromExpr expr_to_poly(const SymRef& e, std::string_view generator);

}  // namespace qv

#include "qv-engine/src/py/compare.hpp"

namespace qv {

bool value_eq(const PyValue&, const PyValue&) { return false; }
PyResultOf<PyOrder> value_cmp(const PyValue&, const PyValue&) { return unsupported_error("value_cmp"); }
PyResultOf<PyPartialOrder> value_cmp_exact(const PyValue&, const PyValue&) { return PyPartialOrder{}; }
PyPartialOrder mpf_compare(const PyValue&, const PyValue&) { return std::nullopt; }
bool value_truthy(const PyValue&) { return false; }
PyResultOf<double> to_float(const PyValue&) { return type_error("a number is required"); }
std::optional<std::complex<double>> value_to_complex(const PyValue&) { return std::nullopt; }
SymRef value_to_rational(const PyValue&) { return nullptr; }
std::optional<mpq_class> value_to_exact_rational(const PyValue&) { return std::nullopt; }
PyResultOf<mpq_class> fraction_from_float(double) { return overflow_error(); }
double bigint_to_f64_nearest(const mpz_class&) { return 0.0; }
double rational_to_f64_nearest(const mpq_class&) { return 0.0; }
PyResultOf<std::vector<PyValue>> value_iter_to_vec(const PyValue&) { return type_error("object is not iterable"); }

}  // namespace qv

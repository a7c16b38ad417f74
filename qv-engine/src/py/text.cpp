#include "qv-engine/src/py/text.hpp"

namespace qv {

std::string value_repr(const PyValue&) { return {}; }
std::string value_str(const PyValue&) { return {}; }
std::string str_repr(std::string_view text) { return "'" + std::string(text) + "'"; }
PyResultOf<std::string> bigint_to_decimal(const mpz_class& n) { return n.get_str(); }
PyError int_digit_limit_error() {
    return value_error(
        "Exceeds the limit (4300 digits) for integer string conversion; "
        "use sys.set_int_max_str_digits() to increase the limit");
}

}  // namespace qv

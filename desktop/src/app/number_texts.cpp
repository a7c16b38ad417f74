#include "desktop/src/app/number_texts.hpp"

#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/plain_number.hpp"

namespace desk {

std::string explanation_number_text(double x) {
    return qv::grouped_plain_number(x, kExplanationDigits, kPlainNumberLimit)
        .value_or(qv::format_significant(x, kExplanationDigits));
}

}  // namespace desk

#include "desktop/src/app/number_texts.hpp"

#include "qv-engine/src/text/num.hpp"
#include "qv-engine/src/text/plain_number.hpp"

namespace desk {

namespace {

std::string number_text(double x, unsigned digits) {
    return qv::grouped_plain_number(x, digits, kPlainNumberLimit).value_or(qv::format_significant(x, digits));
}

}  // namespace

std::string answer_number_text(double x) { return number_text(x, kAnswerDigits); }

std::string explanation_number_text(double x) { return number_text(x, kExplanationDigits); }

}  // namespace desk

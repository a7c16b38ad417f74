/*
 * Formats a double through the engine's formatter with the summary limits.
 */
#include "desktop/src/app/number_texts.hpp"

namespace desk {

std::string summary_number_text(double x) { return qv::people_number_text(x, kSummaryDigits, kPlainNumberLimit); }

}  // namespace desk

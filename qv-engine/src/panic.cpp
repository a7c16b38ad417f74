/*
 * Throws a Panic carrying the message and the given source location.
 */
#include "qv-engine/src/panic.hpp"

namespace qv {

void panic(std::string message, std::source_location where) {
    throw Panic(std::move(message), where);
}

}  // namespace qv

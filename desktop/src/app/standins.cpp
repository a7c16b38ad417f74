#include "desktop/src/app/standins.hpp"

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/automation/script_runner.hpp"

#include <cstdio>
#include <fstream>


namespace desk {

std::optional<std::string> layout_formula(const qv::JsonValue&, float) {
    return std::string("formula layout is not part of this build yet");
}

}  // namespace desk

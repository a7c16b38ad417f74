// Reading an action back from its one-line form, as scripts, control lines
// and a person write it.
#pragma once

#include <string_view>

#include "desktop/src/action/action.hpp"
#include "desktop/src/action/action_args.hpp"

namespace desk {

ArgResult<Action> parse_action_line(std::string_view line);
ArgResult<ItemRef> parse_item_ref(std::string_view text);

}  // namespace desk

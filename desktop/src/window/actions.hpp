// The window's side of the actions: every button, key, ask-box submission,
// script step and control line becomes an `Action`, queued during a frame
// and carried out at its end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop/src/action/action_args.hpp"
#include "desktop/src/action/action.hpp"
#include "desktop/src/action/step_result.hpp"

namespace desk {

struct DesktopApp;
struct QuestionReading;

// Carries out one action on the window: null, {"results": n} for a search,
// {"copied": text} for a copied answer, or the error text. The runner's own
// kinds (waits, screenshots, state, quit, sentences, recording) do nothing here.
StepResult apply_action(DesktopApp& app, const Action& action);

// How an open action names a model (its id or display name, in any case,
// "-" and "_" alike) and a capability (its key or title); the id or key, or
// the error text.
ArgResult<std::string> resolve_model_id(std::string_view model);
ArgResult<std::string> resolve_capability_key(std::string_view model_id, std::string_view capability);
// Which of `titles` an item reference means: its index from 0, or the error.
ArgResult<std::size_t> choose_item(const ItemRef& which, const std::vector<std::string>& titles);
// The question's reading when it belongs to the open capability.
const QuestionReading* reading_for_open_capability(const DesktopApp& app);
// The titles of the open capability's figures, or why there are none.
ArgResult<std::vector<std::string>> figure_titles(const DesktopApp& app);

}  // namespace desk

// The keyboard given to an item by the program (a shortcut, a field asked
// to take the keys): the toolkit hands it over within the next two frames,
// and a key taken in between would go to the item that had it. The
// window's event loop holds input back for those frames.
#pragma once

#include <cstdint>

namespace desk {

// Gives the keyboard to the next item submitted, and counts the request.
void request_keyboard_focus();

// How many requests were made since the program started.
std::uint64_t keyboard_focus_requests();

}  // namespace desk

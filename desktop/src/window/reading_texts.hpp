// The reading banner's decisions and texts that need no window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "desktop/src/app/search.hpp"

namespace desk {

struct DesktopApp;
struct OpenCapability;

// A reading applies to the open capability when it was reached from that
// reading and is the reading's capability or one of its alternatives.
bool reading_applies(const DesktopApp& app, const OpenCapability& open);
// The open capability is the reading's own capability.
bool reading_is_primary(const QuestionReading& reading, const OpenCapability& open);

// The question read again under the open capability, when the user chose
// it among the other readings; else null.
const QuestionReading* chosen_reading_of(const DesktopApp& app, const OpenCapability& open);

// The reading's title: the capability's, led by the result the question
// asks for when that is neither named in the title nor the capability's
// `headline` (first) result ("distance between A and B" read by the
// midpoint: "Distance and midpoint of a geodesic on the ellipsoid").
std::string reading_title(const QuestionReading& reading, bool primary, std::string_view title,
                          std::string_view headline);
// The same for the open capability.
std::string reading_title(const QuestionReading& reading, bool primary, const OpenCapability& open);

// In place of the values read, once the person changed the form.
inline constexpr std::string_view kFormChangedNote = "(the form was changed since: the answer is the form's)";

// "Closest match" for a primary reading that still lacks something, else "Read as".
std::string_view reading_row_label(const QuestionReading& reading, bool primary);
// "with lat1 = 52.2 °, lon1 = 0.12 °", "" without values.
std::string reading_values_text(const QuestionReading& reading);
// What the reader assumed for the open capability that its inputs still
// hold ("WGS84, since the question names no ellipsoid"); nothing once the
// user changed such an input or opened another capability.
std::vector<std::string> reading_assumptions(const DesktopApp& app, const OpenCapability& open);
// Whether the reader's message is shown: a primary, unanswered reading with
// a message that the capability's answer does not already show.
bool shows_reading_message(const QuestionReading& reading, bool primary, const OpenCapability& open);

// The other readings' labels: the name, with " · " and the model's name
// when the reading belongs to another model.
std::vector<std::string> other_reading_labels(const QuestionReading& reading, const OpenCapability& open);
// Whether the labels fit inline as buttons in `available` points of width.
bool other_readings_fit(const std::vector<std::string>& labels, float available);
// "{} more ▾".
std::string more_readings_text(std::size_t count);

// The question as the banner shows it: its lines as typed (a pasted table
// keeps its rows), tabs as blanks, without blank lines around it.
std::vector<std::string> question_row_lines(std::string_view question);

// The unread note's message as the window shows it: while the navigation
// is not out, "search on the left" says where the search is.
std::string unread_message_text(std::string_view message, bool navigation_shown);

}  // namespace desk

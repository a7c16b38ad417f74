#include "qv-engine/src/ask/notation/reader_form.hpp"

#include <cctype>
#include <cmath>
#include <optional>

#include "qv-engine/src/ask/notation/named_value_rows.hpp"
#include "qv-engine/src/ask/notation/notation_text.hpp"

namespace qv {

namespace {

std::string signed_angle(double value, Axis axis) {
    const bool negative = std::signbit(value);
    const char* letter = axis == Axis::Latitude ? (negative ? "S" : "N") : (negative ? "W" : "E");
    return number_text(std::fabs(value)) + " " + letter;
}

// Whether the text before `at` ends with the word "from".
bool follows_from(std::string_view text, std::size_t at) {
    std::string_view before = text.substr(0, at);
    while (!before.empty() && (before.back() == ' ' || before.back() == '\t')) before.remove_suffix(1);
    if (before.size() < 4) return false;
    std::string last(before.substr(before.size() - 4));
    for (char& c : last) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return last == "from" && (before.size() == 4 || !std::isalpha(static_cast<unsigned char>(before[before.size() - 5])));
}

// Whether the word before `at` states the place or the value and no
// bracket follows the thing ending at `end`: "true scale at the equator",
// "along the equator" and "standard parallel (=) the equator" state latitude 0,
// "at the equator (latitude 0)" states it twice, "how far from the equator"
// names where a distance starts. "central meridian Greenwich" states
// longitude 0, which a capability centred on Greenwich by its own convention
// reads as its own.
bool stated_at(std::string_view text, std::size_t at, std::size_t end) {
    std::string_view before = text.substr(0, at);
    // "standard parallel = the equator", "meridian: Greenwich": the sign between states it too
    while (!before.empty() && (before.back() == ' ' || before.back() == '=' || before.back() == ':')) before.remove_suffix(1);
    std::size_t b = before.size();
    while (b > 0 && std::isalpha(static_cast<unsigned char>(before[b - 1]))) --b;
    std::string last(before.substr(b));
    for (char& c : last) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (last != "at" && last != "on" && last != "along" && last != "parallel" && last != "meridian") return false;
    std::string_view after = text.substr(end);
    while (!after.empty() && after.front() == ' ') after.remove_prefix(1);
    return after.empty() || after.front() != '(';
}

// Things the reader reads as written, and names standing alone unless
// stated after "at" or "on".
bool left_as_written(std::string_view text, const TypedThing& thing) {
    if (thing.as_read || thing.kind == ThingKind::Refused) return true;
    return thing.kind == ThingKind::Angle && !thing.named.empty() && !stated_at(text, thing.begin, thing.end);
}

// A number of context that opens the text or a sentence takes the mark
// after it along ("Question 5. Web Mercator ..." reads "Web Mercator ..."),
// so that what follows still opens the question.
std::size_t after_leading_label(std::string_view text, const std::string& out, std::size_t at) {
    std::size_t o = out.size();
    while (o > 0 && (out[o - 1] == ' ' || out[o - 1] == '\t')) --o;
    if (o > 0 && std::string_view(".!?\n|").find(out[o - 1]) == std::string_view::npos) return at;
    std::size_t k = at;
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
    if (k < text.size() && std::string_view(".:,;").find(text[k]) != std::string_view::npos) return k + 1;
    return at;
}

// A number of context that fills a cell of a pasted row ("TP-7,51.4778,...")
// labels the row: the rows' reader takes it, so it stays as written.
bool is_row_cell(std::string_view text, const TypedThing& thing) {
    if (thing.kind != ThingKind::Context) return false;
    const char before = thing.begin == 0 ? '\n' : text[thing.begin - 1];
    const char after = thing.end < text.size() ? text[thing.end] : '\n';
    auto separates = [](char c) { return c == ',' || c == ';' || c == '\t'; };
    // cells follow on without a blank ("Worksheet 4, question 2" is prose)
    const char next = thing.end + 1 < text.size() ? text[thing.end + 1] : '\n';
    if ((before == '\n' || separates(before)) && separates(after) && (after == '\t' || next != ' ')) return true;
    // "comp 1: x 1.85, y 4.33, $412/sq ft": a value of a record named alike on every line
    return in_named_value_rows(text, thing.begin);
}

// Whether the reader's form writes `thing` anew. The decimal form rewrites
// what the value readers cannot read as written; the three-part form only
// angles with minutes or in grads or mils, and the things that hold no angle (numbers of
// context, grid references and zones, names, grouped numbers, coordinates
// named by their letter, shared values).
bool rewritten(std::string_view text, const TypedThing& thing, bool dms, bool directions) {
    if (thing.kind == ThingKind::Direction) return directions;
    if (!dms) return !left_as_written(text, thing);
    if (!thing.dms_text.empty() || thing.in_other_unit) return true;
    switch (thing.kind) {
        case ThingKind::Context:
        case ThingKind::Grid: return true;
        case ThingKind::Name:
        case ThingKind::Zone:
        case ThingKind::Shared: return !thing.as_read;
        case ThingKind::Number: return thing.grouped || !thing.named.empty();
        case ThingKind::Quantity:
            return (thing.grouped || !thing.named.empty() || thing.unit_in_words) && !thing.radiometric;
        default: return false;
    }
}

// Whether nothing but a mark, a bracket or the end follows `at`.
bool ends_phrase(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] == ' ') ++at;
    return at == text.size() || text[at] == '(' || text[at] == ',' || text[at] == ';' || text[at] == '.' ||
           text[at] == ')' || text[at] == '?';
}

}  // namespace

std::string reader_notation(const TypedThing& thing) {
    switch (thing.kind) {
        case ThingKind::Number: return (thing.named.empty() ? "" : thing.named + " ") + number_text(thing.value);
        case ThingKind::Quantity:
            if (thing.radiometric) return number_text(thing.value);
            return (thing.named.empty() ? "" : thing.named + " ") + number_text(thing.value) + " " + thing.unit;
        case ThingKind::Angle:
            if (thing.axis == Axis::None) return number_text(thing.value) + "\u00b0";
            return signed_angle(thing.value, thing.axis);
        case ThingKind::Point:
            // a point with its height is the bare triple "lat, lon, h unit"
            if (!thing.height.empty()) {
                return number_text(thing.value) + ", " + number_text(thing.second) + ", " + thing.height;
            }
            return signed_angle(thing.value, Axis::Latitude) + ", " + signed_angle(thing.second, Axis::Longitude);
        case ThingKind::Range:
            // a pair joined by "and" alone reads as two signed values after their label
            if (thing.signed_ends) return number_text(thing.value) + " and " + number_text(thing.second);
            return signed_angle(thing.value, thing.axis) + " " + thing.joiner + " " + signed_angle(thing.second, thing.axis);
        case ThingKind::Scale: return "1:" + number_text(thing.value);
        case ThingKind::Grid:
            return "zone " + std::to_string(thing.zone) + ", hemisphere " + (thing.hemisphere ? "N" : "S") +
                   ", easting " + number_text(thing.value) + " m, northing " + number_text(thing.second) + " m";
        case ThingKind::Context:
        case ThingKind::Refused: return "";
        case ThingKind::Name: return thing.named;
        case ThingKind::Zone:
        case ThingKind::Shared: return thing.written;
        case ThingKind::Direction: return number_text(thing.value) + "\u00b0";
    }
    return "";
}

std::string reader_form(std::string_view text, const std::vector<TypedThing>& things, ReaderNotation notation,
                        std::string_view direction_word, bool components) {
    // directions are written only where one way is meant: "5 km east, then
    // 3 km north" is two legs, which no capability reads as one bearing
    std::optional<double> direction;
    bool one_direction = true;
    for (const TypedThing& thing : things) {
        if (thing.kind != ThingKind::Direction) continue;
        if (direction && *direction != thing.value) one_direction = false;
        direction = thing.value;
    }
    const bool dms = notation == ReaderNotation::Dms;
    const bool directions = !dms && !direction_word.empty() && one_direction;
    std::string out;
    std::size_t at = 0;
    bool changed = false;
    for (const TypedThing& thing : things) {
        if (thing.begin < at || thing.end > text.size()) continue;
        if (components && !dms && !thing.against.empty() && thing.against_end <= text.size()) {
            out.append(text.substr(at, thing.begin - at));
            TypedThing component = thing;
            if (thing.against == "north" || thing.against == "east" || thing.against == "up") component.value = -thing.value;
            out += reader_notation(component) + " " + thing.against;
            at = thing.against_end;
            changed = true;
            continue;
        }
        // "850 m down (below the ellipsoid)": a length said to go down, with
        // no path after it ("2 km down the valley"), lies below
        if (!components && thing.against == "up" && thing.against_end <= text.size() &&
            ends_phrase(text, thing.against_end)) {
            out.append(text.substr(at, thing.begin - at));
            TypedThing below = thing;
            below.value = -thing.value;
            out += reader_notation(below);
            at = thing.against_end;
            changed = true;
            continue;
        }
        if (!rewritten(text, thing, dms, directions)) continue;
        if (is_row_cell(text, thing)) continue;
        out.append(text.substr(at, thing.begin - at));
        // a range "A to B" is written "from A to B", so that its second end
        // and what follows never read as one point ("47 N and 7 E")
        if (thing.kind == ThingKind::Range && thing.joiner == "to" && !follows_from(text, thing.begin)) out += "from ";
        if (thing.kind == ThingKind::Direction && thing.needs_noun) out.append(direction_word).append(" ");
        out += dms && !thing.dms_text.empty() ? thing.dms_text : reader_notation(thing);
        at = thing.end;
        if (thing.kind == ThingKind::Context) at = after_leading_label(text, out, at);
        changed = true;
    }
    if (!changed) return std::string(text);
    out.append(text.substr(at));
    return out;
}

}  // namespace qv

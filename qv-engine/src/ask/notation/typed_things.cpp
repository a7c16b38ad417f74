/*
 * Turns a text into a list of typed things, each with a kind, its values and its place in the
 * text. One scan runs from left to right: at each position where a thing may start, an ordered
 * chain of readers is tried, the first answer is taken, and the scan goes on at its end. During
 * the scan begin and end are character positions; they are mapped through t.at just before a thing
 * is stored, so helpers that look into the NotationText have to run first. Neighbouring ranges and
 * runs of numbers are settled as they are met, multipliers said apart and three whole-list passes
 * come afterwards. The describe functions write the finished list as plain text.
 */
#include "qv-engine/src/ask/notation/typed_things.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>
#include <utility>

#include "qv-engine/src/ask/notation/library_calls.hpp"
#include "qv-engine/src/ask/notation/notation_readers.hpp"

namespace qv {

namespace {

// Whether a thing may start at i: not in the middle of a word or a number.
bool starts_thing(const NotationText& t, std::size_t i) {
    if (i == 0) return true;
    if (is_alnum_at(t, i - 1)) return false;
    // In "3.14" the 1 is no start, because a digit stands before the point; otherwise a failed
    // read at the 3 would leave a stray 14. In "3, 14" the character before the 1 is a blank, so
    // the 14 may start a thing.
    if (is_digit_at(t, i) && (t[i - 1] == '.' || t[i - 1] == ',') && is_digit_at(t, i - 2)) return false;
    // the digits after a minus sign belong to the signed number
    if (is_digit_at(t, i) && t[i - 1] == '-' && (i == 1 || !is_alnum_at(t, i - 2))) return false;
    // A hyphen between two values ends up here: in "10-20" the 20 may start a thing, since a digit
    // stands before the hyphen.
    return true;
}

// The first reader that answers wins, even if a later one would read a longer stretch, so the
// order of these lines is part of the behaviour. A new reader belongs ahead of every reader that
// could take the start of its text for something else.
std::optional<TypedThing> read_thing_at(const NotationText& t, std::size_t i) {
    if (std::optional<TypedThing> c = read_unordered_call(t, i)) return c;
    // before the angles: the W of a watt is no longitude
    if (std::optional<TypedThing> c = read_quoted_claim(t, i)) return c;
    if (std::optional<TypedThing> q = read_radiometric_quantity(t, i)) return q;
    if (std::optional<TypedThing> g = read_scale_ground_unit(t, i)) return g;
    if (std::optional<TypedThing> o = read_zero_origin(t, i)) return o;
    if (std::optional<TypedThing> d = read_direction_notation(t, i)) return d;
    // before the angles: the "18N" of "UTM 18N" is a zone, not a latitude
    if (std::optional<TypedThing> p = read_zone_parameters(t, i)) return p;
    if (std::optional<TypedThing> l = read_lambert_93(t, i)) return l;
    if (std::optional<TypedThing> z = read_utm_zone(t, i)) return z;
    if (std::optional<TypedThing> c = read_refused_crs_code(t, i)) return c;
    // before the spelled names: "ED 50" is a datum refused by name
    if (std::optional<TypedThing> n = read_uncomputed_name(t, i)) return n;
    if (std::optional<TypedThing> n = read_unlisted_name(t, i)) return n;
    if (std::optional<TypedThing> n = read_spelled_name(t, i)) return n;
    if (std::optional<TypedThing> n = read_parameter_name(t, i)) return n;
    if (std::optional<TypedThing> n = read_bare_crs_code(t, i)) return n;
    if (std::optional<TypedThing> n = read_proj_parameter(t, i)) return n;
    if (std::optional<TypedThing> n = read_greek_symbol(t, i)) return n;
    if (std::optional<TypedThing> n = read_local_coordinate_name(t, i)) return n;
    if (std::optional<TypedThing> n = read_named_precision(t, i)) return n;
    if (std::optional<TypedThing> n = read_abbreviated_name(t, i)) return n;
    if (std::optional<TypedThing> n = read_grid_letter_pair(t, i)) return n;
    if (std::optional<TypedThing> n = read_longitude_label(t, i)) return n;
    if (std::optional<TypedThing> s = read_shared_value(t, i)) return s;
    if (std::optional<TypedThing> d = read_compass_direction(t, i)) return d;
    // before the angles: the "1°" of "1° x 1°" is no latitude
    if (std::optional<TypedThing> c = read_cell_size(t, i)) return c;
    if (std::optional<TypedThing> r = read_range(t, i)) return r;
    if (std::optional<TypedThing> r = read_parallel_pair(t, i)) return r;
    if (std::optional<TypedThing> p = read_point_with_height(t, i)) return p;
    if (std::optional<TypedThing> p = read_chained_point(t, i)) return p;
    if (std::optional<TypedThing> p = read_labelled_pair(t, i)) return p;
    if (std::optional<TypedThing> g = read_grid_reference(t, i)) return g;
    if (std::optional<TypedThing> p = read_hemisphere_first_point(t, i)) return p;
    if (std::optional<TypedThing> a = read_lone_hemisphere_first_angle(t, i)) return a;
    if (std::optional<TypedThing> p = read_point(t, i)) return p;
    // An angle that glued_code_of_items claims is dropped, but the position is not given up: the
    // readers below still get their turn at it.
    if (std::optional<TypedThing> a = read_angle(t, i); a && !glued_code_of_items(t, i, a->end)) return a;
    if (std::optional<TypedThing> n = read_named_angle(t, i)) return n;
    if (std::optional<TypedThing> c = read_lettered_coordinate(t, i)) return c;
    if (std::optional<TypedThing> r = read_reciprocal_metre(t, i)) return r;
    if (std::optional<TypedThing> s = read_scale(t, i)) return s;
    if (std::optional<TypedThing> c = read_size_limit(t, i)) return c;
    if (std::optional<TypedThing> c = read_context_number(t, i)) return c;
    if (std::optional<TypedThing> q = read_quantity(t, i)) return q;
    if (std::optional<TypedThing> n = read_number_in_words(t, i)) return n;
    return std::nullopt;
}

// Twelve significant digits hide binary rounding, so 0.1 + 0.2 gives "0.3", and trailing zeros are
// dropped. From 1e12 upward the form changes to an exponent, "1e+12". The longest result stays
// well within the buffer.
std::string short_number(double x) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.12g", x);
    return buffer;
}

const char* axis_name(Axis a) {
    switch (a) {
        case Axis::Latitude: return "latitude";
        case Axis::Longitude: return "longitude";
        case Axis::None: return "angle";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new axis is left out.
    return "angle";
}

const char* context_name(ContextKind k) {
    switch (k) {
        case ContextKind::Date: return "date";
        case ContextKind::Time: return "time";
        case ContextKind::Price: return "price";
        case ContextKind::Phone: return "phone";
        case ContextKind::Ticket: return "ticket";
        case ContextKind::Problem: return "problem";
        case ContextKind::FlightLevel: return "flight level";
        case ContextKind::Code: return "code";
        case ContextKind::Count: return "count";
        case ContextKind::Origin: return "origin";
        case ContextKind::Asked: return "asked";
        case ContextKind::Legend: return "legend";
        case ContextKind::CellSize: return "cell size";
        case ContextKind::Mach: return "mach";
        case ContextKind::Numbering: return "numbering";
        case ContextKind::Age: return "age";
        case ContextKind::Restated: return "restated";
        case ContextKind::EarlierResult: return "earlier result";
        case ContextKind::RateBase: return "rate base";
        case ContextKind::Magnitude: return "magnitude";
        case ContextKind::OtherCoordinate: return "other coordinate";
        case ContextKind::Claim: return "claim";
        case ContextKind::Limit: return "limit";
        case ContextKind::None: return "none";
    }
    return "none";
}

// Whether only blanks, commas and "and" lie between two things.
bool joined(const NotationText& t, std::size_t from, std::size_t to) {
    // The step differs by what is found, one for a blank or comma and three for "and", so it is
    // taken in the body. An empty stretch counts as joined.
    for (std::size_t k = from; k < to;) {
        if (t[k] == ' ' || t[k] == ',') {
            ++k;
        } else if (word_at(t, k) == "and") {
            k += 3;
        } else {
            return false;
        }
    }
    return true;
}

// A range of the other axis beside a band ("between 46°N and 47°N, 7°E and
// 8°E") is the cell's other side, not two values after a label: its ends go
// west to east the shorter way round, as the band's do.
void read_as_band(TypedThing& r) {
    // The way east from the first end to the second, from 0 up to but not including 360. fmod
    // keeps the sign of its dividend, so 720 is added first to keep it positive. From 170 to -170
    // this is 380 mod 360 = 20; from 8 to 7 it is 719 mod 360 = 359.
    const double east = std::fmod(r.second - r.value + 720.0, 360.0);
    bool reordered = false;
    // Latitudes go from low to high. Otherwise the ends are swapped when the way east is more than
    // half a circle, so 8 to 7 becomes 7 to 8; at exactly 180 the written order stays.
    if (r.axis == Axis::Latitude ? r.second < r.value : east > 180.0) {
        std::swap(r.value, r.second);
        reordered = true;
    }
    // A longitude range across the 180th meridian gets its second end raised by a full turn, so
    // that value never exceeds second: -170 to 170 is first swapped, then becomes 170 to 190.
    if (r.axis == Axis::Longitude && r.second < r.value) {
        r.second += 360.0;
        reordered = true;
    }
    // Text kept for the former ends would no longer match the values, so it goes only when they
    // changed.
    if (reordered) r.dms_text.clear();
    r.signed_ends = false;
    r.joiner = "to";
    r.as_read = false;
}

// The plain number that ends just before `end` past blanks, and where it
// starts (its minus sign included): nothing when the text there is no
// whole plain number.
std::optional<TypedThing> plain_number_before(const NotationText& t, std::size_t end) {
    // The start is found by walking back over digits and points, then read_digits reads forward
    // from it and has to stop at the same end, which confirms that the whole stretch is one
    // number.
    std::size_t e = end;
    while (e > 0 && (t[e - 1] == ' ' || t[e - 1] == '\t')) --e;
    std::size_t b = e;
    while (b > 0 && (is_digit_at(t, b - 1) || t[b - 1] == '.')) --b;
    if (b == e || !is_digit_at(t, b)) return std::nullopt;
    std::optional<DigitsRead> n = read_digits(t, b);
    if (!n || n->end != e) return std::nullopt;
    double sign = 1.0;
    if (b > 0 && t[b - 1] == '-') {
        sign = -1.0;
        --b;
    }
    // Checked after the minus sign is taken in: the 5 of "3-5", "A5" or "--5" is part of something
    // else and gives nothing.
    if (b > 0 && (is_alnum_at(t, b - 1) || t[b - 1] == '.' || t[b - 1] == '-')) return std::nullopt;
    return typed_thing(ThingKind::Number, b, e, sign * n->value);
}

// A multiplier said once after a run of plain numbers belongs to each of
// them: "8.9, 2.1, 1.5, 0.9, 0.65 million" is five populations in millions,
// not four small numbers and 650000. The run is joined by commas (", and"
// or "and" before its last number) and starts after `from`, the end of the
// thing before it; the numbers it gives are in text order.
std::vector<TypedThing> multiplied_run_before(const NotationText& t, const TypedThing& last, std::size_t from) {
    std::vector<TypedThing> run;
    // At least one comma is required for a run. "3 and 5 million" is joined by "and" alone and
    // returns an empty run, which leaves the 3 as it was.
    bool comma = false;
    std::size_t k = last.begin;
    for (;;) {
        // Each round steps back from k over one joiner and one number. For "8.9, 2.1, 0.65
        // million" it starts at the 0.65, collects 2.1, then 8.9, and stops because nothing joins
        // on before that.
        std::size_t j = k;
        while (j > 0 && (t[j - 1] == ' ' || t[j - 1] == '\t')) --j;
        bool joined_here = false;
        // The letter test keeps the end of a longer word, as in "sand", from counting as "and".
        if (j >= 3 && word_at(t, j - 3) == "and" && (j == 3 || !is_letter_at(t, j - 4))) {
            j -= 3;
            joined_here = true;
            while (j > 0 && t[j - 1] == ' ') --j;
        }
        if (j > 0 && t[j - 1] == ',') {
            --j;
            comma = true;
            joined_here = true;
        }
        if (!joined_here) break;
        std::optional<TypedThing> n = plain_number_before(t, j);
        // A number that starts before `from` lies in a thing already stored and would otherwise be
        // listed twice.
        if (!n || n->begin < from) break;
        n->value = times_power_of_ten(n->value, last.multiplier);
        n->grouped = true;  // written as the reader reads it
        n->multiplier = last.multiplier;
        run.push_back(*n);
        k = n->begin;
    }
    if (!comma) return {};
    // The numbers were collected from right to left, and the caller appends them as they come.
    std::reverse(run.begin(), run.end());
    return run;
}

// Whether a run of plain numbers follows a comma at `end`: ", 2.1, 1.5".
bool bare_run_after(const NotationText& t, std::size_t end) {
    // Two numbers have to follow, the first with a separator behind it: ", 2.1, 1.5" is a run, ",
    // 2.1" alone is not. A number with a unit, "2.1m" or "2.1 km", ends the test, since it is not
    // bare.
    std::size_t k = skip_blanks(t, end);
    if (t[k] != ',' && t[k] != ';') return false;
    k = skip_blanks(t, k + 1);
    if (!is_digit_at(t, k)) return false;
    while (is_digit_at(t, k) || (t[k] == '.' && is_digit_at(t, k + 1))) ++k;
    if (is_letter_at(t, k)) return false;
    const std::size_t after = skip_blanks(t, k);
    if (t[after] != ',' && t[after] != ';') return false;
    return is_digit_at(t, skip_blanks(t, after + 1));
}

}  // namespace

std::vector<TypedThing> read_typed_things(std::string_view text) {
    const NotationText t = make_notation_text(text);
    std::vector<TypedThing> things;
    std::size_t last_end = 0;  // the last thing's end in characters
    std::size_t start = 0;
    if (std::optional<TypedThing> earlier = read_earlier_result(t)) {
        // Taken before the ends are mapped, because the scan counts in characters. Starting here
        // keeps the words of the earlier result from being read a second time.
        start = last_end = earlier->end;
        earlier->begin = t.at[earlier->begin];
        earlier->end = t.at[earlier->end];
        things.push_back(std::move(*earlier));
    }
    const bool verbal_scales = reads_verbal_scales(t);
    for (std::size_t i = start; i < t.size();) {
        if (!starts_thing(t, i)) {
            ++i;
            continue;
        }
        std::optional<TypedThing> thing = verbal_scales ? read_verbal_scale(t, i) : std::nullopt;
        if (!thing) thing = read_thing_at(t, i);
        // A thing that ends at or before i counts as none, which guarantees that the scan moves
        // forward.
        if (!thing || thing->end <= i) {
            ++i;
            continue;
        }
        const std::size_t next = thing->end;
        // last_end is used for the gap because the end of things.back() has already been mapped
        // and no longer counts in characters.
        if (thing->kind == ThingKind::Range && !things.empty() && things.back().kind == ThingKind::Range &&
            things.back().axis != thing->axis && joined(t, last_end, i)) {
            // Only a range whose signed_ends differs from its neighbour's is reread, so at most
            // one of these two calls happens; two ranges alike are left as they are.
            if (thing->signed_ends && !things.back().signed_ends) read_as_band(*thing);
            if (things.back().signed_ends && !thing->signed_ends) read_as_band(things.back());
        }
        if (thing->kind == ThingKind::Number && thing->multiplier != 0.0 && bare_run_after(t, thing->end)) {
            // "8.9 million, 2.1, 1.5": the multiplier of the first alone
            thing = refused_thing(t, thing->begin, thing->end,
                                  "is multiplied and the numbers after it are not; write each with its multiplier, "
                                  "or the multiplier once after the last");
        }
        // last_end still marks the end of the thing before this one, which bounds how far back the
        // run may reach. The run is stored ahead of the number that carries the multiplier, so the
        // list stays in text order.
        if (thing->kind == ThingKind::Number && thing->multiplier != 0.0) {
            for (TypedThing& n : multiplied_run_before(t, *thing, last_end)) {
                n.begin = t.at[n.begin];
                n.end = t.at[n.end];
                things.push_back(std::move(n));
            }
        }
        // Needs the grid with its character positions, so it comes before the mapping below.
        std::optional<TypedThing> restated =
            thing->kind == ThingKind::Grid ? read_restated_grid_zone(t, *thing) : std::nullopt;
        last_end = next;
        thing->begin = t.at[thing->begin];
        thing->end = t.at[thing->end];
        if (!thing->against.empty()) thing->against_end = t.at[thing->against_end];
        things.push_back(std::move(*thing));
        i = next;
        // The restated zone is stored right behind its grid and the scan resumes after it, so its
        // number does not become a thing of its own.
        if (restated) {
            i = last_end = restated->end;
            restated->begin = t.at[restated->begin];
            restated->end = t.at[restated->end];
            things.push_back(std::move(*restated));
        }
    }
    // "4, 3, 3.5, 5 thousand (both in thousands)": a multiplier said apart
    // beside one read with its numbers leaves unclear which values it counts
    const bool multiplied = std::any_of(things.begin(), things.end(), [](const TypedThing& x) {
        // Numbers that took their multiplier from the end of a run count here too.
        return x.kind == ThingKind::Number && x.multiplier != 0.0;
    });
    for (std::size_t i = 0; multiplied && i < t.size(); ++i) {
        if (i > 0 && is_alnum_at(t, i - 1)) continue;
        std::optional<TypedThing> apart = read_multiplier_said_apart(t, i);
        if (!apart) continue;
        apart->begin = t.at[apart->begin];
        apart->end = t.at[apart->end];
        // The list is in text order, so the thing just before this place is the one to test for
        // overlap. With things at 0 to 5 and 20 to 25, a multiplier at 8 to 14 goes between them.
        // A second reading that begins inside one just inserted overlaps it and is dropped.
        const auto at = std::find_if(things.begin(), things.end(), [&](const TypedThing& x) { return x.begin >= apart->end; });
        const bool overlaps = at != things.begin() && std::prev(at)->end > apart->begin;
        if (!overlaps) things.insert(at, std::move(*apart));
    }
    // These work on the complete list, with mapped positions, so they come after the last
    // insertion.
    read_asked_coordinate(t, text, things);
    refuse_zone_parameters_off_zone(text, things);
    read_zone_prefixed_eastings(text, things);
    return things;
}

// Writes one thing in a fixed form for its kind, with a name or height added only when there is
// one. An angle without an axis reads "angle 45".
std::string describe_thing(const TypedThing& thing) {
    switch (thing.kind) {
        case ThingKind::Number:
            return "number " + short_number(thing.value) + (thing.named.empty() ? "" : " (" + thing.named + ")");
        case ThingKind::Quantity:
            return "quantity " + short_number(thing.value) + " " + thing.unit +
                   (thing.named.empty() ? "" : " (" + thing.named + ")");
        case ThingKind::Angle:
            return std::string(axis_name(thing.axis)) + " " + short_number(thing.value) +
                   (thing.named.empty() ? "" : " (" + thing.named + ")");
        case ThingKind::Point:
            return "point " + short_number(thing.value) + " " + short_number(thing.second) +
                   (thing.height.empty() ? "" : " height " + thing.height);
        case ThingKind::Range:
            // The second end of a longitude band can be above 180 here, as in "range longitude 170
            // 190".
            return "range " + std::string(axis_name(thing.axis)) + " " + short_number(thing.value) + " " +
                   short_number(thing.second);
        case ThingKind::Scale: return "scale " + short_number(thing.value);
        case ThingKind::Grid:
            return "utm " + std::to_string(thing.zone) + (thing.hemisphere ? " N " : " S ") + short_number(thing.value) +
                   " " + short_number(thing.second);
        case ThingKind::Context: return std::string("context ") + context_name(thing.context);
        case ThingKind::Refused: return "refused: " + thing.refusal;
        case ThingKind::Name: return "name " + thing.named;
        case ThingKind::Zone: return "utm zone " + std::to_string(thing.zone) + (thing.hemisphere ? " N" : " S");
        case ThingKind::Direction: return "direction " + short_number(thing.value);
        case ThingKind::Shared: return "shared " + short_number(thing.value) + " " + thing.named;
    }
    return "";
}

// Things are separated by "; " in the order of the list; a text without things gives an empty
// string.
std::string describe_things(std::string_view text) {
    std::string out;
    for (const TypedThing& thing : read_typed_things(text)) {
        if (!out.empty()) out += "; ";
        out += describe_thing(thing);
    }
    return out;
}

}  // namespace qv

// The notation layer: a question's text read into typed things (angles,
// points, ranges, grouped numbers, quantities, scales and numbers of
// context) with the span of text each one covers, before any capability is
// considered. Whatever cannot be read whole stays unread: "1,220 m" is one
// quantity of 1220 m or nothing, never 220 m with a "1" left over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class ThingKind : std::uint8_t {
    Number,    // a number written with thousands separators ("12,345.6", "1 220")
    Quantity,  // a number with a unit of length or speed ("1,220 m", "245 NM", "6.5 knots")
    Angle,     // one latitude or longitude in any notation, or a named one ("the equator")
    Point,     // a latitude and a longitude together, with a height when one is written
    Range,     // two angles of one axis ("46–47°N", "from the equator to 45°N")
    Scale,     // a map scale ("1:25 000", "1/25000", "1 to 24,000"): its denominator
    Grid,      // a UTM grid reference "33T 398600 5157400": zone, band, easting, northing
    Context,   // a number that states no value: a date, a ticket, an extension ...
    // a value written so that no sound reading exists: a sign and a
    // hemisphere letter together, a band letter its northing contradicts, a
    // magnetic bearing, a direction reversed; `refusal` says why
    Refused,
    Name,      // a name written apart or hyphenated: "WGS 84" is WGS84, "half-way" is halfway
    Zone,      // a UTM zone with its hemisphere: "UTM 18N", "zone 33 south"
    Direction, // a compass direction of travel ("due east", "heading NE"): its azimuth
    Shared,    // one value given to several symbols at once: "FE = FN = 0"
};

enum class Axis : std::uint8_t { None, Latitude, Longitude };

enum class ContextKind : std::uint8_t {
    None, Date, Time, Price, Phone, Ticket, Problem, FlightLevel, Code, Count,
    Origin,  // where a count starts: "numbered from 0", "row 0 = north"
    Asked,   // the form of a value asked for: the "1" of "1 : S"
    Legend,  // the bounds of a scale of values: "the 0-255 hillshade"
    CellSize,  // the size of a grid cell in degrees: "1° x 1°"
    Mach,      // a cruise Mach number: "M.80"
    Numbering, // a value's place on a form or in a text: "field 18", "table 2"
    Age,       // someone's age in the story: "I'm 42", "my 12-year-old"
    EarlierResult,  // a result stated before the question: "Geary's C came out 0.8; now ..."
    Restated,  // a value said again where it was already read: the "zone 33, band T" after "33T 412345 5012345"
    RateBase,  // the base a rate is stated on: "per 1,000 policies", "per 100k"
    Magnitude,  // an earthquake's magnitude: "M6.8 event", "magnitude 7.1"
    OtherCoordinate,  // the coordinate of a point not asked for when one is: the latitude beside an asked longitude
    Claim,      // a figure quoted as someone's claim, to be checked: "credited as '30 cm'"
    Limit,      // the size limit of what a list counts: "> 7 cm DBH"
};

struct TypedThing {
    ThingKind kind = ThingKind::Number;
    std::size_t begin = 0;  // bytes of the text it covers: [begin, end)
    std::size_t end = 0;
    // Number and Quantity: the value; Angle: signed decimal degrees; Point:
    // the latitude; Range: the first end; Scale: the denominator; Grid: the easting.
    double value = 0.0;
    // Direction: the azimuth in degrees clockwise from north; Shared: the value.
    // Point: the longitude; Range: the second end; Grid: the northing.
    double second = 0.0;
    Axis axis = Axis::None;          // Angle and Range
    bool hemisphere = false;         // Angle: the axis was written (a letter, a word or a name)
    bool dms = false;                // an angle written with minutes (and seconds)
    bool grouped = false;            // a number written with thousands separators
    bool by_label = false;           // grouped by blanks only as the value of the label before it
    bool as_read = false;            // written in a form the question reader reads as it stands
    std::string unit;                // Quantity: the unit symbol the reader takes ("m", "nmi", "nmi/h")
    // Quantity: a spectral radiance or irradiance, which the capabilities
    // take as a plain number in its unit, so the reader reads the number alone
    bool radiometric = false;
    // Quantity: a unit written in words no value reader reads ("US survey
    // feet", "sq mi"), which every form of the question writes as its symbol
    bool unit_in_words = false;
    std::string height;              // Point: the height as the reader writes it ("650 m"), or empty
    std::string joiner;              // Range: the word between the ends ("to", "and")
    bool signed_ends = false;        // Range: two values joined by "and" alone, written signed for the reader
    ContextKind context = ContextKind::None;
    std::string named;               // Angle: the name it was written as ("equator"); Name: the name read ("WGS84");
                                     // Number and Quantity: the coordinate a letter before it names ("easting")
    int zone = 0;                    // Grid and Zone: the UTM zone; `axis` unused, `hemisphere` true in the north
    // Zone: the text the zone is written as for the reader ("UTM zone 18, hemisphere N");
    // Shared: the symbols and the value one by one ("FE = 0, FN = 0").
    std::string written;
    // Direction: no noun of the question's own stands before it ("due east",
    // not "heading east"), so the reader's form writes the capability's word.
    bool needs_noun = false;
    // An angle, point or range with minutes written as whole degrees,
    // minutes and seconds ("50°12'30\"N" for "50°12.5'N"), for the readers
    // that take the three parts; empty for every other thing.
    std::string dms_text;
    std::string refusal;  // Refused: the doubt the reading carries, naming the value as written
    // Quantity: a length said to lie south, west or down ("3.85 m south"), which
    // a capability taking east and north coordinates reads as a negative north,
    // east or up one: the component it is ("north", "east", "up") and the end of the
    // word; or said to lie along a diagonal ("3.85 m north-west"), which is no
    // component: the direction as one word ("northwest"), so that no
    // component is read from its parts.
    std::string against;
    std::size_t against_end = 0;
    // Angle: written in grads or mils, which no reader reads as written, so
    // every form of the question writes it in degrees
    bool in_other_unit = false;
    // Number: the multiplier said in words after it ("0.65 million": 1e6),
    // or 0 when none was said.
    double multiplier = 0.0;
};

// A thing of `kind` over [begin, end) with its one or two values.
inline TypedThing typed_thing(ThingKind kind, std::size_t begin, std::size_t end, double value, double second = 0.0) {
    TypedThing t;
    t.kind = kind;
    t.begin = begin;
    t.end = end;
    t.value = value;
    t.second = second;
    return t;
}

// The typed things of `text` in text order, none overlapping another.
std::vector<TypedThing> read_typed_things(std::string_view text);

// A short description for tests and debugging: "point 52.7019444444 -8.92472222222",
// "quantity 1220 m", "scale 25000", "range latitude 10 11", "context date".
std::string describe_thing(const TypedThing& thing);

// The descriptions of all typed things of `text`, joined by "; ".
std::string describe_things(std::string_view text);

}  // namespace qv

// The readers of the notation layer, each trying one kind of thing at one
// character of the folded text. Things they return span characters of the
// NotationText; the driver turns them into byte spans of the question.
#pragma once

#include <optional>

#include "qv-engine/src/ask/notation/notation_text.hpp"
#include "qv-engine/src/ask/notation/typed_things.hpp"

namespace qv {

// An angle with a hemisphere or written with minutes: "52°42'07"N",
// "N52°42'07"", "52 deg 42 min 7 sec N", "52d42m07sN", "52:42:07N",
// "52 42 07 N", "50°12.5'N", "52.70194 N", "latitude ... north". With
// `plain_too`, also an angle that is neither ("46" of "46–47°N", "45°").
std::optional<TypedThing> read_angle(const NotationText& t, std::size_t i, bool plain_too = false);

// The seconds of a decimal fraction of a minute as exact decimal text: the
// fraction's digits times 60, "5" (0.5') giving "30", "117" (0.117') "7.02";
// empty when the fraction is too long to hold.
std::string seconds_of_fraction(const std::string& fraction);

// The latitude of a UTM easting and northing on WGS84 (degrees; NaN where
// there is none), and whether the latitude band `band` holds `lat`.
double utm_latitude(double easting, double northing, bool north);
bool band_holds(char32_t band, double lat);

// Whether the number starting at `number` has a hemisphere word of the
// tables right after or before it, and beside it, past a ',', '/' or "and",
// another number with a word of the other axis: "63,43 Norte / 10,39 Este".
bool paired_hemisphere_number(const NotationText& t, std::size_t number);

// A value that has no sound reading, over [begin, end): the doubt its
// reading carries is the text as written and `why`.
TypedThing refused_thing(const NotationText& t, std::size_t begin, std::size_t end, std::string_view why);

// An angle in grads or mils, as degrees ("50 grad", "azimuth 800 mils"); a
// magnetic bearing ("045 magnetic", "magnetic bearing 045"); a direction
// said to be reversed ("backwards", "in the opposite direction"). The last
// two are read only to be refused.
std::optional<TypedThing> read_direction_notation(const NotationText& t, std::size_t i);

// "the equator", "North Pole", "the prime meridian", "Greenwich", "the antimeridian".
std::optional<TypedThing> read_named_angle(const NotationText& t, std::size_t i);

// Two angles of both axes written together: "52°42'07"N 8°55'29"W",
// "52.70194 N / 8.92472 W".
std::optional<TypedThing> read_point(const NotationText& t, std::size_t i);

// Two ends of one axis: "46–47°N", "10°N–11°N", "from the equator to 45°N",
// "between 44°30' S and 41°15' S", "59°00.0'N to 59°30.0'N".
std::optional<TypedThing> read_range(const NotationText& t, std::size_t i);

// Two latitudes after "standard parallels", a comma or "&" between: "standard
// parallels 29.5°, 45.5°" reads as the signed pair "29.5 and 45.5".
std::optional<TypedThing> read_parallel_pair(const NotationText& t, std::size_t i);
// Whether the words before i are "standard parallels" (or "std parallels"),
// with "at", "of" or "are" after them.
bool after_standard_parallels(const NotationText& t, std::size_t i);

// A signed decimal latitude and longitude with the height beside it:
// "-35.4, 149.0, altitude 650 m".
std::optional<TypedThing> read_point_with_height(const NotationText& t, std::size_t i);

// A point of a chain "52.5163, 13.3777 → 52.5206, 13.4094 → ...": a signed
// decimal latitude and longitude with an arrow before or after.
std::optional<TypedThing> read_chained_point(const NotationText& t, std::size_t i);

// A signed decimal pair in the order its labels say: "-33.8568, 151.2153
// (lat, long)", "lat/lon: 40.6892, -74.0445".
std::optional<TypedThing> read_labelled_pair(const NotationText& t, std::size_t i);

// A UTM grid reference as GPS units show it: "33T 398600 5157400".
std::optional<TypedThing> read_grid_reference(const NotationText& t, std::size_t i);

// The zone and band of the grid reference `grid` said again in brackets after
// it, "33T 412345 5012345 (zone 33, band T, WGS84)": the "zone 33, band T",
// which states nothing new. Nothing when either differs from the reference's.
std::optional<TypedThing> read_restated_grid_zone(const NotationText& t, const TypedThing& grid);

// Degrees and decimal minutes with the hemisphere letter first, as GPS
// receivers and geocaching listings write them: "N 50° 05.118", "E014
// 24.702", "S 33°52.3'". The minutes need their decimals: "N 50 05" is no angle.
std::optional<TypedThing> read_hemisphere_first_angle(const NotationText& t, std::size_t i);
// The same, alone: not where the letter, glued to bare digits without a
// degree sign, is glued to other digits elsewhere in the text too ("W1 4.2,
// W2 6.8, W3 11.5": codes of items and their values).
std::optional<TypedThing> read_lone_hemisphere_first_angle(const NotationText& t, std::size_t i);
// Whether the angle read from i to end is such a code: see above.
bool glued_code_of_items(const NotationText& t, std::size_t i, std::size_t end);

// Two of them, or one and another angle of the other axis: "N 50° 05.118 E 014° 24.702".
std::optional<TypedThing> read_hemisphere_first_point(const NotationText& t, std::size_t i);

// "UTM zone 30 parameters", "UTM 33S projection parameters": the values of
// the zone's transverse Mercator, for a transverse Mercator given them.
std::optional<TypedThing> read_zone_parameters(const NotationText& t, std::size_t i);
// France's grid ("Lambert-93", "Lambert 93", "EPSG:2154") written as the
// Lambert conformal conic it is, with its parameters (lambert_93.cpp).
std::optional<TypedThing> read_lambert_93(const NotationText& t, std::size_t i);

// A point of which the question asks one coordinate's notation ("... convert the
// longitude to decimal degrees"): the asked coordinate as an angle, the other
// set aside as context.
void read_asked_coordinate(const NotationText& t, std::string_view text, std::vector<TypedThing>& things);

// An easting written with its zone's digits before it ("Rechtswert = 32 691
// 607,32 m" in zone 32) read as the easting within that zone, only where
// every zone the question states is that one.
void read_zone_prefixed_eastings(std::string_view text, std::vector<TypedThing>& things);

// Zone parameters beside a point of another zone, where the question does
// not state the zone's meridian itself, are refused naming both zones: the
// zone was likely meant as the point's own, and its meridian would answer for
// another. `things` are those of `text`, in its bytes.
void refuse_zone_parameters_off_zone(std::string_view text, std::vector<TypedThing>& things);

// A UTM zone with its hemisphere: "UTM 18N", "UTM zone 18S", "zone 33 south".
// A letter before an easting and a northing ("18S 583960 4507523") is a
// latitude band, left to the grid reference.
std::optional<TypedThing> read_utm_zone(const NotationText& t, std::size_t i);

// A name written apart or hyphenated: the ellipsoids "WGS 84", "GRS-80",
// "WGS 1984" (and "wgs84" as written), "half-way" and "half way".
std::optional<TypedThing> read_spelled_name(const NotationText& t, std::size_t i);

// A projection parameter named in another language ("falso este"), as its English name.
std::optional<TypedThing> read_parameter_name(const NotationText& t, std::size_t i);

// A method, projection, ellipsoid or datum that people name and nothing here
// computes ("Winkel tripel", "ED50", "Krassowsky"), read only to be refused
// naming it; a computed one is left to the readers of its own.
std::optional<TypedThing> read_uncomputed_name(const NotationText& t, std::size_t i);

// A projection, ellipsoid or datum the table does not hold, named where one
// is named ("Wagner VI projection", "in Fahey (sphere of radius ...)",
// "ellipsoid Hough"), read only to be refused naming it.
std::optional<TypedThing> read_unlisted_name(const NotationText& t, std::size_t i);

// A compass direction where a direction of travel is meant: "due east",
// "heading NE", "steer SSW", "towards the south-west", "50 miles north-east
// of". A letter after a number is a hemisphere, "NE" alone may name a place.
std::optional<TypedThing> read_compass_direction(const NotationText& t, std::size_t i);

// A reference system's code after its registry's name, "EPSG:4267", "SRID
// 26718", whose figure is none of this program's: refused naming the code and
// the datum it stands for. A code on WGS84 or GRS80 is left to the others.
std::optional<TypedThing> read_refused_crs_code(const NotationText& t, std::size_t i);

// A reference system's code written bare at one end of a conversion: "3857
// to lat lon", "from 4326 to 3857", the name "EPSG:3857" (900913 is 3857 too).
std::optional<TypedThing> read_bare_crs_code(const NotationText& t, std::size_t i);

// A map's scale said as two lengths, "1 cm = 250 m", "1 inch = 40 feet": the
// fraction it states (1:25000, 1:480); nothing for an equality of units.
std::optional<TypedThing> read_verbal_scale(const NotationText& t, std::size_t i);
// Whether the question's one verbal scale is its map's scale: no
// representative fraction is written beside it, and a further length in a
// unit of maps (mm, cm, inches) is stated for it to convert (alone its two lengths give a scale).
bool reads_verbal_scales(const NotationText& t);
// The ground's one unit of a verbal scale said alone, "the mile" of "2
// inches to the mile": one of that unit, for the distance readers to read
// as the ground distance the scale is computed from.
std::optional<TypedThing> read_scale_ground_unit(const NotationText& t, std::size_t i);

// A parameter of a PROJ string: "+proj=lcc" as the projection it names
// ("Lambert conformal conic projection"), the "+" of "+lat_1=33" as nothing.
std::optional<TypedThing> read_proj_parameter(const NotationText& t, std::size_t i);

// A latitude or longitude symbol written as its Greek letter before its
// value: "φ1 = 29.5°" as "lat1", "λ0 = −96°" as "lon0".
std::optional<TypedThing> read_greek_symbol(const NotationText& t, std::size_t i);

// A coordinate named as the surveys of continental Europe name it:
// "Rechtswert", "Hochwert" as "easting", "northing"; "Ost = 452 482,53" and
// "Nord: 5 412 345,67" likewise before a grid value (before an angle they
// are a hemisphere); "B = 48,8566°" with "L = 2,3522°", and "Breite",
// "Länge" before an angle, as "latitude", "longitude".
std::optional<TypedThing> read_local_coordinate_name(const NotationText& t, std::size_t i);

// A name the field writes by its initials, given a value: "CM 9°E",
// "C.M. = -75" as "central meridian"; never a unit after a number ("12 cm").
std::optional<TypedThing> read_abbreviated_name(const NotationText& t, std::size_t i);

// Easting and northing asked by their letters as a pair: "E, N", "E/N",
// "N and E" as "easting, northing"; never beside values ("E, N = ...") or a
// third component ("E, N, U").
std::optional<TypedThing> read_grid_letter_pair(const NotationText& t, std::size_t i);

// "long" labelling a longitude before its value ("long 151.2 E") as "lon";
// never a length ("3 km long").
std::optional<TypedThing> read_longitude_label(const NotationText& t, std::size_t i);

// One value given to several symbols: "FE = FN = 0", "x_0=y_0=0".
std::optional<TypedThing> read_shared_value(const NotationText& t, std::size_t i);

// "1:25 000", "1 : 50 000", "1/25000", "1:63,360", "1 to 24,000".
std::optional<TypedThing> read_scale(const NotationText& t, std::size_t i);

// A grid coordinate after its one-letter label: "E = 334 786 m", "N 6 862 035.3",
// "false E 700000" (an easting or northing of 10 000 or more; an angle after
// the letter is a hemisphere's, read before).
std::optional<TypedThing> read_lettered_coordinate(const NotationText& t, std::size_t i);

// A count in words before a multiplier ("two hundred", "forty-five
// thousand"), read only to be refused: no reader reads numbers in words.
std::optional<TypedThing> read_number_in_words(const NotationText& t, std::size_t i);

// A number as written times a power of ten said after it ("8.3 million"):
// the decimal digits shifted, so the value is the one the digits say
// (8300000), not the product of two rounded doubles (8300000.000000001).
double times_power_of_ten(double written, double times);

// "in thousands", "in millions": a multiplier said apart from the values it
// counts, read only to be refused where another multiplier is read with its
// numbers: no reader knows which values it counts.
std::optional<TypedThing> read_multiplier_said_apart(const NotationText& t, std::size_t i);

// A grouped number or a number with a unit of length or speed.
std::optional<TypedThing> read_quantity(const NotationText& t, std::size_t i);

// A number with a unit of spectral radiance or irradiance: "9.87 W/(m² sr µm)",
// "7.6 W per square metre per steradian per micrometre".
std::optional<TypedThing> read_radiometric_quantity(const NotationText& t, std::size_t i);

// "1/m" (or "1/metre"), the unit of a curvature asked for: no value, context.
std::optional<TypedThing> read_reciprocal_metre(const NotationText& t, std::size_t i);

// A precision written into a name with a hyphen ("zoom-14", "level-12",
// "geohash-6"), written for the reader as its word and value.
std::optional<TypedThing> read_named_precision(const NotationText& t, std::size_t i);

// A number that states no value: dates, times, prices, phone, ticket and
// problem numbers, flight levels, codes, counts of people.
std::optional<TypedThing> read_context_number(const NotationText& t, std::size_t i);

// Whether the ASCII word at i, as written ("m", "km", "Pa"), is a unit.
bool names_a_unit(const NotationText& t, std::size_t i);

// A figure quoted as someone's claim ("credited as '30 cm'", "'about 14 ha'"):
// context over the quote, marks included.
std::optional<TypedThing> read_quoted_claim(const NotationText& t, std::size_t i);

// A result stated before the question asks, at the question's start
// ("Geary's C came out 0.8; now ..."): context over its clause, its mark and "now",
// its value as written in `written`.
std::optional<TypedThing> read_earlier_result(const NotationText& t);

// A size limit of what a list counts, written with the size it bounds
// ("> 7 cm DBH", "over 2 m tall"): context.
std::optional<TypedThing> read_size_limit(const NotationText& t, std::size_t i);

// The size of a grid cell in degrees ("1° x 1°", "a 0.25-degree cell"): context.
std::optional<TypedThing> read_cell_size(const NotationText& t, std::size_t i);

// A zero that says where the capabilities' rows or indices start ("numbered
// from 0", "row 0 = north"): read before the angles, "0 north" is no latitude.
std::optional<TypedThing> read_zero_origin(const NotationText& t, std::size_t i);

// The length unit written from i ("m", "metres", "nautical miles", "US
// survey feet", "feet (US survey)", "sq mi"): the reader's symbol and the end
// of the unit. A unit of the field's names with no one exact length here
// ("chains") comes back with no symbol and the reason it is not read.
struct UnitWritten {
    std::string symbol;
    std::size_t end = 0;
    bool canonical = true;  // written as the reader reads it already
    double scale = 1.0;     // what one of the written unit is in `symbol` (ares as hectares)
    bool area = false;      // a square unit, "sq mi", "hectares"
    bool rewritten = false; // read by no value reader as written: every form writes its symbol
    std::string refusal;    // why the unit is not read, when it is not
};
std::optional<UnitWritten> read_length_unit(const NotationText& t, std::size_t i);

// The unit of spectral radiance ("W/(m^2 sr um)") or irradiance ("W/(m^2 um)")
// written from i in any of its spellings.
std::optional<UnitWritten> read_radiometric_unit(const NotationText& t, std::size_t i);

}  // namespace qv

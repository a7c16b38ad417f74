// The notation layer's table: each text with the typed things read from it,
// and the question as the value readers then read it.
#include <string>
#include <string_view>
#include <vector>

#include "qv-engine/src/ask/notation/decimal_commas.hpp"
#include "qv-engine/src/ask/notation/reader_form.hpp"
#include "qv-engine/src/ask/notation/typed_things.hpp"

#include <gtest/gtest.h>

namespace {

struct NotationRow {
    std::string_view text;
    std::string_view things;  // describe_things of the text; empty when nothing is read
};

// Values are printed with 12 significant digits.
constexpr NotationRow kRows[] = {
    {"52°42'07\"N 8°55'29\"W", "point 52.7019444444 -8.92472222222"},
    {"52°42′07″N, 8°55′29″W", "point 52.7019444444 -8.92472222222"},
    {"52° 42' 07\" N, 8° 55' 29\" W", "point 52.7019444444 -8.92472222222"},
    {"N52°42'07\" W008°55'29\"", "point 52.7019444444 -8.92472222222"},
    {"52 deg 42 min 7 sec N", "latitude 52.7019444444"},
    // parts apart by commas, each with its own mark; whole degrees apart by commas stay apart
    {"29°, 57', 41.3\" N", "latitude 29.9614722222"},
    {"118 deg, 14 min, 22 sec W", "longitude -118.239444444"},
    {"bearings 30°, 45° and 60°", ""},
    {"52d42m07sN", "latitude 52.7019444444"},
    {"52 42 07 N  8 55 29 W", "point 52.7019444444 -8.92472222222"},
    {"52º42'07\"N", "latitude 52.7019444444"},
    {"latitude 52° 42′ 7″ north", "latitude 52.7019444444"},
    {"52.70194 N / 8.92472 W", "point 52.70194 -8.92472"},
    {"52°42'07''N", "latitude 52.7019444444"},
    {"52:42:07N", "latitude 52.7019444444"},
    {"52:42:07N 8:55:29W", "point 52.7019444444 -8.92472222222"},
    {"52d42m07sN 8d55m29sW", "point 52.7019444444 -8.92472222222"},
    {"52 deg 42 min 7 sec N, 8 deg 55 min 29 sec W", "point 52.7019444444 -8.92472222222"},
    {"52˚42'07\"N", "latitude 52.7019444444"},
    // one coordinate's notation asked of a point: that one read, the other set aside
    {"52°42'07\"N 8°55'29\"W: the longitude in decimal degrees", "context other coordinate; longitude -8.92472222222"},
    {"Give the latitude of 33°51'24\" S, 151°12'55\" E in radians", "latitude -33.8566666667; context other coordinate"},
    {"52°42'07\"N 8°55'29\"W: latitude and longitude in decimal degrees", "point 52.7019444444 -8.92472222222"},
    {"the UTM easting of 52°42'07\"N 8°55'29\"W at that longitude", "point 52.7019444444 -8.92472222222"},
    {"52°42’07”N", "latitude 52.7019444444"},
    {"N 52° 42' 07\"", "latitude 52.7019444444"},
    {"W 8° 55' 29\"", "longitude -8.92472222222"},
    {"52 degrees 42 minutes 7 seconds north", "latitude 52.7019444444"},
    {"52 degrees 42 minutes 7 seconds north, 8 degrees 55 minutes 29 seconds west", "point 52.7019444444 -8.92472222222"},
    {"52°42'07\"N and 8°55'29\"W", "point 52.7019444444 -8.92472222222"},
    {"8°55'29\"W 52°42'07\"N", "point 52.7019444444 -8.92472222222"},
    {"52° 42′ 7″ N", "latitude 52.7019444444"},
    {"52°42'N", "latitude 52.7"},
    {"8°55'W", "longitude -8.91666666667"},
    {"52°42'07.5\"N", "latitude 52.7020833333"},
    {"S33°51'35.9\"", "latitude -33.8599722222"},
    {"E151°12'55\"", "longitude 151.215277778"},
    {"-35°30'", "angle -35.5"},
    {"12°30'", "angle 12.5"},
    // the unit of a curvature asked for, per metre only
    {"in 1/m", "context asked"},
    {"(1/metre; positive up)", "context asked"},
    {"in 1/km, 1/ft, 21/m, 1.1/m, 1/m2", ""},
    // signed angles with minutes read as a point only in brackets of their own, latitude first
    {"start = (-37°57'03.72030\", 144°25'29.52440\")", "point -37.9510334167 144.424867889"},
    {"(-37°57'03.72\", 144°25'29.52\", 120 m)", "angle -37.9510333333; angle 144.424866667; quantity 120 m"},
    {"(-37°57', 144°25') and (12°30', 8°15')", "point -37.95 144.416666667; point 12.5 8.25"},
    {"(95°30', 14°25')", "angle 95.5; angle 14.4166666667"},
    {"angles -37°57', 144°25'", "angle -37.95; angle 144.416666667"},
    {"slope of 12° 30' 15\"", "angle 12.5041666667"},
    {"50°12.5'N", "latitude 50.2083333333"},
    {"50°08.4'N 005°03.2'W", "point 50.14 -5.05333333333"},
    {"41°22.5'N 070°03.0'W", "point 41.375 -70.05"},
    {"33°50.0'S 151°17.0'E", "point -33.8333333333 151.283333333"},
    {"36°50.5'S 174°46.0'E", "point -36.8416666667 174.766666667"},
    {"62°30.0'S", "latitude -62.5"},
    {"50 12.5 N", "latitude 50.2083333333"},
    {"52° 42.117' N", "latitude 52.70195"},
    {"N50°12.5' W001°06.3'", "point 50.2083333333 -1.105"},
    // degrees and decimal minutes with the hemisphere first, the minutes' mark optional
    {"N 50° 05.118 E 014° 24.702", "point 50.0853 14.4117"},
    {"N50 05.118 E014 24.702", "point 50.0853 14.4117"},
    {"S 33°52.3' E 151°12.6'", "point -33.8716666667 151.21"},
    {"N 50° 05.118, W 8° 55' 29\"", "point 50.0853 -8.92472222222"},
    {"N 50° 05.118", "latitude 50.0853"},
    {"S 95° 05.1", ""},
    {"Standing on top of Ben Nevis (56°47′49″N, 5°00′13″W): go 37.5 km", "point 56.7969444444 -5.00361111111; quantity 37.5 km"},
    {"We're flying Lisbon (38°46′N 9°08′W) to Reykjavík (64°08′N 21°56′W).", "point 38.7666666667 -9.13333333333; point 64.1333333333 -21.9333333333"},
    {"latitude 38°53'22.1\" N, longitude 77°02'06.9\" W, ellipsoidal height 31.6 m", "latitude 38.8894722222; longitude -77.03525; quantity 31.6 m"},
    {"Kilimanjaro summit: 3°04′33″S, 37°21′12″E, about 5,895 m up", "point -3.07583333333 37.3533333333; quantity 5895 m"},
    {"Given the geodetic latitude 35 deg 41 min 22 sec N", "latitude 35.6894444444"},
    {"Convert the latitude 33 deg 51 min 35.9 sec S to decimal degrees", "latitude -33.8599722222"},
    {"the latitude of Paris, 48 deg 51 min 24 sec N", "latitude 48.8566666667"},
    {"the parallel of 35 deg 30 min S", "latitude -35.5"},
    {"longitude 170 deg E and longitude 175 deg W", "longitude 170; longitude -175"},
    {"From the top of Snowdon (53°04′07″N, 4°04′34″W, 1085 m)", "point 53.0686111111 -4.07611111111; quantity 1085 m"},
    {"Jodrell Bank (53°14'10\"N, 2°18'26\"W, 77 m). A jet is over 53°28'N, 2°14'W at 10,000 m.", "point 53.2361111111 -2.30722222222; quantity 77 m; point 53.4666666667 -2.23333333333; quantity 10000 m"},
    {"the Matterhorn summit, 45°58′35″N 7°39′31″E", "point 45.9763888889 7.65861111111"},
    {"the refugio is at 50°56′32″S, 72°59′05″W", "point -50.9422222222 -72.9847222222"},
    {"Mt Washington gives the longitude as 71°18'12\"W.", "longitude -71.3033333333"},
    {"12:30:45N", "latitude 12.5125"},
    {"33 S 151 E", "point -33 151"},
    {"48.85° N, 2.35° E", "point 48.85 2.35"},
    {"0 N 10 E", "point 0 10"},
    {"41.9 north", "latitude 41.9"},
    {"2.35 E 48.85 N", "point 48.85 2.35"},
    {"UTM easting, northing and zone for 50.85 N 1.104 W", "point 50.85 -1.104"},
    {"distance from Paris to Berlin: 48.8566 N 2.3522 E to 52.52 N 13.405 E", "point 48.8566 2.3522; point 52.52 13.405"},
    {"Longyearbyen, 78.2232 N 15.6267 E.", "point 78.2232 15.6267"},
    {"UTM zone 56 south", "utm zone 56 S"},
    {"UTM 18N", "utm zone 18 N"},
    {"UTM18N", "utm zone 18 N"},
    {"zone 18 north", "utm zone 18 N"},
    {"zone 33 south", "utm zone 33 S"},
    // a latitude band says the hemisphere: C to M south, N to X north
    {"zone 33, band S", "utm zone 33 N"},
    {"UTM zone 56 (latitude band H)", "utm zone 56 S"},
    {"zone 33, band S, northing 4000000", "utm zone 33 N"},
    {"zone 33, band S, northing 6000000", "refused: zone 33, band S names a latitude band that the northing does not lie in"},
    {"zone 56, southern hemisphere", "utm zone 56 S"},
    {"zone 33 in the northern hemisphere", "utm zone 33 N"},
    {"zone 56 (southern hemisphere)", "utm zone 56 S"},
    // the southern hemisphere of no zone may be a latitude's missing sign
    {"33.9, 151.2 in the southern hemisphere", "refused: southern hemisphere may give the sign of a latitude written without one, which this reader does not read"},
    {"zone 56 (southern hemisphere", "refused: southern hemisphere may give the sign of a latitude written without one, which this reader does not read"},
    // an S that may be band S or the south is read only where a northing band S cannot hold settles it
    {"UTM zone 18S", "refused: UTM zone 18S may be in band S (32\u00b0N to 40\u00b0N) or in the southern hemisphere: no northing settles it"},
    {"UTM zone 18S, northing 3 900 000", "refused: UTM zone 18S may be in band S (32\u00b0N to 40\u00b0N) or in the southern hemisphere: no northing settles it; number 3900000"},
    {"UTM zone 18S, northing = 6252000", "utm zone 18 S"},
    {"UTM zone 18S, northing 3900000", "refused: UTM zone 18S may be in band S (32\u00b0N to 40\u00b0N) or in the southern hemisphere: no northing settles it"},
    {"WGS 84 / UTM zone 33N", "name WGS84; utm zone 33 N"},
    // before an easting and a northing the letter is the latitude band, and a band letter is no hemisphere
    {"zone 18S 583960 4507523", "utm 18 S 583960 4507523"},
    {"UTM zone 33T", ""},
    // the ellipsoids written apart, hyphenated or with the whole year
    {"WGS 84", "name WGS84"},
    {"WGS-84", "name WGS84"},
    {"wgs84", "name WGS84"},
    {"GRS 80", "name GRS80"},
    {"GRS-80", "name GRS80"},
    {"WGS 1984", "name WGS84"},
    {"WGS 85", ""},
    {"GRS 80.5", ""},
    {"the half-way point, half way there", "name halfway; name halfway"},
    // compass points where a direction of travel is meant
    {"50 miles due east of 40.7128, -74.006", "quantity 50 mi; direction 90"},
    {"heading NE from the hut", "direction 45"},
    {"walk 5 km north-east", "quantity 5 km; direction 45"},
    // a bearing of three digits after its noun, "true" or "T" with it; a magnetic one or one with a unit is none
    {"track 012 true", "direction 12"},
    {"on bearing 047, 3 km", "direction 47; quantity 3 km"},
    {"course 270T", "direction 270"},
    {"bearing 012 magnetic", "refused: 012 magnetic is a magnetic bearing, and no declination is known to make it true"},
    {"heading 360", ""},
    {"track 120 m", "quantity 120 m"},
    {"a run of 012", ""},
    {"a bearing of south-west", "direction 225"},
    {"a course of SSW", "direction 202.5"},
    {"towards the north-north-west", "direction 337.5"},
    {"due N", "direction 0"},
    // and nowhere else: hemispheres, places, labels, components, quadrant bearings
    {"the south-west corner", ""},
    {"a slope facing due south", ""},
    {"the gully drains towards the north-east", ""},
    {"NE Portland", ""},
    {"NW 812, N 815, NE 820", ""},
    {"420 m east, 315 m north", "quantity 420 m; quantity 315 m"},
    // one value for several symbols, whole or not at all
    {"FE = FN = 0", "shared 0 FE FN"},
    {"x_0=y_0=0", "shared 0 x_0 y_0"},
    {"FE = FN = 500 000 m", "shared 500000 FE FN"},
    {"FE = 0", ""},
    {"lat1 = lat2 = 45 degrees", ""},
    {"52°61'N", ""},
    {"52°42'75\"N", ""},
    {"91°00'N", ""},
    {"190°E", ""},
    {"45°", ""},
    {"a course of 212° true", "direction 212"},
    {"on 44.8° true for 80 nautical miles", "direction 44.8; quantity 80 nmi"},
    {"steering 044.8 degrees true", "direction 44.8"},
    {"on 44.8° magnetic", "refused: 44.8° magnetic is a magnetic bearing, and no declination is known to make it true"},
    {"steering 246°T", "angle 246"},
    {"steering 246°M", "refused: 246°M is a magnetic bearing, and no declination is known to make it true"},
    {"52 42 N", ""},
    {"12:30", "context time"},
    {"E 312.40 m, N -148.75 m", "quantity 312.4 m; quantity -148.75 m"},
    // a letter before a grid coordinate names it, and blanks group the one value after it
    {"E = 334 786 m, N = 6 252 361 m", "quantity 334786 m (easting); quantity 6252361 m (northing)"},
    {"E 652 469.0, N 6 862 035.3", "number 652469 (easting); number 6862035.3 (northing)"},
    {"false E 700000, false N 6600000", "number 700000 (easting); number 6600000 (northing)"},
    {"UTM 18N E 583960 N 4477105", "utm zone 18 N; number 583960 (easting); number 4477105 (northing)"},
    // a letter after a number is that number's: "630084 E" is no label of the next one
    {"630084 E 5707840 N", ""},
    {"E 9999 m", "quantity 9999 m"},
    {"E 14.4117", ""},
    {"-35°S", "refused: -35°S says the sign twice: with a sign and a hemisphere letter it could be either"},
    {"5d", ""},
    {"-35.4, 149.0, altitude 650 m", "point -35.4 149 height 650 m"},
    {"-34.0, 151.0, altitude 400 km", "point -34 151 height 400 km"},
    {"51.4545, -2.5879, height 56.2 m", "point 51.4545 -2.5879 height 56.2 m"},
    {"-22.9519, -43.2105, elevation 700 m", "point -22.9519 -43.2105 height 700 m"},
    {"-35.4, 149.0, altitude 1,200 m", "point -35.4 149 height 1200 m"},
    {"10.5, 20.5, height = 12 ft", "point 10.5 20.5 height 12 ft"},
    {"Look angles from a ground station at -35.4, 149.0, altitude 650 m to a target at -34.0, 151.0, altitude 400 km", "point -35.4 149 height 650 m; point -34 151 height 400 km"},
    {"47.37, 8.54, 410 m", "quantity 410 m"},
    {"100.5, 20.5, altitude 3 m", "quantity 3 m"},
    {"(-35.4, 149.0, altitude 650 m)", "quantity 650 m"},
    {"1, 2, height 3 m", "quantity 3 m"},
    {"33T 398600 5157400", "utm 33 N 398600 5157400"},
    // its zone and band said again in brackets state nothing new; a zone or band that differs stays a value
    {"33T 412345 5012345 (zone 33, band T, WGS84)", "utm 33 N 412345 5012345; context restated; name WGS84"},
    {"33T 412345 5012345 (zone 33)", "utm 33 N 412345 5012345; context restated"},
    {"33T 412345 5012345 (zone 34, band T)", "utm 33 N 412345 5012345"},
    {"33T 412345 5012345 (zone 33, band U)", "utm 33 N 412345 5012345"},
    {"56H 334870 6252280", "utm 56 S 334870 6252280"},
    {"33 T 398600 5157400", "utm 33 N 398600 5157400"},
    {"31U 0412650 5402115", "utm 31 N 412650 5402115"},  // a GPS unit pads the easting
    {"31U 04126500 5402115", ""},
    {"33I 398600 5157400", ""},
    {"61T 398600 5157400", ""},
    {"33T 3986 5157400", ""},
    {"52.5163, 13.3777 → 52.5206, 13.4094 → 52.5065, 13.4265", "point 52.5163 13.3777; point 52.5206 13.4094; point 52.5065 13.4265"},
    {"52.5163, 13.3777 -> 52.5206, 13.4094", "point 52.5163 13.3777; point 52.5206 13.4094"},
    {"52.5163, 13.3777 and 52.5206, 13.4094", ""},
    {"x/y of -33.8568, 151.2153 (lat, long)", "point -33.8568 151.2153"},
    {"lat/lon: 40.6892, -74.0445", "point 40.6892 -74.0445"},
    {"(lat, lon) = (40.6892, -74.0445)", ""},
    {"latitude, longitude 40.6892, -74.0445", "point 40.6892 -74.0445"},
    {"at 151.2153, -33.8568 (lat, lon)", ""},
    {"x, y = 40.5, -74.25", ""},
    {"1,220 m", "quantity 1220 m"},
    {"1 220", "number 1220"},
    {"12,345.6", "number 12345.6"},
    {"12 345.6", "number 12345.6"},
    {"1 220 m", "quantity 1220 m"},
    {"1\u00a0220 m", "quantity 1220 m"},
    {"1\u202f220 m", "quantity 1220 m"},
    {"12\u2009345.6", "number 12345.6"},
    {"5,895 m", "quantity 5895 m"},
    {"35 786 km", "quantity 35786 km"},
    {"10,000 m", "quantity 10000 m"},
    {"12 345 678 m", "quantity 12345678 m"},
    {"3 645 000, 1 841 000 and 1 472 000", "number 3645000; number 1841000; number 1472000"},
    {"Sydney 5,450,000, Melbourne 5,210,000", "number 5450000; number 5210000"},
    {"8.5 million, 3.9 million and 250 thousand", "number 8500000; number 3900000; number 250000"},
    {"1.2 billion", "number 1200000000"},
    // a multiplier said once after a run belongs to every number of it
    {"city populations 8.9, 2.1, 1.5, 0.9, 0.65 million",
     "number 8900000; number 2100000; number 1500000; number 900000; number 650000"},
    {"demand 1, 2, 1.5, 0.5 and 2.5 thousand households", "number 1000; number 2000; number 1500; number 500; number 2500"},
    {"counts 12, 30, and 7 thousand", "number 12000; number 30000; number 7000"},
    // and its abbreviations; a spaced "M" or "k" may name a unit
    {"populations 12.4, 5.1, 2.2 mln", "number 12400000; number 5100000; number 2200000"},
    {"populations 12.4 and 5.1 mn", "number 5100000"},
    // a small letter and a capital are a unit and an axis letter: metres north
    {"the block centre at 8375 mN", ""},
    {"budgets 1.2, 0.8 bn", "number 1200000000; number 800000000"},
    {"populations 12.4, 5.1, 2.2 M", "refused: 2.2 M may count thousands or millions, or name a unit"},
    {"jobs 250 k", "refused: 250 k may count thousands or millions, or name a unit"},
    // hundreds and the Indian lakh and crore; multipliers in a row count each other
    {"12 hundred and 2.5 lakh", "number 1200; number 250000"},
    {"1.2 crore, 3 hundred thousand", "number 12000000; number 300000"},
    {"5 million hundred", "refused: 5 million hundred is no number as written"},
    // a multiplier on the first of a run alone, or said apart beside one read, counts unclear values
    {"populations 8.9 million, 2.1, 1.5, 0.9",
     "refused: 8.9 million is multiplied and the numbers after it are not; write each with its multiplier, or the "
     "multiplier once after the last"},
    {"totals 4, 3, 5 thousand (both in thousands)",
     "number 4000; number 3000; number 5000; refused: in thousands is not read: the values it counts are written "
     "whole or each with its multiplier"},
    {"rents (in hundreds) 22.5, 18.0, 30.1", ""},
    // a count in words is never read
    {"two hundred metres", "refused: two hundred is a number in words, which is not read; write it in digits"},
    {"forty-five thousand people", "refused: forty-five thousand is a number in words, which is not read; write it in digits"},
    {"two points", ""},
    // surveyors' units by their exact definitions; square units; a chain's foot unsaid is refused
    {"false easting 2000000 US survey feet", "quantity 2000000 ftUS"},
    {"2000000 feet (US survey), 500 ft (international)", "quantity 2000000 ftUS; quantity 500 ft"},
    {"12 survey miles, 3 US survey chains and 40 survey links", "quantity 12 miUS; quantity 3 chUS; quantity 40 lkUS"},
    {"5000 Clarke's feet, 12 hectometres", "quantity 5000 ftCl; quantity 12 hm"},
    {"3 sq mi, 2.5 square kilometres, 4 hectares, 250 ares", "quantity 3 mi^2; quantity 2.5 km^2; quantity 4 ha; quantity 2.5 ha"},
    {"40 chains", "refused: 40 chains is not read: a chain is 66 feet, and the international, US survey and Clarke's "
                  "feet give it three lengths; give it in metres, or say which chain"},
    {"3 furlongs", "refused: 3 furlongs is not read: a furlong is 660 feet, and the international and US survey feet "
                   "give it two lengths; give it in metres"},
    {"a chain of 5 islands, 20 us survey feet", ""},
    // a run broken by a word, a unit or a bracket ends there; "and" alone is no run
    {"nodes 0, 1 and 2; demand 5 thousand", "number 5000"},
    {"at 4 km, 2.5 million", "quantity 4 km; number 2500000"},
    {"between 2 and 3 million", "number 3000000"},
    {"x1, 2 million", "number 2000000"},
    {"a 1 million-strong crowd", ""},
    {"x = -289 000 m, y = 6 403 000 m", "quantity -289000 m; quantity 6403000 m"},
    {"5,472 pixels across", "number 5472"},
    {"the sensor has 8 192 pixels across track", "number 8192"},
    {"1,200 m²", "number 1200"},
    {"node 2 (1,200 m²)", "number 1200"},
    {"1.220 m", "quantity 1.22 m"},
    {"0,5", ""},
    {"1,2345", ""},
    {"1,22 m", ""},
    {"2,5 km", ""},
    {"1,220,5", ""},
    {"(2,300)", ""},
    {"[1,200,300]", ""},
    {"A,1200,3400", ""},
    {"id,x,y\n1,260,310\n2,410,450", ""},  // comma rows under their heading
    {"total\n1,260,310", "number 1260310"},  // one number under a word
    {"id,x\n1,260,310", "number 1260310"},  // a heading of another width
    {"P1,120,340", ""},
    {"812 820 829", ""},
    {"x 500,200,100 t 2000,1500,1000", ""},
    {"Gold Coast 730,000, Newcastle 530,000", "number 730000; number 530000"},
    {"250,000 m", "quantity 250000 m"},
    {"500,200", ""},
    {"y 3 9 4 11 W [[0,1],[1,0]]", ""},
    {"window 100 105 110; 98 103 108; 96 101 106 with 10 m cells", "quantity 10 m"},
    {"0 250 500", ""},
    {"1 2 3", ""},
    {"lag 50 100 150 200 250 300, semivariance 120 210", ""},
    {"0,120,340", ""},
    {"3 645 000, 1 841 000", "number 3645000; number 1841000"},
    {"100 000", "number 100000"},
    {"753 000, 635 000", "number 753000; number 635000"},
    {"812 000 829", ""},
    {"100 000 m", "quantity 100000 m"},
    {"1 22", ""},
    // blanks group the one value after its label, up to a comma, a word or the line's end
    {"x = 445 320.7, y = 6 602 814.2", "number 445320.7; number 6602814.2"},
    {"x = 445\u202f320.7, y = 6\u00a0602\u00a0814.2", "number 445320.7; number 6602814.2"},
    {"X = 4 197 452.318, Y = -2 692 220.528", "number 4197452.318; number -2692220.528"},
    {"x_A: 556 318, y_A: 3 506 628", "number 556318; number 3506628"},
    {"X = 4 197 452.318\nY = 192 580.774\nZ = 4 799 103.556 - lat and lon?",
     "number 4197452.318; number 192580.774; number 4799103.556"},
    {"E 512 880.4  N 5 402 115.0 - where is that?", "number 512880.4 (easting); number 5402115 (northing)"},
    {"E = 583 960, N = 4 477 105; zone 18", "number 583960 (easting); number 4477105 (northing)"},
    {"easting 445 320, northing 5 402 115.", "number 445320; number 5402115"},
    {"population 4 918 213.", "number 4918213"},
    {"a = 6 378 137, b = 6 356 752.314", "number 6378137; number 6356752.314"},
    {"COPD admissions (y, per 1,000)", "number 1000"},
    // runs stay runs: a list's word, a row of a matrix, three-digit values on end
    {"DEM: 702 694 688 690 along the profile", ""},
    {"elevations: 412 398 405", ""},
    {"h = 412 398 405", ""},
    {"values 120 340 410", ""},
    {"X = 1 220; 1 340", ""},
    {"W = 0 1 0 1", ""},
    {"x = 5 100 200 300", ""},
    {"(x = 1,200, y = 3,400)", ""},
    {"A: 120 340; B: 200 310\nC: 410 150", ""},  // points' labels hold pairs
    {"0;1;2.5", ""},
    {"2400;1800;3100", ""},
    {"[[812, 820, 829], [805, 814, 823]]", ""},
    {"245 nm", "quantity 245 nmi"},
    {"245 NM", "quantity 245 nmi"},
    {"2.5 nmi", "quantity 2.5 nmi"},
    {"91 nautical miles", "quantity 91 nmi"},
    {"1 nautical mile", "quantity 1 nmi"},
    {"500 statute miles", "quantity 500 mi"},
    {"1 statute mile", "quantity 1 mi"},
    {"6.5 knots", "quantity 6.5 nmi/h"},
    {"12 kn", "quantity 12 nmi/h"},
    {"12 kts", "quantity 12 nmi/h"},
    {"3 metres", "quantity 3 m"},
    {"3 meters", "quantity 3 m"},
    {"1 metre", "quantity 1 m"},
    {"30 Metres", "quantity 30 m"},
    {"4.5 kilometres", "quantity 4.5 km"},
    {"4.5 kilometers", "quantity 4.5 km"},
    {"12 km", "quantity 12 km"},
    {"4.3 cm", "quantity 4.3 cm"},
    {"5 centimetres", "quantity 5 cm"},
    {"112 mm", "quantity 112 mm"},
    {"25 millimetres", "quantity 25 mm"},
    {"10 mi", "quantity 10 mi"},
    {"3 miles", "quantity 3 mi"},
    {"1 mile", "quantity 1 mi"},
    {"100 ft", "quantity 100 ft"},
    {"6 feet", "quantity 6 ft"},
    {"1 foot", "quantity 1 ft"},
    {"20 yd", "quantity 20 yd"},
    {"5 yards", "quantity 5 yd"},
    {"3.25 inches", "quantity 3.25 inch"},
    {"2 inch", "quantity 2 inch"},
    {"5 in the box", ""},
    // spectral radiance and irradiance in the units the capabilities take
    {"9.87 W/(m² sr µm)", "quantity 9.87 W/(m^2 sr um)"},
    {"9.87 W/(m^2 sr um)", "quantity 9.87 W/(m^2 sr um)"},
    {"9.87 W m-2 sr-1 um-1", "quantity 9.87 W/(m^2 sr um)"},
    {"9.87 W·m⁻²·sr⁻¹·μm⁻¹", "quantity 9.87 W/(m^2 sr um)"},
    {"7.6 W per square metre per steradian per micrometre", "quantity 7.6 W/(m^2 sr um)"},
    {"1549 W/(m² µm)", "quantity 1549 W/(m^2 um)"},
    {"10.5 W/(m2 sr um)", "quantity 10.5 W/(m^2 sr um)"},
    {"1536 W/(m2 um)", "quantity 1536 W/(m^2 um)"},
    {"9.87 W/(m2 sr um2)", ""},
    // another prefix, or no micrometre, is no unit read: "9.87 W" stays a longitude
    {"9.87 W/(m² sr nm)", ""},
    {"9.87 W/m²", ""},
    // a reference system's code named by the word after it, or by EPSG before it
    {"off a 3857 layer", "context code"},
    {"the 27700 raster", "context code"},
    {"SRID 4326", "context code"},
    {"a 3857 m layer", "quantity 3857 m"},
    {"3857 points", ""},
    // a code written bare at an end of a conversion names its reference system
    {"3857 to lat lon", "name EPSG:3857"},
    {"from 4326 to 3857", "name EPSG:4326; name EPSG:3857"},
    {"lat 40.7, lon -74 -> 3857", "name EPSG:3857"},
    {"x/y in 3857.", "name EPSG:3857"},
    {"x = 3857, y = 4326", ""},
    {"3857 m to the north", "quantity 3857 m"},
    {"from 2154 to 4326", "name EPSG:4326"},
    // a datum written apart or hyphenated is one name, never a code set aside
    {"on ED-50", "refused: ED50 is on the International 1924 ellipsoid, which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"NAD 1983 data", "name NAD83"},
    {"(NAD-27)", "refused: NAD27 is on the Clarke 1866 ellipsoid, which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"ETRS 89", "name ETRS89"},
    {"GDA2020", "name GDA2020"},
    {"ITRF 2014", "name ITRF2014"},
    {"NZGD2000", "name NZGD2000"},
    {"North American Datum 1983", "name NAD83"},
    {"Ed 50 times", ""},
    // a code after its registry's name stands for its datum: one on another figure is refused naming both,
    // one of the geographic range that no datum here names is refused by its code
    {"(EPSG:4267)", "refused: EPSG:4267 stands on NAD27, on the Clarke 1866 ellipsoid, which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"EPSG code 4267", "refused: EPSG:4267 stands on NAD27, on the Clarke 1866 ellipsoid, which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"urn:ogc:def:crs:EPSG::4267", "refused: EPSG:4267 stands on NAD27, on the Clarke 1866 ellipsoid, which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"datum EPSG 4230", "refused: EPSG:4230 stands on ED50, on the International 1924 ellipsoid, which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"EPSG:26718", "refused: EPSG:26718 stands on NAD27, on the Clarke 1866 ellipsoid, which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"EPSG:27700", "refused: EPSG:27700 stands on OSGB36, on the Airy 1830 ellipsoid, which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"EPSG:4322", "refused: EPSG:4322 stands on WGS 72, which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"SRID 4611", "refused: SRID 4611 is not one of the reference systems this program reads; it has WGS84 and GRS80 (and the datums on them)"},
    {"EPSG:4269", ""},
    {"EPSG:32633", ""},
    {"EPSG:3035", ""},
    {"EPSG:4326", ""},
    // figures named by their own names
    {"on the PZ-90 datum", "refused: PZ-90 is on the PZ-90 ellipsoid, which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"NWL 9D", "refused: NWL 9D is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"on WGS 60", "refused: WGS 60 is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"the IERS 2003 ellipsoid", "refused: IERS 2003 is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"Walbeck's figure", "refused: Walbeck is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    // a name nothing here computes is refused naming it; a longer name holds its words
    {"Winkel tripel projection", "refused: Winkel tripel is not one of this program's projections; it has Mollweide, sinusoidal, equirectangular, cylindrical equal-area"},
    {"Gauss-Krüger", ""},
    {"Albers equal-area conic projection", ""},
    {"a conic projection", "refused: \"Conic projection\" alone is not one of this program's projections; it has Lambert conformal conic, Albers equal-area conic"},
    {"on the Krassowsky ellipsoid", "refused: Krassowsky is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"the Hough ellipsoid", "refused: the Hough ellipsoid is not one of this program's ellipsoids; it has WGS84 and GRS80"},
    {"the reference ellipsoid", ""},
    {"on Bessel's ellipsoid", "refused: Bessel 1841 is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"a base camp below Everest", ""},
    {"on the Tokyo datum", "refused: Tokyo is on the Bessel 1841 ellipsoid, which is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"between Tokyo and Sydney", ""},
    {"3 times faster", ""},
    {"+proj=robin", "refused: Robinson is not one of this program's projections; it has Mollweide, sinusoidal, equirectangular, cylindrical equal-area"},
    {"+ellps=krass", "refused: Krassowsky is not one of this program's ellipsoids; it has WGS84 and GRS80 (and the datums on them)"},
    {"+units=km", "refused: +units=km is not read: this program's projections measure longitudes from Greenwich and give x east and y north in metres"},
    {"UTM zone 30 parameters", "shared 0 "},
    // beside a point of another zone they are refused, unless the zone's meridian is stated too
    {"UTM zone 30 parameters of 48.85 N 2.35 E",
     "refused: UTM zone 30 parameters give the central meridian 3 W, and 48.85 N 2.35 E lies in zone 31, not zone 30; "
     "give the point's own zone, or state the central meridian; point 48.85 2.35"},
    {"UTM zone 30 parameters (origin 0 N 3 W) of 48.85 N 2.35 E", "shared 0 ; point 0 -3; point 48.85 2.35"},
    {"UTM zone 32 parameters of 60 N 5 E", "shared 0 ; point 60 5"},  // Norway's wider zone
    {"5m", "quantity 5 m"},
    {"5km", "quantity 5 km"},
    {"120 km/h", ""},
    {"8 MM", ""},
    {"3 m3", ""},
    {"0–1 1.5 km, 1–2 0.8 km", "quantity 1.5 km; quantity 0.8 km"},
    {"run 245 nm at 6.5 knots", "quantity 245 nmi; quantity 6.5 nmi/h"},
    {"1:250000", "scale 250000"},
    {"1:2,500", "scale 2500"},
    {"1:25 000", "scale 25000"},
    {"1 : 50 000", "scale 50000"},
    {"1/25000", "scale 25000"},
    {"1:63,360", "scale 63360"},
    {"1 to 24,000", "scale 24000"},
    {"an old sheet (1:63,360)", "scale 63360"},
    {"(1:63,360, 1:50,000)", "scale 63360; scale 50000"},
    {"1:75 000", "scale 75000"},
    {"1:100 000", "scale 100000"},
    {"1:1,000,000", "scale 1000000"},
    {"scale 1 to 50000", "scale 50000"},
    {"On my 1:25 000 map the path measures 4.3 cm.", "scale 25000; quantity 4.3 cm"},
    {"Chart is 1:75 000. The dividers read 112 mm.", "scale 75000; quantity 112 mm"},
    {"nodes 1 to 5000", ""},
    {"1/2", ""},
    {"1:50", ""},
    {"1/250", ""},
    {"1:2,5", ""},
    {"10–11°N", "range latitude 10 11"},
    {"10-11°N", "range latitude 10 11"},
    {"10°N–11°N", "range latitude 10 11"},
    // a hyphen right after an angle's mark and letter joins a range
    {"6°00'E-6°20'E", "range longitude 6 6.33333333333"},
    {"17°30'S-17°00'S", "range latitude -17.5 -17"},
    {"between 44°30' S and 41°15' S", "range latitude -44.5 -41.25"},
    {"from the equator to 45°N", "range latitude 0 45"},
    {"46–47°N and 7–8°E", "range latitude 46 47; range longitude 7 8"},
    {"My old Swiss map sheet covers 46–47°N and 7–8°E exactly.", "range latitude 46 47; range longitude 7 8"},
    {"59°00.0'N to 59°30.0'N, 001°00.0'E to 002°00.0'E", "range latitude 59 59.5; range longitude 1 2"},
    {"from 10°00.0'N to 20°00.0'N", "range latitude 10 20"},
    {"running west along 48°30.0'N from 005°10.0'W to 012°40.0'W", "direction 270; latitude 48.5; range longitude -5.16666666667 -12.6666666667"},
    {"the cell from 10.25 S to 10.00 S and from 40.75 W to 40.50 W", "range latitude -10.25 -10; range longitude -40.75 -40.5"},
    {"between 10°N and 20°N", "range latitude 10 20"},
    {"from 0°N to the North Pole", "range latitude 0 90"},
    {"from 35°S to the South Pole", "range latitude -35 -90"},
    {"from the prime meridian to 10°E", "range longitude 0 10"},
    {"from 170°E to the antimeridian", "range longitude 170 180"},
    {"0°S–10°S", "range latitude -10 -0"},
    {"0–1 3.2", ""},
    {"from 10 to 20", ""},
    // plain ends after the label of their axis, whole or not at all
    {"lat 40 to 41 N, lon -74 to -73", "range latitude 40 41; range longitude -74 -73"},
    {"latitude 10 to 20", "range latitude 10 20"},
    {"lat 40 to 41 E", "longitude 41"},
    {"lon -74 to 73 E", "longitude 73"},
    {"latitude 10 to 20 km", "quantity 20 km"},
    {"lat 95 to 96", ""},
    {"standard parallels 18 deg S and 36 deg S", "range latitude -18 -36"},
    {"standard parallels 29°30'N and 45°30'N", "range latitude 29.5 45.5"},
    // one letter for two values where a plural of the axis names both
    {"standard parallels 33 and 45 N", "range latitude 33 45"},
    {"standard parallels 40° and 60°N", "range latitude 40 60"},
    {"0° and 5° E", "range longitude 0 5"},
    {"3° and 5° E", "longitude 5"},
    {"the meridians 80 and 79 W", "range longitude -80 -79"},
    {"standard parallels -18 and 36 S", "latitude -36"},
    {"elevation 30° and 45°N", "latitude 45"},
    {"points 10 and 20 N", "latitude 20"},
    {"18 S and 36 E", "point -18 36"},
    {"46–47", ""},
    {"10°N–11°E", "latitude 10; longitude 11"},
    {"from the equator to the North Pole", "latitude 0 (equator); latitude 90 (north pole)"},
    {"the equator", "latitude 0 (equator)"},
    {"North Pole", "latitude 90 (north pole)"},
    {"the South Pole", "latitude -90 (south pole)"},
    {"Greenwich", "longitude 0 (prime meridian)"},
    {"the prime meridian", "longitude 0 (prime meridian)"},
    {"Greenwich meridian", "longitude 0 (prime meridian)"},
    {"the antimeridian", "longitude 180 (antimeridian)"},
    {"true scale at the equator", "latitude 0 (equator)"},
    {"Problem 4", "context problem"},
    {"Question 5.", "context problem"},
    {"Worksheet 4, question 2.", "context problem; context problem"},
    {"Exercise 3b", "context problem"},
    {"Exercise 6.2\nGiven: transverse Mercator", "context problem"},
    {"question 12.3 (b)", "context problem"},
    {"problem 0.5 of", ""},
    {"direct problem 52.3086 4.7639 az 300", ""},
    {"the inverse problem 48 N 2 E to 52 N 13 E", "point 48 2; point 52 13"},
    {"Problem 4 (b)", "context problem"},
    // a question's number written as one word, where a heading or clause starts
    {"Q5 (gnomonic). Given a sphere", "context problem"},
    {"Geodesy problem set, Q1. For a latitude", "context problem"},
    {"the Q1 of the data", ""},
    {"14 of us", "context count"},
    {"3 kids", "context count"},
    {"5 friends", "context count"},
    // the age of someone in the story
    {"my 12-year-old's science fair project", "context age"},
    {"a 7 year old", "context age"},
    {"I'm 42 and in 2019 I walked", "context age; context date"},
    {"She’s 91. She flew", "context age"},
    {"I am 67 years old", "context age"},
    {"I'm 40 m from the hut", "quantity 40 m"},
    {"I'm 3 km out", "quantity 3 km"},
    {"it is 42 and", ""},
    {"12 years of data", ""},
    {"5 people", ""},
    {"they start at (0, 0) with 5 friends", ""},
    {"radiance 9.87 W/(m² sr µm)", "quantity 9.87 W/(m^2 sr um)"},
    {"1 W;100;100;42.3", ""},
    {"12 persons per hectare", ""},
    {"2400 people", ""},
    {"ext. 2231", "context phone"},
    {"Ext 6010", "context phone"},
    {"(GIS support, ext. 2290)", "context phone"},
    {"phone +44 20 7946 0958", "context phone"},
    {"tel 555-0123", "context phone"},
    {"FL370", "context flight level"},
    {"FL 370", "context flight level"},
    {"cruising at FL350 over EINN", "context flight level"},
    {"7 June", "context date"},
    {"7 June 2024", "context date"},
    {"June 7, 2024", "context date"},
    {"on 2024-06-07", "context date"},
    {"14/06/2024", "context date"},
    {"May 7", "context date"},
    // a span of days in one month
    {"(burnt 2-5 August)", "context date"},
    {"12–14 June 2023", "context date"},
    {"August 2-5", "context date"},
    {"2-5 km apart", ""},
    {"August 2-5.5", ""},
    // the size limit of what a list counts, only with the size it bounds
    {"(12 stems > 7 cm DBH)", "context limit"},
    {"trees over 10 cm dbh", "context limit"},
    {"saplings <= 1.3 m tall", "context limit"},
    {"stems ≥ 12 cm in diameter", "context limit"},
    {"over 10 cm", "quantity 10 cm"},
    {"a radius over 10 cm dbh", "context limit"},
    {"moved 10 cm dbh", "quantity 10 cm"},
    // a share with what it is a share of
    {"(% paying over 30% of income)", "context limit"},
    {"plots with under 5 % of cover burnt", "context limit"},
    {"over 30% of the cells", ""},
    {"slope over 30 %", ""},
    // an origin at zero latitude and longitude
    {"origin at 0/0.", "shared 0 lat0 lon0"},
    {"origin: 0.0\u00b0, 0.0\u00b0", "shared 0 lat0 lon0"},
    {"origin at 0/0/0", ""},
    {"origin at 0/5", ""},
    {"false origin at 0/0", ""},
    // the sample a concentration is stated on
    {"(phosphate in mg P2O5 / 100 g)", "context rate base"},
    {"nitrate, mg per 100 ml", "context rate base"},
    {"rise 3 m / 100 m", "quantity 3 m; quantity 100 m"},
    {"4.5 / 100 g", ""},
    {"mg P2O5 / 120 g", ""},
    {"nitrate in \u00b5g/100 ml", "context rate base"},
    {"3/100 g", ""},
    {"mg/100 g", "context rate base"},
    // a rate stated per an Indian count of people
    {"beds per 1 lakh people", "context rate base"},
    {"per 10 lakh residents", "context rate base"},
    {"per 1 lakh m", "number 100000"},
    // a code of capitals written apart before three groups of digits or more
    {"LSD 04-12-071-06W6 at", "context code"},
    {"QZR 7/31/4 at", "context code"},
    {"QZR 7-31 at", ""},
    {"spending more than 40% of income on transport", "context limit"},
    {"parcels with under 10% of tree cover in 6 districts", "context limit"},
    {"more than 40 m", "quantity 40 m"},
    // an inch mark reads as inches only where the question says inches
    {"hail (inches): 1.75\", 2.00\"", "quantity 1.75 inch; quantity 2 inch"},
    {"sizes 1.75\" and 2\"", ""},
    {"in inches, \"2\" as typed", ""},
    {"a 1990s dig report", "context date"},
    {"the 1880's survey", "context date"},
    // a year that dates a count or a table
    {"(2020 census)", "context date"},
    {"the 2019 season", "context date"},
    {"2019 (GPS):\n51.5, -0.12", "context date"},
    // a column of keyed values, not a year labelling a list
    {"1000 : 395\n2000 : 388", ""},
    {"2019 households", ""},
    {"1990 s", ""},
    {"you may 7", ""},
    {"14:30", "context time"},
    {"at 9:15", "context time"},
    {"10am", "context time"},
    {"2 pm", "context time"},
    {"0600Z", "context time"},
    {"14:30 UTC", "context time"},
    {"12:30:45", "context time"},
    {"$39.99", "context price"},
    {"€12", "context price"},
    {"39.99 EUR", "context price"},
    {"USD 1,200", "context price"},
    {"Ticket #88213", "context ticket"},
    {"ticket 5521-B", "context ticket"},
    {"Ticket 7734", "context ticket"},
    {"Thanks. -- R. Osei, ticket 60231", "context ticket"},
    {"SF-0217", "context code"},
    // a precision written into the name of the result, and what stays as written
    {"zoom-14 XYZ tile", "name zoom 14"},
    {"a level-12 tile", "name level 12"},
    {"Geohash-6 cells", "name precision 6 geohash"},
    {"zoom-3-5 tiles", ""},
    {"well-7", ""},
    // the zoom as tiles name it: a small z, one or two digits, a word after
    {"which z12 slippy tile", "name zoom 12"},
    {"z123 tile", ""},
    {"Z12 tile", ""},
    {"z12", ""},
    {"az12 tile", ""},
    // an item's code led by a zero; an edge of zero-led nodes is data
    {"Plot 4-06 is", "context code"},
    {"edges 01-02 3.5", ""},
    {"(TIV 12,400,000)", "context price"},
    {"premium 3,250 m", "quantity 3250 m"},
    {"(Stand 14C, PSME, 45 yrs)", "context age"},
    {"installed 2011 at the weir", "context date"},
    {"measured 1850 at the gauge", ""},
    {"Base station BS-2: lat 51.4545", "context code"},
    {"Landsat 8", ""},
    {"Lambert-93 coordinates", "name lat1 = 44, lat2 = 49, lat0 = 46.5, lon0 = 3, FE = 700000 m, FN = 6600000 m, "
                               "ellipsoid = GRS80, Lambert conformal conic projection"},
    {"UTM-33", ""},
    {"zoom-14", "name zoom 14"},
    {"day of year 45", ""},
    {"order 2", ""},
    {"car park #0", ""},
    {"39.99", ""},
    {"Hi team, start at 35.6812 N, 139.7671 E, go 1,250 km. | Thanks, Joost (ext 118)", "point 35.6812 139.7671; quantity 1250 km; context phone"},
    {"Cheers, Dev (ext 7002)", "context phone"},
    // where a count starts, as the capabilities count: a zero that states no value
    {"Which points survive (numbered from 0)?", "context origin"},
    {"rows and columns counted from 0", "context origin"},
    {"cell_size=30)  # row 0 = north", "context origin"},
    {"row 0 north -> accumulation", "context origin"},
    {"first row 0 is the top", "context origin"},
    // another origin is a value nothing takes, never context
    {"numbered from 1", ""},
    {"row 0 = south", ""},
    {"from 0.5 to 2", ""},
    // the form of an asked scale, only in brackets or after "scale"
    {"What scale is it (1 : S)?", "context asked"},
    {"at a scale of 1:x", "context asked"},
    {"as a representative fraction, 1:n.", "context asked"},
    {"Line 1: x = 0, 2, 4", ""},
    // numbers that date, place or describe a flight, not values
    {"a notebook from 1953 (page 47)", "context date; context problem"},
    {"surveyed in 1987.", "context date"},
    {"in 1987 m", "quantity 1987 m"},
    {"from 1953 to", ""},
    {"FL390-410", "context flight level"},
    {"FL370, M.80", "context flight level; context mach"},
    {"M0.82", "context mach"},
    {"for field 18 of the flight plan", "context numbering"},
    {"a field 120 m long", "quantity 120 m"},
    {"(see table 2)", "context numbering"},
    // a range whose second end carries its own label
    {"between the equator and latitude 30°N", "range latitude 0 30"},
    {"from 10°S to latitude 20°S", "range latitude -10 -20"},
    {"from 10°S to longitude 20°E", "latitude -10; longitude 20"},
    // the shortest line by its other names
    {"along a great circle", "name geodesic"},
    {"the great-circle route", "name geodesic"},
    // a great ellipse is another line, no name of the geodesic
    {"along a great ellipse", ""},
    {"a great distance", ""},
    // the size of a grid cell in degrees: the cell's edges are its values
    {"a 1° x 1° grid cell", "context cell size"},
    {"0.5° × 0.5° cells", "context cell size"},
    {"a 1 by 1 degree square", "context cell size"},
    {"the 0.25-degree grid cell", "context cell size"},
    {"1° x 2°", ""},
    {"a 0.25-degree turn", ""},
    {"on a 0.25° grid", "context cell size"},
    {"a 1 degree cell", "context cell size"},
    {"turn 10° left", ""},
    // the bounds of a scale of values
    {"want the 0-255 hillshade", "context legend"},
    {"on a 0–100 scale", "context legend"},
    {"(0-255)", "context legend"},
    {"0-1 2", ""},
    {"0-255 m", ""},
    {"0-200 values", ""},
    // a letter on a whole number without a mark names a thing
    {"W1;100;100;42.3", ""},
    {"blocks S3 and N12", ""},
    {"N52°42'07\"", "latitude 52.7019444444"},
    // a sign and a hemisphere letter together: refused, and no letter dropped
    {"-52.2 N 0.12°W", "refused: -52.2 N says the sign twice: with a sign and a hemisphere letter it could be either; longitude -0.12"},
    {"52.2°N, -0.12°E", "latitude 52.2; refused: -0.12°E says the sign twice: with a sign and a hemisphere letter it could be either"},
    {"+0.12°W", "refused: +0.12°W says the sign twice: with a sign and a hemisphere letter it could be either"},
    {"S -33°30'", "refused: S -33°30' says the sign twice: with a sign and a hemisphere letter it could be either"},
    {"N-52.2°", "refused: N-52.2° says the sign twice: with a sign and a hemisphere letter it could be either"},
    // a band letter against the latitude its northing gives; S is band S or the south
    {"UTM 56S 334000 6252000", "utm 56 S 334000 6252000"},
    {"33S 500000 3900000", "refused: 33S 500000 3900000 may be in band S (32°N to 40°N) or in the southern hemisphere: its northing fits both"},
    {"33C 500000 5500000", "refused: 33C 500000 5500000 has a band letter that does not hold the latitude its northing gives"},
    {"33X 500000 9400000", "refused: 33X 500000 9400000 has a band letter that does not hold the latitude its northing gives"},
    {"33X 500000 8200000", "utm 33 N 500000 8200000"},
    {"33M 500000 9500000", "utm 33 S 500000 9500000"},
    {"33N 500000 5000000", "utm 33 N 500000 5000000"},
    // a band letter written on to a zone, checked against the northing beside its letter
    {"UTM 33U: 538210 E, 5871660 N", "utm zone 33 N"},
    {"UTM 11T 538210 E 4871660 mN", "utm zone 11 N"},
    {"UTM 33C: 538210 E, 5871660 N", "refused: UTM 33C names a latitude band that the northing does not lie in"},
    {"UTM 33U", ""},
    {"UTM 33M 500000 E 9000000 N", "refused: UTM 33M names a latitude band that the northing does not lie in"},
    {"UTM 33L 500000 E 9000000 N", "utm zone 33 S"},
    {"UTM 33U, 538210 E, 5871660 N and 5871700 N", ""},
    // values right after a zone: its letter is never the label of the first
    {"UTM zone 11N: 538210 E, 4871660 N", "utm zone 11 N"},
    // lengths said to lie below are negative
    {"height 120 m below the ellipsoid", "quantity -120 m"},
    {"120 m under the ellipsoid", "quantity -120 m"},
    {"at a depth of 120 m", "quantity -120 m"},
    {"down 18 m", "quantity -18 m"},
    {"18 m beneath the launch point", "quantity -18 m"},
    {"under 5 km apart", "quantity 5 km"},
    {"at 120 m depth", "quantity -120 m"},
    {"-120 m below the ellipsoid", "refused: -120 m has a minus sign and is said to lie below: it says the sign twice"},
    // grads and mils in degrees; "grad" alone, the degree in German, magnetic
    // and reversed directions refused
    {"azimuth 50 grads", "angle 45"},
    {"azimuth 50 gon", "angle 45"},
    {"bearing 800 mils", "angle 45"},
    {"azimuth 50grads", "angle 45"},
    {"azimuth 50 grad", "refused: 50 grad is in grad, which is the gon in English and the degree in German"},
    {"azimuth 50grad", "refused: 50grad is in grad, which is the gon in English and the degree in German"},
    {"a 5 mil film", "refused: 5 mil is in mils, which may be an angle or a length"},
    {"bearing 045°M", "refused: 045°M is a magnetic bearing, and no declination is known to make it true"},
    {"045 magnetic", "refused: 045 magnetic is a magnetic bearing, and no declination is known to make it true"},
    {"045° M", "refused: 045° M is a magnetic bearing, and no declination is known to make it true"},
    {"045 degrees magnetic", "refused: 045 degrees magnetic is a magnetic bearing, and no declination is known to make it true"},
    {"045° (magnetic)", "refused: 045° (magnetic) is a magnetic bearing, and no declination is known to make it true"},
    {"the reciprocal bearing", "refused: reciprocal bearing turns the direction round, which this reader does not read"},
    {"on a magnetic heading of 300°", "refused: magnetic heading is a direction from magnetic north, and no declination is known to make it true"},
    {"100 km backwards", "quantity 100 km; refused: backwards turns the direction round, which this reader does not read"},
    {"in the opposite direction", "refused: opposite direction turns the direction round, which this reader does not read"},
    // an angle turned from a cardinal point is an azimuth; one that says no way to turn is refused
    {"bearing 30 west of north", "direction 330"},
    {"bearing 30° W of N", "direction 330"},
    {"azimuth 30 degrees east of true north", "direction 30"},
    {"the sun stands 20 west of south", "direction 200"},
    {"heading 15 south of east", "direction 105"},
    {"heading 15 north of west", "direction 285"},
    {"azimuth 60 degrees clockwise from east", "direction 150"},
    {"azimuth 60 measured clockwise from south", "direction 240"},
    {"azimuth 45 counter-clockwise from east", ""},
    {"bearing 60 from east", "refused: 60 from east does not say which way it turns from its cardinal point"},
    {"bearing 30 north of north", "refused: 30 north of north turns from a cardinal point towards no neighbour of it"},
    {"bearing 100 west of north", "refused: 100 west of north turns more than a right angle from its cardinal point"},
    {"45 N of the border", "latitude 45"},
    {"bearing N 30 W", "direction 330"},
    {"on a bearing of S45°E", "direction 135"},
    {"bearing N 100 E", "refused: N 100 E turns more than a right angle from its cardinal point"},
    {"azimuth 20 (from south)", "refused: 20 (from south) does not say which way it turns from its cardinal point"},
    {"azimuth 45 grid, 10 km", "refused: 45 grid is a grid bearing, and no convergence is known to make it true; quantity 10 km"},
    {"a 45 grid cells wide map", ""},
    // scales with a suffix
    {"1:250k", "scale 250000"},
    {"1:50K", "scale 50000"},
    {"1:1M", "scale 1000000"},
    {"1:2.5M", "scale 2500000"},
    // and with the multiplier in words
    {"at 1:1 million", "scale 1000000"},
    {"1 : 2.5 million", "scale 2500000"},
    {"1:250 thousand", "scale 250000"},
    {"1:1m", "refused: 1:1m may be a scale of millions or a length in metres"},
    {"1:250kg", ""},
    {"a 250k map", "refused: 250k may count thousands or millions, or name a unit"},
    // "in" is inches only where it is no preposition
    {"2 in on the map is 1 mi", "quantity 2 inch; quantity 1 mi"},
    {"1 in to the mile", "quantity 1 inch; quantity 1 mi"},
    {"1 in 50 000", "number 50000"},
    {"3 in long", "quantity 3 inch"},
    {"7 in total", ""},
    {"2 in each row", ""},
    {"4 in all", ""},
    {"46.2 in degrees", ""},
    {"30 in nautical miles", ""},
    {"counts 250, 80, 120 in tracts", ""},
    // before any other word it may be either, and is never read as a bare length
    {"a 3 in pipe", "refused: 3 in may be a length in inches or a number followed by the word \"in\""},
    {"with 196.850393701 in cells", "refused: 196.850393701 in may be a length in inches or a number followed by the word \"in\""},
    // a band or a cell goes south to north and west to east, the shorter way round
    {"46–47°S", "range latitude -47 -46"},
    {"179°E–179°W", "range longitude 179 181"},
    {"between 47°N and 46°N", "range latitude 46 47"},
    {"between 46°N and 47°N, 7°E and 8°E", "range latitude 46 47; range longitude 7 8"},
    {"between 46°N and 47°N, 8°E and 7°E", "range latitude 46 47; range longitude 7 8"},
    {"7°E and 8°E, between 46°N and 47°N", "range longitude 7 8; range latitude 46 47"},
};

TEST(NotationTable, EveryRowReadsItsTypedThings) {
    for (const NotationRow& row : kRows) {
        EXPECT_EQ(qv::describe_things(row.text), row.things) << row.text;
    }
}

// A thing's span is the text it was read from, no more and no less.
TEST(NotationTable, ThingsKeepTheirSpans) {
    const std::string_view text = "Start 52°42′07″N, 8°55′29″W, run 1,220 m on a 1:25 000 chart. Ticket #88213";
    std::vector<std::string_view> spans;
    for (const qv::TypedThing& t : qv::read_typed_things(text)) spans.push_back(text.substr(t.begin, t.end - t.begin));
    EXPECT_EQ(spans, (std::vector<std::string_view>{"52°42′07″N, 8°55′29″W", "1,220 m", "1:25 000", "Ticket #88213"}));
}

// A number with a scale word is the number its digits say, to the last
// digit: 8.3 million is 8300000, never 8300000.000000001 (which is no whole
// count of people). Each row's value is compared exactly with the same
// digits written out.
TEST(NotationTable, ScaleWordsKeepTheWrittenDigits) {
    struct ScaleRow {
        std::string_view text;
        std::vector<double> values;
    };
    const ScaleRow rows[] = {
        {"8.3 million", {8300000.0}},
        {"0.7 million", {700000.0}},
        {"4.35 million", {4350000.0}},
        {"1.1 billion", {1100000000.0}},
        {"7.9 bn", {7900000000.0}},
        {"2.3 mln", {2300000.0}},
        {"0.29 thousand", {290.0}},
        {"5.7 hundred", {570.0}},
        {"1.7 lakh", {170000.0}},
        {"3.3 crore", {33000000.0}},
        {"-0.3 million", {-300000.0}},
        {"2.9 hundred thousand", {290000.0}},
        {"populations 8.3, 0.7 and 4.35 million", {8300000.0, 700000.0, 4350000.0}},
        {"at 1:1.3 million", {1300000.0}},
    };
    for (const ScaleRow& row : rows) {
        std::vector<double> read;
        for (const qv::TypedThing& t : qv::read_typed_things(row.text)) read.push_back(t.value);
        EXPECT_EQ(read, row.values) << row.text;
    }
}

struct FormRow {
    qv::ReaderNotation notation;
    std::string_view text, form;
};

// The question as the value readers read it. In decimal notation only what
// they cannot read as written is rewritten; the three-part readers take
// degrees, minutes and seconds written with ASCII marks or words as they
// stand, and every other notation of them in whole parts.
constexpr FormRow kForms[] = {
    {qv::ReaderNotation::Decimal, "from 52°42'07\"N 8°55'29\"W", "from 52.70194444444445 N, 8.924722222222222 W"},
    {qv::ReaderNotation::Decimal, "at 50°12.5'N, 1,220 m up", "at 50.208333333333336 N, 1220 m up"},
    {qv::ReaderNotation::Decimal, "On my 1:25 000 map, 4.3 cm", "On my 1:25000 map, 4.3 cm"},
    {qv::ReaderNotation::Decimal, "covers 46–47°N and 7–8°E", "covers from 46 N to 47 N and from 7 E to 8 E"},
    {qv::ReaderNotation::Decimal, "from the equator to 45°N", "from 0 N to 45 N"},
    // a zone's letter before its values is written apart from them
    {qv::ReaderNotation::Decimal, "UTM zone 11N: 538210 E, 4871660 N", "UTM zone 11, hemisphere N, 538210 E, 4871660 N"},
    {qv::ReaderNotation::Decimal, "UTM 11T 538210 E 4871660 N", "UTM zone 11, hemisphere N, 538210 E 4871660 N"},
    {qv::ReaderNotation::Decimal, "cell lat 40 to 41 N, lon -74 to -73", "cell lat from 40 N to 41 N, lon from 74 W to 73 W"},
    {qv::ReaderNotation::Decimal, "59°00.0'N to 59°30.0'N, 001°00.0'E", "from 59 N to 59.5 N, 1 E"},
    {qv::ReaderNotation::Decimal, "true scale at the equator, 2 km from the equator", "true scale at 0 N, 2 km from the equator"},
    {qv::ReaderNotation::Decimal, "true scale at the equator (latitude 0)", "true scale at the equator (latitude 0)"},
    {qv::ReaderNotation::Decimal, "true scale along the equator", "true scale along 0 N"},
    {qv::ReaderNotation::Decimal, "standard parallel the equator", "standard parallel 0 N"},
    {qv::ReaderNotation::Decimal, "a line parallel to the equator", "a line parallel to the equator"},
    {qv::ReaderNotation::Decimal, "central meridian Greenwich", "central meridian 0 E"},
    {qv::ReaderNotation::Decimal, "a line through Greenwich", "a line through Greenwich"},
    {qv::ReaderNotation::Decimal, "standard parallels 29.5°, 45.5°, origin 23", "standard parallels 29.5 and 45.5, origin 23"},
    {qv::ReaderNotation::Decimal, "standard parallels 18°S, 36°S", "standard parallels -18 and -36"},
    {qv::ReaderNotation::Decimal, "std parallels 29.5N & 45.5N", "std parallels 29.5 and 45.5"},
    {qv::ReaderNotation::Decimal, "standard parallels at 20°N and 60°N", "standard parallels at 20 and 60"},
    {qv::ReaderNotation::Decimal, "standard parallels 29.5°, 45.5°, 50°", "standard parallels 29.5°, 45.5°, 50°"},
    {qv::ReaderNotation::Decimal, "3857 to lat lon: x=1 y=2", "EPSG:3857 to lat lon: x=1 y=2"},
    // a PROJ string: the projection by its name, each parameter without its "+"
    {qv::ReaderNotation::Decimal, "+proj=lcc +lat_1=33 +lon_0=-96 +ellps=GRS80",
     "Lambert conformal conic projection lat_1=33 lon_0=-96 ellps=GRS80"},
    {qv::ReaderNotation::Decimal, "+proj=utm +zone=33 +south", "UTM projection zone=33 +south"},
    // metres said as the unit are what every projection gives; a radius is
    // in metres whatever the unit
    {qv::ReaderNotation::Decimal, "+units=m +axis=enu", " axis=enu"},
    {qv::ReaderNotation::Decimal, "+proj=moll +R=6371000 +x_0=-500.5 +units=m", "Mollweide projection R=6371000 m x_0=-500.5 "},
    {qv::ReaderNotation::Decimal, "+R=6.371e6 +a=6378137.0.", "R=6.371e6 a=6378137.0 m."},
    {qv::ReaderNotation::Decimal, "TM with UTM zone 33S parameters", "TM with lat0 = 0, lon0 = 15, k0 = 0.9996, FE = 500000 m, FN = 10000000 m"},
    {qv::ReaderNotation::Decimal, "+proj=stere +lat_0=90", "proj=stere lat_0=90"},
    {qv::ReaderNotation::Decimal, "x +5 m, a+b=c", "x +5 m, a+b=c"},
    // Greek symbols given their values
    {qv::ReaderNotation::Decimal, "φ1 = 29.5°, φ₀ = 23°, λ0 = −96°, φ = 35°", "lat1 = 29.5°, lat0 = 23°, lon0 = −96°, lat = 35°"},
    {qv::ReaderNotation::Decimal, "λ1 = 10, the φ angle", "λ1 = 10, the φ angle"},
    // "long" labelling a longitude is "lon"; a length stays
    {qv::ReaderNotation::Decimal, "at long 151.2; Long: -0.12", "at lon 151.2; Lon: -0.12"},
    {qv::ReaderNotation::Decimal, "12 km long 3 m; how long is it; a long 12 m leg; 5 long; lat/long 5, 6", "12 km long 3 m; how long is it; a long 12 m leg; 5 long; lat/long 5, 6"},
    // easting and northing asked by their letters as a pair; letters beside values or a third component stay
    {qv::ReaderNotation::Decimal, "give N/E; I need E, N; E and N of", "give northing/easting; I need easting, northing; easting and northing of"},
    {qv::ReaderNotation::Decimal, "E, N = 5, 6; E/N: 7; E, N, U?; U, E, N; E N; e, n", "E, N = 5, 6; E/N: 7; E, N, U?; U, E, N; E N; e, n"},
    // the central meridian by its initials, given a value; "cm" after a number or "in" is a unit
    {qv::ReaderNotation::Decimal, "TM with CM 27 E, sinusoidal C.M. = -75", "TM with central meridian 27 E, sinusoidal central meridian = -75"},
    {qv::ReaderNotation::Decimal, "cm 9°E, cm = 12 W, CM of 3", "central meridian 9°E, central meridian = 12 W, central meridian of 3"},
    {qv::ReaderNotation::Decimal, "12 CM 5, 1 cm = 500 m, in cm 4, cm 7, cm: 4.3, CM27", "12 CM 5, 1 cm = 500 m, in cm 4, cm 7, cm: 4.3, CM27"},
    {qv::ReaderNotation::Decimal, "a flat the equator", "a flat the equator"},
    {qv::ReaderNotation::Decimal, "logged as 33T 398600 5157400", "logged as zone 33, hemisphere N, easting 398600 m, northing 5157400 m"},
    {qv::ReaderNotation::Decimal, "points 52.5163, 13.3777 → 52.5206, 13.4094", "points 52.5163 N, 13.3777 E → 52.5206 N, 13.4094 E"},
    {qv::ReaderNotation::Decimal, "standard parallels 18 deg S and 36 deg S", "standard parallels -18 and -36"},
    // a pair named by "standard parallels" is written signed; one letter for both goes on each end
    {qv::ReaderNotation::Decimal, "standard parallels 29.5°N and 45.5°N", "standard parallels 29.5 and 45.5"},
    {qv::ReaderNotation::Decimal, "standard parallels 18°S and 36°S", "standard parallels -18 and -36"},
    {qv::ReaderNotation::Decimal, "standard parallels 33 and 45 N", "standard parallels 33 and 45"},
    {qv::ReaderNotation::Decimal, "the parallels 33 and 45 N", "the parallels 33 N and 45 N"},
    {qv::ReaderNotation::Decimal, "the parallels 35° N and 36° N", "the parallels 35° N and 36° N"},
    // no exponents: "1:500 000" is "1:500000", never "1:5e+05"
    {qv::ReaderNotation::Decimal, "on the 1:500 000 chart", "on the 1:500000 chart"},
    {qv::ReaderNotation::Decimal, "a 1 000 000 m leg", "a 1000000 m leg"},
    {qv::ReaderNotation::Decimal, "Convert 52°42'07\"N to decimal", "Convert 52.70194444444445 N to decimal"},
    {qv::ReaderNotation::Decimal, "run 245 nm", "run 245 nmi"},
    {qv::ReaderNotation::Decimal, "x/y of -33.8568, 151.2153 (lat, long).", "x/y of 33.8568 S, 151.2153 E."},
    {qv::ReaderNotation::Decimal, "geohash for lat/lon: 40.6892, -74.0445", "geohash for 40.6892 N, 74.0445 W"},
    {qv::ReaderNotation::Decimal, "steering a steady 246°T at 6.5 knots", "steering a steady 246° at 6.5 nmi/h"},
    {qv::ReaderNotation::Decimal, "station at -35.4, 149.0, altitude 650 m", "station at -35.4, 149, 650 m"},
    {qv::ReaderNotation::Decimal, "Thanks! Mark, ext 7110", "Thanks! Mark, "},
    {qv::ReaderNotation::Decimal, "Worksheet 4, question 2. Given", "  Given"},
    {qv::ReaderNotation::Decimal, "Question 5. Web Mercator", " Web Mercator"},
    {qv::ReaderNotation::Decimal, "48.85 N, 2.35 E, 12 km", "48.85 N, 2.35 E, 12 km"},
    {qv::ReaderNotation::Decimal, "1:250000", "1:250000"},
    {qv::ReaderNotation::Decimal, "1,2345", "1,2345"},
    {qv::ReaderNotation::Decimal, "covers 46–47°S", "covers from 47 S to 46 S"},
    {qv::ReaderNotation::Decimal, "the cell between 46°N and 47°N, 7°E and 8°E", "the cell between 46°N and 47°N, from 7 E to 8 E"},
    {qv::ReaderNotation::Decimal, "On a 1:250k map", "On a 1:250000 map"},
    {qv::ReaderNotation::Decimal, "height 120 m below the ellipsoid", "height -120 m below the ellipsoid"},
    {qv::ReaderNotation::Decimal, "at a depth of 120 m", "at -120 m"},
    {qv::ReaderNotation::Decimal, "azimuth 50 grads", "azimuth 45°"},
    {qv::ReaderNotation::Decimal, "where 2 in on the map", "where 2 inch on the map"},
    {qv::ReaderNotation::Decimal, "UTM 56S 334000 6252000", "UTM zone 56, hemisphere S, easting 334000 m, northing 6252000 m"},
    {qv::ReaderNotation::Decimal, "from -52.2 N", "from -52.2 N"},
    {qv::ReaderNotation::Decimal, "at N 50° 05.118 E 014° 24.702", "at 50.0853 N, 14.4117 E"},
    {qv::ReaderNotation::Decimal, "X = 3 980 581.2 m (WGS 84)", "X = 3980581.2 m (WGS84)"},
    {qv::ReaderNotation::Decimal, "on wgs84", "on wgs84"},
    {qv::ReaderNotation::Decimal, "UTM 18N easting 583960", "UTM zone 18, hemisphere N easting 583960"},
    {qv::ReaderNotation::Decimal, "UTM zone 30 north, 630084 E", "UTM zone 30 north, 630084 E"},
    {qv::ReaderNotation::Decimal, "in zone 56, southern hemisphere, on GRS 80", "in zone 56, hemisphere S, on GRS80"},
    {qv::ReaderNotation::Decimal, "E = 334 786 m, N = 6 252 361 m", "easting 334786 m, northing 6252361 m"},
    {qv::ReaderNotation::Decimal, "false E 700000", "false easting 700000"},
    {qv::ReaderNotation::Decimal, "no false origin, FE = FN = 0.", "no false origin, FE = 0, FN = 0."},
    {qv::ReaderNotation::Decimal, "the 0-255 hillshade", "the  hillshade"},
    {qv::ReaderNotation::Decimal, "Where is the half-way point?", "Where is the halfway point?"},
    {qv::ReaderNotation::Dms, "WP2 is at 50°12.5'N.", "WP2 is at 50°12'30\"N."},
    {qv::ReaderNotation::Dms, "at 50°08.4'N 005°03.2'W", "at 50°8'24\"N, 5°3'12\"W"},
    {qv::ReaderNotation::Dms, "52d42m07sN", "52°42'7\"N"},
    {qv::ReaderNotation::Dms, "52:42:07N", "52°42'7\"N"},
    {qv::ReaderNotation::Dms, "N52°42'07\"", "52°42'7\"N"},
    {qv::ReaderNotation::Dms, "52°42′07″N", "52°42'7\"N"},
    {qv::ReaderNotation::Dms, "52° 42.117' N", "52°42'7.02\"N"},
    {qv::ReaderNotation::Dms, "122 deg 25 min 9.8 sec west in decimal", "122 deg 25 min 9.8 sec west in decimal"},
    {qv::ReaderNotation::Dms, "Convert 40°26'46\"N, ext 2231", "Convert 40°26'46\"N, "},
    {qv::ReaderNotation::Dms, "at 48.85 N, 2.35 E", "at 48.85 N, 2.35 E"},
    {qv::ReaderNotation::Dms, "at N 50° 05.118 E 014° 24.702", "at 50°5'7.08\"N, 14°24'42.12\"E"},
    // a number grouped by blanks is read whole in either form, never as its last group
    {qv::ReaderNotation::Dms, "8 192 pixels across", "8192 pixels across"},
    // grads and mils are read by no reader as written: both forms write them in degrees
    {qv::ReaderNotation::Dms, "convert 52 grads to decimal degrees", "convert 46.8° to decimal degrees"},
    // a multiplier said once after a run is written on each of its numbers
    {qv::ReaderNotation::Decimal, "populations 8.9, 2.1 and 0.65 million", "populations 8900000, 2100000 and 650000"},
    // a length said to go down, with no path after it, lies below
    {qv::ReaderNotation::Decimal, "at 31.9 S, 850 m down (below the ellipsoid)", "at 31.9 S, -850 m (below the ellipsoid)"},
    {qv::ReaderNotation::Decimal, "walk 2 km down the valley", "walk 2 km down the valley"},
    // a grid reference holds no angle: both forms rewrite it alike
    {qv::ReaderNotation::Dms, "logged as 33T 398600 5157400", "logged as zone 33, hemisphere N, easting 398600 m, northing 5157400 m"},
    // so does a coordinate named by its letter
    {qv::ReaderNotation::Dms, "UTM 18N E 583960 N 4477105", "UTM zone 18, hemisphere N easting 583960 northing 4477105"},
    // a unit in words no value reader reads is written as its symbol in every form
    {qv::ReaderNotation::Decimal, "false easting 2000000 US survey feet:", "false easting 2000000 ftUS:"},
    {qv::ReaderNotation::Dms, "false easting 2000000 feet (US survey),", "false easting 2000000 ftUS,"},
    {qv::ReaderNotation::Dms, "a study area of 3 sq mi", "a study area of 3 mi^2"},
    // a hemisphere letter with a number on it that starts three lines or more
    // labels the lines; so does one the text writes again on another item,
    // on any number of lines; standing alone it is a hemisphere
    {qv::ReaderNotation::Decimal, "nests:\nS01 1.8 3.4\nS02 2.6 4.9\nS03 7.9 2.2", "nests:\nS01 1.8 3.4\nS02 2.6 4.9\nS03 7.9 2.2"},
    {qv::ReaderNotation::Decimal, "sites:\nN1 2.1 3.4\nN2 4.8 2.9\nN3 3.5 6.2\nN4 6.9 5.1", "sites:\nN1 2.1 3.4\nN2 4.8 2.9\nN3 3.5 6.2\nN4 6.9 5.1"},
    {qv::ReaderNotation::Decimal, "nests:\nS01 1.8\nS02 2.6", "nests:\nS01 1.8\nS02 2.6"},
    {qv::ReaderNotation::Decimal, "nests:\nS01 1.8\nS01 2.6\nS02 7.9", "nests:\nS01 1.8\nS01 2.6\nS02 7.9"},
    {qv::ReaderNotation::Decimal, "nest:\nS01 1.8", "nest:\n1.03 S"},
};

TEST(NotationTable, ReaderFormRewritesOnlyWhatTheReaderCannotRead) {
    for (const FormRow& row : kForms) {
        EXPECT_EQ(qv::reader_form(row.text, qv::read_typed_things(row.text), row.notation), row.form) << row.text;
    }
}

struct DirectionRow {
    std::string_view word;  // the capability's word for a direction, or empty
    std::string_view text, form;
};

// A compass direction is written as degrees only for a capability that takes
// one, in its own word, and only where the question goes one way.
constexpr DirectionRow kDirections[] = {
    {"azimuth", "50 miles due east of 40.7128, -74.006", "50 mi azimuth 90° of 40.7128, -74.006"},
    {"bearing", "steer SSW for 50 nm", "steer bearing 202.5° for 50 nmi"},
    {"bearing", "heading NE", "heading 45°"},
    {"", "50 miles due east of 40.7128, -74.006", "50 mi due east of 40.7128, -74.006"},
    {"azimuth", "walk 5 km north-east, then head due east", "walk 5 km north-east, then head due east"},
    {"azimuth", "walk 5 km north-east, then head north-east", "walk 5 km azimuth 45°, then head azimuth 45°"},
};

TEST(NotationTable, DirectionsAreWrittenForTheCapabilitiesThatTakeThem) {
    for (const DirectionRow& row : kDirections) {
        const std::vector<qv::TypedThing> things = qv::read_typed_things(row.text);
        EXPECT_EQ(qv::reader_form(row.text, things, qv::ReaderNotation::Decimal, row.word), row.form) << row.text;
        EXPECT_EQ(qv::reader_form(row.text, things, qv::ReaderNotation::Dms, row.word),
                  qv::reader_form(row.text, things, qv::ReaderNotation::Dms))
            << row.text;
    }
}

struct ComponentRow {
    std::string_view text, components, plain;  // the form with components and without
};

// For a capability that takes east and north coordinates a length south or
// west is a negative component and one along a diagonal none at all; every
// other capability reads the directions as written.
constexpr ComponentRow kComponents[] = {
    {"12.40 m east, 3.85 m south and 0.62 m up", "12.40 m east, -3.85 m north and 0.62 m up",
     "12.40 m east, 3.85 m south and 0.62 m up"},
    {"8,400 m west, 2,150 m north", "-8400 m east, 2150 m north", "8400 m west, 2150 m north"},
    {"12.8 m south and 1.4 m down from the base", "-12.8 m north and -1.4 m up from the base",
     "12.8 m south and 1.4 m down from the base"},
    {"3.85 m north-west", "3.85 m northwest", "3.85 m north-west"},
    {"3.85 m south-east of the datum", "3.85 m southeast of the datum", "3.85 m south-east of the datum"},
    // a sign and a direction against it are left for the reader to refuse
    {"-3.85 m south", "-3.85 m south", "-3.85 m south"},
    {"3.85 m southbound", "3.85 m southbound", "3.85 m southbound"},
};

TEST(NotationTable, LengthsSouthAndWestAreNegativeComponents) {
    for (const ComponentRow& row : kComponents) {
        const std::vector<qv::TypedThing> things = qv::read_typed_things(row.text);
        EXPECT_EQ(qv::reader_form(row.text, things, qv::ReaderNotation::Decimal, {}, true), row.components) << row.text;
        EXPECT_EQ(qv::reader_form(row.text, things), row.plain) << row.text;
    }
}

// Numbers as continental Europe writes them: the question once a comma is
// settled as a decimal comma, and the things then read from it; a comma
// that nothing settles is refused by the number as written. The English
// forms around them read as they always did.
struct CommaRow {
    std::string_view text, rewritten, things;
};

constexpr CommaRow kCommas[] = {
    // semicolons between values: they part the values as English commas do
    {"47,0707; 15,4395 (lat; lon)", "47.0707, 15.4395 (lat, lon)", "point 47.0707 15.4395"},
    {"φ = 46,048312°; λ = 14,505876°", "φ = 46.048312°, λ = 14.505876°", "name lat; name lon"},
    {"Höhen [12,5; 13,1; 14,2] m; Fehler 0,5 m", "Höhen [12.5, 13.1, 14.2] m, Fehler 0.5 m", "quantity 0.5 m"},
    // a unit or a mark right after, with other than three decimals; then
    // points group thousands throughout ("1:2.500")
    {"Maßstab 1:2.500, 7,35 cm auf dem Plan", "Maßstab 1:2500, 7.35 cm auf dem Plan", "scale 2500; quantity 7.35 cm"},
    {"48°12'30,5\" N", "48°12'30.5\" N", "latitude 48.2084722222"},
    {"7,350 cm and 2,5 cm", "7.350 cm and 2.5 cm", "quantity 7.35 cm; quantity 2.5 cm"},
    // a leading zero groups no thousands
    {"scale factor 0,9999", "scale factor 0.9999", ""},
    // points or blanks grouping thousands before the comma
    {"1.250,5 m", "1250.5 m", "quantity 1250.5 m"},
    {"E 512.880,4 N 5.213.440,2", "E 512880.4 N 5213440.2", "number 512880.4 (easting); number 5213440.2 (northing)"},
    {"X = 652 469,02 m; Y = 6 862 035,26 m", "X = 652 469.02 m, Y = 6 862 035.26 m",
     "quantity 652469.02 m; quantity 6862035.26 m"},
    // English forms stay as written: thousands, lists, points, pairs and rows
    {"about 5,895 m up, 1,220 m along", "about 5,895 m up, 1,220 m along", "quantity 5895 m; quantity 1220 m"},
    {"W = 1,1,0,1 and 3, 5, 2 at (2.1, 4.4)", "W = 1,1,0,1 and 3, 5, 2 at (2.1, 4.4)", ""},
    {"planned: 0,0 400,0 800,50\nGPS: 10,15 220,-8", "planned: 0,0 400,0 800,50\nGPS: 10,15 220,-8", ""},
    {"block,sales\n1,210\n2,185\n4,60", "block,sales\n1,210\n2,185\n4,60", ""},
    {"vertex,x,y\n6,600,4800\n7,-400,2100", "vertex,x,y\n6,600,4800\n7,-400,2100", ""},
    {"(5,5) 2.8; (35,8) 3.5", "(5,5) 2.8; (35,8) 3.5", ""},
    // three or more pairs parted by semicolons are points as much as decimals: as written
    {"positions 12,40; 18,22; 31,35", "positions 12,40; 18,22; 31,35", ""},
    {"Höhen [12,5; 13,1; 14,2] m", "Höhen [12,5; 13,1; 14,2] m", ""},
    // a question that writes decimals with points, or lists with commas, parts by commas
    {"d=25,40 x=[12,25,31]", "d=25,40 x=[12,25,31]", ""},
    {"at 52.5, 13.4, radius 2,5", "at 52.5, 13.4, radius 2,5", ""},
    // one or two values, nothing to settle it
    {"radius 2,5 please", "radius 2,5 please", "refused: 2,5 may be a number with a decimal comma or two numbers"},
    {"1500,700 metres", "1500,700 metres", "refused: 1500,700 may be a number with a decimal comma or two numbers"},
    // a point and a comma both written as decimal marks: the comma is no decimal one
    {"0.5 mm and 7,35 cm", "0.5 mm and 7,35 cm",
     "quantity 0.5 mm; refused: 7,35 may be a number with a decimal comma or two numbers, and the question writes "
     "decimal points too"},
    {"1,5 km or 1.5 km", "1,5 km or 1.5 km",
     "refused: 1,5 may be a number with a decimal comma or two numbers, and the question writes decimal points too; "
     "quantity 1.5 km"},
    {"2.500 and 1.250.000 and 1.5", "2.500 and 1250000 and 1.5",
     "refused: 2.500 may be a number with a decimal point or one grouped in thousands"},
    // a map scale grouped in threes is thousands in every setting, whatever else the question writes
    {"a 1:2.500 model", "a 1:2500 model", "scale 2500"},
    {"1:2.500, 0.5 mm and 7,35 cm", "1:2500, 0.5 mm and 7,35 cm",
     "scale 2500; quantity 0.5 mm; refused: 7,35 may be a number with a decimal comma or two numbers, and the "
     "question writes decimal points too"},
    {"4,5 cm on a 1:25,000 map", "4.5 cm on a 1:25000 map", "quantity 4.5 cm; scale 25000"},
    {"4,5 cm on a 1:25.000 map", "4.5 cm on a 1:25000 map", "quantity 4.5 cm; scale 25000"},
    {"4.5 cm on a 1:25,000 map", "4.5 cm on a 1:25000 map", "quantity 4.5 cm; scale 25000"},
    {"4.5 cm on a 1:25.000 map", "4.5 cm on a 1:25000 map", "quantity 4.5 cm; scale 25000"},
    {"4,5 cm on a 1 : 1.000.000 map", "4.5 cm on a 1 : 1000000 map", "quantity 4.5 cm; scale 1000000"},
    {"4,5 cm on a 1:25 000 map", "4.5 cm on a 1:25 000 map", "quantity 4.5 cm; scale 25000"},
    // a scale grouped by points tells a comma before three digits from nothing
    {"Map 1:10.000, measured 2,500 cm", "Map 1:10000, measured 2,500 cm",
     "scale 10000; refused: 2,500 may be a number with a decimal comma or one grouped in thousands (2.5 or 2500)"},
    {"Map 1:10,000, measured 2,500 cm", "Map 1:10000, measured 2,500 cm", "scale 10000; quantity 2500 cm"},
    // not grouped in threes, or no fraction of one: as the question's setting reads it
    {"4,5 cm on a 1:2,50 map", "4.5 cm on a 1:2.50 map", "quantity 4.5 cm"},
    {"ratio 3:25,000 and 4,5 cm", "ratio 3:25.000 and 4.5 cm", "quantity 4.5 cm"},
    // rows on one line parted by a mark: whole numbers in one column beside a
    // comma in every row of another settle the comma; the bar or dash then
    // parts rows as English semicolons do
    {"h und γ: 250 0,041 | 500 0,072 | 1.000 0,113", "h und γ: 250 0.041 / 500 0.072 / 1000 0.113", ""},
    {"Z (3x3): 312,4 318,9 325,0 | 309,7 316,2 321,8 | 305,1 311,6 317,3",
     "Z (3x3): 312.4 318.9 325.0 / 309.7 316.2 321.8 / 305.1 311.6 317.3", ""},
    {"M1 0; 0; 7,42 — M2 1.500; 200; 7,88 — M3 600; 1.400; 7,15",
     "M1 0, 0, 7.42; M2 1500, 200, 7.88; M3 600, 1400, 7.15", ""},
    {"56,4412; 9,6230 — 56,4498; 9,6411 — 56,4437; 9,6602", "56.4412, 9.6230; 56.4498, 9.6411; 56.4437, 9.6602", ""},
    // three rows of three parted by slashes, the size stated
    {"3x3 Z: 312,4 318,9 325,0 / 309,7 316,2 321,8 / 305,1 311,6 317,3",
     "3x3 Z: 312.4 318.9 325.0 / 309.7 316.2 321.8 / 305.1 311.6 317.3", ""},
    // a comma in every cell of every row, nothing else to settle it: pairs
    // as much as decimals, as written (and a bar parts nothing unsettled)
    {"0,0 400,0 | 10,5 20,5 | 5,5 8,5", "0,0 400,0 | 10,5 20,5 | 5,5 8,5", ""},
    {"Z: 312,4 318,9 325,0 / 309,7 316,2 321,8 / 305,1 311,6 317,3",
     "Z: 312,4 318,9 325,0 / 309,7 316,2 321,8 / 305,1 311,6 317,3", ""},
    // two rows are no block; a dash with words after it parts no rows
    {"250 0,041 | 500 0,072", "250 0,041 | 500 0,072", ""},
    {"lon 7,42 — east of Greenwich — lat 1,5 m", "lon 7.42 — east of Greenwich — lat 1.5 m",
     "longitude 0 (prime meridian); quantity 1.5 m"},
    // English lists stay lists
    {"1,2,3 | 4,5,6 | 7,8,9", "1,2,3 | 4,5,6 | 7,8,9", ""},
    // a bracket that holds a Greek letter holds words, not a pair: "(φ = -30,03°)"
    {"Porto Alegre (φ = -30,03°), GRS80", "Porto Alegre (φ = -30.03°), GRS80", "name lat; name GRS80"},
    {"pontos (-30,03)", "pontos (-30,03)", ""},
    // thousands grouped by apostrophes; a mark of minutes or seconds is none
    {"Zurich 2'600'000, Basel 550’" "000", "Zurich 2600000, Basel 550000", ""},
    {"45° 12'300\" N", "45° 12'300\" N", ""},
    {"12'345'' and 0'500", "12'345'' and 0'500", ""},
};

TEST(NotationTable, DecimalCommasAreReadWhereTheQuestionSettlesThem) {
    for (const CommaRow& row : kCommas) {
        const qv::DecimalCommas commas = qv::read_decimal_commas(row.text);
        EXPECT_EQ(commas.text, row.rewritten) << row.text;
        std::vector<qv::TypedThing> things = qv::read_typed_things(commas.text);
        qv::add_refused_numbers(things, commas.refused);
        std::string described;
        for (const qv::TypedThing& t : things) described += (described.empty() ? "" : "; ") + qv::describe_thing(t);
        EXPECT_EQ(described, row.things) << row.text;
    }
}

// France's grid by its name or code is the conic it is, with its values.
TEST(NotationTable, LambertNinetyThreeIsWrittenAsItsConic) {
    const std::string conic = "lat1 = 44, lat2 = 49, lat0 = 46.5, lon0 = 3, FE = 700000 m, FN = 6600000 m, "
                              "ellipsoid = GRS80, Lambert conformal conic projection";
    for (std::string_view name : {"Lambert-93", "Lambert 93", "lambert93", "EPSG:2154"}) {
        const std::string text = "RGF93 / " + std::string(name) + ": X = 1";
        EXPECT_EQ(qv::reader_form(text, qv::read_typed_things(text)), "RGF93 / " + conic + ": X = 1") << name;
    }
    // another Lambert, or a number run on, is no such name; nor is it one
    // written beside its own parameters, which would be given twice
    for (std::string_view text : {"Lambert 930", "Lambert-92", "EPSG:21540", "Lambert-93, standard parallels 44 and 49",
                                  "Lambert-93 (lcc, x_0 = 700000)"}) {
        EXPECT_EQ(qv::reader_form(text, qv::read_typed_things(text)).find("conformal"), std::string::npos) << text;
    }
}

}  // namespace

// UTM zone and latitude band, and the MGRS grid reference at 1 m.
//
// Zones are 6 degrees wide from 180 W, with the two standard exceptions:
// zone 32 widened over south-west Norway (56-64 N, 3-12 E) and zones 31, 33,
// 35 and 37 over Svalbard (72-84 N, 0-42 E). Bands are 8 degrees from 80 S,
// C to X without I and O, band X stretched to 84 N (NGA, "The Universal
// Grids and the Transverse Mercator and Polar Stereographic Map Projections",
// NGA.SIG.0012 (2014), §§2-3). MGRS letters follow the AA scheme of §11:
// column sets ABCDEFGH, JKLMNPQR, STUVWXYZ by zone mod 3, rows A-V (20
// letters) offset by 5 in even zones.
#pragma once

#include "geospatial-analytics/src/procedures/support/runtime_names.hpp"

#include <cstdint>
#include <string_view>

namespace geo {

// The band letters by index k (band from -80 + 8 k degrees); X twice, so
// that the closed upper bound 84 N finds a letter.
inline constexpr std::string_view UTM_BAND_LETTERS = "CDEFGHJKLMNPQRSTUVWXX";
inline constexpr std::string_view MGRS_COLUMN_SETS[3] = {"ABCDEFGH", "JKLMNPQR", "STUVWXYZ"};
inline constexpr std::string_view MGRS_ROW_LETTERS = "ABCDEFGHJKLMNPQRSTUV";

// The letter tables as the thread's runtime constants (the column sets a
// list of three strs); the bodies read the C++ tables above directly.
PyValue utm_band_letters();
PyValue mgrs_column_sets();
PyValue mgrs_row_letters();

// The zone number 1 to 60 of a checked point (degrees), exceptions applied.
std::int64_t utm_zone_number(double lat, double lon);

struct UtmZone {
    std::int64_t zone;        // 1 to 60
    char band;                // C to X
    char hemisphere;          // N or S
    double central_meridian;  // degrees
};

// The zone of a point given as runtime values, after the checks of
// geo_utm_zone and with its messages.
PyResultOf<UtmZone> utm_zone(const PyValue& lat, const PyValue& lon);

// Body of geo_utm_zone: zone, band, hemisphere, central_meridian (unrounded).
// The MGRS encoder and the UTM projection call it with their own inputs, so
// its messages are theirs.
PyResult proc_geo_utm_zone(const PyValue& lat, const PyValue& lon);
// Body of geo_mgrs_encode: the 15-character reference, zone, band, 100 km
// square letters, then easting and northing truncated to the metre.
PyResult proc_geo_mgrs_encode(const PyValue& lat, const PyValue& lon, const PyValue& ellipsoid);

}  // namespace geo

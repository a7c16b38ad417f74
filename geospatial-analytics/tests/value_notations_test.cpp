// Questions whose values are written the way people of the trade write one
// value: a name with a decimal in it ("PM2.5", "M6.8") that states no value,
// signed degrees, minutes and seconds in brackets, a unit declared in
// brackets after a run of labelled values of other kinds, the hemisphere
// said in words beside signed latitudes, a band formula quoted with the
// bands' names, "plus" joining results, the unit "1/m" of a curvature asked
// for, a slash that names the parts of "a/b" pairs or lists two results,
// heights written in a point's brackets with words around them, and lengths
// across ("2 km north of the lake") that are no heights. A row that solves
// must give its capability and the reference values; a row marked `today`
// is not read yet and must never solve wrong.
//
// Reference values, each computed once (python3):
//   IDW: sum(z / d^2) / sum(1 / d^2)
//   geodesics: geographiclib Geodesic.WGS84 / Geodesic(6378137, 1/298.257222101) Inverse and Direct
//   band indices: the output meanings' formulas; Zevenbergen-Thorne D, E, F, G, H (numpy)
//   convex hull ratio: shoelace area over scipy ConvexHull area; exposure: xPx, xPy, (xPx - P)/(1 - P)
//   transverse Mercator: pyproj Proj(proj='tmerc', lat_0=0, lon_0=24 / 9, k=0.9996, x_0=500000, y_0=0, ellps=...)
//   look angles: pyproj EPSG:4979 -> EPSG:4978, then the ENU rotation at the observer (numpy)
//   UTM: pyproj Proj(proj='utm', zone=56 / 52, south=True, ellps='WGS84')
//   ordinary kriging: the (n+1) system of the spherical variogram with nugget, total sill and range (numpy)
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/solving_questions.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"

#include <gtest/gtest.h>

namespace {

using Row = geo_test::OutcomeRow;

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        // a name with a decimal in it is no value
        {"PM10 (µg/m³) at 4 monitors: (0, 0) 30; (2, 0) 20; (0, 2) 25; (2, 2) 15 (coordinates in km). IDW estimate "
         "at (0.5, 0.5) with power 2?",
         "geo_idw_interpolation", {{"estimate", 26.91176470588235}}},
        {"PM2.5 at 4 monitors: (0, 0) 30; (2, 0) 20; (0, 2) 25; (2, 2) 15 (km). IDW estimate at (0.5, 0.5), power 2?",
         "geo_idw_interpolation", {{"estimate", 26.91176470588235}}},
        {"M7.1 quake at 35.0 N, 139.0 E. What is the distance from there to 35.5 N, 139.5 E on WGS84?",
         "geo_geodesic_midpoint", {{"distance", 71748.58222310092}}},
        // signed degrees, minutes and seconds in brackets, latitude first
        {"Test vector on GRS80: start = (-37°57'03.72030\", 144°25'29.52440\") azimuth = 306°52'05.37\" distance = "
         "54972.271 m. What lat2, lon2 and forward azimuth at the end point should the direct problem return?",
         "geo_geodesic_destination",
         {{"lat2", -37.652821145631734}, {"lon2", 143.92649552332531}, {"azimuth2", 307.1736297622271}}},
        {"Direct geodesic problem on WGS84 from (-33°52'10.5\", 151°12'30.25\"), azimuth 45°, distance 10 km: end "
         "point lat2 and lon2?",
         "geo_geodesic_destination", {{"lat2", -33.80581009934526}, {"lon2", 151.28476874525566}}},
        // "(km)" after the range is the range's unit, not the nugget's or the sill's
        {"Ordinary kriging with a spherical variogram: nugget 0.5, sill 4, range 2.5 (km). Samples (km): (0,0) 10.2, "
         "(3,1) 12.1, (1,4) 9.8, (4,4) 11.5. Estimate at (2, 2) and the kriging variance?",
         "geo_ordinary_kriging", {{"estimate", 11.138555395567582}, {"variance", 4.41919015791381}}},
        {"Peak gusts (m/s), coordinates in km:\nstation,x,y,gust\nS1,2,3,24.1\nS2,18,5,27.8\nS3,30,12,31.2\n"
         "S4,9,21,22.6\nS5,25,27,29.4\nS6,14,34,25.9\nOrdinary kriging, spherical variogram: nugget 1.2, sill 9.5, "
         "range 40 (km, same units as the coordinates). Kriged gust at (21, 14) and the kriging variance?",
         "geo_ordinary_kriging", {{"estimate", 28.14153853388646}, {"variance", 4.350218647464092}}},
        // a formula of the method quoted with the bands' names holds the method's constant
        {"Readings: blue 0.05, red 0.08, near-infrared 0.40. NDVI and OSAVI (the (NIR - red)/(NIR + red + 0.16) "
         "form)?",
         "geo_vegetation_indices", {{"NDVI", 0.6666666666666666}, {"OSAVI", 0.5}}},
        {"Reflectances red 0.1, NIR 0.3, blue 0.05, SAVI L = 0.5. NDVI plus EVI2 for the report.",
         "geo_vegetation_indices", {{"NDVI", 0.5}, {"EVI2", 0.3246753246753246}}},
        // the unit asked for a curvature; only the metre is the capability's own
        {"DEM window, 5 m cells, north row first:\n50.2 49.8 49.1\n49.9 49.0 48.6\n49.5 48.7 48.0\nTotal, profile "
         "and plan curvature at the centre (Zevenbergen-Thorne), in 1/m?",
         "geo_terrain_curvature", {{"curvature", -0.04}, {"profile", -0.01605517241379312}, {"plan", 0.02394482758620688}}},
        {"DEM window, 5 m cells, north row first:\n50.2 49.8 49.1\n49.9 49.0 48.6\n49.5 48.7 48.0\nTotal, profile "
         "and plan curvature at the centre (Zevenbergen-Thorne), in 1/km?",
         "geo_terrain_curvature", {}, "NEEDS_INPUT"},
        // a slash that divides nothing
        {"Polygon vertices in order (m): (0,0) (10,0) (10,10) (5,4) (0,10). The area / convex-hull ratio?",
         "geo_polygon_compactness", {{"convex_hull_ratio", 0.7000000000000001}}},
        {"Four tracts (group / total): 300/1000, 1200/3000, 450/1500, 2000/2500. Isolation index, exposure index and "
         "correlation ratio?",
         "geo_segregation_exposure",
         {{"isolation", 0.5835443037974684}, {"exposure", 0.41645569620253164}, {"correlation_ratio", 0.1773714642912955}}},
        // the ellipsoid named before its word, a colon opening the other parameters
        {"Greek Grid, a transverse Mercator on the GRS80 ellipsoid: central meridian 24° E, latitude of origin 0°, "
         "scale factor 0.9996 on the central meridian, false easting 500,000 m, false northing 0. Corner A is "
         "37.638350 N, 21.630180 E. Easting and northing?",
         "geo_transverse_mercator_forward", {{"x", 290903.2206140003}, {"y", 4168332.0008102455}}},
        {"Transverse Mercator on the WGS84 ellipsoid: central meridian 9° E, latitude of origin 0, scale factor 0.9996, "
         "false easting 500000 m, false northing 0. Point 48.137 N, 11.575 E. Easting and northing?",
         "geo_transverse_mercator_forward", {{"x", 691567.3263841465}, {"y", 5334734.33048176}}},
        {"Transverse Mercator, ellipsoid: central meridian 9° E, latitude of origin 0, scale factor 0.9996, false "
         "easting 500000 m, false northing 0. Point 48.137 N, 11.575 E. Easting and northing?",
         "geo_transverse_mercator_forward", {}, "NEEDS_INPUT"},
        // a height in a point's brackets, hedged or said of the writer, with its height words after it
        {"Viral photo check: from the beach at Jumeirah (25.1412 N, 55.1853 E, you're at -31 m ellipsoidal height "
         "since the geoid is low there) looking at the Burj Khalifa spire (25.197139 N, 55.274111 E, about 797 m "
         "above the WGS84 ellipsoid). Azimuth, elevation angle and straight-line distance to the spire?",
         "geo_look_angles",
         {{"azimuth", 55.29321063144002}, {"elevation", 4.299408667238757}, {"slant_range", 10920.51299168264}}},
        {"From the hut (46.5 N, 8.0 E, I'm at 1520 m ellipsoidal height) to the summit (46.55 N, 8.05 E, roughly "
         "4000 m above the WGS84 ellipsoid): azimuth, elevation and slant range?",
         "geo_look_angles",
         {{"azimuth", 34.59653197469397}, {"elevation", 20.125680864725286}, {"slant_range", 7197.2119907822225}}},
        // a length across the ground is no height, wherever it stands
        {"Look angles from the hut (46.5 N, 8.0 E, about 2 km north of the lake) to the summit (46.55 N, 8.05 E, "
         "4000 m above the WGS84 ellipsoid). Azimuth and elevation?",
         "geo_look_angles", {}, "NEEDS_INPUT"},
        {"Look angles from the hut at 46.5 N, 8.0 E, 2 km north of the lake, to the summit at 46.55 N, 8.05 E, 4000 m "
         "above the WGS84 ellipsoid. Azimuth and elevation?",
         "geo_look_angles", {}, "NEEDS_INPUT"},
        {"Look angles from the hut at 46.5 N, 8.0 E, 2 km from the lake, to the summit at 46.55 N, 8.05 E, 4000 m "
         "above the WGS84 ellipsoid. Azimuth and elevation?",
         "geo_look_angles", {}, "NEEDS_INPUT"},
        // "southern hemisphere" beside latitudes written with a minus sign says their sign again
        {"GCP 7 is -33.870453, 151.208755 on WGS84. UTM easting and northing please (it's southern hemisphere).",
         "geo_utm_forward", {{"easting", 334321.4123366409}, {"northing", 6250764.155160932}}},
        {"Darwin survey mark at -12.5, 130.8 (WGS84, southern hemisphere): UTM easting and northing?",
         "geo_utm_forward", {{"easting", 695607.1733647969}, {"northing", 8617491.153495323}}},
        // the words may be the sign of a latitude written without one, or contradict its sign
        {"GCP 7 is 33.870453, 151.208755 on WGS84. UTM easting and northing please (it's southern hemisphere).",
         "geo_utm_forward", {}, "NEEDS_INPUT"},
        {"GCP 7 is -33.870453, 151.208755 on WGS84. UTM easting and northing please (it's northern hemisphere).",
         "geo_utm_forward", {}, "NEEDS_INPUT"},
        {"Distance on WGS84 from -33.87, 151.21 to 33.0, 150.0 (southern hemisphere)?", "geo_geodesic_midpoint", {},
         "NEEDS_INPUT"},
    };
    return table;
}

TEST(ValueNotations, SolveRightOrNotAtAll) {
    for (const Row& row : rows()) geo_test::expect_outcome(row);
}

}  // namespace

// Values written as people write them, each placed by its type and role:
// lengths in the coordinates' own units, bare cell sizes in a call, a speed
// for a time, a map and a ground distance, heights of an observer and a
// target, a named target in a local frame, a call's joined symbols, a UTM
// grid reference, a quoted code, tables whose rows are named "W1", distance
// classes with dashes, "a/b" pairs under a heading, a window by compass
// labels and rows counted by ordinals; heights below or at a depth, heights
// above the ground or sea level, observers named by where a point is seen
// from, declared pair orders, grads and mils, scales with a suffix, inches
// and a cell's sides in the order they bound it. A
// value that cannot be placed whole, or is written with no sound reading,
// leaves the question unsolved, never solved wrong.
#include <string>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "made_up_words.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ValuesByRole, ReadIntoTheirInputs) {
    const geo_test::ReadingCase cases[] = {
        // a length or an area in the coordinates' units, when every length is in one unit
        {"Distance band weights for the wells, threshold 300 m: (0, 0), (250, 40), (520, 10), (700, 300)",
         "geo_distance_band_weights",
         R"({"x":[0.0,250.0,520.0,700.0],"y":[0.0,40.0,10.0,300.0],"threshold":300.0})"},
        {"Kernel density at (2, 2) of the nests (1, 1), (2, 3), (3, 1), (4, 4), in nm east/north of the buoy, "
         "Gaussian kernel, bandwidth 1.5 nm",
         "geo_kernel_density",
         R"({"x":[1.0,2.0,3.0,4.0],"y":[1.0,3.0,1.0,4.0],"px":2.0,"py":2.0,"bandwidth":1.5,"kernel":"gaussian"})"},
        {"Nearest neighbour index of the shops (10, 20), (40, 80), (90, 15), (60, 60), (30, 45) in a study area of "
         "12 000 m²",
         "geo_nearest_neighbour_index", R"({"x":[10.0,40.0,90.0,60.0,30.0],"y":[20.0,80.0,15.0,60.0,45.0],"area":12000.0})"},
        // the coordinates' unit said once: each length written with its own unit is converted into it
        {"Kernel density at (2, 2) of nests, coordinates in km: (1, 1), (2, 3), (3, 1), (4, 4); Gaussian kernel, "
         "bandwidth 500 m",
         "geo_kernel_density",
         R"({"x":[1.0,2.0,3.0,4.0],"y":[1.0,3.0,1.0,4.0],"px":2.0,"py":2.0,"bandwidth":0.5,"kernel":"gaussian"})"},
        {"Ecologist here: nest sites, coordinates in km: (0.2, 0.4), (1.1, 0.3), (0.6, 1.5), (1.8, 1.2), (1.3, 2.0). "
         "Study area is 400 hectares. What is the nearest neighbour index?",
         "geo_nearest_neighbour_index", R"({"x":[0.2,1.1,0.6,1.8,1.3],"y":[0.4,0.3,1.5,1.2,2.0],"area":4.0})"},
        {"Nearest neighbour index of points (1,2), (3,5), (6,1), (5,8), coordinates in m, study area 1 km2",
         "geo_nearest_neighbour_index", R"({"x":[1.0,3.0,6.0,5.0],"y":[2.0,5.0,1.0,8.0],"area":1000000.0})"},
        {"Planner: Ripley's K at 500 m and 1 km for shops, locations (km): (0.1, 0.2), (0.9, 0.4), (1.4, 1.3), "
         "(0.3, 1.7), (2.0, 0.8).",
         "geo_ripley_k", R"({"x":[0.1,0.9,1.4,0.3,2.0],"y":[0.2,0.4,1.3,1.7,0.8],"d":[0.5,1.0]})"},
        {"Ripley's K at 250, 500 and 750 m for trees, positions (km): (0.1, 0.2), (0.9, 0.4), (1.4, 1.3), (0.3, 1.7), "
         "(2.0, 0.8).",
         "geo_ripley_k", R"({"x":[0.1,0.9,1.4,0.3,2.0],"y":[0.2,0.4,1.3,1.7,0.8],"d":[0.25,0.5,0.75]})"},
        {"Distance band weights, threshold 1.5 km, for the wells with coordinates in m: (0, 0), (250, 40), (1520, 10), "
         "(700, 3000).",
         "geo_distance_band_weights", R"({"x":[0.0,250.0,1520.0,700.0],"y":[0.0,40.0,10.0,3000.0],"threshold":1500.0})"},
        // "numbered from 0" says how the capability counts already
        {"Douglas-Peucker simplification of the line (0, 0), (10, 4), (20, -2), (30, 8), (40, 0) with a tolerance of "
         "3 m; vertices numbered from 0",
         "geo_douglas_peucker_simplification",
         R"({"x":[0.0,10.0,20.0,30.0,40.0],"y":[0.0,4.0,-2.0,8.0,0.0],"tolerance":3.0})"},
        // a cell size without a unit in a call is in the grid's metres; "cell" names no DEM of "900 cells"
        {"hillshade(window=[[100, 102, 105], [98, 101, 104], [97, 99, 103]], cell_size=10, sun_azimuth=315, "
         "sun_altitude=45)",
         "geo_hillshade",
         R"({"window":[[100,102,105],[98,101,104],[97,99,103]],"cell_size":"10 m","sun_azimuth":315.0,"sun_altitude":45.0})"},
        {"flow_dir(dem=[[10, 9, 8], [9, 7, 5], [8, 5, 1]], cell=30)  # row 0 = north", "geo_d8_flow_direction",
         R"({"dem":[[10,9,8],[9,7,5],[8,5,1]],"cell_size":"30 m"})"},
        // heights in the order written; "the 150 m" names a height read already; a choice with a word between
        {"Line of sight from the tower: distances in metres 0, 1000, 2000, 3000; ground heights 120, 140, 135, 150 m "
         "(the 150 m is a knoll). Tower 30 m at the start, roof 5 m above ground. Include Earth curvature and "
         "refraction. Which points are visible?",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,1000.0,2000.0,3000.0],"z":[120.0,140.0,135.0,150.0],"observer_height":"30 m",)"
         R"("target_height":"5 m","curvature":"earth_refraction"})"},
        // a speed for a time is the distance run
        {"Rhumb line destination from 50.1 N 5.2 W on a bearing of 210 degrees at 12 knots for 5 hours on WGS84",
         "geo_rhumb_line_destination",
         R"({"lat1":50.1,"lon1":-5.2,"bearing":210.0,"distance":"60 nmi","ellipsoid":"WGS84"})"},
        // the map's distance is the shorter; the "1" of "(1 : N)" is asked, not stated
        {"On the plan the wall is 12 cm long; on site it measures 6 m. What scale is the plan (1 : N)?",
         "geo_map_scale_from_distances", R"({"map_distance":"12 cm","ground_distance":"6 m"})"},
        // a target named by what it is leaves the other point as the observer
        {"Spotting at the airfield (53.2361 N, 2.3072 W, 77 m), a jet is over 53.4667 N, 2.2333 W at 10000 m. What "
         "are the look angles on WGS84?",
         "geo_look_angles",
         R"({"lat0":53.2361,"lon0":-2.3072,"h0":"77 m","lat":53.4667,"lon":-2.2333,"h":"10000 m","ellipsoid":"WGS84"})"},
        {"ecef2geodetic(xyz=[4027893.9, 307045.6, 4919475.2], ellipsoid='WGS84') -> lat, lon, h",
         "geo_ecef_to_geodetic", R"({"X":"4027893.9 m","Y":"307045.6 m","Z":"4919475.2 m","ellipsoid":"WGS84"})"},
        {"What latitude and longitude is 32U 691000 5336000 on WGS84?", "geo_utm_inverse",
         R"({"easting":"691000 m","northing":"5336000 m","zone":32,"hemisphere":"N","ellipsoid":"WGS84"})"},
        {"Where is the geohash 'u33dc0' (cell centre)?", "geo_geohash_decode", R"({"geohash":"u33dc0"})"},
        {"Kriging at (250, 250), spherical model, nugget 2, total sill 20, range 400.\nid;x;y;val\nW1;100;100;12\n"
         "W2;400;150;15\nW3;200;400;11\nW4;350;350;17",
         "geo_ordinary_kriging",
         R"({"x":[100.0,400.0,200.0,350.0],"y":[100.0,150.0,400.0,350.0],"z":[12.0,15.0,11.0,17.0],"px":250.0,)"
         R"("py":250.0,"model":"spherical","nugget":2.0,"sill":20.0,"range":400.0})"},
        {"Empirical semivariogram, lag classes 0-100, 100-200, 200-300:\nid;x;y;z\nA;0;0;5\nB;80;0;6\nC;0;150;8\n"
         "D;210;40;7\nE;120;260;9",
         "geo_empirical_semivariogram",
         R"({"x":[0.0,80.0,0.0,210.0,120.0],"y":[0.0,0.0,150.0,40.0,260.0],"z":[5.0,6.0,8.0,7.0,9.0],)"
         R"("bin_edges":[0.0,100.0,200.0,300.0]})"},
        // the heading says which half of each pair is which
        {"Line of sight. Height (m) / distance (m): 100/0, 104/100, 112/200, 103/300, 109/400. Observer 2 m, "
         "target 2 m, no curvature.",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,100.0,200.0,300.0,400.0],"z":[100.0,104.0,112.0,103.0,109.0],"observer_height":"2 m",)"
         R"("target_height":"2 m","curvature":"none"})"},
        {"Terrain ruggedness of heights N 815, NE 820, E 818, SE 811, S 807, SW 805, W 809, NW 812, centre 813 (m)",
         "geo_terrain_ruggedness", R"({"window":[[812.0,815.0,820.0],[809.0,813.0,818.0],[805.0,807.0,811.0]]})"},
        {"Watershed of this grid (north row first, metres), 10 m cells:\n10 11 12 13\n9 8 7 6\n6 5 4 3\n5 4 3 2\n"
         "The outlet is in the fourth row down, third column. Cells and area?",
         "geo_watershed_delineation",
         R"({"dem":[[10.0,11.0,12.0,13.0],[9.0,8.0,7.0,6.0],[6.0,5.0,4.0,3.0],[5.0,4.0,3.0,2.0]],"cell_size":"10 m",)"
         R"("row":3,"col":2})"},
        // a height below, a depth and an offset down are negative
        {"Geocentric ECEF coordinates of 45 N 7 E, height 120 m below the ellipsoid, WGS84", "geo_geodetic_to_ecef",
         R"({"lat":45.0,"lon":7.0,"h":"-120 m","ellipsoid":"WGS84"})"},
        {"Geocentric ECEF coordinates of 45 N 7 E at a depth of 120 m, WGS84", "geo_geodetic_to_ecef",
         R"({"lat":45.0,"lon":7.0,"h":"-120 m","ellipsoid":"WGS84"})"},
        {"A drone is 145 m east, 62 m north and 18 m below their launch point at 52.2 N 0.12 E, 10 m. What are its "
         "latitude, longitude and height on WGS84?",
         "geo_enu_to_geodetic",
         R"({"lat0":52.2,"lon0":0.12,"h0":"10 m","e":"145 m","n":"62 m","u":"-18 m","ellipsoid":"WGS84"})"},
        {"Look angles from an observer at 52.2 N 0.12 E, 50 m below the ellipsoid to a target at 52.3 N 0.2 E, 1000 m "
         "on WGS84",
         "geo_look_angles",
         R"({"lat0":52.2,"lon0":0.12,"h0":"-50 m","lat":52.3,"lon":0.2,"h":"1000 m","ellipsoid":"WGS84"})"},
        {"ECEF of a borehole sensor at 45.5 N, 7.25 E, depth 30 m, WGS84", "geo_geodetic_to_ecef",
         R"({"lat":45.5,"lon":7.25,"h":"-30 m","ellipsoid":"WGS84"})"},
        {"ECEF of a mine level at 31.9 S, 115.86 E, 850 m down (below the ellipsoid), WGS84", "geo_geodetic_to_ecef",
         R"({"lat":-31.9,"lon":115.86,"h":"-850 m","ellipsoid":"WGS84"})"},
        // a height in brackets of its own stays with its point, whatever its label's symbol
        {"Look angles from 47.1 N 8.2 E (h 500 m) to an aircraft at 47.3 N 8.5 E flying at 3000 m, WGS84",
         "geo_look_angles",
         R"({"lat0":47.1,"lon0":8.2,"h0":"500 m","lat":47.3,"lon":8.5,"h":"3000 m","ellipsoid":"WGS84"})"},
        // where a point is seen from makes it the observer, whatever its noun
        {"A dish is at 47.1 N 8.2 E, 500 m; a balloon is at 47.3 N 8.5 E, 3000 m. What are the look angles of the "
         "dish as seen from the balloon on WGS84?",
         "geo_look_angles",
         R"({"lat0":47.3,"lon0":8.5,"h0":"3000 m","lat":47.1,"lon":8.2,"h":"500 m","ellipsoid":"WGS84"})"},
        {"A dish is at 47.1 N 8.2 E, 500 m; a balloon is at 47.3 N 8.5 E, 3000 m. Look angles of the dish from the "
         "balloon's position on WGS84?",
         "geo_look_angles",
         R"({"lat0":47.3,"lon0":8.5,"h0":"3000 m","lat":47.1,"lon":8.2,"h":"500 m","ellipsoid":"WGS84"})"},
        {"A = 50 N 5 W, B = 48 N 3 W. What is the rhumb-line bearing from B to A on WGS84?", "geo_rhumb_line_inverse",
         R"({"lat1":48.0,"lon1":-3.0,"lat2":50.0,"lon2":-5.0,"ellipsoid":"WGS84"})"},
        // places named before their points, and ordinal names, take the roles said of them later
        {"Auckland 36.84 S 174.77 E; Sydney 33.85 S 151.28 E. Rhumb line from Sydney to Auckland on WGS84",
         "geo_rhumb_line_inverse", R"({"lat1":-33.85,"lon1":151.28,"lat2":-36.84,"lon2":174.77,"ellipsoid":"WGS84"})"},
        {"Rhumb line: start = second point, end = first point; first point 40 N 10 W, second point 35 N 20 W, WGS84",
         "geo_rhumb_line_inverse", R"({"lat1":35.0,"lon1":-20.0,"lat2":40.0,"lon2":-10.0,"ellipsoid":"WGS84"})"},
        {"Rhumb line bearing, first point 40 N 10 W, second point 35 N 20 W, from the second to the first, WGS84",
         "geo_rhumb_line_inverse", R"({"lat1":35.0,"lon1":-20.0,"lat2":40.0,"lon2":-10.0,"ellipsoid":"WGS84"})"},
        // a location written in another unit than the coordinates' said one is converted into theirs
        {"IDW estimate at (3500, 2200) m, power 2; wells x = [1.0, 5.0, 3.0], y = [1.0, 1.5, 4.0] (coordinates in km), "
         "levels [42.3, 38.9, 40.7]",
         "geo_idw_interpolation",
         R"({"x":[1.0,5.0,3.0],"y":[1.0,1.5,4.0],"z":[42.3,38.9,40.7],"px":3.5,"py":2.2,"power":2.0})"},
        {"IDW estimate at x = 2000 m, y = 2500 m, power 2; wells x = [1.0, 5.0, 3.0], y = [1.0, 1.5, 4.0] "
         "(coordinates in km), levels [42.3, 38.9, 40.7]",
         "geo_idw_interpolation",
         R"({"x":[1.0,5.0,3.0],"y":[1.0,1.5,4.0],"z":[42.3,38.9,40.7],"px":2.0,"py":2.5,"power":2.0})"},
        // an order declared for a list of pairs is followed
        {"Geodesic area of the polygon with corners (E, N): 13.37, 52.51; 13.38, 52.52; 13.39, 52.51 on WGS84",
         "geo_geodesic_polygon_area", R"({"lats":[52.51,52.52,52.51],"lons":[13.37,13.38,13.39],"ellipsoid":"WGS84"})"},
        // labels that head the whole list, not its first pair; the pairs parted by semicolons or bars
        {"Geofence corners, lon/lat: 10.1, 50.2; 10.3, 50.2; 10.3, 50.4; 10.1, 50.4. Geodesic area, WGS84?",
         "geo_geodesic_polygon_area",
         R"({"lats":[50.2,50.2,50.4,50.4],"lons":[10.1,10.3,10.3,10.1],"ellipsoid":"WGS84"})"},
        {"Geofence corners (WGS84, lat/lon): 10.1, 50.2 | 10.3, 50.2 | 10.3, 50.4 | 10.1, 50.4. Geodesic area?",
         "geo_geodesic_polygon_area",
         R"({"lats":[10.1,10.3,10.3,10.1],"lons":[50.2,50.2,50.4,50.4],"ellipsoid":"WGS84"})"},
        // a height above the ground where the capability takes one
        {"Ground sample distance of a camera with focal length 35 mm, pixel pitch 4.5 um, 4000 pixels across, "
         "altitude 420 m AGL",
         "geo_ground_sample_distance", R"({"pixel_pitch":"4.5 um","focal_length":"35 mm","altitude":"420 m","pixels":4000})"},
        // grads and mils are turned into degrees
        {"Geodesic destination from 52.2 N 0.12 E, azimuth 50 grads, distance 100 km on WGS84", "geo_geodesic_destination",
         R"({"lat1":52.2,"lon1":0.12,"azimuth":45.0,"distance":"100 km","ellipsoid":"WGS84"})"},
        {"Geodesic destination from 52.2 N 0.12 E, azimuth 800 mils, distance 100 km on WGS84", "geo_geodesic_destination",
         R"({"lat1":52.2,"lon1":0.12,"azimuth":45.0,"distance":"100 km","ellipsoid":"WGS84"})"},
        // a scale's suffix multiplies it; "in" between a length and what it measures is inches
        {"On a 1:250k map the path measures 4.3 cm. How far is that on the ground?", "geo_map_scale_ground_distance",
         R"({"map_distance":"4.3 cm","scale":250000.0})"},
        {"On a 1:1M map the path measures 4.3 cm. How far is that on the ground?", "geo_map_scale_ground_distance",
         R"({"map_distance":"4.3 cm","scale":1000000.0})"},
        {"Scale of a map where 2 in on the map is 1 mi on the ground", "geo_map_scale_from_distances",
         R"({"map_distance":"2 inch","ground_distance":"1 mi"})"},
        // a cell's sides go south to north and west to east, across the antimeridian too
        {"Area of the cell between 46°N and 47°N, 7°E and 8°E on WGS84", "geo_graticule_cell_area",
         R"({"lat1":46.0,"lat2":47.0,"lon1":7.0,"lon2":8.0,"ellipsoid":"WGS84"})"},
        {"Area of the cell 46–47°S and 7–8°E on WGS84", "geo_graticule_cell_area",
         R"({"lat1":-47.0,"lat2":-46.0,"lon1":7.0,"lon2":8.0,"ellipsoid":"WGS84"})"},
        {"Area of the cell 46–47°N and 179°E–179°W on WGS84", "geo_graticule_cell_area",
         R"({"lat1":46.0,"lat2":47.0,"lon1":179.0,"lon2":181.0,"ellipsoid":"WGS84"})"},
        // degrees, minutes and seconds apart by commas
        {"Convert 29°, 57', 41.3\" N to decimal degrees.", "geo_dms_to_decimal",
         R"({"degrees":29,"minutes":57,"seconds":41.3,"hemisphere":"N"})"},
        {"Student: express 118 deg, 14 min, 22 sec W as decimal degrees.", "geo_dms_to_decimal",
         R"({"degrees":118,"minutes":14,"seconds":22.0,"hemisphere":"W"})"},
        // a hyphen between two angles, each with its mark and letter, joins a range
        {"Area of the cell 54-55 N, 6°00'E-6°20'E on WGS84, in km2?", "geo_graticule_cell_area",
         R"({"lat1":54.0,"lat2":55.0,"lon1":6.0,"lon2":6.333333333333333,"ellipsoid":"WGS84"})"},
        {"Area of the quadrangle 17°30'S-17°00'S, 30°E-30°30'E on WGS84?", "geo_graticule_cell_area",
         R"({"lat1":-17.5,"lat2":-17.0,"lon1":30.0,"lon2":30.5,"ellipsoid":"WGS84"})"},
        {"Surveyor: meridian arc from 51°28'N-52°12'N on GRS80?", "geo_meridian_arc",
         R"({"lat1":51.46666666666667,"lat2":52.2,"ellipsoid":"GRS80"})"},
        {"Area of the tile 10°N-11°N, 179°E-179°W on WGS84?", "geo_graticule_cell_area",
         R"({"lat1":10.0,"lat2":11.0,"lon1":179.0,"lon2":181.0,"ellipsoid":"WGS84"})"},
        // an S whose northing lies outside band S is the southern hemisphere
        {"What latitude and longitude is UTM 56S 334000 6252000 on WGS84?", "geo_utm_inverse",
         R"({"easting":"334000 m","northing":"6252000 m","zone":56,"hemisphere":"S","ellipsoid":"WGS84"})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) {
        SCOPED_TRACE(c.question);
        const qv::JsonValue reply = geo_test::expect_read_into(model, c);
        EXPECT_EQ(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

// The things a question names are bound to the capability's roles by the
// words said of them, wherever they stand and whatever their nouns usually
// are; their order decides only where the words say nothing.
TEST(ValuesByRole, RolesComeFromTheWords) {
    const geo_test::ReadingCase cases[] = {
        // points named, then referred to by name
        {"A is 50 N 1 W; B is 48 N 5 W. Rhumb-line bearing from B to A? WGS84", "geo_rhumb_line_inverse",
         R"({"lat1":48.0,"lon1":-5.0,"lat2":50.0,"lon2":-1.0,"ellipsoid":"WGS84"})"},
        {"A is 50 N 1 W; B is 48 N 5 W. Rhumb-line bearing from A to B? WGS84", "geo_rhumb_line_inverse",
         R"({"lat1":50.0,"lon1":-1.0,"lat2":48.0,"lon2":-5.0,"ellipsoid":"WGS84"})"},
        {"P1 is 50 N 1 W, P2 is 48 N 5 W: rhumb line bearing from P2 to P1", "geo_rhumb_line_inverse",
         R"({"lat1":48.0,"lon1":-5.0,"lat2":50.0,"lon2":-1.0,"ellipsoid":"WGS84"})"},
        {"Point A (50 N, 1 W), point B (48 N, 5 W): rhumb line bearing B to A", "geo_rhumb_line_inverse",
         R"({"lat1":48.0,"lon1":-5.0,"lat2":50.0,"lon2":-1.0,"ellipsoid":"WGS84"})"},
        // a place whose name holds a centre word is no centre
        {"Rhumb line bearing from the event centre at 48 N 5 W to the hotel at 50 N 1 W", "geo_rhumb_line_inverse",
         R"({"lat1":48.0,"lon1":-5.0,"lat2":50.0,"lon2":-1.0,"ellipsoid":"WGS84"})"},
        {"Where does the town centre (46.38 N, 6.23 E) go on a plate carree map, sphere R = 6371 km, latitude of "
         "origin 0, standard parallel 0, central meridian 10 E?",
         "geo_equirectangular_forward", R"({"lat":46.38,"lon":6.23,"lat_ts":0.0,"lat0":0.0,"lon0":10.0,"R":"6371 km"})"},
        // heights of the things that look and are looked at
        {"Can a 2 m tall observer see the top of a 30 m mast at each point? Profile 0 -> 280, 400 -> 293, "
         "800 -> 306, 1200 -> 297 (m), no curvature",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,400.0,800.0,1200.0],"z":[280.0,293.0,306.0,297.0],"observer_height":"2 m",)"
         R"("target_height":"30 m","curvature":"none"})"},
        {"From the top of a 30 m tower, can I see a 2 m person at each point? Profile 0 -> 280, 400 -> 293, "
         "800 -> 306, 1200 -> 297 (m), no curvature",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,400.0,800.0,1200.0],"z":[280.0,293.0,306.0,297.0],"observer_height":"30 m",)"
         R"("target_height":"2 m","curvature":"none"})"},
        {"Line of sight: distances 0, 400, 800, 1200 m; elevations 280, 293, 306, 297 m; is a 30 m mast visible to "
         "a 2 m tall observer? No curvature",
         "geo_line_of_sight_profile",
         R"({"d":[0.0,400.0,800.0,1200.0],"z":[280.0,293.0,306.0,297.0],"observer_height":"2 m",)"
         R"("target_height":"30 m","curvature":"none"})"},
        // who looks at whom
        {"The balloon at 47.3 N 8.5 E, 12000 m, must aim its camera at the dish at 47.1 N 8.2 E, 500 m: azimuth "
         "and elevation? WGS84",
         "geo_look_angles", R"({"lat0":47.3,"lon0":8.5,"h0":"12000 m","lat":47.1,"lon":8.2,"h":"500 m","ellipsoid":"WGS84"})"},
        {"Aim the camera at the dish at 47.1 N 8.2 E, 500 m, from the balloon at 47.3 N 8.5 E, 12000 m: azimuth "
         "and elevation? WGS84",
         "geo_look_angles", R"({"lat0":47.3,"lon0":8.5,"h0":"12000 m","lat":47.1,"lon":8.2,"h":"500 m","ellipsoid":"WGS84"})"},
        // heights said of two things in turn
        {"ENU of 47.12 N 8.25 E relative to the origin 47.1 N 8.2 E, origin and point heights 500 m and 12000 m, WGS84",
         "geo_geodetic_to_enu", R"({"lat0":47.1,"lon0":8.2,"h0":"500 m","lat":47.12,"lon":8.25,"h":"12000 m","ellipsoid":"WGS84"})"},
        {"ENU of the point 47.12 N 8.25 E relative to the origin 47.1 N 8.2 E; heights 12000 m and 500 m "
         "respectively, WGS84",
         "geo_geodetic_to_enu", R"({"lat0":47.1,"lon0":8.2,"h0":"500 m","lat":47.12,"lon":8.25,"h":"12000 m","ellipsoid":"WGS84"})"},
        // an origin and a point written with the same symbols, told apart by the words before each or by
        // the names the question relates
        {"ground station: lat=47.3, lon=8.5, h=500 m. satellite: lat=47.1, lon=8.2, h=12000 m. Azimuth and elevation?",
         "geo_look_angles", R"({"lat0":47.3,"lon0":8.5,"h0":"500 m","lat":47.1,"lon":8.2,"h":"12000 m","ellipsoid":"WGS84"})"},
        {"satellite: lat=47.1, lon=8.2, h=12000 m; ground station: lat=47.3, lon=8.5, h=500 m. Azimuth and elevation?",
         "geo_look_angles", R"({"lat0":47.3,"lon0":8.5,"h0":"500 m","lat":47.1,"lon":8.2,"h":"12000 m","ellipsoid":"WGS84"})"},
        {"mast = {lat: 47.12, lon: 8.25, h: 700 m}; tower = {lat: 47.1, lon: 8.2, h: 500 m}; east, north and up of "
         "mast relative to tower, WGS84",
         "geo_geodetic_to_enu", R"({"lat0":47.1,"lon0":8.2,"h0":"500 m","lat":47.12,"lon":8.25,"h":"700 m","ellipsoid":"WGS84"})"},
        // lists named by "<what> at <where> is <values>"
        {"Density gradient: density at 1, 2, 3, 4, 5 km from the centre is 12000, 8100, 5500, 3700, 2500 per km2",
         "geo_density_gradient", R"({"r":[1.0,2.0,3.0,4.0,5.0],"D":[12000.0,8100.0,5500.0,3700.0,2500.0]})"},
        {"Density gradient: at 1, 2, 3, 4, 5 km from the centre the density is 12000, 8100, 5500, 3700, 2500 per km2",
         "geo_density_gradient", R"({"r":[1.0,2.0,3.0,4.0,5.0],"D":[12000.0,8100.0,5500.0,3700.0,2500.0]})"},
        {"Density gradient: the population density at distances 1, 2, 3, 4, 5 km from the CBD is 12000, 8100, 5500, "
         "3700, 2500 people/km2",
         "geo_density_gradient", R"({"r":[1.0,2.0,3.0,4.0,5.0],"D":[12000.0,8100.0,5500.0,3700.0,2500.0]})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) {
        SCOPED_TRACE(c.question);
        geo_test::expect_read_and_solved(model, c);
    }
}

// Words that give one thing two roles, or two things one role, are refused by name.
TEST(ValuesByRole, ContradictingRoleWordsAreRefusedByName) {
    struct Refusal {
        const char* question;
        const char* named;
    };
    const Refusal refusals[] = {
        {"A is 50 N 1 W; B is 48 N 5 W. Rhumb-line bearing from B to A, starting at A?", "gives 'A' two roles"},
        {"Line of sight: distances 0, 400, 800, 1200 m; elevations 280, 293, 306, 297 m; can a 2 m target see a "
         "30 m mast? No curvature",
         "the words 'target' and 'see' give 2 m two roles"},
        {"Line of sight: distances 0, 400, 800, 1200 m; elevations 280, 293, 306, 297 m; a 2 m observer and a "
         "30 m observer, no curvature",
         "the words give 2 m and 30 m one role"},
        {"ENU of 47.12 N 8.25 E relative to the origin 47.1 N 8.2 E, origin and origin heights 500 m and 12000 m, "
         "WGS84",
         "the words give 500 m and 12000 m one role"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.question);
        const qv::JsonValue reply = qv::answer_question(model, r.question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(r.named), std::string::npos)
            << qv::json_write(reply);
    }
}

// Each of these states a value its reading cannot place for sure.
TEST(ValuesByRole, ValuesThatCannotBePlacedLeaveTheQuestionUnsolved) {
    const char* questions[] = {
        // points in km, a bandwidth in m: the coordinates' unit is not the bandwidth's
        "Kernel density at (2, 2) of nests (1, 1), (2, 3), (3, 1) in km, Gaussian kernel, bandwidth 500 m",
        // a value the question says is unfit: which to leave out is not read
        "IDW at (5, 5) with power = 2: x = [1, 9, 9, 2], y = [1, 2, 8, 9], z = [20.1, 18.4, 21.5, 19.0]; the third "
        "gauge is faulty",
        "Mean centre of the points (1, 2), (3, 4), (5, 1) and (40, 50); discard the outlier",
        // an area as keyboards write it, or in hectares, beside coordinates whose unit is not said
        "Nearest neighbour index of points (1,2), (3,5), (6,1), (5,8) km, study area 100 m2",
        // the coordinates' unit said twice, differently
        "Kernel density at (2, 2) of nests, coordinates in km: (1, 1), (2, 3), (3, 1), (4, 4); points in m; Gaussian "
        "kernel, bandwidth 500 m",
        "Nearest neighbour index of points (1,2), (3,5), (6,1), (5,8), study area 1 ha",
        "Nearest neighbour index of points (1,2), (3,5), (6,1), (5,8) in metres, plot of 2 hectares",
        // a location in km where the coordinates' unit is unsaid; two lines said in two units
        "IDW estimate at (3.5, 2.2) km, power 2; wells x = [1000, 5000, 3000], y = [1000, 1500, 4000], levels [42.3, "
        "38.9, 40.7]",
        "Discrete Fréchet distance: planned route (km) (0,0), (1,1), (2,1), (3,2); logged track (m) (0,1000), "
        "(1500,1500), (3000,2500)",
        // rows counted from the south, vertices from 1: not how the capabilities count
        "D8 flow direction of dem=[[10, 9, 8], [9, 7, 5], [8, 5, 1]], cell_size=30 # row 0 = south",
        "Simplify the line (0, 0), (50, 12), (110, 8), (160, 60), (210, 130) with Douglas-Peucker, tolerance 15 m; "
        "vertices numbered from 1",
        // the words put the heights the other way round from their order
        "Line of sight along distances 0, 1000, 2000, 3000 m with ground heights 120, 140, 135, 150 m: receiver 5 m "
        "above ground, mast 30 m at the start, earth curvature and refraction on",
        // a row counted from the bottom; a row stated twice, differently
        "Watershed of this grid (north row first, metres), 10 m cells:\n10 11 12 13\n9 8 7 6\n6 5 4 3\n5 4 3 2\n"
        "The outlet is in the second row from the bottom, third column. Cells and area?",
        "Watershed of this grid (north row first, metres), 10 m cells:\n10 11 12 13\n9 8 7 6\n6 5 4 3\n5 4 3 2\n"
        "The outlet is in the fourth row down, third column (row 2, col 2). Cells and area?",
        // a speed and a time beside a distance of their own
        "Geodesic destination from 45 N 7 E, azimuth 90 degrees, at 80 km/h for 2 h and then 10 km more, WGS84",
        // a vector small enough to be in degrees is no metres
        "ecef2geodetic(xyz=[1.5, 2.5, 3.5], ellipsoid='WGS84')",
        // pairs said to be latitude first for planar x and y; longitude first where one point is read latitude first
        "Mean centre of the points (lat, lon): (48.85, 2.35), (48.86, 2.34), (48.87, 2.36)",
        "Web Mercator of (x, y) = (2.3522, 48.8566)",
        // an origin and a point written with the same symbols and nothing to tell which is which, or one role twice
        "ENU: lat=47.1, lon=8.2, h=500 m and lat=47.12, lon=8.25, h=700 m, WGS84",
        "Look angles: station lat=47.1, lon=8.2, h=500 m; observer lat=47.12, lon=8.25, h=700 m, WGS84",
        "ENU, WGS84: a = {lat: 47.1, lon: 8.2, h: 500 m}; b = {lat: 47.12, lon: 8.25, h: 700 m}; a relative to b, "
        "b relative to a",
        // pairs parted by semicolons and bars in one list: not written alike
        "Geodesic area of the corners lat/lon: 10.1, 50.2; 10.3, 50.2 | 10.3, 50.4; 10.1, 50.4, WGS84",
        // two quoted codes: which one is meant is not said
        "Decode 'u33dc0' or 'u33dc1' (cell centre)?",
        // the tied pairs have no heading that names their lists
        "Which points are visible? Profile: 0/540, 250/548, 561/500, 552/750. Eyes 1.7 m above the ground, targets "
        "1.7 m tall, no curvature.",
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const char* question : questions) {
        SCOPED_TRACE(question);
        const qv::JsonValue reply = qv::answer_question(model, question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
    }
}

// Values written with no sound reading are refused, and the message names them as written.
TEST(ValuesByRole, ValuesWithNoSoundReadingAreRefusedByName) {
    struct Refusal {
        const char* question;
        const char* named;  // the value as written, in the message
    };
    const Refusal refusals[] = {
        // a sign and a hemisphere letter together, in either order
        {"Web Mercator x and y of -52.2 N 0.12°W", "-52.2 N says the sign twice"},
        {"Web Mercator x and y of 52.2 N -0.12°E", "-0.12°E says the sign twice"},
        {"Geodesic destination from -52.2°N, 0.12°E, azimuth 45, distance 100 km on WGS84", "-52.2°N says the sign twice"},
        {"Web Mercator x and y of N 52.2° W -0.12°", "W -0.12° says the sign twice"},
        // a band letter its northing contradicts, or an S the northing cannot settle
        {"What latitude and longitude is 33C 500000 5500000 on WGS84?", "33C 500000 5500000 has a band letter"},
        {"What latitude and longitude is 33X 500000 9400000 on WGS84?", "33X 500000 9400000 has a band letter"},
        {"What latitude and longitude is 33S 500000 3900000 on WGS84?", "33S 500000 3900000 may be in band S"},
        // a magnetic bearing without a declination; a direction turned round
        {"Geodesic destination from 52.2 N 0.12 E, bearing 045°M, distance 100 km on WGS84", "045°M is a magnetic bearing"},
        {"Geodesic destination from 52.2 N 0.12 E, bearing 045 magnetic, distance 100 km on WGS84",
         "045 magnetic is a magnetic bearing"},
        {"Geodesic destination from 52.2 N 0.12 E, azimuth 45, distance 100 km backwards on WGS84",
         "backwards turns the direction round"},
        {"Geodesic destination from 52.2 N 0.12 E, azimuth 45, distance 100 km in the opposite direction on WGS84",
         "opposite direction turns the direction round"},
        {"Geodesic destination from 52.2 N 0.12 E on the back azimuth of 45, distance 100 km on WGS84",
         "back azimuth turns the direction round"},
        {"Sail the reciprocal of 065° for 30 nm on a rhumb line from 50 N 4 W on WGS84",
         "reciprocal of turns the direction round"},
        // a height above the ground or sea level is no ellipsoidal height, and
        // one above sea level no height above the ground
        {"ECEF coordinates of 45.5 N, 7.25 E, 3000 m AGL, WGS84", "3000 m is a height above the ground"},
        {"Look angles from 47.1 N 8.2 E (h 500 m) to an aircraft at 47.3 N 8.5 E flying 3000 m AGL, WGS84",
         "3000 m is a height above the ground"},
        {"ECEF of 45.5 N, 7.25 E, 1200 m above mean sea level, WGS84", "1200 m is a height above sea level"},
        {"Ground sample distance of a camera with focal length 35 mm, pixel pitch 4.5 um, 4000 pixels across, "
         "altitude 420 m MSL",
         "420 m is a height above sea level"},
        // an orthometric height needs the geoid's undulation the question never gives
        {"ECEF of 46.5 N 8.0 E with orthometric height 1500 m, WGS84", "1500 m is an orthometric height"},
        {"ECEF of 46.5 N 8.0 E, height 1500 m (EGM2008), WGS84", "1500 m is an orthometric height"},
        {"ECEF of 46.5 N 8.0 E, NAVD88 height 1500 m, WGS84", "1500 m is an orthometric height"},
        // a length with a minus sign said to lie below
        {"Geocentric ECEF coordinates of 45 N 7 E, -120 m below the ellipsoid, WGS84", "-120 m has a minus sign"},
        // "in" before a noun may be inches or the preposition: never a bare length
        {"Hillshade of the elevation window [[50, 52, 55], [48, 51, 54], [47, 49, 53]] with 196.850393701 in cells "
         "under a sun at azimuth 300 and altitude 40 degrees?",
         "196.850393701 in may be a length in inches"},
        // a count asked of a capability whose result is a code
        {"How many cells drain through each cell of the DEM [[12, 11, 9], [10, 8, 6], [9, 7, 3]] with 30 meters cells?",
         "asks how many cells, and direction is a code, not a count"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.question);
        const qv::JsonValue reply = qv::answer_question(model, r.question);
        EXPECT_NE(qv::json_get_string(reply, "outcome"), "SOLVED") << qv::json_write(reply);
        EXPECT_NE(std::string(qv::json_get_string(reply, "message")).find(r.named), std::string::npos)
            << qv::json_write(reply);
    }
}

// A comment after a pasted height names its reference as prose does: a
// height above sea level in a comment is refused, an ellipsoidal one reads.
TEST(ValuesByRole, HeightReferenceInACodeCommentIsRead) {
    geo_test::MadeUpWords words(8602);
    const qv::DomainModel& model = geo::domain_model();
    const char* sea[] = {"above sea level", "above mean sea level", "MSL", "AMSL", "orthometric"};
    for (int round = 0; round < 10; ++round) {
        words.next_question();
        const std::string place = words.name();
        const std::string head = "Geodetic to ECEF (GRS80):\n```\nlat = 48.2  # " + place + "\nlon = 16.37\n";
        const std::string refused = head + "altitude = 42.0 m  # " + words.name() + " gauge, " + words.pick(sea) + "\n```";
        SCOPED_TRACE(refused);
        const qv::JsonValue no = qv::answer_question(model, refused);
        EXPECT_NE(qv::json_get_string(no, "outcome"), "SOLVED") << qv::json_write(no);
        EXPECT_NE(std::string(qv::json_get_string(no, "message")).find("42.0 m is a"), std::string::npos)
            << qv::json_write(no);
        // the twin: the comment says the height is the ellipsoid's
        const std::string read = head + "h = 42.0 m  # " + words.name() + " gauge, ellipsoidal height\n```";
        SCOPED_TRACE(read);
        const qv::JsonValue yes = qv::answer_question(model, read);
        EXPECT_EQ(qv::json_get_string(yes, "outcome"), "SOLVED") << qv::json_write(yes);
    }
}

// The size of a thing at a point, or a length measured from the point, is
// no height of the point above the ellipsoid: refused where the point's own
// height is not given, read where it is.
TEST(ValuesByRole, ThingSizeAndOffsetAreNoHeightOfThePoint) {
    geo_test::MadeUpWords words(8603);
    const qv::DomainModel& model = geo::domain_model();
    for (int round = 0; round < 10; ++round) {
        words.next_question();
        const std::string thing = words.word(), base = words.word();
        const std::string sized = "The " + base + " (48.2, 16.37, " + thing + " height 12 m) on GRS80. Point B at 48.21, "
                                  "16.38, h 30 m. ENU of B relative to the " + base + "?";
        const std::string offset = "Same base (48.2, 16.37, GRS80), with a 12 m " + thing + ". The new bore is "
                                   "250 m east, 130 m north and 1.87 m below the base. Its latitude and longitude?";
        for (const auto& [question, named] : {std::pair{sized, "12 m is the height of the " + thing},
                                              std::pair{offset, std::string("1.87 m is a height below the base")}}) {
            SCOPED_TRACE(question);
            const qv::JsonValue no = qv::answer_question(model, question);
            EXPECT_NE(qv::json_get_string(no, "outcome"), "SOLVED") << qv::json_write(no);
            EXPECT_NE(std::string(qv::json_get_string(no, "message")).find(named), std::string::npos)
                << qv::json_write(no);
        }
        // the twins: the point's own height given, the offset read as up
        const std::string own = "The " + base + " (48.2, 16.37, h 12 m) on GRS80. Point B at 48.21, 16.38, h 30 m. "
                                "ENU of B relative to the " + base + "?";
        const std::string up = "Same base (48.2, 16.37, 5 m, GRS80), with a 12 m " + thing + ". The new bore is 250 m "
                               "east, 130 m north and 1.87 m below the base. Its latitude and longitude?";
        for (const std::string& question : {own, up}) {
            SCOPED_TRACE(question);
            const qv::JsonValue yes = qv::answer_question(model, question);
            EXPECT_EQ(qv::json_get_string(yes, "outcome"), "SOLVED") << qv::json_write(yes);
        }
        const qv::JsonValue read = qv::answer_question(model, up);
        EXPECT_NE(qv::json_write(read).find("\"u\":\"-1.87 m\""), std::string::npos) << qv::json_write(read);
    }
}

// Rows read as a plane's x and y must be labelled as those axes: a made-up
// label, or a geographic axis, is refused by name; x/y, the surveyor's
// labels and the symbols read.
TEST(ValuesByRole, LabelledRowsMustNameThePlaneAxes) {
    geo_test::MadeUpWords words(8601);
    const qv::DomainModel& model = geo::domain_model();
    auto ask = [&](const std::string& first, const std::string& second) {
        return qv::answer_question(model, "Kernel density at (31.5, 35.2) with a Gaussian kernel, bandwidth 1 from "
                                          "the points:\n" + first + ": 31, 32, 31.6, 31.9\n" + second +
                                          ": 35, 35.4, 35.1, 35.3");
    };
    for (int round = 0; round < 10; ++round) {
        words.next_question();
        const std::string made_up = words.word();
        const std::pair<std::string, std::string> refused[] = {
            {made_up, words.word()}, {made_up, "y"}, {"lat", "lon"}, {"latitude", "longitude"}};
        for (const auto& [first, second] : refused) {
            SCOPED_TRACE(first + " / " + second);
            const qv::JsonValue no = ask(first, second);
            EXPECT_NE(qv::json_get_string(no, "outcome"), "SOLVED") << qv::json_write(no);
            EXPECT_NE(std::string(qv::json_get_string(no, "message")).find("labelled '" + first + "'"), std::string::npos)
                << qv::json_write(no);
        }
    }
    const std::pair<const char*, const char*> read[] = {{"x", "y"}, {"easting", "northing"}, {"E", "N"}};
    for (const auto& [first, second] : read) {
        SCOPED_TRACE(first);
        const qv::JsonValue yes = ask(first, second);
        EXPECT_EQ(qv::json_get_string(yes, "outcome"), "SOLVED") << qv::json_write(yes);
        EXPECT_NE(qv::json_write(yes).find("\"x\":[31.0,32.0,31.6,31.9]"), std::string::npos) << qv::json_write(yes);
    }
}

}  // namespace

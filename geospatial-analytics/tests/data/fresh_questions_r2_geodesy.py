"""Round-2 questions on ellipsoidal geodesy, coordinate systems, notation and
map scale. Values: GeographicLib tools (GeodSolve, RhumbSolve, Planimeter,
CartConvert, GeoConvert) through the first round's wrappers, or the textbook
formula named in "source"."""
import math

import fresh_questions_q1 as q1
from fresh_questions_r2_common import GRS80, INCH, KM, MI, NMI, WGS84, add, pick

GEOD = "GeodSolve -E -p 12 (direct/inverse)"
RHUMB = "RhumbSolve -p 12"
CART = "CartConvert -p 10"


def dest(lat1, lon1, azi, s, ell=WGS84):
    r = q1.geod_direct(lat1, lon1, azi, s, ell)
    r["azimuth2"] %= 360.0
    return r


def geodesy():
    k = "geo_geodesic_destination"
    add("navigator", k, "Leaving Cape Town harbour at 33.9 S, 18.4 E on an initial course of 250 degrees true, "
        "where am I after 1200 nautical miles along the geodesic? WGS84 please.",
        dest(-33.9, 18.4, 250, 1200 * NMI), GEOD)
    add("student", k, "A plane departs from latitude 40.64, longitude -73.78 with an initial heading of 51 degrees and "
        "flies 5000 km along a geodesic on the GRS80 ellipsoid. Find the arrival latitude, longitude and final azimuth.",
        dest(40.64, -73.78, 51, 5000 * KM, GRS80), GEOD)
    add("analyst", k, "drone starting at 47.3769 N 8.5417 E flies 3.2 km on bearing 135 - end coordinates?",
        pick(dest(47.3769, 8.5417, 135, 3.2 * KM), "lat2", "lon2"), GEOD, assumes_wgs84=True)
    add("navigator", k, "from 12 N 45 E go 300 nmi along the geodesic, initial heading 090, what's the destination point",
        pick(dest(12, 45, 90, 300 * NMI), "lat2", "lon2"), GEOD, assumes_wgs84=True)

    k = "geo_geodesic_midpoint"
    add("navigator", k, "What's the halfway point between Lisbon (latitude 38.72, longitude -9.14) and Moscow "
        "(latitude 55.75, longitude 37.62) on the WGS84 ellipsoid?", q1.geod_midpoint(38.72, -9.14, 55.75, 37.62), GEOD)
    add("student", k, "Find the middle of the shortest path from latitude 48.85, longitude 2.35 to latitude 41.90, "
        "longitude 12.50 on GRS80, and the total length of the geodesic.",
        q1.geod_midpoint(48.85, 2.35, 41.90, 12.50, GRS80), GEOD)
    add("surveyor", k, "midpoint of the geodesic from 33 S 151 E to 37.8 S 144.9 E",
        q1.geod_midpoint(-33, 151, -37.8, 144.9), GEOD, assumes_wgs84=True)

    k = "geo_geodesic_polygon_area"
    add("surveyor", k, "A parcel has the corners (12, 40), (12, 41), (13, 41), (13, 40) as lat, lon pairs. "
        "How large is it on WGS84, and what is its perimeter?",
        q1.polygon_area([12, 12, 13, 13], [40, 41, 41, 40]), "Planimeter -E -p 9")
    add("student", k, "Area of the triangle with vertices at 0 N 0 E, 0 N 10 E and 10 N 0 E on the GRS80 ellipsoid?",
        q1.polygon_area([0, 0, 10], [0, 10, 0], GRS80), "Planimeter -E -p 9")
    add("analyst", k, "polygon with latitudes 45.1, 45.3, 45.2 and longitudes 7.6, 7.7, 7.9: how many km2 does it enclose?",
        pick(q1.polygon_area([45.1, 45.3, 45.2], [7.6, 7.7, 7.9]), "area"), "Planimeter -E -p 9",
        assumes_wgs84=True)

    k = "geo_radii_of_curvature"
    add("surveyor", k, "What are the meridional and prime vertical radii of curvature at latitude 52 N on GRS80?",
        q1.radii(52, GRS80), "hand: M = a(1-e2)/W^3, N = a/W")
    add("student", k, "Compute M, N and the Gaussian mean radius for phi = -23.5 degrees on WGS84.",
        q1.radii(-23.5), "hand: M = a(1-e2)/W^3, N = a/W")
    add("navigator", k, "radius of curvature of the earth at 35 degrees latitude?", q1.radii(35),
        "hand: M = a(1-e2)/W^3, N = a/W", assumes_wgs84=True)

    k = "geo_parallel_arc"
    add("navigator", k, "How far is it along the 60th parallel north between longitude 10 and longitude 30? WGS84",
        q1.parallel_arc(60, 10, 30), "hand: N cos(phi) dlon")
    add("student", k, "What is the east-west distance along latitude 40 from 75 W to 5 W on GRS80?",
        q1.parallel_arc(40, -75, -5, GRS80), "hand: N cos(phi) dlon")
    add("surveyor", k, "length of the arc of the parallel at 23.44 S between longitudes 20 and 35",
        q1.parallel_arc(-23.44, 20, 35), "hand: N cos(phi) dlon", assumes_wgs84=True)

    k = "geo_meridian_arc"
    add("student", k, "What is the meridian distance from the equator (latitude 0) to latitude 45 N on WGS84?",
        q1.meridian_arc(0, 45), "hand: integral of M (scipy quad)")
    add("surveyor", k, "How far is it due north along a meridian from latitude 30.5 to latitude 31.5 on GRS80?",
        q1.meridian_arc(30.5, 31.5, GRS80), "hand: integral of M (scipy quad)")
    add("navigator", k, "north-south distance between 10 S and 20 N along the meridian",
        q1.meridian_arc(-10, 20), "hand: integral of M (scipy quad)", assumes_wgs84=True)

    k = "geo_graticule_cell_area"
    src = "hand: a^2/2 (q2 - q1) dlon (authalic q)"
    add("analyst", k, "Area of the one-degree cell between latitudes 50 and 51 and longitudes 4 and 5, WGS84",
        pick(q1.cell_area(50, 51, 4, 5), "area"), src)
    add("student", k, "How many square kilometres are in the grid box bounded by 10 S and 10 N, and by 20 E and 30 E, "
        "on the GRS80 ellipsoid?", pick(q1.cell_area(-10, 10, 20, 30, GRS80), "area"), src)
    add("surveyor", k, "area of a lat-lon quadrangle from 60 to 65 N and 0 to 5 E",
        pick(q1.cell_area(60, 65, 0, 5), "area"), src, assumes_wgs84=True)

    k = "geo_rhumb_line_inverse"
    add("navigator", k, "Rhumb line from 50 N 5 W to 40 N 70 W: distance and constant bearing? WGS84",
        q1.rhumb_inverse(50, -5, 40, -70), RHUMB)
    add("navigator", k, "bearing along a rhumb line from A to B, A = 35.0 S 18.0 E, B = 30 S 31 E",
        q1.rhumb_inverse(-35, 18, -30, 31), RHUMB, assumes_wgs84=True)
    add("student", k, "What is the loxodrome distance from Lisbon (38.7, -9.1) to New York (40.7, -74.0) on GRS80, "
        "and what course must be steered?", q1.rhumb_inverse(38.7, -9.1, 40.7, -74.0, GRS80), RHUMB)

    k = "geo_rhumb_line_destination"
    add("navigator", k, "Sailing a constant course of 225 for 400 nmi starting at 51 N 2 W, where do I end up? WGS84",
        q1.rhumb_direct(51, -2, 225, 400 * NMI), RHUMB)
    add("navigator", k, "rhumb line destination: start 10 S 140 E, bearing 300, distance 1500 km",
        q1.rhumb_direct(-10, 140, 300, 1500 * KM), RHUMB, assumes_wgs84=True)
    add("student", k, "If a ship keeps heading 045 degrees true from latitude 20, longitude -60 for 800 km on GRS80, "
        "what are its final coordinates?", q1.rhumb_direct(20, -60, 45, 800 * KM, GRS80), RHUMB)


def coordinates():
    k = "geo_geodetic_to_ecef"
    add("surveyor", k, "geodetic to cartesian: 52.2 N, 0.12 E, 25 m ellipsoidal height, WGS84",
        q1.to_ecef(52.2, 0.12, 25), CART)
    add("surveyor", k, "What are the ECEF X, Y, Z of a GNSS antenna at latitude -33.95, longitude 18.47 and "
        "ellipsoidal height 120 m on GRS80?", q1.to_ecef(-33.95, 18.47, 120, GRS80), CART)
    add("webdev", k, "convert lat 35.68, lon 139.77, altitude 40 m to earth-centred xyz",
        q1.to_ecef(35.68, 139.77, 40), CART, assumes_wgs84=True)

    k = "geo_ecef_to_geodetic"
    add("surveyor", k, "cartesian to geodetic: X = 4027894 m, Y = 307045 m, Z = 4919474 m, WGS84",
        q1.from_ecef(4027894, 307045, 4919474), "CartConvert -r -p 10")
    add("student", k, "Convert the geocentric coordinates (-2694685.4, -4293642.4, 3857878.9) in metres to latitude, "
        "longitude and height on GRS80.", q1.from_ecef(-2694685.4, -4293642.4, 3857878.9, GRS80), "CartConvert -r -p 10")
    add("webdev", k, "ECEF 1113194.9, 6313544.4, 0 (metres) -> lat lon h?",
        q1.from_ecef(1113194.9, 6313544.4, 0), "CartConvert -r -p 10", assumes_wgs84=True)

    k = "geo_geodetic_to_enu"
    add("surveyor", k, "Relative to the origin 47.37, 8.54, 410 m, what are the east, north and up offsets of the "
        "point 47.38, 8.56, 520 m on WGS84?", q1.to_enu(47.37, 8.54, 410, 47.38, 8.56, 520), "CartConvert -l")
    add("surveyor", k, "Base station at 40.0 N 105.0 W, 1600 m; rover at 40.01 N 104.98 W, 1650 m. "
        "ENU of the rover on GRS80?", q1.to_enu(40, -105, 1600, 40.01, -104.98, 1650, GRS80), "CartConvert -l")
    add("student", k, "Find the local tangent plane coordinates of a point at latitude -12.05, longitude -77.03, "
        "height 150 m with respect to a reference at latitude -12.0, longitude -77.0, height 100 m.",
        q1.to_enu(-12, -77, 100, -12.05, -77.03, 150), "CartConvert -l", assumes_wgs84=True)

    k = "geo_enu_to_geodetic"
    add("surveyor", k, "From a base at 51.5 N, 0.1 W, 45 m, a point lies 1200 m east, -800 m north and 15 m up. "
        "What are its latitude, longitude and height on WGS84?",
        q1.from_enu(51.5, -0.1, 45, 1200, -800, 15), "CartConvert -r -l")
    add("student", k, "ENU to geodetic with the origin at 35.0, 135.0, 0 m: e = 5000 m, n = 3000 m, u = -10 m (GRS80)",
        q1.from_enu(35, 135, 0, 5000, 3000, -10, GRS80), "CartConvert -r -l")
    add("surveyor", k, "A survey mark is 250 m east and 400 m north of a station at 60.17 N 24.94 E (height 30 m) "
        "and 2 m above it. What are its geodetic coordinates?",
        q1.from_enu(60.17, 24.94, 30, 250, 400, 2), "CartConvert -r -l", assumes_wgs84=True)

    k = "geo_look_angles"
    add("navigator", k, "From an observer at 45 N 7 E, 300 m, what azimuth, elevation and range do I get to an "
        "aircraft at 45.5 N 7.4 E flying at 10000 m? WGS84", q1.look_angles(45, 7, 300, 45.5, 7.4, 10000),
        "CartConvert -l, then atan2")
    add("analyst", k, "ground station 64.8, -147.7, 200 m; weather balloon at 65.0, -147.0, 30 km - look angles on GRS80",
        q1.look_angles(64.8, -147.7, 200, 65.0, -147.0, 30000, GRS80), "CartConvert -l, then atan2")
    add("webdev", k, "Where should I point the antenna at latitude 52.0 longitude 4.4 height 10 m to see a drone at "
        "52.01, 4.42, 120 m? I need the bearing and the elevation angle, and how far away it is.",
        q1.look_angles(52.0, 4.4, 10, 52.01, 4.42, 120), "CartConvert -l, then atan2", assumes_wgs84=True)

    k = "geo_auxiliary_latitudes"
    src = "hand: closed forms, rectifying by meridian arc (scipy quad)"
    add("student", k, "What are the geocentric, reduced, conformal, authalic and rectifying latitudes for a geodetic "
        "latitude of 45 degrees on WGS84?", q1.aux_latitudes(45), src)
    add("surveyor", k, "geocentric latitude of 60 N on GRS80?", pick(q1.aux_latitudes(60, GRS80), "geocentric"), src)
    add("analyst", k, "authalic latitude for phi = 30 degrees", pick(q1.aux_latitudes(30), "authalic"), src,
        assumes_wgs84=True)

    k = "geo_utm_zone"
    add("navigator", k, "Which UTM zone and latitude band is Reykjavik in (64.15 N, 21.94 W)?",
        q1.utm_zone(64.15, -21.94), "GeoConvert -u")
    add("webdev", k, "utm zone for -34.6, -58.4", q1.utm_zone(-34.6, -58.4), "GeoConvert -u")
    add("surveyor", k, "In which UTM zone is a point at latitude 60.5, longitude 5.3, and what is the central meridian "
        "of that zone?", q1.utm_zone(60.5, 5.3), "GeoConvert -u (Norway exception)")


def notation():
    k = "geo_mgrs_encode"
    add("navigator", k, "MGRS grid reference for 38.8977 N, 77.0365 W", q1.mgrs(38.8977, -77.0365), "GeoConvert -m -p 0")
    add("surveyor", k, "What's the military grid reference of latitude -33.8568, longitude 151.2153?",
        q1.mgrs(-33.8568, 151.2153), "GeoConvert -m -p 0")
    add("webdev", k, "convert 51.5007, -0.1246 to MGRS", q1.mgrs(51.5007, -0.1246), "GeoConvert -m -p 0")

    k = "geo_geohash_encode"
    gh = "hand: textbook geohash bisection"
    add("webdev", k, "6-character geohash of 52.37, 4.89", q1.geohash_encode(52.37, 4.89, 6), gh)
    add("webdev", k, "what geohash with precision 8 would my API return for lat 35.6895, lon 139.6917?",
        q1.geohash_encode(35.6895, 139.6917, 8), gh)
    add("analyst", k, "Encode 40.4168 N 3.7038 W as a geohash of 10 characters", q1.geohash_encode(40.4168, -3.7038, 10), gh)

    k = "geo_geohash_decode"
    for voice, q, g in [("webdev", "decode geohash u33dc0cpn", "u33dc0cpn"),
                        ("analyst", "What latitude and longitude does the geohash 'dr5ru7' stand for?", "dr5ru7"),
                        ("student", "Give the centre of the cell of geohash 6gkzwgjzn820 and its error in latitude "
                                    "and longitude.", "6gkzwgjzn820")]:
        add(voice, k, q, q1.geohash_decode(g), gh)

    k = "geo_dms_to_decimal"
    src = "hand: d + m/60 + s/3600, S and W negative"
    add("navigator", k, "Convert 48°51'29.6\" N to decimal degrees", q1.dms_to_decimal(48, 51, 29.6, "N"), src)
    add("webdev", k, "what is 122 deg 25 min 9.8 sec west in decimal", q1.dms_to_decimal(122, 25, 9.8, "W"), src)
    add("student", k, "dms to decimal: 33 degrees 55 minutes 12 seconds south, also in radians",
        q1.dms_to_decimal(33, 55, 12, "S"), src)

    k = "geo_decimal_to_dms"
    src = "hand: whole degrees, whole minutes, remaining seconds"
    add("surveyor", k, "Express the longitude -73.985656 in degrees, minutes and seconds.",
        q1.decimal_to_dms(-73.985656, "longitude"), src)
    add("navigator", k, "convert latitude 51.477928 to DMS", q1.decimal_to_dms(51.477928, "latitude"), src)
    add("webdev", k, "What's -22.9068 as a latitude in deg min sec?", q1.decimal_to_dms(-22.9068, "latitude"), src)


def map_scale():
    k = "geo_map_scale_ground_distance"
    src = "hand: D = d x S"
    add("surveyor", k, "On a 1:25,000 topo sheet two summits are 7.3 cm apart. What's the actual ground distance?",
        {"ground_distance": 0.073 * 25000}, src)
    add("student", k, "What ground distance does 30 mm stand for at a scale of 1 to 50000?",
        {"ground_distance": 0.030 * 50000}, src)
    add("navigator", k, "map distance 4.5 in, scale 1:24000, real distance in km?",
        {"ground_distance": 4.5 * INCH * 24000, "ground_km": 4.5 * INCH * 24000 / 1000}, src)

    k = "geo_map_scale_from_distances"
    src = "hand: S = D / d"
    add("student", k, "12 mm corresponds to 600 m on the ground. What is the scale of the map?",
        {"scale": 600 / 0.012}, src)
    add("navigator", k, "On the chart, 3.2 cm represents 16 km. What is the representative fraction?",
        {"scale": 16000 / 0.032, "rf": 0.032 / 16000}, src)
    add("surveyor", k, "If a 2 inch line equals 1 mile on the ground, what is the map scale?",
        {"scale": MI / (2 * INCH)}, src)


def build():
    geodesy()
    coordinates()
    notation()
    map_scale()

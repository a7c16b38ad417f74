"""Round-2 questions in the navigator's and the surveyor's words across the
topics: a fourth phrasing for capabilities whose forward and inverse forms are
easily confused, and for points given with roles in prose."""
import fresh_questions_q1 as q1
import fresh_questions_r2_geodesy
import fresh_questions_r2_statistics as st
import fresh_questions_r2_terrain as tr
from fresh_questions_r2_common import FT, GRS80, NMI, add, pick


def build():
    geo = "GeodSolve -E -p 12 (direct/inverse)"
    add("navigator", "geo_geodesic_destination", "We sail from the origin 36.85 S, 174.78 E. Course 065 degrees, "
        "distance 850 nautical miles along a great ellipse on WGS84. Destination latitude and longitude, and the "
        "final heading?", fresh_questions_r2_geodesy.dest(-36.85, 174.78, 65, 850 * NMI), geo)
    add("navigator", "geo_geodesic_midpoint", "halfway between the departure point 21.3 N 157.9 W and the arrival "
        "point 33.9 N 118.4 W, GRS80", q1.geod_midpoint(21.3, -157.9, 33.9, -118.4, GRS80), geo)
    add("navigator", "geo_rhumb_line_inverse", "Constant compass course and distance on a rhumb line starting at "
        "latitude 1.3, longitude 103.8 and ending at latitude 22.3, longitude 114.2, WGS84?",
        q1.rhumb_inverse(1.3, 103.8, 22.3, 114.2), "RhumbSolve -p 12")
    add("navigator", "geo_rhumb_line_destination", "Starting at 33 S 151 E we steer 120 degrees true for 250 nautical "
        "miles along a loxodrome. Where do we arrive? GRS80", q1.rhumb_direct(-33, 151, 120, 250 * NMI, GRS80),
        "RhumbSolve -p 12")
    add("navigator", "geo_parallel_arc", "distance along latitude 45 N between longitude 10 and longitude 30 in "
        "nautical miles? WGS84", q1.parallel_arc(45, 10, 30), "hand: N cos(phi) dlon")
    add("navigator", "geo_look_angles", "Radar station at 50.1 N, 8.6 E, antenna height 150 m. Target aircraft at "
        "49.8 N, 9.2 E at 35000 ft. Bearing, elevation angle and slant range on WGS84?",
        q1.look_angles(50.1, 8.6, 150, 49.8, 9.2, 35000 * FT), "CartConvert -l, then atan2")
    add("navigator", "geo_dms_to_decimal", "Our position is 41 degrees 24 minutes 12.2 seconds north; what is that "
        "in decimal degrees?", q1.dms_to_decimal(41, 24, 12.2, "N"), "hand: d + m/60 + s/3600, S and W negative")
    add("navigator", "geo_utm_zone", "Which UTM zone covers the harbour at 43.3 N, 5.37 E, and what is its "
        "hemisphere and latitude band?", q1.utm_zone(43.3, 5.37), "GeoConvert -u")
    add("navigator", "geo_gnomonic_forward", "Plot 60 N 20 W on a gnomonic chart whose centre is 55 N 10 W (sphere "
        "radius 6371 km)", q1.sphere("gnom", 60, -20, 6371000, lat_0=55, lon_0=-10), "pyproj +proj=gnom +R")
    add("navigator", "geo_mercator_inverse", "chart position x 1113194.9 m, y 5591295.9 m on a Mercator with central "
        "meridian 0 and true scale at the equator: what latitude and longitude? WGS84",
        q1.mercator_inverse(1113194.9, 5591295.9, 0, 0), "pyproj +proj=merc inverse, Newton-polished")
    add("navigator", "geo_polar_stereographic_forward", "South polar stereographic for McMurdo at 77.85 S 166.67 E: "
        "true scale at 71 S, central meridian 0, WGS84",
        q1.polar_stereo(-77.85, 166.67, "south", -71, 0), "pyproj +proj=stere; k by Snyder (21-32 .. 21-35)")

    add("surveyor", "geo_ecef_to_geodetic", "cartesian to geodetic for the station X = 3512345.6 m, "
        "Y = 778901.2 m, Z = 5248765.4 m on GRS80", q1.from_ecef(3512345.6, 778901.2, 5248765.4, GRS80),
        "CartConvert -r -p 10")
    add("surveyor", "geo_utm_inverse", "Convert the UTM coordinates 431542 E, 6183720 N in zone 32 north (WGS84) to "
        "latitude and longitude.", q1.utm_inverse(32, "N", 431542, 6183720), "GeoConvert (UTM to geographic)")
    add("surveyor", "geo_transverse_mercator_forward", "Gauss-Kruger: project latitude 52.52, longitude 13.40 with "
        "central meridian 12, latitude of origin 0, scale factor 1 and false easting 4500000 m on GRS80",
        q1.tm(52.52, 13.40, 0, 12, 1.0, GRS80, 4500000, 0), "TransverseMercatorProj -t (origin northing subtracted)")
    add("surveyor", "geo_lambert_conformal_conic_inverse", "Back-convert Lambert conformal conic easting 1500000 m, "
        "northing 500000 m (standard parallels 33 and 45, origin 23 N 96 W, false easting 0, false northing 0) to "
        "geographic on GRS80", q1.lcc_inverse(1500000, 500000, 33, 45, 23, -96, GRS80),
        "pyproj +proj=lcc inverse, Newton-polished")
    add("surveyor", "geo_geodesic_polygon_area", "Survey of a field with corners at latitude/longitude "
        "(52.2050, 0.1180), (52.2062, 0.1215), (52.2041, 0.1233), (52.2030, 0.1195): enclosed area and boundary "
        "length on WGS84", q1.polygon_area([52.2050, 52.2062, 52.2041, 52.2030], [0.1180, 0.1215, 0.1233, 0.1195]),
        "Planimeter -E -p 9; Planimeter -p 9 (the series the engine follows) gives 71353.7150: the two "
        "differ by 0.006 m2 on this field", tol={"rel": 1e-9, "abs": 0.01})
    add("surveyor", "geo_meridian_arc", "meridian arc length from latitude 45 to latitude 46 on GRS80",
        q1.meridian_arc(45, 46, GRS80), "hand: integral of M (scipy quad)")
    add("surveyor", "geo_graticule_cell_area", "What is the area in km2 of the quarter-degree cell from 47.00 to "
        "47.25 N and from 8.50 to 8.75 E on GRS80?", pick(q1.cell_area(47, 47.25, 8.5, 8.75, GRS80), "area"),
        "hand: a^2/2 (q2 - q1) dlon (authalic q)")
    add("surveyor", "geo_enu_to_geodetic", "Stake-out: the point is 35.2 m east, 12.8 m south and 1.4 m down from the "
        "base at 47.3769 N, 8.5417 E, 408 m on WGS84. Its latitude, longitude and height?",
        q1.from_enu(47.3769, 8.5417, 408, 35.2, -12.8, -1.4), "CartConvert -r -l")
    add("surveyor", "geo_map_scale_ground_distance", "A road measures 18.5 cm on a 1:10000 plan. How long is it on "
        "the ground?", {"ground_distance": 0.185 * 10000}, "hand: D = d x S")
    window = [[10.0, 10.5, 11.2], [9.6, 10.1, 10.9], [9.1, 9.8, 10.4]]
    add("surveyor", "geo_slope_aspect_horn", f"Slope and aspect from a 2 m DEM window {tr.mat(window)}",
        tr.slope_aspect(window, 2), "hand: Horn (1981) 3x3 gradients, as gdaldem slope/aspect")
    add("surveyor", "geo_line_of_sight_profile", "Can the prism on the far hill be seen from the total station? "
        "Profile distances 0, 400, 800, 1200, 1600 m, ground 210, 228, 236, 231, 244 m, instrument height 1.6 m, "
        "prism height 2.0 m, with curvature and refraction.",
        tr.line_of_sight([0, 400, 800, 1200, 1600], [210, 228, 236, 231, 244], 1.6, 2.0, "earth_refraction"),
        "hand: sight line over the profile, drop d^2 (1 - 0.13)/(2 x 6371 km)")
    add("surveyor", "geo_polygon_compactness", "Shape indices of the lot with corners (0, 0), (40, 0), (45, 25), "
        "(20, 35), (-5, 20) in metres", st.compactness([0, 40, 45, 20, -5], [0, 0, 25, 35, 20]),
        "shapely area/length/convex hull; enclosing circle by exhaustion")
    add("surveyor", "geo_ground_sample_distance", "What GSD do I get flying at 400 ft with a 24 mm lens and 3.9 "
        "micron pixels, 6000 pixels wide, and what is the swath?", tr.gsd(3.9e-6, 24e-3, 400 * FT, 6000),
        "hand: GSD = pitch x H / f, swath = GSD x pixels")
    add("surveyor", "geo_douglas_peucker_simplification", "Generalise the surveyed boundary x = 0, 10, 20, 30, 40, "
        "y = 0, 1.2, 0.4, 6.0, 5.5 with a 1 m tolerance (Douglas-Peucker)",
        st.douglas_peucker([0, 10, 20, 30, 40], [0, 1.2, 0.4, 6.0, 5.5], 1),
        "hand: Douglas-Peucker, vertex count checked with shapely simplify")
    add("surveyor", "geo_radii_of_curvature", "prime vertical radius N and meridian radius M at 40 degrees south, "
        "WGS84", q1.radii(-40), "hand: M = a(1-e2)/W^3, N = a/W")

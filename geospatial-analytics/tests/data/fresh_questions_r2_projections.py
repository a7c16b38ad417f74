"""Round-2 questions on map projections and web-map notation. Values: PROJ
through pyproj, TransverseMercatorProj, GeodesicProj and GeoConvert through the
first round's wrappers (inverse projections polished by Newton steps on PROJ's
forward), Snyder's scale formulas where PROJ gives none."""
import fresh_questions_q1 as q1
from fresh_questions_r2_common import GRS80, KM, WGS84, add, pick, tissot

PROJ = "pyproj"


def zone_central_meridian(zone):
    """Central meridian of a UTM zone."""
    return 6 * zone - 183


def web():
    k = "geo_web_mercator_forward"
    src = "pyproj +proj=merc +a=6378137 +b=6378137"
    add("webdev", k, "EPSG:3857 coordinates for lat 48.8584, lon 2.2945?", q1.web_mercator(48.8584, 2.2945), src)
    add("webdev", k, "I need the spherical mercator x/y in metres of 40.7128, -74.0060 for my leaflet overlay",
        q1.web_mercator(40.7128, -74.0060), src)
    add("student", k, "Project 33.92 S, 18.42 E into Web Mercator.", q1.web_mercator(-33.92, 18.42), src)

    k = "geo_web_mercator_inverse"
    src = "hand: lat = atan(sinh(y/R)), lon = x/R"
    add("webdev", k, "Convert web mercator x = -8238310.24, y = 4970071.58 back to lat/lon",
        q1.web_mercator_inverse(-8238310.24, 4970071.58), src)
    add("analyst", k, "What lat lon is the EPSG:3857 point (261845.7, 6250564.3)?",
        q1.web_mercator_inverse(261845.7, 6250564.3), src)
    add("webdev", k, "unproject pseudo mercator 15550408.9 4257980.7 to degrees",
        q1.web_mercator_inverse(15550408.9, 4257980.7), src)

    k = "geo_web_map_tile"
    src = "hand: slippy-map tile formula and quadkey bits"
    add("webdev", k, "Which slippy map tile at zoom 12 contains 51.5074, -0.1278?", q1.web_tile(51.5074, -0.1278, 12), src)
    add("webdev", k, "XYZ tile and quadkey for lat 37.7749 lon -122.4194 at zoom level 15",
        q1.web_tile(37.7749, -122.4194, 15), src)
    add("analyst", k, "tile x/y at z=8 for Sydney -33.8688, 151.2093", q1.web_tile(-33.8688, 151.2093, 8), src)


def cylindrical():
    k = "geo_mercator_forward"
    src = "pyproj +proj=merc; k by Snyder (7-8)"
    add("surveyor", k, "Ellipsoidal Mercator of 60 N 25 E with central meridian 20 and true scale at 60 N on WGS84: "
        "x, y and the scale factor", q1.mercator(60, 25, 20, 60), src)
    add("navigator", k, "Project 10 S 120 E on Mercator, lon0 = 110, standard parallel 0, GRS80",
        q1.mercator(-10, 120, 110, 0, GRS80), src)
    add("student", k, "mercator x y k for latitude 35, longitude -5, central meridian 0, latitude of true scale 35",
        q1.mercator(35, -5, 0, 35), src, assumes_wgs84=True)

    k = "geo_mercator_inverse"
    src = "pyproj +proj=merc inverse, Newton-polished"
    add("surveyor", k, "Inverse Mercator: easting 500000 m, northing 4500000 m, central meridian 10, true scale at "
        "the equator (latitude 0), WGS84. Latitude and longitude?", q1.mercator_inverse(500000, 4500000, 10, 0), src)
    add("navigator", k, "unproject mercator x -1200000 y -2000000 with lon0 -60 and lat_ts 20 on GRS80",
        q1.mercator_inverse(-1200000, -2000000, -60, 20, GRS80), src)
    add("student", k, "What latitude and longitude give Mercator x = 222638.98 m, y = 6446275.84 m with central "
        "meridian 0 and latitude of true scale 0?", q1.mercator_inverse(222638.98, 6446275.84, 0, 0), src,
        assumes_wgs84=True)

    k = "geo_transverse_mercator_forward"
    src = "TransverseMercatorProj -t (origin northing subtracted)"
    add("surveyor", k, "Transverse Mercator of 50.5 N, 1.5 W with central meridian 2 W, latitude of origin 49 N, "
        "scale factor 0.9996012717, false easting 400000 m and false northing -100000 m, on WGS84",
        q1.tm(50.5, -1.5, 49, -2, 0.9996012717, WGS84, 400000, -100000), src)
    add("surveyor", k, "TM with central meridian 9, latitude of origin 0 and k0 = 0.9996: project 48.1 N 11.6 E on GRS80",
        q1.tm(48.1, 11.6, 0, 9, 0.9996, GRS80), src)
    add("student", k, "Grid convergence and point scale factor at lat -36.85 lon 174.76 on a transverse mercator with "
        "lon0 173, lat0 0, scale factor 0.9996, FE 1600000 m, FN 10000000 m",
        q1.tm(-36.85, 174.76, 0, 173, 0.9996, WGS84, 1600000, 10000000), src, assumes_wgs84=True)

    k = "geo_utm_forward"
    src = "GeoConvert -u, -c"
    add("surveyor", k, "What are the UTM coordinates of latitude 45.4215, longitude -75.6972 on WGS84?",
        q1.utm(45.4215, -75.6972), src)
    t = q1.tm(-33.9249, 18.4241, 0, zone_central_meridian(34), 0.9996, GRS80, 500000, 10000000)
    add("surveyor", k, "UTM easting and northing for 33.9249 S, 18.4241 E on GRS80",
        {"easting": t["x"], "northing": t["y"], "zone": 34, "hemisphere": "S", "k": t["k"], "gamma": t["gamma"]},
        "TransverseMercatorProj -t on GRS80, zone 34 S")
    add("webdev", k, "Convert 59.3293, 18.0686 to UTM", q1.utm(59.3293, 18.0686), src, assumes_wgs84=True)

    k = "geo_utm_inverse"
    src = "GeoConvert (UTM to geographic)"
    add("surveyor", k, "UTM zone 33N, easting 389000 m, northing 5819000 m, WGS84: latitude and longitude?",
        q1.utm_inverse(33, "N", 389000, 5819000), src)
    add("navigator", k, "Convert zone 55 south, E 320000, N 5812000 to geographic coordinates on GRS80",
        q1.refine_inverse(q1.proj("+proj=utm +zone=55 +south +ellps=GRS80"), 320000, 5812000),
        "pyproj +proj=utm +south +ellps=GRS80 inverse, Newton-polished")
    add("webdev", k, "lat lon of UTM 18N 585628 4511322", q1.utm_inverse(18, "N", 585628, 4511322), src,
        assumes_wgs84=True)


def conic():
    k = "geo_lambert_conformal_conic_forward"
    src = "pyproj +proj=lcc; k and gamma by Snyder (15-1 .. 15-4)"
    add("surveyor", k, "Project 46.8 N, 1.9 E with a Lambert conformal conic: standard parallels 44 and 49, latitude "
        "of origin 46.5, central meridian 3, false easting 700000 m and false northing 6600000 m, GRS80.",
        q1.lcc(46.8, 1.9, 44, 49, 46.5, 3, GRS80, 700000, 6600000), src)
    add("student", k, "LCC of 39.74 N 104.99 W with standard parallels 33 and 45 and the origin at 39 N 96 W, on WGS84",
        q1.lcc(39.74, -104.99, 33, 45, 39, -96), src)
    add("analyst", k, "lambert conic conformal x y, scale and convergence for lat 60, lon 20, parallels 50 and 70, "
        "lat0 40, lon0 10", q1.lcc(60, 20, 50, 70, 40, 10), src, assumes_wgs84=True)

    k = "geo_lambert_conformal_conic_inverse"
    src = "pyproj +proj=lcc inverse, Newton-polished"
    add("surveyor", k, "Lambert conformal conic to latitude and longitude: easting 652000 m, northing 6861000 m, "
        "standard parallels 44 and 49, latitude of origin 46.5, central meridian 3, false easting 700000 m, false "
        "northing 6600000 m, GRS80", q1.lcc_inverse(652000, 6861000, 44, 49, 46.5, 3, GRS80, 700000, 6600000), src)
    add("student", k, "Inverse LCC: x = -250000 m, y = -100000 m, standard parallels 20 and 60, origin latitude 40, "
        "central meridian 10, WGS84", q1.lcc_inverse(-250000, -100000, 20, 60, 40, 10), src)
    add("analyst", k, "unproject lcc point 120000, 340000 with std parallels 33 and 45, lat0 23, lon0 -96",
        q1.lcc_inverse(120000, 340000, 33, 45, 23, -96), src, assumes_wgs84=True)

    k = "geo_albers_equal_area_forward"
    src = "pyproj +proj=aea; k by Snyder (14-1 .. 14-3), h = 1/k"
    add("analyst", k, "Albers equal-area coordinates of 40 N, 100 W with standard parallels 29.5 and 45.5, latitude of "
        "origin 23 and central meridian -96 on GRS80", q1.albers(40, -100, 29.5, 45.5, 23, -96, GRS80), src)
    add("student", k, "Project 61.2 N 149.9 W onto an Albers conic, standard parallels 55 and 65, origin 50 N 154 W, "
        "WGS84: give x, y and both scale factors", q1.albers(61.2, -149.9, 55, 65, 50, -154), src)
    add("surveyor", k, "albers x y for 45.5, 2.5 with parallels 43 and 62, lat0 30, lon0 10, false easting 4000000 m",
        q1.albers(45.5, 2.5, 43, 62, 30, 10, WGS84, 4000000, 0), src, assumes_wgs84=True)

    k = "geo_albers_equal_area_inverse"
    src = "pyproj +proj=aea inverse, Newton-polished"
    add("analyst", k, "Convert Albers coordinates x = -500000 m, y = 1800000 m back to latitude and longitude; "
        "standard parallels 29.5 and 45.5, latitude of origin 23, central meridian -96, GRS80",
        q1.albers_inverse(-500000, 1800000, 29.5, 45.5, 23, -96, GRS80), src)
    add("student", k, "inverse albers: easting 250000 m, northing -150000 m, sp1 43, sp2 62, lat0 30, lon0 10, WGS84",
        q1.albers_inverse(250000, -150000, 43, 62, 30, 10), src)
    add("surveyor", k, "What geographic position has the Albers point (1200000, 2500000) with standard parallels 50 "
        "and 58, latitude of origin 45, central meridian -126?",
        q1.albers_inverse(1200000, 2500000, 50, 58, 45, -126), src, assumes_wgs84=True)


def azimuthal():
    k = "geo_lambert_azimuthal_equal_area_forward"
    src = "pyproj +proj=laea"
    add("analyst", k, "ETRS89-LAEA style: centre 52 N 10 E, false easting 4321000 m, false northing 3210000 m. "
        "Project 48.2 N 16.37 E on GRS80.", q1.laea(48.2, 16.37, 52, 10, GRS80, 4321000, 3210000), src)
    add("student", k, "Lambert azimuthal equal-area x and y of latitude 30, longitude 20 with the centre at latitude "
        "40, longitude 15, WGS84", q1.laea(30, 20, 40, 15), src)
    add("surveyor", k, "laea of 64.1 N 21.9 W centred on the north pole (90, 0)", q1.laea(64.1, -21.9, 90, 0), src,
        assumes_wgs84=True)

    k = "geo_polar_stereographic_forward"
    src = "pyproj +proj=stere; k by Snyder (21-32 .. 21-35)"
    add("navigator", k, "North polar stereographic of 78.2 N 15.6 E with true scale at 70 N and central meridian "
        "-45, WGS84", q1.polar_stereo(78.2, 15.6, "north", 70, -45), src)
    add("analyst", k, "South polar stereographic, latitude of true scale -71, lon0 0, GRS80: where does 75 S 120 E go?",
        q1.polar_stereo(-75, 120, "south", -71, 0, GRS80), src)
    add("student", k, "polar stereo north, true scale at the pole (90), lon0 0: x y k of 85 N 30 W",
        q1.polar_stereo(85, -30, "north", 90, 0), src, assumes_wgs84=True)

    k = "geo_azimuthal_equidistant_forward"
    src = "GeodesicProj -z, GeodSolve -i"
    add("navigator", k, "Where does Tokyo (35.68 N, 139.69 E) plot on an azimuthal equidistant map centred on "
        "Honolulu at 21.3 N, 157.86 W, WGS84? Also give the distance and azimuth from the centre.",
        q1.aeqd(35.68, 139.69, 21.3, -157.86), src)
    add("surveyor", k, "azimuthal equidistant x y of 48.2, 16.4 with the centre at 52.5, 13.4 on GRS80",
        q1.aeqd(48.2, 16.4, 52.5, 13.4, GRS80), src)
    add("student", k, "On an azimuthal equidistant projection centred at latitude -37.81, longitude 144.96, "
        "what are the coordinates of -33.87, 151.21?", q1.aeqd(-33.87, 151.21, -37.81, 144.96), src,
        assumes_wgs84=True)

    k = "geo_orthographic_forward"
    src = "pyproj +proj=ortho +R"
    add("student", k, "Using an orthographic view centred at latitude 20 and longitude -30 on a sphere of radius "
        "6371 km, what are x and y for latitude 35 and longitude 0?",
        q1.sphere("ortho", 35, 0, 6371000, lat_0=20, lon_0=-30), src)
    add("webdev", k, "ortho globe render: point 52 N 13 E, view centre 50 N 10 E, radius 6378137 m",
        q1.sphere("ortho", 52, 13, 6378137, lat_0=50, lon_0=10), src)
    add("analyst", k, "orthographic projection of -10, 25 centred on 0, 20 with R = 6371 km",
        q1.sphere("ortho", -10, 25, 6371000, lat_0=0, lon_0=20), src)

    k = "geo_gnomonic_forward"
    src = "pyproj +proj=gnom +R"
    add("navigator", k, "Gnomonic chart centred at latitude 45 and longitude -30 on a sphere of radius 6371 km: "
        "where does 50 N 10 W plot?", q1.sphere("gnom", 50, -10, 6371000, lat_0=45, lon_0=-30), src)
    add("student", k, "Find the gnomonic x and y of 1.5 N 103.8 E, centred at 0, 100, for R = 6378 km",
        q1.sphere("gnom", 1.5, 103.8, 6378000, lat_0=0, lon_0=100), src)
    add("analyst", k, "gnomonic projection of latitude 70, longitude 40 with the centre at the north pole "
        "(90 N, 0 E), sphere radius 6371000 m", q1.sphere("gnom", 70, 40, 6371000, lat_0=90, lon_0=0), src)


def world():
    k = "geo_equirectangular_forward"
    src = "pyproj +proj=eqc +R"
    add("webdev", k, "plate carree x y of 48.85, 2.35 with true scale at latitude 45, central meridian 0 and latitude "
        "of origin 10 on a sphere of radius 6371 km",
        q1.sphere("eqc", 48.85, 2.35, 6371000, lat_ts=45, lat_0=10, lon_0=0), src)
    add("student", k, "Equidistant cylindrical projection: latitude -12.05, longitude -77.04, standard parallel 0, "
        "origin latitude -15, central meridian -75, R = 6371007 m",
        q1.sphere("eqc", -12.05, -77.04, 6371007, lat_ts=0, lat_0=-15, lon_0=-75), src)
    add("analyst", k, "equirectangular coordinates of 60 N 30 E, lat_ts 60, lat0 0, lon0 0, sphere 6371 km",
        q1.sphere("eqc", 60, 30, 6371000, lat_ts=60, lat_0=0, lon_0=0), src)

    k = "geo_cylindrical_equal_area_forward"
    src = "pyproj +proj=cea +R"
    add("student", k, "Project latitude -20 and longitude 50 with the Lambert cylindrical equal-area projection, "
        "standard parallel 0, central meridian 10, sphere radius 6371 km.",
        q1.sphere("cea", -20, 50, 6371000, lat_ts=0, lon_0=10), src)
    add("analyst", k, "Gall-Peters style cylindrical equal area (standard parallel 45) x and y of 52.5, 13.4, "
        "lon0 0, R 6371007 m", q1.sphere("cea", 52.5, 13.4, 6371007, lat_ts=45, lon_0=0), src)
    add("webdev", k, "cylindrical equal-area of 10 N 100 W with lat_ts 30, central meridian -90, radius 6378137 m",
        q1.sphere("cea", 10, -100, 6378137, lat_ts=30, lon_0=-90), src)

    k = "geo_mollweide_forward"
    src = "pyproj +proj=moll +R"
    add("analyst", k, "What are the Mollweide x and y of latitude -35 and longitude 150 with central meridian 10 on "
        "a sphere of radius 6371 km?", q1.sphere("moll", -35, 150, 6371000, lon_0=10), src)
    add("student", k, "mollweide of 70 N 120 W, lon_0 -90, R 6378137 m",
        q1.sphere("moll", 70, -120, 6378137, lon_0=-90), src)
    add("webdev", k, "Place 40.4 N, 3.7 W on a Mollweide world map (central meridian 0, sphere radius 6371 km).",
        q1.sphere("moll", 40.4, -3.7, 6371000, lon_0=0), src)

    k = "geo_sinusoidal_forward"
    src = "pyproj +proj=sinu"
    add("analyst", k, "Project latitude 10 and longitude 20 to the sinusoidal equal-area projection with central "
        "meridian 15 on GRS80.", q1.sinusoidal(10, 20, 15, GRS80), src)
    add("analyst", k, "MODIS-like sinusoidal x y of -23.5, -46.6 with lon0 -60 on WGS84",
        q1.sinusoidal(-23.5, -46.6, -60), src)
    add("student", k, "sinusoidal coordinates of 55 N 37 E, central meridian 30", q1.sinusoidal(55, 37, 30), src,
        assumes_wgs84=True)

    k = "geo_tissot_indicatrix"
    src = "hand: Snyder (4-9 .. 4-12) on the unit sphere"
    add("student", k, "What are the Tissot indicatrix scale factors and maximum angular distortion of the sinusoidal "
        "projection at latitude 45 and 60 degrees of longitude from the central meridian?",
        tissot("sinusoidal", 45, 60), src)
    add("analyst", k, "Tissot ellipse of mollweide at 40 N 100 E: h, k, a, b, omega and areal scale",
        tissot("mollweide", 40, 100), src)
    add("student", k, "How much does the equirectangular projection distort at latitude 60, longitude 10? "
        "I want the scale along the meridian and parallel, the angular distortion and the area scale.",
        tissot("equirectangular", 60, 10), src)
    add("webdev", k, "mercator distortion at 51.5 N 0 E (tissot): areal scale and scale factors",
        pick(tissot("mercator", 51.5, 0), "h", "k", "s"), src)


def build():
    web()
    cylindrical()
    conic()
    azimuthal()
    world()

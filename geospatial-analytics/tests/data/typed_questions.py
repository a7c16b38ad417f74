#!/usr/bin/python3
"""Questions typed the way surveyors, navigators, web-mapping people and GIS
students write them, with the capability, inputs and one output each should
give. Expected values come from GeographicLib's command-line tools (GeodSolve,
RhumbSolve, Planimeter, GeoConvert, CartConvert) and arithmetic written here;
run with /usr/bin/python3 to rewrite typed_questions.json:

    /usr/bin/python3 geospatial-analytics/tests/data/typed_questions.py

Tags name the reading difficulty each question carries:
  wording  - result words before the values, everyday words (halfway, shortest ...)
  pair     - one of a forward/inverse pair named by "A to B"
  bare     - coordinates without labels: "a, b", "(a, b)", "a b", triples
  synonym  - an input named by a synonym or a verb (heading, altitude, represents ...)
  range    - two values under one label (between ... and ..., from ... to ...)
  ratio    - scale ratios "1:25000", "1 to 50000"; geohash texts
  marks    - hemisphere letters and degree marks (may stay refused, never wrong)
  plain    - labelled values, for comparison
"""
import json
import math
import os
import subprocess

WGS84 = ("6378137", "1/298.257223563")
GRS80 = ("6378137", "1/298.257222101")
ELL = {"WGS84": WGS84, "GRS80": GRS80}


def run(tool, args, line):
    out = subprocess.run([tool, *args], input=line + "\n", capture_output=True, text=True, check=True)
    return [float(x) if x.lstrip("-").replace(".", "", 1).isdigit() else x for x in out.stdout.split()]


def eargs(ell):
    return ["-e", *ELL[ell]]


def ecef(lat, lon, h, ell):
    return run("CartConvert", eargs(ell) + ["-p", "9"], f"{lat} {lon} {h}")


def ecef_inv(x, y, z, ell):
    return run("CartConvert", eargs(ell) + ["-r", "-p", "9"], f"{x} {y} {z}")


def enu(lat0, lon0, h0, lat, lon, h, ell):
    return run("CartConvert", eargs(ell) + ["-l", str(lat0), str(lon0), str(h0), "-p", "9"], f"{lat} {lon} {h}")


def enu_inv(lat0, lon0, h0, e, n, u, ell):
    return run("CartConvert", eargs(ell) + ["-l", str(lat0), str(lon0), str(h0), "-r", "-p", "9"], f"{e} {n} {u}")


def look(lat0, lon0, h0, lat, lon, h, ell):
    e, n, u = enu(lat0, lon0, h0, lat, lon, h, ell)
    az = math.degrees(math.atan2(e, n)) % 360.0
    el = math.degrees(math.atan2(u, math.hypot(e, n)))
    return az, el, math.sqrt(e * e + n * n + u * u)


def geod_direct(lat1, lon1, azi, s, ell):
    return run("GeodSolve", eargs(ell) + ["-p", "9"], f"{lat1} {lon1} {azi} {s}")


def geod_inverse(lat1, lon1, lat2, lon2, ell):
    return run("GeodSolve", eargs(ell) + ["-i", "-p", "9"], f"{lat1} {lon1} {lat2} {lon2}")


def midpoint(lat1, lon1, lat2, lon2, ell):
    azi1, azi2, s12 = geod_inverse(lat1, lon1, lat2, lon2, ell)
    lat, lon, _ = geod_direct(lat1, lon1, azi1, s12 / 2, ell)
    return lat, lon, s12


def polygon(lats, lons, ell, rhumb=False):
    pts = "\n".join(f"{a} {b}" for a, b in zip(lats, lons))
    out = subprocess.run(["Planimeter", *eargs(ell), *(["-R"] if rhumb else []), "-p", "6"],
                         input=pts + "\n", capture_output=True, text=True, check=True).stdout.split()
    return abs(float(out[2])), float(out[1])


def rhumb_inverse(lat1, lon1, lat2, lon2, ell):
    azi, s, _ = run("RhumbSolve", eargs(ell) + ["-i", "-p", "9"], f"{lat1} {lon1} {lat2} {lon2}")
    return s, azi % 360.0


def rhumb_direct(lat1, lon1, azi, s, ell):
    lat2, lon2, _ = run("RhumbSolve", eargs(ell) + ["-p", "9"], f"{lat1} {lon1} {azi} {s}")
    return lat2, lon2


def ellipsoid_constants(ell):
    a = 6378137.0
    f = 1.0 / float(ELL[ell][1].split("/")[1])
    return a, f, f * (2 - f)


def radii(lat, ell):
    a, f, e2 = ellipsoid_constants(ell)
    s = math.sin(math.radians(lat))
    w = 1 - e2 * s * s
    m = a * (1 - e2) / w ** 1.5
    n = a / math.sqrt(w)
    return m, n, math.sqrt(m * n)


def aux(lat, ell):
    a, f, e2 = ellipsoid_constants(ell)
    x, y, z = ecef(lat, 0, 0, ell)
    geocentric = math.degrees(math.atan2(z, x))
    reduced = math.degrees(math.atan((1 - f) * math.tan(math.radians(lat))))
    e = math.sqrt(e2)
    phi = math.radians(lat)
    conformal = math.degrees(math.asin(math.tanh(math.atanh(math.sin(phi)) - e * math.atanh(e * math.sin(phi)))))
    q = lambda p: (1 - e2) * (math.sin(p) / (1 - e2 * math.sin(p) ** 2) + math.atanh(e * math.sin(p)) / e)
    authalic = math.degrees(math.asin(q(phi) / q(math.pi / 2)))
    quarter = geod_inverse(0, 0, 90, 0, ell)[2]
    arc = geod_inverse(0, 0, lat, 0, ell)[2] * (1 if lat >= 0 else -1)
    rectifying = 90.0 * arc / quarter
    return dict(geocentric=geocentric, reduced=reduced, conformal=conformal, authalic=authalic, rectifying=rectifying)


def utm(lat, lon):
    out = run("GeoConvert", ["-u", "-s"], f"{lat} {lon}")
    zone = int(str(out[0]).rstrip("ns"))
    return zone


def mgrs(lat, lon):
    return subprocess.run(["GeoConvert", "-m", "-p", "0"], input=f"{lat} {lon}\n",
                          capture_output=True, text=True, check=True).stdout.strip()


BASE32 = "0123456789bcdefghjkmnpqrstuvwxyz"


def geohash(lat, lon, n):
    lo = [-90.0, 90.0]
    la = [-180.0, 180.0]
    bits, out, even, ch = 0, "", True, 0
    while len(out) < n:
        rng, v = (la, lon) if even else (lo, lat)
        mid = (rng[0] + rng[1]) / 2
        ch <<= 1
        if v >= mid:
            ch |= 1
            rng[0] = mid
        else:
            rng[1] = mid
        even = not even
        bits += 1
        if bits == 5:
            out += BASE32[ch]
            bits, ch = 0, 0
    return out


def geohash_centre(text):
    lo = [-90.0, 90.0]
    la = [-180.0, 180.0]
    even = True
    for c in text:
        v = BASE32.index(c)
        for k in range(4, -1, -1):
            rng = la if even else lo
            mid = (rng[0] + rng[1]) / 2
            if (v >> k) & 1:
                rng[0] = mid
            else:
                rng[1] = mid
            even = not even
    return (lo[0] + lo[1]) / 2, (la[0] + la[1]) / 2


def dms(d, m, s, hemi):
    v = d + m / 60 + s / 3600
    return -v if hemi in "SW" else v


def to_dms(x):
    a = abs(x)
    d = int(a)
    m = int((a - d) * 60)
    s = (a - d - m / 60) * 3600
    return d, m, s


KM, MI, IN, CM, MM = 1000.0, 1609.344, 0.0254, 0.01, 0.001

CASES = []


def q(tags, text, key, inputs, output, value):
    CASES.append(dict(question=text, tags=tags.split(), key=key, inputs=inputs, output=output, value=value))


def e2_ecef(lat, lon, h, ell):
    return dict(lat=lat, lon=lon, h=h, ellipsoid=ell)


# --- geodetic to ECEF
def add_ecef(tags, text, lat, lon, h, ell, out="X"):
    x, y, z = ecef(lat, lon, h, ell)
    q(tags, text, "geo_geodetic_to_ecef", dict(lat=lat, lon=lon, h=h, ellipsoid=ell), out, dict(X=x, Y=y, Z=z)[out])


add_ecef("pair bare", "Convert geodetic 35.6762, 139.6503, 40 m to geocentric XYZ on WGS84", 35.6762, 139.6503, 40, "WGS84")
add_ecef("wording", "ECEF X for latitude 48.2082, longitude 16.3738, height 171 m, WGS84", 48.2082, 16.3738, 171, "WGS84")
add_ecef("synonym", "What are the Earth-centred Earth-fixed coordinates of lat -22.9068 lon -43.1729 altitude 11 m (WGS84)?", -22.9068, -43.1729, 11, "WGS84", "Z")
add_ecef("bare", "geodetic to ECEF for (59.3293, 18.0686, 28 m) on GRS80", 59.3293, 18.0686, 28, "GRS80", "Y")
add_ecef("marks wording", "I have a GNSS point at 45.4642 N, 9.19 E, ellipsoidal height 122 m. What is its Cartesian X Y Z in WGS84?", 45.4642, 9.19, 122, "WGS84")
add_ecef("plain", "lat=1.3521 lon=103.8198 h=15m convert to ECEF WGS84", 1.3521, 103.8198, 15, "WGS84")
add_ecef("synonym wording", "Geocentric Cartesian coordinates for a point at latitude -41.2865, longitude 174.7762 and elevation 20 m on the GRS80 ellipsoid", -41.2865, 174.7762, 20, "GRS80", "Z")
add_ecef("bare", "XYZ from lat/long: 64.1466, -21.9426, height 60 m, WGS84", 64.1466, -21.9426, 60, "WGS84")
add_ecef("plain", "ECEF of lat 45.07 lon 7.69 h 239 m on WGS84", 45.07, 7.69, 239, "WGS84", "Y")

# --- ECEF to geodetic
def add_ecef_inv(tags, text, x, y, z, ell, out="lat"):
    lat, lon, h = ecef_inv(x, y, z, ell)
    q(tags, text, "geo_ecef_to_geodetic", dict(X=x, Y=y, Z=z, ellipsoid=ell), out, dict(lat=lat, lon=lon, h=h)[out])


add_ecef_inv("plain", "Convert ECEF X = 3978000 m, Y = -12000 m, Z = 4968000 m to geodetic latitude, longitude and height (WGS84)", 3978000, -12000, 4968000, "WGS84")
add_ecef_inv("bare pair", "geocentric to geodetic: 1334000, -4654000, 4138000 m, GRS80", 1334000, -4654000, 4138000, "GRS80", "lon")
add_ecef_inv("bare wording", "What latitude does the ECEF point (-2430000 m, 4700000 m, 3545000 m) have on WGS84?", -2430000, 4700000, 3545000, "WGS84")
add_ecef_inv("wording", "Latitude, longitude and ellipsoidal height for X 4510000 m Y 690000 m Z 4490000 m on WGS84", 4510000, 690000, 4490000, "WGS84", "h")
add_ecef_inv("pair", "ECEF to lat/lon/height: X=-4460000 m, Y=2680000 m, Z=-3670000 m, WGS84", -4460000, 2680000, -3670000, "WGS84", "lon")
add_ecef_inv("pair", "Cartesian to geodetic on GRS80 for x = 6378137 m, y = 0 m, z = 0 m", 6378137, 0, 0, "GRS80", "h")
add_ecef_inv("bare wording", "My receiver reports XYZ 3912000 m, 300000 m, 5013000 m (WGS84). What are the lat, long and height?", 3912000, 300000, 5013000, "WGS84")

# --- geodetic to ENU
def add_enu(tags, text, o, p, ell, out="e"):
    e, n, u = enu(*o, *p, ell)
    vals = dict(e=e, n=n, u=u, slant_range=math.sqrt(e * e + n * n + u * u))
    q(tags, text, "geo_geodetic_to_enu", dict(lat0=o[0], lon0=o[1], h0=o[2], lat=p[0], lon=p[1], h=p[2], ellipsoid=ell), out, vals[out])


add_enu("synonym", "ENU of a target at lat 51.5, lon -0.12, h 100 m seen from origin lat 51.47, lon -0.45, h 25 m, WGS84", (51.47, -0.45, 25), (51.5, -0.12, 100), "WGS84")
add_enu("bare", "Local east north up coordinates of 40.758, -73.9855, 50 m relative to a reference station at 40.7128, -74.006, 10 m on WGS84", (40.7128, -74.006, 10), (40.758, -73.9855, 50), "WGS84", "n")
add_enu("pair", "Geodetic to ENU: point lat = 34.05, lon = -118.25, h = 90 m; reference lat0 = 34.0, lon0 = -118.4, h0 = 30 m; GRS80", (34.0, -118.4, 30), (34.05, -118.25, 90), "GRS80")
add_enu("wording synonym", "How far east of the base at latitude 47.37, longitude 8.54, height 408 m is the rover at latitude 47.38, longitude 8.56, height 420 m? WGS84", (47.37, 8.54, 408), (47.38, 8.56, 420), "WGS84")
add_enu("plain", "east, north, up offsets from lat0 = -37.81, lon0 = 144.96, h0 = 31 m to lat = -37.82, lon = 144.98, h = 12 m (WGS84)", (-37.81, 144.96, 31), (-37.82, 144.98, 12), "WGS84", "u")
add_enu("bare pair", "Convert geodetic (55.68, 12.57, 14 m) to ENU about the origin (55.6, 12.65, 5 m), WGS84", (55.6, 12.65, 5), (55.68, 12.57, 14), "WGS84", "n")
add_enu("synonym", "Topocentric ENU for target lat 45.5 lon -73.6 h 200 m, observer lat 45.45 lon -73.7 h 50 m, GRS80", (45.45, -73.7, 50), (45.5, -73.6, 200), "GRS80")

# --- ENU to geodetic
def add_enu_inv(tags, text, o, p, ell, out="lat"):
    lat, lon, h = enu_inv(*o, *p, ell)
    q(tags, text, "geo_enu_to_geodetic", dict(lat0=o[0], lon0=o[1], h0=o[2], e=p[0], n=p[1], u=p[2], ellipsoid=ell), out, dict(lat=lat, lon=lon, h=h)[out])


add_enu_inv("pair", "ENU to geodetic: e = 1500 m, n = -2300 m, u = 45 m, origin lat0 = 39.74, lon0 = -104.99, h0 = 1609 m, WGS84", (39.74, -104.99, 1609), (1500, -2300, 45), "WGS84")
add_enu_inv("bare pair", "Convert local ENU (250 m, 400 m, -10 m) to latitude and longitude with origin 52.37, 4.9, 2 m on WGS84", (52.37, 4.9, 2), (250, 400, -10), "WGS84", "lon")
add_enu_inv("synonym wording", "A drone is 800 m east, 1200 m north and 120 m up from the launch point at lat 43.77, lon 11.25, h 50 m. What are its latitude, longitude and height? WGS84", (43.77, 11.25, 50), (800, 1200, 120), "WGS84")
add_enu_inv("wording", "latitude of a point 3 km east and 4 km north of lat0 = 0, lon0 = 0, h0 = 0 m with up 0 m on WGS84", (0, 0, 0), (3000, 4000, 0), "WGS84")
add_enu_inv("plain", "geodetic coordinates for east 10 km, north -5 km, up 1 km from origin latitude -33.45, longitude -70.66, height 570 m, GRS80", (-33.45, -70.66, 570), (10000, -5000, 1000), "GRS80", "h")
add_enu_inv("wording", "Where is the point east = -600 m, north = 900 m, up = 30 m relative to lat0 = 60.17, lon0 = 24.94, h0 = 15 m on WGS84?", (60.17, 24.94, 15), (-600, 900, 30), "WGS84", "lon")
add_enu_inv("bare synonym", "From local tangent plane coordinates E 2000 m, N 1000 m, U 50 m at reference 48.14, 11.58, 519 m, find lat lon height (WGS84)", (48.14, 11.58, 519), (2000, 1000, 50), "WGS84")

# --- look angles
def add_look(tags, text, o, p, ell, out="azimuth"):
    az, el, r = look(*o, *p, ell)
    q(tags, text, "geo_look_angles", dict(lat0=o[0], lon0=o[1], h0=o[2], lat=p[0], lon=p[1], h=p[2], ellipsoid=ell), out, dict(azimuth=az, elevation=el, slant_range=r)[out])


add_look("synonym", "Azimuth and elevation to a geostationary satellite at lat 0, lon 19.2, h 35786 km from an observer at lat 50.08, lon 14.42, h 235 m, WGS84", (50.08, 14.42, 235), (0, 19.2, 35786000), "WGS84", "elevation")
add_look("plain", "Look angles from station lat0 = 37.42, lon0 = -122.08, h0 = 30 m to aircraft lat = 37.62, lon = -122.38, h = 3000 m on WGS84", (37.42, -122.08, 30), (37.62, -122.38, 3000), "WGS84")
add_look("bare wording", "What elevation angle do I see the summit at 27.9881, 86.925, 8849 m from 27.7, 86.7, 2800 m? WGS84", (27.7, 86.7, 2800), (27.9881, 86.925, 8849), "WGS84", "elevation")
add_look("bare", "slant range and azimuth from 46.0, 7.7, 1600 m to 45.83, 6.86, 4808 m on GRS80", (46.0, 7.7, 1600), (45.83, 6.86, 4808), "GRS80", "slant_range")
add_look("synonym", "From an antenna at latitude -35.4, longitude 149.0, height 700 m, what is the bearing and elevation to a balloon at latitude -35.2, longitude 149.3, height 25000 m? WGS84", (-35.4, 149.0, 700), (-35.2, 149.3, 25000), "WGS84")
add_look("synonym", "Pointing angles: observer lat0 55.0 lon0 -3.0 h0 100 m, target lat 55.1 lon -2.9 h 500 m, WGS84", (55.0, -3.0, 100), (55.1, -2.9, 500), "WGS84", "elevation")
add_look("wording", "How far away in a straight line is a target at latitude 21.3, longitude -157.8, height 4000 m from a radar at latitude 21.4, longitude -157.9, height 100 m on WGS84?", (21.4, -157.9, 100), (21.3, -157.8, 4000), "WGS84", "slant_range")

# --- auxiliary latitudes
def add_aux(tags, text, lat, ell, out):
    q(tags, text, "geo_auxiliary_latitudes", dict(lat=lat, ellipsoid=ell), out, aux(lat, ell)[out])


add_aux("wording", "Geocentric latitude for a geodetic latitude of 38.5 on WGS84", 38.5, "WGS84", "geocentric")
add_aux("wording", "What's the reduced (parametric) latitude of 61.2 degrees on GRS80?", 61.2, "GRS80", "reduced")
add_aux("wording", "authalic latitude of lat 23.44, WGS84", 23.44, "WGS84", "authalic")
add_aux("pair", "Convert geodetic latitude 72 to conformal latitude (WGS84)", 72.0, "WGS84", "conformal")
add_aux("synonym", "rectifying latitude for phi = 33.3 on GRS80", 33.3, "GRS80", "rectifying")
add_aux("plain", "auxiliary latitudes at 10.5 degrees on WGS84", 10.5, "WGS84", "geocentric")
add_aux("marks", "Auxiliary latitudes of 45°30' latitude on WGS84", 45.5, "WGS84", "geocentric")

# --- UTM zone
def add_utm(tags, text, lat, lon):
    q(tags, text, "geo_utm_zone", dict(lat=lat, lon=lon), "zone", float(utm(lat, lon)))


add_utm("bare", "Which UTM zone is Reykjavik, 64.1466, -21.9426, in?", 64.1466, -21.9426)
add_utm("wording", "UTM zone for latitude -33.9249, longitude 18.4241", -33.9249, 18.4241)
add_utm("wording", "What UTM zone and latitude band contain lat 61.0, lon 4.5?", 61.0, 4.5)
add_utm("marks", "utm zone of 78.22 N 15.65 E", 78.22, 15.65)
add_utm("wording", "central meridian of the UTM zone at lon 121.47, lat 31.23", 31.23, 121.47)
add_utm("bare", "What is the UTM zone number for a point at 35.0, 135.0?", 35.0, 135.0)
add_utm("plain", "Find the UTM zone: lat = -1.29, lon = 36.82", -1.29, 36.82)

# --- geodesic destination
def add_dest(tags, text, lat1, lon1, azi, s, ell, out="lat2"):
    lat2, lon2, azi2 = geod_direct(lat1, lon1, azi, s, ell)
    q(tags, text, "geo_geodesic_destination", dict(lat1=lat1, lon1=lon1, azimuth=azi, distance=s, ellipsoid=ell), out, dict(lat2=lat2, lon2=lon2, azimuth2=azi2)[out])


add_dest("bare synonym", "Start at 40.6413, -73.7781, head 51 degrees for 5500 km on WGS84. Where do I end up?", 40.6413, -73.7781, 51, 5500 * KM, "WGS84")
add_dest("synonym", "Destination point from lat 51.47, lon -0.45 on a heading of 120 for 850 km (WGS84)", 51.47, -0.45, 120, 850 * KM, "WGS84", "lon2")
add_dest("plain", "direct geodesic: lat1 = 10, lon1 = -60, azimuth 200, distance 3000 km, GRS80", 10, -60, 200, 3000 * KM, "GRS80")
add_dest("synonym", "If I travel 250 km from latitude 60.0, longitude 5.0 on an initial bearing of 270, what latitude do I reach? WGS84", 60.0, 5.0, 270, 250 * KM, "WGS84")
add_dest("bare", "Geodesic forward problem: from (-34.6, -58.4) azimuth 90 distance 1000 km on WGS84", -34.6, -58.4, 90, 1000 * KM, "WGS84", "lon2")
add_dest("wording", "lat2 for lat1 = 35, lon1 = 135, azimuth = 30, distance = 500 mi on WGS84", 35, 135, 30, 500 * MI, "WGS84")
add_dest("synonym", "Where is the point 12 km away from lat 47.0 lon 8.0 at course 315 degrees on WGS84?", 47.0, 8.0, 315, 12 * KM, "WGS84")
add_dest("synonym", "Go 2000 m on azimuth 10 from latitude 89.0, longitude 0 on WGS84: arrival latitude?", 89.0, 0, 10, 2000, "WGS84")

# --- geodesic midpoint
def add_mid(tags, text, a, b, ell, out="lat_mid"):
    lat, lon, s = midpoint(*a, *b, ell)
    q(tags, text, "geo_geodesic_midpoint", dict(lat1=a[0], lon1=a[1], lat2=b[0], lon2=b[1], ellipsoid=ell), out, dict(lat_mid=lat, lon_mid=lon, distance=s)[out])


add_mid("wording bare", "Halfway point between Paris 48.8566, 2.3522 and Rome 41.9028, 12.4964 on WGS84", (48.8566, 2.3522), (41.9028, 12.4964), "WGS84")
add_mid("plain", "midpoint of the geodesic from lat1 = -31.95, lon1 = 115.86 to lat2 = -27.47, lon2 = 153.03 on GRS80", (-31.95, 115.86), (-27.47, 153.03), "GRS80", "lon_mid")
add_mid("bare", "geodesic midpoint of (1.35, 103.82) and (13.75, 100.5), WGS84", (1.35, 103.82), (13.75, 100.5), "WGS84")
add_mid("wording", "What is the midpoint of the shortest path between latitude 64.13, longitude -21.9 and latitude 60.17, longitude 24.94 on WGS84?", (64.13, -21.9), (60.17, 24.94), "WGS84")
add_mid("wording", "Middle of the geodesic line joining lat 30 lon 31 and lat 21.4 lon 39.8, WGS84", (30, 31), (21.4, 39.8), "WGS84", "lon_mid")
add_mid("bare", "Midpoint between 55.75 37.62 and 59.94 30.31 on WGS84", (55.75, 37.62), (59.94, 30.31), "WGS84")
add_mid("wording", "the halfway point on the geodesic from latitude 19.43, longitude -99.13 to latitude 4.71, longitude -74.07 (GRS80)", (19.43, -99.13), (4.71, -74.07), "GRS80")

# --- polygon area
def add_poly(tags, text, lats, lons, ell, out="area"):
    area, per = polygon(lats, lons, ell)
    q(tags, text, "geo_geodesic_polygon_area", dict(lats=lats, lons=lons, ellipsoid=ell), out, dict(area=area, perimeter=per)[out])


add_poly("plain", "Geodesic area of the polygon lats = [40, 40, 41, 41], lons = [-100, -99, -99, -100] on WGS84", [40, 40, 41, 41], [-100, -99, -99, -100], "WGS84")
add_poly("synonym", "What is the area of a triangle with latitudes 0, 0, 10 and longitudes 0, 10, 0 on WGS84?", [0, 0, 10], [0, 10, 0], "WGS84")
add_poly("plain", "Area and perimeter of polygon with vertices at latitudes [50, 51, 51, 50] and longitudes [3, 3, 5, 5], GRS80", [50, 51, 51, 50], [3, 3, 5, 5], "GRS80", "perimeter")
add_poly("wording", "How many square kilometres is the quadrilateral lats [-10, -10, -12, -12] lons [130, 133, 133, 130] on WGS84?", [-10, -10, -12, -12], [130, 133, 133, 130], "WGS84")
add_poly("wording", "perimeter of the polygon lats=[60, 61, 60.5] lons=[10, 10, 12] WGS84", [60, 61, 60.5], [10, 10, 12], "WGS84", "perimeter")
add_poly("wording", "Ellipsoidal area enclosed by lat [35, 36, 36, 35], lon [139, 139, 140, 140] on WGS84", [35, 36, 36, 35], [139, 139, 140, 140], "WGS84")

# --- radii of curvature
def add_radii(tags, text, lat, ell, out):
    m, n, r = radii(lat, ell)
    q(tags, text, "geo_radii_of_curvature", dict(lat=lat, ellipsoid=ell), out, dict(M=m, N=n, R_gauss=r)[out])


add_radii("wording", "Meridional radius of curvature at latitude 52 on WGS84", 52, "WGS84", "M")
add_radii("wording", "prime vertical radius N at 33.5 degrees on GRS80", 33.5, "GRS80", "N")
add_radii("plain", "radii of curvature for lat = 70, WGS84", 70, "WGS84", "M")
add_radii("wording", "Gaussian mean radius at latitude -15 on WGS84", -15, "WGS84", "R_gauss")
add_radii("wording", "What is the radius of curvature in the prime vertical at latitude 45.5 on WGS84?", 45.5, "WGS84", "N")
add_radii("wording", "M and N of the ellipsoid at 0 degrees latitude, GRS80", 0, "GRS80", "M")

# --- parallel arc
def add_par(tags, text, lat, lon1, lon2, ell, out="distance"):
    a, f, e2 = ellipsoid_constants(ell)
    s, _ = rhumb_inverse(lat, lon1, lat, lon2, ell)
    n = radii(lat, ell)[1]
    q(tags, text, "geo_parallel_arc", dict(lat=lat, lon1=lon1, lon2=lon2, ellipsoid=ell), out,
      dict(distance=s, radius=n * math.cos(math.radians(lat)))[out])


add_par("range", "Distance along the parallel at latitude 45 from lon 5 to lon 25 on WGS84", 45, 5, 25, "WGS84")
add_par("range", "Arc length along latitude 60 between longitudes -10 and 20, GRS80", 60, -10, 20, "GRS80")
add_par("wording range", "How long is the parallel at lat 30 from longitude 100 to longitude 120 on WGS84?", 30, 100, 120, "WGS84")
add_par("plain", "parallel arc: lat = -40, lon1 = 170, lon2 = 175, WGS84", -40, 170, 175, "WGS84")
add_par("wording", "east-west distance along latitude 51.5 between lon1 = -2 and lon2 = 1 on WGS84", 51.5, -2, 1, "WGS84")
add_par("range", "Distance along the parallel 49 from -123 to -95 longitude on WGS84", 49, -123, -95, "WGS84")
add_par("wording", "radius of the parallel at latitude 66.5, lon1 0, lon2 90, WGS84", 66.5, 0, 90, "WGS84", "radius")

# --- meridian arc
def add_mer(tags, text, lat1, lat2, ell):
    s = geod_inverse(lat1, 0, lat2, 0, ell)[2]
    q(tags, text, "geo_meridian_arc", dict(lat1=lat1, lat2=lat2, ellipsoid=ell), "distance", s)


add_mer("range", "Meridian arc length between latitudes 48.5 and 52.25 on WGS84", 48.5, 52.25, "WGS84")
add_mer("range", "Meridian distance from the equator to 45 degrees latitude on GRS80", 0, 45, "GRS80")
add_mer("wording range", "How far is it north-south along a meridian from lat 10 to lat 20 on WGS84?", 10, 20, "WGS84")
add_mer("plain", "meridian arc: lat1 = -30, lat2 = 15, WGS84", -30, 15, "WGS84")
add_mer("range", "length of the meridian arc from latitude 0 to latitude 90 on GRS80", 0, 90, "GRS80")
add_mer("marks range", "Distance along the meridian between 40.5 N and 41.5 N on WGS84", 40.5, 41.5, "WGS84")
add_mer("range", "meridional arc from lat1 35 to lat2 36 on WGS84", 35, 36, "WGS84")

# --- graticule cell area
def add_cell(tags, text, lat1, lat2, lon1, lon2, ell):
    area, _ = polygon([lat1, lat1, lat2, lat2], [lon1, lon2, lon2, lon1], ell, rhumb=True) if lon2 - lon1 < 360 else (None, None)
    if area is None:
        a, f, e2 = ellipsoid_constants(ell)
        e = math.sqrt(e2)
        qf = lambda p: (1 - e2) * (math.sin(p) / (1 - e2 * math.sin(p) ** 2) + math.atanh(e * math.sin(p)) / e)
        area = a * a / 2 * abs(qf(math.radians(lat2)) - qf(math.radians(lat1))) * math.radians(lon2 - lon1)
    q(tags, text, "geo_graticule_cell_area", dict(lat1=lat1, lat2=lat2, lon1=lon1, lon2=lon2, ellipsoid=ell), "area", area)


add_cell("range", "Area of a 1 by 1 degree cell between latitudes 45 and 46 and longitudes 10 and 11 on WGS84", 45, 46, 10, 11, "WGS84")
add_cell("plain", "graticule cell area: lat1 = 60, lat2 = 61, lon1 = 0, lon2 = 2, GRS80", 60, 61, 0, 2, "GRS80")
add_cell("range", "What is the area of the lat/lon box lat 0 to 5, lon 0 to 5 on WGS84?", 0, 5, 0, 5, "WGS84")
add_cell("range", "area of the quadrangle bounded by latitudes -20 and -10 and longitudes 130 and 140 on WGS84", -20, -10, 130, 140, "WGS84")
add_cell("range wording", "How many square kilometres in the grid cell from latitude 30 to 30.5 and longitude -90 to -89.5 on WGS84?", 30, 30.5, -90, -89.5, "WGS84")
add_cell("plain", "Cell area on WGS84 for lat1 70, lat2 80, lon1 -180, lon2 180", 70, 80, -180, 180, "WGS84")

# --- rhumb inverse
def add_rinv(tags, text, lat1, lon1, lat2, lon2, ell, out="distance"):
    s, b = rhumb_inverse(lat1, lon1, lat2, lon2, ell)
    q(tags, text, "geo_rhumb_line_inverse", dict(lat1=lat1, lon1=lon1, lat2=lat2, lon2=lon2, ellipsoid=ell), out, dict(distance=s, bearing=b)[out])


add_rinv("plain", "Rhumb line distance and bearing from lat1 = 40, lon1 = -74 to lat2 = 51.5, lon2 = 0 on WGS84", 40, -74, 51.5, 0, "WGS84")
add_rinv("bare", "Loxodrome distance between 33.94, -118.41 and 21.32, -157.92, WGS84", 33.94, -118.41, 21.32, -157.92, "WGS84")
add_rinv("wording", "Constant-bearing course from latitude 36.9 longitude -76.3 to latitude 32.3 longitude -64.8 on WGS84: what bearing?", 36.9, -76.3, 32.3, -64.8, "WGS84", "bearing")
add_rinv("bare", "What is the rhumb line bearing from (50.0, -1.0) to (49.0, 2.0) on GRS80?", 50.0, -1.0, 49.0, 2.0, "GRS80", "bearing")
add_rinv("wording", "mercator sailing distance from lat 10 lon 50 to lat 20 lon 60 on WGS84", 10, 50, 20, 60, "WGS84")
add_rinv("pair", "rhumb line inverse: lat1 = -33, lon1 = 18, lat2 = -34, lon2 = 25 (WGS84)", -33, 18, -34, 25, "WGS84")
add_rinv("bare wording", "How far is it on a rhumb line from 1.0, 104.0 to 22.3, 114.2 on WGS84?", 1.0, 104.0, 22.3, 114.2, "WGS84")

# --- rhumb destination
def add_rdst(tags, text, lat1, lon1, b, s, ell, out="lat2"):
    lat2, lon2 = rhumb_direct(lat1, lon1, b, s, ell)
    q(tags, text, "geo_rhumb_line_destination", dict(lat1=lat1, lon1=lon1, bearing=b, distance=s, ellipsoid=ell), out, dict(lat2=lat2, lon2=lon2)[out])


add_rdst("pair", "Rhumb line destination from lat 45, lon -60 on bearing 60 for 800 km, WGS84", 45, -60, 60, 800 * KM, "WGS84")
add_rdst("bare synonym", "Sailing a constant course of 225 degrees for 300 km from 50.8, -1.1, where do I arrive? WGS84", 50.8, -1.1, 225, 300 * KM, "WGS84", "lon2")
add_rdst("pair", "loxodrome: start lat1 = 20, lon1 = -150, bearing 90, distance 1000 km on GRS80", 20, -150, 90, 1000 * KM, "GRS80", "lon2")
add_rdst("synonym", "Where does a ship end up after steaming 500 km on rhumb line course 10 from latitude 60, longitude 5 on WGS84?", 60, 5, 10, 500 * KM, "WGS84")
add_rdst("bare", "Destination on a rhumb line from 0, 0 bearing 45 distance 100 km, WGS84", 0, 0, 45, 100 * KM, "WGS84")
add_rdst("plain", "rhumb destination: lat1 = -10, lon1 = 140, bearing = 180, distance = 222 km, WGS84", -10, 140, 180, 222 * KM, "WGS84")
add_rdst("synonym", "What latitude is reached travelling 1200 km along a loxodrome with heading 30 from latitude 35, longitude 20 on WGS84?", 35, 20, 30, 1200 * KM, "WGS84")

# --- map scale: ground distance
def add_ground(tags, text, d, scale):
    q(tags, text, "geo_map_scale_ground_distance", dict(map_distance=d, scale=scale), "ground_distance", d * scale)


add_ground("ratio", "On a 1:25000 map, 6.4 cm is how far on the ground?", 6.4 * CM, 25000)
add_ground("ratio wording", "Ground distance for 12 cm on a 1:250000 map", 12 * CM, 250000)
add_ground("ratio wording", "A map at scale 1 to 50000 shows two towns 7.3 cm apart. What is the real distance?", 7.3 * CM, 50000)
add_ground("plain", "map distance 2.5 in, scale 63360, ground distance?", 2.5 * IN, 63360)
add_ground("synonym", "real-world distance for a map measurement of 15 mm at a representative fraction of 10000", 15 * MM, 10000)
add_ground("ratio", "How far apart on the ground are two points 4 cm apart on a map with scale 1:100000?", 4 * CM, 100000)
add_ground("plain", "ground distance: map_distance = 9 cm, scale = 24000", 9 * CM, 24000)

# --- map scale from distances
def add_scale(tags, text, d, g):
    q(tags, text, "geo_map_scale_from_distances", dict(map_distance=d, ground_distance=g), "scale", g / d)


add_scale("synonym pair", "What is the scale of a map on which 4 cm represents 1 km?", 4 * CM, 1 * KM)
add_scale("synonym", "If 5 cm on the map equals 10 km on the ground, what is the representative fraction?", 5 * CM, 10 * KM)
add_scale("plain", "map scale for map distance 3.2 cm and ground distance 800 m", 3.2 * CM, 800)
add_scale("synonym", "A 10 km road measures 20 cm on the map; what is the scale?", 20 * CM, 10 * KM)
add_scale("synonym", "representative fraction from a map distance of 1 in and a ground distance of 1 mi", 1 * IN, 1 * MI)
add_scale("synonym", "Find the scale: 6 cm on paper corresponds to 3 km in reality", 6 * CM, 3 * KM)
add_scale("synonym", "scale of a map where 2 mm measures 100 m on the ground", 2 * MM, 100)

# --- MGRS
def add_mgrs(tags, text, lat, lon):
    q(tags, text, "geo_mgrs_encode", dict(lat=lat, lon=lon), "mgrs", mgrs(lat, lon))


add_mgrs("wording", "MGRS grid reference for latitude 34.0522, longitude -118.2437", 34.0522, -118.2437)
add_mgrs("bare", "Convert 51.5007, -0.1246 to MGRS", 51.5007, -0.1246)
add_mgrs("wording synonym", "military grid reference of lat 35.6586, lon 139.7454", 35.6586, 139.7454)
add_mgrs("bare", "What is the MGRS coordinate of -33.8568, 151.2153?", -33.8568, 151.2153)
add_mgrs("plain", "MGRS for lat = 64.1466, lon = -21.9426", 64.1466, -21.9426)
add_mgrs("wording", "Give me the 1 m MGRS reference for latitude 1.2834 and longitude 103.8607", 1.2834, 103.8607)
add_mgrs("marks", "mgrs of 40.4319 N, 3.6883 W", 40.4319, -3.6883)

# --- geohash encode
def add_gh(tags, text, lat, lon, n):
    q(tags, text, "geo_geohash_encode", dict(lat=lat, lon=lon, precision=n), "geohash", geohash(lat, lon, n))


add_gh("wording", "Geohash for latitude 37.8199, longitude -122.4783 at precision 8", 37.8199, -122.4783, 8)
add_gh("bare", "Encode 52.5163, 13.3777 as a 9-character geohash", 52.5163, 13.3777, 9)
add_gh("plain", "geohash of lat 40.6892 lon -74.0445, precision 7", 40.6892, -74.0445, 7)
add_gh("bare", "What is the 6-character geohash for -22.9519, -43.2105?", -22.9519, -43.2105, 6)
add_gh("plain", "geohash precision 10 for lat = 27.1751, lon = 78.0421", 27.1751, 78.0421, 10)
add_gh("bare", "Compute the geohash of the point (48.1374, 11.5755) with 5 characters", 48.1374, 11.5755, 5)
add_gh("wording", "geohash at latitude -33.8568 longitude 151.2153 with precision 12", -33.8568, 151.2153, 12)

# --- geohash decode
def add_ghd(tags, text, h, out="lat_center"):
    lat, lon = geohash_centre(h)
    q(tags, text, "geo_geohash_decode", dict(geohash=h), out, dict(lat_center=lat, lon_center=lon)[out])


add_ghd("ratio", "Decode the geohash 9q8yyk8yt", "9q8yyk8yt")
add_ghd("ratio synonym", "What point does geohash dr5ru7 represent?", "dr5ru7", "lon_center")
add_ghd("ratio wording", "centre of geohash cell u33dc0cpp", "u33dc0cpp")
add_ghd("ratio", "geohash = gcpvj0duq, decode it", "gcpvj0duq", "lon_center")
add_ghd("ratio", "latitude and longitude of geohash 6gkzwgjzn", "6gkzwgjzn")
add_ghd("ratio", "decode geohash: 75cm9tfq", "75cm9tfq", "lon_center")
add_ghd("ratio wording", "Where is geohash s00twy01m?", "s00twy01m")

# --- DMS to decimal
def add_dms(tags, text, d, m, s, hemi):
    q(tags, text, "geo_dms_to_decimal", dict(degrees=d, minutes=m, seconds=s, hemisphere=hemi), "decimal", dms(d, m, s, hemi))


add_dms("pair bare marks", "DMS to decimal: 37 48 48.6 S", 37, 48, 48.6, "S")
add_dms("marks", "Convert 48°51'24\"N to decimal degrees", 48, 51, 24, "N")
add_dms("plain", "What is 118 degrees 14 minutes 37 seconds W in decimal?", 118, 14, 37, "W")
add_dms("plain", "decimal degrees of 2 deg 20 min 55.2 sec E", 2, 20, 55.2, "E")
add_dms("bare marks", "Convert 12 30 00 N to decimal degrees", 12, 30, 0, "N")
add_dms("plain", "degrees = 73, minutes = 59, seconds = 8.5, hemisphere = W, decimal?", 73, 59, 8.5, "W")
add_dms("marks", "How many decimal degrees is 45° 30' 15\" S?", 45, 30, 15, "S")
add_dms("plain", "Convert 0 degrees 45 minutes 36 seconds S to decimal", 0, 45, 36, "S")

# --- decimal to DMS
def add_todms(tags, text, x, axis, out):
    d, m, s = to_dms(x)
    hemi = ("N" if x >= 0 else "S") if axis == "latitude" else ("E" if x >= 0 else "W")
    q(tags, text, "geo_decimal_to_dms", dict(decimal=x, axis=axis), out, dict(degrees=float(d), minutes=float(m), seconds=s, hemisphere=hemi)[out])


add_todms("pair", "Convert 40.446 latitude to degrees minutes seconds", 40.446, "latitude", "minutes")
add_todms("pair", "Decimal to DMS: -3.7038 longitude", -3.7038, "longitude", "seconds")
add_todms("plain", "What is -71.0589 degrees longitude in DMS?", -71.0589, "longitude", "hemisphere")
add_todms("plain", "Express 35.6762 latitude in degrees, minutes and seconds", 35.6762, "latitude", "seconds")
add_todms("plain", "decimal = 151.2093, axis = longitude, convert to DMS", 151.2093, "longitude", "minutes")
add_todms("wording", "DMS for latitude -0.5", -0.5, "latitude", "hemisphere")
add_todms("wording", "Turn the longitude 139.6917 into deg/min/sec", 139.6917, "longitude", "seconds")

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "typed_questions.json"), "w") as f:
        json.dump(CASES, f, indent=1)
        f.write("\n")
    print(len(CASES), "questions")

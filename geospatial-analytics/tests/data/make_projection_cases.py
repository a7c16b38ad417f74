#!/usr/bin/python3
"""Writes projection_cases.jsonl: seeded random cases of the 22 map projection
capabilities with the values of public reference tools, one JSON object a
line: key, inputs (as the engine reads them), expected outputs, the tolerance
of each output and the command that gave the values.

    /usr/bin/python3 make_projection_cases.py > projection_cases.jsonl

Tools: GeographicLib 2.1 (GeoConvert, TransverseMercatorProj, ConicProj -c,
GeodSolve) and PROJ 9 through pyproj (its projections and get_factors);
Tissot's indicatrix by mpmath (python3-mpmath) at 40 digits. The
web-map tile has no tool of its own: its cases use the tile formula of the
XYZ scheme evaluated here with exact rationals away from tile edges.
"""
import json
import math
import random
import subprocess
from fractions import Fraction

import mpmath as mp
import pyproj

random.seed(20261213)
N = 16  # cases per capability
ELL = {"WGS84": ("6378137", "1/298.257223563"), "GRS80": ("6378137", "1/298.257222101")}
LENGTH = "abs:1e-4"  # metres
ANGLE = "abs:1e-8"   # degrees
LON = "lon:1e-8"     # degrees, compared modulo 360
SCALE = "rel:1e-9"
EXACT = "exact"
out = []


def case(key, inputs, expected, tol, command):
    out.append({"key": key, "inputs": inputs, "expected": expected, "tol": tol, "command": command})


def run(cmd, line):
    r = subprocess.run(cmd, input=line + "\n", capture_output=True, text=True, check=True)
    return [float(v) for v in r.stdout.split()]


def u(a, b, digits=4):
    return round(random.uniform(a, b), digits)


def ell():
    return random.choice(["WGS84", "GRS80"])


def proj(definition):
    return pyproj.Proj(definition, preserve_units=True)


# Web Mercator, forward and inverse (EPSG:3857).
wm = proj("+proj=webmerc +datum=WGS84")
for _ in range(N):
    lat, lon = u(-85, 85), u(-180, 180)
    x, y = wm(lon, lat)
    case("geo_web_mercator_forward", {"lat": lat, "lon": lon}, {"x": x, "y": y}, {"x": LENGTH, "y": LENGTH},
         "pyproj +proj=webmerc +datum=WGS84")
    x, y = u(-2.0e7, 2.0e7, 2), u(-2.0e7, 2.0e7, 2)
    lon2, lat2 = wm(x, y, inverse=True)
    case("geo_web_mercator_inverse", {"x": f"{x} m", "y": f"{y} m"}, {"lat": lat2, "lon": lon2},
         {"lat": ANGLE, "lon": LON}, "pyproj +proj=webmerc +datum=WGS84, inverse")

# Web-map tiles: floor(2^z (lon + 180)/360) and floor(2^z (1/2 - asinh(tan lat)/(2 pi))).
while sum(c["key"] == "geo_web_map_tile" for c in out) < N:
    lat, lon, z = u(-85, 85), u(-180, 180), random.randint(0, 24)
    fx = (Fraction(lon) + 180) / 360 * 2**z
    fy = (0.5 - math.asinh(math.tan(math.radians(lat))) / (2 * math.pi)) * 2**z
    if min(fx - math.floor(fx), 1 - (fx - math.floor(fx))) < 1e-6 or min(fy % 1, 1 - fy % 1) < 1e-6:
        continue
    tx, ty = math.floor(fx), math.floor(fy)
    quadkey = "".join(str(((tx >> (i - 1)) & 1) + 2 * ((ty >> (i - 1)) & 1)) for i in range(z, 0, -1))
    case("geo_web_map_tile", {"lat": lat, "lon": lon, "zoom": z}, {"tile_x": tx, "tile_y": ty, "quadkey": quadkey},
         {"tile_x": EXACT, "tile_y": EXACT, "quadkey": EXACT}, "XYZ tile formula")

# Mercator, forward with its scale factor and inverse.
for _ in range(N):
    e, lat, lon, lon0, ts = ell(), u(-89, 89), u(-180, 180), u(-180, 180), u(-80, 80)
    p = proj(f"+proj=merc +lon_0={lon0} +lat_ts={ts} +ellps={e}")
    x, y = p(lon, lat)
    k = p.get_factors(lon, lat).parallel_scale
    case("geo_mercator_forward", {"lat": lat, "lon": lon, "lon0": lon0, "lat_ts": ts, "ellipsoid": e},
         {"x": x, "y": y, "k": k}, {"x": LENGTH, "y": LENGTH, "k": "rel:1e-8"},
         f"pyproj +proj=merc +lon_0={lon0} +lat_ts={ts} +ellps={e}")
    xi, yi = u(-1.5e7, 1.5e7, 2), u(-1.5e7, 1.5e7, 2)
    k0 = math.cos(math.radians(ts)) / math.sqrt(1 - pyproj.Geod(ellps=e).es * math.sin(math.radians(ts)) ** 2)
    if abs(yi / (k0 * 6378137)) > 5.5 or abs(xi / (k0 * 6378137)) > math.pi:
        continue
    lon2, lat2 = p(xi, yi, inverse=True)
    case("geo_mercator_inverse", {"x": f"{xi} m", "y": f"{yi} m", "lon0": lon0, "lat_ts": ts, "ellipsoid": e},
         {"lat": lat2, "lon": lon2}, {"lat": ANGLE, "lon": LON},
         f"pyproj +proj=merc +lon_0={lon0} +lat_ts={ts} +ellps={e}, inverse")

# Transverse Mercator with a latitude of origin: GeographicLib's series, the
# origin's northing subtracted.
for _ in range(N):
    e, lat, lat0, lon0 = ell(), u(-85, 85), u(-80, 80), u(-180, 180)
    lon, k0 = round(lon0 + u(-9.5, 9.5), 4), u(0.9, 1.0, 6)
    fe, fn = u(-1e6, 1e6, 2), u(-1e6, 1e6, 2)
    cmd = ["TransverseMercatorProj", "-l", str(lon0), "-k", str(k0), "-e", *ELL[e], "-p", "10"]
    x, y, gamma, k = run(cmd, f"{lat} {lon}")
    _, y0, _, _ = run(cmd, f"{lat0} {lon0}")
    case("geo_transverse_mercator_forward",
         {"lat": lat, "lon": lon, "lat0": lat0, "lon0": lon0, "k0": k0, "ellipsoid": e, "FE": f"{fe} m", "FN": f"{fn} m"},
         {"x": fe + x, "y": fn + (y - y0), "k": k, "gamma": gamma},
         {"x": LENGTH, "y": LENGTH, "k": SCALE, "gamma": ANGLE}, " ".join(cmd) + " (point, then origin)")

# UTM forward and inverse: GeoConvert on WGS84, TransverseMercatorProj with
# the zone's meridian on GRS80 (GeoConvert knows WGS84 only).
def zone_of(lat, lon):
    lon = (lon + 180) % 360 - 180
    z = int((lon + 180) // 6) + 1
    if 56 <= lat < 64 and 3 <= lon < 12:
        z = 32
    if 72 <= lat <= 84 and 0 <= lon < 42:
        z = 31 if lon < 9 else 33 if lon < 21 else 35 if lon < 33 else 37
    return z


for i in range(N):
    e = "WGS84" if i % 2 == 0 else "GRS80"
    lat, lon = u(-79.5, 83.5), u(-180, 180)
    z = zone_of(lat, lon)
    cm = 6 * z - 183
    cmd = ["TransverseMercatorProj", "-l", str(cm), "-k", "0.9996", "-e", *ELL[e], "-p", "10"]
    x, y, gamma, k = run(cmd, f"{lat} {lon}")
    hemi = "N" if lat >= 0 else "S"
    east, north = 500000 + x, (0 if lat >= 0 else 10000000) + y
    if e == "WGS84":
        g = subprocess.run(["GeoConvert", "-u", "-p", "6", "-z", str(z)], input=f"{lat} {lon}\n", capture_output=True,
                           text=True, check=True).stdout.split()
        east, north = float(g[1]), float(g[2])
    case("geo_utm_forward", {"lat": lat, "lon": lon, "ellipsoid": e},
         {"easting": east, "northing": north, "zone": z, "hemisphere": hemi, "k": k, "gamma": gamma},
         {"easting": LENGTH, "northing": LENGTH, "zone": EXACT, "hemisphere": EXACT, "k": SCALE, "gamma": ANGLE},
         ("GeoConvert -u -p 6 -z %d; " % z if e == "WGS84" else "") + " ".join(cmd))
    # Inverse: a grid point inside the zone's band of eastings.
    z = random.randint(1, 60)
    hemi = random.choice("NS")
    east, north = u(200000, 800000, 3), (u(100000, 9300000, 3) if hemi == "N" else u(1100000, 9999000, 3))
    cmd = ["TransverseMercatorProj", "-r", "-l", str(6 * z - 183), "-k", "0.9996", "-e", *ELL[e], "-p", "12"]
    lat2, lon2, _, _ = run(cmd, f"{east - 500000} {north - (0 if hemi == 'N' else 10000000)}")
    if e == "WGS84":
        g = subprocess.run(["GeoConvert", "-p", "9"], input=f"{z}{hemi.lower()} {east} {north}\n", capture_output=True,
                           text=True, check=True).stdout.split()
        lat2, lon2 = float(g[0]), float(g[1])
        cmd = ["GeoConvert", "-p", "9"]
    case("geo_utm_inverse", {"easting": f"{east} m", "northing": f"{north} m", "zone": z, "hemisphere": hemi, "ellipsoid": e},
         {"lat": lat2, "lon": lon2}, {"lat": ANGLE, "lon": LON}, " ".join(cmd))

# Lambert conformal conic: ConicProj -c, the origin's northing subtracted.
# Albers: PROJ (ConicProj -a answers otherwise for cones with their apex at
# the south pole), its k from get_factors.
def cone():
    while True:
        sign = random.choice([1, -1])
        lat1, lat2 = sign * u(5, 80), sign * u(5, 80)
        if abs(lat1 - lat2) > 1:
            return lat1, lat2, round(sign * u(0, 60) if random.random() < 0.8 else (lat1 + lat2) / 2, 4)


for _ in range(N):
    e = ell()
    lat1, lat2, lat0 = cone()
    lon0 = u(-180, 180)
    sign = 1 if lat1 > 0 else -1
    fe, fn = u(0, 1e6, 2), u(0, 1e6, 2)
    common = {"lat1": lat1, "lat2": lat2, "lat0": lat0, "lon0": lon0, "ellipsoid": e, "FE": f"{fe} m", "FN": f"{fn} m"}
    cmd = ["ConicProj", "-c", str(lat1), str(lat2), "-l", str(lon0), "-e", *ELL[e], "-p", "10"]
    lat, lon = sign * u(-20, 85), round(lon0 + u(-60, 60), 4)
    x, y, gamma, k = run(cmd, f"{lat} {lon}")
    _, y0, _, _ = run(cmd, f"{lat0} {lon0}")
    case("geo_lambert_conformal_conic_forward", {"lat": lat, "lon": lon, **common},
         {"x": fe + x, "y": fn + y - y0, "k": k, "gamma": gamma}, {"x": LENGTH, "y": LENGTH, "k": SCALE, "gamma": ANGLE},
         " ".join(cmd) + " (point, then origin)")
    lat, lon = sign * u(-20, 85), round(lon0 + u(-60, 60), 4)
    x, y, _, _ = run(cmd, f"{lat} {lon}")
    xr, yr = round(fe + x, 3), round(fn + y - y0, 3)
    rcmd = ["ConicProj", "-r", *cmd[1:]]
    lat2, lon2, _, _ = run(rcmd, f"{xr - fe} {yr - fn + y0}")
    case("geo_lambert_conformal_conic_inverse", {"x": f"{xr} m", "y": f"{yr} m", **common}, {"lat": lat2, "lon": lon2},
         {"lat": ANGLE, "lon": LON}, " ".join(rcmd))

for _ in range(N):
    e = ell()
    lat1, lat2, lat0 = cone()
    lon0 = u(-180, 180)
    sign = 1 if lat1 > 0 else -1
    fe, fn = u(0, 1e6, 2), u(0, 1e6, 2)
    common = {"lat1": lat1, "lat2": lat2, "lat0": lat0, "lon0": lon0, "ellipsoid": e, "FE": f"{fe} m", "FN": f"{fn} m"}
    d = f"+proj=aea +lat_1={lat1} +lat_2={lat2} +lat_0={lat0} +lon_0={lon0} +x_0={fe} +y_0={fn} +ellps={e}"
    p = proj(d)
    lat, lon = sign * u(-20, 85), round(lon0 + u(-60, 60), 4)
    x, y = p(lon, lat)
    k = p.get_factors(lon, lat).parallel_scale
    case("geo_albers_equal_area_forward", {"lat": lat, "lon": lon, **common}, {"x": x, "y": y, "k": k, "h": 1 / k},
         {"x": LENGTH, "y": LENGTH, "k": "rel:1e-8", "h": "rel:1e-8"}, "pyproj " + d)
    lat, lon = sign * u(-20, 85), round(lon0 + u(-60, 60), 4)
    x, y = p(lon, lat)
    xr, yr = round(x, 3), round(y, 3)
    lon2, lat2 = p(xr, yr, inverse=True)
    case("geo_albers_equal_area_inverse", {"x": f"{xr} m", "y": f"{yr} m", **common}, {"lat": lat2, "lon": lon2},
         {"lat": ANGLE, "lon": LON}, "pyproj " + d + ", inverse")

# Lambert azimuthal equal-area (PROJ's oblique ellipsoidal form).
for _ in range(N):
    e, lat0, lon0 = ell(), u(-85, 85), u(-180, 180)
    while True:
        lat, lon = u(-89, 89), u(-180, 180)
        g = pyproj.Geod(a=1, b=1).inv(lon0, lat0, lon, lat)[2]
        if g < 1.9:
            break
    fe, fn = u(0, 5e6, 2), u(0, 5e6, 2)
    d = f"+proj=laea +lat_0={lat0} +lon_0={lon0} +x_0={fe} +y_0={fn} +ellps={e}"
    x, y = proj(d)(lon, lat)
    case("geo_lambert_azimuthal_equal_area_forward",
         {"lat": lat, "lon": lon, "lat0": lat0, "lon0": lon0, "ellipsoid": e, "FE": f"{fe} m", "FN": f"{fn} m"},
         {"x": x, "y": y}, {"x": LENGTH, "y": LENGTH}, "pyproj " + d)

# Polar stereographic with a latitude of true scale (variant B).
for _ in range(N):
    pole = random.choice(["north", "south"])
    s = 1 if pole == "north" else -1
    e, lat, lon, ts, lon0 = ell(), s * u(1, 89.5), u(-180, 180), s * u(30, 89.9), u(-180, 180)
    fe, fn = u(0, 4e6, 2), u(0, 4e6, 2)
    d = f"+proj=stere +lat_0={90 * s} +lat_ts={ts} +lon_0={lon0} +x_0={fe} +y_0={fn} +ellps={e}"
    p = proj(d)
    x, y = p(lon, lat)
    k = p.get_factors(lon, lat).parallel_scale
    case("geo_polar_stereographic_forward",
         {"lat": lat, "lon": lon, "pole": pole, "lat_ts": ts, "lon0": lon0, "ellipsoid": e, "FE": f"{fe} m", "FN": f"{fn} m"},
         {"x": x, "y": y, "k": k}, {"x": LENGTH, "y": LENGTH, "k": "rel:1e-8"}, "pyproj " + d)

# Azimuthal equidistant: the geodesic from the centre by GeodSolve.
for _ in range(N):
    e, lat0, lon0 = ell(), u(-85, 85), u(-180, 180)
    while True:
        lat, lon = u(-89, 89), u(-180, 180)
        if 1e-3 < pyproj.Geod(a=1, b=1).inv(lon0, lat0, lon, lat)[2] < math.radians(145):
            break
    fe, fn = u(-1e6, 1e6, 2), u(-1e6, 1e6, 2)
    cmd = ["GeodSolve", "-i", "-e", *ELL[e], "-p", "10"]
    az1, _, s12 = run(cmd, f"{lat0} {lon0} {lat} {lon}")
    az = az1 % 360
    case("geo_azimuthal_equidistant_forward",
         {"lat": lat, "lon": lon, "lat0": lat0, "lon0": lon0, "ellipsoid": e, "FE": f"{fe} m", "FN": f"{fn} m"},
         {"x": fe + s12 * math.sin(math.radians(az1)), "y": fn + s12 * math.cos(math.radians(az1)), "distance": s12,
          "azimuth": az},
         {"x": LENGTH, "y": LENGTH, "distance": LENGTH, "azimuth": LON}, " ".join(cmd))

# The spherical projections: orthographic, gnomonic, equirectangular,
# cylindrical equal-area and Mollweide.
for _ in range(N):
    R = random.choice([6371000, 6371007, 6378137, 1000])
    lat0, lon0 = u(-90, 90), u(-180, 180)
    while True:
        lat, lon = u(-89.9, 89.9), u(-180, 180)
        c = pyproj.Geod(a=1, b=1).inv(lon0, lat0, lon, lat)[2]
        if c < math.radians(80):
            break
    common = {"lat": lat, "lon": lon, "lat0": lat0, "lon0": lon0, "R": f"{R} m"}
    for name, key in (("ortho", "geo_orthographic_forward"), ("gnom", "geo_gnomonic_forward")):
        d = f"+proj={name} +lat_0={lat0} +lon_0={lon0} +R={R}"
        x, y = proj(d)(lon, lat)
        case(key, common, {"x": x, "y": y}, {"x": LENGTH, "y": LENGTH}, "pyproj " + d)
    ts, lat0e, lon0 = u(-80, 80), u(-90, 90), u(-180, 180)
    lat, lon = u(-89.9, 89.9), u(-180, 180)
    d = f"+proj=eqc +lat_ts={ts} +lat_0={lat0e} +lon_0={lon0} +R={R}"
    x, y = proj(d)(lon, lat)
    case("geo_equirectangular_forward", {"lat": lat, "lon": lon, "lat_ts": ts, "lat0": lat0e, "lon0": lon0, "R": f"{R} m"},
         {"x": x, "y": y}, {"x": LENGTH, "y": LENGTH}, "pyproj " + d)
    d = f"+proj=cea +lat_ts={ts} +lon_0={lon0} +R={R}"
    x, y = proj(d)(lon, lat)
    case("geo_cylindrical_equal_area_forward", {"lat": lat, "lon": lon, "lat_ts": ts, "lon0": lon0, "R": f"{R} m"},
         {"x": x, "y": y}, {"x": LENGTH, "y": LENGTH}, "pyproj " + d)
    d = f"+proj=moll +lon_0={lon0} +R={R}"
    x, y = proj(d)(lon, lat)
    case("geo_mollweide_forward", {"lat": lat, "lon": lon, "lon0": lon0, "R": f"{R} m"},
         {"x": x, "y": y}, {"x": LENGTH, "y": LENGTH}, "pyproj " + d)

# Sinusoidal on the ellipsoid.
for _ in range(N):
    e, lat, lon, lon0 = ell(), u(-89.9, 89.9), u(-180, 180), u(-180, 180)
    d = f"+proj=sinu +lon_0={lon0} +ellps={e}"
    x, y = proj(d)(lon, lat)
    case("geo_sinusoidal_forward", {"lat": lat, "lon": lon, "lon0": lon0, "ellipsoid": e}, {"x": x, "y": y},
         {"x": LENGTH, "y": LENGTH}, "pyproj " + d)

# Tissot's indicatrix on the unit sphere: the projections' forward formulas
# differentiated numerically by mpmath at 40 digits (PROJ's get_factors
# differentiates in doubles, good to about 1e-9 only), then Tissot's
# formulas for h, k, theta', a, b, omega and s.
mp.mp.dps = 40


def mollweide_theta(phi):
    return mp.findroot(lambda t: 2 * t + mp.sin(2 * t) - mp.pi * mp.sin(phi), phi)


FORMS = {
    "mercator": lambda lam, phi: (lam, mp.log(mp.tan(mp.pi / 4 + phi / 2))),
    "equirectangular": lambda lam, phi: (lam, phi),
    "cylindrical_equal_area": lambda lam, phi: (lam, mp.sin(phi)),
    "sinusoidal": lambda lam, phi: (lam * mp.cos(phi), phi),
    "mollweide": lambda lam, phi: (2 * mp.sqrt(2) / mp.pi * lam * mp.cos(mollweide_theta(phi)),
                                   mp.sqrt(2) * mp.sin(mollweide_theta(phi))),
}
for i in range(N * 2):
    name = list(FORMS)[i % 5]
    lat, lon = u(-80, 80), u(-180, 180)
    phi, lam = mp.radians(mp.mpf(str(lat))), mp.radians(mp.mpf(str(lon)))
    f = FORMS[name]
    xl = mp.diff(lambda t: f(t, phi)[0], lam)
    yl = mp.diff(lambda t: f(t, phi)[1], lam)
    xp = mp.diff(lambda t: f(lam, t)[0], phi)
    yp = mp.diff(lambda t: f(lam, t)[1], phi)
    h = mp.hypot(xp, yp)
    k = mp.hypot(xl, yl) / mp.cos(phi)
    st = abs(yp * xl - xp * yl) / (h * k * mp.cos(phi))
    ct = abs(xp * xl + yp * yl) / (h * k * mp.cos(phi))
    ap, bp = mp.sqrt(h * h + k * k + 2 * h * k * st), mp.sqrt(max(h * h + k * k - 2 * h * k * st, 0))
    a, b = (ap + bp) / 2, (ap - bp) / 2
    case("geo_tissot_indicatrix", {"projection": name, "lat": lat, "lon": lon},
         {"h": float(h), "k": float(k), "theta_prime": float(mp.degrees(mp.atan2(st, ct))), "a": float(a), "b": float(b),
          "omega": float(mp.degrees(2 * mp.asin((a - b) / (a + b)))), "s": float(h * k * st)},
         {"h": SCALE, "k": SCALE, "theta_prime": ANGLE, "a": SCALE, "b": SCALE, "omega": ANGLE, "s": SCALE},
         f"mpmath (40 digits): derivatives of the {name} formulas on the unit sphere")

for c in out:
    print(json.dumps(c))

#!/usr/bin/python3
"""Fresh check questions for cartography, coordinate notation, coordinate
systems, ellipsoidal geodesy and map projections, with reference values.

Each question is written the way a person would type it; each expected value
comes from a public tool (GeographicLib's GeodSolve, RhumbSolve, Planimeter,
GeoConvert, CartConvert, TransverseMercatorProj, GeodesicProj; PROJ through
pyproj) or, where no tool computes it, from the textbook formula coded here
(the "source" field says which). Lengths are in metres, areas in square
metres, angles in degrees.

Run with /usr/bin/python3 from this directory:
    /usr/bin/python3 fresh_questions_q1.py > fresh_questions_q1.json
"""
import json
import math
import subprocess

import pyproj
from scipy.integrate import quad

WGS84 = (6378137.0, 1 / 298.257223563)
GRS80 = (6378137.0, 1 / 298.257222101)
NMI, MI, FT, INCH = 1852.0, 1609.344, 0.3048, 0.0254


def tool(args, line):
    out = subprocess.run(args, input=line + "\n", capture_output=True, text=True, check=True).stdout
    return [float(t) if t.lstrip("-").replace(".", "", 1).isdigit() else t for t in out.split()]


def ell_args(ell):
    return ["-e", repr(ell[0]), repr(ell[1])]


# ---- geodesy via GeographicLib tools -------------------------------------------------
def geod_direct(lat1, lon1, azi, s, ell=WGS84):
    lat2, lon2, azi2 = tool(["GeodSolve", "-E", "-p", "12"] + ell_args(ell), f"{lat1} {lon1} {azi} {s}")
    return {"lat2": lat2, "lon2": lon2, "azimuth2": azi2}


def geod_inverse(lat1, lon1, lat2, lon2, ell=WGS84):
    azi1, azi2, s12 = tool(["GeodSolve", "-E", "-i", "-p", "12"] + ell_args(ell), f"{lat1} {lon1} {lat2} {lon2}")
    return azi1, azi2, s12


def geod_midpoint(lat1, lon1, lat2, lon2, ell=WGS84):
    azi1, _, s12 = geod_inverse(lat1, lon1, lat2, lon2, ell)
    d = geod_direct(lat1, lon1, azi1, s12 / 2, ell)
    return {"lat_mid": d["lat2"], "lon_mid": d["lon2"], "distance": s12}


def polygon_area(lats, lons, ell=WGS84):
    text = "\n".join(f"{a} {b}" for a, b in zip(lats, lons))
    _, perim, area = tool(["Planimeter", "-E", "-p", "9"] + ell_args(ell), text)
    return {"area": abs(area), "perimeter": perim}


def rhumb_inverse(lat1, lon1, lat2, lon2, ell=WGS84):
    azi, s12, _ = tool(["RhumbSolve", "-i", "-p", "12"] + ell_args(ell), f"{lat1} {lon1} {lat2} {lon2}")
    return {"distance": s12, "bearing": azi % 360}


def rhumb_direct(lat1, lon1, azi, s, ell=WGS84):
    lat2, lon2, _ = tool(["RhumbSolve", "-p", "12"] + ell_args(ell), f"{lat1} {lon1} {azi} {s}")
    return {"lat2": lat2, "lon2": lon2}


def to_ecef(lat, lon, h, ell=WGS84):
    x, y, z = tool(["CartConvert", "-p", "10"] + ell_args(ell), f"{lat} {lon} {h}")
    return {"X": x, "Y": y, "Z": z}


def from_ecef(x, y, z, ell=WGS84):
    lat, lon, h = tool(["CartConvert", "-r", "-p", "10"] + ell_args(ell), f"{x} {y} {z}")
    return {"lat": lat, "lon": lon, "h": h}


def to_enu(lat0, lon0, h0, lat, lon, h, ell=WGS84):
    e, n, u = tool(["CartConvert", "-p", "10", "-l", str(lat0), str(lon0), str(h0)] + ell_args(ell),
                   f"{lat} {lon} {h}")
    return {"e": e, "n": n, "u": u, "slant_range": math.sqrt(e * e + n * n + u * u)}


def from_enu(lat0, lon0, h0, e, n, u, ell=WGS84):
    lat, lon, h = tool(["CartConvert", "-r", "-p", "10", "-l", str(lat0), str(lon0), str(h0)] + ell_args(ell),
                       f"{e} {n} {u}")
    return {"lat": lat, "lon": lon, "h": h}


def look_angles(lat0, lon0, h0, lat, lon, h, ell=WGS84):
    enu = to_enu(lat0, lon0, h0, lat, lon, h, ell)
    e, n, u = enu["e"], enu["n"], enu["u"]
    return {"azimuth": math.degrees(math.atan2(e, n)) % 360,
            "elevation": math.degrees(math.atan2(u, math.hypot(e, n))),
            "slant_range": enu["slant_range"]}


# ---- ellipsoid formulas (textbook, hand-coded) ----------------------------------------
def e2_of(ell):
    return ell[1] * (2 - ell[1])


def radii(lat, ell=WGS84):
    a, e2 = ell[0], e2_of(ell)
    w = math.sqrt(1 - e2 * math.sin(math.radians(lat)) ** 2)
    m, n = a * (1 - e2) / w ** 3, a / w
    return {"M": m, "N": n, "R_gauss": math.sqrt(m * n)}


def meridian_distance(lat, ell=WGS84):
    val, _ = quad(lambda p: radii(math.degrees(p), ell)["M"], 0, math.radians(lat), epsabs=0, epsrel=2e-14,
                  limit=200)
    return val


def meridian_arc(lat1, lat2, ell=WGS84):
    m1, m2 = meridian_distance(lat1, ell), meridian_distance(lat2, ell)
    return {"distance": abs(m2 - m1), "m1": m1, "m2": m2}


def parallel_arc(lat, lon1, lon2, ell=WGS84):
    r = radii(lat, ell)["N"] * math.cos(math.radians(lat))
    return {"distance": r * math.radians(abs(lon2 - lon1)), "radius": r}


def authalic_q(phi, e):
    s = math.sin(phi)
    return (1 - e * e) * (s / (1 - e * e * s * s) - math.log((1 - e * s) / (1 + e * s)) / (2 * e))


def cell_area(lat1, lat2, lon1, lon2, ell=WGS84):
    a, e = ell[0], math.sqrt(e2_of(ell))
    qd = authalic_q(math.radians(lat2), e) - authalic_q(math.radians(lat1), e)
    area = a * a / 2 * qd * math.radians(abs(lon2 - lon1))
    total = 2 * math.pi * a * a * authalic_q(math.pi / 2, e)
    return {"area": abs(area), "fraction_of_ellipsoid": abs(area) / total}


def aux_latitudes(lat, ell=WGS84):
    f, e2 = ell[1], e2_of(ell)
    e, phi = math.sqrt(e2), math.radians(lat)
    geocentric = math.atan((1 - f) ** 2 * math.tan(phi))
    reduced = math.atan((1 - f) * math.tan(phi))
    s = math.sin(phi)
    conformal = 2 * math.atan(math.tan(math.pi / 4 + phi / 2) * ((1 - e * s) / (1 + e * s)) ** (e / 2)) - math.pi / 2
    authalic = math.asin(authalic_q(phi, e) / authalic_q(math.pi / 2, e))
    rectifying = math.pi / 2 * meridian_distance(lat, ell) / meridian_distance(90, ell)
    return {k: math.degrees(v) for k, v in [("geocentric", geocentric), ("reduced", reduced),
                                             ("conformal", conformal), ("authalic", authalic),
                                             ("rectifying", rectifying)]}


# ---- notation ---------------------------------------------------------------------------
B32 = "0123456789bcdefghjkmnpqrstuvwxyz"


def geohash_encode(lat, lon, precision):
    lat_lo, lat_hi, lon_lo, lon_hi = -90.0, 90.0, -180.0, 180.0
    bits, even, out = [], True, ""
    while len(out) < precision:
        if even:
            mid = (lon_lo + lon_hi) / 2
            bits.append(1 if lon >= mid else 0)
            lon_lo, lon_hi = (mid, lon_hi) if lon >= mid else (lon_lo, mid)
        else:
            mid = (lat_lo + lat_hi) / 2
            bits.append(1 if lat >= mid else 0)
            lat_lo, lat_hi = (mid, lat_hi) if lat >= mid else (lat_lo, mid)
        even = not even
        if len(bits) == 5:
            out += B32[int("".join(map(str, bits)), 2)]
            bits = []
    return {"geohash": out, "lat_center": (lat_lo + lat_hi) / 2, "lon_center": (lon_lo + lon_hi) / 2,
            "lat_error": (lat_hi - lat_lo) / 2, "lon_error": (lon_hi - lon_lo) / 2}


def geohash_decode(gh):
    lat_lo, lat_hi, lon_lo, lon_hi = -90.0, 90.0, -180.0, 180.0
    even = True
    for c in gh:
        v = B32.index(c)
        for k in range(4, -1, -1):
            b = (v >> k) & 1
            if even:
                mid = (lon_lo + lon_hi) / 2
                lon_lo, lon_hi = (mid, lon_hi) if b else (lon_lo, mid)
            else:
                mid = (lat_lo + lat_hi) / 2
                lat_lo, lat_hi = (mid, lat_hi) if b else (lat_lo, mid)
            even = not even
    return {"lat_center": (lat_lo + lat_hi) / 2, "lon_center": (lon_lo + lon_hi) / 2,
            "lat_error": (lat_hi - lat_lo) / 2, "lon_error": (lon_hi - lon_lo) / 2}


def dms_to_decimal(d, m, s, hemi):
    v = d + m / 60 + s / 3600
    v = -v if hemi in "SW" else v
    return {"decimal": v, "radians": math.radians(v)}


def decimal_to_dms(x, axis):
    hemi = ("N" if x >= 0 else "S") if axis == "latitude" else ("E" if x >= 0 else "W")
    a = abs(x)
    d = int(a)
    m = int((a - d) * 60)
    s = (a - d - m / 60) * 3600
    return {"degrees": d, "minutes": m, "seconds": s, "hemisphere": hemi}


def mgrs(lat, lon):
    return {"mgrs": tool(["GeoConvert", "-m", "-p", "0"], f"{lat} {lon}")[0]}


def utm_zone(lat, lon):
    zone_text = tool(["GeoConvert", "-u"], f"{lat} {lon}")[0]
    zone, hemi = int(zone_text[:-1]), zone_text[-1].upper()
    band = "CDEFGHJKLMNPQRSTUVWXX"[min(int((lat + 80) // 8), 20)]
    return {"zone": zone, "band": band, "hemisphere": hemi, "central_meridian": 6.0 * zone - 183}


# ---- projections ------------------------------------------------------------------------
def proj(text):
    return pyproj.Proj(text, preserve_units=True)


def ell_proj(ell):
    return "+ellps=WGS84" if ell is WGS84 else "+ellps=GRS80"


def refine_inverse(p, x, y):
    """PROJ's inverse, polished by Newton steps on its closed-form forward."""
    lon, lat = p(x, y, inverse=True)
    for _ in range(6):
        fx, fy = p(lon, lat)
        dx, dy = x - fx, y - fy
        h = 1e-7
        ax, ay = p(lon + h, lat)
        bx, by = p(lon, lat + h)
        j = [[(ax - fx) / h, (bx - fx) / h], [(ay - fy) / h, (by - fy) / h]]
        det = j[0][0] * j[1][1] - j[0][1] * j[1][0]
        lon += (j[1][1] * dx - j[0][1] * dy) / det
        lat += (-j[1][0] * dx + j[0][0] * dy) / det
    return {"lat": lat, "lon": lon}


def project(text, lat, lon):
    x, y = proj(text)(lon, lat)
    return {"x": x, "y": y}


def web_mercator(lat, lon):
    return project("+proj=merc +a=6378137 +b=6378137 +nadgrids=@null +no_defs", lat, lon)


def web_mercator_inverse(x, y):
    r = 6378137.0
    return {"lat": math.degrees(math.atan(math.sinh(y / r))), "lon": math.degrees(x / r)}


def web_tile(lat, lon, z):
    n = 2 ** z
    tx = int((lon + 180) / 360 * n)
    ty = int((1 - math.asinh(math.tan(math.radians(lat))) / math.pi) / 2 * n)
    qk = "".join(str(((tx >> i) & 1) + 2 * ((ty >> i) & 1)) for i in range(z - 1, -1, -1))
    return {"tile_x": tx, "tile_y": ty, "quadkey": qk}


def mercator(lat, lon, lon0, lat_ts, ell=WGS84):
    r = project(f"+proj=merc +lon_0={lon0} +lat_ts={lat_ts} {ell_proj(ell)}", lat, lon)
    e2 = e2_of(ell)

    def m(p):
        return math.cos(math.radians(p)) / math.sqrt(1 - e2 * math.sin(math.radians(p)) ** 2)

    r["k"] = m(lat_ts) / m(lat)
    return r


def mercator_inverse(x, y, lon0, lat_ts, ell=WGS84):
    return refine_inverse(proj(f"+proj=merc +lon_0={lon0} +lat_ts={lat_ts} {ell_proj(ell)}"), x, y)


def tm(lat, lon, lat0, lon0, k0, ell=WGS84, fe=0.0, fn=0.0):
    base = ["TransverseMercatorProj", "-t", "-p", "9", "-l", str(lon0), "-k", str(k0)] + ell_args(ell)
    x, y, gamma, k = tool(base, f"{lat} {lon}")
    _, y0, _, _ = tool(base, f"{lat0} {lon0}")
    return {"x": x + fe, "y": y - y0 + fn, "k": k, "gamma": gamma}


def utm(lat, lon):
    zone, easting, northing = tool(["GeoConvert", "-u", "-p", "6"], f"{lat} {lon}")
    gamma, k = tool(["GeoConvert", "-c", "-p", "9"], f"{lat} {lon}")
    return {"easting": easting, "northing": northing, "zone": int(zone[:-1]), "hemisphere": zone[-1].upper(),
            "k": k, "gamma": gamma}


def utm_inverse(zone, hemi, e, n):
    lat, lon = tool(["GeoConvert", "-p", "9"], f"{zone}{hemi.lower()} {e} {n}")
    return {"lat": lat, "lon": lon}


def conic_text(kind, lat1, lat2, lat0, lon0, ell, fe, fn):
    return f"+proj={kind} +lat_1={lat1} +lat_2={lat2} +lat_0={lat0} +lon_0={lon0} +x_0={fe} +y_0={fn} {ell_proj(ell)}"


def conic_m(lat, e):
    """Snyder's m: cos(phi) / sqrt(1 - e^2 sin^2 phi)."""
    p = math.radians(lat)
    return math.cos(p) / math.sqrt(1 - e * e * math.sin(p) ** 2)


def conic_t(lat, e):
    """Snyder's t (15-9)."""
    p = math.radians(lat)
    return math.tan(math.pi / 4 - p / 2) / ((1 - e * math.sin(p)) / (1 + e * math.sin(p))) ** (e / 2)


def conic_point(kind, lat, lon, lat1, lat2, lat0, lon0, ell, fe, fn):
    """PROJ's x and y of a conic projection, and the eccentricity for its scale."""
    return project(conic_text(kind, lat1, lat2, lat0, lon0, ell, fe, fn), lat, lon), math.sqrt(e2_of(ell))


def lcc(lat, lon, lat1, lat2, lat0, lon0, ell=WGS84, fe=0.0, fn=0.0):
    r, e = conic_point("lcc", lat, lon, lat1, lat2, lat0, lon0, ell, fe, fn)
    # Scale and convergence from Snyder (15-1 .. 15-4).
    m1, m2, t1, t2 = conic_m(lat1, e), conic_m(lat2, e), conic_t(lat1, e), conic_t(lat2, e)
    n = (math.log(m1) - math.log(m2)) / (math.log(t1) - math.log(t2))
    rho = ell[0] * m1 / (n * t1 ** n) * conic_t(lat, e) ** n
    r["k"] = rho * n / (ell[0] * conic_m(lat, e))
    r["gamma"] = n * (lon - lon0)
    return r


def lcc_inverse(x, y, lat1, lat2, lat0, lon0, ell=WGS84, fe=0.0, fn=0.0):
    return refine_inverse(proj(conic_text("lcc", lat1, lat2, lat0, lon0, ell, fe, fn)), x, y)


def albers(lat, lon, lat1, lat2, lat0, lon0, ell=WGS84, fe=0.0, fn=0.0):
    r, e = conic_point("aea", lat, lon, lat1, lat2, lat0, lon0, ell, fe, fn)
    # Scale along the parallel from Snyder (14-1 .. 14-3); h = 1/k.
    m1, m2 = conic_m(lat1, e), conic_m(lat2, e)
    q1, q2, q = (authalic_q(math.radians(p), e) for p in (lat1, lat2, lat))
    n = (m1 ** 2 - m2 ** 2) / (q2 - q1)
    rho = ell[0] * math.sqrt(m1 ** 2 + n * q1 - n * q) / n
    r["k"] = rho * n / (ell[0] * conic_m(lat, e))
    r["h"] = 1 / r["k"]
    return r


def albers_inverse(x, y, lat1, lat2, lat0, lon0, ell=WGS84, fe=0.0, fn=0.0):
    return refine_inverse(proj(conic_text("aea", lat1, lat2, lat0, lon0, ell, fe, fn)), x, y)


def laea(lat, lon, lat0, lon0, ell=WGS84, fe=0.0, fn=0.0):
    return project(f"+proj=laea +lat_0={lat0} +lon_0={lon0} +x_0={fe} +y_0={fn} {ell_proj(ell)}", lat, lon)


def polar_stereo(lat, lon, pole, lat_ts, lon0, ell=WGS84):
    lat_0 = 90 if pole == "north" else -90
    r = project(f"+proj=stere +lat_0={lat_0} +lat_ts={lat_ts} +lon_0={lon0} {ell_proj(ell)}", lat, lon)
    # Snyder (21-32 .. 21-35) in the hemisphere of the pole.
    e, sg = math.sqrt(e2_of(ell)), (1 if pole == "north" else -1)

    def m(p):
        return conic_m(sg * p, e)

    def t(p):
        return conic_t(sg * p, e)

    if abs(lat_ts) == 90:  # true scale at the pole (21-33)
        rho = 2 * ell[0] * t(lat) / math.sqrt((1 + e) ** (1 + e) * (1 - e) ** (1 - e))
    else:
        rho = ell[0] * m(lat_ts) * t(lat) / t(lat_ts)
    r["k"] = rho / (ell[0] * m(lat))
    return r


def aeqd(lat, lon, lat0, lon0, ell=WGS84):
    x, y, azi, _ = tool(["GeodesicProj", "-z", str(lat0), str(lon0), "-p", "12"] + ell_args(ell), f"{lat} {lon}")
    azi1, _, s12 = geod_inverse(lat0, lon0, lat, lon, ell)
    return {"x": x, "y": y, "distance": s12, "azimuth": azi1 % 360}


def sphere(kind, lat, lon, R, **params):
    extra = " ".join(f"+{k}={v}" for k, v in params.items())
    return project(f"+proj={kind} {extra} +R={R}", lat, lon)


def sinusoidal(lat, lon, lon0, ell=WGS84):
    return project(f"+proj=sinu +lon_0={lon0} {ell_proj(ell)}", lat, lon)


def tissot(projection, lat, lon):
    """Snyder (4-9 .. 4-12) on the unit sphere with the partials of each projection."""
    phi, lam = math.radians(lat), math.radians(lon)
    if projection == "mercator":
        x_phi, y_phi, x_lam, y_lam = 0.0, 1 / math.cos(phi), 1.0, 0.0
    elif projection == "sinusoidal":
        x_phi, y_phi, x_lam, y_lam = -lam * math.sin(phi), 1.0, math.cos(phi), 0.0
    elif projection == "mollweide":
        th = phi
        for _ in range(100):
            th -= (2 * th + math.sin(2 * th) - math.pi * math.sin(phi)) / (2 + 2 * math.cos(2 * th))
        dth = math.pi * math.cos(phi) / (2 + 2 * math.cos(2 * th))
        c = 2 * math.sqrt(2) / math.pi
        x_phi, y_phi = -c * lam * math.sin(th) * dth, math.sqrt(2) * math.cos(th) * dth
        x_lam, y_lam = c * math.cos(th), 0.0
    else:
        raise ValueError(projection)
    h = math.hypot(x_phi, y_phi)
    k = math.hypot(x_lam, y_lam) / math.cos(phi)
    sin_t = (y_phi * x_lam - x_phi * y_lam) / (h * k * math.cos(phi))
    sin_t = min(1.0, abs(sin_t))
    ap = math.sqrt(h * h + k * k + 2 * h * k * sin_t)
    bp = math.sqrt(max(0.0, h * h + k * k - 2 * h * k * sin_t))
    a, b = (ap + bp) / 2, (ap - bp) / 2
    return {"h": h, "k": k, "theta_prime": math.degrees(math.asin(sin_t)), "a": a, "b": b,
            "omega": math.degrees(2 * math.asin((a - b) / (a + b))), "s": h * k * sin_t}


# ---- the questions ----------------------------------------------------------------------
GH_TOOL = "hand: textbook geohash bisection"
Q = []


def add(key, style, q, expected, source):
    Q.append({"key": key, "style": style, "q": q, "expected": expected, "source": source})


def cartography():
    k = "geo_map_scale_ground_distance"
    src = "hand: D = d x S"
    add(k, "terse", "Map scale ground distance: map_distance = 6.5 cm, scale = 24000", {"ground_distance": 0.065 * 24000}, src)
    add(k, "plain", "What is the real distance on the ground if two towns are 3.25 inches apart on a 1:63360 map?",
        {"ground_distance": 3.25 * INCH * 63360}, src)
    add(k, "homework", "On a map with a scale of 1:50,000, a trail measures 8.4 cm. How long is the trail in reality?",
        {"ground_distance": 0.084 * 50000}, src)
    add(k, "pro", "ground distance 12 mm at 1:250000", {"ground_distance": 0.012 * 250000}, src)
    k = "geo_map_scale_from_distances"
    src = "hand: S = D / d"
    add(k, "terse", "Map scale from distances: map_distance = 4 cm, ground_distance = 2 km", {"scale": 2000 / 0.04}, src)
    add(k, "plain", "A 5 cm line on the map represents 1.25 km on the ground. What is the scale of the map?",
        {"scale": 1250 / 0.05}, src)
    add(k, "homework", "If 2.5 inches on a map equal 10 miles in real life, what is the representative fraction?",
        {"scale": 10 * MI / (2.5 * INCH), "rf": 2.5 * INCH / (10 * MI)}, src)
    add(k, "pro", "map scale: 7.2 mm on map = 360 m ground", {"scale": 360 / 0.0072}, src)


def notation():
    k = "geo_geohash_encode"
    add(k, "terse", "Geohash encode: lat = 57.64911, lon = 10.40744, precision = 11", geohash_encode(57.64911, 10.40744, 11), GH_TOOL)
    add(k, "plain", "What is the geohash of latitude 48.8584 and longitude 2.2945 with 9 characters?",
        geohash_encode(48.8584, 2.2945, 9), GH_TOOL)
    add(k, "homework", "Encode the point 37.7749 N, 122.4194 W as a 7-character geohash.", geohash_encode(37.7749, -122.4194, 7), GH_TOOL)
    add(k, "pro", "geohash 40.6892 -74.0445 precision 8", geohash_encode(40.6892, -74.0445, 8), GH_TOOL)
    k = "geo_geohash_decode"
    for style, q, gh in [("terse", "Geohash decode: geohash = u4pruydqqvj", "u4pruydqqvj"),
                         ("plain", "Decode the geohash gcpvj0duq to latitude and longitude.", "gcpvj0duq"),
                         ("homework", "What are the coordinates of the center of geohash 9q8yyk8?", "9q8yyk8"),
                         ("pro", "decode dr5regw3p", "dr5regw3p")]:
        add(k, style, q, geohash_decode(gh), GH_TOOL)
    k = "geo_dms_to_decimal"
    src = "hand: d + m/60 + s/3600, S and W negative"
    add(k, "terse", "DMS to decimal: degrees = 40, minutes = 26, seconds = 46.302, hemisphere = N", dms_to_decimal(40, 26, 46.302, "N"), src)
    add(k, "plain", "Convert 73 degrees 58 minutes 56.6 seconds West to decimal degrees.", dms_to_decimal(73, 58, 56.6, "W"), src)
    add(k, "homework", "Express the latitude 33° 51' 54.5\" S in decimal degrees.", dms_to_decimal(33, 51, 54.5, "S"), src)
    add(k, "pro", "dms2dd 151 12 30.8 E", dms_to_decimal(151, 12, 30.8, "E"), src)
    k = "geo_decimal_to_dms"
    src = "hand: whole degrees, whole minutes, remaining seconds"
    add(k, "terse", "Decimal to DMS: decimal = -122.4194, axis = longitude", decimal_to_dms(-122.4194, "longitude"), src)
    add(k, "plain", "Convert the latitude 51.50735 to degrees, minutes and seconds.", decimal_to_dms(51.50735, "latitude"), src)
    add(k, "homework", "Write longitude -0.1278 in degrees minutes seconds.", decimal_to_dms(-0.1278, "longitude"), src)
    add(k, "pro", "dd to dms -33.8688 latitude", decimal_to_dms(-33.8688, "latitude"), src)
    k = "geo_mgrs_encode"
    src = "GeoConvert -m -p 0"
    add(k, "terse", "MGRS encode: lat = 38.8895, lon = -77.0353", mgrs(38.8895, -77.0353), src)
    add(k, "plain", "What is the MGRS grid reference for latitude 48.8584 and longitude 2.2945?", mgrs(48.8584, 2.2945), src)
    add(k, "homework", "Give the military grid reference of 35.6586 N, 139.7454 E.", mgrs(35.6586, 139.7454), src)
    add(k, "pro", "MGRS of -33.8568, 151.2153", mgrs(-33.8568, 151.2153), src)


def coordinates():
    k = "geo_geodetic_to_ecef"
    src = "CartConvert"
    add(k, "terse", "Geodetic to ECEF: lat = 45.07, lon = 7.69, h = 239 m, ellipsoid = WGS84", to_ecef(45.07, 7.69, 239), src)
    add(k, "plain", "Convert latitude 51.4779, longitude -0.0015, height 46 m to Earth-centred Earth-fixed XYZ.",
        to_ecef(51.4779, -0.0015, 46), src)
    add(k, "homework", "Find the geocentric Cartesian coordinates X, Y, Z of a point at 35.3606 N, 138.7274 E with "
        "ellipsoidal height 3776 metres on GRS80.", to_ecef(35.3606, 138.7274, 3776, GRS80), src)
    add(k, "pro", "ECEF of 40.7484 -73.9857 h 1500 ft", to_ecef(40.7484, -73.9857, 1500 * FT), src)
    k = "geo_ecef_to_geodetic"
    src = "CartConvert -r"
    add(k, "terse", "ECEF to geodetic: X = 1334000 m, Y = -4654000 m, Z = 4138000 m", from_ecef(1334000, -4654000, 4138000), src)
    add(k, "plain", "Convert ECEF coordinates X = 3980581.2 m, Y = -111.2 m, Z = 4966824.5 m to latitude, longitude and height.",
        from_ecef(3980581.2, -111.2, 4966824.5), src)
    add(k, "homework", "A GPS receiver reports geocentric coordinates x = -2694045 m, y = -4293642 m, z = 3857878 m. "
        "What are its geodetic latitude, longitude and ellipsoidal height (WGS84)?", from_ecef(-2694045, -4293642, 3857878), src)
    add(k, "pro", "geodetic coordinates of ECEF (4198945, 174747, 4781887) m", from_ecef(4198945, 174747, 4781887), src)
    k = "geo_geodetic_to_enu"
    src = "CartConvert -l"
    add(k, "terse", "Geodetic to ENU: lat0 = 46.017, lon0 = 7.75, h0 = 1673 m, lat = 45.976, lon = 7.658, h = 4531 m",
        to_enu(46.017, 7.75, 1673, 45.976, 7.658, 4531), src)
    add(k, "plain", "Compute east, north and up offsets of a point at latitude 40.7128, longitude -74.006, height 10 m "
        "relative to an origin at latitude 40.7580, longitude -73.9855, height 50 m.",
        to_enu(40.7580, -73.9855, 50, 40.7128, -74.006, 10), src)
    add(k, "homework", "Origin 52.0 N 4.0 E height 0 m, target 52.01 N 4.02 E height 35 m: find the local ENU coordinates.",
        to_enu(52.0, 4.0, 0, 52.01, 4.02, 35), src)
    add(k, "pro", "ENU of 34.05 -118.25 120 m from base 34.0 -118.2 100 m", to_enu(34.0, -118.2, 100, 34.05, -118.25, 120), src)
    k = "geo_enu_to_geodetic"
    src = "CartConvert -r -l"
    add(k, "terse", "ENU to geodetic: lat0 = 48.8584, lon0 = 2.2945, h0 = 35 m, e = 1200 m, n = -850 m, u = 12 m",
        from_enu(48.8584, 2.2945, 35, 1200, -850, 12), src)
    add(k, "plain", "A drone is 350 m east, 420 m north and 95 m up from a base station at latitude 37.4219, longitude "
        "-122.084, height 30 m. What are the drone's latitude, longitude and height?",
        from_enu(37.4219, -122.084, 30, 350, 420, 95), src)
    add(k, "homework", "Convert local east-north-up offsets e = -2.5 km, n = 4 km, u = 0.3 km to geodetic coordinates, "
        "with origin latitude -33.9, longitude 18.4, height 0 m.", from_enu(-33.9, 18.4, 0, -2500, 4000, 300), src)
    add(k, "pro", "llh of ENU (150, -75, 5) m about 60.17, 24.94, 15 m", from_enu(60.17, 24.94, 15, 150, -75, 5), src)
    k = "geo_look_angles"
    src = "CartConvert -l, then azimuth atan2(e, n), elevation atan2(u, hypot(e, n))"
    add(k, "terse", "Look angles: lat0 = 40.0, lon0 = -105.0, h0 = 1600 m, lat = 39.5, lon = -104.0, h = 10000 m",
        look_angles(40.0, -105.0, 1600, 39.5, -104.0, 10000), src)
    add(k, "plain", "An antenna at latitude 51.5, longitude -0.12, height 20 m tracks a balloon at latitude 51.7, "
        "longitude 0.1, height 30 km. What are the azimuth, elevation and range?",
        look_angles(51.5, -0.12, 20, 51.7, 0.1, 30000), src)
    add(k, "homework", "Observer at 35.0 N, 139.0 E, 50 m; aircraft at 35.2 N, 139.3 E, 11000 m. Find the elevation angle.",
        look_angles(35.0, 139.0, 50, 35.2, 139.3, 11000), src)
    add(k, "pro", "az el range from 48.0 11.0 500 m to 47.42 10.98 2962 m", look_angles(48.0, 11.0, 500, 47.42, 10.98, 2962), src)
    k = "geo_utm_zone"
    src = "GeoConvert -u (zone with the Norway and Svalbard exceptions); band letter by 8-degree rows"
    add(k, "terse", "UTM zone: lat = 61.0, lon = 4.5", utm_zone(61.0, 4.5), src)
    add(k, "plain", "Which UTM zone is Sydney in, latitude -33.87, longitude 151.21?", utm_zone(-33.87, 151.21), src)
    add(k, "homework", "What UTM zone, latitude band and central meridian contain the point 40.4168 N, 3.7038 W?",
        utm_zone(40.4168, -3.7038), src)
    add(k, "pro", "utm zone 78.22 N 15.65 E", utm_zone(78.22, 15.65), src)
    k = "geo_auxiliary_latitudes"
    src = "hand: closed forms (geocentric, reduced, conformal, authalic) and quadrature of M (rectifying)"
    add(k, "terse", "Auxiliary latitudes: lat = 45.0, ellipsoid = WGS84", aux_latitudes(45.0), src)
    add(k, "plain", "What are the geocentric, reduced, conformal, authalic and rectifying latitudes for a geodetic "
        "latitude of 30 degrees?", aux_latitudes(30.0), src)
    add(k, "homework", "Compute the geocentric latitude corresponding to geodetic latitude 52.2 degrees on the GRS80 ellipsoid.",
        {"geocentric": aux_latitudes(52.2, GRS80)["geocentric"]}, src)
    add(k, "pro", "conformal latitude of 60.5 deg", {"conformal": aux_latitudes(60.5)["conformal"]}, src)


def geodesy():
    k = "geo_geodesic_destination"
    src = "GeodSolve -E"
    add(k, "terse", "Geodesic destination: lat1 = 40.6413, lon1 = -73.7781, azimuth = 51.2, distance = 5500 km",
        geod_direct(40.6413, -73.7781, 51.2, 5500e3), src)
    add(k, "plain", "Starting at latitude -33.9461, longitude 151.1772, travel 1200 nautical miles on an initial bearing "
        "of 135 degrees. Where do you end up?", geod_direct(-33.9461, 151.1772, 135, 1200 * NMI), src)
    add(k, "homework", "A ship leaves 36.1 N, 5.35 W heading 250 degrees and travels 800 km along a geodesic. Find its "
        "destination on the WGS84 ellipsoid.", geod_direct(36.1, -5.35, 250, 800e3), src)
    add(k, "pro", "direct problem 52.3086 4.7639 az 300 dist 450 mi", geod_direct(52.3086, 4.7639, 300, 450 * MI), src)
    k = "geo_geodesic_midpoint"
    src = "GeodSolve -E -i, then the direct problem for half the distance"
    add(k, "terse", "Geodesic midpoint: lat1 = 51.47, lon1 = -0.4543, lat2 = 40.6413, lon2 = -73.7781",
        geod_midpoint(51.47, -0.4543, 40.6413, -73.7781), src)
    add(k, "plain", "What is the halfway point between Paris (48.8566, 2.3522) and Tokyo (35.6762, 139.6503)?",
        geod_midpoint(48.8566, 2.3522, 35.6762, 139.6503), src)
    add(k, "homework", "Find the midpoint of the geodesic from latitude -23.5505, longitude -46.6333 to latitude -34.6037, "
        "longitude -58.3816.", geod_midpoint(-23.5505, -46.6333, -34.6037, -58.3816), src)
    add(k, "pro", "midpoint 34.0522 -118.2437 to 37.7749 -122.4194 GRS80",
        geod_midpoint(34.0522, -118.2437, 37.7749, -122.4194, GRS80), src)
    k = "geo_geodesic_polygon_area"
    src = "Planimeter -E"
    add(k, "terse", "Geodesic polygon area: lats = [40, 40, 41, 41], lons = [-105, -104, -104, -105]",
        polygon_area([40, 40, 41, 41], [-105, -104, -104, -105]), src)
    add(k, "plain", "What is the area of the triangle with vertices at (48.85, 2.35), (51.51, -0.13) and (52.52, 13.40)?",
        polygon_area([48.85, 51.51, 52.52], [2.35, -0.13, 13.40]), src)
    add(k, "homework", "Compute the ellipsoidal area and perimeter of a quadrilateral with latitudes 10, 10, 12, 12 and "
        "longitudes 20, 23, 23, 20 on WGS84.", polygon_area([10, 10, 12, 12], [20, 23, 23, 20]), src)
    add(k, "pro", "area of polygon lats 35.0, 35.5, 36.2 lons 139.0, 140.1, 139.4",
        polygon_area([35.0, 35.5, 36.2], [139.0, 140.1, 139.4]), src)
    k = "geo_radii_of_curvature"
    src = "hand: M = a(1-e2)/W^3, N = a/W"
    add(k, "terse", "Radii of curvature: lat = 37.5, ellipsoid = WGS84", radii(37.5), src)
    add(k, "plain", "What are the meridional and prime vertical radii of curvature at latitude 52 degrees on GRS80?",
        radii(52, GRS80), src)
    add(k, "homework", "Calculate the radius of curvature in the meridian M at latitude -23.4 on the WGS84 ellipsoid.",
        {"M": radii(-23.4)["M"]}, src)
    add(k, "pro", "M N at phi=60", {"M": radii(60)["M"], "N": radii(60)["N"]}, src)
    k = "geo_parallel_arc"
    src = "hand: N cos(phi) dlambda"
    add(k, "terse", "Parallel arc: lat = 48.5, lon1 = -3.0, lon2 = 8.5", parallel_arc(48.5, -3.0, 8.5), src)
    add(k, "plain", "How long is the arc along latitude 40 between longitude -120 and longitude -75?",
        parallel_arc(40, -120, -75), src)
    add(k, "homework", "Find the distance along the parallel of latitude 60 degrees north from 5 degrees east to 30 "
        "degrees east on WGS84.", parallel_arc(60, 5, 30), src)
    add(k, "pro", "parallel arc length lat -35.5 from lon 115 to 150", parallel_arc(-35.5, 115, 150), src)
    k = "geo_meridian_arc"
    src = "hand: adaptive quadrature of M"
    add(k, "terse", "Meridian arc: lat1 = 10.0, lat2 = 55.0", meridian_arc(10.0, 55.0), src)
    add(k, "plain", "What is the meridian arc length from the equator to latitude 51.4778?",
        {"distance": meridian_arc(0, 51.4778)["distance"]}, src)
    add(k, "homework", "Compute the length of the meridian arc between latitudes 30 and 60 degrees on the GRS80 ellipsoid.",
        meridian_arc(30, 60, GRS80), src)
    add(k, "pro", "meridian distance -33.5 to 12.25", meridian_arc(-33.5, 12.25), src)
    k = "geo_graticule_cell_area"
    src = "hand: authalic q function, A = a^2/2 dq dlambda"
    add(k, "terse", "Graticule cell area: lat1 = 40.0, lat2 = 41.0, lon1 = -100.0, lon2 = -99.0",
        cell_area(40.0, 41.0, -100.0, -99.0), src)
    add(k, "plain", "What is the area of a 1 degree by 1 degree cell between latitudes 60 and 61 and longitudes 10 and 11?",
        cell_area(60, 61, 10, 11), src)
    add(k, "homework", "Find the surface area of the latitude-longitude cell bounded by latitude -10 and -5 and longitude "
        "30 and 35 on WGS84.", cell_area(-10, -5, 30, 35), src)
    add(k, "pro", "cell area lat 0 to 0.25 lon 100 to 100.25", cell_area(0, 0.25, 100, 100.25), src)
    k = "geo_rhumb_line_inverse"
    src = "RhumbSolve -i"
    add(k, "terse", "Rhumb line inverse: lat1 = 50.0, lon1 = -5.0, lat2 = 58.0, lon2 = -3.0", rhumb_inverse(50.0, -5.0, 58.0, -3.0), src)
    add(k, "plain", "What is the rhumb line distance and bearing from New York (40.7128, -74.0060) to London (51.5074, -0.1278)?",
        rhumb_inverse(40.7128, -74.0060, 51.5074, -0.1278), src)
    add(k, "homework", "Find the loxodrome length and constant course between latitude 35.4437 N, longitude 139.638 E "
        "and latitude 37.7749 N, longitude 122.4194 W.", rhumb_inverse(35.4437, 139.638, 37.7749, -122.4194), src)
    add(k, "pro", "rhumb 1.29 103.85 to -6.2 106.85", rhumb_inverse(1.29, 103.85, -6.2, 106.85), src)
    k = "geo_rhumb_line_destination"
    src = "RhumbSolve"
    add(k, "terse", "Rhumb line destination: lat1 = 40.0, lon1 = -70.0, bearing = 60.0, distance = 1000 km",
        rhumb_direct(40.0, -70.0, 60.0, 1000e3), src)
    add(k, "plain", "A ship sails from latitude 36.85, longitude -75.98 on a constant course of 45 degrees for 500 "
        "nautical miles. Where does it arrive?", rhumb_direct(36.85, -75.98, 45, 500 * NMI), src)
    add(k, "homework", "Starting at 10 S, 40 W, follow a loxodrome with bearing 200 degrees for 2,000 km. Find the end point.",
        rhumb_direct(-10, -40, 200, 2000e3), src)
    add(k, "pro", "rhumb destination 51.0 1.5 brg 225 dist 120 mi", rhumb_direct(51.0, 1.5, 225, 120 * MI), src)


def projections():
    k = "geo_web_mercator_forward"
    src = "PROJ merc on the 6378137 m sphere (EPSG:3857)"
    add(k, "terse", "Web Mercator forward: lat = 48.8584, lon = 2.2945", web_mercator(48.8584, 2.2945), src)
    add(k, "plain", "Convert latitude 40.7484, longitude -73.9857 to EPSG:3857 coordinates.", web_mercator(40.7484, -73.9857), src)
    add(k, "pro", "pseudo-mercator x y of -22.9519, -43.2105", web_mercator(-22.9519, -43.2105), src)
    k = "geo_web_mercator_inverse"
    src = "hand: lat = atan(sinh(y/R)), lon = x/R"
    add(k, "terse", "Web Mercator inverse: x = -8238310.24 m, y = 4970071.58 m", web_mercator_inverse(-8238310.24, 4970071.58), src)
    add(k, "plain", "What latitude and longitude correspond to Web Mercator coordinates x = 261845.7 and y = 6250564.3?",
        web_mercator_inverse(261845.7, 6250564.3), src)
    add(k, "pro", "EPSG:3857 to lat lon: 15550408.9, 4257980.7", web_mercator_inverse(15550408.9, 4257980.7), src)
    k = "geo_web_map_tile"
    src = "hand: slippy-map tile formula and Bing quadkey"
    add(k, "terse", "Web map tile: lat = 51.5074, lon = -0.1278, zoom = 12", web_tile(51.5074, -0.1278, 12), src)
    add(k, "plain", "Which slippy map tile at zoom level 15 contains latitude 37.8199, longitude -122.4783?",
        web_tile(37.8199, -122.4783, 15), src)
    add(k, "pro", "XYZ tile z 10 for -33.8568, 151.2153", web_tile(-33.8568, 151.2153, 10), src)
    k = "geo_mercator_forward"
    src = "PROJ merc; k from m(lat_ts)/m(lat)"
    add(k, "terse", "Mercator forward: lat = 35.0, lon = 139.0, lon0 = 100.0, lat_ts = 0.0, ellipsoid = WGS84",
        mercator(35.0, 139.0, 100.0, 0.0), src)
    add(k, "plain", "Project latitude 60.17, longitude 24.94 with the ellipsoidal Mercator projection, central meridian 0 "
        "and true scale at the equator on WGS84.", mercator(60.17, 24.94, 0, 0), src)
    add(k, "pro", "merc x y k for 45 N 10 E lon_0=15 lat_ts=30 GRS80", mercator(45, 10, 15, 30, GRS80), src)
    k = "geo_mercator_inverse"
    src = "PROJ merc inverse polished by Newton steps on the forward"
    add(k, "terse", "Mercator inverse: x = 1113194.91 m, y = 5591295.92 m, lon0 = 0.0, lat_ts = 0.0, ellipsoid = WGS84",
        mercator_inverse(1113194.91, 5591295.92, 0, 0), src)
    add(k, "plain", "Find latitude and longitude from Mercator easting 2500000 m and northing -3800000 m, central "
        "meridian 20, latitude of true scale 0, WGS84.", mercator_inverse(2500000, -3800000, 20, 0), src)
    add(k, "pro", "inverse merc E 300000 N 4000000 lon0 -3 lat_ts 40 GRS80", mercator_inverse(300000, 4000000, -3, 40, GRS80), src)
    k = "geo_transverse_mercator_forward"
    src = "TransverseMercatorProj -t (exact), y less y of the origin latitude"
    add(k, "terse", "Transverse Mercator forward: lat = 52.5, lon = 13.4, lat0 = 0.0, lon0 = 15.0, k0 = 0.9996, ellipsoid = WGS84",
        tm(52.5, 13.4, 0, 15, 0.9996), src)
    add(k, "plain", "Project latitude 50.8, longitude 4.35 with a transverse Mercator centred on meridian 3 and latitude "
        "of origin 49 with scale factor 0.9999 on GRS80, false easting 700000 m and false northing 6600000 m.",
        tm(50.8, 4.35, 49, 3, 0.9999, GRS80, 700000, 6600000), src)
    add(k, "pro", "TM of -41.29, 174.78 lon0 173 lat0 0 k0 0.9996 FE 1600000 m FN 10000000 m WGS84",
        tm(-41.29, 174.78, 0, 173, 0.9996, WGS84, 1600000, 10000000), src)
    k = "geo_utm_forward"
    src = "GeoConvert -u and -c"
    add(k, "terse", "UTM forward: lat = 48.8584, lon = 2.2945, ellipsoid = WGS84", utm(48.8584, 2.2945), src)
    add(k, "plain", "What are the UTM coordinates of latitude -33.8568 and longitude 151.2153?", utm(-33.8568, 151.2153), src)
    add(k, "pro", "UTM of 40.6892 N 74.0445 W", utm(40.6892, -74.0445), src)
    k = "geo_utm_inverse"
    src = "GeoConvert from UTM"
    add(k, "terse", "UTM inverse: easting = 448251.8 m, northing = 5411932.7 m, zone = 31, hemisphere = N, ellipsoid = WGS84",
        utm_inverse(31, "N", 448251.8, 5411932.7), src)
    add(k, "plain", "Convert UTM zone 56 south, easting 334786 m, northing 6252080 m to latitude and longitude.",
        utm_inverse(56, "S", 334786, 6252080), src)
    add(k, "pro", "UTM 18N 583960 4507523 to lat/lon", utm_inverse(18, "N", 583960, 4507523), src)
    k = "geo_lambert_conformal_conic_forward"
    src = "PROJ lcc; k and convergence from Snyder 15-1..15-4"
    add(k, "terse", "Lambert conformal conic forward: lat = 40.0, lon = -100.0, lat1 = 33.0, lat2 = 45.0, lat0 = 23.0, "
        "lon0 = -96.0, ellipsoid = GRS80", lcc(40.0, -100.0, 33, 45, 23, -96, GRS80), src)
    add(k, "plain", "Project latitude 48.8566, longitude 2.3522 with a Lambert conformal conic with standard parallels 44 "
        "and 49, origin latitude 46.5 and central meridian 3, false easting 700000 m and false northing 6600000 m, on GRS80.",
        lcc(48.8566, 2.3522, 44, 49, 46.5, 3, GRS80, 700000, 6600000), src)
    add(k, "pro", "LCC x y of 35.2 N 80.8 W, std parallels 34.333333 and 36.166667, lat0 33.75, lon0 -79, WGS84",
        lcc(35.2, -80.8, 34.333333, 36.166667, 33.75, -79), src)
    k = "geo_lambert_conformal_conic_inverse"
    src = "PROJ lcc inverse polished by Newton steps on the forward"
    add(k, "terse", "Lambert conformal conic inverse: x = 150000 m, y = 250000 m, lat1 = 33.0, lat2 = 45.0, lat0 = 23.0, "
        "lon0 = -96.0, ellipsoid = WGS84", lcc_inverse(150000, 250000, 33, 45, 23, -96), src)
    add(k, "plain", "Convert Lambert conformal conic coordinates easting 652469 m and northing 6862035 m to latitude and "
        "longitude (standard parallels 44 and 49, latitude of origin 46.5, central meridian 3, false easting 700000 m, "
        "false northing 6600000 m, GRS80).", lcc_inverse(652469, 6862035, 44, 49, 46.5, 3, GRS80, 700000, 6600000), src)
    add(k, "pro", "inverse lcc -250000 -100000 sp 20 60 lat0 40 lon0 10 WGS84", lcc_inverse(-250000, -100000, 20, 60, 40, 10), src)
    k = "geo_albers_equal_area_forward"
    src = "PROJ aea; k from Snyder 14-1..14-3, h = 1/k"
    add(k, "terse", "Albers equal-area forward: lat = 35.0, lon = -75.0, lat1 = 29.5, lat2 = 45.5, lat0 = 23.0, "
        "lon0 = -96.0, ellipsoid = GRS80", albers(35.0, -75.0, 29.5, 45.5, 23, -96, GRS80), src)
    add(k, "plain", "Project 61.2 N, 149.9 W onto an Albers equal area conic with standard parallels 55 and 65, latitude "
        "of origin 50, central meridian -154 on WGS84.", albers(61.2, -149.9, 55, 65, 50, -154), src)
    add(k, "pro", "aea 45.5 2.5 lat1 43 lat2 62 lat0 30 lon0 10 GRS80", albers(45.5, 2.5, 43, 62, 30, 10, GRS80), src)
    k = "geo_albers_equal_area_inverse"
    src = "PROJ aea inverse polished by Newton steps on the forward"
    add(k, "terse", "Albers equal-area inverse: x = 1500000 m, y = 1200000 m, lat1 = 29.5, lat2 = 45.5, lat0 = 23.0, "
        "lon0 = -96.0, ellipsoid = GRS80", albers_inverse(1500000, 1200000, 29.5, 45.5, 23, -96, GRS80), src)
    add(k, "plain", "What latitude and longitude are at Albers coordinates x = -500 km, y = 800 km for standard parallels "
        "20 and 60, origin latitude 40 and central meridian -96 on WGS84?", albers_inverse(-500e3, 800e3, 20, 60, 40, -96), src)
    add(k, "pro", "inverse albers E 250000 N -150000 sp1 43 sp2 62 lat0 30 lon0 10 WGS84",
        albers_inverse(250000, -150000, 43, 62, 30, 10), src)
    k = "geo_lambert_azimuthal_equal_area_forward"
    src = "PROJ laea (ellipsoidal)"
    add(k, "terse", "Lambert azimuthal equal-area forward: lat = 50.0, lon = 5.0, lat0 = 52.0, lon0 = 10.0, "
        "ellipsoid = GRS80, FE = 4321000 m, FN = 3210000 m", laea(50.0, 5.0, 52, 10, GRS80, 4321000, 3210000), src)
    add(k, "plain", "Project latitude 40.4, longitude -3.7 with the Lambert azimuthal equal area projection centred at "
        "52 N 10 E on GRS80.", laea(40.4, -3.7, 52, 10, GRS80), src)
    add(k, "pro", "laea x y of 64.1 -21.9 centre 90 0 WGS84", laea(64.1, -21.9, 90, 0), src)
    k = "geo_polar_stereographic_forward"
    src = "PROJ stere with lat_ts; k from Snyder 21-32..21-35"
    add(k, "terse", "Polar stereographic forward: lat = -75.0, lon = 120.0, pole = south, lat_ts = -71.0, lon0 = 0.0, "
        "ellipsoid = WGS84", polar_stereo(-75.0, 120.0, "south", -71.0, 0.0), src)
    add(k, "plain", "Project latitude 78.2, longitude 15.6 with the north polar stereographic projection, true scale at "
        "70 N and central meridian -45, on WGS84.", polar_stereo(78.2, 15.6, "north", 70, -45), src)
    add(k, "pro", "polar stereo north 85 -30 lat_ts 90 lon0 0 WGS84", polar_stereo(85, -30, "north", 90, 0), src)
    k = "geo_azimuthal_equidistant_forward"
    src = "GeodesicProj -z and GeodSolve -i"
    add(k, "terse", "Azimuthal equidistant forward: lat = 51.5, lon = -0.13, lat0 = 40.64, lon0 = -73.78, ellipsoid = WGS84",
        aeqd(51.5, -0.13, 40.64, -73.78), src)
    add(k, "plain", "Where does Tokyo (35.68 N, 139.69 E) plot on an azimuthal equidistant map centred at 21.3 N, "
        "157.86 W on WGS84?", aeqd(35.68, 139.69, 21.3, -157.86), src)
    add(k, "pro", "aeqd x y of -33.87 151.21 centre -37.81 144.96", aeqd(-33.87, 151.21, -37.81, 144.96), src)
    k = "geo_orthographic_forward"
    src = "PROJ ortho on a sphere"
    add(k, "terse", "Orthographic forward: lat = 45.0, lon = 30.0, lat0 = 40.0, lon0 = 20.0, R = 6371000 m",
        sphere("ortho", 45.0, 30.0, 6371000, lat_0=40, lon_0=20), src)
    add(k, "plain", "Using an orthographic projection centred at latitude 10 and longitude -5 on a sphere of radius "
        "6371 km, what are x and y for latitude 30 and longitude 45?", sphere("ortho", 30, 45, 6371000, lat_0=10, lon_0=-5), src)
    add(k, "pro", "ortho of 52 N 13 E centre 50 N 10 E R 6378137 m", sphere("ortho", 52, 13, 6378137, lat_0=50, lon_0=10), src)
    k = "geo_gnomonic_forward"
    src = "PROJ gnom on a sphere"
    add(k, "terse", "Gnomonic forward: lat = 60.0, lon = -20.0, lat0 = 65.0, lon0 = -18.0, R = 6371000 m",
        sphere("gnom", 60.0, -20.0, 6371000, lat_0=65, lon_0=-18), src)
    add(k, "plain", "Find the gnomonic projection coordinates of latitude 35 and longitude 20, centred at latitude 40 and "
        "longitude 15, for a sphere of radius 6371 km.", sphere("gnom", 35, 20, 6371000, lat_0=40, lon_0=15), src)
    add(k, "pro", "gnom x y 1.5 N 103.8 E centre 0 100 R 6378 km", sphere("gnom", 1.5, 103.8, 6378000, lat_0=0, lon_0=100), src)
    k = "geo_equirectangular_forward"
    src = "PROJ eqc on a sphere"
    add(k, "terse", "Equirectangular forward: lat = 40.0, lon = -100.0, lat_ts = 30.0, lat0 = 0.0, lon0 = -90.0, R = 6371000 m",
        sphere("eqc", 40.0, -100.0, 6371000, lat_ts=30, lat_0=0, lon_0=-90), src)
    add(k, "plain", "What are the equidistant cylindrical projection coordinates of 48.85, 2.35 with true scale at "
        "latitude 45, central meridian 0 and latitude of origin 10 on a sphere of radius 6371 km?",
        sphere("eqc", 48.85, 2.35, 6371000, lat_ts=45, lat_0=10, lon_0=0), src)
    add(k, "pro", "eqc x y lat -12.05 lon -77.04 lat_ts 0 lat0 -15 lon0 -75 R 6371007 m",
        sphere("eqc", -12.05, -77.04, 6371007, lat_ts=0, lat_0=-15, lon_0=-75), src)
    k = "geo_cylindrical_equal_area_forward"
    src = "PROJ cea on a sphere"
    add(k, "terse", "Cylindrical equal-area forward: lat = 35.0, lon = 120.0, lat_ts = 30.0, lon0 = 100.0, R = 6371000 m",
        sphere("cea", 35.0, 120.0, 6371000, lat_ts=30, lon_0=100), src)
    add(k, "plain", "Project latitude -20 and longitude 50 with the Lambert cylindrical equal-area projection, standard "
        "parallel 0, central meridian 10, sphere radius 6371 km.", sphere("cea", -20, 50, 6371000, lat_ts=0, lon_0=10), src)
    add(k, "pro", "Gall-Peters (cea lat_ts 45) x y of 52.5, 13.4, lon0 0, R 6371007 m",
        sphere("cea", 52.5, 13.4, 6371007, lat_ts=45, lon_0=0), src)
    k = "geo_mollweide_forward"
    src = "PROJ moll on a sphere"
    add(k, "terse", "Mollweide forward: lat = 52.5, lon = 13.4, lon0 = 0.0, R = 6371000 m",
        sphere("moll", 52.5, 13.4, 6371000, lon_0=0), src)
    add(k, "plain", "What are the Mollweide x and y of latitude -35 and longitude 150 with central meridian 10 on a sphere "
        "of radius 6371 km?", sphere("moll", -35, 150, 6371000, lon_0=10), src)
    add(k, "pro", "moll 70 N 120 W lon_0 -90 R 6378137 m", sphere("moll", 70, -120, 6378137, lon_0=-90), src)
    k = "geo_sinusoidal_forward"
    src = "PROJ sinu (ellipsoidal)"
    add(k, "terse", "Sinusoidal forward: lat = 40.0, lon = -105.0, lon0 = -100.0, ellipsoid = WGS84",
        sinusoidal(40.0, -105.0, -100.0), src)
    add(k, "plain", "Project latitude 10 and longitude 20 to the sinusoidal equal-area projection with central meridian "
        "15 on GRS80.", sinusoidal(10, 20, 15, GRS80), src)
    add(k, "pro", "sinu x y of -23.5 -46.6 lon0 -60 WGS84", sinusoidal(-23.5, -46.6, -60), src)
    k = "geo_tissot_indicatrix"
    src = "hand: Snyder 4-9..4-12 with each projection's partials on the unit sphere"
    add(k, "terse", "Tissot indicatrix: projection = mercator, lat = 60.0, lon = 30.0", tissot("mercator", 60.0, 30.0), src)
    add(k, "plain", "What are the Tissot indicatrix scale factors and maximum angular distortion of the sinusoidal "
        "projection at latitude 45 and longitude 60 from the central meridian?", tissot("sinusoidal", 45, 60), src)
    add(k, "pro", "Tissot mollweide at 40 N 100 E", tissot("mollweide", 40, 100), src)


# The outcome each question that does not solve gets today, with the reader's
# reason (written from the program's answer, so the table shows what cannot be
# asked yet). A question absent here solves with every reference value.
TODAY = {
    "What is the real distance on the ground if two towns are 3.25 inches apart on a 1:63360 map?": ("NEEDS_INPUT", "the question asks about 'town', which this capability does not mention"),
    "On a map with a scale of 1:50,000, a trail measures 8.4 cm. How long is the trail in reality?": ("WRONG_CAPABILITY", "read as geo_map_scale_from_distances (NEEDS_INPUT): it needs: map_distance, ground_distance; 3 stated value(s) could not be placed; the question does not name a result this capability gives; the asked 'long' is not a wor"),
    "A 5 cm line on the map represents 1.25 km on the ground. What is the scale of the map?": ("NEEDS_INPUT", "it needs: map_distance; 1 stated value(s) could not be placed"),
    "If 2.5 inches on a map equal 10 miles in real life, what is the representative fraction?": ("WRONG_CAPABILITY", "read as geo_map_scale_ground_distance (NEEDS_INPUT): it needs: scale; 1 stated value(s) could not be placed; the question does not name a result this capability gives"),
    "What is the geohash of latitude 48.8584 and longitude 2.2945 with 9 characters?": ("NEEDS_INPUT", "it needs: precision; 1 stated value(s) could not be placed"),
    "Decode the geohash gcpvj0duq to latitude and longitude.": ("NEEDS_INPUT", "the question does not name a result this capability gives; the asked 'gcpvj0duq' is not a word of this capability"),
    "What are the coordinates of the center of geohash 9q8yyk8?": ("WRONG_CAPABILITY", "read as geo_geohash_encode (NEEDS_INPUT): it needs: lat, lon, precision; the question does not name a result this capability gives; the question asks about 'center', which this capability does not mention; the question a"),
    "decode dr5regw3p": ("NEEDS_INPUT", "it needs: geohash; the question does not name a result this capability gives; the asked 'dr5regw3p' is not a word of this capability"),
    "Convert 73 degrees 58 minutes 56.6 seconds West to decimal degrees.": ("NEEDS_INPUT", "the words before 58 describe a result, not minutes; the words before 56.6 describe a result, not seconds"),
    "Express the latitude 33° 51' 54.5\" S in decimal degrees.": ("WRONG_CAPABILITY", "read as geo_decimal_to_dms (NEEDS_INPUT): it needs: decimal; 3 stated value(s) could not be placed"),
    "dms2dd 151 12 30.8 E": ("WRONG_CAPABILITY", "read as geo_decimal_to_dms (NEEDS_INPUT): it needs: axis; 2 stated value(s) could not be placed; the question does not name a result this capability gives; the question does not say 'decimal', which tells this capability"),
    "dd to dms -33.8688 latitude": ("NEEDS_INPUT", "the question does not name a result this capability gives; the question does not say 'decimal', which tells this capability from Auxiliary latitudes: geocentric, reduced, conformal, authalic and rectifying; the asked qua"),
    "Convert latitude 51.4779, longitude -0.0015, height 46 m to Earth-centred Earth-fixed XYZ.": ("WRONG_CAPABILITY", "read as geo_ecef_to_geodetic (NEEDS_INPUT): it needs: Y, Z, ellipsoid; 2 stated value(s) could not be placed"),
    "Find the geocentric Cartesian coordinates X, Y, Z of a point at 35.3606 N, 138.7274 E with ellipsoidal height 3776 metres on GRS80.": ("NEEDS_INPUT", "the asked quantity is written as the symbol 'x'"),
    "ECEF of 40.7484 -73.9857 h 1500 ft": ("NEEDS_INPUT", "read as geo_geodetic_to_ecef (NEEDS_INPUT): it needs: lon, ellipsoid; '-73.9857 h' is read as a time"),
    "ECEF to geodetic: X = 1334000 m, Y = -4654000 m, Z = 4138000 m": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "Convert ECEF coordinates X = 3980581.2 m, Y = -111.2 m, Z = 4966824.5 m to latitude, longitude and height.": ("NEEDS_INPUT", "it needs: ellipsoid; the asked quantity is written as the symbol 'x'"),
    "geodetic coordinates of ECEF (4198945, 174747, 4781887) m": ("NEEDS_INPUT", "it needs: X, Y, Z, ellipsoid; 1 stated value(s) could not be placed"),
    "Geodetic to ENU: lat0 = 46.017, lon0 = 7.75, h0 = 1673 m, lat = 45.976, lon = 7.658, h = 4531 m": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "Compute east, north and up offsets of a point at latitude 40.7128, longitude -74.006, height 10 m relative to an origin at latitude 40.7580, longitude -73.9855, height 50 m.": ("NEEDS_INPUT", "it needs: lat0, lon0, h0, lon, h, ellipsoid; 5 stated value(s) could not be placed"),
    "Origin 52.0 N 4.0 E height 0 m, target 52.01 N 4.02 E height 35 m: find the local ENU coordinates.": ("WRONG_CAPABILITY", "read as geo_enu_to_geodetic (NEEDS_INPUT): it needs: lon0, h0, e, n, u, ellipsoid; 5 stated value(s) could not be placed"),
    "ENU of 34.05 -118.25 120 m from base 34.0 -118.2 100 m": ("NEEDS_INPUT", "it needs: h0, h, ellipsoid; 2 stated value(s) could not be placed"),
    "ENU to geodetic: lat0 = 48.8584, lon0 = 2.2945, h0 = 35 m, e = 1200 m, n = -850 m, u = 12 m": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "A drone is 350 m east, 420 m north and 95 m up from a base station at latitude 37.4219, longitude -122.084, height 30 m. What are the drone's latitude, longitude and height?": ("NEEDS_INPUT", "it needs: lat0, lon0, h0, u, ellipsoid; 4 stated value(s) could not be placed; the asked 'drone' is not a word of this capability"),
    "Convert local east-north-up offsets e = -2.5 km, n = 4 km, u = 0.3 km to geodetic coordinates, with origin latitude -33.9, longitude 18.4, height 0 m.": ("NEEDS_INPUT", "it needs: lon0, ellipsoid; 1 stated value(s) could not be placed; the asked quantity is written as the symbol 'e'"),
    "llh of ENU (150, -75, 5) m about 60.17, 24.94, 15 m": ("NEEDS_INPUT", "it needs: h0, e, n, u, ellipsoid; 2 stated value(s) could not be placed; the question does not name a result this capability gives; the asked 'llh' is not a word of this capability"),
    "Look angles: lat0 = 40.0, lon0 = -105.0, h0 = 1600 m, lat = 39.5, lon = -104.0, h = 10000 m": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "An antenna at latitude 51.5, longitude -0.12, height 20 m tracks a balloon at latitude 51.7, longitude 0.1, height 30 km. What are the azimuth, elevation and range?": ("NEEDS_INPUT", "it needs: lat0, lon0, h0, lat, lon, h, ellipsoid; 6 stated value(s) could not be placed"),
    "Observer at 35.0 N, 139.0 E, 50 m; aircraft at 35.2 N, 139.3 E, 11000 m. Find the elevation angle.": ("NEEDS_INPUT", "it needs: lon0, h0, lon, h, ellipsoid; 4 stated value(s) could not be placed"),
    "az el range from 48.0 11.0 500 m to 47.42 10.98 2962 m": ("WRONG_CAPABILITY", "read as geo_variogram_model_fit (NEEDS_INPUT): it needs: h, gamma, model; 6 stated value(s) could not be placed; the result is the 'practical' one, which the question does not say; the question asks about 'az', which thi"),
    "What are the geocentric, reduced, conformal, authalic and rectifying latitudes for a geodetic latitude of 30 degrees?": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "Compute the geocentric latitude corresponding to geodetic latitude 52.2 degrees on the GRS80 ellipsoid.": ("WRONG_CAPABILITY", "read as geo_ecef_to_geodetic (NEEDS_INPUT): it needs: X, Y, Z; 1 stated value(s) could not be placed; the question does not name a result this capability gives; the asked 'latitude' is not a word of this capability"),
    "conformal latitude of 60.5 deg": ("NEEDS_INPUT", "it needs: lat, ellipsoid; 1 stated value(s) could not be placed"),
    "Geodesic destination: lat1 = 40.6413, lon1 = -73.7781, azimuth = 51.2, distance = 5500 km": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "Starting at latitude -33.9461, longitude 151.1772, travel 1200 nautical miles on an initial bearing of 135 degrees. Where do you end up?": ("NEEDS_INPUT", "it needs: lat1, lon1, ellipsoid; 2 stated value(s) could not be placed; the question does not name a result this capability gives; the question does not say 'direct', which tells this capability from Destination along a "),
    "A ship leaves 36.1 N, 5.35 W heading 250 degrees and travels 800 km along a geodesic. Find its destination on the WGS84 ellipsoid.": ("NEEDS_INPUT", "it needs: lat1, lon1; 2 stated value(s) could not be placed; the question does not name a result this capability gives"),
    "direct problem 52.3086 4.7639 az 300 dist 450 mi": ("NEEDS_INPUT", "it needs: lon1, distance, ellipsoid; 2 stated value(s) could not be placed"),
    "Geodesic midpoint: lat1 = 51.47, lon1 = -0.4543, lat2 = 40.6413, lon2 = -73.7781": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "Find the midpoint of the geodesic from latitude -23.5505, longitude -46.6333 to latitude -34.6037, longitude -58.3816.": ("NEEDS_INPUT", "it needs: lon1, lat2, lon2, ellipsoid; 3 stated value(s) could not be placed"),
    "Geodesic polygon area: lats = [40, 40, 41, 41], lons = [-105, -104, -104, -105]": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "What is the area of the triangle with vertices at (48.85, 2.35), (51.51, -0.13) and (52.52, 13.40)?": ("NEEDS_INPUT", "it needs: ellipsoid; 1 stated value(s) could not be placed; points written as pairs are read only by a documented form; which list is which is not clear from the words before them"),
    "area of polygon lats 35.0, 35.5, 36.2 lons 139.0, 140.1, 139.4": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "Calculate the radius of curvature in the meridian M at latitude -23.4 on the WGS84 ellipsoid.": ("NEEDS_INPUT", "the question does not name a result this capability gives"),
    "M N at phi=60": ("WRONG_CAPABILITY", "read as geo_mgrs_encode (NEEDS_INPUT): it needs: lon; the question asks about 'phi', which this capability does not mention; the question does not say 'grid', which tells this capability from UTM zone, latitude band and "),
    "Parallel arc: lat = 48.5, lon1 = -3.0, lon2 = 8.5": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "How long is the arc along latitude 40 between longitude -120 and longitude -75?": ("NEEDS_INPUT", "it needs: ellipsoid; the words before 40 describe a result, not lat"),
    "Find the distance along the parallel of latitude 60 degrees north from 5 degrees east to 30 degrees east on WGS84.": ("NEEDS_INPUT", "it needs: lon1, lon2; 2 stated value(s) could not be placed"),
    "Meridian arc: lat1 = 10.0, lat2 = 55.0": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "What is the meridian arc length from the equator to latitude 51.4778?": ("NEEDS_INPUT", "it needs: lat2, ellipsoid"),
    "meridian distance -33.5 to 12.25": ("NEEDS_INPUT", "it needs: lat1, lat2, ellipsoid; 2 stated value(s) could not be placed"),
    "Graticule cell area: lat1 = 40.0, lat2 = 41.0, lon1 = -100.0, lon2 = -99.0": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "What is the area of a 1 degree by 1 degree cell between latitudes 60 and 61 and longitudes 10 and 11?": ("NEEDS_INPUT", "it needs: lat1, lat2, lon1, lon2, ellipsoid; 6 stated value(s) could not be placed"),
    "Find the surface area of the latitude-longitude cell bounded by latitude -10 and -5 and longitude 30 and 35 on WGS84.": ("NEEDS_INPUT", "it needs: lat2, lon1, lon2; 3 stated value(s) could not be placed; the words before -10 describe a result, not lat1; the asked 'surface' is not a word of this capability"),
    "Rhumb line inverse: lat1 = 50.0, lon1 = -5.0, lat2 = 58.0, lon2 = -3.0": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "What is the rhumb line distance and bearing from New York (40.7128, -74.0060) to London (51.5074, -0.1278)?": ("NEEDS_INPUT", "it needs: lat1, lon1, lat2, lon2, ellipsoid; 2 stated value(s) could not be placed; points written as pairs are read only by a documented form"),
    "Find the loxodrome length and constant course between latitude 35.4437 N, longitude 139.638 E and latitude 37.7749 N, longitude 122.4194 W.": ("NEEDS_INPUT", "it needs: lon1, lat2, lon2, ellipsoid; 3 stated value(s) could not be placed"),
    "Rhumb line destination: lat1 = 40.0, lon1 = -70.0, bearing = 60.0, distance = 1000 km": ("NEEDS_INPUT", "it needs: ellipsoid"),
    "A ship sails from latitude 36.85, longitude -75.98 on a constant course of 45 degrees for 500 nautical miles. Where does it arrive?": ("NEEDS_INPUT", "it needs: lat1, lon1, distance, ellipsoid; 3 stated value(s) could not be placed; the question does not say 'along', which tells this capability from Geodesic destination point on the ellipsoid (direct problem); the ques"),
    "Starting at 10 S, 40 W, follow a loxodrome with bearing 200 degrees for 2,000 km. Find the end point.": ("NEEDS_INPUT", "it needs: lat1, lon1, bearing, distance, ellipsoid; 5 stated value(s) could not be placed"),
    "rhumb destination 51.0 1.5 brg 225 dist 120 mi": ("NEEDS_INPUT", "it needs: lon1, distance, ellipsoid; 2 stated value(s) could not be placed"),
    "Convert latitude 40.7484, longitude -73.9857 to EPSG:3857 coordinates.": ("NEEDS_INPUT", "1 stated value(s) could not be placed; the result is the 'web' one, which the question does not say; the asked quantity is the input lat; the asked 'convert' is not a word of this capability"),
    "What latitude and longitude correspond to Web Mercator coordinates x = 261845.7 and y = 6250564.3?": ("NEEDS_INPUT", "x needs a unit of its kind; y needs a unit of its kind; the question asks about 'correspond', which this capability does not mention"),
    "EPSG:3857 to lat lon: 15550408.9, 4257980.7": ("NEEDS_INPUT", "it needs: x, y; 3 stated value(s) could not be placed; the question does not name a result this capability gives"),
    "XYZ tile z 10 for -33.8568, 151.2153": ("NEEDS_INPUT", "it needs: zoom; 1 stated value(s) could not be placed; the asked quantity is written as the symbol 'z'"),
    "Project latitude 60.17, longitude 24.94 with the ellipsoidal Mercator projection, central meridian 0 and true scale at the equator on WGS84.": ("NEEDS_INPUT", "it needs: lat, lat_ts; 1 stated value(s) could not be placed; the question does not name a result this capability gives; the question asks about 'equator', which this capability does not mention; the asked 'latitude' is "),
    "Project latitude 50.8, longitude 4.35 with a transverse Mercator centred on meridian 3 and latitude of origin 49 with scale factor 0.9999 on GRS80, false easting 700000 m and false northing 6600000 m.": ("NEEDS_INPUT", "it needs: lat, lon0; 2 stated value(s) could not be placed; the question does not name a result this capability gives; the question asks about 'centred', which this capability does not mention; the asked 'latitude' is no"),
    "TM of -41.29, 174.78 lon0 173 lat0 0 k0 0.9996 FE 1600000 m FN 10000000 m WGS84": ("NEEDS_INPUT", "it needs: lat, lon; 2 stated value(s) could not be placed; the question does not name a result this capability gives; the asked quantity is written as the symbol 'tm'"),
    "What are the UTM coordinates of latitude -33.8568 and longitude 151.2153?": ("WRONG_CAPABILITY", "read as geo_utm_inverse (NEEDS_INPUT): it needs: easting, northing, zone, hemisphere, ellipsoid; 2 stated value(s) could not be placed"),
    "UTM 18N 583960 4507523 to lat/lon": ("WRONG_CAPABILITY", "read as geo_utm_zone (NEEDS_INPUT): it needs: lon; 2 stated value(s) could not be placed; the question asks about '/', which this capability does not mention"),
    "Project latitude 48.8566, longitude 2.3522 with a Lambert conformal conic with standard parallels 44 and 49, origin latitude 46.5 and central meridian 3, false easting 700000 m and false northing 6600000 m, on GRS80.": ("NEEDS_INPUT", "it needs: lat; 1 stated value(s) could not be placed; the question does not name a result this capability gives; the asked 'latitude' is not a word of this capability"),
    "LCC x y of 35.2 N 80.8 W, std parallels 34.333333 and 36.166667, lat0 33.75, lon0 -79, WGS84": ("NEEDS_INPUT", "it needs: lat, lat0; 2 stated value(s) could not be placed; the question does not name a result this capability gives; the asked quantity is written as the symbol 'x'"),
    "Convert Lambert conformal conic coordinates easting 652469 m and northing 6862035 m to latitude and longitude (standard parallels 44 and 49, latitude of origin 46.5, central meridian 3, false easting 700000 m, false northing 6600000 m, GRS80).": ("NEEDS_INPUT", "the question asks about 'convert', which this capability does not mention; the asked quantity is the input x; the asked 'convert' is not a word of this capability"),
    "inverse lcc -250000 -100000 sp 20 60 lat0 40 lon0 10 WGS84": ("NEEDS_INPUT", "it needs: x, y, lat1, lat2, lon0; 5 stated value(s) could not be placed; the question does not name a result this capability gives; the question does not say 'conformal', which tells this capability from Inverse Albers e"),
    "Project 61.2 N, 149.9 W onto an Albers equal area conic with standard parallels 55 and 65, latitude of origin 50, central meridian -154 on WGS84.": ("NEEDS_INPUT", "it needs: lat; 1 stated value(s) could not be placed; the question asks about 'onto', which this capability does not mention"),
    "aea 45.5 2.5 lat1 43 lat2 62 lat0 30 lon0 10 GRS80": ("NEEDS_INPUT", "it needs: lat, lon, lat0, lon0; 4 stated value(s) could not be placed; the question does not name a result this capability gives; the question does not say 'alber', which tells this capability from Lambert conformal coni"),
    "inverse albers E 250000 N -150000 sp1 43 sp2 62 lat0 30 lon0 10 WGS84": ("NEEDS_INPUT", "it needs: x, y, lat1, lat2; 4 stated value(s) could not be placed; the question does not name a result this capability gives; the asked quantity is written as the symbol 'e'"),
    "Project latitude 40.4, longitude -3.7 with the Lambert azimuthal equal area projection centred at 52 N 10 E on GRS80.": ("NEEDS_INPUT", "it needs: lat, lon, lat0, lon0; 4 stated value(s) could not be placed; the question does not name a result this capability gives; the asked 'latitude' is not a word of this capability"),
    "laea x y of 64.1 -21.9 centre 90 0 WGS84": ("NEEDS_INPUT", "the question does not name a result this capability gives; the question does not say 'area', which tells this capability from Midpoint of a geodesic on the ellipsoid; the asked quantity is written as the symbol 'x'"),
    "Project latitude 78.2, longitude 15.6 with the north polar stereographic projection, true scale at 70 N and central meridian -45, on WGS84.": ("NEEDS_INPUT", "it needs: lat, lon; 2 stated value(s) could not be placed; the question does not name a result this capability gives; the question asks about 'central', which this capability does not mention; the asked 'latitude' is not"),
    "polar stereo north 85 -30 lat_ts 90 lon0 0 WGS84": ("NEEDS_INPUT", "it needs: lat_ts; 1 stated value(s) could not be placed; the question does not name a result this capability gives; the asked 'north' is not a word of this capability"),
    "Where does Tokyo (35.68 N, 139.69 E) plot on an azimuthal equidistant map centred at 21.3 N, 157.86 W on WGS84?": ("NEEDS_INPUT", "it needs: lat, lon, lat0, lon0; 4 stated value(s) could not be placed; the question does not name a result this capability gives"),
    "Using an orthographic projection centred at latitude 10 and longitude -5 on a sphere of radius 6371 km, what are x and y for latitude 30 and longitude 45?": ("NEEDS_INPUT", "it needs: lat, lon, lat0, lon0; 4 stated value(s) could not be placed; the asked quantity is written as the symbol 'x'"),
    "Find the gnomonic projection coordinates of latitude 35 and longitude 20, centred at latitude 40 and longitude 15, for a sphere of radius 6371 km.": ("NEEDS_INPUT", "it needs: lat, lon, lat0, lon0; 4 stated value(s) could not be placed; the question does not name a result this capability gives; the question asks about 'centred', which this capability does not mention; the asked 'coor"),
    "eqc x y lat -12.05 lon -77.04 lat_ts 0 lat0 -15 lon0 -75 R 6371007 m": ("NEEDS_INPUT", "it needs: lat, lat_ts; 2 stated value(s) could not be placed; the question does not name a result this capability gives; the asked quantity is written as the symbol 'x'"),
    "Project latitude -20 and longitude 50 with the Lambert cylindrical equal-area projection, standard parallel 0, central meridian 10, sphere radius 6371 km.": ("NEEDS_INPUT", "the words before -20 describe a result, not lat; the question does not name a result this capability gives; the asked 'latitude' is not a word of this capability"),
    "What are the Mollweide x and y of latitude -35 and longitude 150 with central meridian 10 on a sphere of radius 6371 km?": ("NEEDS_INPUT", "it needs: lon; 1 stated value(s) could not be placed; the question does not name a result this capability gives; the asked quantity is written as the symbol 'x'"),
    "moll 70 N 120 W lon_0 -90 R 6378137 m": ("NEEDS_INPUT", "it needs: lon0; 1 stated value(s) could not be placed; the question does not name a result this capability gives"),
    "Project latitude 10 and longitude 20 to the sinusoidal equal-area projection with central meridian 15 on GRS80.": ("NEEDS_INPUT", "the words before 10 describe a result, not lat; the question does not name a result this capability gives; the asked 'latitude' is not a word of this capability"),
    "sinu x y of -23.5 -46.6 lon0 -60 WGS84": ("NEEDS_INPUT", "it needs: lat, lon; 2 stated value(s) could not be placed; the question does not name a result this capability gives; the question does not say 'area', which tells this capability from Arc length along a parallel of lati"),
    "What are the Tissot indicatrix scale factors and maximum angular distortion of the sinusoidal projection at latitude 45 and longitude 60 from the central meridian?": ("NEEDS_INPUT", "the question does not name a result this capability gives"),
}


def mark_today():
    for q in Q:
        if q["q"] in TODAY:
            q["today"], q["reason"] = TODAY[q["q"]]


if __name__ == "__main__":
    cartography()
    notation()
    coordinates()
    geodesy()
    projections()
    mark_today()
    print(json.dumps({"questions": Q}, indent=1))

"""Shared helpers of the round-2 fresh questions: the question table, the
public-tool wrappers reused from the first round, and the extra reference
formulas this round needs (spherical Tissot partials for every projection).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fresh_questions_q1 as q1  # noqa: E402  (tool wrappers: GeodSolve, RhumbSolve, CartConvert, PROJ ...)

WGS84, GRS80 = q1.WGS84, q1.GRS80
NMI, MI, FT, INCH = q1.NMI, q1.MI, q1.FT, q1.INCH
KM = 1000.0

VOICES = ("navigator", "surveyor", "student", "analyst", "webdev")
Q = {v: [] for v in VOICES}


def add(voice, key, q, expected, source, *, assumes_wgs84=False, tol=None):
    """One question. assumes_wgs84 marks a question that names no ellipsoid
    for a capability that needs one (the reader is to default to WGS84).
    tol is {"rel": r, "abs": a}; absent means the default of the test."""
    assert voice in VOICES, voice
    row = {"key": key, "voice": voice, "q": q, "expected": expected, "source": source}
    if assumes_wgs84:
        row["assumes_wgs84"] = True
    if tol:
        row["tol"] = tol
    Q[voice].append(row)


def pick(d, *keys):
    return {k: d[k] for k in keys}


def tissot(projection, lat, lon):
    """Snyder (4-9 .. 4-12) on the unit sphere, central meridian 0."""
    if projection in ("mercator", "sinusoidal", "mollweide"):
        r = q1.tissot(projection, lat, lon)
    else:
        phi = math.radians(lat)
        y_phi = 1.0 if projection == "equirectangular" else math.cos(phi)
        h, k = y_phi, 1 / math.cos(phi)
        a, b = max(h, k), min(h, k)
        r = {"h": h, "k": k, "theta_prime": 90.0, "a": a, "b": b,
             "omega": math.degrees(2 * math.asin((a - b) / (a + b))), "s": h * k}
    if abs(r["a"] - r["b"]) <= 1e-12 * r["a"]:
        r["omega"] = 0.0
    return r

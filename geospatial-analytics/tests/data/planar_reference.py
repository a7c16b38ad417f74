#!/usr/bin/python3
"""Writes planar_reference.txt: seeded random requests for the point-pattern
and planar vector capabilities with the values of public reference tools,
one JSON object a line: {"request": {...}, "expected": {...}, "tol": relative}.

    /usr/bin/python3 planar_reference.py > planar_reference.txt

References: shapely/GEOS 3.11 for polygon area and length, Douglas-Peucker
simplification (simplify with preserve_topology=False), the discrete Frechet
distance (GEOSFrechetDistance) and the minimum bounding circle
(GEOSMinimumBoundingCircle); scipy for convex hulls (ConvexHull.volume),
nearest neighbours (cKDTree), pair distances (pdist) and the chi-square and
normal tails (scipy.stats); numpy for means, covariances and eigenvectors.
"""
import ctypes
import json
import math

import numpy as np
from scipy.spatial import ConvexHull, cKDTree
from scipy.spatial.distance import pdist
from scipy.stats import chi2, norm
from shapely.geometry import LineString, Polygon
from shapely.geos import lgeos

rng = np.random.default_rng(20261213)
L, H = lgeos._lgeos, lgeos.geos_handle
L.GEOSFrechetDistance_r.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
L.GEOSFrechetDistance_r.restype = ctypes.c_int
L.GEOSMinimumBoundingCircle_r.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.POINTER(ctypes.c_double),
                                          ctypes.POINTER(ctypes.c_void_p)]
L.GEOSMinimumBoundingCircle_r.restype = ctypes.c_void_p


def frechet(a, b):
    d = ctypes.c_double()
    assert L.GEOSFrechetDistance_r(H, a._geom, b._geom, ctypes.byref(d)) == 1
    return d.value


def bounding_radius(g):
    r, c = ctypes.c_double(), ctypes.c_void_p()
    L.GEOSMinimumBoundingCircle_r(H, g._geom, ctypes.byref(r), ctypes.byref(c))
    return r.value


def coords(n, scale=100.0):
    return [round(float(v), 3) for v in rng.uniform(0, scale, n)]


def emit(key, inputs, expected, tol):
    print(json.dumps({"request": {"key": key, "inputs": inputs}, "expected": expected, "tol": tol}))


# Simple polygons: star-shaped rings of random radii around a centre.
for _ in range(15):
    n = int(rng.integers(4, 60))
    angles = np.sort(rng.uniform(0, 2 * math.pi, n))
    radii = rng.uniform(5, 50, n)
    x = [round(50 + r * math.cos(a), 3) for r, a in zip(radii, angles)]
    y = [round(50 + r * math.sin(a), 3) for r, a in zip(radii, angles)]
    poly = Polygon(list(zip(x, y)))
    if not poly.is_valid or len(set(zip(x, y))) != n:
        continue
    A, P = poly.area, poly.length
    hull = ConvexHull(np.column_stack([x, y])).volume
    r = bounding_radius(poly)
    emit("geo_polygon_compactness", {"x": x, "y": y},
         {"area": A, "perimeter": P, "polsby_popper": 4 * math.pi * A / P ** 2,
          "schwartzberg": P / (2 * math.sqrt(math.pi * A)), "convex_hull_ratio": A / hull,
          "reock": A / (math.pi * r * r)}, 1e-9)

# Douglas-Peucker on random walks: the kept vertices as indices.
for _ in range(12):
    n = int(rng.integers(10, 120))
    x = list(np.round(np.cumsum(rng.uniform(0.5, 3, n)), 3))
    y = list(np.round(np.cumsum(rng.normal(0, 2, n)), 3))
    x, y = [float(v) for v in x], [float(v) for v in y]
    tol = round(float(rng.uniform(0.3, 6)), 3)
    simple = LineString(list(zip(x, y))).simplify(tol, preserve_topology=False)
    index = {p: i for i, p in enumerate(zip(x, y))}
    kept = [float(index[p]) for p in simple.coords]
    emit("geo_douglas_peucker_simplification", {"x": x, "y": y, "tolerance": tol},
         {"kept": kept, "n_kept": len(kept)}, 0.0)

# Discrete Frechet distance between random polylines.
for _ in range(12):
    n, m = int(rng.integers(2, 80)), int(rng.integers(2, 80))
    x1, y1, x2, y2 = coords(n), coords(n), coords(m), coords(m)
    d = frechet(LineString(list(zip(x1, y1))), LineString(list(zip(x2, y2))))
    emit("geo_discrete_frechet_distance", {"x1": x1, "y1": y1, "x2": x2, "y2": y2}, {"distance": d}, 1e-15)

# Quadrat counts on the bounding rectangle, the chi-square tail from scipy.
for _ in range(12):
    n = int(rng.integers(10, 400))
    x, y = coords(n), coords(n)
    nx, ny = int(rng.integers(1, 9)), int(rng.integers(1, 9))
    if nx * ny < 2:
        nx = 2
    x0, x1, y0, y1 = min(x), max(x), min(y), max(y)
    w, h = (x1 - x0) / nx, (y1 - y0) / ny
    counts = [0] * (nx * ny)
    for px, py in zip(x, y):
        i, j = min(int((px - x0) // w), nx - 1), min(int((py - y0) // h), ny - 1)
        counts[j * nx + i] += 1
    E = n / (nx * ny)
    c2 = math.fsum((c - E) ** 2 for c in counts) / E
    df = nx * ny - 1
    emit("geo_quadrat_test", {"x": x, "y": y, "nx": nx, "ny": ny},
         {"chi2": c2, "df": float(df), "p_value": float(chi2.sf(c2, df)), "vmr": c2 / df,
          "counts": [float(c) for c in counts]}, 1e-9)

# Nearest-neighbour index: distances from cKDTree, the normal tail from scipy.
for _ in range(8):
    n = int(rng.integers(3, 500))
    x, y = coords(n), coords(n)
    area = round(float(rng.uniform(5000, 20000)), 1)
    d, _ = cKDTree(np.column_stack([x, y])).query(np.column_stack([x, y]), k=2)
    d_obs = math.fsum(d[:, 1]) / n
    d_exp = 0.5 / math.sqrt(n / area)
    z = (d_obs - d_exp) / (0.26136 / math.sqrt(n * n / area))
    emit("geo_nearest_neighbour_index", {"x": x, "y": y, "area": area},
         {"d_obs": d_obs, "d_exp": d_exp, "R": d_obs / d_exp, "z": z, "p_value": float(2 * norm.sf(abs(z)))}, 1e-9)

# Ripley's K from all pair distances.
for _ in range(8):
    n = int(rng.integers(3, 300))
    x, y = coords(n), coords(n)
    ds = [round(float(v), 2) for v in np.sort(rng.uniform(1, 40, int(rng.integers(1, 8))))]
    pair = pdist(np.column_stack([x, y]))
    A = (max(x) - min(x)) * (max(y) - min(y))
    K = [A * 2 * int(np.sum(pair < t)) / (n * n) for t in ds]
    emit("geo_ripley_k", {"x": x, "y": y, "d": ds},
         {"K": K, "L": [math.sqrt(k / math.pi) for k in K], "area": A}, 1e-11)

# Centrography with numpy.
for _ in range(6):
    n = int(rng.integers(3, 400))
    x, y = np.array(coords(n)), np.array(coords(n))
    w = np.round(rng.uniform(0, 50, n), 2)
    emit("geo_mean_center_standard_distance", {"x": list(x), "y": list(y)},
         {"mean_x": x.mean(), "mean_y": y.mean(),
          "std_distance": math.sqrt(np.mean((x - x.mean()) ** 2 + (y - y.mean()) ** 2))}, 1e-11)
    wx, wy = np.sum(w * x) / np.sum(w), np.sum(w * y) / np.sum(w)
    emit("geo_weighted_mean_center", {"x": list(x), "y": list(y), "w": list(w)},
         {"wmean_x": wx, "wmean_y": wy,
          "weighted_std_distance": math.sqrt(np.sum(w * ((x - wx) ** 2 + (y - wy) ** 2)) / np.sum(w))}, 1e-11)
    yy = np.round(np.array(y) * 0.4 + np.array(x) * float(rng.uniform(-1, 1)), 6)  # a preferred direction
    lam, vec = np.linalg.eigh(np.cov(np.vstack([x, yy]), bias=True))
    k = 2 * n / (n - 2)
    bearing = math.degrees(math.atan2(vec[0, 1], vec[1, 1])) % 180  # major axis, clockwise from north
    emit("geo_standard_deviational_ellipse", {"x": list(x), "y": list(yy)},
         {"sx": math.sqrt(lam[1] * k), "sy": math.sqrt(lam[0] * k), "orientation": bearing}, 1e-9)

# Kernel density with numpy.
for _ in range(6):
    n = int(rng.integers(1, 300))
    x, y = np.array(coords(n)), np.array(coords(n))
    px, py, h = round(float(rng.uniform(0, 100)), 2), round(float(rng.uniform(0, 100)), 2), round(float(rng.uniform(2, 30)), 2)
    u2 = ((x - px) ** 2 + (y - py) ** 2) / (h * h)
    for kernel, K in (("gaussian", np.exp(-u2 / 2) / (2 * math.pi * h * h)),
                      ("epanechnikov", np.where(u2 < 1, 2 / (math.pi * h * h) * (1 - u2), 0.0)),
                      ("uniform", np.where(u2 < 1, 1 / (math.pi * h * h), 0.0))):
        total = math.fsum(K)
        emit("geo_kernel_density", {"x": list(x), "y": list(y), "px": px, "py": py, "bandwidth": h, "kernel": kernel},
             {"density": total / n, "intensity": total}, 1e-10)

#!/usr/bin/python3
"""Fresh check questions for spatial statistics, geostatistics, point pattern
analysis and planar vector analysis, written the way different people type
them (terse labelled form, plain sentence, homework phrasing, professional
shorthand) before any of them was run through the program.

Expected values come from public libraries where one computes the quantity
(shapely for Douglas-Peucker simplification, areas, perimeters and convex
hulls; scipy for nearest neighbours, pair distances, chi-square tails and
least-squares fits; sklearn for kernel densities and nearest-neighbour graphs;
numpy lstsq for trend surfaces) and otherwise from textbook formulas written
out here (Cliff-Ord moments of Moran's I and Geary's C, Getis-Ord G and Gi,
join counts, kriging systems, centrography, the Eiter-Mannila discrete
Frechet recursion and the minimum enclosing circle by brute force over point
pairs and triples).  Run with /usr/bin/python3 to
rewrite fresh_questions_q2.json:

    /usr/bin/python3 geospatial-analytics/tests/data/fresh_questions_q2.py

Each row: key (expected capability), question, expect {output: value or list},
digits (significant digits the value must match) and the style it was written
in (terse, plain, homework, pro).
"""
import json
import math
import os

import numpy as np
from scipy import optimize, stats
from scipy.spatial import cKDTree
from scipy.spatial.distance import pdist, squareform
from shapely.geometry import LineString, Polygon
from sklearn.neighbors import KernelDensity, kneighbors_graph

# ---------------------------------------------------------------- weights
W4 = [[0, 1, 0, 0], [1, 0, 1, 0], [0, 1, 0, 1], [0, 0, 1, 0]]
W4RING = [[0, 1, 1, 0], [1, 0, 0, 1], [1, 0, 0, 1], [0, 1, 1, 0]]
W5 = [[0, 1, 1, 0, 0], [1, 0, 1, 1, 0], [1, 1, 0, 1, 1], [0, 1, 1, 0, 1], [0, 0, 1, 1, 0]]
W5RING = [[0, 1, 0, 0, 1], [1, 0, 1, 0, 0], [0, 1, 0, 1, 0], [0, 0, 1, 0, 1], [1, 0, 0, 1, 0]]
W6 = [[0, 1, 0, 1, 0, 0], [1, 0, 1, 0, 1, 0], [0, 1, 0, 0, 0, 1],
      [1, 0, 0, 0, 1, 0], [0, 1, 0, 1, 0, 1], [0, 0, 1, 0, 1, 0]]


def rook(rows, cols):
    n = rows * cols
    w = [[0] * n for _ in range(n)]
    for r in range(rows):
        for c in range(cols):
            i = r * cols + c
            for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                rr, cc = r + dr, c + dc
                if 0 <= rr < rows and 0 <= cc < cols:
                    w[i][rr * cols + cc] = 1
    return w


W9 = rook(3, 3)
assert rook(2, 3) == W6


def mat(w):
    return "[" + ", ".join("[" + ",".join(str(v) for v in row) + "]" for row in w) + "]"


def vec(v):
    return "[" + ", ".join(str(a) for a in v) + "]"


def commas(v):
    return ", ".join(str(a) for a in v)


def spaces(v):
    return " ".join(str(a) for a in v)


def pairs(xs, ys):
    return ", ".join("(%s, %s)" % (a, b) for a, b in zip(xs, ys))


def weights(w, transform):
    w = np.array(w, dtype=float)
    if transform == "row":
        w = w / w.sum(axis=1, keepdims=True)
    return w


# ------------------------------------------------ textbook statistics (numpy)
def spatial_lag(y, w, transform):
    return list(weights(w, transform) @ np.array(y, float))


def cliff_ord_sums(w):
    s0 = w.sum()
    s1 = 0.5 * ((w + w.T) ** 2).sum()
    s2 = ((w.sum(axis=1) + w.sum(axis=0)) ** 2).sum()
    return s0, s1, s2


def morans_i(y, w, transform):
    y = np.array(y, float)
    w = weights(w, transform)
    n = len(y)
    z = y - y.mean()
    s0, s1, s2 = cliff_ord_sums(w)
    i = n / s0 * (z @ w @ z) / (z @ z)
    ei = -1.0 / (n - 1)
    v_norm = (n * n * s1 - n * s2 + 3 * s0 * s0) / ((n * n - 1) * s0 * s0) - ei * ei
    k = n * (z ** 4).sum() / (z @ z) ** 2
    a = n * ((n * n - 3 * n + 3) * s1 - n * s2 + 3 * s0 * s0)
    b = k * ((n * n - n) * s1 - 2 * n * s2 + 6 * s0 * s0)
    v_rand = (a - b) / ((n - 1) * (n - 2) * (n - 3) * s0 * s0) - ei * ei
    return {"I": i, "EI": ei, "z_norm": (i - ei) / math.sqrt(v_norm), "z_rand": (i - ei) / math.sqrt(v_rand)}


def local_morans(y, w):
    y = np.array(y, float)
    w = weights(w, "row")
    n = len(y)
    z = y - y.mean()
    lag = w @ z
    Is = (n - 1) * z * lag / (z @ z)
    quad = [1 if a > 0 and b > 0 else 2 if a < 0 and b > 0 else 3 if a < 0 and b < 0 else 4
            for a, b in zip(z, lag)]
    return {"Is": list(Is), "quadrant": quad}


def bivariate_morans(x, y, w):
    x, y = np.array(x, float), np.array(y, float)
    w = weights(w, "row")
    zx = (x - x.mean()) / x.std(ddof=1)
    zy = (y - y.mean()) / y.std(ddof=1)
    return {"I_xy": float(zx @ (w @ zy)) / (len(x) - 1)}


def gearys_c(y, w, transform):
    y = np.array(y, float)
    w = weights(w, transform)
    n = len(y)
    z = y - y.mean()
    s0, s1, s2 = cliff_ord_sums(w)
    diff = (y[:, None] - y[None, :]) ** 2
    c = (n - 1) * (w * diff).sum() / (2 * s0 * (z @ z))
    v_norm = ((2 * s1 + s2) * (n - 1) - 4 * s0 * s0) / (2 * (n + 1) * s0 * s0)
    return {"C": c, "z_norm": (c - 1) / math.sqrt(v_norm)}


def join_counts(y, w):
    y = np.array(y, float)
    w = np.array(w, float)
    bb = 0.5 * (w * np.outer(y, y)).sum()
    ww = 0.5 * (w * np.outer(1 - y, 1 - y)).sum()
    bw = 0.5 * (w * (y[:, None] - y[None, :]) ** 2).sum()
    return {"BB": bb, "BW": bw, "WW": ww, "J": bb + bw + ww}


def general_g(y, w):
    y = np.array(y, float)
    w = np.array(w, float)
    n = len(y)
    outer = np.outer(y, y)
    np.fill_diagonal(outer, 0.0)
    g = (w * outer).sum() / outer.sum()
    # Getis and Ord (1992) moments under randomization
    s0, s1, s2 = cliff_ord_sums(w)
    eg = s0 / (n * (n - 1))
    m1, m2, m3, m4 = (y.sum(), (y ** 2).sum(), (y ** 3).sum(), (y ** 4).sum())
    b0 = (n * n - 3 * n + 3) * s1 - n * s2 + 3 * s0 * s0
    b1 = -((n * n - n) * s1 - 2 * n * s2 + 6 * s0 * s0)
    b2 = -(2 * n * s1 - (n + 3) * s2 + 6 * s0 * s0)
    b3 = 4 * (n - 1) * s1 - 2 * (n + 1) * s2 + 8 * s0 * s0
    b4 = s1 - s2 + s0 * s0
    eg2 = (b0 * m2 ** 2 + b1 * m4 + b2 * m1 ** 2 * m2 + b3 * m1 * m3 + b4 * m1 ** 4) / (
        ((m1 ** 2 - m2) ** 2) * n * (n - 1) * (n - 2) * (n - 3))
    vg = eg2 - eg * eg
    return {"G": g, "EG": eg, "z_norm": (g - eg) / math.sqrt(vg)}


def local_g(y, w, star):
    y = np.array(y, float)
    w = np.array(w, float)
    n = len(y)
    if star:
        np.fill_diagonal(w, 1.0)
    remove_self = 0 if star else 1
    big_n = n - remove_self
    gs = (w @ y) / (y.sum() - y * remove_self)
    mean = (y.sum() - y * remove_self) / big_n
    mean_sq = ((y ** 2).sum() - y ** 2 * remove_self) / big_n
    var = mean_sq - mean ** 2
    card = w.sum(axis=1)
    eg = card / big_n
    vg = card * (big_n - card) / (big_n - 1) / big_n ** 2 * var / mean ** 2
    return {"Gs": list(gs), "Zs": list((gs - eg) / np.sqrt(vg))}


def knn_weights(x, y, k):
    g = kneighbors_graph(np.column_stack([x, y]), k, mode="connectivity", include_self=False).toarray()
    return {"s0": float(g.sum()), "symmetric": bool((g == g.T).all())}


def distance_band(x, y, t):
    pts = np.column_stack([x, y])
    tree = cKDTree(pts)
    pairs_ = tree.query_pairs(t)
    counts = [0] * len(x)
    for i, j in pairs_:
        counts[i] += 1
        counts[j] += 1
    return {"s0": 2.0 * len(pairs_), "neighbours": counts, "islands": sum(1 for c in counts if c == 0)}


# ------------------------------------------------------------ geostatistics
def idw(x, y, z, px, py, p):
    d = np.hypot(np.array(x, float) - px, np.array(y, float) - py)
    w = d ** -p
    return {"estimate": float((w * np.array(z, float)).sum() / w.sum())}


def variogram(model, nugget, sill, rng):
    psill = sill - nugget

    def g(h):
        if model == "exponential":
            return psill * (1 - np.exp(-h / (rng / 3.0))) + nugget
        if model == "gaussian":
            return psill * (1 - np.exp(-h ** 2 / (rng * 4.0 / 7.0) ** 2)) + nugget
        s = np.where(h <= rng, psill * (1.5 * h / rng - 0.5 * (h / rng) ** 3) + nugget, sill)
        return s
    return g


def kriging(x, y, z, px, py, model, nugget, sill, rng):
    pts = np.column_stack([x, y]).astype(float)
    n = len(pts)
    g = variogram(model, nugget, sill, rng)
    a = np.ones((n + 1, n + 1))
    a[:n, :n] = g(squareform(pdist(pts)))
    np.fill_diagonal(a[:n, :n], 0.0)
    a[n, n] = 0.0
    b = np.ones(n + 1)
    b[:n] = g(np.hypot(pts[:, 0] - px, pts[:, 1] - py))
    sol = np.linalg.solve(a, b)
    lam, mu = sol[:n], sol[n]
    return {"estimate": float(lam @ np.array(z, float)), "variance": float(lam @ b[:n] + mu)}


def semivariogram(x, y, z, edges):
    pts = np.column_stack([x, y]).astype(float)
    d = pdist(pts)
    dz = pdist(np.array(z, float)[:, None], "sqeuclidean")
    gam, cnt = [], []
    for lo, hi in zip(edges[:-1], edges[1:]):
        m = (d >= lo) & (d < hi)
        for e in edges[1:-1]:
            assert not np.any(np.isclose(d, e)), "distance on a bin edge"
        cnt.append(int(m.sum()))
        gam.append(float(dz[m].sum() / (2 * m.sum())) if m.sum() else 0.0)
    return {"gamma": gam, "counts": cnt}


def variogram_fit(h, gam, model):
    h, gam = np.array(h, float), np.array(gam, float)

    def shape(a):
        if model == "exponential":
            return 1 - np.exp(-3 * h / a)
        return 1 - np.exp(-(h * 7.0 / (4.0 * a)) ** 2)

    def resid(p):
        return p[0] + p[1] * shape(p[2]) - gam
    best = None
    for a0 in np.linspace(h.min() * 0.5, h.max() * 3, 40):
        sol = optimize.least_squares(resid, [gam.min() * 0.5, gam.max(), a0], xtol=1e-15, ftol=1e-15,
                                     gtol=1e-15, method="lm")
        if best is None or (sol.fun @ sol.fun) < (best.fun @ best.fun):
            best = sol
    c0, c, a = best.x
    assert c0 >= 0 and c > 0, (c0, c, a)
    return {"nugget": c0, "psill": c, "range": a, "sill": c0 + c}


def trend_surface(x, y, z, order):
    x, y, z = (np.array(v, float) for v in (x, y, z))
    cols = [np.ones_like(x), x, y]
    if order == 2:
        cols += [x * x, x * y, y * y]
    a = np.column_stack(cols)
    coef, *_ = np.linalg.lstsq(a, z, rcond=None)
    res = z - a @ coef
    r2 = 1 - (res @ res) / ((z - z.mean()) @ (z - z.mean()))
    return {"coefficients": list(coef), "r_squared": r2}


# ------------------------------------------------------------ point patterns
def mean_center(x, y):
    x, y = np.array(x, float), np.array(y, float)
    mx, my = x.mean(), y.mean()
    return {"mean_x": mx, "mean_y": my, "std_distance": math.sqrt((((x - mx) ** 2 + (y - my) ** 2).sum()) / len(x))}


def weighted_center(x, y, w):
    x, y, w = (np.array(v, float) for v in (x, y, w))
    mx, my = (w * x).sum() / w.sum(), (w * y).sum() / w.sum()
    sd = math.sqrt((w * ((x - mx) ** 2 + (y - my) ** 2)).sum() / w.sum())
    return {"wmean_x": mx, "wmean_y": my, "weighted_std_distance": sd}


def sde(x, y):
    x, y = np.array(x, float), np.array(y, float)
    n = len(x)
    cov = np.cov(np.vstack([x, y]), bias=True)
    vals, vecs = np.linalg.eigh(cov)
    major = vecs[:, 1]
    bearing = math.degrees(math.atan2(major[0], major[1])) % 180.0
    return {"sx": math.sqrt(vals[1] * 2 * n / (n - 2)), "sy": math.sqrt(vals[0] * 2 * n / (n - 2)),
            "orientation": bearing}


def clark_evans(x, y, area):
    pts = np.column_stack([x, y]).astype(float)
    n = len(pts)
    d, _ = cKDTree(pts).query(pts, k=2)
    d_obs = d[:, 1].mean()
    d_exp = 0.5 / math.sqrt(n / area)
    z = (d_obs - d_exp) / (0.26136 / math.sqrt(n * n / area))
    return {"d_obs": d_obs, "d_exp": d_exp, "R": d_obs / d_exp, "z": z, "p_value": math.erfc(abs(z) / math.sqrt(2))}


def quadrat(x, y, nx, ny):
    x, y = np.array(x, float), np.array(y, float)
    ex = np.linspace(x.min(), x.max(), nx + 1)
    ey = np.linspace(y.min(), y.max(), ny + 1)
    for e in ex[1:-1]:
        assert not np.any(np.isclose(x, e)), "point on a quadrat edge"
    for e in ey[1:-1]:
        assert not np.any(np.isclose(y, e)), "point on a quadrat edge"
    h, _, _ = np.histogram2d(y, x, bins=[ey, ex])
    counts = h.flatten()
    res = stats.chisquare(counts)
    return {"chi2": float(res.statistic), "df": nx * ny - 1, "p_value": float(res.pvalue),
            "vmr": float(res.statistic) / (nx * ny - 1), "counts": [int(c) for c in counts]}


def ripley(x, y, ds):
    pts = np.column_stack([x, y]).astype(float)
    n = len(pts)
    area = (pts[:, 0].max() - pts[:, 0].min()) * (pts[:, 1].max() - pts[:, 1].min())
    d = pdist(pts)
    ks = []
    for t in ds:
        assert not np.any(np.isclose(d, t)), "pair distance equal to t"
        ks.append(area * 2 * (d < t).sum() / n ** 2)
    return {"K": ks, "L": [math.sqrt(k / math.pi) for k in ks], "area": area}


def kde(x, y, px, py, h, kernel):
    pts = np.column_stack([x, y]).astype(float)
    name = {"gaussian": "gaussian", "epanechnikov": "epanechnikov", "uniform": "tophat"}[kernel]
    dens = math.exp(KernelDensity(bandwidth=h, kernel=name).fit(pts).score_samples([[px, py]])[0])
    return {"density": dens, "intensity": dens * len(pts)}


# ------------------------------------------------------------ planar vector
def douglas_peucker(x, y, tol):
    coords = list(zip(x, y))
    kept_xy = list(LineString(coords).simplify(tol, preserve_topology=False).coords)
    kept = [coords.index(c) for c in kept_xy]
    return {"kept": kept, "n_kept": len(kept)}


def frechet(x1, y1, x2, y2):
    # Eiter and Mannila (1994), written out: shapely 1.8 has no Frechet distance
    p, r = list(zip(x1, y1)), list(zip(x2, y2))
    c = [[0.0] * len(r) for _ in p]
    for i, a in enumerate(p):
        for j, b in enumerate(r):
            d = math.hypot(a[0] - b[0], a[1] - b[1])
            if i == 0 and j == 0:
                c[i][j] = d
            elif i == 0:
                c[i][j] = max(c[i][j - 1], d)
            elif j == 0:
                c[i][j] = max(c[i - 1][j], d)
            else:
                c[i][j] = max(min(c[i - 1][j], c[i - 1][j - 1], c[i][j - 1]), d)
    return {"distance": c[-1][-1]}


def enclosing_radius(pts):
    # smallest circle through two or three of the points that holds them all (brute force)
    best = math.inf
    cands = []
    for i in range(len(pts)):
        for j in range(i + 1, len(pts)):
            (ax, ay), (bx, by) = pts[i], pts[j]
            cands.append(((ax + bx) / 2, (ay + by) / 2))
            for k in range(j + 1, len(pts)):
                cx, cy = pts[k]
                d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
                if abs(d) < 1e-12:
                    continue
                ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
                uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
                cands.append((ux, uy))
    for ux, uy in cands:
        r = max(math.hypot(px - ux, py - uy) for px, py in pts)
        best = min(best, r)
    return best


def compactness(x, y):
    poly = Polygon(list(zip(x, y)))
    a, p = poly.area, poly.length
    r = enclosing_radius(list(zip(x, y)))
    return {"area": a, "perimeter": p, "polsby_popper": 4 * math.pi * a / p ** 2,
            "schwartzberg": p / (2 * math.sqrt(math.pi * a)), "convex_hull_ratio": a / poly.convex_hull.area,
            "reock": a / (math.pi * r * r)}


# ---------------------------------------------------------------- questions
rows = []


def q(key, style, text, result, outputs, digits=12):
    expect = {}
    for o in outputs:
        v = result[o]
        if isinstance(v, (list, tuple)):
            expect[o] = [float(a) for a in v]
        elif isinstance(v, bool):
            expect[o] = v
        else:
            expect[o] = float(v)
    rows.append({"key": key, "style": style, "question": text, "expect": expect, "digits": digits})


# spatial lag
k = "geo_spatial_lag"
q(k, "terse", "Spatial lag: y = [10, 20, 30, 40], W = %s, transform = row" % mat(W4),
  {"lag": spatial_lag([10, 20, 30, 40], W4, "row")}, ["lag"])
y = [4, 8, 15, 16, 23]
q(k, "plain", "What is the spatial lag of the values %s with the weights matrix %s using unstandardized weights?"
  % (commas(y), mat(W5)), {"lag": spatial_lag(y, W5, "none")}, ["lag"])
y = [42, 38, 51, 47, 60, 55]
q(k, "homework", "For a homework problem I have six census tracts arranged in a 2 by 3 grid with incomes %s "
  "(thousand dollars). Using rook contiguity weights W = %s with row standardization, compute the spatial lag "
  "of each tract." % (commas(y), mat(W6)), {"lag": spatial_lag(y, W6, "row")}, ["lag"])
y = [2.5, 3.1, 4.7, 1.9]
q(k, "pro", "spatially lagged y, row-standardised W: y %s; W %s" % (spaces(y), mat(W4RING)),
  {"lag": spatial_lag(y, W4RING, "row")}, ["lag"])

# Moran's I
k = "geo_morans_i"
y = [8, 6, 6, 3, 2, 4]
q(k, "terse", "Moran's I: y = %s, W = %s, transform = row" % (vec(y), mat(W6)), morans_i(y, W6, "row"),
  ["I", "z_norm", "z_rand"])
y = [12, 15, 9, 22, 30, 27, 18, 11, 14]
q(k, "plain", "Compute global Moran's I for the values %s on a 3x3 grid with binary rook contiguity weights %s "
  "without row standardization" % (commas(y), mat(W9)), morans_i(y, W9, "none"), ["I", "z_norm"])
y = [210, 250, 230, 300, 320]
q(k, "homework", "Calculate Moran's I statistic and its z-score under randomization for house prices %s "
  "(in thousands) with neighbours matrix %s (row standardized)." % (commas(y), mat(W5)),
  morans_i(y, W5, "row"), ["I", "z_rand"])
y = [1.2, 3.4, 2.2, 5.6, 4.1]
q(k, "pro", "moran I y=%s W=%s" % (vec(y).replace(" ", ""), mat(W5)), morans_i(y, W5, "row"), ["I"])

# local Moran's I
k = "geo_local_morans_i"
y = [10, 12, 30, 35, 8]
q(k, "terse", "Local Moran's I: y = %s, W = %s" % (vec(y), mat(W5)), local_morans(y, W5), ["Is", "quadrant"])
y = [5.2, 6.1, 4.8, 9.5, 10.2, 8.7]
q(k, "plain", "Find the local Moran's I (LISA) values for each of these six areas: unemployment rates %s percent, "
  "with contiguity matrix %s." % (commas(y), mat(W6)), local_morans(y, W6), ["Is"])
y = [3, 7, 8, 2]
q(k, "homework", "In my spatial analysis class we need to compute local indicators of spatial association for 4 "
  "counties with values %s and weight matrix %s. What are the local Moran's I values and their scatterplot "
  "quadrants?" % (commas(y), mat(W4)), local_morans(y, W4), ["Is", "quadrant"])
y = [14, 18, 11, 25, 29, 22, 9, 13, 16]
q(k, "pro", "LISA y %s W %s" % (spaces(y), mat(W9)), local_morans(y, W9), ["Is"])

# bivariate Moran's I
k = "geo_bivariate_morans_i"
x, y = [1, 3, 5, 2, 4], [2, 4, 7, 1, 5]
q(k, "terse", "Bivariate Moran's I: x = %s, y = %s, W = %s" % (vec(x), vec(y), mat(W5)),
  bivariate_morans(x, y, W5), ["I_xy"])
x, y = [35, 42, 50, 38, 61, 55], [8, 6, 4, 7, 2, 3]
q(k, "plain", "What is the bivariate Moran's I between income %s and crime rate %s with the weights matrix %s?"
  % (commas(x), commas(y), mat(W6)), bivariate_morans(x, y, W6), ["I_xy"])
x, y = [2, 4, 6, 8], [1, 3, 2, 5]
q(k, "homework", "Compute the bivariate Moran's I (spatial cross-correlation) of x = %s and y = %s where the "
  "spatial weights are %s." % (commas(x), commas(y), mat(W4)), bivariate_morans(x, y, W4), ["I_xy"])
x, y = [0.2, 0.5, 0.9, 0.4, 0.7, 0.3], [10, 14, 19, 12, 17, 11]
q(k, "pro", "bivariate moran x=%s y=%s W=%s" % (vec(x).replace(" ", ""), vec(y).replace(" ", ""), mat(W6)),
  bivariate_morans(x, y, W6), ["I_xy"])

# Geary's C
k = "geo_gearys_c"
y = [8, 6, 6, 3, 2, 4]
q(k, "terse", "Geary's C: y = %s, W = %s, transform = none" % (vec(y), mat(W6)), gearys_c(y, W6, "none"),
  ["C", "z_norm"])
y = [120, 135, 150, 110, 95]
q(k, "plain", "Calculate Geary's C for rainfall %s mm with neighbour matrix %s using row-standardized weights."
  % (commas(y), mat(W5)), gearys_c(y, W5, "row"), ["C"])
y = [4, 6, 9, 3, 8, 7, 5, 2, 6]
q(k, "homework", "Find Geary's contiguity ratio C and its z-score under the normality assumption for the values %s "
  "on a 3x3 grid with rook weights %s (binary weights, no standardization)." % (commas(y), mat(W9)),
  gearys_c(y, W9, "none"), ["C", "z_norm"])
y = [3.3, 2.1, 4.8, 5.0]
q(k, "pro", "geary c y %s W %s transform row" % (spaces(y), mat(W4RING)), gearys_c(y, W4RING, "row"), ["C"])

# join counts
k = "geo_join_counts"
y = [1, 1, 0, 0, 1, 0]
q(k, "terse", "Join counts: y = %s, W = %s" % (vec(y), mat(W6)), join_counts(y, W6), ["BB", "BW", "WW"])
y = [1, 0, 1, 0, 1, 0, 1, 0, 1]
q(k, "plain", "How many black-black, black-white and white-white joins are there in a 3x3 grid with the cells coded "
  "%s (1 = black) and rook contiguity %s?" % (commas(y), mat(W9)), join_counts(y, W9), ["BB", "BW", "WW"])
y = [1, 1, 0, 1, 0]
q(k, "homework", "Five regions are either urban (1) or rural (0): %s. With the contiguity matrix %s, compute the "
  "join count statistics BB, BW and WW." % (commas(y), mat(W5)), join_counts(y, W5), ["BB", "BW", "WW"])
y = [0, 1, 1, 0]
q(k, "pro", "BB BW WW joins y=%s W=%s" % (vec(y).replace(" ", ""), mat(W4)), join_counts(y, W4), ["BB", "BW", "WW"])

# general G
k = "geo_getis_ord_general_g"
y = [5, 8, 12, 3, 9, 7]
q(k, "terse", "Getis-Ord General G: y = %s, W = %s" % (vec(y), mat(W6)), general_g(y, W6), ["G", "z_norm"])
y = [120, 340, 560, 210, 450]
q(k, "plain", "Compute the Getis-Ord general G statistic for sales %s with binary weights matrix %s."
  % (commas(y), mat(W5)), general_g(y, W5), ["G"])
y = [2, 4, 6, 8, 10, 12, 14, 16, 18]
q(k, "homework", "Test for high/low clustering using the General G for the values %s on a 3x3 rook grid W = %s. "
  "Give G and its z-score." % (commas(y), mat(W9)), general_g(y, W9), ["G", "z_norm"])
y = [3, 9, 4, 11]
q(k, "pro", "general G y %s W %s" % (spaces(y), mat(W4RING)), general_g(y, W4RING), ["G"])

# local Gi / Gi*
k = "geo_local_getis_ord_gi"
y = [5, 8, 12, 3, 9, 7]
q(k, "terse", "Local Getis-Ord Gi: y = %s, W = %s, statistic = gi_star" % (vec(y), mat(W6)), local_g(y, W6, True),
  ["Gs", "Zs"])
y = [12, 30, 28, 5, 7]
q(k, "plain", "Find hot spots with the Getis-Ord Gi* statistic for crime counts %s using the weights matrix %s."
  % (commas(y), mat(W5RING)), local_g(y, W5RING, True), ["Zs"])
y = [4, 9, 7, 2]
q(k, "homework", "Compute the local Gi (not Gi*) statistic and z-scores for values %s with weight matrix %s."
  % (commas(y), mat(W4)), local_g(y, W4, False), ["Gs", "Zs"])
y = [1, 2, 3, 10, 12, 11, 2, 1, 3]
q(k, "pro", "Gi* hot spot z scores y=%s W=%s" % (vec(y).replace(" ", ""), mat(W9)), local_g(y, W9, True), ["Zs"])

# k-nearest-neighbour weights
k = "geo_knn_weights"
x, y = [0, 1, 3, 6, 10], [0, 2, 1, 4, 3]
q(k, "terse", "k-nearest-neighbour weights: x = %s, y = %s, k = 2" % (vec(x), vec(y)), knn_weights(x, y, 2),
  ["s0", "symmetric"])
x, y = [2, 5, 6, 9, 1, 7], [3, 1, 6, 4, 8, 9]
q(k, "plain", "Build a k nearest neighbour spatial weights matrix with 3 neighbours for the points %s."
  % pairs(x, y), knn_weights(x, y, 3), ["s0", "symmetric"])
x, y = [10, 20, 35, 50], [5, 15, 10, 30]
q(k, "homework", "Construct the KNN weights matrix (k = 1) for four stores located at x = %s and y = %s, and say "
  "whether it is symmetric." % (commas(x), commas(y)), knn_weights(x, y, 1), ["s0", "symmetric"])
x, y = [1.5, 2.7, 4.1, 5.9, 7.3, 8.8], [3.2, 1.1, 4.4, 2.0, 5.5, 3.3]
q(k, "pro", "knn W k=2 x %s y %s" % (spaces(x), spaces(y)), knn_weights(x, y, 2), ["s0", "symmetric"])

# distance-band weights
k = "geo_distance_band_weights"
x, y = [0, 1, 3, 6, 10], [0, 2, 1, 4, 3]
q(k, "terse", "Distance band weights: x = %s, y = %s, threshold = 3" % (vec(x), vec(y)), distance_band(x, y, 3),
  ["s0", "neighbours", "islands"])
x, y = [0, 2, 4, 7, 8], [0, 1, 0, 3, 6]
q(k, "plain", "Create distance-band spatial weights with a threshold of 2.5 km for points at x %s km and y %s km."
  % (commas(x), commas(y)), distance_band(x, y, 2.5), ["s0", "islands"])
x, y = [1, 4, 6, 12, 9], [1, 5, 2, 12, 8]
q(k, "homework", "Using a distance threshold of 5, find the binary distance band weights for the points %s. "
  "How many islands are there?" % pairs(x, y), distance_band(x, y, 5), ["s0", "islands"])
x, y = [100, 220, 310, 500, 560], [100, 150, 90, 400, 380]
q(k, "pro", "fixed distance band W d=150 x=%s y=%s" % (vec(x).replace(" ", ""), vec(y).replace(" ", "")),
  distance_band(x, y, 150), ["s0", "neighbours"])

# IDW
k = "geo_idw_interpolation"
x, y, z = [0, 10, 0, 10], [0, 0, 10, 10], [5, 7, 6, 9]
q(k, "terse", "IDW interpolation: x = %s, y = %s, z = %s, px = 3, py = 4, power = 2" % (vec(x), vec(y), vec(z)),
  idw(x, y, z, 3, 4, 2), ["estimate"])
x, y, z = [100, 400, 300, 150], [100, 150, 450, 400], [410, 380, 455, 430]
q(k, "plain", "Interpolate the elevation at (250, 300) by inverse distance weighting with power 2 from samples at "
  "x = %s and y = %s with elevations %s m." % (commas(x), commas(y), commas(z)), idw(x, y, z, 250, 300, 2),
  ["estimate"])
x, y, z = [2, 8, 4, 9, 1], [3, 2, 9, 7, 6], [12, 15, 10, 18, 11]
q(k, "homework", "Using inverse distance weighting with a power of 1, estimate the rainfall at point (5, 5) from "
  "the gauges at x = %s and y = %s that recorded %s mm." % (commas(x), commas(y), commas(z)),
  idw(x, y, z, 5, 5, 1), ["estimate"])
x, y, z = [0, 1, 3, 4], [0, 2, 1, 3], [1.2, 2.3, 3.1, 2.8]
q(k, "pro", "IDW p=3 at (2.5, 1.5) x %s y %s z %s" % (spaces(x), spaces(y), spaces(z)), idw(x, y, z, 2.5, 1.5, 3),
  ["estimate"])

# ordinary kriging
k = "geo_ordinary_kriging"
x, y, z = [0, 1, 2, 0], [0, 0, 1, 2], [3.0, 4.0, 5.5, 4.2]
q(k, "terse", "Ordinary kriging: x = %s, y = %s, z = %s, px = 1, py = 1, model = exponential, nugget = 0.1, "
  "sill = 1.0, range = 3" % (vec(x), vec(y), vec(z)), kriging(x, y, z, 1, 1, "exponential", 0.1, 1.0, 3),
  ["estimate", "variance"])
x, y, z = [10, 80, 40, 90, 20], [20, 30, 90, 80, 70], [14, 18, 11, 20, 13]
q(k, "plain", "Estimate the value at (50, 50) by ordinary kriging with a spherical variogram (nugget 0, sill 12, "
  "range 80) from samples at x %s and y %s with values %s." % (commas(x), commas(y), commas(z)),
  kriging(x, y, z, 50, 50, "spherical", 0, 12, 80), ["estimate", "variance"])
x, y, z = [1, 5, 2, 6], [1, 2, 6, 6], [7, 9, 8, 11]
q(k, "homework", "Use ordinary kriging with a gaussian variogram model with nugget 0.5, sill 2.5 and range 6 to "
  "predict z at (3, 4) given observations at %s with z = %s. Also give the kriging variance."
  % (pairs(x, y), commas(z)), kriging(x, y, z, 3, 4, "gaussian", 0.5, 2.5, 6), ["estimate", "variance"])
x, y, z = [0, 4, 1, 5, 3], [0, 1, 5, 4, 2], [1.1, 2.3, 1.7, 2.9, 2.0]
q(k, "pro", "OK estimate + variance at px=2 py=3, exp model c0=0.2 sill=1.5 a=5, x=%s y=%s z=%s"
  % (vec(x).replace(" ", ""), vec(y).replace(" ", ""), vec(z).replace(" ", "")),
  kriging(x, y, z, 2, 3, "exponential", 0.2, 1.5, 5), ["estimate", "variance"])

# empirical semivariogram
k = "geo_empirical_semivariogram"
x, y, z = [0, 1, 2, 3, 4], [0, 0, 0, 0, 0], [1, 3, 2, 5, 4]
q(k, "terse", "Empirical semivariogram: x = %s, y = %s, z = %s, bin_edges = [0.5, 1.5, 2.5, 3.5]"
  % (vec(x), vec(y), vec(z)), semivariogram(x, y, z, [0.5, 1.5, 2.5, 3.5]), ["gamma", "counts"])
x, y, z = [0, 3, 6, 0, 3, 6], [0, 0, 0, 4, 4, 4], [10, 12, 15, 11, 18, 14]
q(k, "plain", "Compute the experimental semivariogram of z = %s at points x = %s and y = %s with distance bins "
  "edged at 0, 4.5, 8." % (commas(z), commas(x), commas(y)), semivariogram(x, y, z, [0, 4.5, 8]),
  ["gamma", "counts"])
x, y, z = [0, 2, 0, 2, 1], [0, 0, 2, 2, 1], [5, 7, 6, 9, 6.5]
q(k, "homework", "Calculate the Matheron semivariogram for samples at %s with values %s using bins with edges "
  "0, 1.5, 2.5, 3." % (pairs(x, y), commas(z)), semivariogram(x, y, z, [0, 1.5, 2.5, 3]), ["gamma", "counts"])
x, y, z = [1, 4.5, 8, 12, 15, 3], [2, 6, 1, 9, 4, 12], [3.2, 4.1, 2.8, 5.5, 4.9, 3.7]
q(k, "pro", "semivariogram bins [0,6,10,14] x=%s y=%s z=%s" % (vec(x).replace(" ", ""), vec(y).replace(" ", ""),
  vec(z).replace(" ", "")), semivariogram(x, y, z, [0, 6, 10, 14]), ["gamma", "counts"])

# variogram model fit (least squares optimum from scipy; 8 digits)
k = "geo_variogram_model_fit"
h, g = [1, 2, 3, 4, 5, 6, 8, 10], [0.45, 0.66, 0.82, 0.93, 1.01, 1.06, 1.11, 1.13]
q(k, "terse", "Variogram model fit: h = %s, gamma = %s, model = exponential" % (vec(h), vec(g)),
  variogram_fit(h, g, "exponential"), ["nugget", "psill", "range"], 8)
h, g = [10, 20, 30, 40, 50, 60, 70], [0.21, 0.45, 0.83, 1.18, 1.42, 1.55, 1.60]
q(k, "plain", "Fit a gaussian variogram to the semivariances %s at lags %s m." % (commas(g), commas(h)),
  variogram_fit(h, g, "gaussian"), ["nugget", "psill", "range"], 8)
h, g = [50, 100, 150, 200, 250, 300], [15, 22, 27, 30, 31.5, 32.5]
q(k, "homework", "Given an experimental variogram with lag distances %s m and semivariance %s, fit an exponential "
  "model and report the nugget, partial sill and range." % (commas(h), commas(g)),
  variogram_fit(h, g, "exponential"), ["nugget", "psill", "range"], 8)
h, g = [0.5, 1, 1.5, 2, 3, 4], [0.5, 0.75, 0.92, 1.04, 1.17, 1.22]
q(k, "pro", "fit exp variogram h %s gamma %s" % (spaces(h), spaces(g)), variogram_fit(h, g, "exponential"),
  ["nugget", "psill", "range"], 8)

# trend surface
k = "geo_trend_surface"
x, y, z = [0, 1, 2, 0, 1, 2], [0, 0, 0, 1, 1, 1], [1.0, 2.1, 2.9, 2.2, 3.1, 4.2]
q(k, "terse", "Trend surface: x = %s, y = %s, z = %s, order = 1" % (vec(x), vec(y), vec(z)),
  trend_surface(x, y, z, 1), ["coefficients", "r_squared"])
x = [0, 50, 100, 0, 50, 100, 0, 50, 100]
y = [0, 0, 0, 50, 50, 50, 100, 100, 100]
z = [102, 108, 115, 104, 111, 120, 109, 117, 127]
q(k, "plain", "Fit a second-order polynomial trend surface to elevations %s m at x = %s and y = %s m."
  % (commas(z), commas(x), commas(y)), trend_surface(x, y, z, 2), ["coefficients", "r_squared"], 10)
x, y, z = [1, 3, 4, 2, 5], [2, 1, 4, 5, 3], [5, 7, 10, 8, 11]
q(k, "homework", "Fit a linear (first order) trend surface z = b0 + b1 x + b2 y by least squares to the points with "
  "x = %s; y = %s; z = %s. What is R squared?" % (commas(x), commas(y), commas(z)), trend_surface(x, y, z, 1),
  ["coefficients", "r_squared"])
x = [0.5, 1.2, 2.8, 3.1, 4.4, 0.9, 2.2, 3.9]
y = [0.7, 2.9, 1.1, 3.6, 2.0, 4.2, 0.3, 4.8]
z = [3.4, 5.1, 4.0, 6.9, 5.2, 6.1, 3.3, 8.2]
q(k, "pro", "quadratic trend surface, order 2, x=%s y=%s z=%s" % (vec(x).replace(" ", ""), vec(y).replace(" ", ""),
  vec(z).replace(" ", "")), trend_surface(x, y, z, 2), ["coefficients", "r_squared"], 10)

# mean centre and standard distance
k = "geo_mean_center_standard_distance"
x, y = [2, 4, 7, 9], [3, 8, 5, 1]
q(k, "terse", "Mean center and standard distance: x = %s, y = %s" % (vec(x), vec(y)), mean_center(x, y),
  ["mean_x", "mean_y", "std_distance"])
x, y = [12.5, 15.1, 13.8, 16.4, 14.0], [40.2, 38.7, 42.9, 41.1, 39.5]
q(k, "plain", "What is the mean centre and standard distance of the points %s?" % pairs(x, y), mean_center(x, y),
  ["mean_x", "mean_y", "std_distance"])
x, y = [101, 105, 98, 110, 103], [55, 60, 52, 58, 49]
q(k, "homework", "Calculate the standard distance of five crime locations with x coordinates %s km and y "
  "coordinates %s km." % (commas(x), commas(y)), mean_center(x, y), ["std_distance"])
x, y = [500100, 500350, 499870, 500020], [4649800, 4650120, 4649950, 4650300]
q(k, "pro", "centrography: mean centre, SD of x %s y %s" % (spaces(x), spaces(y)), mean_center(x, y),
  ["mean_x", "mean_y", "std_distance"])

# weighted mean centre
k = "geo_weighted_mean_center"
x, y, w = [1, 4, 6], [2, 5, 1], [100, 250, 50]
q(k, "terse", "Weighted mean center: x = %s, y = %s, w = %s" % (vec(x), vec(y), vec(w)), weighted_center(x, y, w),
  ["wmean_x", "wmean_y", "weighted_std_distance"])
x, y, w = [10, 25, 40, 32], [5, 18, 9, 30], [12000, 45000, 8000, 23000]
q(k, "plain", "Find the population-weighted mean centre of towns at x = %s km, y = %s km with populations %s."
  % (commas(x), commas(y), commas(w)), weighted_center(x, y, w), ["wmean_x", "wmean_y"])
x, y, w = [3, 8, 6, 1], [4, 2, 9, 7], [200, 450, 300, 150]
q(k, "homework", "Four stores are at %s and have sales of %s. Compute the weighted mean centre and weighted "
  "standard distance." % (pairs(x, y), commas(w)), weighted_center(x, y, w),
  ["wmean_x", "wmean_y", "weighted_std_distance"])
x, y, w = [2.1, 3.7, 5.2, 6.8], [1.4, 4.9, 2.2, 5.5], [3, 1, 4, 2]
q(k, "pro", "weighted centre x %s y %s weights %s" % (spaces(x), spaces(y), spaces(w)), weighted_center(x, y, w),
  ["wmean_x", "wmean_y"])

# standard deviational ellipse
k = "geo_standard_deviational_ellipse"
x, y = [1, 2, 3, 4, 5, 6], [2, 3, 5, 4, 6, 7]
q(k, "terse", "Standard deviational ellipse: x = %s, y = %s" % (vec(x), vec(y)), sde(x, y),
  ["sx", "sy", "orientation"])
x, y = [10, 14, 19, 22, 25, 30], [40, 38, 35, 33, 29, 27]
q(k, "plain", "Compute the standard deviational ellipse (semi-axes and orientation) for burglary locations at x %s "
  "and y %s." % (commas(x), commas(y)), sde(x, y), ["sx", "sy", "orientation"])
x, y = [0, 2, 4, 5, 7, 8], [0, 1, 3, 2, 5, 4]
q(k, "homework", "What is the orientation angle of the directional distribution ellipse of the points %s?"
  % pairs(x, y), sde(x, y), ["orientation"])
x, y = [3.1, 4.7, 5.2, 6.8, 7.4, 8.9, 9.3], [2.2, 3.9, 3.1, 5.6, 4.8, 6.9, 6.1]
q(k, "pro", "SDE x=%s y=%s" % (vec(x).replace(" ", ""), vec(y).replace(" ", "")), sde(x, y),
  ["sx", "sy", "orientation"])

# nearest-neighbour index
k = "geo_nearest_neighbour_index"
x, y = [1, 3, 7, 8, 2, 9], [2, 8, 3, 9, 5, 1]
q(k, "terse", "Nearest neighbour index: x = %s, y = %s, area = 100" % (vec(x), vec(y)), clark_evans(x, y, 100),
  ["R", "z"])
x, y = [2, 5, 9, 13, 4, 11, 7], [3, 12, 6, 14, 8, 2, 10]
q(k, "plain", "Calculate the Clark-Evans nearest-neighbour ratio for 7 trees at x = %s m and y = %s m in a 16 m by "
  "16 m plot (area 256 m²)." % (commas(x), commas(y)), clark_evans(x, y, 256), ["R"])
x, y = [1, 2, 1.5, 8, 8.5, 9], [1, 2, 1.8, 8, 7.5, 8.2]
q(k, "homework", "Compute the nearest neighbour statistic R and its z-score for the points %s within a study area "
  "of 100 square units. Is the pattern clustered?" % pairs(x, y), clark_evans(x, y, 100), ["R", "z"])
x, y = [5, 15, 25, 35, 45, 10, 20, 30, 40], [10, 40, 20, 45, 5, 25, 35, 15, 30]
q(k, "pro", "Clark Evans R, A = 2500, x %s y %s" % (spaces(x), spaces(y)), clark_evans(x, y, 2500), ["R", "p_value"])

# quadrat test
k = "geo_quadrat_test"
x, y = [1, 2, 3, 7, 8, 9, 4, 6, 5.5, 2], [1, 3, 2, 8, 7, 9, 6, 4, 5.5, 8]
q(k, "terse", "Quadrat test: x = %s, y = %s, nx = 2, ny = 2" % (vec(x), vec(y)), quadrat(x, y, 2, 2),
  ["chi2", "p_value", "counts"])
x = [0.5, 1.2, 2.5, 3.8, 4.4, 5.1, 6.3, 7.7, 8.2, 8.9, 1.9, 3.3, 6.8, 7.1, 0.0, 9.0]
y = [0.4, 7.9, 2.2, 5.1, 8.8, 1.3, 6.6, 3.9, 0.7, 9.0, 4.8, 0.0, 2.9, 8.1, 6.2, 5.4]
q(k, "plain", "Run a chi-square quadrat analysis of complete spatial randomness with 3 columns and 3 rows of "
  "quadrats for the points x = %s and y = %s." % (commas(x), commas(y)), quadrat(x, y, 3, 3),
  ["chi2", "p_value"])
x = [1, 2, 2.5, 3, 8, 9, 7.5, 5.2, 6.1, 4.4, 1.5, 8.8]
y = [1, 1.5, 2.2, 12, 11, 14, 3, 7.3, 8.1, 9.2, 13.5, 2]
q(k, "homework", "Divide the study area into a 2 by 3 grid of quadrats (2 columns, 3 rows) and test the point "
  "pattern with x = %s and y = %s for CSR. What is the chi-square statistic and the p-value?"
  % (commas(x), commas(y)), quadrat(x, y, 2, 3), ["chi2", "p_value"])
x = [0, 3, 7, 11, 14, 18, 21, 26, 29, 33, 37, 40, 5.5, 16, 24, 36, 12, 31, 9, 27]
y = [0, 22, 35, 6, 14, 39, 26, 3, 18, 31, 9, 40, 17, 27, 12, 23, 33, 37, 29, 1]
q(k, "pro", "quadrat CSR chi2 4x4 x %s y %s" % (spaces(x), spaces(y)), quadrat(x, y, 4, 4), ["chi2", "p_value"])

# Ripley's K
k = "geo_ripley_k"
x, y = [0, 1, 2, 5, 6, 9], [0, 3, 1, 5, 8, 2]
q(k, "terse", "Ripley's K: x = %s, y = %s, d = [2.5, 3.5, 6]" % (vec(x), vec(y)), ripley(x, y, [2.5, 3.5, 6]),
  ["K", "L"])
x, y = [1, 3, 4, 8, 9, 2, 7], [2, 1, 5, 6, 9, 8, 3]
q(k, "plain", "Compute Ripley's K and L functions at distances 2, 4 and 6 km for the points at x %s km and y %s km."
  % (commas(x), commas(y)), ripley(x, y, [2, 4, 6]), ["K", "L"])
x, y = [0, 1, 2, 4, 5, 6], [0, 1, 0, 4, 5, 4]
q(k, "homework", "For the point pattern %s, evaluate the K function at t = 2.5." % pairs(x, y),
  ripley(x, y, [2.5]), ["K"])
x = [12, 25, 31, 44, 58, 63, 70, 85, 91, 17]
y = [40, 12, 66, 28, 81, 50, 19, 72, 33, 90]
q(k, "pro", "Ripley K/L at d=25,40 x=%s y=%s" % (vec(x).replace(" ", ""), vec(y).replace(" ", "")),
  ripley(x, y, [25, 40]), ["K", "L"])

# kernel density
k = "geo_kernel_density"
x, y = [0, 1, 2, 3], [0, 1, 0, 2]
q(k, "terse", "Kernel density: x = %s, y = %s, px = 1, py = 1, bandwidth = 1.5, kernel = gaussian" % (vec(x), vec(y)),
  kde(x, y, 1, 1, 1.5, "gaussian"), ["density", "intensity"])
x, y = [400, 550, 620, 480, 700], [450, 520, 380, 610, 560]
q(k, "plain", "Estimate the kernel density at (500, 500) m using an Epanechnikov kernel with a 300 m bandwidth for "
  "events at x = %s m and y = %s m." % (commas(x), commas(y)), kde(x, y, 500, 500, 300, "epanechnikov"),
  ["density"])
x, y = [3, 5, 4, 2, 6], [3, 4, 6, 5, 2]
q(k, "homework", "Using a Gaussian kernel with bandwidth h = 2, compute the kernel density estimate at point (4, 4) "
  "for the events %s." % pairs(x, y), kde(x, y, 4, 4, 2, "gaussian"), ["density"])
x, y = [8, 12, 9, 15, 11], [9, 11, 14, 10, 6]
q(k, "pro", "KDE uniform kernel h=5 at (10,10) x %s y %s" % (spaces(x), spaces(y)),
  kde(x, y, 10, 10, 5, "uniform"), ["density", "intensity"])

# Douglas-Peucker
k = "geo_douglas_peucker_simplification"
x, y = [0, 1, 2, 3, 4, 5, 6], [0, 0.2, -0.1, 2, 1.8, 2.1, 0]
q(k, "terse", "Douglas-Peucker simplification: x = %s, y = %s, tolerance = 0.5" % (vec(x), vec(y)),
  douglas_peucker(x, y, 0.5), ["kept", "n_kept"])
x, y = [0, 1, 2, 3, 4, 5, 6, 7], [0, 0.1, -0.1, 5, 6, 7, 8.1, 9]
q(k, "plain", "Simplify the line with vertices %s using the Ramer-Douglas-Peucker algorithm with a tolerance of 1 m."
  % pairs(x, y), douglas_peucker(x, y, 1), ["kept", "n_kept"])
x, y = [0, 2, 4, 6, 8, 10, 12], [0, 3, 1, 6, 2, 7, 0]
q(k, "homework", "Apply the Douglas-Peucker algorithm with tolerance 3 to the polyline x = %s and y = %s. Which "
  "vertices are kept?" % (commas(x), commas(y)), douglas_peucker(x, y, 3), ["kept", "n_kept"])
x, y = [0, 0.5, 1, 1.5, 2, 2.5, 3], [0, 0.4, 0.1, 0.9, 0.2, 0.8, 0]
q(k, "pro", "RDP eps=0.45 x %s y %s" % (spaces(x), spaces(y)), douglas_peucker(x, y, 0.45), ["kept", "n_kept"])

# discrete Frechet distance
k = "geo_discrete_frechet_distance"
x1, y1, x2, y2 = [0, 1, 2, 3], [0, 1, 0, 1], [0, 1, 2, 3, 4], [0.5, 1.5, 0.2, 1.2, 0.4]
q(k, "terse", "Discrete Frechet distance: x1 = %s, y1 = %s, x2 = %s, y2 = %s" % (vec(x1), vec(y1), vec(x2), vec(y2)),
  frechet(x1, y1, x2, y2), ["distance"])
x1, y1, x2, y2 = [0, 2, 4, 6], [0, 1, 0, 1], [0, 3, 6], [1, 2, 0]
q(k, "plain", "What is the discrete Fréchet distance between the polylines %s and %s?"
  % (pairs(x1, y1), pairs(x2, y2)), frechet(x1, y1, x2, y2), ["distance"])
x1, y1, x2, y2 = [1, 2, 3, 4, 5], [1, 3, 2, 4, 3], [1, 3, 5], [2, 2, 4]
q(k, "homework", "Compute the discrete Frechet distance between line P with x = %s and y = %s and line Q with "
  "x = %s and y = %s." % (commas(x1), commas(y1), commas(x2), commas(y2)), frechet(x1, y1, x2, y2), ["distance"])
x1, y1, x2, y2 = [0, 10, 20, 30], [0, 5, 3, 8], [0, 12, 18, 31], [1, 4, 6, 7]
q(k, "pro", "frechet dist GPS track A x %s y %s vs track B x %s y %s"
  % (spaces(x1), spaces(y1), spaces(x2), spaces(y2)), frechet(x1, y1, x2, y2), ["distance"])

# polygon compactness
k = "geo_polygon_compactness"
x, y = [0, 4, 4, 0], [0, 0, 3, 3]
q(k, "terse", "Polygon compactness: x = %s, y = %s" % (vec(x), vec(y)), compactness(x, y),
  ["polsby_popper", "reock"])
x, y = [0, 10, 12, 5, -2], [0, 0, 6, 11, 5]
q(k, "plain", "Compute the Polsby-Popper and Reock compactness scores of the district polygon with vertices %s."
  % pairs(x, y), compactness(x, y), ["polsby_popper", "reock"])
x, y = [0, 6, 6, 2, 2, 0], [0, 0, 2, 2, 6, 6]
q(k, "homework", "How compact is an L-shaped polygon with corners at %s? Give the Polsby-Popper score and the "
  "convex hull ratio." % pairs(x, y), compactness(x, y), ["polsby_popper", "convex_hull_ratio"])
x, y = [0, 3, 5, 4, 1], [0, -1, 2, 5, 4]
q(k, "pro", "compactness PP Schwartzberg x %s y %s km" % (spaces(x), spaces(y)), compactness(x, y),
  ["polsby_popper", "schwartzberg"])

# What the program answers today where it is not the reference answer, and why
# (the reader's own words, shortened); the table test holds each row to it.
TODAY = {
    2: ("WRONG_CAPABILITY", "read as geo_gearys_c (NEEDS_INPUT)"),
    5: ("NEEDS_INPUT", "1 stated value(s) could not be placed; the question asks about 'x3', which this capability does not mention"),
    7: ("WRONG_CAPABILITY", "read as geo_local_morans_i (NEEDS_INPUT)"),
    9: ("NEEDS_INPUT", "the question asks about 'percent', which this capability does not mention"),
    13: ("NEEDS_INPUT", "the question asks about 'crime', which this capability does not mention"),
    18: ("NEEDS_INPUT", "it needs: transform; 1 stated value(s) could not be placed"),
    21: ("NEEDS_INPUT", "2 stated value(s) could not be placed; the question asks about 'x3', which this capability does not mention"),
    22: ("NEEDS_INPUT", "2 stated value(s) could not be placed; the result is the 'black' one, which the question does not say"),
    26: ("NEEDS_INPUT", "1 stated value(s) could not be placed"),
    29: ("NEEDS_INPUT", "the question asks about 'crime', which this capability does not mention"),
    30: ("NEEDS_INPUT", "the word 'not' changes the meaning in a way this reader does not read"),
    31: ("NEEDS_INPUT", "the result is the 'local' one, which the question does not say; the asked quantity is the input statistic"),
    33: ("NEEDS_INPUT", "the words before 3 describe a result, not k"),
    34: ("NEEDS_INPUT", "the question asks about 'store', which this capability does not mention"),
    35: ("NEEDS_INPUT", "the asked quantity is written as the symbol 'w'"),
    37: ("NEEDS_INPUT", "it needs: threshold; 1 stated value(s) could not be placed"),
    39: ("NEEDS_INPUT", "it needs: threshold; 1 stated value(s) could not be placed"),
    41: ("NEEDS_INPUT", "the question asks about 'elevation', which this capability does not mention; the asked 'elevation' is not a word of this capability"),
    42: ("NEEDS_INPUT", "the asked 'rainfall' is not a word of this capability"),
    43: ("NEEDS_INPUT", "it needs: power; 1 stated value(s) could not be placed"),
    45: ("NEEDS_INPUT", "which list is which is not clear from the words before them"),
    47: ("NEEDS_INPUT", "it needs: model, nugget, range; 2 stated value(s) could not be placed"),
    54: ("NEEDS_INPUT", "the question asks about 'experimental', which this capability does not mention; the question does not say which quantity it asks for"),
    55: ("NEEDS_INPUT", "it needs: model; the question asks about 'exp', which this capability does not mention"),
    62: ("NEEDS_INPUT", "the question asks about 'crime', which this capability does not mention; the question asks about a result of 'crime', which this capability does ..."),
    65: ("NEEDS_INPUT", "the question asks about a result of 'town', which this capability does not name"),
    69: ("NEEDS_INPUT", "the question asks about 'location', which this capability does not mention"),
    73: ("NEEDS_INPUT", "it needs: area; 4 stated value(s) could not be placed"),
    74: ("NEEDS_INPUT", "the question asks about 'within', which this capability does not mention; the asked quantity is written as the symbol 'r'"),
    75: ("NEEDS_INPUT", "it needs: area; 1 stated value(s) could not be placed"),
    77: ("NEEDS_INPUT", "the question asks about 'run', which this capability does not mention"),
    78: ("NEEDS_INPUT", "it needs: ny; 3 stated value(s) could not be placed"),
    82: ("NEEDS_INPUT", "it needs: d; 1 stated value(s) could not be placed"),
    83: ("NEEDS_INPUT", "the question asks about '/', which this capability does not mention"),
    85: ("NEEDS_INPUT", "it needs: bandwidth; 1 stated value(s) could not be placed"),
    87: ("NEEDS_INPUT", "it needs: bandwidth; 1 stated value(s) could not be placed"),
    89: ("NEEDS_INPUT", "it needs: tolerance; 1 stated value(s) could not be placed"),
    91: ("NEEDS_INPUT", "it needs: tolerance; 1 stated value(s) could not be placed"),
    93: ("NEEDS_INPUT", "the result is the 'frechet' one, which the question does not say"),
    95: ("NEEDS_INPUT", "which list is which is not clear from the words before them; the question does not name a result this capability gives"),
    99: ("NEEDS_INPUT", "the question asks about 'pp', which this capability does not mention; the asked quantity is written as the symbol 'pp'"),
}

assert len(rows) == 100
for i, (outcome, why) in TODAY.items():
    rows[i]["today"] = outcome
    rows[i]["why"] = why
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "fresh_questions_q2.json"), "w") as f:
    json.dump(rows, f, indent=1, ensure_ascii=False)
    f.write("\n")
print(len(rows), "questions")

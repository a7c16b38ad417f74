#!/usr/bin/python3
"""Seeded random reference cases for the spatial statistics and geostatistics
capabilities, computed independently with numpy, scipy and mpmath (matrix
forms of the textbook formulas, not the program's step order). One JSON
object per line: {"key", "inputs", "expected"}.

    /usr/bin/python3 geospatial-analytics/tests/data/statistics_random.py > geospatial-analytics/tests/data/statistics_random.txt
"""
import json

import mpmath
import numpy as np
from scipy.spatial import cKDTree
from scipy.spatial.distance import cdist, pdist, squareform
from scipy.special import erfc

rng = np.random.default_rng(20261213)
cases = []


def emit(key, inputs, expected):
    cases.append({"key": key, "inputs": inputs, "expected": expected})


def rounded(v):
    return [round(float(x), 6) for x in v]


def weights(n, kind):
    """A weights matrix without islands: symmetric binary contiguity, or
    asymmetric positive weights on a random neighbour pattern."""
    while True:
        pts = rng.uniform(0, 100, size=(n, 2))
        d = squareform(pdist(pts))
        band = np.sort(d, axis=1)[:, min(3, n - 1)].max() * 0.9
        W = ((d <= band) & (d > 0)).astype(float)
        W = np.maximum(W, W.T)
        if kind == "weighted":
            W = W * rng.integers(1, 5, size=(n, n))
        if (W.sum(axis=1) > 0).all() and W.sum() < n * (n - 1):
            return W


def global_terms(y, W, transform):
    """The weights as used, the deviations and the Cliff-Ord sums S0, S1, S2."""
    V = W / W.sum(axis=1, keepdims=True) if transform == "row" else W
    return (V, y - y.mean(), V.sum(), 0.5 * ((V + V.T) ** 2).sum(),
            ((V.sum(axis=1) + V.sum(axis=0)) ** 2).sum())


def moran(y, W, transform):
    n = len(y)
    V, z, S0, S1, S2 = global_terms(y, W, transform)
    I = n / S0 * (z @ V @ z) / (z @ z)
    EI = -1.0 / (n - 1)
    VIn = (n * n * S1 - n * S2 + 3 * S0**2) / ((n * n - 1) * S0**2) - EI**2
    b2 = n * (z**4).sum() / (z @ z) ** 2
    A = n * ((n * n - 3 * n + 3) * S1 - n * S2 + 3 * S0**2)
    B = b2 * ((n * n - n) * S1 - 2 * n * S2 + 6 * S0**2)
    VIr = (A - B) / ((n - 1) * (n - 2) * (n - 3) * S0**2) - EI**2
    zn, zr = (I - EI) / np.sqrt(VIn), (I - EI) / np.sqrt(VIr)
    return {"I": I, "EI": EI, "VI_norm": VIn, "z_norm": zn, "p_norm": erfc(abs(zn) / np.sqrt(2)),
            "VI_rand": VIr, "z_rand": zr, "p_rand": erfc(abs(zr) / np.sqrt(2))}


def geary(y, W, transform):
    n = len(y)
    V, z, S0, S1, S2 = global_terms(y, W, transform)
    C = (n - 1) * (V * (y[:, None] - y[None, :]) ** 2).sum() / (2 * S0 * (z @ z))
    VCn = ((2 * S1 + S2) * (n - 1) - 4 * S0**2) / (2 * (n + 1) * S0**2)
    b2 = n * (z**4).sum() / (z @ z) ** 2
    VCr = ((n - 1) * S1 * (n * n - 3 * n + 3 - (n - 1) * b2)
           - 0.25 * (n - 1) * S2 * (n * n + 3 * n - 6 - (n * n - n + 2) * b2)
           + S0**2 * (n * n - 3 - (n - 1) ** 2 * b2)) / (n * (n - 2) * (n - 3) * S0**2)
    return {"C": C, "VC_norm": VCn, "z_norm": (C - 1) / np.sqrt(VCn), "VC_rand": VCr, "z_rand": (C - 1) / np.sqrt(VCr)}


def general_g(y, W):
    n = len(y)
    S0 = W.sum()
    S1 = 0.5 * ((W + W.T) ** 2).sum()
    S2 = ((W.sum(axis=1) + W.sum(axis=0)) ** 2).sum()
    m1, m2, m3, m4 = [(y**k).sum() for k in (1, 2, 3, 4)]
    G = (y @ W @ y) / (m1 * m1 - m2)
    EG = S0 / (n * (n - 1))
    B0 = (n * n - 3 * n + 3) * S1 - n * S2 + 3 * S0**2
    B1 = -((n * n - n) * S1 - 2 * n * S2 + 6 * S0**2)
    B2 = -(2 * n * S1 - (n + 3) * S2 + 6 * S0**2)
    B3 = 4 * (n - 1) * S1 - 2 * (n + 1) * S2 + 8 * S0**2
    B4 = S1 - S2 + S0**2
    EG2 = (B0 * m2**2 + B1 * m4 + B2 * m1**2 * m2 + B3 * m1 * m3 + B4 * m1**4) / (
        (m1**2 - m2) ** 2 * n * (n - 1) * (n - 2) * (n - 3))
    VG = EG2 - EG**2
    return {"G": G, "EG": EG, "VG": VG, "z_norm": (G - EG) / np.sqrt(VG)}


def local_gi(y, W, star):
    n = len(y)
    Gs, Zs = [], []
    for i in range(n):
        w = W[i].copy()
        if star:
            w[i] = 1.0
            others = y
        else:
            others = np.delete(y, i)
            w = np.delete(w, i)
        N = len(others)
        G = (w @ others) / others.sum()
        ybar, s2 = others.mean(), others.var()
        Wi = w.sum()
        V = Wi * (N - Wi) / (N - 1) / N**2 * s2 / ybar**2
        Gs.append(G)
        Zs.append((G - Wi / N) / np.sqrt(V))
    return {"Gs": Gs, "Zs": Zs}


def shape(model, h, a):
    h = np.asarray(h, dtype=float)
    if model == "exponential":
        return 1 - np.exp(-3 * h / a)
    if model == "gaussian":
        return 1 - np.exp(-(h / (4 * a / 7)) ** 2)
    return np.where(h <= a, 1.5 * h / a - 0.5 * (h / a) ** 3, 1.0)


def jl(M):
    return [[float(v) for v in row] for row in M]


# --- weights-based statistics -------------------------------------------------
for c in range(10):
    n = int(rng.integers(5, 41))
    W = weights(n, "weighted" if c % 2 else "binary")
    y = rounded(rng.normal(50, 10, n))
    t = "row" if c % 3 else "none"
    emit("geo_morans_i", {"y": y, "W": jl(W), "transform": t}, moran(np.array(y), W, t))
    emit("geo_gearys_c", {"y": y, "W": jl(W), "transform": t}, geary(np.array(y), W, t))
    V = W / W.sum(axis=1, keepdims=True)
    emit("geo_spatial_lag", {"y": y, "W": jl(W), "transform": t}, {"lag": list((V if t == "row" else W) @ np.array(y))})
    z = np.array(y) - np.mean(y)
    lag = V @ z
    quad = [1.0 if a > 0 and b > 0 else 2.0 if a < 0 and b > 0 else 3.0 if a < 0 and b < 0 else 4.0 if a > 0 and b < 0 else 0.0
            for a, b in zip(z, lag)]
    emit("geo_local_morans_i", {"y": y, "W": jl(W)}, {"Is": list((n - 1) * z * lag / (z @ z)), "quadrant": quad})
    x = rounded(rng.normal(20, 5, n))
    zx = (np.array(x) - np.mean(x)) / np.std(x, ddof=1)
    zy = (np.array(y) - np.mean(y)) / np.std(y, ddof=1)
    emit("geo_bivariate_morans_i", {"x": x, "y": y, "W": jl(W)}, {"I_xy": float(zx @ V @ zy) / (n - 1)})

for c in range(8):
    n = int(rng.integers(5, 41))
    W = weights(n, "binary")
    if c % 2:  # an asymmetric binary matrix: drop some links one way
        drop = (rng.uniform(size=(n, n)) < 0.2) & (W.sum(axis=1, keepdims=True) > 1)
        W = np.where(drop & (np.triu(np.ones((n, n)), 1) > 0), 0.0, W)
    y = rounded(rng.uniform(1, 30, n))
    emit("geo_getis_ord_general_g", {"y": y, "W": jl(W)}, general_g(np.array(y), W))
    for stat in ("gi_star", "gi"):
        expected = local_gi(np.array(y), W, stat == "gi_star")
        if not np.isfinite(expected["Zs"]).all():
            continue  # a neighbourhood covering every location: refused by the program
        emit("geo_local_getis_ord_gi", {"y": y, "W": jl(W), "statistic": stat}, expected)

for c in range(6):
    n = int(rng.integers(3, 41))
    W = weights(n, "binary")
    if c % 2:  # an island
        W[0, :] = 0
        W[:, 0] = 0
    b = rng.integers(0, 2, n)
    up = np.triu(W, 1) > 0
    pair = b[:, None] + b[None, :]
    BB, BW, WW = int((up & (pair == 2)).sum()), int((up & (pair == 1)).sum()), int((up & (pair == 0)).sum())
    emit("geo_join_counts", {"y": [int(v) for v in b], "W": jl(W)}, {"BB": BB, "BW": BW, "WW": WW, "J": BB + BW + WW})

# --- weights from points -------------------------------------------------------
for c in range(6):
    n = int(rng.integers(3, 60))
    pts = np.round(rng.uniform(0, 1000, size=(n, 2)), 3)
    k = int(rng.integers(1, n))
    dist, idx = cKDTree(pts).query(pts, k=n)
    W = np.zeros((n, n))
    for i in range(n):
        others = [j for j in idx[i] if j != i][:k]
        W[i, others] = 1.0
    emit("geo_knn_weights", {"x": list(pts[:, 0]), "y": list(pts[:, 1]), "k": k},
         {"W": jl(W), "s0": float(n * k), "symmetric": bool((W == W.T).all())})
    band = float(np.round(rng.uniform(50, 400), 2))
    D = cdist(pts, pts)
    B = ((D <= band) & ~np.eye(n, dtype=bool)).astype(float)
    emit("geo_distance_band_weights", {"x": list(pts[:, 0]), "y": list(pts[:, 1]), "threshold": band},
         {"W": jl(B), "neighbours": list(B.sum(axis=1)), "s0": float(B.sum()), "islands": float((B.sum(axis=1) == 0).sum())})

# --- interpolation -------------------------------------------------------------
for c in range(8):
    n = int(rng.integers(3, 60))
    pts = np.round(rng.uniform(0, 500, size=(n, 2)), 2)
    zs = rounded(rng.normal(100, 20, n))
    q = np.round(rng.uniform(0, 500, 2), 2)
    p = float(np.round(rng.uniform(0.5, 4), 2))
    d = np.hypot(pts[:, 0] - q[0], pts[:, 1] - q[1])
    w = d ** -p
    emit("geo_idw_interpolation", {"x": list(pts[:, 0]), "y": list(pts[:, 1]), "z": zs, "px": float(q[0]), "py": float(q[1]), "power": p},
         {"estimate": float(w @ zs / w.sum())})
    model = ["exponential", "gaussian", "spherical"][c % 3]
    nugget = float(np.round(rng.uniform(0, 5), 2))
    sill = nugget + float(np.round(rng.uniform(5, 50), 2))
    a = float(np.round(rng.uniform(100, 600), 1))
    D = cdist(pts, pts)
    G = np.where(D == 0, 0.0, nugget + (sill - nugget) * shape(model, D, a))
    A = np.ones((n + 1, n + 1))
    A[:n, :n] = G
    A[n, n] = 0
    g0 = np.where(d == 0, 0.0, nugget + (sill - nugget) * shape(model, d, a))
    sol = np.linalg.solve(A, np.append(g0, 1.0))
    emit("geo_ordinary_kriging", {"x": list(pts[:, 0]), "y": list(pts[:, 1]), "z": zs, "px": float(q[0]), "py": float(q[1]),
                                  "model": model, "nugget": nugget, "sill": sill, "range": a},
         {"estimate": float(sol[:n] @ zs), "variance": float(sol[:n] @ g0 + sol[n])})

# --- variograms ----------------------------------------------------------------
for c in range(5):
    n = int(rng.integers(20, 120))
    pts = np.round(rng.uniform(0, 100, size=(n, 2)), 2)
    zs = rounded(rng.normal(0, 3, n) + pts[:, 0] / 20)
    edges = [0.0] + sorted(float(v) for v in np.round(rng.uniform(5, 80, int(rng.integers(2, 8))), 1))
    d = pdist(pts)
    sq = pdist(np.array(zs)[:, None], "sqeuclidean")
    which = np.digitize(d, edges) - 1
    gamma = [float(sq[which == k].sum() / (2 * (which == k).sum())) for k in range(len(edges) - 1)]
    counts = [float((which == k).sum()) for k in range(len(edges) - 1)]
    emit("geo_empirical_semivariogram", {"x": list(pts[:, 0]), "y": list(pts[:, 1]), "z": zs, "bin_edges": edges},
         {"gamma": gamma, "counts": counts})

mpmath.mp.dps = 40


def mp_fit(h, g, model):
    """The least-squares (c0, c, a): the range where d SSE / da of the
    variable-projection SSE vanishes, by mpmath's root finder from a start on
    a fine grid."""
    H = [mpmath.mpf(repr(v)) for v in h]
    Gm = [mpmath.mpf(repr(v)) for v in g]

    def f(hk, a):
        if model == "exponential":
            return 1 - mpmath.exp(-3 * hk / a)
        return 1 - mpmath.exp(-(hk / (4 * a / 7)) ** 2)

    def proj(a):
        F = [f(hk, a) for hk in H]
        fm, gm = mpmath.fsum(F) / len(F), mpmath.fsum(Gm) / len(F)
        c = mpmath.fsum((fi - fm) * (gi - gm) for fi, gi in zip(F, Gm)) / mpmath.fsum((fi - fm) ** 2 for fi in F)
        return gm - c * fm, c, mpmath.fsum((gi - (gm - c * fm) - c * fi) ** 2 for fi, gi in zip(F, Gm))

    grid = np.geomspace(min(h) / 20, max(h) * 20, 2000)
    def err(a):
        try:
            return float(proj(mpmath.mpf(a))[2])
        except ZeroDivisionError:  # every shape value equal
            return float("inf")

    errs = [err(a) for a in grid]
    start = mpmath.mpf(grid[int(np.argmin(errs))])
    a = mpmath.findroot(lambda t: mpmath.diff(lambda s: proj(s)[2], t), start, tol=mpmath.mpf(10) ** -30)
    c0, c, _ = proj(a)
    return {"nugget": float(c0), "psill": float(c), "range": float(a), "sill": float(c0 + c)}


for c in range(6):
    model = ["exponential", "gaussian"][c % 2]
    m = int(rng.integers(6, 16))
    h = sorted(set(float(v) for v in np.round(rng.uniform(0.5, 40, m), 2)))
    a, c0, cc = float(rng.uniform(8, 25)), float(rng.uniform(0, 1)), float(rng.uniform(3, 10))
    g = [round(c0 + cc * float(shape(model, hk, a)) + float(rng.normal(0, 0.15)), 4) for hk in h]
    emit("geo_variogram_model_fit", {"h": h, "gamma": g, "model": model}, mp_fit(h, g, model))


# --- trend surfaces, some at projected-coordinate magnitudes ----------------------
def trend(x, y, z, order):
    mpmath.mp.dps = 60
    cols = [[1] * len(x), x, y] + ([[a * a for a in x], [a * b for a, b in zip(x, y)], [b * b for b in y]] if order == 2 else [])
    cols = [[mpmath.mpf(repr(float(v))) for v in col] for col in cols]
    Z = [mpmath.mpf(repr(float(v))) for v in z]
    m = len(cols)
    A = mpmath.matrix(m, m)
    b = mpmath.matrix(m, 1)
    for i in range(m):
        for j in range(m):
            A[i, j] = mpmath.fsum(p * q for p, q in zip(cols[i], cols[j]))
        b[i] = mpmath.fsum(p * q for p, q in zip(cols[i], Z))
    coef = mpmath.lu_solve(A, b)
    fit = [mpmath.fsum(coef[j] * cols[j][k] for j in range(m)) for k in range(len(Z))]
    mean = mpmath.fsum(Z) / len(Z)
    r2 = 1 - mpmath.fsum((zk - fk) ** 2 for zk, fk in zip(Z, fit)) / mpmath.fsum((zk - mean) ** 2 for zk in Z)
    mpmath.mp.dps = 40
    return {"coefficients": [float(v) for v in coef], "r_squared": float(r2)}


for c in range(8):
    n = int(rng.integers(8, 80))
    order = 1 + c % 2
    if c >= 4:  # UTM-like magnitudes
        x = rounded(5e5 + rng.uniform(-2e4, 2e4, n))
        y = rounded(4e6 + rng.uniform(-2e4, 2e4, n))
    else:
        x = rounded(rng.uniform(0, 100, n))
        y = rounded(rng.uniform(0, 100, n))
    X, Y = np.array(x), np.array(y)
    u, v = (X - X.mean()) / 1e4, (Y - Y.mean()) / 1e4
    z = rounded(10 + 3 * u - 2 * v + (0.5 * u * u - 0.8 * u * v if order == 2 else 0) + rng.normal(0, 1, n))
    emit("geo_trend_surface", {"x": x, "y": y, "z": z, "order": order}, trend(x, y, z, order))

for case in cases:
    print(json.dumps(case, default=float))

"""Round-2 questions on spatial statistics, geostatistics, point patterns and
planar vector geometry. Values: numpy and scipy (lstsq, curve_fit, chi2, erfc),
shapely (areas, lengths, convex hulls, Douglas-Peucker) and the textbook
formulas coded here (Cliff and Ord moments of Moran's I and Geary's C, Getis
and Ord, join counts, ordinary kriging with pykrige's variogram forms)."""
import itertools
import math

import numpy as np
from scipy.optimize import brentq, curve_fit
from scipy.special import erfc
from scipy.stats import chi2 as chi2_dist
from shapely.geometry import LineString, MultiPoint, Point, Polygon

from fresh_questions_r2_common import add

# ---- spatial weights and autocorrelation -----------------------------------------------------


def row_std(W):
    W = np.asarray(W, float)
    return W / W.sum(axis=1, keepdims=True)


def s012(W):
    W = np.asarray(W, float)
    return W.sum(), 0.5 * ((W + W.T) ** 2).sum(), ((W.sum(axis=1) + W.sum(axis=0)) ** 2).sum()


def p2(z):
    return erfc(abs(z) / math.sqrt(2))


def lag(y, W, transform):
    V = row_std(W) if transform == "row" else np.asarray(W, float)
    return {"lag": list(V @ np.asarray(y, float))}


def moran(y, W, transform):
    y = np.asarray(y, float)
    n = len(y)
    V = row_std(W) if transform == "row" else np.asarray(W, float)
    z = y - y.mean()
    S0, S1, S2 = s012(V)
    m2 = (z * z).sum()
    I = n / S0 * (z @ V @ z) / m2
    EI = -1 / (n - 1)
    vn = (n * n * S1 - n * S2 + 3 * S0 * S0) / ((n * n - 1) * S0 * S0) - EI * EI
    b2 = ((z ** 4).sum() / n) / (m2 / n) ** 2
    A = n * ((n * n - 3 * n + 3) * S1 - n * S2 + 3 * S0 * S0)
    B = b2 * ((n * n - n) * S1 - 2 * n * S2 + 6 * S0 * S0)
    vr = (A - B) / ((n - 1) * (n - 2) * (n - 3) * S0 * S0) - EI * EI
    zn, zr = (I - EI) / math.sqrt(vn), (I - EI) / math.sqrt(vr)
    return {"I": I, "EI": EI, "VI_norm": vn, "z_norm": zn, "p_norm": p2(zn), "VI_rand": vr, "z_rand": zr,
            "p_rand": p2(zr)}


def local_moran(y, W):
    y = np.asarray(y, float)
    n = len(y)
    z = y - y.mean()
    lg = row_std(W) @ z
    Is = (n - 1) * z * lg / (z * z).sum()
    quad = [1.0 if a > 0 and b > 0 else 2.0 if a < 0 and b > 0 else 3.0 if a < 0 and b < 0 else 4.0 if a > 0 and b < 0
            else 0.0 for a, b in zip(z, lg)]
    return {"Is": list(Is), "quadrant": quad}


def bivariate(x, y, W):
    x, y = np.asarray(x, float), np.asarray(y, float)
    n = len(y)
    zx, zy = (x - x.mean()) / x.std(ddof=1), (y - y.mean()) / y.std(ddof=1)
    return {"I_xy": (zx @ row_std(W) @ zy) / (n - 1)}


def geary(y, W, transform):
    y = np.asarray(y, float)
    n = len(y)
    V = row_std(W) if transform == "row" else np.asarray(W, float)
    z = y - y.mean()
    S0, S1, S2 = s012(V)
    m2 = (z * z).sum()
    num = (V * (y[:, None] - y[None, :]) ** 2).sum()
    C = (n - 1) * num / (2 * S0 * m2)
    vn = ((2 * S1 + S2) * (n - 1) - 4 * S0 * S0) / (2 * (n + 1) * S0 * S0)
    b2 = ((z ** 4).sum() / n) / (m2 / n) ** 2
    A = (n - 1) * S1 * (n * n - 3 * n + 3 - (n - 1) * b2)
    B = 0.25 * (n - 1) * S2 * (n * n + 3 * n - 6 - (n * n - n + 2) * b2)
    D = S0 * S0 * (n * n - 3 - (n - 1) ** 2 * b2)
    vr = (A - B + D) / (n * (n - 2) * (n - 3) * S0 * S0)
    return {"C": C, "VC_norm": vn, "z_norm": (C - 1) / math.sqrt(vn), "VC_rand": vr, "z_rand": (C - 1) / math.sqrt(vr)}


def join_counts(y, W):
    bb = bw = ww = 0
    n = len(y)
    for i in range(n):
        for j in range(i + 1, n):
            if W[i][j]:
                if y[i] == 1 and y[j] == 1:
                    bb += 1
                elif y[i] == 0 and y[j] == 0:
                    ww += 1
                else:
                    bw += 1
    return {"BB": float(bb), "BW": float(bw), "WW": float(ww), "J": float(bb + bw + ww)}


def general_g(y, W):
    y = np.asarray(y, float)
    n = len(y)
    V = np.asarray(W, float)
    S0, S1, S2 = s012(V)
    m1, m2, m3, m4 = ((y ** k).sum() for k in (1, 2, 3, 4))
    G = (y @ V @ y) / (m1 * m1 - m2)
    EG = S0 / (n * (n - 1))
    B0 = (n * n - 3 * n + 3) * S1 - n * S2 + 3 * S0 * S0
    B1 = -((n * n - n) * S1 - 2 * n * S2 + 6 * S0 * S0)
    B2 = -(2 * n * S1 - (n + 3) * S2 + 6 * S0 * S0)
    B3 = 4 * (n - 1) * S1 - 2 * (n + 1) * S2 + 8 * S0 * S0
    B4 = S1 - S2 + S0 * S0
    EG2 = (B0 * m2 * m2 + B1 * m4 + B2 * m1 * m1 * m2 + B3 * m1 * m3 + B4 * m1 ** 4) / (
        (m1 * m1 - m2) ** 2 * n * (n - 1) * (n - 2) * (n - 3))
    VG = EG2 - EG * EG
    return {"G": G, "EG": EG, "VG": VG, "z_norm": (G - EG) / math.sqrt(VG)}


def local_g(y, W, statistic):
    y = np.asarray(y, float)
    n = len(y)
    V = np.asarray(W, float).copy()
    star = statistic == "gi_star"
    if star:
        np.fill_diagonal(V, 1.0)
    Gs, Zs = [], []
    for i in range(n):
        others = y if star else np.delete(y, i)
        N = len(others)
        Ti = others.sum()
        Gi = (V[i] @ y) / Ti
        ybar = Ti / N
        s2 = (others ** 2).sum() / N - ybar ** 2
        Wi = V[i].sum()
        var = Wi * (N - Wi) / (N - 1) / N ** 2 * s2 / ybar ** 2
        Gs.append(Gi)
        Zs.append((Gi - Wi / N) / math.sqrt(var))
    return {"Gs": Gs, "Zs": Zs}


def knn(x, y, k):
    n = len(x)
    W = [[0.0] * n for _ in range(n)]
    for i in range(n):
        ds = sorted((math.hypot(x[i] - x[j], y[i] - y[j]), j) for j in range(n) if j != i)
        assert k == n - 1 or ds[k - 1][0] < ds[k][0], "knn tie"
        for _, j in ds[:k]:
            W[i][j] = 1.0
    sym = all(W[i][j] == W[j][i] for i in range(n) for j in range(n))
    return {"W": W, "s0": float(n * k), "symmetric": sym}


def distance_band(x, y, t):
    n = len(x)
    W = [[1.0 if i != j and math.hypot(x[i] - x[j], y[i] - y[j]) <= t else 0.0 for j in range(n)] for i in range(n)]
    nb = [sum(r) for r in W]
    return {"W": W, "neighbours": nb, "s0": sum(nb), "islands": float(sum(1 for v in nb if v == 0))}


def mat(m):
    return "[" + ", ".join("[" + ", ".join(f"{v:g}" for v in row) + "]" for row in m) + "]"


def lst(v):
    return ", ".join(f"{x:g}" for x in v)


# Rook contiguity of six districts in two rows of three (0 1 2 / 3 4 5).
ROOK6 = [[0, 1, 0, 1, 0, 0], [1, 0, 1, 0, 1, 0], [0, 1, 0, 0, 0, 1],
         [1, 0, 0, 0, 1, 0], [0, 1, 0, 1, 0, 1], [0, 0, 1, 0, 1, 0]]
# Queen contiguity of a 3 x 3 block of cells.
QUEEN9 = [[1.0 if (i != j and abs(i // 3 - j // 3) <= 1 and abs(i % 3 - j % 3) <= 1) else 0.0 for j in range(9)]
          for i in range(9)]
# A chain of five areas, with distance weights that are not symmetric after row standardising.
CHAIN5 = [[0, 1, 0, 0, 0], [1, 0, 1, 0, 0], [0, 1, 0, 1, 0], [0, 0, 1, 0, 1], [0, 0, 0, 1, 0]]
Y6 = [12.5, 14.1, 18.3, 11.2, 15.8, 21.4]
Y9 = [3.1, 4.5, 5.2, 2.8, 4.9, 6.3, 2.2, 3.7, 5.8]
Y5 = [40, 45, 52, 61, 58]


def spatial_statistics():
    src = "numpy: textbook formula"
    k = "geo_spatial_lag"
    add("analyst", k, f"Spatial lag of unemployment rates {lst(Y6)} for six districts with contiguity matrix "
        f"{mat(ROOK6)}, row-standardised", lag(Y6, ROOK6, "row"), src)
    add("student", k, f"Compute the spatially lagged values of y = {lst(Y5)} using the weights {mat(CHAIN5)} "
        "as given (no standardisation).", lag(Y5, CHAIN5, "none"), src)
    add("webdev", k, f"neighbour average (row standardized lag) of [{lst(Y9)}] with queen weights {mat(QUEEN9)}",
        lag(Y9, QUEEN9, "row"), src)

    k = "geo_morans_i"
    src = "numpy: Moran's I with Cliff-Ord moments"
    add("analyst", k, f"Is there spatial autocorrelation in {lst(Y6)}? Global Moran's I with the contiguity matrix "
        f"{mat(ROOK6)}, row standardisation, with z-scores and p-values.", moran(Y6, ROOK6, "row"), src)
    add("student", k, f"Calculate Moran's I for the values {lst(Y9)} on a 3x3 grid with queen contiguity weights "
        f"{mat(QUEEN9)} (binary weights, no transform).", moran(Y9, QUEEN9, "none"), src)
    add("analyst", k, f"global moran for y = [{lst(Y5)}], W = {mat(CHAIN5)}, row-standardized",
        moran(Y5, CHAIN5, "row"), src)

    k = "geo_local_morans_i"
    src = "numpy: local Moran's I (n-1 scaling) and quadrants"
    add("analyst", k, f"LISA for house prices {lst(Y6)} with neighbours {mat(ROOK6)}: local I and the "
        "high-high / low-low quadrant of each district", local_moran(Y6, ROOK6), src)
    add("student", k, f"Find the local Moran's I of each cell for {lst(Y9)} using queen contiguity {mat(QUEEN9)}.",
        local_moran(Y9, QUEEN9), src)
    add("webdev", k, f"local morans i for [{lst(Y5)}] with W {mat(CHAIN5)}", local_moran(Y5, CHAIN5), src)

    k = "geo_bivariate_morans_i"
    src = "numpy: bivariate Moran's I, row-standardised weights"
    x6 = [30, 28, 22, 35, 26, 18]
    add("analyst", k, f"Bivariate Moran's I between income {lst(x6)} and the neighbours' crime rate {lst(Y6)}, "
        f"contiguity {mat(ROOK6)}", bivariate(x6, Y6, ROOK6), src)
    x9 = [10, 12, 15, 9, 13, 17, 8, 11, 16]
    add("student", k, f"Spatial cross-correlation of x = {lst(x9)} and y = {lst(Y9)} with weights {mat(QUEEN9)}",
        bivariate(x9, Y9, QUEEN9), src)
    add("analyst", k, f"bivariate moran x [5, 7, 6, 9, 8] y [{lst(Y5)}] W {mat(CHAIN5)}",
        bivariate([5, 7, 6, 9, 8], Y5, CHAIN5), src)

    k = "geo_gearys_c"
    src = "numpy: Geary's C with Cliff-Ord moments"
    add("analyst", k, f"Geary's C for {lst(Y6)} with the contiguity matrix {mat(ROOK6)} (row standardised), with its "
        "z-scores", geary(Y6, ROOK6, "row"), src)
    add("student", k, f"Compute Geary's contiguity ratio for {lst(Y9)} using binary queen weights {mat(QUEEN9)} "
        "without transformation.", geary(Y9, QUEEN9, "none"), src)
    add("analyst", k, f"geary c y=[{lst(Y5)}] W={mat(CHAIN5)} transform none", geary(Y5, CHAIN5, "none"), src)

    k = "geo_join_counts"
    src = "hand: joins of the upper triangle"
    b6 = [1, 1, 0, 1, 0, 0]
    add("analyst", k, f"Join count statistics for the binary map {lst(b6)} (1 = infected farm) with contiguity "
        f"{mat(ROOK6)}", join_counts(b6, ROOK6), src)
    b9 = [1, 0, 1, 0, 1, 0, 1, 0, 1]
    add("student", k, f"A checkerboard 3x3 map has black = 1 and white = 0: {lst(b9)}. Using queen contiguity "
        f"{mat(QUEEN9)}, count the BB, BW and WW joins.", join_counts(b9, QUEEN9), src)
    add("webdev", k, f"BB BW WW joins for y = [1, 1, 1, 0, 0] and W = {mat(CHAIN5)}", join_counts([1, 1, 1, 0, 0], CHAIN5),
        src)

    k = "geo_getis_ord_general_g"
    src = "numpy: Getis-Ord general G moments"
    add("analyst", k, f"General G for crime counts {lst(Y6)} with binary contiguity {mat(ROOK6)}: is there high-value "
        "clustering?", general_g(Y6, ROOK6), src)
    add("student", k, f"Compute the Getis-Ord general G, its expectation, variance and z-score for {lst(Y9)} with "
        f"queen weights {mat(QUEEN9)}.", general_g(Y9, QUEEN9), src)
    add("analyst", k, f"getis ord G for y = [{lst(Y5)}], W = {mat(CHAIN5)}", general_g(Y5, CHAIN5), src)

    k = "geo_local_getis_ord_gi"
    src = "numpy: Getis-Ord local Gi and Gi*"
    add("analyst", k, f"Hot spot analysis (Gi*) of {lst(Y6)} with neighbours {mat(ROOK6)}", local_g(Y6, ROOK6, "gi_star"),
        src)
    add("student", k, f"Local Gi (excluding each location itself) for {lst(Y6)} with binary contiguity weights "
        f"{mat(ROOK6)}", local_g(Y6, ROOK6, "gi"), src)
    add("webdev", k, f"gi star z scores for [{lst(Y5)}] w {mat(CHAIN5)}", local_g(Y5, CHAIN5, "gi_star"), src)

    k = "geo_knn_weights"
    src = "hand: k nearest by Euclidean distance"
    px = [0.0, 1.0, 2.5, 4.0, 1.2, 3.1]
    py = [0.0, 0.4, 0.1, 1.5, 2.2, 3.0]
    add("analyst", k, f"Build 2-nearest-neighbour weights for points x = {lst(px)}, y = {lst(py)}", knn(px, py, 2), src)
    add("student", k, "k-nearest-neighbour spatial weights with k = 1 for the points (0, 0), (2, 1), (5, 1), (6, 4), "
        "(1, 5)", knn([0, 2, 5, 6, 1], [0, 1, 1, 4, 5], 1), src)
    add("webdev", k, f"knn weights k 3, xs [{lst(px)}], ys [{lst(py)}]", knn(px, py, 3), src)

    k = "geo_distance_band_weights"
    src = "hand: neighbours within the threshold"
    add("analyst", k, f"Distance band weights with a 2 km threshold for points x = {lst(px)}, y = {lst(py)} (km)",
        distance_band(px, py, 2), src)
    add("student", k, "Which points are neighbours within 3 units? Points (0, 0), (2, 1), (5, 1), (6, 4), (1, 5), "
        "(12, 12). Give the weights, the neighbour counts and the number of islands.",
        distance_band([0, 2, 5, 6, 1, 12], [0, 1, 1, 4, 5, 12], 3), src)
    add("webdev", k, f"fixed distance band 1.5: x [{lst(px)}] y [{lst(py)}]", distance_band(px, py, 1.5), src)


# ---- geostatistics --------------------------------------------------------------------------


def idw(x, y, z, px, py, p):
    d = np.hypot(np.asarray(x, float) - px, np.asarray(y, float) - py)
    w = d ** -p
    return {"estimate": float((w * z).sum() / w.sum())}


def vshape(model, h, a):
    h = np.asarray(h, float)
    if model == "exponential":
        return 1 - np.exp(-3 * h / a)
    if model == "gaussian":
        return 1 - np.exp(-(h / (a * 4 / 7)) ** 2)
    return np.where(h <= a, 1.5 * h / a - 0.5 * (h / a) ** 3, 1.0)


def kriging(x, y, z, px, py, model, nugget, sill, rng):
    pts = np.column_stack([x, y]).astype(float)
    n = len(z)

    def gam(h):
        return np.where(h == 0, 0.0, nugget + (sill - nugget) * vshape(model, h, rng))
    D = np.hypot(*(pts[:, None, :] - pts[None, :, :]).transpose(2, 0, 1))
    A = np.ones((n + 1, n + 1))
    A[:n, :n] = gam(D)
    A[n, n] = 0
    g0 = gam(np.hypot(pts[:, 0] - px, pts[:, 1] - py))
    sol = np.linalg.solve(A, np.append(g0, 1))
    lam, mu = sol[:n], sol[n]
    return {"estimate": float(lam @ np.asarray(z, float)), "variance": float(lam @ g0 + mu)}


def semivariogram(x, y, z, edges):
    nb = len(edges) - 1
    sq = [[] for _ in range(nb)]
    for i, j in itertools.combinations(range(len(x)), 2):
        d = math.hypot(x[i] - x[j], y[i] - y[j])
        for k in range(nb):
            if edges[k] <= d < edges[k + 1]:
                sq[k].append((z[i] - z[j]) ** 2)
                break
    assert all(sq), "empty bin"
    return {"gamma": [math.fsum(s) / (2 * len(s)) for s in sq], "counts": [float(len(s)) for s in sq]}


def variogram_fit(h, g, model):
    """Least squares of c0 + c f(h; a): c0 and c by linear regression at each
    range a, and a where the derivative of the profiled error vanishes (brentq
    in the bracket of the smallest error on a fine grid); curve_fit from there
    must agree."""
    h, g = np.asarray(h, float), np.asarray(g, float)

    def linear(a):
        f = vshape(model, h, a)
        if f.max() - f.min() < 1e-9:  # the shape cannot be told from a constant
            return 0.0, 0.0, math.inf
        c, c0 = np.polyfit(f, g, 1)
        return c0, c, ((g - c0 - c * f) ** 2).sum()

    def slope(a):
        c0, c, _ = linear(a)
        if model == "exponential":
            df = -3 * h / a ** 2 * np.exp(-3 * h / a)
        else:
            q = 4 / 7
            df = -2 * h * h / (q * q * a ** 3) * np.exp(-(h / (a * q)) ** 2)
        return -2 * ((g - c0 - c * vshape(model, h, a)) * c * df).sum()
    grid = np.geomspace(h.min() / 20, h.max() * 20, 4001)
    j = int(np.argmin([linear(a)[2] for a in grid]))
    assert 0 < j < len(grid) - 1, "no interior minimum"
    a = brentq(slope, grid[j - 1], grid[j + 1], xtol=1e-15 * grid[j], rtol=1e-15)
    c0, c, _ = linear(a)
    p, _ = curve_fit(lambda hh, c0_, c_, a_: c0_ + c_ * vshape(model, hh, a_), h, g, p0=[c0, c, a],
                     xtol=1e-15, ftol=1e-15, gtol=1e-15, maxfev=100000)
    assert np.allclose(p, [c0, c, a], rtol=1e-6, atol=1e-9), (p, c0, c, a)
    return {"nugget": c0, "psill": c, "range": a, "sill": c0 + c}


def trend(x, y, z, order):
    x, y, z = (np.asarray(v, float) for v in (x, y, z))
    cols = [np.ones_like(x), x, y] + ([x * x, x * y, y * y] if order == 2 else [])
    X = np.column_stack(cols)
    b, *_ = np.linalg.lstsq(X, z, rcond=None)
    r2 = 1 - ((z - X @ b) ** 2).sum() / ((z - z.mean()) ** 2).sum()
    return {"coefficients": list(b), "r_squared": r2}


SX = [2.0, 8.0, 5.0, 1.0, 9.0, 4.0, 7.0]
SY = [3.0, 2.0, 6.0, 8.0, 7.0, 1.0, 9.0]
SZ = [12.1, 15.3, 18.7, 10.2, 20.5, 11.8, 19.4]


def geostatistics():
    k = "geo_idw_interpolation"
    src = "numpy: sum(w z) / sum(w), w = d^-p"
    add("analyst", k, f"IDW estimate at (5, 5) from samples at x = {lst(SX)}, y = {lst(SY)} with values {lst(SZ)}, "
        "power 2", idw(SX, SY, SZ, 5, 5, 2), src)
    add("student", k, "Rain gauges at (0, 0), (10, 0), (0, 10) and (10, 10) recorded 12, 18, 9 and 15 mm. Estimate "
        "the rainfall at (3, 4) by inverse distance weighting with p = 1.",
        idw([0, 10, 0, 10], [0, 0, 10, 10], [12, 18, 9, 15], 3, 4, 1), src)
    add("webdev", k, f"interpolate value at x=6.5 y=2.5 using idw power 3, xs [{lst(SX)}], ys [{lst(SY)}], "
        f"zs [{lst(SZ)}]", idw(SX, SY, SZ, 6.5, 2.5, 3), src)

    k = "geo_ordinary_kriging"
    src = "numpy: ordinary kriging system with pykrige-form variograms"
    add("analyst", k, f"Krige the value at (5, 5) from x = {lst(SX)}, y = {lst(SY)}, z = {lst(SZ)} with a spherical "
        "variogram, nugget 0.5, sill 20, range 8. Also the kriging variance.",
        kriging(SX, SY, SZ, 5, 5, "spherical", 0.5, 20, 8), src)
    add("student", k, "Ordinary kriging: samples (0, 0) = 12, (10, 0) = 18, (0, 10) = 9, (10, 10) = 15; exponential "
        "model with nugget 1, sill 10 and range 15; estimate at (3, 4).",
        kriging([0, 10, 0, 10], [0, 0, 10, 10], [12, 18, 9, 15], 3, 4, "exponential", 1, 10, 15), src)
    add("analyst", k, f"kriging estimate at 6.5, 2.5 gaussian model nugget 0 sill 25 range 6, xs {lst(SX)} ys "
        f"{lst(SY)} zs {lst(SZ)}", kriging(SX, SY, SZ, 6.5, 2.5, "gaussian", 0, 25, 6), src,
        tol={"rel": 1e-8, "abs": 1e-8})

    k = "geo_empirical_semivariogram"
    src = "hand: Matheron estimator, bins [lo, hi)"
    add("analyst", k, f"Empirical semivariogram of z = {lst(SZ)} at x = {lst(SX)}, y = {lst(SY)} with lag bins 0, 3, "
        "6, 9, 12", semivariogram(SX, SY, SZ, [0, 3, 6, 9, 12]), src)
    xs = [0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5]
    ys = [0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1]
    zs = [5.1, 5.4, 6.0, 6.8, 7.1, 7.9, 5.0, 5.6, 6.3, 6.6, 7.5, 8.2]
    add("student", k, f"Compute the experimental semivariance in distance classes [0, 1.5), [1.5, 3), [3, 4.5) for "
        f"samples x = {lst(xs)}, y = {lst(ys)}, values {lst(zs)}.", semivariogram(xs, ys, zs, [0, 1.5, 3, 4.5]), src)
    add("webdev", k, "semivariogram for points (0,0) 1.0, (1,0) 1.5, (2,0) 2.5, (0,1) 1.2, (1,1) 2.0, (2,1) 2.8, bin "
        "edges 0.5 1.2 2.5", semivariogram([0, 1, 2, 0, 1, 2], [0, 0, 0, 1, 1, 1], [1.0, 1.5, 2.5, 1.2, 2.0, 2.8],
                                           [0.5, 1.2, 2.5]), src)

    k = "geo_variogram_model_fit"
    src = "scipy curve_fit of c0 + c f(h; a), pykrige-form shapes"
    h1 = [1, 2, 3, 4, 5, 6, 8, 10]
    g1 = [2.1, 3.8, 5.0, 5.9, 6.4, 6.8, 7.1, 7.2]
    tol = {"rel": 1e-8, "abs": 1e-9}
    add("analyst", k, f"Fit an exponential variogram to lags {lst(h1)} with semivariances {lst(g1)}: nugget, partial "
        "sill and range?", variogram_fit(h1, g1, "exponential"), src, tol=tol)
    g2 = [0.6, 1.9, 3.6, 5.1, 6.0, 6.5, 6.8, 6.85]
    add("student", k, f"Fit a Gaussian variogram model to the experimental points h = {lst(h1)}, gamma = {lst(g2)}.",
        variogram_fit(h1, g2, "gaussian"), src, tol=tol)
    add("analyst", k, "variogram fit exponential: lag 50 100 150 200 250 300, semivariance 120 210 260 300 310 325",
        variogram_fit([50, 100, 150, 200, 250, 300], [120, 210, 260, 300, 310, 325], "exponential"), src, tol=tol)

    k = "geo_trend_surface"
    src = "numpy lstsq"
    add("analyst", k, f"First-order trend surface through x = {lst(SX)}, y = {lst(SY)}, z = {lst(SZ)}",
        trend(SX, SY, SZ, 1), src)
    tx = [0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3]
    ty = [0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2]
    tz = [105.2, 107.9, 111.5, 116.8, 104.1, 106.3, 109.8, 114.2, 104.6, 106.0, 108.7, 112.9]
    add("student", k, f"Fit a second order polynomial trend surface to the elevations {lst(tz)} at x = {lst(tx)}, "
        f"y = {lst(ty)} and give its R squared.", trend(tx, ty, tz, 2), src)
    add("analyst", k, "linear trend of temperature 14.2, 13.8, 12.9, 12.1, 11.5 at stations (0,0), (5,2), (10,1), "
        "(12,8), (15,12)", trend([0, 5, 10, 12, 15], [0, 2, 1, 8, 12], [14.2, 13.8, 12.9, 12.1, 11.5], 1), src)


# ---- point patterns and planar geometry -----------------------------------------------------


def mean_centre(x, y):
    x, y = np.asarray(x, float), np.asarray(y, float)
    mx, my = x.mean(), y.mean()
    return {"mean_x": mx, "mean_y": my, "std_distance": math.sqrt(((x - mx) ** 2 + (y - my) ** 2).mean())}


def weighted_centre(x, y, w):
    x, y, w = (np.asarray(v, float) for v in (x, y, w))
    mx, my = (w * x).sum() / w.sum(), (w * y).sum() / w.sum()
    return {"wmean_x": mx, "wmean_y": my,
            "weighted_std_distance": math.sqrt((w * ((x - mx) ** 2 + (y - my) ** 2)).sum() / w.sum())}


def sde(x, y):
    x, y = np.asarray(x, float), np.asarray(y, float)
    n = len(x)
    c = np.cov(np.vstack([x, y]), bias=True)
    vals, vecs = np.linalg.eigh(c)
    k = 2 * n / (n - 2)
    vx, vy = vecs[:, 1]
    bearing = math.degrees(math.atan2(vx, vy)) % 180
    return {"sx": math.sqrt(vals[1] * k), "sy": math.sqrt(vals[0] * k), "orientation": bearing}


def nni(x, y, area):
    n = len(x)
    pts = np.column_stack([x, y]).astype(float)
    D = np.hypot(*(pts[:, None, :] - pts[None, :, :]).transpose(2, 0, 1))
    np.fill_diagonal(D, np.inf)
    d_obs = D.min(axis=1).mean()
    d_exp = 0.5 / math.sqrt(n / area)
    z = (d_obs - d_exp) / (0.26136 / math.sqrt(n * n / area))
    return {"d_obs": d_obs, "d_exp": d_exp, "R": d_obs / d_exp, "z": z, "p_value": p2(z)}


def quadrat(x, y, nx, ny):
    x0, x1, y0, y1 = min(x), max(x), min(y), max(y)
    w, h = (x1 - x0) / nx, (y1 - y0) / ny
    counts = [0] * (nx * ny)
    for px, py in zip(x, y):
        i, j = min(int((px - x0) // w), nx - 1), min(int((py - y0) // h), ny - 1)
        counts[j * nx + i] += 1
    e = len(x) / (nx * ny)
    c2 = math.fsum((c - e) ** 2 for c in counts) / e
    df = nx * ny - 1
    return {"chi2": c2, "df": float(df), "p_value": float(chi2_dist.sf(c2, df)), "vmr": c2 / df,
            "counts": [float(c) for c in counts]}


def ripley(x, y, ds):
    n = len(x)
    A = (max(x) - min(x)) * (max(y) - min(y))
    pair = [math.hypot(x[i] - x[j], y[i] - y[j]) for i, j in itertools.combinations(range(n), 2)]
    K = [A * 2 * sum(1 for p in pair if p < t) / (n * n) for t in ds]
    return {"K": K, "L": [math.sqrt(v / math.pi) for v in K], "area": A}


def kde(x, y, px, py, h, kernel):
    terms = []
    for xi, yi in zip(x, y):
        u2 = ((xi - px) ** 2 + (yi - py) ** 2) / h ** 2
        if kernel == "gaussian":
            terms.append(math.exp(-u2 / 2) / (2 * math.pi * h * h))
        elif kernel == "epanechnikov":
            terms.append(2 / (math.pi * h * h) * (1 - u2) if u2 < 1 else 0.0)
        else:
            terms.append(1 / (math.pi * h * h) if u2 < 1 else 0.0)
    t = math.fsum(terms)
    return {"density": t / len(x), "intensity": t}


def douglas_peucker(x, y, tol):
    """Kept vertex indices; cross-checked against shapely's simplify."""
    n = len(x)
    keep = [False] * n
    keep[0] = keep[-1] = True

    def seg(k, s, e):
        return LineString([(x[s], y[s]), (x[e], y[e])]).distance(Point(x[k], y[k]))
    stack = [(0, n - 1)]
    while stack:
        s, e = stack.pop()
        best = max(((seg(k, s, e), k) for k in range(s + 1, e)), default=(-1, -1), key=lambda t: (t[0], -t[1]))
        if best[1] >= 0 and best[0] > tol:
            keep[best[1]] = True
            stack += [(s, best[1]), (best[1], e)]
    kept = [float(i) for i in range(n) if keep[i]]
    simple = LineString(list(zip(x, y))).simplify(tol, preserve_topology=False)
    assert len(simple.coords) == len(kept), (simple, kept)
    return {"kept": kept, "n_kept": float(len(kept))}


def frechet(p, q):
    c = np.zeros((len(p), len(q)))
    for i, j in itertools.product(range(len(p)), range(len(q))):
        d = math.dist(p[i], q[j])
        if i == 0 and j == 0:
            c[i, j] = d
        elif i == 0:
            c[i, j] = max(c[0, j - 1], d)
        elif j == 0:
            c[i, j] = max(c[i - 1, 0], d)
        else:
            c[i, j] = max(min(c[i - 1, j], c[i - 1, j - 1], c[i, j - 1]), d)
    return {"distance": float(c[-1, -1])}


def enclosing_radius(pts):
    """Smallest enclosing circle by trying every circle through two or three points."""
    best = math.inf
    for a, b in itertools.combinations(pts, 2):
        c = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        r = math.dist(a, c)
        if r < best and all(math.dist(p, c) <= r * (1 + 1e-12) for p in pts):
            best = r
    for a, b, cc in itertools.combinations(pts, 3):
        d = 2 * (a[0] * (b[1] - cc[1]) + b[0] * (cc[1] - a[1]) + cc[0] * (a[1] - b[1]))
        if d == 0:
            continue
        sa, sb, sc = (p[0] ** 2 + p[1] ** 2 for p in (a, b, cc))
        ux = (sa * (b[1] - cc[1]) + sb * (cc[1] - a[1]) + sc * (a[1] - b[1])) / d
        uy = (sa * (cc[0] - b[0]) + sb * (a[0] - cc[0]) + sc * (b[0] - a[0])) / d
        r = math.dist(a, (ux, uy))
        if r < best and all(math.dist(p, (ux, uy)) <= r * (1 + 1e-12) for p in pts):
            best = r
    return best


def compactness(x, y):
    pts = list(zip(x, y))
    poly = Polygon(pts)
    A, P = poly.area, poly.length
    pp = 4 * math.pi * A / P ** 2
    r = enclosing_radius(pts)
    return {"area": A, "perimeter": P, "polsby_popper": pp, "schwartzberg": 1 / math.sqrt(pp),
            "convex_hull_ratio": A / MultiPoint(pts).convex_hull.area, "reock": A / (math.pi * r * r)}


PX = [2.0, 3.5, 1.0, 6.0, 7.5, 4.0, 8.0, 5.5, 2.5, 9.0]
PY = [1.0, 4.0, 6.5, 2.0, 8.0, 5.0, 3.5, 9.0, 8.5, 6.0]


def point_patterns():
    src = "numpy: textbook formula"
    k = "geo_mean_center_standard_distance"
    add("analyst", k, f"Mean centre and standard distance of the burglaries at x = {lst(PX)}, y = {lst(PY)} (km)",
        mean_centre(PX, PY), src)
    add("student", k, "Find the mean centre of the points (2, 3), (4, 7), (6, 1), (8, 5) and how spread out they are.",
        mean_centre([2, 4, 6, 8], [3, 7, 1, 5]), src)
    add("webdev", k, "centroid + standard distance for lng/lat-free planar coords x: 512.3, 498.7, 505.1, 520.9; "
        "y: 210.4, 215.8, 199.6, 205.2", mean_centre([512.3, 498.7, 505.1, 520.9], [210.4, 215.8, 199.6, 205.2]), src)

    k = "geo_weighted_mean_center"
    w = [120, 80, 45, 300, 60, 150, 90, 30, 75, 200]
    add("analyst", k, f"Population-weighted mean centre of towns at x = {lst(PX)}, y = {lst(PY)} with populations "
        f"{lst(w)}", weighted_centre(PX, PY, w), src)
    add("student", k, "Three stores at (0, 0), (10, 0) and (5, 8) sell 100, 300 and 200 units. Where is the weighted "
        "mean centre and what is the weighted standard distance?", weighted_centre([0, 10, 5], [0, 0, 8], [100, 300, 200]),
        src)
    add("webdev", k, "weighted center of points x [1, 4, 7, 3], y [2, 6, 3, 9], weights [5, 1, 2, 2]",
        weighted_centre([1, 4, 7, 3], [2, 6, 3, 9], [5, 1, 2, 2]), src)

    k = "geo_standard_deviational_ellipse"
    src = "numpy eigh of the covariance, axes scaled by 2n/(n-2)"
    add("analyst", k, f"Standard deviational ellipse of the incidents x = {lst(PX)}, y = {lst(PY)}: semi-axes and "
        "orientation", sde(PX, PY), src)
    add("student", k, "What is the directional trend of the points (1, 1), (2, 3), (4, 4), (5, 7), (7, 8), (8, 9)? Give "
        "the standard deviational ellipse.", sde([1, 2, 4, 5, 7, 8], [1, 3, 4, 7, 8, 9]), src)
    add("analyst", k, "SDE for x 10 12 15 11 18 20 16, y 5 9 6 12 8 14 11",
        sde([10, 12, 15, 11, 18, 20, 16], [5, 9, 6, 12, 8, 14, 11]), src)

    k = "geo_nearest_neighbour_index"
    src = "numpy: Clark-Evans with SE 0.26136/sqrt(n^2/A), erfc p-value"
    add("analyst", k, f"Are these trees clustered? Nearest-neighbour index for x = {lst(PX)}, y = {lst(PY)} in a "
        "study area of 100 square units", nni(PX, PY, 100), src)
    add("student", k, "Calculate the Clark-Evans ratio, z-score and p-value for the points (1, 1), (1, 2), (2, 1), "
        "(8, 8), (8, 9), (9, 8) in a 10 by 10 region (area 100).", nni([1, 1, 2, 8, 8, 9], [1, 2, 1, 8, 9, 8], 100), src)
    add("analyst", k, "nearest neighbor analysis: x [0, 5, 10, 0, 5, 10, 0, 5, 10], y [0, 0, 0, 5, 5, 5, 10, 10, 10], "
        "area 150", nni([0, 5, 10, 0, 5, 10, 0, 5, 10], [0, 0, 0, 5, 5, 5, 10, 10, 10], 150), src)

    k = "geo_quadrat_test"
    src = "hand counts; scipy chi2.sf"
    add("analyst", k, f"Quadrat test with a 2 by 2 grid for x = {lst(PX)}, y = {lst(PY)}: chi-square and p-value",
        quadrat(PX, PY, 2, 2), src)
    qx = [0.5, 1.2, 1.8, 0.7, 1.1, 4.5, 5.8, 3.2, 0.9, 1.4, 1.6, 5.9]
    qy = [0.3, 0.8, 1.1, 1.9, 0.4, 4.8, 5.9, 2.5, 1.2, 0.6, 1.7, 0.2]
    add("student", k, f"Test for complete spatial randomness with 3 columns and 3 rows of quadrats: x = {lst(qx)}, "
        f"y = {lst(qy)}. Give the counts, chi-square, degrees of freedom, p-value and variance-to-mean ratio.",
        quadrat(qx, qy, 3, 3), src)
    add("analyst", k, f"quadrat analysis nx 4 ny 1, xs [{lst(qx)}], ys [{lst(qy)}]", quadrat(qx, qy, 4, 1), src)

    k = "geo_ripley_k"
    src = "hand: K = A 2c / n^2 over pairs, no edge correction"
    add("analyst", k, f"Ripley's K and L at distances 1, 2 and 3 for x = {lst(PX)}, y = {lst(PY)}",
        ripley(PX, PY, [1, 2, 3]), src)
    add("student", k, f"Compute Ripley's K function for the points x = {lst(qx)}, y = {lst(qy)} at t = 0.5, 1 and 2.",
        ripley(qx, qy, [0.5, 1, 2]), src)
    add("webdev", k, "ripley k at d = 2.5, 5 for pts (0,0) (1,3) (4,1) (6,6) (2,7) (7,2)",
        ripley([0, 1, 4, 6, 2, 7], [0, 3, 1, 6, 7, 2], [2.5, 5]), src)

    k = "geo_kernel_density"
    src = "hand: normalised 2-D kernels"
    add("analyst", k, f"Kernel density at (5, 5) of the events x = {lst(PX)}, y = {lst(PY)} with a Gaussian kernel "
        "and a bandwidth of 2", kde(PX, PY, 5, 5, 2, "gaussian"), src)
    add("student", k, "Estimate the density at the location (1, 1) from the events (0, 0), (1, 2), (2, 1), (3, 3) with "
        "an Epanechnikov kernel of bandwidth 2.5.", kde([0, 1, 2, 3], [0, 2, 1, 3], 1, 1, 2.5, "epanechnikov"), src)
    add("webdev", k, f"heatmap intensity at px 3 py 7 with uniform kernel, bandwidth 3, xs [{lst(PX)}] ys [{lst(PY)}]",
        kde(PX, PY, 3, 7, 3, "uniform"), src)


def planar():
    k = "geo_douglas_peucker_simplification"
    src = "hand: Douglas-Peucker, vertex count checked with shapely simplify"
    lx = [0, 1, 2, 3, 4, 5, 6, 7]
    ly = [0, 0.3, -0.2, 1.8, 2.1, 1.9, 5.0, 5.2]
    add("analyst", k, f"Simplify the polyline x = {lst(lx)}, y = {lst(ly)} with Douglas-Peucker, tolerance 0.5. Which "
        "vertices are kept?", douglas_peucker(lx, ly, 0.5), src)
    rx = [0, 2, 3, 5, 7, 8, 10]
    ry = [0, 1, 4, 4.2, 3.9, 1, 0]
    add("student", k, f"Apply the Ramer-Douglas-Peucker algorithm with a tolerance of 1 to the line through "
        f"({'), ('.join(f'{a:g}, {b:g}' for a, b in zip(rx, ry))}).", douglas_peucker(rx, ry, 1), src)
    add("webdev", k, f"simplify line xs {lst(lx)} ys {lst(ly)} epsilon 0.25", douglas_peucker(lx, ly, 0.25), src)

    k = "geo_discrete_frechet_distance"
    src = "hand: Eiter-Mannila recurrence"
    p1 = [(0, 0), (1, 1), (2, 1), (3, 2)]
    q1 = [(0, 1), (1, 2), (2, 2), (3, 3), (4, 3)]
    add("analyst", k, "Discrete Frechet distance between the GPS track (0, 0), (1, 1), (2, 1), (3, 2) and the route "
        "(0, 1), (1, 2), (2, 2), (3, 3), (4, 3)", frechet(p1, q1), src)
    add("student", k, "How similar are two polylines? Line 1: x = 0, 2, 4, 6, y = 0, 3, 1, 2. Line 2: x = 0, 3, 6, "
        "y = 1, 2, 2. Compute their discrete Frechet distance.",
        frechet([(0, 0), (2, 3), (4, 1), (6, 2)], [(0, 1), (3, 2), (6, 2)]), src)
    add("webdev", k, "frechet distance x1 [0, 5, 10] y1 [0, 0, 0] x2 [0, 4, 6, 10] y2 [2, -1, 3, 1]",
        frechet([(0, 0), (5, 0), (10, 0)], [(0, 2), (4, -1), (6, 3), (10, 1)]), src)

    k = "geo_polygon_compactness"
    src = "shapely area/length/convex hull; enclosing circle by exhaustion"
    cx = [0, 4, 4, 2, 0]
    cy = [0, 0, 3, 5, 3]
    add("analyst", k, f"Compactness of a voting district with vertices x = {lst(cx)}, y = {lst(cy)}: Polsby-Popper, "
        "Schwartzberg, convex hull ratio and Reock", compactness(cx, cy), src)
    lx2 = [0, 6, 6, 2, 2, 0]
    ly2 = [0, 0, 2, 2, 6, 6]
    add("student", k, "How compact is the L-shaped parcel (0, 0), (6, 0), (6, 2), (2, 2), (2, 6), (0, 6)? Give its "
        "area, perimeter and the shape indices.", compactness(lx2, ly2), src)
    add("analyst", k, "polsby popper and reock for the triangle (0,0), (10,0), (3,2)",
        compactness([0, 10, 3], [0, 0, 2]), src)


def build():
    spatial_statistics()
    geostatistics()
    point_patterns()
    planar()

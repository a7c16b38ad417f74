#!/usr/bin/python3
"""Check questions whose lists, point sets, matrices and networks are written
as people write them: points with a value after each, intervals as distance
classes, lists named by a word with no "=", a second line's lists after a
repeated label, choices and counts named in words. Reference values come from
the textbook formulas coded here in plain Python (math.fsum, heapq Dijkstra,
Gaussian elimination).
    python3 stated_lists.py DRIVER > stated_lists.json
asks tools/engine_driver each question and marks the ones that do not solve
right today with their outcome ("today"); it stops on a wrong answer."""
import heapq
import itertools
import json
import math
import subprocess
import sys

from fresh_questions_r2_measure import same

ROWS = []


def add(key, q, expected, today=None, tol=None):
    row = {"key": key, "q": q, "expected": expected}
    if tol:
        row["tol"] = tol
    if today:
        row["today"] = today
    ROWS.append(row)


def path_weights(n):
    return [[1.0 if abs(i - j) == 1 else 0.0 for j in range(n)] for i in range(n)]


def mat_text(W):
    return "[" + ", ".join("[" + ", ".join(f"{v:g}" for v in row) + "]" for row in W) + "]"


def vec_text(v):
    return "[" + ", ".join(f"{a:g}" for a in v) + "]"


def row_std(W):
    return [[v / sum(row) for v in row] for row in W]


def moran_i(y, W):
    n = len(y)
    m = math.fsum(y) / n
    z = [v - m for v in y]
    s0 = math.fsum(math.fsum(row) for row in W)
    num = math.fsum(W[i][j] * z[i] * z[j] for i in range(n) for j in range(n))
    return n / s0 * num / math.fsum(v * v for v in z)


def geary_c(y, W):
    n = len(y)
    m = math.fsum(y) / n
    s0 = math.fsum(math.fsum(row) for row in W)
    num = math.fsum(W[i][j] * (y[i] - y[j]) ** 2 for i in range(n) for j in range(n))
    return (n - 1) * num / (2 * s0 * math.fsum((v - m) ** 2 for v in y))


def bivariate(x, y, W):
    n = len(y)

    def std(v):
        m = math.fsum(v) / n
        s = math.sqrt(math.fsum((a - m) ** 2 for a in v) / (n - 1))
        return [(a - m) / s for a in v]
    zx, zy, V = std(x), std(y), row_std(W)
    return math.fsum(zx[i] * V[i][j] * zy[j] for i in range(n) for j in range(n)) / (n - 1)


def solve(A, b):
    """Gaussian elimination with partial pivoting."""
    n = len(b)
    M = [list(A[i]) + [b[i]] for i in range(n)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(M[r][c]))
        M[c], M[p] = M[p], M[c]
        for r in range(c + 1, n):
            f = M[r][c] / M[c][c]
            for k in range(c, n + 1):
                M[r][k] -= f * M[c][k]
    x = [0.0] * n
    for r in reversed(range(n)):
        x[r] = (M[r][n] - math.fsum(M[r][k] * x[k] for k in range(r + 1, n))) / M[r][r]
    return x


def kriging(x, y, z, px, py, nugget, sill, rng):
    """Ordinary kriging with the spherical variogram (pykrige's form)."""
    n = len(z)

    def gam(h):
        if h == 0:
            return 0.0
        s = 1.5 * h / rng - 0.5 * (h / rng) ** 3 if h <= rng else 1.0
        return nugget + (sill - nugget) * s
    A = [[gam(math.hypot(x[i] - x[j], y[i] - y[j])) for j in range(n)] + [1.0] for i in range(n)]
    A.append([1.0] * n + [0.0])
    g0 = [gam(math.hypot(x[i] - px, y[i] - py)) for i in range(n)]
    sol = solve(A, g0 + [1.0])
    lam, mu = sol[:n], sol[n]
    return {"estimate": math.fsum(l * v for l, v in zip(lam, z)),
            "variance": math.fsum(l * g for l, g in zip(lam, g0)) + mu}


def semivariogram(x, y, z, edges):
    nb = len(edges) - 1
    sq = [[] for _ in range(nb)]
    for i, j in itertools.combinations(range(len(x)), 2):
        d = math.hypot(x[i] - x[j], y[i] - y[j])
        for k in range(nb):
            if edges[k] <= d < edges[k + 1]:
                sq[k].append((z[i] - z[j]) ** 2)
                break
    return {"gamma": [math.fsum(s) / (2 * len(s)) for s in sq], "counts": [float(len(s)) for s in sq]}


def trend_first_order(x, y, z):
    X = [[1.0, a, b] for a, b in zip(x, y)]
    XtX = [[math.fsum(r[i] * r[j] for r in X) for j in range(3)] for i in range(3)]
    Xtz = [math.fsum(r[i] * v for r, v in zip(X, z)) for i in range(3)]
    b = solve(XtX, Xtz)
    m = math.fsum(z) / len(z)
    res = math.fsum((v - math.fsum(c * t for c, t in zip(b, r))) ** 2 for r, v in zip(X, z))
    return {"coefficients": b, "r_squared": 1 - res / math.fsum((v - m) ** 2 for v in z)}


def nni(x, y, area):
    n = len(x)
    d_obs = math.fsum(min(math.hypot(x[i] - x[j], y[i] - y[j]) for j in range(n) if j != i) for i in range(n)) / n
    d_exp = 0.5 / math.sqrt(n / area)
    z = (d_obs - d_exp) / (0.26136 / math.sqrt(n * n / area))
    return {"d_obs": d_obs, "d_exp": d_exp, "R": d_obs / d_exp, "z": z, "p_value": math.erfc(abs(z) / math.sqrt(2))}


def quadrat_counts(x, y, nx, ny):
    x0, x1, y0, y1 = min(x), max(x), min(y), max(y)
    w, h = (x1 - x0) / nx, (y1 - y0) / ny
    counts = [0] * (nx * ny)
    for px, py in zip(x, y):
        i, j = min(int((px - x0) // w), nx - 1), min(int((py - y0) // h), ny - 1)
        counts[j * nx + i] += 1
    e = len(x) / (nx * ny)
    return {"chi2": math.fsum((c - e) ** 2 for c in counts) / e, "counts": [float(c) for c in counts]}


def ripley(x, y, ds):
    n = len(x)
    A = (max(x) - min(x)) * (max(y) - min(y))
    pair = [math.hypot(x[i] - x[j], y[i] - y[j]) for i, j in itertools.combinations(range(n), 2)]
    K = [A * 2 * sum(1 for p in pair if p < t) / (n * n) for t in ds]
    return {"K": K, "L": [math.sqrt(v / math.pi) for v in K], "area": A}


def frechet(p, q):
    c = {}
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
    return c[len(p) - 1, len(q) - 1]


def dijkstra(edges, s, n):
    adj = [[] for _ in range(n)]
    for a, b, w in edges:
        adj[a].append((b, w))
        adj[b].append((a, w))
    d = [math.inf] * n
    d[s] = 0.0
    heap = [(0.0, s)]
    while heap:
        dv, v = heapq.heappop(heap)
        if dv > d[v]:
            continue
        for u, w in adj[v]:
            if dv + w < d[u]:
                d[u] = dv + w
                heapq.heappush(heap, (d[u], u))
    return d


def edge_text(edges, sep=", "):
    return sep.join(f"{a}-{b} {w:g}" for a, b, w in edges)


def linregress(xs, ys):
    n = len(xs)
    mx, my = math.fsum(xs) / n, math.fsum(ys) / n
    sxy = math.fsum((a - mx) * (b - my) for a, b in zip(xs, ys))
    sxx = math.fsum((a - mx) ** 2 for a in xs)
    syy = math.fsum((b - my) ** 2 for b in ys)
    slope = sxy / sxx
    return slope, my - slope * mx, sxy * sxy / (sxx * syy)


def build():
    # ---- spatial statistics
    y6, W6 = [8.0, 6.0, 6.0, 3.0, 2.0, 1.0], path_weights(6)
    add("geo_morans_i", "Do rents cluster along the high street? Rents 8, 6, 6, 3, 2, 1 in six shops in a row, "
        f"neighbours {mat_text(W6)}, row-standardised weights: Moran's I please",
        {"I": moran_i(y6, row_std(W6))})
    add("geo_gearys_c", f"Geary's C for 8, 6, 6, 3, 2, 1 with the binary weights {mat_text(W6)}",
        {"C": geary_c(y6, W6)})
    x5, y5, W5 = [5.0, 7.0, 6.0, 9.0, 8.0], [40.0, 45.0, 52.0, 61.0, 58.0], path_weights(5)
    add("geo_bivariate_morans_i", f"bivariate moran's i, income {vec_text(x5)} against crime {vec_text(y5)}, W {mat_text(W5)}",
        {"I_xy": bivariate(x5, y5, W5)})
    add("geo_bivariate_morans_i", "Spatial cross-correlation: x: 5, 7, 6, 9, 8; y: 40, 45, 52, 61, 58; "
        f"weights: {mat_text(W5)}", {"I_xy": bivariate(x5, y5, W5)})
    y4, W4 = [10.0, 20.0, 30.0, 40.0], [[0, 1, 0, 1], [1, 0, 1, 0], [0, 1, 0, 1], [1, 0, 1, 0]]
    lag = [math.fsum(w * v for w, v in zip(row, y4)) for row in row_std(W4)]
    # "binary" describes the matrix here; the transform named is row
    add("geo_morans_i", f"Moran's I of 8, 6, 6, 3, 2, 1 with binary contiguity weights {mat_text(W6)} and row "
        "standardisation", {"I": moran_i(y6, row_std(W6))})
    add("geo_spatial_lag", f"Spatial lag of y 10, 20, 30, 40 on the ring {mat_text(W4)}, weights row standardised",
        {"lag": lag})

    # ---- interpolation and kriging
    sx, sy, sz = [1.0, 4.0, 1.0, 5.0], [1.0, 1.0, 5.0, 5.0], [6.1, 6.8, 5.9, 6.4]
    w = [math.hypot(a - 3, b - 2) ** -2 for a, b in zip(sx, sy)]
    add("geo_idw_interpolation", "Soil pH samples (1, 1) = 6.1, (4, 1) = 6.8, (1, 5) = 5.9, (5, 5) = 6.4. "
        "IDW estimate at (3, 2) with power 2?", {"estimate": math.fsum(a * b for a, b in zip(w, sz)) / math.fsum(w)})
    w = [math.hypot(a - 1, b - 1) ** -1 for a, b in zip([0, 4, 0, 4], [0, 0, 4, 4])]
    add("geo_idw_interpolation", "Inverse distance weighting with p = 1 at (1, 1) from (0, 0) = 10, (4, 0) = 14, "
        "(0, 4) = 8 and (4, 4) = 12",
        {"estimate": math.fsum(a * b for a, b in zip(w, [10, 14, 8, 12])) / math.fsum(w)})
    kx, ky, kz = [0.0, 4.0, 0.0, 4.0], [0.0, 0.0, 4.0, 4.0], [10.5, 12.0, 9.0, 11.2]
    add("geo_ordinary_kriging", "Krige the value at (2, 3) from the samples (0, 0) 10.5, (4, 0) 12.0, (0, 4) 9.0, "
        "(4, 4) 11.2 with a spherical model, nugget 0.5, sill 4 and range 8",
        kriging(kx, ky, kz, 2.0, 3.0, 0.5, 4.0, 8.0))
    vx, vy = [0.0, 1.0, 2.0, 3.0, 0.0, 1.0, 2.0, 3.0], [0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0]
    vz = [3.2, 3.8, 4.1, 4.9, 3.5, 4.0, 4.6, 5.2]
    add("geo_empirical_semivariogram", "Semivariance by distance class [0, 1.2), [1.2, 2.5), [2.5, 4) for "
        "x = 0, 1, 2, 3, 0, 1, 2, 3, y = 0, 0, 0, 0, 1, 1, 1, 1, z = 3.2, 3.8, 4.1, 4.9, 3.5, 4.0, 4.6, 5.2",
        semivariogram(vx, vy, vz, [0.0, 1.2, 2.5, 4.0]))
    tx, ty = [0.0, 1.0, 2.0, 0.0, 1.0, 2.0, 0.0, 1.0], [0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 2.0, 2.0]
    tz = [101.0, 103.5, 105.8, 102.2, 104.1, 107.0, 103.9, 105.2]
    add("geo_trend_surface", "A first-order trend surface for heights 101, 103.5, 105.8, 102.2, 104.1, 107, 103.9, "
        "105.2 at x = 0, 1, 2, 0, 1, 2, 0, 1 and y = 0, 0, 0, 1, 1, 1, 2, 2", trend_first_order(tx, ty, tz),
        tol={"rel": 1e-9, "abs": 1e-9})

    # ---- point patterns
    px, py = [2.0, 4.0, 5.0, 8.0, 6.0], [3.0, 7.0, 1.0, 4.0, 6.0]
    mx, my = math.fsum(px) / 5, math.fsum(py) / 5
    add("geo_mean_center_standard_distance", "Where is the mean centre of the burglaries at (2, 3), (4, 7), (5, 1), "
        "(8, 4) and (6, 6), and what is their standard distance?",
        {"mean_x": mx, "mean_y": my,
         "std_distance": math.sqrt(math.fsum((a - mx) ** 2 + (b - my) ** 2 for a, b in zip(px, py)) / 5)})
    nx_, ny_ = [1.0, 2.0, 2.5, 7.0, 8.0, 8.5, 4.0], [1.0, 1.5, 3.0, 7.0, 8.0, 6.5, 5.0]
    add("geo_nearest_neighbour_index", "Clark-Evans ratio for nests at x = 1, 2, 2.5, 7, 8, 8.5, 4 and "
        "y = 1, 1.5, 3, 7, 8, 6.5, 5 in a study region of 100 square units", nni(nx_, ny_, 100.0))
    add("geo_nearest_neighbour_index", "Nearest neighbour index of the nests x = 1, 2, 2.5, 7, 8, 8.5, 4, "
        "y = 1, 1.5, 3, 7, 8, 6.5, 5 in a 20 by 5 plot", nni(nx_, ny_, 100.0))
    # a grid of unequal sides is no square grid: 3 columns by 2 rows or the other way round
    qx = [0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 0.8, 2.2, 5.0, 5.9]
    qy = [0.5, 0.7, 1.2, 3.1, 3.8, 0.4, 3.9, 2.5, 2.9, 0.1]
    add("geo_quadrat_test", "Quadrat test on a 3 by 2 grid for x = " + ", ".join(f"{v:g}" for v in qx) + " and y = "
        + ", ".join(f"{v:g}" for v in qy), quadrat_counts(qx, qy, 3, 2))
    rx, ry = [1.0, 2.0, 4.0, 7.0, 8.0, 9.0], [1.0, 3.0, 2.0, 8.0, 7.0, 9.0]
    add("geo_ripley_k", "Ripley's K of the trees (1, 1), (2, 3), (4, 2), (7, 8), (8, 7), (9, 9) at distances "
        "2.5, 4 and 6", ripley(rx, ry, [2.5, 4.0, 6.0]))

    # ---- vector geometry
    add("geo_discrete_frechet_distance", "How close are two GPS traces? Trace 1: x = 0, 1, 2, 3, y = 0, 1, 1, 2. "
        "Trace 2: x = 0, 1.5, 3, y = 1, 2, 2.5. Discrete Frechet distance?",
        {"distance": frechet([(0, 0), (1, 1), (2, 1), (3, 2)], [(0, 1), (1.5, 2), (3, 2.5)])})
    add("geo_douglas_peucker_simplification", "Simplify the track (0, 0), (1, 0.1), (2, -0.1), (3, 5), (4, 6), "
        "(5, 7) with a tolerance of 0.5", {"kept": [0.0, 2.0, 3.0, 5.0], "n_kept": 4.0})
    add("geo_polygon_compactness", "Polsby-Popper score of the district with corners (0, 0), (4, 0), (4, 3), (0, 3)",
        {"area": 12.0, "perimeter": 14.0, "polsby_popper": 4 * math.pi * 12 / 196})

    # ---- networks and facilities
    crew = [(0, 1, 2.0), (1, 2, 3.0), (2, 3, 4.0), (1, 3, 5.0), (3, 4, 1.0)]
    d1 = dijkstra(crew, 1, 5)
    add("geo_service_area", "Which junctions can a crew based at node 1 reach within 6 minutes? Links: "
        + edge_text(crew), {"reachable": [float(v) for v in range(5) if d1[v] <= 6],
                            "count": float(sum(1 for v in d1 if v <= 6)), "farthest": max(v for v in d1 if v <= 6)})
    # "nodes 0-1 2, ..." begins the edges: no range of nodes
    d0 = dijkstra(crew, 0, 5)
    add("geo_service_area", "Service area from node 0 with a cutoff of 5 on the links between nodes "
        + edge_text(crew), {"reachable": [float(v) for v in range(5) if d0[v] <= 5],
                            "count": float(sum(1 for v in d0 if v <= 5)), "farthest": max(v for v in d0 if v <= 5)})
    add("geo_detour_index", "Detour index from node 0 to node 2 with node positions [[0, 0], [4, 0], [4, 3]] and "
        "roads 0-1, 1-2", {"network_distance": 7.0, "euclidean_distance": 5.0, "detour_index": 1.4})
    town = [(0, 1, 2.0), (1, 2, 3.0), (2, 3, 1.0), (0, 3, 7.0)]
    pop, sites, cap, d0 = [100.0, 200.0, 150.0, 50.0], [0, 3], [2.0, 1.0], 4.0
    rows = [dijkstra(town, s, 4) for s in sites]
    ratios = [c / math.fsum(p for p, d in zip(pop, row) if d <= d0) for c, row in zip(cap, rows)]
    add("geo_two_step_floating_catchment", "2SFCA: clinics at nodes [0, 3] with capacity [2, 1], populations [100, "
        "200, 150, 50], roads " + edge_text(town, "; ") + ", catchment 4",
        {"ratios": ratios, "accessibility": [math.fsum(r for r, row in zip(ratios, rows) if row[i] <= d0)
                                             for i in range(4)]})
    mall = [(0, 1, 1.0), (1, 2, 1.0), (0, 2, 3.0)]
    dm = dijkstra(mall, 0, 3)
    hw = [100.0 * dm[1] ** -2, 400.0 * dm[2] ** -2]
    add("geo_huff_model", "Huff model: a shopper at node 0, stores at nodes 1 and 2 with floor areas 100 and 400, "
        "alpha 1, beta 2, roads " + edge_text(mall), {"probabilities": [v / math.fsum(hw) for v in hw]})

    # ---- urban geography
    s = [120000.0, 60000.0, 40000.0, 30000.0, 24000.0]
    slope, icept, r2 = linregress([math.log(k) for k in range(1, 6)], [math.log(v) for v in s])
    add("geo_rank_size_rule", "Do the towns 60000, 120000, 24000, 40000 and 30000 follow the rank-size rule?",
        {"q": -slope, "P1_fit": math.exp(icept)}, tol={"rel": 1e-9, "abs": 1e-9})
    r, D = [1.0, 2.0, 3.0, 4.0], [9000.0, 6000.0, 4000.0, 2700.0]
    slope, icept, r2 = linregress(r, [math.log(v) for v in D])
    add("geo_density_gradient", "Fit Clark's density gradient to densities 9000, 6000, 4000, 2700 people per km2 "
        "at 1, 2, 3 and 4 km from the CBD", {"b": -slope, "D0": math.exp(icept), "r_squared": r2})


def mark_today(driver):
    asked = "".join(json.dumps({"ask": r["q"]}) + "\n" for r in ROWS)
    replies = subprocess.run([driver], input=asked, capture_output=True, text=True, check=True).stdout.splitlines()
    for row, line in zip(ROWS, replies):
        reply = json.loads(line)
        tol = {"rel": 1e-9, "abs": 1e-7, **row.get("tol", {})}
        values = {v[0]: v[1] for v in reply.get("answer", {}).get("values", [])}
        if reply["outcome"] != "SOLVED":
            row["today"] = reply["outcome"]
            continue
        right = reply.get("capability") == row["key"] and all(
            k in values and same(values[k], w, tol) for k, w in row["expected"].items())
        if not right:
            sys.exit(f"solved wrong: {row['q']}: {json.dumps(reply)}")


build()
mark_today(sys.argv[1])
print(json.dumps({"about": "Lists, point sets, matrices and networks written as people write them; reference values "
                  "from the formulas of stated_lists.py.", "questions": ROWS}, indent=1))

#!/usr/bin/python3
"""Seeded random cases for the network, facility-location and urban
capabilities, with expected outputs from public reference tools:

- shortest paths and components from NetworkX (Dijkstra);
- p-median and maximal covering by exhaustive search over itertools
  combinations of NetworkX distances;
- the Poisson gravity fit from statsmodels (GLM, Poisson family, log link);
- the rank-size and density-gradient lines from scipy.stats.linregress;
- segregation indices from numpy over the defining sums.

Writes network_reference.jsonl beside this script: one line per case,
{"request": {"key", "inputs"}, "expected": {output: value}}; node lists and
counts are exact, other values are compared to a relative 1e-9 (1e-7 for the
Poisson fit, whose reference iterates to its own tolerance).

    /usr/bin/python3 geospatial-analytics/tests/data/network_reference.py
"""
import itertools
import json
import math
import os
import random

import networkx as nx
import numpy as np
import statsmodels.api as sm
from scipy import stats

rng = random.Random(20261213)
cases = []


def sig12(x):
    return float(format(x, ".12g")) + 0.0


def length():
    return round(rng.uniform(0.5, 9.5), 3)


def random_network(n, extra, connected=True):
    """A spanning tree (when connected) plus extra random edges, nodes 0 .. n-1."""
    edges = []
    if connected:
        order = list(range(n))
        rng.shuffle(order)
        for i in range(1, n):
            edges.append((order[i], order[rng.randrange(i)], length()))
    for _ in range(extra):
        a, b = rng.sample(range(n), 2)
        edges.append((a, b, length()))
    rng.shuffle(edges)
    return edges


def edges_text(edges, with_length=True):
    if with_length:
        return "; ".join(f"{a}-{b} {w}" for a, b, w in edges)
    return "; ".join(f"{a}-{b}" for a, b, *_ in edges)


def graph_of(edges, n):
    g = nx.MultiGraph()
    g.add_nodes_from(range(n))
    for a, b, w in edges:
        g.add_edge(a, b, weight=w)
    return g


def distances(g, n):
    D = []
    for s in range(n):
        d = nx.single_source_dijkstra_path_length(g, s, weight="weight")
        D.append([d.get(v, math.inf) for v in range(n)])
    return D


def add(key, inputs, expected):
    cases.append({"request": {"key": key, "inputs": inputs}, "expected": expected})


def near_any(x, values, tol=1e-9):
    return any(abs(x - v) <= tol * max(1.0, abs(v)) for v in values if math.isfinite(v))


# Service area: reachable nodes, count and farthest distance from Dijkstra.
for _ in range(12):
    n = rng.randrange(5, 40)
    edges = random_network(n, rng.randrange(0, n), connected=rng.random() < 0.8)
    if not edges:
        continue
    n_used = max(max(a, b) for a, b, _ in edges) + 1
    g = graph_of(edges, n_used)
    s = rng.randrange(n_used)
    d = nx.single_source_dijkstra_path_length(g, s, weight="weight")
    cutoff = round(rng.uniform(1, 25), 2)
    if near_any(cutoff, d.values()):
        continue
    reach = sorted(v for v, x in d.items() if x <= cutoff)
    add("geo_service_area", {"edges": edges_text(edges), "source": s, "cutoff": cutoff},
        {"reachable": [float(v) for v in reach], "count": float(len(reach)),
         "farthest": sig12(max(d[v] for v in reach))})

# Shimbel index of connected networks.
for _ in range(10):
    n = rng.randrange(3, 30)
    edges = random_network(n, rng.randrange(0, 2 * n))
    D = distances(graph_of(edges, n), n)
    S = [math.fsum(row) for row in D]
    best = min(range(n), key=lambda i: (S[i], i))
    add("geo_shimbel_index", {"edges": edges_text(edges)},
        {"shimbel": [sig12(x) for x in S], "total": sig12(math.fsum(S)), "most_accessible": float(best)})

# Connectivity indices: distinct links and components of the simple graph.
for _ in range(10):
    n = rng.randrange(3, 25)
    edges = random_network(n, rng.randrange(0, n), connected=rng.random() < 0.5)
    if not edges:
        continue
    g = nx.Graph()
    g.add_edges_from((a, b) for a, b, _ in edges)
    v, e, p = g.number_of_nodes(), g.number_of_edges(), nx.number_connected_components(g)
    if v < 3:
        continue
    mu = e - v + p
    add("geo_network_connectivity_indices", {"edges": edges_text(edges, with_length=rng.random() < 0.5)},
        {"vertices": float(v), "edges": float(e), "components": float(p), "cyclomatic": float(mu),
         "alpha": sig12(mu / (2 * v - 5)), "beta": sig12(e / v), "gamma": sig12(e / (3 * (v - 2)))})

# Detour index: straight-line edge lengths between random points.
for _ in range(10):
    n = rng.randrange(4, 25)
    pts = [(round(rng.uniform(0, 100), 2), round(rng.uniform(0, 100), 2)) for _ in range(n)]
    tree = random_network(n, rng.randrange(0, n))
    edges = [(a, b, math.hypot(pts[a][0] - pts[b][0], pts[a][1] - pts[b][1])) for a, b, _ in tree]
    o, t = rng.sample(range(n), 2)
    d = nx.dijkstra_path_length(graph_of(edges, n), o, t, weight="weight")
    e = math.hypot(pts[o][0] - pts[t][0], pts[o][1] - pts[t][1])
    add("geo_detour_index", {"coords": "; ".join(f"{x} {y}" for x, y in pts), "edges": edges_text(edges, False),
                             "origin": o, "destination": t},
        {"network_distance": sig12(d), "euclidean_distance": sig12(e), "detour_index": sig12(d / e)})

# Closest facility: the nearest of several facilities, ties left out.
for _ in range(10):
    n = rng.randrange(4, 35)
    edges = random_network(n, rng.randrange(0, n))
    D = distances(graph_of(edges, n), n)
    F = rng.sample(range(n), rng.randrange(1, min(6, n) + 1))
    nearest, dist, tie = [], [], False
    for i in range(n):
        ds = sorted((D[f][i], f) for f in F)
        if len(ds) > 1 and ds[0][0] == ds[1][0]:
            tie = True
        nearest.append(float(ds[0][1]))
        dist.append(ds[0][0])
    if tie:
        continue
    add("geo_closest_facility", {"edges": edges_text(edges), "facilities": F},
        {"nearest": nearest, "distance": [sig12(x) for x in dist], "mean_distance": sig12(math.fsum(dist) / n)})

# Two-step floating catchment and gravity accessibility on NetworkX distances.
for _ in range(10):
    n = rng.randrange(4, 30)
    edges = random_network(n, rng.randrange(0, n), connected=rng.random() < 0.8)
    if not edges or max(max(a, b) for a, b, _ in edges) + 1 > n:
        continue
    D = distances(graph_of(edges, n), n)
    pop = [float(rng.randrange(0, 5000)) for _ in range(n)]
    sites = rng.sample(range(n), rng.randrange(1, min(5, n) + 1))
    cap = [float(rng.randrange(0, 20)) for _ in sites]
    d0 = round(rng.uniform(2, 20), 2)
    if any(near_any(d0, D[j]) for j in sites):
        continue
    ratios = []
    for k, j in enumerate(sites):
        demand = math.fsum(pop[i] for i in range(n) if D[j][i] <= d0)
        ratios.append(cap[k] / demand if demand > 0 else 0.0)
    acc = [math.fsum(ratios[k] for k, j in enumerate(sites) if D[j][i] <= d0) for i in range(n)]
    add("geo_two_step_floating_catchment",
        {"edges": edges_text(edges), "population": pop, "supply_nodes": sites, "capacity": cap, "threshold": d0},
        {"accessibility": [sig12(x) for x in acc], "ratios": [sig12(x) for x in ratios]})

    opp = [float(rng.randrange(0, 1000)) for _ in range(n)]
    beta = round(rng.uniform(0.1, 2.5), 2)
    impedance = rng.choice(["power", "exponential"])
    f = (lambda d: d ** -beta) if impedance == "power" else (lambda d: math.exp(-beta * d))
    hansen = [math.fsum(opp[j] * f(D[i][j]) for j in range(n) if j != i and math.isfinite(D[i][j])) for i in range(n)]
    add("geo_gravity_accessibility", {"edges": edges_text(edges), "opportunities": opp, "beta": beta,
                                      "impedance": impedance},
        {"accessibility": [sig12(x) for x in hansen]})

# Huff model from one origin.
for _ in range(8):
    n = rng.randrange(4, 30)
    edges = random_network(n, rng.randrange(0, n))
    n = max(max(a, b) for a, b, _ in edges) + 1
    d = nx.single_source_dijkstra_path_length(graph_of(edges, n), o := rng.randrange(n), weight="weight")
    stores = rng.sample([v for v in range(n) if v != o], rng.randrange(1, min(6, n - 1) + 1))
    attr = [float(rng.randrange(500, 20000)) for _ in stores]
    alpha, beta = round(rng.uniform(0.5, 1.5), 2), round(rng.uniform(0.5, 3), 2)
    w = [a ** alpha * d[s] ** -beta for a, s in zip(attr, stores)]
    total = math.fsum(w)
    add("geo_huff_model", {"edges": edges_text(edges), "origin": o, "stores": stores, "attractiveness": attr,
                           "alpha": alpha, "beta": beta},
        {"probabilities": [sig12(x / total) for x in w], "distances": [sig12(d[s]) for s in stores]})

# p-median and maximal covering by exhaustive search.
for _ in range(16):
    n = rng.randrange(4, 14)
    edges = random_network(n, rng.randrange(0, n))
    D = distances(graph_of(edges, n), n)
    demand = [float(rng.randrange(0, 50)) for _ in range(n)]
    cands = rng.sample(range(n), rng.randrange(1, n + 1))
    p = rng.randrange(1, len(cands) + 1)
    combos = list(itertools.combinations(sorted(cands), p))
    totals = sorted((math.fsum(demand[i] * min(D[j][i] for j in S) for i in range(n)), S) for S in combos)
    if len(totals) == 1 or 1e-9 * max(1.0, totals[0][0]) < totals[1][0] - totals[0][0]:
        best, S = totals[0]
        tw = math.fsum(demand)
        add("geo_p_median", {"edges": edges_text(edges), "demand": demand, "candidates": cands, "p": p},
            {"objective": sig12(best), "facilities": [float(j) for j in S],
             "mean_distance": sig12(best / tw) if tw > 0 else 0.0})
    s = round(rng.uniform(1, 15), 2)
    if any(near_any(s, D[j]) for j in cands):
        continue
    covered = max(math.fsum(demand[i] for i in range(n) if any(D[j][i] <= s for j in S))
                  for S in itertools.combinations(cands, p))
    tw = math.fsum(demand)
    add("geo_maximal_covering_location",
        {"edges": edges_text(edges), "demand": demand, "candidates": cands, "p": p, "coverage": s},
        {"covered": sig12(covered), "fraction": sig12(covered / tw) if tw > 0 else 0.0})

# Poisson gravity fit: statsmodels GLM on flows drawn around a gravity model.
np_rng = np.random.default_rng(20261213)
for _ in range(8):
    m = int(np_rng.integers(6, 60))
    O = np.round(np_rng.uniform(1e3, 1e6, m))
    Dm = np.round(np_rng.uniform(1e3, 1e6, m))
    d = np.round(np_rng.uniform(5, 500, m), 1)
    mu = 0.001 * O ** 0.8 * Dm ** 0.6 * d ** -1.2
    T = np_rng.poisson(mu * 100 / mu.mean()).astype(float)
    X = np.column_stack([np.ones(m), np.log(O), np.log(Dm), np.log(d)])
    fit = sm.GLM(T, X, family=sm.families.Poisson()).fit(tol=1e-14, maxiter=200)
    b = fit.params
    add("geo_gravity_model_poisson_fit", {"T": T.tolist(), "O": O.tolist(), "D": Dm.tolist(), "d": d.tolist()},
        {"k": sig12(math.exp(b[0])), "alpha": sig12(b[1]), "beta": sig12(b[2]), "gamma": sig12(-b[3])})

# Segregation indices over the defining sums.
for _ in range(8):
    m = int(np_rng.integers(2, 40))
    t = np_rng.integers(50, 5000, m).astype(float)
    x = np.floor(t * np_rng.uniform(0, 1, m))
    X, T = x.sum(), t.sum()
    P = X / T
    if not 0 < P < 1:
        continue
    p = x / t
    iso = np.sum(x / X * x / t)
    expo = np.sum(x / X * (t - x) / t)
    add("geo_segregation_exposure", {"x": x.tolist(), "t": t.tolist()},
        {"isolation": sig12(iso), "exposure": sig12(expo), "correlation_ratio": sig12((iso - P) / (1 - P))})
    E = lambda s: np.where((s == 0) | (s == 1), 0.0, -(s * np.log(np.where(s > 0, s, 1)) + (1 - s) * np.log(np.where(s < 1, 1 - s, 1))))
    D_ = np.sum(t * np.abs(p - P)) / (2 * T * P * (1 - P))
    G = np.sum(np.outer(t, t) * np.abs(p[:, None] - p[None, :])) / (2 * T * T * P * (1 - P))
    EP = float(E(np.array(P)))
    H = np.sum(t * (EP - E(p))) / (EP * T)
    add("geo_segregation_evenness", {"x": x.tolist(), "t": t.tolist()},
        {"dissimilarity": sig12(D_), "gini": sig12(G), "theil_h": sig12(H)})

# Rank-size rule and density gradient: scipy's least-squares line.
for _ in range(8):
    m = int(np_rng.integers(3, 60))
    pops = np.round(np_rng.uniform(1e3, 1e7, m))
    s = np.sort(pops)[::-1]
    r = stats.linregress(np.log(np.arange(1, m + 1)), np.log(s))
    add("geo_rank_size_rule", {"populations": pops.tolist()},
        {"q": sig12(-r.slope), "P1_fit": sig12(math.exp(r.intercept)), "r_squared": sig12(r.rvalue ** 2),
         "primacy": sig12(s[0] / s[1])})
    k = int(np_rng.integers(3, 40))
    dist = np.round(np_rng.uniform(0, 30, k), 2)
    dens = np.round(20000 * np.exp(-0.15 * dist) * np_rng.uniform(0.8, 1.2, k), 1)
    r = stats.linregress(dist, np.log(dens))
    add("geo_density_gradient", {"r": dist.tolist(), "D": dens.tolist()},
        {"D0": sig12(math.exp(r.intercept)), "b": sig12(-r.slope), "r_squared": sig12(r.rvalue ** 2),
         "half_distance": sig12(math.log(2) / -r.slope) if r.slope < 0 else None})

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "network_reference.jsonl")
with open(out, "w") as f:
    for c in cases:
        f.write(json.dumps(c) + "\n")
print(len(cases), "cases written to", out)

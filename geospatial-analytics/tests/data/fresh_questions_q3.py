#!/usr/bin/python3
"""Fresh check questions for network accessibility, facility location, urban
geography, terrain analysis and remote sensing, with reference values.

Four questions per capability, typed the way different people ask: a terse
"Title: input = value" form, a plain English sentence, a homework phrasing
and a professional's shorthand. The values come from public tools where one
computes the quantity (networkx shortest paths, statsmodels' Poisson GLM,
scikit-learn's Cohen kappa, numpy least squares, GDAL's gdaldem slope,
aspect, TRI, TPI and roughness) and otherwise from an independent textbook
formula written out below (each function says which).

Run with /usr/bin/python3 (numpy, networkx, statsmodels, sklearn, osgeo):
    /usr/bin/python3 fresh_questions_q3.py > fresh_questions_q3.json
"""
import itertools
import json
import math
import re
import sys

import networkx as nx
import numpy as np
import statsmodels.api as sm
from osgeo import gdal, osr
from sklearn.metrics import cohen_kappa_score

ROWS = []


def add(topic, key, style, question, expect, source):
    ROWS.append({"topic": topic, "key": key, "style": style, "question": question,
                 "expect": expect, "source": source})


# ---------------------------------------------------------------- networks

def graph(text, default_length=None):
    """Edges written as 'a-b len' (or 'a-b' / '(a,b,len)') separated by ; or ,."""
    g = nx.MultiGraph()
    tuples = re.findall(r"\((\d+)\s*,\s*(\d+)\s*,\s*([\d.]+)\)", text)
    if tuples:
        for a, b, w in tuples:
            g.add_edge(int(a), int(b), weight=float(w))
        return g
    for a, b, w in re.findall(r"(\d+)\s*-\s*(\d+)(?:\s+([\d.]+))?", text):
        g.add_edge(int(a), int(b), weight=float(w) if w else default_length)
    return g


def simple(g, n=None):
    s = nx.Graph()
    if n is not None:
        s.add_nodes_from(range(n))
    s.add_nodes_from(g.nodes)
    for a, b, d in g.edges(data=True):
        w = d["weight"]
        if s.has_edge(a, b):
            w = min(w, s[a][b]["weight"])
        s.add_edge(a, b, weight=w)
    return s


def dist_matrix(g, n):
    s = simple(g, n)
    m = np.full((n, n), math.inf)
    for i, row in nx.all_pairs_dijkstra_path_length(s, weight="weight"):
        for j, d in row.items():
            m[i][j] = d
    return m


def service_area(edges, source, cutoff):
    s = simple(graph(edges))
    d = nx.single_source_dijkstra_path_length(s, source, weight="weight")
    reach = sorted(v for v, x in d.items() if x <= cutoff)
    return {"count": len(reach), "reachable": reach, "farthest": max(d[v] for v in reach)}


def shimbel(edges):
    g = graph(edges)
    n = max(g.nodes) + 1
    m = dist_matrix(g, n)
    rows = m.sum(axis=1)
    return {"total": float(rows.sum()), "shimbel": [float(x) for x in rows],
            "most_accessible": int(np.argmin(rows))}


def two_sfca(edges, pop, sites, cap, d0):
    # Luo and Wang (2003), written from the formula with networkx distances.
    n = len(pop)
    m = dist_matrix(graph(edges), n)
    ratios = []
    for j, s in zip(sites, cap):
        denom = sum(pop[k] for k in range(n) if m[j][k] <= d0)
        ratios.append(s / denom if denom > 0 else 0.0)
    acc = [sum(r for j, r in zip(sites, ratios) if m[i][j] <= d0) for i in range(n)]
    return {"accessibility": acc, "ratios": ratios}


def connectivity(edges):
    # Kansky's indices from networkx counts: planar alpha and gamma.
    g = simple(graph(edges, 1.0))
    v, e = g.number_of_nodes(), g.number_of_edges()
    p = nx.number_connected_components(g)
    return {"vertices": v, "edges": e, "components": p, "cyclomatic": e - v + p,
            "alpha": (e - v + p) / (2 * v - 5), "beta": e / v, "gamma": e / (3 * (v - 2))}


def detour(coords, edges, o, t):
    g = nx.Graph()
    for a, b in re.findall(r"(\d+)\s*-\s*(\d+)", edges):
        a, b = int(a), int(b)
        g.add_edge(a, b, weight=math.dist(coords[a], coords[b]))
    nd = nx.dijkstra_path_length(g, o, t, weight="weight")
    ed = math.dist(coords[o], coords[t])
    return {"network_distance": nd, "euclidean_distance": ed, "detour_index": nd / ed}


def hansen(edges, opp, beta, kind):
    # Hansen (1959): A_i = sum_{j != i} O_j f(d_ij), networkx distances.
    n = len(opp)
    m = dist_matrix(graph(edges), n)
    f = (lambda d: d ** -beta) if kind == "power" else (lambda d: math.exp(-beta * d))
    return {"accessibility": [sum(opp[j] * f(m[i][j]) for j in range(n)
                                  if j != i and math.isfinite(m[i][j])) for i in range(n)]}


def p_median(edges, demand, cands, p):
    n = len(demand)
    m = dist_matrix(graph(edges), n)
    best = sorted((sum(w * min(m[i][j] for j in c) for i, w in enumerate(demand)), c)
                  for c in itertools.combinations(sorted(cands), p))
    assert len(best) == 1 or best[1][0] - best[0][0] > 1e-9, "tie"
    obj, fac = best[0]
    return {"objective": obj, "facilities": list(fac), "mean_distance": obj / sum(demand)}


def mclp(edges, demand, cands, p, s):
    n = len(demand)
    m = dist_matrix(graph(edges), n)
    cov = max(sum(w for i, w in enumerate(demand) if min(m[i][j] for j in c) <= s)
              for c in itertools.combinations(sorted(cands), p))
    return {"covered": cov, "fraction": cov / sum(demand)}


def closest(edges, fac):
    s = simple(graph(edges))
    n = max(s.nodes) + 1
    dist = {}
    near = {}
    for f in fac:
        for v, d in nx.single_source_dijkstra_path_length(s, f, weight="weight").items():
            assert v not in dist or abs(dist[v] - d) > 1e-9, "tie"
            if v not in dist or d < dist[v]:
                dist[v], near[v] = d, f
    return {"nearest": [near[v] for v in range(n)], "distance": [dist[v] for v in range(n)],
            "mean_distance": sum(dist.values()) / n}


def huff(edges, origin, stores, attr, a, b):
    s = simple(graph(edges))
    d = nx.single_source_dijkstra_path_length(s, origin, weight="weight")
    u = [x ** a * d[j] ** -b for j, x in zip(stores, attr)]
    return {"probabilities": [x / sum(u) for x in u], "distances": [d[j] for j in stores]}


T = "Network accessibility"
E1 = "0-1 4; 0-2 2; 1-2 1; 1-3 5; 2-3 8; 2-4 10; 3-4 2; 3-5 6; 4-5 3"
add(T, "geo_service_area", "terse",
    f"Service area: edges = [{E1}], source = 0, cutoff = 8", service_area(E1, 0, 8), "networkx")
E2 = "0-1 1.2, 1-2 0.8, 2-3 1.5, 0-4 2.1, 4-3 0.9, 1-4 1.7, 3-5 2.4, 4-5 3.0"
add(T, "geo_service_area", "plain",
    f"Which nodes can be reached within 3.5 km of node 2 on a road network with edges {E2}?",
    service_area(E2, 2, 3.5), "networkx")
E3 = "0-1 3, 0-2 4, 1-3 5, 2-3 2, 3-4 6, 2-5 7, 4-5 1"
add(T, "geo_service_area", "homework",
    "A fire station is at node 0 of the network below. Find the service area for a 10-minute "
    f"response time. Edges (from-to time): {E3}", service_area(E3, 0, 10), "networkx")
E4 = "(0,1,5) (1,2,7) (2,3,4) (3,4,6) (4,0,9) (1,3,8)"
add(T, "geo_service_area", "shorthand", f"isochrone 15 min from node 3, edges {E4}",
    service_area(E4, 3, 15), "networkx")

E = "0-1 4; 0-2 2; 1-2 1; 1-3 5; 2-3 8; 3-4 2"
add(T, "geo_shimbel_index", "terse", f"Shimbel index: edges = [{E}]", shimbel(E), "networkx")
E = "0-1 3, 1-2 4, 2-3 2, 0-3 6, 1-3 5"
add(T, "geo_shimbel_index", "plain",
    f"Compute the Shimbel accessibility index of each node for the network with links {E}.",
    shimbel(E), "networkx")
E = "0-1 10, 1-2 15, 2-3 10, 3-0 20, 0-2 25"
add(T, "geo_shimbel_index", "homework",
    "For the following road network, find the total Shimbel index (network dispersion) and the "
    f"most accessible node: edges {E}.", shimbel(E), "networkx")
E = "0-1 1; 1-2 1; 2-3 1; 3-4 1; 4-0 1"
add(T, "geo_shimbel_index", "shorthand", f"shimbel [{E}]", shimbel(E), "networkx")

E = "0-1 2; 1-2 3; 2-3 2; 3-4 4; 0-4 5"
add(T, "geo_two_step_floating_catchment", "terse",
    f"2SFCA: edges = [{E}], population = [1000, 2000, 1500, 3000, 2500], supply_nodes = [1, 3], "
    "capacity = [5, 8], threshold = 4",
    two_sfca(E, [1000, 2000, 1500, 3000, 2500], [1, 3], [5, 8], 4), "formula + networkx")
E = "0-1 2, 1-2 2.5, 2-3 3, 0-3 6"
add(T, "geo_two_step_floating_catchment", "plain",
    "Two-step floating catchment accessibility with a 5 km threshold: population 1200, 800, 2500, "
    f"600 at nodes 0 to 3, clinics at nodes 0 and 2 with 3 and 6 doctors, road links {E}",
    two_sfca(E, [1200, 800, 2500, 600], [0, 2], [3, 6], 5), "formula + networkx")
E = "0-1 4; 1-2 4; 2-3 4"
add(T, "geo_two_step_floating_catchment", "homework",
    f"Using the 2SFCA method, compute the accessibility of each node. Network: {E}. Populations: "
    "500, 1000, 1000, 500. Physicians at nodes 1 and 2, capacities 2 and 3. Catchment threshold 4.",
    two_sfca(E, [500, 1000, 1000, 500], [1, 2], [2, 3], 4), "formula + networkx")
E = "0-1 1;1-2 1;2-3 1;3-4 1"
add(T, "geo_two_step_floating_catchment", "shorthand",
    f"2sfca edges [{E}] pop 100,200,300,400,500 sites 0,4 cap 10,20 d0 2",
    two_sfca(E, [100, 200, 300, 400, 500], [0, 4], [10, 20], 2), "formula + networkx")

E = "0-1; 1-2; 2-3; 3-0; 0-2; 3-4"
add(T, "geo_network_connectivity_indices", "terse",
    f"Network connectivity indices: edges = [{E}]", connectivity(E), "networkx counts + Kansky")
E = "0-1, 1-2, 2-3, 3-4, 4-0, 1-3 and 2-4"
add(T, "geo_network_connectivity_indices", "plain",
    f"What are the alpha, beta and gamma indices of a network whose links are {E}?",
    connectivity(E), "networkx counts + Kansky")
E = "0-1, 0-2, 1-2, 2-3, 3-4, 4-5, 5-3"
add(T, "geo_network_connectivity_indices", "homework",
    f"A transport network has edges {E}. Calculate its cyclomatic number and the gamma index.",
    connectivity(E), "networkx counts + Kansky")
E = "0-1 1, 1-2 1, 2-0 1, 2-3 1"
add(T, "geo_network_connectivity_indices", "shorthand", f"beta index edges {E}",
    connectivity(E), "networkx counts + Kansky")

C = [[0, 0], [3, 0], [3, 4], [0, 4]]
add(T, "geo_detour_index", "terse",
    "Detour index: coords = [[0,0],[3,0],[3,4],[0,4]], edges = [0-1; 1-2; 2-3], origin = 0, "
    "destination = 2", detour(C, "0-1; 1-2; 2-3", 0, 2), "networkx + math.dist")
C = [[0, 0], [100, 50], [200, 0], [300, 100]]
add(T, "geo_detour_index", "plain",
    "How circuitous is the route from node 0 to node 3? Node coordinates (0,0), (100,50), (200,0), "
    "(300,100) metres; streets 0-1, 1-2, 2-3, 0-2.", detour(C, "0-1, 1-2, 2-3, 0-2", 0, 3),
    "networkx + math.dist")
C = [[0, 0], [1, 2], [3, 3], [4, 1], [6, 2]]
add(T, "geo_detour_index", "homework",
    "Calculate the detour index between node 1 and node 4 given node coordinates "
    "[[0,0],[1,2],[3,3],[4,1],[6,2]] and edges 0-1, 1-2, 2-3, 3-4, 0-3.",
    detour(C, "0-1, 1-2, 2-3, 3-4, 0-3", 1, 4), "networkx + math.dist")
C = [[0, 0], [1, 1], [2, 0], [3, 1], [4, 0]]
add(T, "geo_detour_index", "shorthand",
    "circuity origin 0 destination 4, coords 0 0; 1 1; 2 0; 3 1; 4 0, edges 0-1 1-2 2-3 3-4",
    detour(C, "0-1 1-2 2-3 3-4", 0, 4), "networkx + math.dist")

E = "0-1 2; 1-2 3; 0-2 4; 2-3 1"
add(T, "geo_gravity_accessibility", "terse",
    f"Gravity accessibility: edges = [{E}], opportunities = [100, 200, 150, 300], beta = 2, "
    "impedance = power", hansen(E, [100, 200, 150, 300], 2, "power"), "formula + networkx")
E = "0-1 3, 1-2 2, 2-3 4, 0-3 6"
add(T, "geo_gravity_accessibility", "plain",
    "Hansen accessibility with exponential decay beta 0.5: jobs 500, 1200, 800, 300 at nodes 0 to 3, "
    f"roads {E}", hansen(E, [500, 1200, 800, 300], 0.5, "exponential"), "formula + networkx")
E = "0-1 5, 1-2 5, 2-3 5, 3-0 5"
add(T, "geo_gravity_accessibility", "homework",
    "Compute the Hansen gravity-based accessibility of every node with a power impedance function "
    f"and beta = 1.5. The network edges are {E} and the opportunities are 10, 20, 30, 40.",
    hansen(E, [10, 20, 30, 40], 1.5, "power"), "formula + networkx")
E = "0-1 1.5; 1-2 2.5"
add(T, "geo_gravity_accessibility", "shorthand",
    f"hansen access, opportunities [50, 80, 20], edges [{E}], exponential beta 0.3",
    hansen(E, [50, 80, 20], 0.3, "exponential"), "formula + networkx")

T = "Facility location"
E = "0-1 3; 1-2 2; 2-3 4; 3-4 1; 4-0 5; 1-3 3"
add(T, "geo_p_median", "terse",
    f"p-median: edges = [{E}], demand = [10, 20, 15, 30, 25], candidates = [0, 1, 2, 3, 4], p = 2",
    p_median(E, [10, 20, 15, 30, 25], [0, 1, 2, 3, 4], 2), "networkx + enumeration")
E = "0-1 4, 1-2 3, 2-3 5, 3-4 2, 4-5 6, 5-0 7, 1-4 8"
add(T, "geo_p_median", "plain",
    "Where should 2 warehouses go to minimise total weighted distance? Demand 40, 25, 35, 10, 50, 20 "
    f"at nodes 0 to 5, candidate sites 1, 2, 4, road links {E}",
    p_median(E, [40, 25, 35, 10, 50, 20], [1, 2, 4], 2), "networkx + enumeration")
E = "0-1 2, 1-2 2, 2-3 2, 3-4 2"
add(T, "geo_p_median", "homework",
    f"Solve the p-median problem with p = 1 for the network {E} with demands 5, 10, 20, 10, 5 and "
    "all nodes as candidates.", p_median(E, [5, 10, 20, 10, 5], [0, 1, 2, 3, 4], 1),
    "networkx + enumeration")
E = "0-1 1;1-2 1;2-3 1;3-4 1;4-5 1;5-6 1"
add(T, "geo_p_median", "shorthand", f"pmedian p=3 cands 0,2,4,6 demand 1,2,3,4,5,6,7 edges {E}",
    p_median(E, [1, 2, 3, 4, 5, 6, 7], [0, 2, 4, 6], 3), "networkx + enumeration")

E = "0-1 3; 1-2 2; 2-3 4; 3-4 1; 4-0 5"
add(T, "geo_maximal_covering_location", "terse",
    f"Maximal covering location: edges = [{E}], demand = [10, 20, 15, 30, 25], candidates = [0, 2, 4], "
    "p = 1, coverage = 4", mclp(E, [10, 20, 15, 30, 25], [0, 2, 4], 1, 4), "networkx + enumeration")
E = "0-1 3, 1-2 4, 2-3 3, 3-4 2, 4-5 4, 5-0 6"
add(T, "geo_maximal_covering_location", "plain",
    "With 2 ambulance stations and a coverage distance of 5 km, how much demand can be covered? "
    f"Demand at nodes 0..5: 120, 80, 60, 150, 90, 40; candidate nodes 0, 2, 3, 5; roads {E}.",
    mclp(E, [120, 80, 60, 150, 90, 40], [0, 2, 3, 5], 2, 5), "networkx + enumeration")
E = "0-1 2, 1-2 2, 2-3 2, 3-4 2, 4-5 2"
add(T, "geo_maximal_covering_location", "homework",
    f"MCLP: network edges {E}; demands 10, 10, 10, 10, 10, 10. Choose p = 2 facilities among "
    "candidates 1 and 4 with a service radius of 2. What fraction of demand is covered?",
    mclp(E, [10] * 6, [1, 4], 2, 2), "networkx + enumeration")
E = "0-1 2;1-2 2;2-3 2;3-4 2"
add(T, "geo_maximal_covering_location", "shorthand",
    f"mclp p 2 coverage 3 demand [5,15,10,20,5] cand [0,1,2,3,4] edges [{E}]",
    mclp(E, [5, 15, 10, 20, 5], [0, 1, 2, 3, 4], 2, 3), "networkx + enumeration")

E = "0-1 2; 1-2 3; 2-3 1; 3-4 4; 4-5 2; 0-5 7"
add(T, "geo_closest_facility", "terse", f"Closest facility: edges = [{E}], facilities = [0, 3]",
    closest(E, [0, 3]), "networkx")
E = "0-1 5, 1-2 3, 2-3 4, 3-4 2, 4-0 9, 2-4 7"
add(T, "geo_closest_facility", "plain",
    f"For each node, which hospital is nearest? Hospitals at nodes 1 and 4; roads {E}.",
    closest(E, [1, 4]), "networkx")
E = "0-1 1.5, 1-2 2.5, 2-3 1.2, 3-4 3, 4-5 2, 1-4 6"
add(T, "geo_closest_facility", "homework",
    "Find the mean distance from every node to its closest facility, with facilities at nodes 0 "
    f"and 5 on the network {E}.", closest(E, [0, 5]), "networkx")
E = "0-1 3, 1-2 4, 2-3 5"
add(T, "geo_closest_facility", "shorthand", f"nearest facility [2] edges {E}", closest(E, [2]),
    "networkx")

# ---------------------------------------------------------------- urban

T = "Urban geography"
E = "0-1 2; 1-2 3; 0-3 4; 3-2 2; 1-3 1"
add(T, "geo_huff_model", "terse",
    f"Huff model: edges = [{E}], origin = 0, stores = [1, 2, 3], attractiveness = [5000, 12000, 8000], "
    "alpha = 1, beta = 2", huff(E, 0, [1, 2, 3], [5000, 12000, 8000], 1, 2), "formula + networkx")
E = "0-1 1.2, 1-2 0.8, 2-3 2.5, 3-4 1.0, 0-4 3.0"
add(T, "geo_huff_model", "plain",
    "What is the probability that a shopper at node 2 visits each of the malls at nodes 0, 3 and 4, "
    "with floor areas 20000, 35000 and 15000 m², attractiveness exponent 1 and distance decay 1.5? "
    f"Roads {E}.", huff(E, 2, [0, 3, 4], [20000, 35000, 15000], 1, 1.5), "formula + networkx")
E = "0-1 1, 1-2 1, 1-3 2, 3-4 2"
add(T, "geo_huff_model", "homework",
    "Using the Huff model with alpha = 1 and beta = 2, compute the probabilities of a consumer at "
    f"node 0 choosing stores at nodes 2 and 4, with sizes 100 and 300. Edges: {E}.",
    huff(E, 0, [2, 4], [100, 300], 1, 2), "formula + networkx")
E = "0-1 3;1-2 2;2-3 2"
add(T, "geo_huff_model", "shorthand",
    f"huff origin 1 stores [0,3] attractiveness [50,80] alpha 1.2 beta 2 edges [{E}]",
    huff(E, 1, [0, 3], [50, 80], 1.2, 2), "formula + networkx")


def poisson_gravity(t, o, d, dist):
    x = sm.add_constant(np.column_stack([np.log(o), np.log(d), np.log(dist)]))
    fit = sm.GLM(np.array(t, float), x, family=sm.families.Poisson()).fit(tol=1e-14)
    c, a, b, g = fit.params
    return {"k": math.exp(c), "alpha": a, "beta": b, "gamma": -g}


def fmt(v):
    return ", ".join(f"{x:g}" for x in v)


Tf = [120, 45, 300, 80, 60, 210, 35, 150]
Of = [5000, 5000, 12000, 12000, 8000, 8000, 3000, 3000]
Df = [9000, 4000, 6000, 2000, 9000, 7000, 4000, 10000]
df = [10, 25, 8, 30, 20, 12, 35, 15]
add(T, "geo_gravity_model_poisson_fit", "terse",
    f"Gravity model Poisson fit: T = [{fmt(Tf)}], O = [{fmt(Of)}], D = [{fmt(Df)}], d = [{fmt(df)}]",
    poisson_gravity(Tf, Of, Df, df), "statsmodels GLM Poisson")
Tf = [220, 95, 40, 160, 75, 310, 55, 130, 20]
Of = [40000, 40000, 40000, 25000, 25000, 60000, 60000, 15000, 15000]
Df = [30000, 20000, 10000, 35000, 15000, 45000, 12000, 50000, 8000]
df = [12, 18, 30, 9, 22, 7, 26, 14, 40]
add(T, "geo_gravity_model_poisson_fit", "plain",
    f"Fit a spatial interaction model by Poisson regression: flows {fmt(Tf)}; origin populations "
    f"{fmt(Of)}; destination populations {fmt(Df)}; distances {fmt(df)} km.",
    poisson_gravity(Tf, Of, Df, df), "statsmodels GLM Poisson")
Tf = [52, 18, 33, 9, 41, 14, 27]
Of = [1500, 1500, 2200, 2200, 1800, 900, 900]
Df = [2000, 800, 1200, 600, 2500, 1100, 1700]
df = [5, 12, 7, 15, 6, 9, 4]
add(T, "geo_gravity_model_poisson_fit", "homework",
    "Calibrate an unconstrained gravity model with Poisson regression and estimate the distance-decay "
    f"exponent. Observed trips: {fmt(Tf)}. Origin sizes: {fmt(Of)}. Destination sizes: {fmt(Df)}. "
    f"Distances: {fmt(df)}.", poisson_gravity(Tf, Of, Df, df), "statsmodels GLM Poisson")
Tf = [10, 25, 40, 8, 30, 12]
Of = [100, 200, 300, 100, 200, 300]
Df = [50, 80, 60, 90, 40, 70]
df = [12, 20, 8, 30, 15, 25]
add(T, "geo_gravity_model_poisson_fit", "shorthand",
    f"poisson gravity T {fmt(Tf).replace(' ', '')} O {fmt(Of).replace(' ', '')} "
    f"D {fmt(Df).replace(' ', '')} d {fmt(df).replace(' ', '')}",
    poisson_gravity(Tf, Of, Df, df), "statsmodels GLM Poisson")


def exposure(x, t):
    # Massey and Denton (1988), written from the formulas.
    X = sum(x)
    P = X / sum(t)
    iso = sum((a / X) * (a / b) for a, b in zip(x, t))
    return {"isolation": iso, "exposure": sum((a / X) * ((b - a) / b) for a, b in zip(x, t)),
            "correlation_ratio": (iso - P) / (1 - P)}


def evenness(x, t):
    # Massey and Denton (1988) D, G and H, written from the formulas.
    T_, X = sum(t), sum(x)
    P = X / T_
    p = [a / b for a, b in zip(x, t)]
    D = sum(b * abs(pi - P) for b, pi in zip(t, p)) / (2 * T_ * P * (1 - P))
    G = sum(t[i] * t[j] * abs(p[i] - p[j]) for i in range(len(t)) for j in range(len(t))) / (
        2 * T_ * T_ * P * (1 - P))

    def ent(q):
        return sum(-v * math.log(v) for v in (q, 1 - q) if v > 0)
    Ent = ent(P)
    H = sum(b * (Ent - ent(pi)) for b, pi in zip(t, p)) / (Ent * T_)
    return {"dissimilarity": D, "gini": G, "theil_h": H}


add(T, "geo_segregation_exposure", "terse",
    "Segregation exposure: x = [100, 300, 50, 400], t = [1000, 1200, 800, 1500]",
    exposure([100, 300, 50, 400], [1000, 1200, 800, 1500]), "formula")
add(T, "geo_segregation_exposure", "plain",
    "What is the isolation index of a minority group with counts 250, 80, 600, 40, 120 in tracts "
    "with total populations 1000, 900, 1200, 700, 800?",
    exposure([250, 80, 600, 40, 120], [1000, 900, 1200, 700, 800]), "formula")
add(T, "geo_segregation_exposure", "homework",
    "Calculate the interaction (exposure) index xPy and the isolation index for the group: group "
    "population per tract 30, 70, 150, 20; total population 200, 300, 400, 250.",
    exposure([30, 70, 150, 20], [200, 300, 400, 250]), "formula")
add(T, "geo_segregation_exposure", "shorthand", "xPx x 500,200,100 t 2000,1500,1000",
    exposure([500, 200, 100], [2000, 1500, 1000]), "formula")

add(T, "geo_segregation_evenness", "terse",
    "Segregation evenness: x = [100, 300, 50, 400], t = [1000, 1200, 800, 1500]",
    evenness([100, 300, 50, 400], [1000, 1200, 800, 1500]), "formula")
add(T, "geo_segregation_evenness", "plain",
    "Compute the index of dissimilarity for a group with 250, 80, 600, 40, 120 members in census "
    "tracts of 1000, 900, 1200, 700, 800 people.",
    evenness([250, 80, 600, 40, 120], [1000, 900, 1200, 700, 800]), "formula")
add(T, "geo_segregation_evenness", "homework",
    "Find the dissimilarity, Gini and Theil H segregation indices when the Hispanic population by "
    "tract is 45, 300, 12, 180 and the total population is 500, 600, 450, 700.",
    evenness([45, 300, 12, 180], [500, 600, 450, 700]), "formula")
add(T, "geo_segregation_evenness", "shorthand", "theil H x [10, 50, 90] t [100, 100, 100]",
    evenness([10, 50, 90], [100, 100, 100]), "formula")


def rank_size(pops):
    s = sorted(pops, reverse=True)
    lr = np.log(np.arange(1, len(s) + 1))
    lp = np.log(s)
    slope, icpt = np.polyfit(lr, lp, 1)
    r = np.corrcoef(lr, lp)[0, 1]
    return {"q": -slope, "P1_fit": math.exp(icpt), "r_squared": r * r, "primacy": s[0] / s[1]}


def clark(r, D):
    slope, icpt = np.polyfit(r, np.log(D), 1)
    c = np.corrcoef(r, np.log(D))[0, 1]
    return {"D0": math.exp(icpt), "b": -slope, "r_squared": c * c, "half_distance": math.log(2) / -slope}


P = [8400000, 3900000, 2700000, 2300000, 1600000, 1500000]
add(T, "geo_rank_size_rule", "terse", f"Rank-size rule: populations = [{', '.join(map(str, P))}]",
    rank_size(P), "numpy polyfit")
add(T, "geo_rank_size_rule", "plain",
    "Fit Zipf's law to the city populations 2100000, 950000, 620000, 480000 and 390000.",
    rank_size([2100000, 950000, 620000, 480000, 390000]), "numpy polyfit")
add(T, "geo_rank_size_rule", "homework",
    "The five largest towns of a region have populations 120000, 65000, 41000, 30000 and 24000. "
    "Estimate the rank-size exponent q and the primacy ratio.",
    rank_size([120000, 65000, 41000, 30000, 24000]), "numpy polyfit")
add(T, "geo_rank_size_rule", "shorthand", "zipf exponent 500, 260, 170, 130, 100, 85, 70",
    rank_size([500, 260, 170, 130, 100, 85, 70]), "numpy polyfit")

add(T, "geo_density_gradient", "terse",
    "Density gradient: r = [1, 2, 4, 6, 8, 10], D = [12000, 9500, 6400, 4200, 2900, 1900]",
    clark([1, 2, 4, 6, 8, 10], [12000, 9500, 6400, 4200, 2900, 1900]), "numpy polyfit")
add(T, "geo_density_gradient", "plain",
    "Fit Clark's model to population densities of 15000, 11000, 7000, 4500 and 3000 people per km² "
    "at distances of 0.5, 1.5, 3, 5 and 7 km from the CBD.",
    clark([0.5, 1.5, 3, 5, 7], [15000, 11000, 7000, 4500, 3000]), "numpy polyfit")
add(T, "geo_density_gradient", "homework",
    "Using the negative exponential density model, find the density gradient b and the central "
    "density D0: distances 2, 4, 6, 8 miles; densities 8000, 5000, 3300, 2000.",
    clark([2, 4, 6, 8], [8000, 5000, 3300, 2000]), "numpy polyfit")
add(T, "geo_density_gradient", "shorthand", "clark gradient r 1,3,5,7,9 D 9000,6100,4000,2700,1800",
    clark([1, 3, 5, 7, 9], [9000, 6100, 4000, 2700, 1800]), "numpy polyfit")

# ---------------------------------------------------------------- terrain

T = "Terrain analysis"
STEPS = [(0, 1, 1), (1, 1, 2), (1, 0, 4), (1, -1, 8), (0, -1, 16), (-1, -1, 32), (-1, 0, 64), (-1, 1, 128)]


def d8(dem, cs):
    # O'Callaghan and Mark (1984): steepest drop per unit distance, ESRI codes.
    R, C = len(dem), len(dem[0])
    out = [[0] * C for _ in range(R)]
    for r in range(R):
        for c in range(C):
            best = 0.0
            for dr, dc, code in STEPS:
                rr, cc = r + dr, c + dc
                if 0 <= rr < R and 0 <= cc < C:
                    drop = (dem[r][c] - dem[rr][cc]) / (cs * math.hypot(dr, dc))
                    if drop > best:
                        best, out[r][c] = drop, code
    return out


def receiver(dirs, r, c):
    for dr, dc, code in STEPS:
        if dirs[r][c] == code:
            return r + dr, c + dc
    return None


def accumulation(dem, cs):
    dirs = d8(dem, cs)
    R, C = len(dem), len(dem[0])
    acc = [[0] * C for _ in range(R)]
    for r in range(R):
        for c in range(C):
            cell = (r, c)
            while cell is not None:
                acc[cell[0]][cell[1]] += 1
                cell = receiver(dirs, *cell)
    return {"accumulation": acc, "max_accumulation": max(max(row) for row in acc)}


def watershed(dem, cs, orow, ocol):
    dirs = d8(dem, cs)
    R, C = len(dem), len(dem[0])
    mask = [[0] * C for _ in range(R)]
    for r in range(R):
        for c in range(C):
            cell = (r, c)
            while cell is not None:
                if cell == (orow, ocol):
                    mask[r][c] = 1
                    break
                cell = receiver(dirs, *cell)
    n = sum(map(sum, mask))
    return {"cells": n, "area": n * cs * cs, "mask": mask}


def gdaldem(window, cs, what, **kw):
    """The centre value of gdaldem on a 3 x 3 in-memory raster."""
    drv = gdal.GetDriverByName("MEM")
    ds = drv.Create("", 3, 3, 1, gdal.GDT_Float64)
    ds.SetGeoTransform((0, cs, 0, 3 * cs, 0, -cs))
    ds.GetRasterBand(1).WriteArray(np.array(window, float))
    out = gdal.DEMProcessing("/vsimem/o.tif", ds, what, format="GTiff", **kw)
    return float(out.GetRasterBand(1).ReadAsArray()[1][1])


def horn_gradient(window, cs):
    # Horn (1981): east and north gradients of the 3 x 3 window.
    (a, b, c), (d, e, f), (g, h, i) = window
    return ((c + 2 * f + i) - (a + 2 * d + g)) / (8 * cs), ((a + 2 * b + c) - (g + 2 * h + i)) / (8 * cs)


def close(x, ref):
    """gdaldem writes Float32: the hand formula must agree to its 6 digits."""
    assert abs(x - ref) <= 2e-6 * max(1.0, abs(ref)), (x, ref)
    return x


def horn(window, cs):
    # Horn's formula by hand in double precision, checked against gdaldem's Float32 output.
    gx, gy = horn_gradient(window, cs)
    grad = math.hypot(gx, gy)
    aspect = math.degrees(math.atan2(-gx, -gy)) % 360
    return {"slope_deg": close(math.degrees(math.atan(grad)), gdaldem(window, cs, "slope")),
            "slope_percent": close(100 * grad, gdaldem(window, cs, "slope", slopeFormat="percent")),
            "aspect_deg": close(aspect, gdaldem(window, cs, "aspect"))}


def hillshade(window, cs, az, alt):
    # Burrough and McDonnell's hillshade with Horn's gradient (ArcGIS's formula, unrounded).
    (a, b, c), (d, e, f), (g, h, i) = window
    dzdx = ((c + 2 * f + i) - (a + 2 * d + g)) / (8 * cs)
    dzdy = ((g + 2 * h + i) - (a + 2 * b + c)) / (8 * cs)
    slope = math.atan(math.hypot(dzdx, dzdy))
    aspect = math.atan2(dzdy, -dzdx)
    if aspect < 0:
        aspect += 2 * math.pi
    zen = math.radians(90 - alt)
    azm = math.radians((360 - az + 90) % 360)
    cosi = math.cos(zen) * math.cos(slope) + math.sin(zen) * math.sin(slope) * math.cos(azm - aspect)
    return {"illumination": cosi, "hillshade": 255 * max(0.0, cosi)}


def curvature(window, L):
    # Zevenbergen and Thorne (1987), ArcGIS's naming and signs without the factor 100.
    (z1, z2, z3), (z4, z5, z6), (z7, z8, z9) = window
    D = ((z4 + z6) / 2 - z5) / L ** 2
    E_ = ((z2 + z8) / 2 - z5) / L ** 2
    F = (-z1 + z3 + z7 - z9) / (4 * L ** 2)
    G = (-z4 + z6) / (2 * L)
    H = (z2 - z8) / (2 * L)
    return {"curvature": -2 * (D + E_),
            "profile": -2 * (D * G * G + E_ * H * H + F * G * H) / (G * G + H * H),
            "plan": 2 * (D * H * H + E_ * G * G - F * G * H) / (G * G + H * H)}


def rugged(window):
    # Riley's TRI, TPI and relief by hand, checked against gdaldem's Float32 output.
    z = [v for row in window for v in row]
    c = z[4]
    nb = z[:4] + z[5:]
    return {"TRI": close(math.sqrt(sum((v - c) ** 2 for v in nb)), gdaldem(window, 1, "TRI", alg="Riley")),
            "TPI": close(c - sum(nb) / 8, gdaldem(window, 1, "TPI")),
            "relief": close(max(z) - min(z), gdaldem(window, 1, "Roughness"))}


def line_of_sight(d, z, oh, th, curv):
    # Visible when every intermediate ground point lies strictly below the sight line.
    k, R = 0.13, 6371000.0
    zz = [zi - (di * di * (1 - k) / (2 * R) if curv else 0.0) for di, zi in zip(d, z)]
    eye = zz[0] + oh
    vis = [1]
    for j in range(1, len(d)):
        tgt = zz[j] + th
        ok = all(zz[i] < eye + (tgt - eye) * d[i] / d[j] for i in range(1, j))
        vis.append(1 if ok else 0)
    return {"visible": vis, "n_visible": sum(vis) - 1}


def mtext(m):
    return "[" + ", ".join("[" + ", ".join(f"{x:g}" for x in row) + "]" for row in m) + "]"


A = [[50, 48, 47, 46], [49, 45, 43, 44], [47, 42, 38, 40], [46, 41, 36, 35]]
add(T, "geo_d8_flow_direction", "terse", f"D8 flow direction: dem = {mtext(A).replace(' ', '')}, cell_size = 10",
    {"direction": d8(A, 10)}, "formula (O'Callaghan and Mark)")
B = [[100, 98, 97], [99, 95, 93], [97, 92, 90]]
add(T, "geo_d8_flow_direction", "plain",
    "Compute the D8 flow directions for the elevation grid 100 98 97; 99 95 93; 97 92 90 with 30 m cells.",
    {"direction": d8(B, 30)}, "formula (O'Callaghan and Mark)")
B = [[12, 11, 10], [11, 9, 8], [10, 8, 6]]
add(T, "geo_d8_flow_direction", "homework",
    f"Determine the D8 flow direction code of each cell of this DEM (cell size 5 m): {mtext(B)}",
    {"direction": d8(B, 5)}, "formula (O'Callaghan and Mark)")
B = [[5, 4, 3, 2], [6, 5, 4, 1], [7, 6, 5, 3]]
add(T, "geo_d8_flow_direction", "shorthand", f"d8 dir dem {mtext(B).replace(' ', '')} 1 m cells",
    {"direction": d8(B, 1)}, "formula (O'Callaghan and Mark)")

add(T, "geo_d8_flow_accumulation", "terse", f"D8 flow accumulation: dem = {mtext(A)}, cell_size = 10",
    accumulation(A, 10), "formula (D8 + downstream walk)")
B = [[20, 18, 16], [19, 15, 12], [17, 13, 10]]
add(T, "geo_d8_flow_accumulation", "plain",
    "What is the flow accumulation of each cell of the DEM 20 18 16; 19 15 12; 17 13 10 with a 25 m cell size?",
    accumulation(B, 25), "formula (D8 + downstream walk)")
B = [[9, 8, 7, 6], [8, 7, 6, 5], [7, 6, 5, 4], [6, 5, 4, 3]]
add(T, "geo_d8_flow_accumulation", "homework",
    f"Calculate the flow accumulation using D8 for the DEM {mtext(B)} with a cell size of 30 m.",
    accumulation(B, 30), "formula (D8 + downstream walk)")
B = [[5, 5, 5], [4, 3, 4], [3, 1, 3]]
add(T, "geo_d8_flow_accumulation", "shorthand", "flow acc dem 5 5 5; 4 3 4; 3 1 3, cellsize 2 m",
    accumulation(B, 2), "formula (D8 + downstream walk)")

add(T, "geo_watershed_delineation", "terse",
    f"Watershed delineation: dem = {mtext(A)}, cell_size = 10, row = 2, col = 2",
    watershed(A, 10, 2, 2), "formula (D8 + upstream search)")
B = [[10, 9, 8], [9, 7, 6], [8, 5, 6]]
add(T, "geo_watershed_delineation", "plain",
    "Delineate the catchment draining to the outlet at row 2, column 1 of the DEM 10 9 8; 9 7 6; 8 5 6 "
    "with cells 20 m across.", watershed(B, 20, 2, 1), "formula (D8 + upstream search)")
B = [[30, 29, 28, 29], [28, 26, 25, 27], [27, 24, 22, 25], [26, 23, 20, 24]]
add(T, "geo_watershed_delineation", "homework",
    f"Find the watershed area upstream of the cell at row 3, column 2 in the DEM {mtext(B)} with a cell "
    "size of 30 m.", watershed(B, 30, 3, 2), "formula (D8 + upstream search)")
B = [[1, 2, 3], [2, 3, 4], [3, 4, 5]]
add(T, "geo_watershed_delineation", "shorthand", "catchment of outlet row 0 col 0, dem [[1,2,3],[2,3,4],[3,4,5]], cell 10 m",
    watershed(B, 10, 0, 0), "formula (D8 + upstream search)")

W = [[50, 45, 50], [30, 30, 30], [8, 10, 10]]
add(T, "geo_slope_aspect_horn", "terse", f"Slope and aspect (Horn): window = {mtext(W)}, cell_size = 5",
    horn(W, 5), "gdaldem slope/aspect (Horn)")
W = [[101, 102, 104], [100, 101, 103], [98, 99, 100]]
add(T, "geo_slope_aspect_horn", "plain",
    "What are the slope and aspect at the centre of the 3x3 elevation window 101 102 104; 100 101 103; "
    "98 99 100 with a 10 m cell size?", horn(W, 10), "gdaldem slope/aspect (Horn)")
W = [[2450, 2461, 2483], [2452, 2461, 2483], [2447, 2455, 2477]]
add(T, "geo_slope_aspect_horn", "homework",
    f"Using Horn's method, compute the slope in degrees and percent for the window {mtext(W)} with 30 m cells.",
    horn(W, 30), "gdaldem slope/aspect (Horn)")
W = [[10, 12, 14], [11, 13, 15], [12, 14, 16]]
add(T, "geo_slope_aspect_horn", "shorthand", f"slope aspect 3x3 {mtext(W).replace(' ', '')} cellsize 2.5m",
    horn(W, 2.5), "gdaldem slope/aspect (Horn)")

W = [[2450, 2461, 2483], [2452, 2461, 2483], [2447, 2455, 2477]]
add(T, "geo_hillshade", "terse",
    f"Hillshade: window = {mtext(W)}, cell_size = 5, sun_azimuth = 315, sun_altitude = 45",
    hillshade(W, 5, 315, 45), "formula (Burrough and McDonnell, Horn gradient)")
W = [[100, 105, 110], [98, 103, 108], [96, 101, 106]]
add(T, "geo_hillshade", "plain",
    "Compute the hillshade value for the window 100 105 110; 98 103 108; 96 101 106 with 10 m cells, "
    "sun at azimuth 135 degrees and altitude 30 degrees.", hillshade(W, 10, 135, 30),
    "formula (Burrough and McDonnell, Horn gradient)")
W = [[12, 14, 17], [11, 13, 16], [10, 12, 14]]
add(T, "geo_hillshade", "homework",
    f"A DEM window has elevations {mtext(W)} and a cell size of 2 m. What is the illumination (cos i) "
    "for a sun azimuth of 225° and a sun elevation of 40°?", hillshade(W, 2, 225, 40),
    "formula (Burrough and McDonnell, Horn gradient)")
W = [[540, 545, 552], [538, 542, 548], [535, 539, 544]]
add(T, "geo_hillshade", "shorthand", f"hillshade az 315 alt 45 cs 30 {mtext(W).replace(' ', '')}",
    hillshade(W, 30, 315, 45), "formula (Burrough and McDonnell, Horn gradient)")

W = [[10, 9, 10], [8, 7, 9], [10, 9, 11]]
add(T, "geo_terrain_curvature", "terse", f"Terrain curvature: window = {mtext(W)}, cell_size = 1",
    curvature(W, 1), "formula (Zevenbergen and Thorne)")
W = [[105, 103, 101], [104, 101, 99], [103, 100, 98]]
add(T, "geo_terrain_curvature", "plain",
    "What is the profile and plan curvature at the centre of the window 105 103 101; 104 101 99; "
    "103 100 98 with 5 m cells?", curvature(W, 5), "formula (Zevenbergen and Thorne)")
W = [[52, 50, 49], [51, 48, 46], [50, 47, 44]]
add(T, "geo_terrain_curvature", "homework",
    f"Calculate the total curvature using Zevenbergen and Thorne for the 3x3 DEM {mtext(W)} with a 10 m grid.",
    curvature(W, 10), "formula (Zevenbergen and Thorne)")
W = [[3, 2, 3], [2, 1, 3], [3, 1, 4]]
add(T, "geo_terrain_curvature", "shorthand", f"curvature 3x3 {mtext(W).replace(' ', '')} cell 1m",
    curvature(W, 1), "formula (Zevenbergen and Thorne)")

W = [[50, 45, 50], [30, 30, 30], [8, 10, 10]]
add(T, "geo_terrain_ruggedness", "terse", f"Terrain ruggedness: window = {mtext(W)}", rugged(W),
    "gdaldem TRI (Riley), TPI, roughness")
W = [[120, 125, 131], [118, 122, 128], [115, 119, 124]]
add(T, "geo_terrain_ruggedness", "plain",
    "Compute the TRI and TPI for the elevation window 120 125 131; 118 122 128; 115 119 124.", rugged(W),
    "gdaldem TRI (Riley), TPI, roughness")
W = [[310, 305, 300], [312, 308, 302], [315, 311, 306]]
add(T, "geo_terrain_ruggedness", "homework",
    "Find the Riley terrain ruggedness index, topographic position index and local relief for the 3x3 "
    f"elevations {mtext(W)} in metres.", rugged(W), "gdaldem TRI (Riley), TPI, roughness")
W = [[1, 2, 3], [4, 5, 6], [7, 8, 9]]
add(T, "geo_terrain_ruggedness", "shorthand", "TRI [[1,2,3],[4,5,6],[7,8,9]]", rugged(W),
    "gdaldem TRI (Riley), TPI, roughness")

add(T, "geo_line_of_sight_profile", "terse",
    "Line of sight: d = [0, 100, 200, 300, 400, 500], z = [100, 105, 112, 108, 115, 110], "
    "observer_height = 1.7, target_height = 0.5, curvature = none",
    line_of_sight([0, 100, 200, 300, 400, 500], [100, 105, 112, 108, 115, 110], 1.7, 0.5, False),
    "formula (sight line test)")
add(T, "geo_line_of_sight_profile", "plain",
    "Is the target visible? Profile distances 0, 1000, 2000, 3000, 4000 m with ground heights 250, 262, "
    "270, 265, 268 m; observer eye height 2 m, target 10 m tall, accounting for earth curvature and "
    "refraction.",
    line_of_sight([0, 1000, 2000, 3000, 4000], [250, 262, 270, 265, 268], 2, 10, True),
    "formula (sight line test, Earth curvature and refraction)")
add(T, "geo_line_of_sight_profile", "homework",
    "Using the terrain profile below, count how many points are visible from an observer 1.8 m tall "
    "at the first point, for a target 1 m high. Distances: 0, 50, 100, 150, 200, 250 m; "
    "elevations: 30, 31, 35, 33, 36, 38 m. Ignore the Earth's curvature.",
    line_of_sight([0, 50, 100, 150, 200, 250], [30, 31, 35, 33, 36, 38], 1.8, 1, False),
    "formula (sight line test)")
add(T, "geo_line_of_sight_profile", "shorthand",
    "los profile d [0,2000,4000,6000,8000,10000] z [400,410,395,420,405,430] obs 10 m tgt 5 m "
    "with earth curvature and refraction",
    line_of_sight([0, 2000, 4000, 6000, 8000, 10000], [400, 410, 395, 420, 405, 430], 10, 5, True),
    "formula (sight line test, Earth curvature and refraction)")

# ---------------------------------------------------------------- remote sensing

T = "Remote sensing"


def veg(red, nir, blue, L):
    # Rouse (1974), Huete (1988, 2002), Rondeaux (1996), Qi (1994), Jiang (2008).
    return {"NDVI": (nir - red) / (nir + red),
            "EVI": 2.5 * (nir - red) / (nir + 6 * red - 7.5 * blue + 1),
            "SAVI": (1 + L) * (nir - red) / (nir + red + L),
            "OSAVI": (nir - red) / (nir + red + 0.16),
            "MSAVI": (2 * nir + 1 - math.sqrt((2 * nir + 1) ** 2 - 8 * (nir - red))) / 2,
            "EVI2": 2.5 * (nir - red) / (nir + 2.4 * red + 1)}


def water(g, nir, s1, s2):
    return {"NDWI": (g - nir) / (g + nir), "MNDWI": (g - s1) / (g + s1), "NDMI": (nir - s1) / (nir + s1),
            "NBR": (nir - s2) / (nir + s2), "NDBI": (s1 - nir) / (s1 + nir)}


def toa(L, esun, doy, elev):
    # Spencer (1971) eccentricity factor (r0/r)^2, day angle 2 pi (doy - 1)/365.
    g = 2 * math.pi * (doy - 1) / 365
    e0 = 1.000110 + 0.034221 * math.cos(g) + 0.001280 * math.sin(g) + 0.000719 * math.cos(2 * g) \
        + 0.000077 * math.sin(2 * g)
    return {"reflectance": math.pi * L / (esun * e0 * math.sin(math.radians(elev))),
            "earth_sun_distance": 1 / math.sqrt(e0)}


def bt(L, k1, k2):
    return {"T": k2 / math.log(k1 / L + 1)}


def gsd(pitch_m, focal_m, alt_m, px):
    g = pitch_m * alt_m / focal_m
    return {"gsd": g, "swath": g * px}


def accuracy(m):
    m = np.array(m)
    ref, pred = [], []
    for i in range(len(m)):
        for j in range(len(m)):
            pred += [i] * int(m[i][j])
            ref += [j] * int(m[i][j])
    return {"overall": float(np.trace(m) / m.sum()), "kappa": float(cohen_kappa_score(pred, ref)),
            "producers": [float(m[i][i] / m[:, i].sum()) for i in range(len(m))],
            "users": [float(m[i][i] / m[i].sum()) for i in range(len(m))]}


add(T, "geo_vegetation_indices", "terse", "Vegetation indices: red = 0.08, nir = 0.45, blue = 0.04, L = 0.5",
    veg(0.08, 0.45, 0.04, 0.5), "formula")
add(T, "geo_vegetation_indices", "plain",
    "Calculate the NDVI for a pixel with a near-infrared reflectance of 0.52 and a red reflectance of 0.12.",
    {"NDVI": (0.52 - 0.12) / (0.52 + 0.12)}, "formula")
add(T, "geo_vegetation_indices", "homework",
    "Compute the EVI and SAVI (L = 0.5) for a pixel with red 0.06, NIR 0.38 and blue 0.03.",
    veg(0.06, 0.38, 0.03, 0.5), "formula")
add(T, "geo_vegetation_indices", "shorthand", "NDVI nir 0.61 red 0.09 blue 0.05 L 0.5",
    veg(0.09, 0.61, 0.05, 0.5), "formula")

add(T, "geo_water_burn_built_indices", "terse",
    "Water, burn and built-up indices: green = 0.09, nir = 0.32, swir1 = 0.21, swir2 = 0.12",
    water(0.09, 0.32, 0.21, 0.12), "formula")
add(T, "geo_water_burn_built_indices", "plain",
    "What is the NDWI of a pixel with green reflectance 0.12 and NIR reflectance 0.05?",
    {"NDWI": (0.12 - 0.05) / (0.12 + 0.05)}, "formula")
add(T, "geo_water_burn_built_indices", "homework",
    "Compute the normalized burn ratio and the NDMI for NIR = 0.28, SWIR1 = 0.19, SWIR2 = 0.14 and green = 0.07.",
    water(0.07, 0.28, 0.19, 0.14), "formula")
add(T, "geo_water_burn_built_indices", "shorthand", "MNDWI green 0.11 nir 0.04 swir1 0.02 swir2 0.015",
    water(0.11, 0.04, 0.02, 0.015), "formula")

add(T, "geo_toa_reflectance", "terse", "TOA reflectance: radiance = 85.2, esun = 1536, doy = 172, sun_elevation = 58.3",
    toa(85.2, 1536, 172, 58.3), "formula (Spencer 1971)")
add(T, "geo_toa_reflectance", "plain",
    "Convert an at-sensor radiance of 120.5 W/(m² sr µm) to top-of-atmosphere reflectance for a band "
    "with ESUN 1997 W/(m² µm), on day of year 45, with a sun elevation of 32.7 degrees.",
    toa(120.5, 1997, 45, 32.7), "formula (Spencer 1971)")
add(T, "geo_toa_reflectance", "homework",
    "A Landsat scene acquired on day 200 has a sun elevation of 61.2°. The band 4 radiance is 48.3 and "
    "ESUN is 1044. Calculate the TOA reflectance.", toa(48.3, 1044, 200, 61.2), "formula (Spencer 1971)")
add(T, "geo_toa_reflectance", "shorthand", "toa refl L 65.4 esun 1827 doy 300 sun elev 28.5°",
    toa(65.4, 1827, 300, 28.5), "formula (Spencer 1971)")

add(T, "geo_brightness_temperature", "terse", "Brightness temperature: radiance = 10.523, K1 = 774.8853, K2 = 1321.0789",
    bt(10.523, 774.8853, 1321.0789), "formula (inverse Planck)")
add(T, "geo_brightness_temperature", "plain",
    "What is the brightness temperature for a thermal radiance of 9.8 W/(m2 sr um) with K1 = 774.89 and K2 = 1321.08?",
    bt(9.8, 774.89, 1321.08), "formula (inverse Planck)")
add(T, "geo_brightness_temperature", "homework",
    "Landsat 8 band 11 has K1 = 480.8883 and K2 = 1201.1442. Convert a radiance of 8.95 to at-sensor "
    "brightness temperature in kelvin.", bt(8.95, 480.8883, 1201.1442), "formula (inverse Planck)")
add(T, "geo_brightness_temperature", "shorthand", "BT L 11.2 K1 607.76 K2 1260.56", bt(11.2, 607.76, 1260.56),
    "formula (inverse Planck)")

add(T, "geo_ground_sample_distance", "terse",
    "Ground sample distance: pixel_pitch = 3.45 um, focal_length = 8.8 mm, altitude = 100 m, pixels = 5472",
    gsd(3.45e-6, 8.8e-3, 100, 5472), "formula (similar triangles), SI units")
add(T, "geo_ground_sample_distance", "plain",
    "What is the GSD of a drone camera with 2.4 µm pixels and a 24 mm lens flying at 120 m, with 5472 "
    "pixels across?", gsd(2.4e-6, 24e-3, 120, 5472), "formula (similar triangles), SI units")
add(T, "geo_ground_sample_distance", "homework",
    "A satellite sensor has a detector pitch of 6.5 micrometres and a focal length of 1.2 m and orbits "
    "at 500 km. Compute the ground sample distance and swath width for 12000 pixels.",
    gsd(6.5e-6, 1.2, 500e3, 12000), "formula (similar triangles), SI units")
add(T, "geo_ground_sample_distance", "shorthand", "GSD pitch 4.4um focal 35mm alt 400 ft pixels 6000",
    gsd(4.4e-6, 35e-3, 400 * 0.3048, 6000), "formula (similar triangles), SI units")

add(T, "geo_classification_accuracy", "terse", "Classification accuracy: matrix = [[50, 3, 2], [5, 40, 5], [2, 4, 39]]",
    accuracy([[50, 3, 2], [5, 40, 5], [2, 4, 39]]), "sklearn cohen_kappa_score + numpy")
add(T, "geo_classification_accuracy", "plain",
    "Compute the overall accuracy and kappa from the confusion matrix 45 5 0; 3 38 4; 2 2 51",
    accuracy([[45, 5, 0], [3, 38, 4], [2, 2, 51]]), "sklearn cohen_kappa_score + numpy")
add(T, "geo_classification_accuracy", "homework",
    "Given the error matrix below (rows = classified, columns = reference), find the kappa coefficient "
    "and the producer's and user's accuracies: [[65, 4, 22, 24], [6, 81, 5, 8], [0, 11, 85, 19], [4, 7, 3, 90]]",
    accuracy([[65, 4, 22, 24], [6, 81, 5, 8], [0, 11, 85, 19], [4, 7, 3, 90]]),
    "sklearn cohen_kappa_score + numpy")
add(T, "geo_classification_accuracy", "shorthand", "kappa [[120, 10], [15, 155]]",
    accuracy([[120, 10], [15, 155]]), "sklearn cohen_kappa_score + numpy")


# The outcome each question that does not solve gets today, with the reader's
# own reason: the table test holds every other row to SOLVED and its values.
TODAY = {
    2: ("NEEDS_INPUT", "it needs: cutoff; 1 stated value(s) could not be placed; the question does not name a result this capability gives"),
    10: ("NEEDS_INPUT", "it needs: capacity, threshold; 5 stated value(s) could not be placed; which list is which is not clear from the words before them"),
    11: ("NEEDS_INPUT", "it needs: supply_nodes, capacity; 5 stated value(s) could not be placed"),
    12: ("NEEDS_INPUT", "it needs: supply_nodes, capacity; 5 stated value(s) could not be placed; the question does not name a result this capability gives; the question does not say which quantity it asks for"),
    16: ("NEEDS_INPUT", "the asked quantity is the input edges"),
    19: ("NEEDS_INPUT", "it needs: origin, destination; 2 stated value(s) could not be placed"),
    20: ("NEEDS_INPUT", "the words before 0 describe a result, not origin; the question does not name a result this capability gives"),
    26: ("NEEDS_INPUT", "it needs: p; 3 stated value(s) could not be placed"),
    27: ("NEEDS_INPUT", "it needs: candidates; the question does not name a result this capability gives"),
    28: ("NEEDS_INPUT", "the question does not name a result this capability gives"),
    30: ("NEEDS_INPUT", "it needs: p, coverage; 4 stated value(s) could not be placed; which list is which is not clear from the words before them; the question does not name a result this capability gives"),
    32: ("NEEDS_INPUT", "which list is which is not clear from the words before them; the question does not name a result this capability gives; the asked quantity is written as the symbol 'p'"),
    34: ("NEEDS_INPUT", "the question does not name a result this capability gives"),
    36: ("NEEDS_INPUT", "the asked quantity is the input edges"),
    38: ("NEEDS_INPUT", "it needs: beta; 1 stated value(s) could not be placed"),
    39: ("NEEDS_INPUT", "it needs: stores, attractiveness; 4 stated value(s) could not be placed"),
    44: ("NEEDS_INPUT", "which list is which is not clear from the words before them; the asked quantity is written as the symbol 't'"),
    50: ("NEEDS_INPUT", "which list is which is not clear from the words before them; the question does not name a result this capability gives"),
    51: ("NEEDS_INPUT", "which list is which is not clear from the words before them"),
    52: ("NEEDS_INPUT", "which list is which is not clear from the words before them; the asked quantity is the input x; the asked quantity is written as the symbol 'h'"),
    55: ("NEEDS_INPUT", "the asked quantity is written as the symbol 'q'"),
    58: ("NEEDS_INPUT", "which list is which is not clear from the words before them"),
    59: ("NEEDS_INPUT", "which list is which is not clear from the words before them; the asked quantity is written as the symbol 'b'"),
    60: ("NEEDS_INPUT", "the asked quantity is written as the symbol 'r'"),
    61: ("NEEDS_INPUT", "it needs: cell_size; 1 stated value(s) could not be placed; cell_size needs a unit of its kind"),
    65: ("NEEDS_INPUT", "it needs: cell_size; 1 stated value(s) could not be placed; cell_size needs a unit of its kind"),
    69: ("NEEDS_INPUT", "it needs: cell_size; 1 stated value(s) could not be placed; cell_size needs a unit of its kind"),
    70: ("NEEDS_INPUT", "it needs: col; 1 stated value(s) could not be placed; the question does not name a result this capability gives; the asked 'draining' is not a word of this capability"),
    71: ("NEEDS_INPUT", "the words before 3 describe a result, not row"),
    73: ("NEEDS_INPUT", "it needs: cell_size; 1 stated value(s) could not be placed; cell_size needs a unit of its kind"),
    76: ("NEEDS_INPUT", "the question does not name a result this capability gives"),
    77: ("NEEDS_INPUT", "it needs: cell_size; 1 stated value(s) could not be placed; cell_size needs a unit of its kind"),
    78: ("NEEDS_INPUT", "it needs: sun_altitude; 1 stated value(s) could not be placed"),
    80: ("NEEDS_INPUT", "it needs: cell_size, sun_altitude; 2 stated value(s) could not be placed; the question does not name a result this capability gives; the asked quantity is written as the symbol 'az'"),
    81: ("NEEDS_INPUT", "it needs: cell_size; 1 stated value(s) could not be placed; cell_size needs a unit of its kind"),
    89: ("NEEDS_INPUT", "it needs: observer_height, target_height; 2 stated value(s) could not be placed; observer_height needs a unit of its kind; target_height needs a unit of its kind"),
    91: ("NEEDS_INPUT", "it needs: curvature; the words before 1.8 describe a result, not observer_height; the question asks about 'first', which this capability does not mention; the word 'ignore' changes the meaning in a way this reader does not read"),
    92: ("NEEDS_INPUT", "it needs: curvature; which list is which is not clear from the words before them; the asked quantity is written as the symbol 'd'"),
    94: ("NEEDS_INPUT", "it needs: blue, L"),
    96: ("NEEDS_INPUT", "the words before 0.61 describe a result, not nir; the question does not name a result this capability gives; the asked 'nir' is not a word of this capability"),
    98: ("NEEDS_INPUT", "it needs: swir1, swir2"),
    102: ("NEEDS_INPUT", "it needs: radiance, esun; 2 stated value(s) could not be placed; the question asks about '/', which this capability does not mention"),
    104: ("NEEDS_INPUT", "it needs: radiance; 1 stated value(s) could not be placed; the question does not name a result this capability gives; the asked quantity is written as the symbol 'l'"),
    107: ("NEEDS_INPUT", "the words before 8.95 describe a result, not radiance; the question does not name a result this capability gives"),
    108: ("NEEDS_INPUT", "it needs: radiance; 1 stated value(s) could not be placed; the question does not name a result this capability gives; the asked quantity is written as the symbol 'l'"),
    110: ("NEEDS_INPUT", "it needs: altitude; 1 stated value(s) could not be placed; the words before 2.4 describe a result, not pixel_pitch"),
    111: ("NEEDS_INPUT", "it needs: pixel_pitch; 1 stated value(s) could not be placed"),
}


def plain(v):
    if isinstance(v, (list, tuple)):
        return [plain(x) for x in v]
    if isinstance(v, (np.integer,)):
        return int(v)
    if isinstance(v, (float, np.floating)):
        return float(repr(float(v)))
    return v


for i, row in enumerate(ROWS):
    row["id"] = i + 1
    row["expect"] = {k: plain(v) for k, v in row["expect"].items()}
    if row["id"] in TODAY:
        verdict, reason = TODAY[row["id"]]
        row["today"] = {"verdict": verdict, "reason": reason}
json.dump({"generator": "fresh_questions_q3.py", "questions": ROWS}, sys.stdout, indent=1,
          ensure_ascii=False)
sys.stdout.write("\n")

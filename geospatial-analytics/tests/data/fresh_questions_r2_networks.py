"""Round-2 questions on networks, facility location and urban geography.
Shortest paths and components come from networkx; the indices built on them
(2SFCA, Hansen, Huff, p-median, MCLP, Kansky, segregation) are the textbook
formulas coded here; the Poisson gravity fit is statsmodels' GLM and the
rank-size and density-gradient fits scipy's linregress."""
import itertools
import math

import networkx as nx
import numpy as np
import statsmodels.api as sm
from scipy.stats import linregress

from fresh_questions_r2_common import add

NX = "networkx dijkstra"


def graph(edges, n=None):
    g = nx.Graph()
    if n is not None:
        g.add_nodes_from(range(n))
    for a, b, w in edges:
        if g.has_edge(a, b):
            w = min(w, g[a][b]["weight"])
        g.add_edge(a, b, weight=w)
    return g


def dist_from(g, s):
    d = nx.single_source_dijkstra_path_length(g, s)
    return [d.get(v, math.inf) for v in range(g.number_of_nodes())]


def service_area(edges, source, cutoff):
    d = dist_from(graph(edges), source)
    reached = [v for v, x in enumerate(d) if x <= cutoff]
    return {"reachable": [float(v) for v in reached], "count": float(len(reached)),
            "farthest": max(d[v] for v in reached)}


def shimbel(edges):
    g = graph(edges)
    s = [sum(dist_from(g, i)) for i in range(g.number_of_nodes())]
    return {"shimbel": s, "total": sum(s), "most_accessible": float(min(range(len(s)), key=lambda i: (s[i], i)))}


def two_step(edges, pop, sites, cap, d0):
    g = graph(edges, len(pop))
    rows = [dist_from(g, j) for j in sites]
    ratios = []
    for k, row in enumerate(rows):
        demand = sum(p for p, d in zip(pop, row) if d <= d0)
        ratios.append(cap[k] / demand if demand > 0 else 0.0)
    acc = [sum(r for r, row in zip(ratios, rows) if row[i] <= d0) for i in range(len(pop))]
    return {"accessibility": acc, "ratios": ratios}


def kansky(edges):
    g = nx.Graph()
    g.add_edges_from((a, b) for a, b in edges)
    v, e, p = g.number_of_nodes(), g.number_of_edges(), nx.number_connected_components(g)
    return {"vertices": v, "edges": e, "components": p, "cyclomatic": e - v + p,
            "alpha": (e - v + p) / (2 * v - 5), "beta": e / v, "gamma": e / (3 * (v - 2))}


def detour(coords, edges, o, t):
    w = [(a, b, math.dist(coords[a], coords[b])) for a, b in edges]
    d = dist_from(graph(w, len(coords)), o)[t]
    e = math.dist(coords[o], coords[t])
    return {"network_distance": d, "euclidean_distance": e, "detour_index": d / e}


def hansen(edges, opp, beta, impedance):
    g = graph(edges, len(opp))
    out = []
    for i in range(len(opp)):
        d = dist_from(g, i)
        f = (lambda x: x ** -beta) if impedance == "power" else (lambda x: math.exp(-beta * x))
        out.append(math.fsum(opp[j] * f(d[j]) for j in range(len(opp)) if j != i and math.isfinite(d[j])))
    return {"accessibility": out}


def huff(edges, origin, stores, attr, alpha, beta):
    d = dist_from(graph(edges), origin)
    dist = [d[s] for s in stores]
    w = [a ** alpha * x ** -beta for a, x in zip(attr, dist)]
    return {"probabilities": [x / math.fsum(w) for x in w], "distances": dist}


def p_median(edges, demand, cands, p):
    g = graph(edges, len(demand))
    rows = {c: dist_from(g, c) for c in cands}
    totals = sorted((math.fsum(demand[i] * min(rows[c][i] for c in s) for i in range(len(demand))), tuple(sorted(s)))
                    for s in itertools.combinations(cands, p))
    assert len(totals) == 1 or totals[1][0] - totals[0][0] > 1e-6, "p-median not unique"
    best, s = totals[0]
    return {"objective": best, "facilities": [float(c) for c in s], "mean_distance": best / sum(demand)}


def mclp(edges, demand, cands, p, cover):
    g = graph(edges, len(demand))
    rows = {c: dist_from(g, c) for c in cands}
    best = max(math.fsum(demand[i] for i in range(len(demand)) if any(rows[c][i] <= cover for c in s))
               for s in itertools.combinations(cands, p))
    return {"covered": best, "fraction": best / sum(demand)}


def closest(edges, facs):
    g = graph(edges)
    rows = [dist_from(g, f) for f in facs]
    near, dist = [], []
    for i in range(g.number_of_nodes()):
        ds = sorted((row[i], f) for row, f in zip(rows, facs))
        assert len(ds) == 1 or ds[0][0] < ds[1][0], "closest facility tie"
        near.append(float(ds[0][1]))
        dist.append(ds[0][0])
    return {"nearest": near, "distance": dist, "mean_distance": sum(dist) / len(dist)}


def edge_text(edges, sep="; "):
    return sep.join(f"{a}-{b} {w:g}" for a, b, w in edges)


ROADS = [(0, 1, 4), (1, 2, 3), (2, 3, 5), (0, 3, 9), (1, 4, 6), (4, 5, 2), (3, 5, 4)]
GRID = [(0, 1, 2), (1, 2, 2), (3, 4, 2), (4, 5, 2), (6, 7, 2), (7, 8, 2),
        (0, 3, 3), (3, 6, 3), (1, 4, 3), (4, 7, 3), (2, 5, 3), (5, 8, 3)]
TOWN = [(0, 1, 1.5), (1, 2, 2.5), (2, 3, 1.0), (3, 4, 3.5), (4, 0, 2.0), (1, 3, 4.0)]


def network_accessibility():
    k = "geo_service_area"
    add("analyst", k, f"Which nodes can an ambulance based at node 0 reach within 10 minutes? Road travel times: "
        f"{edge_text(ROADS)}", service_area(ROADS, 0, 10), NX)
    add("student", k, "A fire station sits at node 4 of the street network 0-1 2, 1-2 2, 3-4 2, 4-5 2, 6-7 2, 7-8 2, "
        "0-3 3, 3-6 3, 1-4 3, 4-7 3, 2-5 3, 5-8 3. Find its service area for a cutoff of 5: how many nodes, and how far "
        "is the farthest one reached?", service_area(GRID, 4, 5), NX)
    add("webdev", k, f"isochrone from node 2 with a budget of 4.5 on edges [{edge_text(TOWN)}]",
        service_area(TOWN, 2, 4.5), NX)

    k = "geo_shimbel_index"
    add("analyst", k, f"Shimbel accessibility of every node for the road network {edge_text(ROADS)}; which node is "
        "the most accessible?", shimbel(ROADS), NX)
    add("student", k, "Compute the Shimbel index of each node and the total network dispersion for the edges "
        "0-1 2, 1-2 2, 3-4 2, 4-5 2, 6-7 2, 7-8 2, 0-3 3, 3-6 3, 1-4 3, 4-7 3, 2-5 3, 5-8 3.", shimbel(GRID), NX)
    add("webdev", k, "sum of shortest path distances per node (shimbel) for links 0-1 5, 1-2 5, 2-3 5, 1-3 7",
        shimbel([(0, 1, 5), (1, 2, 5), (2, 3, 5), (1, 3, 7)]), NX)

    k = "geo_two_step_floating_catchment"
    pop = [1200, 800, 1500, 600, 900, 1100]
    add("analyst", k, f"Two clinics with 4 and 6 doctors sit at nodes 1 and 5 of the road network {edge_text(ROADS)}. "
        f"Node populations are {', '.join(map(str, pop))}. Using a 7 km catchment, what is the 2SFCA accessibility "
        "of each node?", two_step(ROADS, pop, [1, 5], [4, 6], 7), "hand: 2SFCA on networkx distances")
    pop2 = [300, 500, 400, 200, 650, 350, 500, 250, 450]
    add("student", k, "Hospitals at nodes 0 and 8 have 20 and 35 beds. Populations at nodes 0..8: "
        f"{', '.join(map(str, pop2))}. Edges: 0-1 2, 1-2 2, 3-4 2, 4-5 2, 6-7 2, 7-8 2, 0-3 3, 3-6 3, 1-4 3, 4-7 3, "
        "2-5 3, 5-8 3. Threshold 5. Find the supply-to-population ratios and each node's accessibility.",
        two_step(GRID, pop2, [0, 8], [20, 35], 5), "hand: 2SFCA on networkx distances")
    add("analyst", k, f"physicians per capita by 2SFCA: edges {edge_text(TOWN)}, pop [100, 250, 300, 150, 200], "
        "supply sites [2, 4], capacity [3, 2], catchment distance 3",
        two_step(TOWN, [100, 250, 300, 150, 200], [2, 4], [3, 2], 3), "hand: 2SFCA on networkx distances")

    k = "geo_network_connectivity_indices"
    src = "networkx components; Kansky alpha, beta, gamma (planar)"
    e1 = [(0, 1), (1, 2), (2, 3), (3, 0), (0, 2), (3, 4), (4, 5), (5, 3)]
    add("student", k, "For a transport network with links 0-1, 1-2, 2-3, 3-0, 0-2, 3-4, 4-5, 5-3, compute the "
        "cyclomatic number and the alpha, beta and gamma indices.", kansky(e1), src)
    e2 = [(0, 1), (1, 2), (3, 4), (4, 5), (5, 6), (6, 3), (7, 8)]
    add("analyst", k, "how connected is this graph: edges 0-1; 1-2; 3-4; 4-5; 5-6; 6-3; 7-8 - vertices, edges, "
        "components and the connectivity indices", kansky(e2), src)
    add("webdev", k, "network connectivity of the grid 0-1 2, 1-2 2, 3-4 2, 4-5 2, 6-7 2, 7-8 2, 0-3 3, 3-6 3, "
        "1-4 3, 4-7 3, 2-5 3, 5-8 3 (alpha and gamma)", kansky([(a, b) for a, b, _ in GRID]), src)

    k = "geo_detour_index"
    src = "networkx dijkstra on Euclidean edge lengths"
    coords = [[0, 0], [3, 0], [3, 4], [6, 4], [0, 4]]
    ce = [(0, 1), (1, 2), (2, 3), (0, 4), (4, 2)]
    add("analyst", k, "Node coordinates [[0, 0], [3, 0], [3, 4], [6, 4], [0, 4]], streets 0-1, 1-2, 2-3, 0-4, 4-2. "
        "What is the detour index of the route from node 0 to node 3?", detour(coords, ce, 0, 3), src)
    coords2 = [[0, 0], [100, 0], [200, 0], [200, 100], [100, 150], [0, 100]]
    ce2 = [(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (5, 0), (1, 4)]
    add("student", k, "How circuitous is the trip from node 0 to node 3? Coordinates (m) of nodes 0-5: "
        "(0,0), (100,0), (200,0), (200,100), (100,150), (0,100); segments 0-1, 1-2, 2-3, 3-4, 4-5, 5-0, 1-4.",
        detour(coords2, ce2, 0, 3), src)
    add("webdev", k, "route factor between origin 4 and destination 1 with coords [[0,0],[10,0],[10,10],[0,10],[5,15]] "
        "and edges 0-1, 1-2, 2-3, 3-0, 3-4, 4-2",
        detour([[0, 0], [10, 0], [10, 10], [0, 10], [5, 15]], [(0, 1), (1, 2), (2, 3), (3, 0), (3, 4), (4, 2)], 4, 1),
        src)

    k = "geo_gravity_accessibility"
    src = "hand: Hansen sum over networkx distances"
    jobs = [500, 1200, 300, 800, 150, 600]
    add("analyst", k, f"Hansen accessibility to jobs {jobs} at nodes 0-5 over the roads {edge_text(ROADS)}, with a "
        "power decay and beta = 2", hansen(ROADS, jobs, 2, "power"), src)
    add("student", k, f"Using an exponential impedance with beta 0.3, compute the gravity-based accessibility of each "
        f"node. Edges: {edge_text(TOWN)}. Opportunities: 40, 10, 25, 60, 15.",
        hansen(TOWN, [40, 10, 25, 60, 15], 0.3, "exponential"), src)
    add("webdev", k, "gravity accessibility, decay d^-1.5, services [3, 7, 2, 5] at nodes 0..3, links 0-1 1, 1-2 2, "
        "2-3 1, 0-3 4", hansen([(0, 1, 1), (1, 2, 2), (2, 3, 1), (0, 3, 4)], [3, 7, 2, 5], 1.5, "power"), src)


def facility_location():
    src = "hand: exact enumeration over networkx distances"
    dem = [30, 10, 25, 15, 20, 40]
    k = "geo_p_median"
    add("analyst", k, f"Where should we put 2 warehouses to minimise total weighted distance? Roads: {edge_text(ROADS)}; "
        f"demand at nodes 0-5: {dem}; candidate sites 0, 2, 3 and 5.", p_median(ROADS, dem, [0, 2, 3, 5], 2), src)
    dem2 = [5, 8, 3, 9, 12, 4, 7, 6, 10]
    add("student", k, "Solve the p-median problem with p = 3 on the grid 0-1 2, 1-2 2, 3-4 2, 4-5 2, 6-7 2, 7-8 2, "
        f"0-3 3, 3-6 3, 1-4 3, 4-7 3, 2-5 3, 5-8 3, demand {dem2}, candidates 1, 3, 4, 5, 7.",
        p_median(GRID, dem2, [1, 3, 4, 5, 7], 3), src)
    add("webdev", k, f"pick 1 depot among nodes [0, 1, 2, 3, 4] for customers weights [10, 20, 5, 15, 30], "
        f"edges {edge_text(TOWN)}", p_median(TOWN, [10, 20, 5, 15, 30], [0, 1, 2, 3, 4], 1), src)

    k = "geo_maximal_covering_location"
    add("analyst", k, f"With 2 fire stations among candidate nodes 0, 2, 4 and 5, how much of the demand {dem} can be "
        f"covered within 5 on the road network {edge_text(ROADS)}, and what share of the total is that?",
        mclp(ROADS, dem, [0, 2, 4, 5], 2, 5), src)
    add("student", k, "Maximal covering location: grid edges 0-1 2, 1-2 2, 3-4 2, 4-5 2, 6-7 2, 7-8 2, 0-3 3, 3-6 3, "
        f"1-4 3, 4-7 3, 2-5 3, 5-8 3; demand {dem2}; candidates 0, 4, 8; open 1 facility; service radius 4.",
        mclp(GRID, dem2, [0, 4, 8], 1, 4), src)
    add("webdev", k, f"MCLP p=2 cands [0, 2, 3] demand [10, 20, 5, 15, 30] coverage 2.5 edges {edge_text(TOWN)}",
        mclp(TOWN, [10, 20, 5, 15, 30], [0, 2, 3], 2, 2.5), src)

    k = "geo_closest_facility"
    add("analyst", k, f"For every node of the road network {edge_text(ROADS)}, which of the hospitals at nodes 1 and 5 "
        "is closest and how far is it? Also the mean distance.", closest(ROADS, [1, 5]), NX)
    add("student", k, "Closest facility analysis with facilities at nodes 0 and 5 on the network 0-1 2, 1-2 2, 3-4 2, "
        "4-5 2, 6-7 2, 7-8 2, 0-3 3, 3-6 3, 1-4 3, 4-7 3, 2-5 3, 5-8 3 (grid).", closest(GRID, [0, 5]), NX)
    add("webdev", k, f"nearest store for each node, stores at [3], edges {edge_text(TOWN)}", closest(TOWN, [3]), NX)


def urban():
    k = "geo_huff_model"
    src = "hand: Huff probabilities over networkx distances"
    add("analyst", k, f"A shopper lives at node 0. Malls at nodes 2, 3 and 5 have floor areas 50000, 120000 and 80000 "
        f"m2. Roads: {edge_text(ROADS)}. With alpha 1 and a distance-decay exponent of 2, what's the probability of "
        "visiting each mall?", huff(ROADS, 0, [2, 3, 5], [50000, 120000, 80000], 1, 2), src)
    add("student", k, f"Huff model: consumer at node 4, stores at nodes 1, 2 and 3 with sizes 2000, 3500 and 1500, "
        f"alpha = 1.2, beta = 1.8, edges {edge_text(TOWN)}",
        huff(TOWN, 4, [1, 2, 3], [2000, 3500, 1500], 1.2, 1.8), src)
    add("webdev", k, "market share of shops [1, 6, 8] (attractiveness 10, 25, 15) for a customer at node 4, alpha 1, "
        "beta 2, grid edges 0-1 2, 1-2 2, 3-4 2, 4-5 2, 6-7 2, 7-8 2, 0-3 3, 3-6 3, 1-4 3, 4-7 3, 2-5 3, 5-8 3",
        huff(GRID, 4, [1, 6, 8], [10, 25, 15], 1, 2), src)

    k = "geo_gravity_model_poisson_fit"
    rng = np.random.default_rng(32)
    o = np.array([120, 80, 200, 150, 60, 90, 170, 110, 140, 75], float)
    d_ = np.array([90, 160, 70, 130, 110, 60, 140, 85, 100, 120], float)
    dist = np.array([12, 25, 8, 30, 15, 22, 9, 18, 27, 14], float)
    t = np.round(0.05 * o ** 0.9 * d_ ** 0.8 * dist ** -1.3 * rng.uniform(0.8, 1.2, 10))
    fit = poisson_fit(t, o, d_, dist)
    add("analyst", k, f"Fit a Poisson gravity model. Observed flows T = {fmt(t)}; origin populations O = {fmt(o)}; "
        f"destination populations D = {fmt(d_)}; distances d = {fmt(dist)}. What are k, alpha, beta and gamma?",
        fit, "statsmodels GLM Poisson, log link", tol={"rel": 1e-7, "abs": 1e-9})
    o2 = [50, 50, 80, 80, 120, 120, 30]
    d2 = [60, 90, 60, 90, 60, 90, 45]
    di2 = [5, 8, 6, 4, 10, 7, 3]
    t2 = [20, 18, 25, 60, 14, 40, 22]
    add("student", k, f"Spatial interaction fit by Poisson regression: trips {t2}, origin masses {o2}, destination "
        f"masses {d2}, distances {di2}. Estimate the distance-decay exponent.",
        pick1(poisson_fit(t2, o2, d2, di2), "gamma", "alpha", "beta", "k"), "statsmodels GLM Poisson, log link",
        tol={"rel": 1e-7, "abs": 1e-9})
    o3 = [10, 20, 30, 40, 50, 60]
    d3 = [15, 25, 10, 35, 20, 30]
    di3 = [2, 4, 3, 6, 5, 8]
    t3 = [9, 16, 14, 27, 30, 26]
    add("webdev", k, f"gravity model poisson fit: T {t3}, O {o3}, D {d3}, d {di3}",
        poisson_fit(t3, o3, d3, di3), "statsmodels GLM Poisson, log link", tol={"rel": 1e-7, "abs": 1e-9})

    k = "geo_segregation_exposure"
    src = "hand: Massey and Denton exposure indices"
    x, tt = [120, 450, 80, 600, 30], [1000, 1500, 900, 1200, 800]
    add("analyst", k, f"Isolation and exposure of a minority group with counts {x} in tracts whose total populations "
        f"are {tt}", exposure(x, tt), src)
    add("student", k, "Compute the isolation index, the interaction index and the correlation ratio for group counts "
        "50, 300, 20, 10 and tract totals 400, 500, 350, 250.", exposure([50, 300, 20, 10], [400, 500, 350, 250]), src)
    add("analyst", k, "residential segregation exposure: minority x = [5, 40, 60, 15, 0, 80], total t = "
        "[200, 180, 210, 190, 220, 160]", exposure([5, 40, 60, 15, 0, 80], [200, 180, 210, 190, 220, 160]), src)

    k = "geo_segregation_evenness"
    src = "hand: Massey and Denton evenness indices"
    add("analyst", k, f"Index of dissimilarity, Gini and Theil H for group counts {x} in tracts of {tt}",
        evenness(x, tt), src)
    add("student", k, "How evenly is a group spread across 4 neighbourhoods? Group: 50, 300, 20, 10; totals: 400, 500, "
        "350, 250. Give the dissimilarity index, the Gini index and the Theil entropy index.",
        evenness([50, 300, 20, 10], [400, 500, 350, 250]), src)
    add("webdev", k, "duncan dissimilarity for x=[5, 40, 60, 15, 0, 80] t=[200, 180, 210, 190, 220, 160]",
        evenness([5, 40, 60, 15, 0, 80], [200, 180, 210, 190, 220, 160]), src)

    k = "geo_rank_size_rule"
    pops = [1450000, 620000, 410000, 350000, 240000, 205000, 180000, 150000]
    add("analyst", k, f"Fit the rank-size rule to these city populations: {', '.join(map(str, pops))}. What's the "
        "Zipf exponent and the primacy ratio?", rank_size(pops), "scipy linregress of ln P on ln rank")
    add("student", k, "Does the settlement system 12000, 45000, 8000, 22000, 15000, 6000, 30000 follow Zipf's law? "
        "Give q, the fitted largest population and R squared.",
        rank_size([12000, 45000, 8000, 22000, 15000, 6000, 30000]), "scipy linregress of ln P on ln rank")
    add("webdev", k, "rank size fit of [900, 420, 310, 200, 180]", rank_size([900, 420, 310, 200, 180]),
        "scipy linregress of ln P on ln rank")

    k = "geo_density_gradient"
    src = "scipy linregress of ln D on r"
    r1, dd1 = [1, 2, 3, 4, 5, 6, 8, 10], [14500, 11200, 8900, 7100, 5300, 4400, 2700, 1800]
    add("analyst", k, f"Clark's negative exponential model: densities {dd1} people per km2 at distances {r1} km from "
        "the CBD. Estimate the central density, the gradient and the half distance.", clark(r1, dd1), src)
    add("student", k, "Population densities of 9000, 6500, 5200, 3100 and 2400 were measured 0.5, 1.5, 2.5, 4 and 5 "
        "miles from the city centre. Fit D = D0 exp(-b r).", clark([0.5, 1.5, 2.5, 4, 5], [9000, 6500, 5200, 3100, 2400]),
        src)
    add("webdev", k, "density gradient: r = [0, 2, 4, 6, 8], D = [20000, 13000, 9500, 6100, 4200]",
        clark([0, 2, 4, 6, 8], [20000, 13000, 9500, 6100, 4200]), src)


def fmt(v):
    return "[" + ", ".join(f"{float(x):g}" for x in v) + "]"


def pick1(d, *keys):
    return {k: d[k] for k in keys}


def poisson_fit(t, o, d_, dist):
    x = np.column_stack([np.ones(len(t)), np.log(o), np.log(d_), np.log(dist)])
    res = sm.GLM(np.asarray(t, float), x, family=sm.families.Poisson()).fit(tol=1e-14, maxiter=200)
    b = res.params
    return {"k": math.exp(b[0]), "alpha": b[1], "beta": b[2], "gamma": -b[3]}


def exposure(x, t):
    X, T = sum(x), sum(t)
    P = X / T
    iso = math.fsum(xi / X * xi / ti for xi, ti in zip(x, t))
    exp_ = math.fsum(xi / X * (ti - xi) / ti for xi, ti in zip(x, t))
    return {"isolation": iso, "exposure": exp_, "correlation_ratio": (iso - P) / (1 - P)}


def evenness(x, t):
    X, T = sum(x), sum(t)
    P = X / T
    p = [xi / ti for xi, ti in zip(x, t)]

    def ent(s):
        return 0.0 if s in (0.0, 1.0) else -(s * math.log(s) + (1 - s) * math.log(1 - s))
    d = math.fsum(ti * abs(pi - P) for ti, pi in zip(t, p)) / (2 * T * P * (1 - P))
    g = math.fsum(ti * tj * abs(pi - pj) for ti, pi in zip(t, p) for tj, pj in zip(t, p)) / (2 * T * T * P * (1 - P))
    h = math.fsum(ti * (ent(P) - ent(pi)) for ti, pi in zip(t, p)) / (ent(P) * T)
    return {"dissimilarity": d, "gini": g, "theil_h": h}


def rank_size(pops):
    s = sorted(pops, reverse=True)
    fit = linregress(np.log(np.arange(1, len(s) + 1)), np.log(s))
    return {"q": -fit.slope, "P1_fit": math.exp(fit.intercept), "r_squared": fit.rvalue ** 2, "primacy": s[0] / s[1]}


def clark(r, d):
    fit = linregress(r, np.log(d))
    b = -fit.slope
    return {"D0": math.exp(fit.intercept), "b": b, "r_squared": fit.rvalue ** 2, "half_distance": math.log(2) / b}


def build():
    network_accessibility()
    facility_location()
    urban()

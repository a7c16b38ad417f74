#!/usr/bin/python3
"""Cross-checks the reference functions of the round-2 questions against the
engine's compute requests with explicit inputs, one or two fixtures for each
capability whose questions did not solve when they were written. Prints the
cases that differ:
    fresh_questions_r2_crosscheck.py DRIVER"""
import json
import subprocess
import sys

import fresh_questions_q1 as q1
import fresh_questions_r2_networks as N
import fresh_questions_r2_statistics as S
import fresh_questions_r2_terrain as T
from fresh_questions_r2_common import tissot
from fresh_questions_r2_measure import faults


def et(e):
    return "; ".join(f"{a}-{b} {w:g}" for a, b, w in e)


def case(key, reference, **inputs):
    return key, inputs, reference


LOS_D, LOS_Z = [0, 5000, 10000, 15000, 20000, 25000, 30000], [10, 15, 20, 18, 12, 40, 25]
QX = [0.5, 1.2, 1.8, 0.7, 1.1, 4.5, 5.8, 3.2, 0.9, 1.4, 1.6, 5.9]
QY = [0.3, 0.8, 1.1, 1.9, 0.4, 4.8, 5.9, 2.5, 1.2, 0.6, 1.7, 0.2]
KX, KY = [0.0, 1.0, 2.5, 4.0, 1.2, 3.1], [0.0, 0.4, 0.1, 1.5, 2.2, 3.0]
TX, TY = [0, 1, 2, 3] * 3, [0] * 4 + [1] * 4 + [2] * 4
TZ = [105.2, 107.9, 111.5, 116.8, 104.1, 106.3, 109.8, 114.2, 104.6, 106.0, 108.7, 112.9]
VH = [1, 2, 3, 4, 5, 6, 8, 10]
VG = [0.6, 1.9, 3.6, 5.1, 6.0, 6.5, 6.8, 6.85]
LAGS, SEMIV = [50, 100, 150, 200, 250, 300], [120, 210, 260, 300, 310, 325]
POP = [1200, 800, 1500, 600, 900, 1100]
DEM_DEMAND = [5, 8, 3, 9, 12, 4, 7, 6, 10]
DETOUR_XY = [[0, 0], [100, 0], [200, 0], [200, 100], [100, 150], [0, 100]]
DETOUR_EDGES = [(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (5, 0), (1, 4)]


def cases():
    utm = q1.tm(-33.9249, 18.4241, 0, 21, 0.9996, q1.GRS80, 500000, 10000000)
    return [
        case("geo_service_area", N.service_area(N.GRID, 4, 5), edges=et(N.GRID), source=4, cutoff=5),
        case("geo_two_step_floating_catchment", N.two_step(N.ROADS, POP, [1, 5], [4, 6], 7), edges=et(N.ROADS),
             population=POP, supply_nodes=[1, 5], capacity=[4, 6], threshold=7),
        case("geo_detour_index", N.detour(DETOUR_XY, DETOUR_EDGES, 0, 3), coords=DETOUR_XY,
             edges="; ".join(f"{a}-{b}" for a, b in DETOUR_EDGES), origin=0, destination=3),
        case("geo_gravity_accessibility", N.hansen(N.TOWN, [40, 10, 25, 60, 15], 0.3, "exponential"),
             edges=et(N.TOWN), opportunities=[40, 10, 25, 60, 15], beta=0.3, impedance="exponential"),
        case("geo_p_median", N.p_median(N.GRID, DEM_DEMAND, [1, 3, 4, 5, 7], 3), edges=et(N.GRID),
             demand=DEM_DEMAND, candidates=[1, 3, 4, 5, 7], p=3),
        case("geo_maximal_covering_location", N.mclp(N.ROADS, [30, 10, 25, 15, 20, 40], [0, 2, 4, 5], 2, 5),
             edges=et(N.ROADS), demand=[30, 10, 25, 15, 20, 40], candidates=[0, 2, 4, 5], p=2, coverage=5),
        case("geo_closest_facility", N.closest(N.ROADS, [1, 5]), edges=et(N.ROADS), facilities=[1, 5]),
        case("geo_huff_model", N.huff(N.TOWN, 4, [1, 2, 3], [2000, 3500, 1500], 1.2, 1.8), edges=et(N.TOWN),
             origin=4, stores=[1, 2, 3], attractiveness=[2000, 3500, 1500], alpha=1.2, beta=1.8),
        case("geo_hillshade", T.hillshade(T.W3, 30, 135, 30), window=T.W3, cell_size=30, sun_azimuth=135,
             sun_altitude=30),
        case("geo_watershed_delineation", T.watershed(T.DEM1, 10, 3, 3), dem=T.DEM1, cell_size=10, row=3, col=3),
        case("geo_line_of_sight_profile", T.line_of_sight(LOS_D, LOS_Z, 30, 10, "earth_refraction"), d=LOS_D,
             z=LOS_Z, observer_height=30, target_height=10, curvature="earth_refraction"),
        case("geo_toa_reflectance", T.toa(42.7, 1827, 15, 27), radiance=42.7, esun=1827, doy=15, sun_elevation=27),
        case("geo_ground_sample_distance", T.gsd(6.5e-6, 1.3, 500000, 12000), pixel_pitch=6.5e-6, focal_length=1.3,
             altitude=500000, pixels=12000),
        case("geo_spatial_lag", S.lag(S.Y5, S.CHAIN5, "none"), y=S.Y5, W=S.CHAIN5, transform="none"),
        case("geo_morans_i", S.moran(S.Y6, S.ROOK6, "row"), y=S.Y6, W=S.ROOK6, transform="row"),
        case("geo_morans_i", S.moran(S.Y9, S.QUEEN9, "none"), y=S.Y9, W=S.QUEEN9, transform="none"),
        case("geo_bivariate_morans_i", S.bivariate([30, 28, 22, 35, 26, 18], S.Y6, S.ROOK6),
             x=[30, 28, 22, 35, 26, 18], y=S.Y6, W=S.ROOK6),
        case("geo_gearys_c", S.geary(S.Y6, S.ROOK6, "row"), y=S.Y6, W=S.ROOK6, transform="row"),
        case("geo_join_counts", S.join_counts([1, 0] * 4 + [1], S.QUEEN9), y=[1, 0] * 4 + [1], W=S.QUEEN9),
        case("geo_getis_ord_general_g", S.general_g(S.Y9, S.QUEEN9), y=S.Y9, W=S.QUEEN9),
        case("geo_local_getis_ord_gi", S.local_g(S.Y6, S.ROOK6, "gi_star"), y=S.Y6, W=S.ROOK6, statistic="gi_star"),
        case("geo_local_getis_ord_gi", S.local_g(S.Y6, S.ROOK6, "gi"), y=S.Y6, W=S.ROOK6, statistic="gi"),
        case("geo_local_morans_i", S.local_moran(S.Y6, S.ROOK6), y=S.Y6, W=S.ROOK6),
        case("geo_distance_band_weights", S.distance_band([0, 2, 5, 6, 1, 12], [0, 1, 1, 4, 5, 12], 3),
             x=[0, 2, 5, 6, 1, 12], y=[0, 1, 1, 4, 5, 12], threshold=3),
        case("geo_knn_weights", S.knn(KX, KY, 3), x=KX, y=KY, k=3),
        case("geo_idw_interpolation", S.idw(S.SX, S.SY, S.SZ, 5, 5, 2), x=S.SX, y=S.SY, z=S.SZ, px=5, py=5, power=2),
        case("geo_ordinary_kriging", S.kriging(S.SX, S.SY, S.SZ, 6.5, 2.5, "gaussian", 0, 25, 6), x=S.SX, y=S.SY,
             z=S.SZ, px=6.5, py=2.5, model="gaussian", nugget=0, sill=25, range=6),
        case("geo_ordinary_kriging", S.kriging([0, 10, 0, 10], [0, 0, 10, 10], [12, 18, 9, 15], 3, 4, "exponential",
                                               1, 10, 15),
             x=[0, 10, 0, 10], y=[0, 0, 10, 10], z=[12, 18, 9, 15], px=3, py=4, model="exponential", nugget=1,
             sill=10, range=15),
        case("geo_empirical_semivariogram", S.semivariogram(S.SX, S.SY, S.SZ, [0, 3, 6, 9, 12]), x=S.SX, y=S.SY,
             z=S.SZ, bin_edges=[0, 3, 6, 9, 12]),
        case("geo_variogram_model_fit", S.variogram_fit(VH, VG, "gaussian"), h=VH, gamma=VG, model="gaussian"),
        case("geo_variogram_model_fit", S.variogram_fit(LAGS, SEMIV, "exponential"), h=LAGS, gamma=SEMIV,
             model="exponential"),
        case("geo_trend_surface", S.trend(TX, TY, TZ, 2), x=TX, y=TY, z=TZ, order=2),
        case("geo_nearest_neighbour_index", S.nni(S.PX, S.PY, 100), x=S.PX, y=S.PY, area=100),
        case("geo_standard_deviational_ellipse", S.sde(S.PX, S.PY), x=S.PX, y=S.PY),
        case("geo_quadrat_test", S.quadrat(QX, QY, 3, 3), x=QX, y=QY, nx=3, ny=3),
        case("geo_polygon_compactness", S.compactness([0, 4, 4, 2, 0], [0, 0, 3, 5, 3]), x=[0, 4, 4, 2, 0],
             y=[0, 0, 3, 5, 3]),
        case("geo_polygon_compactness", S.compactness([0, 6, 6, 2, 2, 0], [0, 0, 2, 2, 6, 6]),
             x=[0, 6, 6, 2, 2, 0], y=[0, 0, 2, 2, 6, 6]),
        case("geo_discrete_frechet_distance", S.frechet([(0, 0), (2, 3), (4, 1), (6, 2)], [(0, 1), (3, 2), (6, 2)]),
             x1=[0, 2, 4, 6], y1=[0, 3, 1, 2], x2=[0, 3, 6], y2=[1, 2, 2]),
        case("geo_douglas_peucker_simplification", S.douglas_peucker([0, 2, 3, 5, 7, 8, 10], [0, 1, 4, 4.2, 3.9, 1, 0],
                                                                     1),
             x=[0, 2, 3, 5, 7, 8, 10], y=[0, 1, 4, 4.2, 3.9, 1, 0], tolerance=1),
        case("geo_tissot_indicatrix", tissot("mollweide", 40, 100), projection="mollweide", lat=40, lon=100),
        case("geo_tissot_indicatrix", tissot("equirectangular", 60, 10), projection="equirectangular", lat=60,
             lon=10),
        case("geo_tissot_indicatrix", tissot("mercator", 51.5, 0), projection="mercator", lat=51.5, lon=0),
        case("geo_geohash_decode", q1.geohash_decode("6gkzwgjzn820"), geohash="6gkzwgjzn820"),
        case("geo_polar_stereographic_forward", q1.polar_stereo(-77.85, 166.67, "south", -71, 0), lat=-77.85,
             lon=166.67, pole="south", lat_ts=-71, lon0=0, ellipsoid="WGS84"),
        case("geo_equirectangular_forward", q1.sphere("eqc", 48.85, 2.35, 6371000, lat_ts=45, lat_0=10, lon_0=0),
             lat=48.85, lon=2.35, lat_ts=45, lat0=10, lon0=0, R=6371000),
        case("geo_cylindrical_equal_area_forward", q1.sphere("cea", 52.5, 13.4, 6371007, lat_ts=45, lon_0=0),
             lat=52.5, lon=13.4, lat_ts=45, lon0=0, R=6371007),
        case("geo_transverse_mercator_forward", q1.tm(52.52, 13.40, 0, 12, 1.0, q1.GRS80, 4500000, 0), lat=52.52,
             lon=13.40, lat0=0, lon0=12, k0=1.0, ellipsoid="GRS80", FE=4500000, FN=0),
        case("geo_utm_forward", {"easting": utm["x"], "northing": utm["y"], "k": utm["k"], "gamma": utm["gamma"]},
             lat=-33.9249, lon=18.4241, ellipsoid="GRS80"),
        case("geo_albers_equal_area_forward", q1.albers(61.2, -149.9, 55, 65, 50, -154), lat=61.2, lon=-149.9,
             lat1=55, lat2=65, lat0=50, lon0=-154, ellipsoid="WGS84"),
        case("geo_web_map_tile", q1.web_tile(-33.8688, 151.2093, 8), lat=-33.8688, lon=151.2093, zoom=8),
    ]


def main():
    table = cases()
    feed = "\n".join(json.dumps({"compute": {"key": k, "inputs": i, "target": None}}) for k, i, _ in table) + "\n"
    out = subprocess.run([sys.argv[1]], input=feed, capture_output=True, text=True, check=True).stdout.splitlines()
    bad = 0
    for (key, _, reference), line in zip(table, out):
        reply = json.loads(line)
        if reply.get("outcome") == "SOLVED":
            differ = faults({"answer": reply}, reference, {"rel": 1e-9, "abs": 1e-7})
        else:
            differ = [reply.get("outcome", "") + " " + reply.get("message", "")]
        if differ:
            bad += 1
            print(key, differ)
    print(len(table), "cases,", bad, "differ")


if __name__ == "__main__":
    main()

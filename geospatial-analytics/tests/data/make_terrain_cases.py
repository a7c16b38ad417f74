#!/usr/bin/python3
"""Writes terrain_cases.jsonl: seeded random requests for the terrain and
remote-sensing capabilities with reference values from public tools.

- Windows (slope, aspect, hillshade, TRI, TPI): 3 x 3 GeoTIFFs with square
  cells, run through GDAL's DEM processing (gdaldem, Horn's method, Riley's
  TRI); its Float32 and Byte outputs are stored under "gdal". The same
  quantities evaluated in float64 with numpy are stored under "expected".
- Curvature, D8 flow, accumulation, watersheds, line of sight, spectral
  indices, TOA reflectance, brightness temperature and ground sample
  distance: numpy evaluations of the published formulas, written here
  independently of the program.
- Classification accuracy: scikit-learn's cohen_kappa_score, precision and
  recall on labels expanded from the confusion matrix.

    /usr/bin/python3 make_terrain_cases.py > terrain_cases.jsonl
"""
import json
import math
import sys

import numpy as np
from osgeo import gdal
from sklearn.metrics import cohen_kappa_score, precision_score, recall_score

gdal.UseExceptions()
rng = np.random.default_rng(20261213)
out = []


def emit(key, inputs, expected, gdal_values=None):
    case = {"key": key, "inputs": inputs, "expected": expected}
    if gdal_values:
        case["gdal"] = gdal_values
    out.append(case)


def r2(x):
    return float(round(float(x), 2))


def geotiff(z, cell):
    rows, cols = z.shape
    ds = gdal.GetDriverByName("GTiff").Create("/vsimem/dem.tif", cols, rows, 1, gdal.GDT_Float64)
    ds.SetGeoTransform((1000.0, cell, 0.0, 5000.0, 0.0, -cell))
    ds.GetRasterBand(1).WriteArray(z)
    ds.FlushCache()
    return ds


def gdaldem(mode, z, cell, **options):
    src = geotiff(z, cell)
    dst = gdal.DEMProcessing("/vsimem/out.tif", src, mode, **options)
    value = float(dst.GetRasterBand(1).ReadAsArray()[1, 1])
    nodata = dst.GetRasterBand(1).GetNoDataValue()
    dst = None
    src = None
    return None if nodata is not None and value == nodata else value


def horn(z, cell):
    a, b, c, d, e, f, g, h, i = z.flatten()
    gx = ((c + 2 * f + i) - (a + 2 * d + g)) / (8 * cell)
    gy = ((a + 2 * b + c) - (g + 2 * h + i)) / (8 * cell)
    return gx, gy


def random_window(relief):
    # Quarter metres below 4096 m are exact in Float32, the type gdaldem
    # computes in, so its outputs differ from float64 only in rounding.
    base = rng.uniform(100, 3000)
    return np.array([[round(4 * (base + rng.uniform(-relief, relief))) / 4 for _ in range(3)] for _ in range(3)])


# Slope and aspect, hillshade, ruggedness.
for n in range(30):
    z = random_window([1, 5, 20, 80][n % 4])
    cell = float(rng.choice([1.0, 2.5, 5.0, 10.0, 30.0]))
    gx, gy = horn(z, cell)
    g = math.hypot(gx, gy)
    slope = math.degrees(math.atan(g))
    aspect = math.degrees(math.atan2(-gx, -gy)) % 360.0
    emit("geo_slope_aspect_horn", {"window": z.tolist(), "cell_size": f"{cell} m"},
         {"slope_deg": slope, "slope_percent": 100 * g, "aspect_deg": aspect},
         {"slope_deg": gdaldem("slope", z, cell),
          "slope_percent": gdaldem("slope", z, cell, slopeFormat="percent"),
          "aspect_deg": gdaldem("aspect", z, cell)})

    azimuth = float(rng.integers(0, 360))
    altitude = float(rng.integers(5, 90))
    Z = math.radians(90 - altitude)
    S = math.atan(g)
    alpha = math.atan2(-gx, -gy)
    illumination = math.cos(Z) * math.cos(S) + math.sin(Z) * math.sin(S) * math.cos(math.radians(azimuth) - alpha)
    byte = gdaldem("hillshade", z, cell, azimuth=azimuth, altitude=altitude)
    # gdaldem writes 1 + 254 cos i to a Byte (1 in self-shadow): back to 255 cos i.
    emit("geo_hillshade", {"window": z.tolist(), "cell_size": f"{cell} m", "sun_azimuth": azimuth, "sun_altitude": altitude},
         {"illumination": illumination, "hillshade": 255 * max(0.0, illumination)},
         {"hillshade": 255 * (byte - 1) / 254})

    neighbours = np.delete(z.flatten(), 4)
    emit("geo_terrain_ruggedness", {"window": z.tolist()},
         {"TRI": math.sqrt(float(np.sum((neighbours - z[1, 1]) ** 2))), "TPI": z[1, 1] - float(np.mean(neighbours)),
          "relief": float(z.max() - z.min())},
         {"TRI": gdaldem("TRI", z, cell), "TPI": gdaldem("TPI", z, cell)})

# Curvature (Zevenbergen and Thorne 1987).
for n in range(10):
    z = random_window(10)
    cell = float(rng.choice([1.0, 5.0, 10.0]))
    zf = z.flatten()
    D = ((zf[3] + zf[5]) / 2 - zf[4]) / cell**2
    E = ((zf[1] + zf[7]) / 2 - zf[4]) / cell**2
    F = (-zf[0] + zf[2] + zf[6] - zf[8]) / (4 * cell**2)
    G = (-zf[3] + zf[5]) / (2 * cell)
    H = (zf[1] - zf[7]) / (2 * cell)
    p = G * G + H * H
    emit("geo_terrain_curvature", {"window": z.tolist(), "cell_size": f"{cell} m"},
         {"curvature": -2 * (D + E), "profile": -2 * (D * G * G + E * H * H + F * G * H) / p,
          "plan": 2 * (D * H * H + E * G * G - F * G * H) / p})


# D8, accumulation and watersheds on random rasters.
STEPS = [(0, 1, 1), (1, 1, 2), (1, 0, 4), (1, -1, 8), (0, -1, 16), (-1, -1, 32), (-1, 0, 64), (-1, 1, 128)]


def d8(z, cell):
    rows, cols = z.shape
    code = np.zeros((rows, cols))
    for r in range(rows):
        for c in range(cols):
            slopes = []
            for dr, dc, k in STEPS:
                if 0 <= r + dr < rows and 0 <= c + dc < cols:
                    slopes.append(((z[r, c] - z[r + dr, c + dc]) / (cell * math.hypot(dr, dc)), k))
            best = max(slopes, key=lambda s: s[0])  # the first of equal slopes
            code[r, c] = best[1] if best[0] > 0 else 0
    return code


def downstream(code, r, c):
    for dr, dc, k in STEPS:
        if code[r, c] == k:
            return r + dr, c + dc
    return None


def catchment(code, r0, c0):
    rows, cols = code.shape
    mask = np.zeros((rows, cols))
    for r in range(rows):
        for c in range(cols):
            cell = (r, c)
            while cell is not None:
                if cell == (r0, c0):
                    mask[r, c] = 1
                    break
                cell = downstream(code, *cell)
    return mask


for n in range(12):
    rows, cols = int(rng.integers(2, 9)), int(rng.integers(2, 9))
    # Whole-metre elevations make ties between neighbours common.
    z = rng.integers(0, 12, size=(rows, cols)).astype(float) if n % 2 else np.round(rng.uniform(0, 100, size=(rows, cols)), 1)
    cell = float(rng.choice([1.0, 10.0, 30.0]))
    code = d8(z, cell)
    acc = np.array([[catchment(code, r, c).sum() for c in range(cols)] for r in range(rows)])
    inputs = {"dem": z.tolist(), "cell_size": f"{cell} m"}
    emit("geo_d8_flow_direction", inputs, {"direction": code.tolist()})
    emit("geo_d8_flow_accumulation", inputs, {"accumulation": acc.tolist(), "max_accumulation": float(acc.max())})
    r0, c0 = int(rng.integers(0, rows)), int(rng.integers(0, cols))
    mask = catchment(code, r0, c0)
    emit("geo_watershed_delineation", dict(inputs, row=r0, col=c0),
         {"cells": float(mask.sum()), "area": float(mask.sum()) * cell * cell, "mask": mask.tolist()})

# Line of sight.
for n in range(10):
    k = int(rng.integers(2, 30))
    d = np.cumsum(rng.uniform(10, 2000, size=k))
    d = np.round(d - d[0], 1)
    z = np.round(rng.uniform(0, 200, size=k), 1)
    oh, th = float(rng.choice([1.5, 2.0, 10.0, 30.0])), float(rng.choice([0.5, 2.0, 15.0]))
    curvature = "earth_refraction" if n % 2 else "none"
    zc = z - (d * d * (1 - 0.13) / (2 * 6371000.0) if curvature == "earth_refraction" else 0.0)
    eye = zc[0] + oh
    visible = [1.0]
    for i in range(1, k):
        line = eye + (zc[i] + th - eye) * d[1:i] / d[i]
        visible.append(1.0 if np.all(zc[1:i] < line) else 0.0)
    emit("geo_line_of_sight_profile",
         {"d": d.tolist(), "z": z.tolist(), "observer_height": f"{oh} m", "target_height": f"{th} m", "curvature": curvature},
         {"visible": visible, "n_visible": float(sum(visible) - 1)})

# Spectral indices, TOA reflectance, brightness temperature, GSD.
for n in range(8):
    red, nir = (r2(x) for x in rng.uniform(0.01, 0.6, size=2))
    blue = r2(rng.uniform(0.01, 0.12))  # keeps the EVI denominator positive
    L = float(rng.choice([0.25, 0.5, 1.0]))
    emit("geo_vegetation_indices", {"red": red, "nir": nir, "blue": blue, "L": L},
         {"NDVI": (nir - red) / (nir + red), "EVI": 2.5 * (nir - red) / (nir + 6 * red - 7.5 * blue + 1),
          "SAVI": (1 + L) * (nir - red) / (nir + red + L), "OSAVI": (nir - red) / (nir + red + 0.16),
          "MSAVI": (2 * nir + 1 - math.sqrt((2 * nir + 1) ** 2 - 8 * (nir - red))) / 2,
          "EVI2": 2.5 * (nir - red) / (nir + 2.4 * red + 1)})
    g, n_, s1, s2 = (r2(x) for x in rng.uniform(0.01, 0.6, size=4))
    emit("geo_water_burn_built_indices", {"green": g, "nir": n_, "swir1": s1, "swir2": s2},
         {"NDWI": (g - n_) / (g + n_), "MNDWI": (g - s1) / (g + s1), "NDMI": (n_ - s1) / (n_ + s1),
          "NBR": (n_ - s2) / (n_ + s2), "NDBI": (s1 - n_) / (s1 + n_)})
    radiance, esun = r2(rng.uniform(0, 200)), float(rng.integers(100, 2000))
    doy, elevation = int(rng.integers(1, 367)), r2(rng.uniform(1, 90))
    G = 2 * math.pi * (doy - 1) / 365.0
    f = 1.00011 + 0.034221 * math.cos(G) + 0.00128 * math.sin(G) + 0.000719 * math.cos(2 * G) + 0.000077 * math.sin(2 * G)
    emit("geo_toa_reflectance", {"radiance": radiance, "esun": esun, "doy": doy, "sun_elevation": elevation},
         {"earth_sun_distance": math.sqrt(1 / f), "reflectance": math.pi * radiance / f / (esun * math.sin(math.radians(elevation)))})
    L_, K1, K2 = r2(rng.uniform(0.5, 20)), r2(rng.uniform(400, 900)), r2(rng.uniform(1100, 1400))
    emit("geo_brightness_temperature", {"radiance": L_, "K1": K1, "K2": K2}, {"T": K2 / math.log(K1 / L_ + 1)})
    pitch_um, focal_mm, height_m, pixels = r2(rng.uniform(1, 15)), r2(rng.uniform(5, 2000)), r2(rng.uniform(50, 800000)), int(rng.integers(1, 1000001))
    gsd = (pitch_um * 1e-6) * height_m / (focal_mm * 1e-3)
    emit("geo_ground_sample_distance",
         {"pixel_pitch": f"{pitch_um} um", "focal_length": f"{focal_mm} mm", "altitude": f"{height_m} m", "pixels": pixels},
         {"gsd": gsd, "swath": gsd * pixels})

# Classification accuracy.
for n in range(8):
    k = int(rng.integers(2, 7))
    m = rng.integers(0, 40, size=(k, k)) + np.diag(rng.integers(20, 120, size=k))
    y_map = np.repeat(np.repeat(np.arange(k), k), m.flatten())
    y_ref = np.repeat(np.tile(np.arange(k), k), m.flatten())
    labels = list(range(k))
    emit("geo_classification_accuracy", {"matrix": m.astype(float).tolist()},
         {"overall": float(np.trace(m) / m.sum()), "kappa": float(cohen_kappa_score(y_ref, y_map)),
          "producers": recall_score(y_ref, y_map, labels=labels, average=None).tolist(),
          "users": precision_score(y_ref, y_map, labels=labels, average=None).tolist()})

for case in out:
    sys.stdout.write(json.dumps(case) + "\n")

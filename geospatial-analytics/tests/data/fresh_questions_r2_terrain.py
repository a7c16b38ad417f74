"""Round-2 questions on terrain analysis and remote sensing. Slope, aspect,
TRI and TPI of a 3 x 3 window follow Horn's and Riley's definitions as gdaldem
computes them (checked against gdaldem in check_with_gdaldem below); D8,
hillshade, Zevenbergen-Thorne curvature, line of sight, the spectral indices,
TOA reflectance, brightness temperature, GSD and kappa are the textbook
formulas coded here."""
import math
import os
import subprocess
import tempfile

from fresh_questions_r2_common import KM, add

SQ2 = math.sqrt(2)
D8 = [(0, 1, 1), (1, 1, 2), (1, 0, 4), (1, -1, 8), (0, -1, 16), (-1, -1, 32), (-1, 0, 64), (-1, 1, 128)]


def horn(w, cs):
    (a, b, c), (d, _, f), (g, h, i) = w
    gx = ((c + 2 * f + i) - (a + 2 * d + g)) / (8 * cs)
    gy = ((a + 2 * b + c) - (g + 2 * h + i)) / (8 * cs)
    return gx, gy


def slope_aspect(w, cs):
    gx, gy = horn(w, cs)
    g = math.hypot(gx, gy)
    return {"slope_deg": math.degrees(math.atan(g)), "slope_percent": 100 * g,
            "aspect_deg": math.degrees(math.atan2(-gx, -gy)) % 360}


def hillshade(w, cs, az, alt):
    gx, gy = horn(w, cs)
    s = math.atan(math.hypot(gx, gy))
    z = math.radians(90 - alt)
    asp = math.atan2(-gx, -gy)
    ill = math.cos(z) * math.cos(s) + math.sin(z) * math.sin(s) * math.cos(math.radians(az) - asp)
    return {"illumination": ill, "hillshade": 255 * max(0.0, ill)}


def curvature(w, L):
    z = [v for row in w for v in row]
    D = ((z[3] + z[5]) / 2 - z[4]) / L ** 2
    E = ((z[1] + z[7]) / 2 - z[4]) / L ** 2
    F = (-z[0] + z[2] + z[6] - z[8]) / (4 * L ** 2)
    G = (-z[3] + z[5]) / (2 * L)
    H = (z[1] - z[7]) / (2 * L)
    p = G * G + H * H
    return {"curvature": -2 * (D + E), "profile": -2 * (D * G * G + E * H * H + F * G * H) / p,
            "plan": 2 * (D * H * H + E * G * G - F * G * H) / p}


def ruggedness(w):
    z0 = w[1][1]
    nb = [w[i][j] for i in range(3) for j in range(3) if (i, j) != (1, 1)]
    return {"TRI": math.sqrt(math.fsum((v - z0) ** 2 for v in nb)), "TPI": z0 - math.fsum(nb) / 8,
            "relief": max(nb + [z0]) - min(nb + [z0])}


def d8(dem, cs):
    R, C = len(dem), len(dem[0])
    out = [[0.0] * C for _ in range(R)]
    for r in range(R):
        for c in range(C):
            best, code = 0.0, 0
            for dr, dc, k in D8:
                rr, cc = r + dr, c + dc
                if 0 <= rr < R and 0 <= cc < C:
                    s = (dem[r][c] - dem[rr][cc]) / (cs * (SQ2 if dr and dc else 1.0))
                    if best < s:
                        best, code = s, k
            out[r][c] = float(code)
    return out


def receivers(direction):
    step = {k: (dr, dc) for dr, dc, k in D8}
    return {(r, c): (r + step[int(v)][0], c + step[int(v)][1])
            for r, row in enumerate(direction) for c, v in enumerate(row) if int(v)}


def upstream(down, cell):
    seen, stack = {cell}, [cell]
    while stack:
        x = stack.pop()
        for u, v in down.items():
            if v == x and u not in seen:
                seen.add(u)
                stack.append(u)
    return seen


def accumulation(dem, cs):
    down = receivers(d8(dem, cs))
    acc = [[float(len(upstream(down, (r, c)))) for c in range(len(dem[0]))] for r in range(len(dem))]
    return {"accumulation": acc, "max_accumulation": max(max(row) for row in acc)}


def watershed(dem, cs, row, col):
    cells = upstream(receivers(d8(dem, cs)), (row, col))
    mask = [[1.0 if (r, c) in cells else 0.0 for c in range(len(dem[0]))] for r in range(len(dem))]
    return {"cells": float(len(cells)), "area": len(cells) * cs * cs, "mask": mask}


def line_of_sight(d, z, oh, th, curv):
    zc = [zk - (dk * dk * (1 - 0.13) / (2 * 6371000.0) if curv == "earth_refraction" else 0.0) for dk, zk in zip(d, z)]
    eye = zc[0] + oh
    vis = [1.0]
    for i in range(1, len(d)):
        t = zc[i] + th
        ok = all(eye + (t - eye) * d[j] / d[i] > zc[j] for j in range(1, i))
        vis.append(1.0 if ok else 0.0)
    return {"visible": vis, "n_visible": sum(vis) - 1}


def mat(m):
    return "[" + ", ".join("[" + ", ".join(f"{v:g}" for v in row) + "]" for row in m) + "]"


def rows_text(m):
    return "; ".join(" ".join(f"{v:g}" for v in row) for row in m)


W1 = [[412, 418, 425], [409, 415, 421], [404, 410, 417]]
W2 = [[102.5, 101.0, 99.8], [101.9, 100.0, 98.2], [100.7, 98.9, 97.0]]
W3 = [[1250, 1262, 1281], [1243, 1255, 1270], [1238, 1249, 1261]]
DEM1 = [[20, 19, 18, 17, 16], [19, 17, 15, 14, 15], [18, 15, 12, 11, 13], [17, 14, 10, 8, 9], [16, 13, 9, 6, 7]]
DEM2 = [[50, 48, 47, 49], [46, 43, 41, 45], [44, 40, 37, 42], [45, 41, 35, 30]]
DEM3 = [[9, 8, 7], [8, 6, 5], [7, 5, 2]]


def terrain():
    src = "hand: Horn (1981) 3x3 gradients, as gdaldem slope/aspect"
    k = "geo_slope_aspect_horn"
    add("surveyor", k, f"What's the slope and aspect at the centre of this 3x3 elevation window with 10 m cells: {mat(W1)}?",
        slope_aspect(W1, 10), src)
    add("student", k, f"Using Horn's method, find the slope in degrees and percent and the aspect for the window "
        f"(rows from north) {rows_text(W2)} with a cell size of 5 m.", slope_aspect(W2, 5), src)
    add("analyst", k, f"slope/aspect of a 30 m DEM window {mat(W3)}", slope_aspect(W3, 30), src)

    k = "geo_hillshade"
    src = "hand: cos Z cos S + sin Z sin S cos(A - aspect), times 255"
    add("analyst", k, f"Hillshade value of the centre cell of {mat(W1)} (10 m cells) with the sun at azimuth 315 and "
        "altitude 45", hillshade(W1, 10, 315, 45), src)
    add("student", k, f"Compute the illumination and the 0-255 hillshade for the elevations {rows_text(W3)} (rows "
        "north to south, 30 m resolution), sun azimuth 135 degrees and sun elevation 30 degrees.",
        hillshade(W3, 30, 135, 30), src)
    add("webdev", k, f"relief shading for window {mat(W2)}, cellsize 5, sun az 270 alt 60", hillshade(W2, 5, 270, 60), src)

    k = "geo_terrain_curvature"
    src = "hand: Zevenbergen and Thorne (1987)"
    add("student", k, f"Compute the total, profile and plan curvature of the window {mat(W1)} with 10 m cells.",
        curvature(W1, 10), src)
    add("analyst", k, f"terrain curvature (Zevenbergen-Thorne) for {mat(W2)} at 5 m resolution", curvature(W2, 5), src)
    add("surveyor", k, f"Is the centre of {mat(W3)} convex or concave? Grid spacing 30 m; give profile and plan "
        "curvature.", curvature(W3, 30), src)

    k = "geo_terrain_ruggedness"
    src = "hand: Riley TRI, TPI = centre - mean of neighbours, as gdaldem TRI/TPI"
    add("analyst", k, f"Terrain ruggedness index (Riley) and TPI of the window {mat(W1)}", ruggedness(W1), src)
    add("student", k, f"How rugged is the terrain around the centre of {rows_text(W3)}? Give TRI, TPI and the local "
        "relief.", ruggedness(W3), src)
    add("surveyor", k, f"TRI TPI relief of {mat(W2)} in metres", ruggedness(W2), src)

    k = "geo_d8_flow_direction"
    src = "hand: D8 steepest descent, codes 1 E .. 128 NE"
    add("analyst", k, f"D8 flow direction of every cell of the DEM {mat(DEM1)} with 10 m cells",
        {"direction": d8(DEM1, 10)}, src)
    add("student", k, f"Find the D8 flow direction codes for this elevation grid (row 0 north, cell size 25 m): "
        f"{rows_text(DEM2)}", {"direction": d8(DEM2, 25)}, src)
    add("webdev", k, f"flow dir for raster {mat(DEM3)}, 1 m cells", {"direction": d8(DEM3, 1)}, src)

    k = "geo_d8_flow_accumulation"
    src = "hand: D8 receivers, upstream cell counts"
    add("analyst", k, f"Flow accumulation for the DEM {mat(DEM1)} (10 m cells): how many cells drain through each, "
        "and what's the largest?", accumulation(DEM1, 10), src)
    add("student", k, f"Compute the D8 flow accumulation of {rows_text(DEM2)} with a 25 m grid spacing.",
        accumulation(DEM2, 25), src)
    add("surveyor", k, f"upslope contributing cells of {mat(DEM3)}, cellsize 2 m", accumulation(DEM3, 2), src)

    k = "geo_watershed_delineation"
    src = "hand: cells upstream of the outlet by D8 receivers"
    add("analyst", k, f"Delineate the watershed draining to the outlet at row 3, column 3 of the DEM {mat(DEM1)} with "
        "10 m cells: cells and catchment area", watershed(DEM1, 10, 3, 3), src)
    add("surveyor", k, f"What's the catchment of the pour point at row 2, col 2 of {rows_text(DEM2)} (25 m cells)?",
        watershed(DEM2, 25, 2, 2), src)
    add("student", k, f"drainage basin of cell (1, 1) in {mat(DEM3)} with a 1 m resolution", watershed(DEM3, 1, 1, 1), src)

    k = "geo_line_of_sight_profile"
    src = "hand: sight line over the profile, drop d^2 (1 - 0.13)/(2 x 6371 km)"
    d1, z1 = [0, 500, 1000, 1500, 2000, 2500], [120, 135, 160, 150, 140, 155]
    add("surveyor", k, f"Line of sight along a profile: distances {d1} m, ground heights {z1} m. Observer 1.7 m above "
        "the ground, target 2 m. Which points are visible, ignoring Earth curvature?",
        line_of_sight(d1, z1, 1.7, 2, "none"), src)
    d2 = [0, 5000, 10000, 15000, 20000, 25000, 30000]
    z2 = [10, 15, 20, 18, 12, 40, 25]
    add("navigator", k, f"From a lighthouse 30 m above the ground, which points can see a 10 m mast? Distances "
        f"{d2} m, terrain {z2} m, with earth curvature and refraction.",
        line_of_sight(d2, z2, 30, 10, "earth_refraction"), src)
    d3, z3 = [0, 100, 200, 300, 400], [50, 52, 58, 55, 57]
    add("analyst", k, f"intervisibility: d = {d3}, z = {z3}, observer height 2 m, target height 1 m, curvature none",
        line_of_sight(d3, z3, 2, 1, "none"), src)


def remote_sensing():
    k = "geo_vegetation_indices"
    src = "hand: NDVI, EVI, SAVI, OSAVI, MSAVI, EVI2 definitions"
    add("analyst", k, "NDVI, EVI and SAVI for red 0.08, NIR 0.42, blue 0.05 with L = 0.5",
        veg(0.08, 0.42, 0.05, 0.5), src)
    add("student", k, "A pixel has reflectances red = 0.12, near infrared = 0.35 and blue = 0.07. Compute its "
        "vegetation indices using a soil adjustment factor of 0.5.", veg(0.12, 0.35, 0.07, 0.5), src)
    add("webdev", k, "vegetation indices for nir 0.51 red 0.04 blue 0.03, L 0.25", veg(0.04, 0.51, 0.03, 0.25), src)

    k = "geo_water_burn_built_indices"
    src = "hand: normalized differences"
    add("analyst", k, "Water and burn indices for green 0.09, NIR 0.05, SWIR1 0.03 and SWIR2 0.02",
        water(0.09, 0.05, 0.03, 0.02), src)
    add("student", k, "Compute NDWI, MNDWI, NDMI, NBR and NDBI for a pixel with green 0.07, near-infrared 0.31, "
        "shortwave infrared 1 0.22 and shortwave infrared 2 0.15.", water(0.07, 0.31, 0.22, 0.15), src)
    add("analyst", k, "is this burnt? NBR from nir 0.18 and swir2 0.26 (green 0.06, swir1 0.29)",
        water(0.06, 0.18, 0.29, 0.26), src)

    k = "geo_toa_reflectance"
    src = "hand: pi L d^2 / (ESUN sin(elev)), Spencer Earth-Sun distance"
    add("analyst", k, "TOA reflectance for radiance 85.3 W/(m2 sr um), ESUN 1536, day of year 172, sun elevation 58.4",
        toa(85.3, 1536, 172, 58.4), src)
    add("student", k, "Convert an at-sensor radiance of 42.7 to top-of-atmosphere reflectance on day 15 of the year "
        "with a sun elevation angle of 27 degrees and ESUN = 1827.", toa(42.7, 1827, 15, 27), src)
    add("webdev", k, "planetary reflectance: L 120, esun 1970, doy 250, sun elev 44.1", toa(120, 1970, 250, 44.1), src)

    k = "geo_brightness_temperature"
    src = "hand: K2 / ln(K1/L + 1)"
    add("analyst", k, "Brightness temperature for a Landsat 8 band 10 radiance of 9.85 with K1 = 774.8853 and "
        "K2 = 1321.0789", {"T": bt(9.85, 774.8853, 1321.0789)}, src)
    add("student", k, "What's the at-sensor temperature of a thermal pixel with radiance 10.4, K1 480.8883 and "
        "K2 1201.1442?", {"T": bt(10.4, 480.8883, 1201.1442)}, src)
    add("webdev", k, "brightness temp from thermal radiance 8.2 (k1 607.76, k2 1260.56)",
        {"T": bt(8.2, 607.76, 1260.56)}, src)

    k = "geo_ground_sample_distance"
    src = "hand: GSD = pitch x H / f, swath = GSD x pixels"
    add("surveyor", k, "Drone camera: 2.4 um pixels, 8.8 mm focal length, flying 120 m above the ground, 5472 pixels "
        "across. What's the GSD and the swath?", gsd(2.4e-6, 8.8e-3, 120, 5472), src)
    add("student", k, "A satellite at an altitude of 500 km has a 1.3 m focal length and 6.5 micrometre detectors, "
        "12000 pixels across track. Find the ground sample distance and swath width.",
        gsd(6.5e-6, 1.3, 500 * KM, 12000), src)
    add("analyst", k, "ground resolution for pixel pitch 4.6 um, focal length 35 mm, height 900 m, image width 8000 px",
        gsd(4.6e-6, 35e-3, 900, 8000), src)

    k = "geo_classification_accuracy"
    src = "hand: overall accuracy, Cohen's kappa, producer's and user's accuracy"
    m1 = [[65, 4, 22, 24], [6, 81, 5, 8], [0, 11, 85, 19], [4, 7, 3, 90]]
    add("analyst", k, f"Accuracy assessment of a land cover map with confusion matrix (rows = map, columns = "
        f"reference) {mat(m1)}: overall accuracy and kappa?", accuracy(m1), src)
    m2 = [[45, 5], [8, 42]]
    add("student", k, f"An error matrix of water/land samples is {mat(m2)} (rows classified, columns reference). "
        "Compute the overall accuracy, kappa, and the producer's and user's accuracies.", accuracy(m2), src)
    m3 = [[120, 10, 3], [15, 88, 7], [2, 9, 61]]
    add("webdev", k, f"kappa for confusion matrix {mat(m3)}", accuracy(m3), src)


def veg(red, nir, blue, L):
    return {"NDVI": (nir - red) / (nir + red), "EVI": 2.5 * (nir - red) / (nir + 6 * red - 7.5 * blue + 1),
            "SAVI": (1 + L) * (nir - red) / (nir + red + L), "OSAVI": (nir - red) / (nir + red + 0.16),
            "MSAVI": 0.5 * (2 * nir + 1 - math.sqrt((2 * nir + 1) ** 2 - 8 * (nir - red))),
            "EVI2": 2.5 * (nir - red) / (nir + 2.4 * red + 1)}


def water(green, nir, swir1, swir2):
    def nd(a, b):
        return (a - b) / (a + b)
    return {"NDWI": nd(green, nir), "MNDWI": nd(green, swir1), "NDMI": nd(nir, swir1), "NBR": nd(nir, swir2),
            "NDBI": nd(swir1, nir)}


def toa(L, esun, doy, elev):
    g = 2 * math.pi * (doy - 1) / 365.0
    f = 1.00011 + 0.034221 * math.cos(g) + 0.00128 * math.sin(g) + 0.000719 * math.cos(2 * g) + 0.000077 * math.sin(2 * g)
    return {"earth_sun_distance": math.sqrt(1 / f), "reflectance": math.pi * L / f / (esun * math.sin(math.radians(elev)))}


def bt(L, k1, k2):
    return k2 / math.log(k1 / L + 1)


def gsd(pitch, f, h, px):
    g = pitch * h / f
    return {"gsd": g, "swath": g * px}


def accuracy(m):
    k = len(m)
    n = sum(map(sum, m))
    rows = [sum(r) for r in m]
    cols = [sum(m[i][j] for i in range(k)) for j in range(k)]
    po = sum(m[i][i] for i in range(k)) / n
    pe = sum(rows[i] * cols[i] for i in range(k)) / (n * n)
    return {"overall": po, "kappa": (po - pe) / (1 - pe), "producers": [m[j][j] / cols[j] for j in range(k)],
            "users": [m[i][i] / rows[i] for i in range(k)]}


def check_with_gdaldem():
    """Slope, aspect, TRI and TPI of the centre cell against gdaldem (Float32 output)."""
    for w, cs in [(W1, 10), (W2, 5), (W3, 30)]:
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "w.asc")
            with open(src, "w") as f:
                f.write(f"ncols 3\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize {cs}\n")
                f.write("\n".join(" ".join(repr(float(v)) for v in row) for row in w) + "\n")
            got = {}
            for mode in ("slope", "aspect", "TRI", "TPI"):
                out = os.path.join(tmp, mode + ".tif")
                extra = ["-alg", "Riley"] if mode == "TRI" else []
                subprocess.run(["gdaldem", mode, src, out, "-q"] + extra, check=True)
                got[mode] = float(subprocess.run(["gdallocationinfo", "-valonly", out, "1", "1"],
                                                 capture_output=True, text=True, check=True).stdout)
            sa, rg = slope_aspect(w, cs), ruggedness(w)
            assert abs(got["slope"] - sa["slope_deg"]) < 1e-4, (got, sa)
            assert abs(got["aspect"] - sa["aspect_deg"]) < 1e-3, (got, sa)
            assert abs(got["TRI"] - rg["TRI"]) < 1e-3, (got, rg)
            assert abs(got["TPI"] - rg["TPI"]) < 1e-3, (got, rg)


def build():
    check_with_gdaldem()
    terrain()
    remote_sensing()

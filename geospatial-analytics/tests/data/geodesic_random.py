# Seeded random geodesic problems solved by GeodSolve (see the header written below).
import random, subprocess
random.seed(20261213)
rows = []
for i in range(1000):
    ell = "WGS84" if i % 2 == 0 else "GRS80"
    lat1 = round(random.uniform(-89.5, 89.5), 9)
    lon1 = round(random.uniform(-180, 180), 9)
    azi1 = round(random.uniform(-180, 180), 9)
    if i % 4 < 2:
        s12 = round(random.uniform(1000, 15e6), 6)
    else:
        s12 = round(10 ** random.uniform(0, 7.176), 6)
    rows.append((ell, lat1, lon1, azi1, s12))
def solve(ell, lines, inverse):
    cmd = ["GeodSolve", "-p", "10"] + (["-i"] if inverse else [])
    if ell == "GRS80":
        cmd += ["-e", "6378137", "1/298.257222101"]
    out = subprocess.run(cmd, input="\n".join(lines) + "\n", capture_output=True, text=True, check=True).stdout
    return [l.split() for l in out.strip().split("\n")]
out = []
for ell in ("WGS84", "GRS80"):
    sel = [r for r in rows if r[0] == ell]
    direct = solve(ell, [f"{r[1]:.9f} {r[2]:.9f} {r[3]:.9f} {r[4]:.6f}" for r in sel], False)
    inv = solve(ell, [f"{r[1]:.9f} {r[2]:.9f} {d[0]} {d[1]}" for r, d in zip(sel, direct)], True)
    for r, d, v in zip(sel, direct, inv):
        out.append((r, d, v))
with open("geodesic_random.txt", "w") as fh:
    fh.write("# 1000 seeded random geodesic problems (random.seed(20261213); distances 1 m to 15000 km),\n")
    fh.write("# WGS84 rows solved by:  GeodSolve -p 10          (direct)   and  GeodSolve -i -p 10  (inverse)\n")
    fh.write("# GRS80 rows solved by:  GeodSolve -p 10 -e 6378137 1/298.257222101  (and the same with -i)\n")
    fh.write("# GeodSolve from Debian geographiclib-tools (GeographicLib 2.1.2); written by geodesic_random.py beside this file.\n")
    fh.write("# The inverse takes lat1 lon1 and the direct problem's lat2 lon2 as written here.\n")
    fh.write("# columns: ellipsoid lat1 lon1 azi1 s12 | direct: lat2 lon2 azi2 | inverse: azi1 azi2 s12\n")
    for r, d, v in out:
        fh.write(f"{r[0]} {r[1]:.9f} {r[2]:.9f} {r[3]:.9f} {r[4]:.6f} {d[0]} {d[1]} {d[2]} {v[0]} {v[1]} {v[2]}\n")

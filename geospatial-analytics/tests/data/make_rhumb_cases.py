#!/usr/bin/env python3
"""Writes rhumb_cases.txt: 1,000 seeded random rhumb-line problems with the
answers of GeographicLib's RhumbSolve (run once; the tests read the file).

    python3 make_rhumb_cases.py > rhumb_cases.txt

Each problem is answered by one of
    RhumbSolve -i -p 9                          (WGS84 inverse)
    RhumbSolve -i -p 9 -e 6378137 1/298.257222101   (GRS80 inverse)
    RhumbSolve -p 9 [-e 6378137 1/298.257222101]    (direct)
"""
import random
import subprocess

SEED = 20261213
GRS80 = ["-e", "6378137", "1/298.257222101"]


def solve(args, lines):
    out = subprocess.run(["RhumbSolve", "-p", "9"] + args, input="\n".join(lines) + "\n",
                         capture_output=True, text=True, check=True).stdout
    return [row.split() for row in out.strip().split("\n")]


def problem(rng, k):
    """One problem of class k (0 to 3): (kind, ellipsoid, a, b, c, d)."""
    ell = rng.choice(["WGS84", "GRS80"])
    lat1 = round(rng.uniform(-89, 89), 9)
    lon1 = round(rng.uniform(-180, 180), 9)
    if k == 0:    # inverse, anywhere
        return ("I", ell, lat1, lon1, round(rng.uniform(-89, 89), 9), round(rng.uniform(-180, 180), 9))
    if k == 1:    # inverse, nearly along a parallel
        lat2 = lat1 + rng.choice([1, -1]) * 10 ** rng.uniform(-12, -5)
        if lat2 == lat1 or abs(lat2) > 89:
            return None
        return ("I", ell, lat1, lon1, lat2, round(rng.uniform(-180, 180), 9))
    if k == 2:    # direct, any bearing, up to 15,000 km
        return ("D", ell, lat1, lon1, round(rng.uniform(0, 360), 9), round(rng.uniform(1, 15e6), 3))
    # direct, bearing within 1e-9 to 1e-3 degrees of east or west
    off = rng.choice([1, -1]) * 10 ** rng.uniform(-9, -3)
    return ("D", ell, lat1, lon1, rng.choice([90, 270]) + off, round(rng.uniform(1, 15e6), 3))


def main():
    rng = random.Random(SEED)
    rows = []
    while len(rows) < 1000:
        p = problem(rng, len(rows) % 4)
        if p is None:
            continue
        kind, ell, a, b, c, d = p
        args = (["-i"] if kind == "I" else []) + (GRS80 if ell == "GRS80" else [])
        line = f"{a!r} {b!r} {c!r} {d!r}"
        r = solve(args, [line])[0]
        if kind == "D" and ("nan" in r[:2] or abs(float(r[0])) >= 88.99):
            continue  # the line would come within a degree of a pole
        rows.append(f"{kind} {ell} {line} {r[0]} {r[1]}")
    print("# kind ellipsoid | I: lat1 lon1 lat2 lon2 azi12 s12 | D: lat1 lon1 azi12 s12 lat2 lon2")
    print(f"# made by make_rhumb_cases.py (seed {SEED}) with RhumbSolve (GeographicLib 2.1.2), -p 9;")
    print("# GRS80 rows with -e 6378137 1/298.257222101, inverse rows with -i")
    for row in rows:
        print(row)


if __name__ == "__main__":
    main()

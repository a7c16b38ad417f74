#!/usr/bin/python3
"""Runs the round-2 questions through tools/engine_driver and tallies the
outcome of each: solved right, solved wrong, or not solved with its cause.
    fresh_questions_r2_measure.py DRIVER DATA_DIR [--rows] [--table] [--mark]
--rows prints every question with its verdict; --table prints the counts per
voice and cause as a Markdown table; --mark writes each question's outcome of
today into the voice files ("today" and "reason", none when it solves right)."""
import collections
import json
import subprocess
import sys

VOICES = ("navigator", "surveyor", "student", "analyst", "webdev")
POINT_INPUTS = {"lat", "lon", "h", "lat0", "lon0", "h0", "lat1", "lon1", "lat2", "lon2", "lats", "lons"}
CAUSES = {1: "points and roles", 2: "unknown word refuses", 3: "values not placed / named by meaning / units as words",
          4: "direction (read as another capability)", 5: "ellipsoid not defaulted to WGS84"}


def same(got, want, tol):
    if isinstance(want, str):
        return got == want
    if isinstance(want, bool):
        return got in (want, "true" if want else "false") or (isinstance(got, (int, float)) and bool(got) == want)
    if isinstance(want, list):
        return isinstance(got, list) and len(got) == len(want) and all(same(g, w, tol) for g, w in zip(got, want))
    if isinstance(got, str):
        try:
            got = float(got)
        except ValueError:
            return False
    if not isinstance(got, (int, float)):
        return False
    return abs(got - want) <= max(tol["rel"] * abs(want), tol["abs"])


def faults(reply, expected, tol):
    values = {v[0]: v[1] for v in reply.get("answer", {}).get("values", [])}
    out = []
    for k, want in expected.items():
        if k not in values:
            out.append(f"no output {k}")
        elif not same(values[k], want, tol):
            out.append(f"{k} = {values[k]!r}, reference {want!r}")
    return out


WORD_REFUSALS = ("does not mention", "is not a word of", "which this capability does not name",
                 "which tells this capability from")


def cause(row, reply):
    """The first of the four causes that the reply shows: read as another
    capability (4); a point input left empty (1); a word that refuses (2);
    otherwise values not placed or the asked quantity not read (3); all read
    but the ellipsoid that the question leaves to the default (5)."""
    if reply.get("capability", "") not in ("", row["key"]):
        return 4
    needs = set(reply.get("needs", []))
    if needs == {"ellipsoid"} and row.get("assumes_wgs84"):
        return 5
    if needs & POINT_INPUTS:
        return 1
    text = reply.get("message", "").lower()
    if any(w in text for w in WORD_REFUSALS):
        return 2
    return 3


VALUE_SIGNS = ("could not be placed", "describe a result", "which list is which", "asked quantity",
               "does not name a result", "which quantity it asks for", "which the question does not say")


def all_causes(row, reply):
    """Every cause the reply shows, not only the first."""
    found = set()
    needs = set(reply.get("needs", []))
    text = reply.get("message", "").lower()
    if reply.get("capability", "") not in ("", row["key"]):
        found.add(4)
    if needs & POINT_INPUTS:
        found.add(1)
    if any(w in text for w in WORD_REFUSALS):
        found.add(2)
    if needs - POINT_INPUTS - {"ellipsoid"} or any(w in text for w in VALUE_SIGNS):
        found.add(3)
    if "ellipsoid" in needs and row.get("assumes_wgs84"):
        found.add(5)
    return found


def measure(driver, data):
    rows = []
    for v in VOICES:
        with open(f"{data}/fresh_questions_r2_{v}.json") as f:
            rows += json.load(f)["questions"]
    feed = "\n".join(json.dumps({"ask": r["q"]}) for r in rows) + "\n"
    out = subprocess.run([driver], input=feed, capture_output=True, text=True, check=True).stdout.splitlines()
    assert len(out) == len(rows), (len(out), len(rows))
    results = []
    for row, line in zip(rows, out):
        reply = json.loads(line)
        tol = {"rel": 1e-9, "abs": 1e-7, **row.get("tol", {})}
        cap, outcome = reply.get("capability", ""), reply.get("outcome", "")
        if outcome == "SOLVED":
            f = faults(reply, row["expected"], tol) if cap == row["key"] else [f"solved as {cap}"]
            verdict, mark = ("SOLVED", None) if not f else ("WRONG", "SOLVED_WRONG")
            detail = "; ".join(f)
        else:
            verdict = f"cause{cause(row, reply)}"
            row = {**row, "_all": all_causes(row, reply)}
            mark = outcome if cap in ("", row["key"]) else "WRONG_CAPABILITY"
            detail = f"{outcome} as {cap or '-'}: " + reply.get("message", "")
        results.append((row, verdict, mark, detail))
    return results


def table(results):
    cols = ["SOLVED", "WRONG"] + [f"cause{c}" for c in sorted(CAUSES)]
    per = collections.defaultdict(collections.Counter)
    for row, verdict, _, _ in results:
        per[row["voice"]][verdict] += 1
        per["all"][verdict] += 1
    head = ["voice", "questions", "solve right", "solve wrong"] + [f"{c}: {CAUSES[c]}" for c in sorted(CAUSES)]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for v in VOICES + ("all",):
        n = sum(per[v].values())
        cells = [v, str(n), f"{per[v]['SOLVED']} ({100 * per[v]['SOLVED'] / n:.0f} %)"] + [str(per[v][c]) for c in cols[1:]]
        lines.append("| " + " | ".join(cells) + " |")
    shown = collections.Counter(c for row, _, _, _ in results for c in row.get("_all", ()))
    lines += ["", "| cause | " + " | ".join(str(c) for c in sorted(CAUSES)) + " |", "|---|" + "---|" * len(CAUSES),
              "| unsolved questions that show it at all | " + " | ".join(str(shown[c]) for c in sorted(CAUSES)) + " |"]
    return "\n".join(lines)


def mark(results, data):
    marks = {row["q"]: (m, d[:300]) for row, _, m, d in results}
    for v in VOICES:
        path = f"{data}/fresh_questions_r2_{v}.json"
        with open(path) as f:
            rows = json.load(f)["questions"]
        for r in rows:
            m, d = marks[r["q"]]
            if m and m == r.get("today") and r["today"] == "SOLVED_WRONG":
                continue  # a known wrong answer keeps the reason written for it
            r.pop("today", None)
            r.pop("reason", None)
            if m:
                r["today"], r["reason"] = m, d
        with open(path, "w") as out:
            json.dump({"questions": rows}, out, indent=1)
            out.write("\n")


def main():
    driver, data = sys.argv[1], sys.argv[2]
    results = measure(driver, data)
    if "--rows" in sys.argv:
        for row, verdict, _, detail in results:
            print(f"{verdict} | {row['voice']} | {row['key']} | {row['q'][:90]} | {detail[:240]}")
    if "--table" in sys.argv:
        print(table(results))
    if "--mark" in sys.argv:
        mark(results, data)


if __name__ == "__main__":
    main()

"""Writes rewrite_templates.json: questions with typed value slots, for the
rewriting test (rewritten_questions_test.cpp).

Most templates are the pack's own documented questions (data/pack/forms_*.json),
two a capability, whose stated values are found again in the text and turned
into slots by the meaning of the input they fill; a height is also written
below the ellipsoid. The rest are written here: pasted tables, UTM zones with
band letters, map distances in inches.

    python3 geospatial-analytics/tests/data/rewrite_templates.py
"""
import glob
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))

UNITS = {"m": 1.0, "km": 1000.0, "cm": 0.01, "mm": 0.001, "ft": 0.3048, "mi": 1609.344, "nmi": 1852.0,
         "um": 1e-6, "µm": 1e-6, "μm": 1e-6}


def procedures():
    out = {}
    for f in sorted(glob.glob(os.path.join(ROOT, "data", "pack", "*.json"))):
        if os.path.basename(f).startswith("forms_"):
            continue
        d = json.load(open(f))
        if isinstance(d, dict):
            for p in d.get("procedures", []):
                out[p["key"]] = p
    return out


def forms():
    out = {}
    for f in sorted(glob.glob(os.path.join(ROOT, "data", "pack", "forms_*.json"))):
        for form in json.load(open(f))["forms"]:
            if form.get("outcome") == "SOLVED":
                out.setdefault(form["key"], []).append(form)
    return out


def slot_kind(inp):
    meaning = inp["meaning"].lower()
    if inp["type"] == "vector":
        return "list"
    if inp["type"] == "matrix":
        return "matrix"
    if inp["type"] == "edges":
        return "edges"
    if inp["type"] == "text":
        return "word"
    if inp["type"] == "choice":
        return None
    if inp["kind"] == "length":
        if "ellipsoidal height" in meaning or meaning.startswith("up coordinate"):
            return "height"
        return "length"
    if inp["symbol"] == "scale":
        return "scale"
    if "latitude" in meaning or "parallel" in meaning:
        return "lat"
    if "longitude" in meaning or "meridian" in meaning:
        return "lon"
    if "azimuth" in meaning or "bearing" in meaning:
        return "angle"
    return "number"


NUMBER = r"(?<![\w.\-−])([-+−]?\d+(?:\.\d+)?)(?![\w.]|\d)"
HEMI = r"(\s*°)?(\s*(?:degrees?|deg))?(\s*([NSEW])(?![A-Za-z]))?"


def as_float(text):
    return float(text.replace("−", "-"))


def find_coordinate(q, value, kind):
    """Spans of the numbers in q that state `value`, a letter after one counted."""
    found = []
    for m in re.finditer(NUMBER + HEMI, q):
        x = as_float(m.group(1))
        letter = m.group(5)
        if letter and kind in ("lat", "lon", "angle"):
            if (kind == "lat" and letter not in "NS") or (kind == "lon" and letter not in "EW") or kind == "angle":
                end = m.start(3) if m.group(3) else m.end()
                found.append((m.start(), end, x))
                continue
            if letter in "SW":
                x = -x
        found.append((m.start(), m.end(), x))
    return [(a, b) for a, b, x in found if abs(x - value) < 1e-12]


def find_length(q, text):
    m = re.fullmatch(r"(-?\d+(?:\.\d+)?)\s*(\S+)", text)
    if not m:
        return []
    number, unit = m.groups()
    pattern = r"(?<![\w.])" + re.escape(number) + r"\s*" + re.escape(unit) + r"(?![\w])"
    return [(x.start(), x.end()) for x in re.finditer(pattern, q)]


def find_plain(q, value):
    return [(m.start(), m.end()) for m in re.finditer(NUMBER, q) if abs(as_float(m.group(1)) - value) < 1e-12]


def find_scale(q, value):
    return [(m.start(), m.end()) for m in re.finditer(r"1\s*:\s*(\d+)", q) if float(m.group(1)) == value]


def find_list(q, text):
    spans = []
    start = q.find(text)
    while start >= 0:
        spans.append((start, start + len(text)))
        start = q.find(text, start + 1)
    return spans


def slot_of(kind, inp_value, q):
    """(spans, slot) of one stated value, or None when it is not found once."""
    if kind in ("lat", "lon", "angle"):
        if not isinstance(inp_value, (int, float)):
            return None
        return find_coordinate(q, float(inp_value), kind), {"kind": kind, "value": float(inp_value)}
    if kind in ("length", "height"):
        if not isinstance(inp_value, str):
            return None
        m = re.fullmatch(r"(-?\d+(?:\.\d+)?)\s*(\S+)", inp_value)
        if not m or m.group(2) not in UNITS:
            return None
        si = float(m.group(1)) * UNITS[m.group(2)]
        return find_length(q, inp_value), {"kind": kind, "value": si}
    if kind == "scale":
        return find_scale(q, float(inp_value)), {"kind": "scale", "value": float(inp_value)}
    if kind == "number":
        if not isinstance(inp_value, (int, float)) or isinstance(inp_value, bool):
            return None
        return find_plain(q, float(inp_value)), {"kind": "number", "value": float(inp_value)}
    if kind == "edges":
        edges = []
        for part in inp_value.split(";"):
            m = re.fullmatch(r"\s*(\d+)\s*-\s*(\d+)(?:\s+(\d+(?:\.\d+)?))?\s*", part)
            if not m:
                return None
            edges.append([int(m.group(1)), int(m.group(2))] + ([float(m.group(3))] if m.group(3) else []))
        return find_list(q, inp_value), {"kind": "edges", "value": edges}
    if kind == "word":
        return find_list(q, inp_value), {"kind": "word", "value": inp_value}
    if kind in ("list", "matrix"):
        if not isinstance(inp_value, str):
            return None
        try:
            parsed = json.loads(inp_value)
        except ValueError:
            return None
        return find_list(q, inp_value), {"kind": kind, "value": parsed}
    return None


def template_of(form, proc):
    q = form["q"]
    slots = []
    for inp in proc["inputs"]:
        if inp["symbol"] not in form["inputs"]:
            continue
        kind = slot_kind(inp)
        if not kind:
            continue
        got = slot_of(kind, form["inputs"][inp["symbol"]], q)
        if not got:
            continue
        spans, slot = got
        if len(spans) != 1:
            continue
        slot["text"] = q[spans[0][0]:spans[0][1]]
        slot["span"] = spans[0]
        slot["input"] = inp["symbol"]
        slots.append(slot)
    slots.sort(key=lambda s: s["span"][0])
    # Overlapping spans (a number inside a list) keep the wider one.
    kept = []
    for s in slots:
        if kept and s["span"][0] < kept[-1]["span"][1]:
            if s["span"][1] - s["span"][0] > kept[-1]["span"][1] - kept[-1]["span"][0]:
                kept[-1] = s
            continue
        kept.append(s)
    if not kept:
        return None
    text, at = "", 0
    for i, s in enumerate(kept):
        text += q[at:s["span"][0]].replace("{", "{{").replace("}", "}}") + "{" + str(i) + "}"
        at = s["span"][1]
        del s["span"]
    text += q[at:].replace("{", "{{").replace("}", "}}")
    return {"key": form["key"], "q": text, "slots": kept}


def negated_heights(template):
    """The same question with its first positive height below the ellipsoid."""
    for i, s in enumerate(template["slots"]):
        if s["kind"] == "height" and s["value"] > 0:
            copy = json.loads(json.dumps(template))
            copy["slots"][i]["value"] = -s["value"]
            copy["slots"][i]["text"] = "-" + s["text"]
            return copy
    return None


POINTS = [["A", 1, 2], ["B", 4, 5], ["C", 7, 1], ["D", 3, 8]]


def table(columns, rows, lengths=()):
    return {"kind": "table", "value": {"columns": columns, "rows": rows, "lengths": list(lengths)}}


# Written here: what no documented question states in a notation of its own.
EXTRA = [
    {"key": "geo_mean_center_standard_distance", "q": "Mean centre and standard distance of these points:\n{0}",
     "slots": [table(["id", "x", "y"], POINTS, [1, 2])]},
    {"key": "geo_standard_deviational_ellipse", "q": "Standard deviational ellipse of the points\n{0}",
     "slots": [table(["id", "x", "y"], POINTS + [["E", 9, 6]], [1, 2])]},
    {"key": "geo_weighted_mean_center", "q": "Weighted mean centre of these sites, weighted by w:\n{0}",
     "slots": [table(["id", "x", "y", "w"], [["A", 0, 0, 100], ["B", 10, 0, 50], ["C", 20, 10, 50]], [1, 2])]},
    {"key": "geo_polygon_compactness", "q": "Compactness of the polygon with vertices\n{0}",
     "slots": [table(["x", "y"], [[0, 0], [4, 0], [4, 3], [0, 3]], [0, 1])]},
    {"key": "geo_map_scale_ground_distance", "q": "Ground distance of {0} on a {1} map", "slots": [
        {"kind": "length", "value": 0.0508, "text": "5.08 cm"}, {"kind": "scale", "value": 250000.0, "text": "1:250000"}]},
    {"key": "geo_map_scale_ground_distance", "q": "How far on the ground is {0} on a map at {1}?", "slots": [
        {"kind": "length", "value": 0.025, "text": "25 mm"}, {"kind": "scale", "value": 1000000.0, "text": "1:1000000"}]},
    {"key": "geo_map_scale_from_distances", "q": "Scale of a map where {0} on the map is {1} on the ground", "slots": [
        {"kind": "length", "value": 0.0508, "text": "5.08 cm"}, {"kind": "length", "value": 1609.344, "text": "1609.344 m"}]},
    {"key": "geo_utm_inverse", "q": "Latitude and longitude of UTM {0} 334000 6252000 on WGS84", "slots": [
        {"kind": "utm", "value": {"zone": 56, "south": True, "band": "H"}, "text": "zone 56 south"}]},
    {"key": "geo_utm_inverse", "q": "Latitude and longitude of UTM {0} 500000 5500000 on WGS84", "slots": [
        {"kind": "utm", "value": {"zone": 33, "south": False, "band": "U"}, "text": "zone 33 north"}]},
    {"key": "geo_geodesic_destination", "q": "Geodesic destination: from {0}, azimuth {1}, distance {2}, WGS84", "slots": [
        {"kind": "point", "value": [-52.2, 0.12], "text": "-52.2, 0.12"}, {"kind": "angle", "value": 45.0, "text": "45"},
        {"kind": "length", "value": 100000.0, "text": "100 km"}]},
    {"key": "geo_geodetic_to_ecef", "q": "ECEF X, Y and Z of {0} at height {1} on WGS84", "slots": [
        {"kind": "point", "value": [33.87, -151.21], "text": "33.87, -151.21"},
        {"kind": "height", "value": -120.0, "text": "-120 m"}]},
]


def main():
    procs = procedures()
    templates = []
    for key, fs in sorted(forms().items()):
        # The first documented question and the last: the terse shape and
        # one in words.
        made = [t for t in (template_of(f, procs[key]) for f in fs) if t]
        for i, t in enumerate(made[:1] + made[-1:] if len(made) > 1 else made):
            templates.append(t)
            neg = negated_heights(t)
            if neg and i == 0:
                templates.append(neg)
    templates += EXTRA
    with open(os.path.join(HERE, "rewrite_templates.json"), "w") as out:
        out.write("[\n" + ",\n".join(json.dumps(t, ensure_ascii=False) for t in templates) + "\n]\n")
    print(len(templates), "templates over", len({t["key"] for t in templates}), "capabilities")


if __name__ == "__main__":
    main()

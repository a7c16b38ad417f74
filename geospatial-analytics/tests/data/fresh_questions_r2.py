#!/usr/bin/python3
"""Round-2 fresh check questions, written without looking at the question
forms, in five voices: navigator, surveyor, student, analyst and web developer.
Each question names its capability and the reference values of its outputs;
each value comes from a public tool (GeographicLib, PROJ, networkx, numpy,
scipy, statsmodels, shapely, gdaldem) or the textbook formula coded in the
section modules fresh_questions_r2_*.py (the "source" field says which).
Lengths are in metres, areas in square metres, angles in degrees. A question
marked "assumes_wgs84" names no ellipsoid for a capability that needs one.

The outcome marks ("today", "reason") of the files already written are kept
for the same question texts. Run with /usr/bin/python3 from this directory; it
writes one file per voice:
    /usr/bin/python3 fresh_questions_r2.py
"""
import json
import os

import fresh_questions_r2_extra
import fresh_questions_r2_geodesy
import fresh_questions_r2_networks
import fresh_questions_r2_projections
import fresh_questions_r2_statistics
import fresh_questions_r2_terrain
from fresh_questions_r2_common import Q, VOICES

SECTIONS = (fresh_questions_r2_geodesy, fresh_questions_r2_projections, fresh_questions_r2_networks,
            fresh_questions_r2_terrain, fresh_questions_r2_statistics, fresh_questions_r2_extra)


def file_of(voice):
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), f"fresh_questions_r2_{voice}.json")


def kept_marks(voice):
    try:
        with open(file_of(voice)) as f:
            rows = json.load(f)["questions"]
    except FileNotFoundError:
        return {}
    return {r["q"]: {k: r[k] for k in ("today", "reason") if k in r} for r in rows}


if __name__ == "__main__":
    for section in SECTIONS:
        section.build()
    for voice in VOICES:
        marks = kept_marks(voice)
        rows = [{**row, **marks.get(row["q"], {})} for row in Q[voice]]
        with open(file_of(voice), "w") as out:
            json.dump({"questions": rows}, out, indent=1)
            out.write("\n")

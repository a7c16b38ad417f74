#!/usr/bin/env python3
"""Writes data/pack/forms_templates.json: one documented form per template of
every capability in data/pack, so that a question typed like a template
("Geodesic destination: lat1 = 52.2, lon1 = 0.12, ...") is read exactly, with
a check per number. The engine driver solves each form and each candidate
check; a template whose numbers do not each stand once, or that has a number
with no nearby value that solves, gives no form (data/pack/README.md).

    tools/template_forms.py ENGINE_DRIVER [PACK_DIR]
"""
import glob
import json
import os
import re
import subprocess
import sys

driver = sys.argv[1]
pack_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "data", "pack")
out_path = os.path.join(pack_dir, "forms_templates.json")

kinds = json.load(open(os.path.join(pack_dir, "kinds.json")))["kinds"]


def has_dimension(kind):
    k = kinds.get(kind)
    return k is not None and any(str(e) not in ("0", "0/1") for e in k["dim"])


ASSIGNMENT = re.compile(r"(\w+) = (\[[^\]]*\]|[^,]+)")


def documented(inp, text):
    """The input's documented value from its text in the question."""
    if inp["type"] in ("vector", "matrix", "edges"):
        return text
    if inp["type"] in ("choice", "text") or has_dimension(inp["kind"]):
        return text
    if inp["type"] == "integer":
        return int(text)
    return float(text)


def nearby(text):
    """Other values written the same way, nearest first."""
    m = re.match(r"(-?[0-9.]+)(.*)", text)
    number, unit = m.group(1), m.group(2)
    if "." not in number:
        x = int(number)
        values = [str(x + d) for d in (1, -1, 2, -2, 3, -3)]
    else:
        x = float(number)
        values = [f"{x * f:.6f}".rstrip("0").rstrip(".") for f in (1.01, 0.99, 1.02, 0.98, 1.05, 0.95)]
    return [v + unit for v in values]


def solves(key, inputs):
    request = json.dumps({"compute": {"key": key, "inputs": inputs, "target": None}})
    reply = subprocess.run([driver], input=request + "\n", capture_output=True, text=True).stdout
    return json.loads(reply)["outcome"] == "SOLVED"


NUMBER = re.compile(r"(?<![\w.^])-?[0-9][0-9.]*")


forms = []
for path in sorted(glob.glob(os.path.join(pack_dir, "*.json"))):
    if os.path.basename(path) == "forms_templates.json":
        continue
    for proc in json.load(open(path)).get("procedures", []):
        inputs = {i["symbol"]: i for i in proc["inputs"]}
        for q in proc["templates"]:
            values = {}
            for name, text in ASSIGNMENT.findall(q.split(": ", 1)[1] if ": " in q else q):
                if name in inputs:
                    values[name] = text.strip()
            if any(i.get("required", True) and s not in values for s, i in inputs.items()):
                continue  # a template that does not state every required input is no form
            form = {"q": q, "outcome": "SOLVED", "key": proc["key"],
                    "inputs": {s: documented(inputs[s], values[s]) for s in inputs if s in values}}
            if not solves(proc["key"], form["inputs"]):
                continue
            numbers = NUMBER.findall(q)
            if len(numbers) != len(set(numbers)):
                continue  # a value that stands twice never becomes a slot
            checks = []
            for s in form["inputs"]:
                inp, text = inputs[s], values[s]
                if inp["type"] not in ("number", "integer") or not re.match(r"-?[0-9]", text):
                    continue
                for new_text in nearby(text):
                    check_q = q.replace(f"{s} = {text}", f"{s} = {new_text}", 1)
                    check_numbers = NUMBER.findall(check_q)
                    if len(check_numbers) != len(set(check_numbers)):
                        continue
                    check_inputs = dict(form["inputs"])
                    check_inputs[s] = documented(inp, new_text)
                    if solves(proc["key"], check_inputs):
                        checks.append({"q": check_q, "inputs": check_inputs})
                        break
                else:
                    checks = None
                    break
            if checks is None:
                continue
            if checks:
                form["checks"] = checks
            forms.append(form)

with open(out_path, "w") as f:
    f.write('{\n  "forms": [\n')
    f.write(",\n".join("    " + json.dumps(form, ensure_ascii=False) for form in forms))
    f.write("\n  ]\n}\n")
print(f"{len(forms)} forms written to {out_path}")

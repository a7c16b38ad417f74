#!/usr/bin/env python3
"""Rewrites what the catalog repeats of the pack, from the pack.

The pack (data/pack/*.json) is the one source of a capability's topic and of
its outputs' units. The catalog documents repeat them: the topic lists of
data/catalog/catalog.json and data/catalog/family_index.json, and the output
units of data/catalog/caps/*.json. Run this after changing a topic or an
output kind in the pack (or after adding catalog entries):

    /usr/bin/python3 tools/catalog_from_pack.py

Capabilities move to the topic named by their pack topic, first letter
raised (a missing topic is added in name order; topics stay listed when empty);
every output takes the unit of its pack kind ("" for number and text).
The desktop test ShippedCatalogs.TopicsAndOutputUnitsAreThePacks fails until
the documents agree. The reader's `words` of the pack's inputs and outputs
are never copied: the catalog holds only what the window shows.
"""
import glob
import json
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def compact(value):
    return json.dumps(value, ensure_ascii=False)


def indent_of(path):
    """The indentation a document already has (2 for a new one)."""
    try:
        with open(path, encoding="utf-8") as f:
            f.readline()
            second = f.readline()
    except OSError:
        return 2
    width = len(second) - len(second.lstrip(" "))
    return width if width > 0 else 2


def save(path, doc):
    """Writes a document indented, except that a capability's math trees
    ("math" and each entry of "cond_math") stay on one line each."""
    trees = []

    def hold(value):
        trees.append(compact(value))
        return "\u0000tree%d\u0000" % (len(trees) - 1)

    if isinstance(doc, dict):
        for cap in doc.get("caps", {}).values():
            if "math" in cap:
                cap["math"] = hold(cap["math"])
            if "cond_math" in cap:
                cap["cond_math"] = [hold(t) for t in cap["cond_math"]]
    text = json.dumps(doc, indent=indent_of(path), ensure_ascii=False)
    text = re.sub(r'"\\u0000tree(\d+)\\u0000"', lambda m: trees[int(m.group(1))], text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def pack_sources():
    procedures, kinds = {}, {}
    for path in sorted(glob.glob(os.path.join(ROOT, "data/pack/*.json"))):
        doc = load(path)
        if not isinstance(doc, dict):
            continue
        kinds.update(doc.get("kinds", {}))
        for p in doc.get("procedures", []):
            procedures[p["key"]] = p
    return procedures, kinds


def unit_of(kinds, kind):
    if kind == "number":
        return ""
    return kinds.get(kind, {}).get("unit", "")


def regroup(topics, procedures):
    """Moves each listed capability under its pack topic, in place."""
    for topic in topics:
        for cap in list(topic["caps"]):
            p = procedures.get(cap[0])
            if not p:
                continue
            name = p["topic"][:1].upper() + p["topic"][1:]
            if name == topic["name"]:
                continue
            topic["caps"].remove(cap)
            target = next((t for t in topics if t["name"] == name), None)
            if target is None:
                target = {"name": name, "caps": []}
                topics.append(target)
                topics.sort(key=lambda t: t["name"])
            target["caps"].append(cap)


def main():
    procedures, kinds = pack_sources()
    catalog_path = os.path.join(ROOT, "data/catalog/catalog.json")
    catalog = load(catalog_path)
    regroup(catalog["topics"], procedures)
    save(catalog_path, catalog)

    index_path = os.path.join(ROOT, "data/catalog/family_index.json")
    index = load(index_path)
    for model in index:
        if model.get("id") == catalog.get("id"):
            model["topics"] = catalog["topics"]
    save(index_path, index)

    for path in sorted(glob.glob(os.path.join(ROOT, "data/catalog/caps/*.json"))):
        doc = load(path)
        for key, cap in doc.get("caps", {}).items():
            p = procedures.get(key)
            if not p:
                continue
            declared = {o["symbol"]: o["kind"] for o in p["outputs"]}
            for out in cap.get("outputs", []):
                if out["symbol"] in declared:
                    out["unit"] = unit_of(kinds, declared[out["symbol"]])
        save(path, doc)


if __name__ == "__main__":
    main()

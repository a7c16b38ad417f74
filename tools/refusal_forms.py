#!/usr/bin/python3
"""Measures how much a refused question's reply still helps: whether it names
the capability the question means, and whether each value it carries into
the form sits in the input whose label the question writes before it.

    tools/refusal_forms.py ENGINE_DRIVER QUESTIONS.jsonl [...] [--list]

Each line of a questions file holds "ask" and "expect_key". A carried value
is looked for in the question; the words right before it ("y =", "values:",
"spacing of") are its label. The label is judged against the meanings of the
capability's inputs (data/pack): it names the input that holds the value
(right), names another input and not that one (misplaced), or names none or
both (unjudged). A value not written in the question (a list made from a
spacing, a converted unit) is derived. The values the message says it could
not place are counted as read and not carried.
"""
import glob
import json
import os
import re
import subprocess
import sys

STOP = {"the", "a", "an", "of", "is", "are", "at", "in", "on", "for", "and", "with", "to", "from", "by", "its",
        "their", "each", "per", "all", "be", "as", "m", "km", "deg", "degrees", "metres", "meters", "units",
        "n", "s", "e", "w"}


def pack_inputs(pack_dir):
    inputs = {}
    for path in glob.glob(os.path.join(pack_dir, "*.json")):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        procedures = data.get("procedures") if isinstance(data, dict) else None
        if not procedures:
            continue
        for p in procedures if isinstance(procedures, list) else procedures.values():
            inputs[p["key"]] = p.get("inputs", [])
    return inputs


def stem(word):
    word = word.lower()
    return word[:-1] if len(word) > 3 and word.endswith("s") else word


def input_words(inp):
    words = {inp["symbol"].lower()}
    for w in re.findall(r"[A-Za-z][A-Za-z0-9_]*", inp.get("meaning", "")):
        if w.lower() not in STOP:
            words.add(stem(w))
    return words


def number_pattern(x):
    if isinstance(x, str):
        if re.search(r"[;\-]\s*\d|\d\s*[;\-]", x):
            return None  # edges or rows written as text
        m = re.match(r"\s*(-?[0-9.]+)", x)
        if not m:
            return None
        x = float(m.group(1))
    if not isinstance(x, (int, float)) or isinstance(x, bool):
        return None
    if float(x).is_integer():
        return r"(?<![\d.])%d(?:\.0+)?(?![\d])" % int(x)
    text = repr(float(x)).rstrip("0")
    return r"(?<![\d.])" + re.escape(text) + r"0*(?![\d])"


def value_pattern(v):
    """A pattern of the value as the question may write it: a number, or a
    list's first elements one after another."""
    if isinstance(v, list):
        flat = [e for e in v if not isinstance(e, list)]
        if not flat:
            return None
        parts = [number_pattern(e) for e in flat[:3]]
        if any(p is None for p in parts):
            return None
        return r"[\s,;/]+".join(parts)
    return number_pattern(v)


def label_before(text, start):
    """The words between the value and the value or the clause before it."""
    before = text[max(0, start - 40):start]
    cut = max((before.rfind(c) for c in ";)]}\n.0123456789"), default=-1)
    if cut >= 0 and before[cut] == "." and cut + 1 < len(before) and before[cut + 1].isdigit():
        cut = -1
    words = re.findall(r"[A-Za-z_][A-Za-z0-9_*']*", before[cut + 1:])
    words = [w for w in words if w.lower() not in STOP]
    return [stem(w) for w in words[-3:]]


def judge(question, symbol, value, inputs):
    pattern = value_pattern(value)
    if pattern is None:
        return "unjudged", []
    found = [m.start() for m in re.finditer(pattern, question)]
    if not found:
        return "derived", []
    own = next((input_words(i) for i in inputs if i["symbol"] == symbol), {symbol.lower()})
    own.add(symbol.lower().rstrip("0123456789"))
    others = set()
    for i in inputs:
        if i["symbol"] != symbol:
            others |= input_words(i)
    # the value written where a label names its input, at any of its places;
    # the nearest label word decides
    verdict, said = "unjudged", []
    for start in found:
        label = label_before(question, start)
        for w in reversed(label):
            if w in own and w not in others:
                return "right", label
            if w in others and w not in own:
                verdict, said = "misplaced", label
            if w in own:
                return "unjudged", label
            if w in others:
                break
    return verdict, said


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    show = "--list" in sys.argv
    driver, files = args[0], args[1:]
    pack = pack_inputs(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "pack"))
    questions = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            questions += [json.loads(line) for line in f if line.strip()]
    requests = "".join(json.dumps({"ask": q["ask"]}) + "\n" for q in questions)
    out = subprocess.run([driver], input=requests, capture_output=True, text=True, encoding="utf-8").stdout
    replies = [json.loads(line) for line in out.splitlines() if line.strip()]
    counts = {"uncarried": 0, "refused": 0, "named": 0, "carried": 0, "right": 0, "misplaced": 0, "unjudged": 0, "derived": 0}
    for q, r in zip(questions, replies):
        outcome = r.get("outcome") or r.get("answer", {}).get("outcome")
        if outcome == "SOLVED":
            continue
        counts["refused"] += 1
        named = r.get("capability") == q.get("expect_key")
        counts["named"] += named
        if not named:
            if show:
                print("other capability: %s for %s: %s" % (r.get("capability"), q.get("expect_key"), q["ask"][:90]))
            continue
        inputs = pack.get(r.get("capability"), [])
        # values read and left out of the form: "could not place 14, 2 and 7 m;"
        unplaced = re.search(r"could not place (.*?)(?:;|\)\. Check)", r.get("message", ""))
        if unplaced:
            counts["uncarried"] += len(re.split(r", | and ", unplaced.group(1)))
        for symbol, value in (r.get("inputs") or {}).items():
            verdict, label = judge(q["ask"], symbol, value, inputs)
            counts["carried"] += 1
            counts[verdict] += 1
            if show and verdict == "misplaced":
                print("misplaced: %s = %s after %s: %s" % (symbol, json.dumps(value)[:40], label, q["ask"][:90]))
    print("refused %(refused)d, naming the expected capability %(named)d; values carried in those %(carried)d: "
          "right %(right)d, misplaced %(misplaced)d, unjudged %(unjudged)d, derived %(derived)d; "
          "values read and not carried %(uncarried)d" % counts)


if __name__ == "__main__":
    main()

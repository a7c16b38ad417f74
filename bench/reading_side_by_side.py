#!/usr/bin/env python3
"""Times each question of the question files through two engine drivers.

    reading_side_by_side.py OURS REFERENCE [QUESTIONS.jsonl...] [--repeat N]

Each driver is started once and warmed on a few questions; then every
question is asked of both in turn (which one first alternates), and a
question's time is the least of its N askings. A reply's time is the CPU
time the driver spent on it (all its threads, from the kernel's scheduler
counts), which other programs on the machine do not stretch; --wall times
the round trip from the request's write to the reply's line instead.
Without files, the seven shared question files are read.
"""
import argparse
import glob
import json
import os
import subprocess
import sys
import time

SHARED = "/work/shared/reading"
CPU = True


class Driver:
    def __init__(self, path):
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)

    def cpu_ns(self):
        """The CPU time of the driver's threads so far, from the scheduler's counts."""
        total = 0
        task_dir = f"/proc/{self.proc.pid}/task"
        for task in os.listdir(task_dir):
            try:
                with open(f"{task_dir}/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (FileNotFoundError, ProcessLookupError):
                pass  # a thread that ended meanwhile
        return total

    def ask(self, line):
        start = self.cpu_ns() if CPU else time.perf_counter_ns()
        self.proc.stdin.write(line)
        reply = self.proc.stdout.readline()
        if not reply:
            sys.exit("a driver ended without a reply")
        end = self.cpu_ns() if CPU else time.perf_counter_ns()
        return (end - start) / 1e6

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def percentile(sorted_ms, p):
    """The nearest-rank percentile."""
    if not sorted_ms:
        return float("nan")
    rank = max(1, -(-len(sorted_ms) * p // 100))
    return sorted_ms[int(rank) - 1]


def figures(times):
    ms = sorted(t for t, _ in times)
    slow_ms, slow_q = max(times) if times else (float("nan"), "")
    return {"median": percentile(ms, 50), "p90": percentile(ms, 90), "p99": percentile(ms, 99),
            "total": sum(ms), "slowest": slow_ms, "slowest_q": slow_q}


def show(name, count, ours, ref, ref_name):
    print(f"\n{name}: {count} questions (ms per reply)")
    print(f"  {'':10}{'median':>9}{'p90':>9}{'p99':>9}{'total':>11}{'slowest':>9}")
    for label, f in (("ours", ours), (ref_name, ref)):
        print(f"  {label:10}{f['median']:9.2f}{f['p90']:9.2f}{f['p99']:9.2f}{f['total']:11.1f}{f['slowest']:9.2f}")
    ratio = lambda k: ours[k] / ref[k] if ref[k] else float("nan")
    print(f"  {'ours/ref':10}{ratio('median'):8.2f}x{ratio('p90'):8.2f}x{ratio('p99'):8.2f}x{ratio('total'):10.2f}x"
          f"{ratio('slowest'):8.2f}x")
    short = lambda q: (q[:90] + "…") if len(q) > 90 else q
    print(f"  slowest, ours: {ours['slowest']:.2f} ms  {short(ours['slowest_q'])!r}")
    print(f"  slowest, {ref_name}: {ref['slowest']:.2f} ms  {short(ref['slowest_q'])!r}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("ours")
    ap.add_argument("reference")
    ap.add_argument("files", nargs="*")
    ap.add_argument("--repeat", type=int, default=3, help="askings of each question; its least time counts")
    ap.add_argument("--ref-name", default="reference")
    ap.add_argument("--wall", action="store_true", help="time the reply's round trip, not the driver's CPU time")
    a = ap.parse_intermixed_args()
    global CPU
    CPU = not a.wall
    files = a.files or sorted(glob.glob(os.path.join(SHARED, "*questions*.jsonl")))
    sets = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            rows = [json.loads(line) for line in f if line.strip()]
        questions = [r["ask"] for r in rows if isinstance(r.get("ask"), str)]
        sets.append((os.path.basename(path), questions))
    drivers = [Driver(a.ours), Driver(a.reference)]
    warm = [q for _, qs in sets for q in qs[:5]]
    for d in drivers:
        for q in warm:
            d.ask((json.dumps({"ask": q}) + "\n").encode())
    all_ours, all_ref, n = [], [], 0
    for name, questions in sets:
        ours, ref = [], []
        for i, q in enumerate(questions):
            line = (json.dumps({"ask": q}) + "\n").encode()
            best = [float("inf"), float("inf")]
            for r in range(a.repeat):
                order = (0, 1) if (i + r) % 2 == 0 else (1, 0)
                for k in order:
                    best[k] = min(best[k], drivers[k].ask(line))
            ours.append((best[0], q))
            ref.append((best[1], q))
        show(name, len(questions), figures(ours), figures(ref), a.ref_name)
        all_ours += ours
        all_ref += ref
        n += len(questions)
    show(f"all {len(sets)} files", n, figures(all_ours), figures(all_ref), a.ref_name)
    for d in drivers:
        d.close()


if __name__ == "__main__":
    main()

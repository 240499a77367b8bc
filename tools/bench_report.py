#!/usr/bin/env python3
"""The table of `./run bench`: every figure against its baseline and its budget.

Reads the `--benchmark_format=json` files of the bench executables and prints one row per figure:
the figure, the baseline measured in the same run, their ratio, the budget and whether it holds. The
same rows go to build/bench.json (or --json PATH) as objects with the keys name, value, unit,
baseline, ratio, budget, ok.

A benchmark gives its figures as Google Benchmark counters. One benchmark may give several rows:
the first row's counters have no prefix, the others' carry `<row>.` in front:
  value          the figure (a benchmark without it is not in the table)
  baseline       the same figure of the library underneath, measured in the same run (optional)
  ratio          value / baseline when the benchmark computes it itself (e.g. a median of ratios)
  budget_max     the figure may be at most this
  budget_min     the figure must be at least this
  budget_ratio   the ratio may be at most this
The label gives the units: `unit=ms` for the first row, `<row>.unit=%` for another.

Series by size (a `cars:N`, `sprites:N`, ... part of the name, at least three sizes) get a scaling
row each: the exponent k of value ~ size^k from the smallest to the largest size, which must stay at
most 1.1 (growth no faster than linear, with room for the noise of a shared machine). Where the series
has baselines, the library underneath sets the pace: the limit is its own exponent plus 0.05 when that
is more. A benchmark whose work grows faster by its nature (crowd neighbours) gives its limit in the
counter `scaling_max`; a regression that doubles the largest size still breaks any of these.

Exit status: 0 when every budget holds, 1 when one does not, 2 when a file is unreadable or a
benchmark reported an error.
"""

import argparse
import json
import math
import os
import re
import sys

ROW_KEYS = ("value", "baseline", "ratio", "budget_max", "budget_min", "budget_ratio", "scaling_max")
SIZE_PART = re.compile(r"(?P<key>cars|sprites|agents|objects|widgets):(?P<n>\d+)")
TIME_UNITS = {"ns", "us", "ms", "s"}
SCALING_LIMIT = 1.1


def fmt(x):
    if x is None:
        return "-"
    if isinstance(x, bool):
        return "yes" if x else "NO"
    if x == 0:
        return "0"
    a = abs(x)
    if float(x).is_integer() and a < 1e15:
        return f"{int(x):,}"
    if a >= 1000:
        return f"{x:,.0f}"
    if a >= 100:
        return f"{x:.1f}"
    if a >= 1:
        return f"{x:.3g}" if a < 10 else f"{x:.2f}".rstrip("0").rstrip(".")
    return f"{x:.3g}"


def units_of(label):
    """`unit=ms p99.unit=us` -> {"": "ms", "p99": "us"}."""
    out = {}
    for token in (label or "").split():
        key, _, unit = token.partition("=")
        if key == "unit":
            out[""] = unit
        elif key.endswith(".unit"):
            out[key[: -len(".unit")]] = unit
    return out


def pick_runs(benchmarks):
    """One entry per benchmark: the median aggregate when repeated, else the single run."""
    by_name = {}
    for b in benchmarks:
        name = b.get("run_name") or b["name"]
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                by_name[name] = b
        elif name not in by_name or by_name[name].get("run_type") != "aggregate":
            # Without aggregates the last repetition stands.
            by_name[name] = b
    return by_name


def budget_text(row):
    parts = []
    if row.get("budget_max") is not None:
        parts.append(f"<= {fmt(row['budget_max'])} {row['unit']}".rstrip())
    if row.get("budget_min") is not None:
        parts.append(f">= {fmt(row['budget_min'])} {row['unit']}".rstrip())
    if row.get("budget_ratio") is not None:
        parts.append(f"ratio <= {fmt(row['budget_ratio'])}")
    return ", ".join(parts) if parts else None


def verdict(row):
    checks = []
    if row.get("budget_max") is not None:
        checks.append(row["value"] <= row["budget_max"])
    if row.get("budget_min") is not None:
        checks.append(row["value"] >= row["budget_min"])
    if row.get("budget_ratio") is not None:
        checks.append(row["ratio"] is not None and row["ratio"] <= row["budget_ratio"])
    return all(checks) if checks else None


def display_name(name):
    """The benchmark's name without the parts that only say how it was run."""
    return re.sub(r"/(manual_time|real_time|iterations:\d+|min_time:[\d.]+|repeats:\d+)", "", name)


def rows_of(name, bench):
    units = units_of(bench.get("label", ""))
    prefixes = set()
    for key in bench:
        head, dot, tail = key.rpartition(".")
        if dot and tail == "value":
            prefixes.add(head)
    if "value" in bench:
        prefixes.add("")
    rows = []
    for prefix in sorted(prefixes, key=lambda p: (p != "", p)):
        get = (lambda k: bench.get(k)) if prefix == "" else (lambda k: bench.get(f"{prefix}.{k}"))
        row = {k: get(k) for k in ROW_KEYS}
        row["name"] = name if prefix == "" else f"{name}/{prefix}"
        row["unit"] = units.get(prefix, "")
        if row["ratio"] is None and row["baseline"]:
            row["ratio"] = row["value"] / row["baseline"]
        rows.append(row)
    return rows


def scaling_rows(rows):
    """The growth exponent of each series of three or more sizes."""
    series = {}
    for row in rows:
        if row["unit"] not in TIME_UNITS:
            continue
        m = SIZE_PART.search(row["name"])
        if not m:
            continue
        key = row["name"][: m.start()] + m.group("key") + ":N" + row["name"][m.end():]
        series.setdefault(key, []).append((int(m.group("n")), row))
    out = []
    for key, points in sorted(series.items()):
        sizes = {n for n, _ in points}
        if len(sizes) < 3:
            continue
        points.sort(key=lambda p: p[0])
        (n0, r0), (n1, r1) = points[0], points[-1]

        def exponent(a, b):
            if not a or not b or a <= 0 or b <= 0:
                return None
            return math.log(b / a) / math.log(n1 / n0)

        k = exponent(r0["value"], r1["value"])
        if k is None:
            continue
        kb = exponent(r0["baseline"], r1["baseline"])
        limit = max([SCALING_LIMIT] + [r["scaling_max"] for _, r in points if r.get("scaling_max")])
        if kb is not None:
            limit = max(limit, kb + 0.05)
        out.append({
            "name": f"{key} scaling {n0}->{n1}",
            "value": k,
            "unit": "exp",
            "baseline": kb,
            "ratio": None,
            "budget_max": round(limit, 3),
            "budget_min": None,
            "budget_ratio": None,
        })
    return out


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("files", nargs="+", help="Google Benchmark JSON outputs")
    ap.add_argument("--json", default=None, help="where to write the rows (default build/bench.json)")
    args = ap.parse_args(argv)

    rows, errors = [], []
    for path in args.files:
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            errors.append(f"{path}: cannot read the results ({e})")
            continue
        benchmarks = data.get("benchmarks", [])
        for b in benchmarks:
            if b.get("error_occurred"):
                errors.append(f"{b.get('name')}: {b.get('error_message', 'error')}")
        for name, bench in pick_runs(benchmarks).items():
            if bench.get("error_occurred"):
                continue
            rows.extend(rows_of(display_name(name), bench))
    rows.extend(scaling_rows(rows))
    for row in rows:
        row["ok"] = verdict(row)
        row["budget"] = budget_text(row)

    headers = ("figure", "value", "unit", "baseline", "ratio", "budget", "ok")
    table = [(r["name"], fmt(r["value"]), r["unit"], fmt(r["baseline"]), fmt(r["ratio"]),
              r["budget"] or "-", "-" if r["ok"] is None else fmt(r["ok"])) for r in rows]
    widths = [max([len(h)] + [len(t[i]) for t in table]) for i, h in enumerate(headers)]
    right = {1, 3, 4}

    def line(cells):
        return "  ".join(c.rjust(w) if i in right else c.ljust(w) for i, (c, w) in enumerate(zip(cells, widths)))

    print(line(headers))
    print("  ".join("-" * w for w in widths))
    for t in table:
        print(line(t))

    judged = [r for r in rows if r["ok"] is not None]
    failed = [r for r in judged if not r["ok"]]
    print()
    print(f"{len(judged) - len(failed)} of {len(judged)} budgets hold" +
          (": " + ", ".join(r["name"] for r in failed) if failed else ""))
    for e in errors:
        print(f"error: {e}", file=sys.stderr)

    out = args.json or os.path.join("build", "bench.json")
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    keys = ("name", "value", "unit", "baseline", "ratio", "budget", "ok")
    with open(out, "w", encoding="utf-8") as f:
        json.dump([{k: r[k] for k in keys} for r in rows], f, indent=1)
        f.write("\n")
    print(f"rows written to {out}")
    if errors:
        return 2
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env bash
# How much a controller source costs to compile next to a plain game source of about the same
# length: runs each file's own compile command (from compile_commands.json) several times and
# prints the medians, the lines each preprocesses to, and the ratio of the two medians.
# Usage: bench/compile_ratio.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to build/dev)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/dev}" && pwd)
runs=${2:-7}
heavy=screens/SplashScript.cpp
plain=state/StoredKeys.cpp
db=$build/compile_commands.json
[[ -f $db ]] || { echo "no $db: configure the build first" >&2; exit 1; }

python3 - "$db" "$root" "$runs" "$heavy" "$plain" <<'PY'
import json, os, shlex, statistics, subprocess, sys, tempfile, time
db, root, runs, files = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
entries = {os.path.realpath(e["file"]): e for e in json.load(open(db))}

def command(rel, out, extra):
    e = entries.get(os.path.realpath(os.path.join(root, rel)))
    if e is None:
        sys.exit(f"{rel} is not in {db}")
    args = shlex.split(e["command"]) if "command" in e else list(e["arguments"])
    # Drop the build's own output and dependency-file options; keep every flag that shapes the
    # compile (includes, defines, optimisation, warnings).
    keep, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-MD", "-MMD", "-c"):
            continue
        keep.append(a)
    return keep + extra + ["-o", out], e["directory"]

def median_seconds(rel):
    with tempfile.TemporaryDirectory() as tmp:
        cmd, cwd = command(rel, os.path.join(tmp, "o.o"), ["-c"])
        times = []
        for _ in range(runs):
            t = time.perf_counter()
            subprocess.run(cmd, cwd=cwd, check=True)
            times.append(time.perf_counter() - t)
        pp, _ = command(rel, os.path.join(tmp, "o.i"), ["-E"])
        subprocess.run(pp, cwd=cwd, check=True)
        lines = sum(1 for _ in open(os.path.join(tmp, "o.i"), errors="replace"))
    return statistics.median(times), min(times), max(times), lines

results = {}
for rel in files:
    med, lo, hi, lines = median_seconds(rel)
    results[rel] = med
    print(f"{rel:28} median {med:6.3f} s  (range {lo:.3f}-{hi:.3f}, {runs} runs)  "
          f"{lines:7d} preprocessed lines")
print(f"ratio {files[0]} / {files[1]}: {results[files[0]] / results[files[1]]:.2f}")
PY

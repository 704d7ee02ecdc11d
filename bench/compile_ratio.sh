#!/usr/bin/env bash
# How much a controller source costs to compile next to a plain game source of about the same
# length that includes no engine header: runs each file's own compile command (from
# compile_commands.json) syntax only, alternating the two files, and prints the medians, the
# lines each preprocesses to, and the ratio of the two medians. The baseline is refused when it
# reaches any header below platform/ (then the ratio would measure the engine against itself).
# Usage: bench/compile_ratio.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to build/rel, RUNS to 15)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/rel}" && pwd)
runs=${2:-15}
heavy=screens/SplashScript.cpp
plain=state/Levels.cpp
db=$build/compile_commands.json
[[ -f $db ]] || { echo "no $db: configure the build first" >&2; exit 1; }

python3 - "$db" "$root" "$runs" "$heavy" "$plain" <<'PY'
import json, os, shlex, statistics, subprocess, sys, tempfile, time
db, root, runs, heavy, plain = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
entries = {os.path.realpath(e["file"]): e for e in json.load(open(db))}
platform = os.path.realpath(os.path.join(root, "platform")) + os.sep

def command(rel, extra):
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
    return keep + extra, e["directory"]

def headers(rel, tmp):
    """The files the source reads (resolved through the build's include links)."""
    cmd, cwd = command(rel, ["-M", "-MF", os.path.join(tmp, "deps")])
    subprocess.run(cmd + ["-E", "-o", os.devnull], cwd=cwd, check=True)
    text = open(os.path.join(tmp, "deps")).read().replace("\\\n", " ")
    return [os.path.realpath(os.path.join(cwd, p)) for p in text.split(":", 1)[1].split()]

def lines(rel, tmp):
    out = os.path.join(tmp, "o.i")
    cmd, cwd = command(rel, ["-E", "-o", out])
    subprocess.run(cmd, cwd=cwd, check=True)
    return sum(1 for _ in open(out, errors="replace"))

with tempfile.TemporaryDirectory() as tmp:
    reached = [h for h in headers(plain, tmp) if h.startswith(platform)]
    if reached:
        sys.exit(f"baseline {plain} includes engine headers ({os.path.relpath(reached[0], root)}"
                 f"{' and more' if len(reached) > 1 else ''}): pick a source that includes none")
    times = {heavy: [], plain: []}
    syntax = {rel: command(rel, ["-fsyntax-only"]) for rel in times}
    for _ in range(runs):
        for rel in (heavy, plain):  # alternated, so that a busy moment costs both alike
            cmd, cwd = syntax[rel]
            t = time.perf_counter()
            subprocess.run(cmd, cwd=cwd, check=True)
            times[rel].append(time.perf_counter() - t)
    for rel, ts in times.items():
        print(f"{rel:28} median {statistics.median(ts):6.3f} s  (range {min(ts):.3f}-"
              f"{max(ts):.3f}, {runs} runs, syntax only)  {lines(rel, tmp):7d} preprocessed lines")
ratio = statistics.median(times[heavy]) / statistics.median(times[plain])
print(f"ratio {heavy} / {plain}: {ratio:.2f}")
PY

#!/usr/bin/env bash
# Whole-process figures of the desktop player, built in Release, run headless:
#   1. time from process start to the first frame drawn (median of 5 runs; the player's own
#      figure counts from main(), the outer one from the launch to the exit of a one-frame run);
#   2. CPU share of one core over 10 s on a still screen (the home screen, paced frames);
#   3. peak resident memory over splash, home and level selection;
# and, where Xvfb is installed, the window figures of bench/window_bench.py (540x960 window,
# alternated with the floor, LÖVE and Godot references where installed; TS_WINDOW_ROUNDS rounds, default 7).
# Usage: bench/player_bench.sh [content-folder [content-of-1000-levels]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/h-app-release
content=${1:-$PWD/content}
content1000=${2:-}
cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTS_BUILD_TESTS=OFF -DTS_BUILD_BENCH=OFF >/dev/null
cmake --build $build --target twinsight >/dev/null
exe=$build/app/twinsight
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tck=$(getconf CLK_TCK)

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

echo "content: $content"
echo "== start-up to first frame (headless, ms)"
inner=(); outer=()
for i in 1 2 3 4 5; do
  rm -rf "$work/data"
  t0=$(date +%s%N)
  "$exe" --headless --fast --quit-after 0.001 --content "$content" --data-dir "$work/data" \
    2>"$work/log" >/dev/null
  t1=$(date +%s%N)
  inner+=("$(sed -n 's/.*first frame drawn \([0-9]*\) ms after start.*/\1/p' "$work/log")")
  outer+=("$(( (t1 - t0) / 1000000 ))")
done
echo "first frame after main(): median $(printf '%s\n' "${inner[@]}" | median) ms (runs: ${inner[*]})"
echo "launch to exit of a one-frame run: median $(printf '%s\n' "${outer[@]}" | median) ms (runs: ${outer[*]})"

echo "== CPU on a still screen (home, paced to 60 Hz, 10 s)"
rm -rf "$work/data"
"$exe" --headless --quit-after 25 --content "$content" --data-dir "$work/data" 2>"$work/still.log" &
pid=$!
sleep 8   # the splash takes 4.5 s; let the home screen settle
read -r u0 s0 < <(awk '{print $14, $15}' /proc/$pid/stat)
sleep 10
read -r u1 s1 < <(awk '{print $14, $15}' /proc/$pid/stat)
kill -TERM $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
ticks=$(( (u1 - u0) + (s1 - s0) ))
awk -v t=$ticks -v hz=$tck 'BEGIN {printf "CPU: %.2f%% of one core (%d ticks of 1/%d s in 10 s)\n", 100*t/(hz*10), t, hz}'

# In a real window on an X server of its own, beside the peer.
echo "== in a window (Xvfb)"
if command -v Xvfb >/dev/null; then
  python3 bench/window_bench.py "$exe" "$content" ${content1000:+"$content1000"} \
    --rounds "${TS_WINDOW_ROUNDS:-7}" || echo "window figures failed"
else
  echo "window figures: Xvfb is missing (apt-get install xvfb)"
fi

echo "== peak resident memory (splash, home, level selection scrolled, level 1 zoomed)"
cat >"$work/tour.txt" <<SCRIPT
6 click HomeManagerScript.PlayBtnClick
7 drag 0 -500 0 500 0.5
8 drag 0 -500 0 500 0.5
9 drag 0 500 0 -500 0.3
9.5 drag 0 500 0 -500 0.3
10.5 click LevelSelectionManager.StartBtnClick
15 pinch 0 420 2 0.4
16 dump $work/end.json
16.1 quit
SCRIPT
rm -rf "$work/data"
/usr/bin/time -v "$exe" --headless --fast --fixed-dt 0.0166667 --content "$content" \
  --data-dir "$work/data" --script "$work/tour.txt" 2>"$work/time.log" >/dev/null || true
grep -E "Maximum resident set size" "$work/time.log" |
  awk '{printf "peak RSS: %.1f MiB\n", $NF/1024}'
grep -o '"index": *[0-9]*' "$work/end.json" | head -1 | sed 's/^/tour ended in scene /'

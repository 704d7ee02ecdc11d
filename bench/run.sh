#!/usr/bin/env bash
# Every speed and memory figure of the README, in Release, printed as one table.
#   bench/run.sh            all figures (about half an hour; TS_WINDOW_ROUNDS=7 window rounds)
# The pieces: bench/engine_bench, bench/level_bench and bench/store_bench (Google Benchmark on
# the shipped content; the level benchmarks draw and present through SDL's software renderer
# into a 540x960 window of the dummy video driver), bench/player_bench.sh (whole player
# processes, headless and, under Xvfb, in windows of 540x960 and 1080x2340 alternated with the
# references of ../shared/peers (floor, LÖVE, Godot); TS_WINDOW_ROUNDS rounds, default 7).
# Window figures are medians with the range of the rounds in brackets.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench
cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTS_BUILD_TESTS=OFF -DTS_BUILD_BENCH=ON >/dev/null
cmake --build $build --target twinsight engine_bench level_bench store_bench >/dev/null
exe=$build/app/twinsight
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Mean real time of one benchmark, in the unit given, from Google Benchmark's CSV output.
bench() {  # binary filter unit
  "$build/bench/$1" --benchmark_filter="^$2\$" --benchmark_format=csv --benchmark_min_time=0.5 2>/dev/null |
    awk -F, -v u="$3" 'NR>1 {t=$3; unit=$5; gsub(/"/,"",unit);
      f = unit=="ns" ? 1e-6 : unit=="us" ? 1e-3 : unit=="ms" ? 1 : 1000;
      if (u=="us") printf "%.1f us", t*f*1000; else printf "%.2f ms", t*f; exit}'
}

# Peak resident memory of a player run (MiB).
peak() { /usr/bin/time -v "$exe" "$@" 2>&1 >/dev/null | awk '/Maximum resident/ {printf "%.0f", $NF/1024}'; }

rows=()
row() { rows+=("$(printf '| %-66s | %-20s | %-20s | %-22s |' "$1" "$2" "${4:--}" "$3")"); }

row "frame of 1,000 objects with controllers" "$(bench engine_bench BM_FrameOf1000ObjectsWithControllers us)" "-"
row "loading a scene of 500 objects" "$(bench engine_bench BM_LoadSceneOf500Objects ms)" "-"
row "frame writing 10 stored keys and committing" "$(bench engine_bench BM_FrameWriting10KeysAndCommitting us)" "-"
row "frame of level play, game and engine steps (no drawing)" "$(bench level_bench BM_LevelPlayFrame us)" "< 1 ms"
row "level start, drawn and presented, pictures decoded early" "$(bench level_bench BM_LevelStart_ShippedPrefetched ms)" "< 8 ms"
row "level start, drawn and presented, pictures decoded at start" "$(bench level_bench BM_LevelStart_Shipped ms)" "< 20 ms"
row "level start, 10,000-line LevelInfo" "$(bench level_bench BM_LevelStart_10000Lines ms)" "< 40 ms"
row "level selection, 1,000 levels: first frame drawn and presented" "$(bench level_bench BM_LevelSelection1000_FirstFrame ms)" "< 50 ms"
row "level selection, 200 levels: frame scrolling on, drawn and presented" "$(bench level_bench BM_LevelSelection_ScrollFrame/200 ms)" "< 16.7 ms"
row "level selection, 10,000 levels: frame scrolling on, drawn and presented" "$(bench level_bench BM_LevelSelection_ScrollFrame/10000 ms)" "< 16.7 ms"

# A content folder of 1,000 levels made from the shipped ones.
c="$work/content1000"
mkdir -p "$c/resources/OriginalImg" "$c/resources/DiffrentImg" "$c/scenes"
for e in content/*; do case $(basename "$e") in resources|LevelInfo|scenes|manifest.json) ;; *) ln -s "$PWD/$e" "$c/";; esac; done
for e in content/resources/*; do case $(basename "$e") in OriginalImg|DiffrentImg) ;; *) ln -s "$PWD/$e" "$c/resources/";; esac; done
for e in content/scenes/*; do ln -s "$PWD/$e" "$c/scenes/"; done
rm "$c/scenes/1_home.json"
sed -E 's/"totalLevel": *[0-9]+/"totalLevel": 1000/' content/scenes/1_home.json > "$c/scenes/1_home.json"
mapfile -t lines < <(grep -v '^$' content/LevelInfo)
: > "$c/LevelInfo"
for ((i = 0; i < 1000; i++)); do
  s=$(( i % ${#lines[@]} + 1 ))
  ln -s "$PWD/content/resources/OriginalImg/img_original_$s.png" "$c/resources/OriginalImg/img_original_$((i + 1)).png"
  ln -s "$PWD/content/resources/DiffrentImg/img_different_$s.png" "$c/resources/DiffrentImg/img_different_$((i + 1)).png"
  printf '%s' "${lines[$((s - 1))]}" >> "$c/LevelInfo"
  [ $i -lt 999 ] && printf '\n' >> "$c/LevelInfo"
done
# Start-up, still screens and the window figures come from the player benchmark.
bench/player_bench.sh "$PWD/content" "$c" > "$work/player.txt" 2>&1 || true
first=$(sed -n 's/^first frame after main(): median \([0-9]*\) ms.*/\1 ms/p' "$work/player.txt")
launch=$(sed -n 's/^launch to exit of a one-frame run: median \([0-9]*\) ms.*/\1 ms/p' "$work/player.txt")
cpu=$(sed -n 's/^CPU: \([0-9.]*%\) of one core (.*ticks.*/\1/p' "$work/player.txt" | head -1)
cpuwin=$(sed -n 's/^CPU: \([0-9.]*%\) of one core (windowed.*/\1/p' "$work/player.txt" | head -1)
row "process start to first drawn frame (headless)" "${first:-?}" "< 100 ms"
row "launch to exit of a one-frame run (headless)" "${launch:-?}" "-"
row "still screen, CPU of one core over 10 s (headless)" "${cpu:-?}" "< 1 %"
# The window figures: "figure | game | floor | LOVE | Godot | ratio" lines of
# bench/window_bench.py, printed as a table of their own after the first.
if grep -q '^window: ' "$work/player.txt"; then
  note=$(grep '^window: ' "$work/player.txt")
else
  note="window figures: $(grep -m1 -E 'Xvfb is missing|failed' "$work/player.txt" || echo 'not measured')"
fi

# Memory over autoplays of growing length: the peak must not grow with the number of levels.
for n in 5 20 40; do
  rm -rf "$work/data"
  m=$(peak --headless --fast --fixed-dt 0.05 --offline --data-dir "$work/data" --autoplay $n)
  row "peak resident memory, autoplay of $n levels" "${m} MiB" "< 150 MiB"
done

{
  echo "6 click HomeManagerScript.PlayBtnClick"
  for i in $(seq 0 39); do awk -v i=$i 'BEGIN {printf "%.1f drag 0 -600 0 600 0.2\n", 7 + 0.3 * i}'; done
  echo "19.5 dump $work/sel.json"
  echo "20 quit"
} > "$work/scroll.txt"
# Level selection with 1,000 levels in the player, scrolled from top to bottom.
rm -rf "$work/data"
m=$(peak --headless --fast --fixed-dt 0.0166667 --offline --content "$c" --data-dir "$work/data" --script "$work/scroll.txt")
row "peak resident memory, 1,000-level selection scrolled through" "${m} MiB" "< 250 MiB"

printf '| %-66s | %-20s | %-20s | %-22s |\n' "figure (Release, $(nproc) cores)" "measured" "peer" "target"
printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..68})" "$(printf -- '-%.0s' {1..22})" "$(printf -- '-%.0s' {1..22})" "$(printf -- '-%.0s' {1..24})"
printf '%s\n' "${rows[@]}"

echo
echo "$note"
echo "| figure (in a window under Xvfb; median (min-max) of the rounds) | game | floor | LÖVE | Godot | game / best reference |"
echo "|---|---|---|---|---|---|"
sed -n '/^window: /,$p' "$work/player.txt" | grep ' | ' | sed 's/^/| /; s/$/ |/'

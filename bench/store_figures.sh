#!/usr/bin/env bash
# The figures of shared and odd files, from whole player processes on the shipped content:
#   bench/store_figures.sh [PLAYER [CONTENT]]   (default: build/rel/app/twinsight, built in
#   Release, on content/)
# - the wins two autoplays of 4 levels at once leave in one data folder (8 when none is lost);
# - the peak memory of opening level selection with every cached thumbnail 4096 x 4096;
# - the wall time of 3 s of game time with a chain of objects 500 (and 64) levels deep in the
#   home scene, drawn through SDL's software renderer headless.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-}
content=${2:-content}
if [[ -z $exe ]]; then
  cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/rel --target twinsight >/dev/null
  exe=build/rel/app/twinsight
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
common=(--headless --offline --content "$content")

stat_wins() {
  python3 - "$1" <<'EOF'
import sqlite3, sys
print(dict(sqlite3.connect(sys.argv[1]).execute("SELECT key, value FROM prefs")).get("StatWins", 0))
EOF
}

# Two copies at once, each winning 4 levels.
"$exe" "${common[@]}" --fast --fixed-dt 0.1 --data-dir "$work/two" --autoplay 4 >/dev/null 2>&1 &
"$exe" "${common[@]}" --fast --fixed-dt 0.1 --data-dir "$work/two" --autoplay 4 >/dev/null 2>&1
wait
echo "two autoplays of 4 levels at once: StatWins $(stat_wins "$work/two/prefs.sqlite3") (8 expected)"

# Level selection with the thumbnail cache filled by a first run, then every file in it
# replaced by a 4096 x 4096 picture.
echo "6 click HomeManagerScript.PlayBtnClick" >"$work/levels.txt"
echo "10 quit" >>"$work/levels.txt"
to_levels=("${common[@]}" --fast --fixed-dt 0.05 --data-dir "$work/thumbs" --script "$work/levels.txt")
"$exe" "${to_levels[@]}" >/dev/null 2>&1
python3 - "$work/big.png" <<'EOF'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
row = b"\0" + b"\x33\x66\x99" * 4096
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4096, 4096, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(row * 4096, 6)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
EOF
count=0
for f in "$work"/thumbs/thumbnails/*.png; do cp "$work/big.png" "$f"; count=$((count + 1)); done
peak=$(/usr/bin/time -v "$exe" "${to_levels[@]}" 2>&1 >/dev/null | awk '/Maximum resident/ {printf "%.0f", $NF/1024}')
echo "level selection with $count cached thumbnails of 4096 x 4096: peak $peak MiB"

# A chain of objects `depth` deep beside the home scene's own.
deep_content() {  # depth folder
  mkdir -p "$2/scenes"
  for entry in "$content"/*; do
    [[ $(basename "$entry") == scenes ]] || ln -s "$(realpath "$entry")" "$2/"
  done
  for entry in "$content"/scenes/*; do ln -s "$(realpath "$entry")" "$2/scenes/"; done
  rm "$2/scenes/1_home.json"
  python3 - "$1" "$content/scenes/1_home.json" >"$2/scenes/1_home.json" <<'EOF'
import json, sys
sys.setrecursionlimit(100000)
depth = int(sys.argv[1])
scene = json.load(open(sys.argv[2]))
chain = {"name": "Deep%d" % depth, "pos": [0.01, 0.01]}
for i in range(depth - 1, 0, -1):
    chain = {"name": "Deep%d" % i, "pos": [0.01, 0.01], "children": [chain]}
scene["objects"].append(chain)
json.dump(scene, sys.stdout)
EOF
}
for depth in 0 64 500; do
  folder=$content
  if [[ $depth -gt 0 ]]; then
    deep_content $depth "$work/deep$depth"
    folder=$work/deep$depth
  fi
  start=$(date +%s.%N)
  "$exe" --headless --offline --fast --fixed-dt 0.0166667 --content "$folder" \
    --data-dir "$work/deepdata$depth" --quit-after 9 >"$work/deep$depth.log" 2>&1 || true
  end=$(date +%s.%N)
  # The splash takes the first 6 s; the home scene's 3 s follow.
  shown=$(grep -c "scene 1 (" "$work/deep$depth.log" || true)
  refused=$(grep -o "deeper than [0-9]* levels" "$work/deep$depth.log" | head -1 || true)
  printf "%d-deep chain in the home scene, 9 s of game time (6 of splash, 3 of home): %.2f s%s\n" \
    "$depth" "$(echo "$end - $start" | bc)" "${refused:+ (scene refused: $refused)}"
  [[ $shown -gt 0 || -n $refused ]] || echo "  (home never shown)"
done

#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test twice: in a normal build and under
# AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ts_install_deps
jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 900
}

echo "== normal build =="
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:handle_segv=0:allow_user_segv_handler=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DTS_SANITIZE=ON -DTS_BUILD_BENCH=OFF
echo "== fuzzing (clang, libFuzzer, ${TS_FUZZ_SECONDS:-30} s a target) =="
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DTS_FUZZ=ON \
  -DTS_BUILD_BENCH=OFF -DTS_FUZZ_SECONDS="${TS_FUZZ_SECONDS:-30}" >/dev/null
fuzz_targets=$(cmake --build build/fuzz --target help | sed -n 's/^\(fuzz_[a-z_]*\):.*/\1/p' | tr '\n' ' ')
cmake --build build/fuzz -j "$jobs" --target $fuzz_targets
ctest --test-dir build/fuzz -R '^fuzz_' -j "$jobs" --output-on-failure
echo "All tests passed in both builds, and the fuzzers found nothing."

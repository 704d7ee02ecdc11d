#!/usr/bin/env bash
# Sets up what is missing, checks the formatting, and builds and tests three ways: every target
# in Release with GCC running every test, the tests again under AddressSanitizer +
# UndefinedBehaviorSanitizer, and every target with clang, whose libFuzzer targets then run;
# then the phone's build (scripts/phone.sh). Warnings are errors in all of them.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ts_install_deps
jobs=$(nproc)
strict=-DCMAKE_COMPILE_WARNING_AS_ERROR=ON
source scripts/phone.sh
# The phone's stages download SDL's sources and the arm64 libraries: that comes in while the
# builds below run.
mkdir -p build
ts_phone_fetch >build/phone-fetch.log 2>&1 &
phone_fetch=$!
trap 'kill "$phone_fetch" 2>/dev/null || true' EXIT

# run_suite DIR [cmake options...]; tests matching $skip (when set) are left out of its run.
# ctest runs two tests more than there are cores: a dozen end-to-end tests pace the player to
# the real clock (a probe's answer over HTTP, the sound as it plays, a signal at a screen) and
# use a tenth of a core for half a minute, which would otherwise hold a core's slot idle.
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$strict" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$((jobs + 2))" --output-on-failure --timeout 900 ${skip:+-E "$skip"}
}

echo "== formatting (clang-format) =="
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' '*.java' | xargs -0 clang-format --dry-run -Werror
else
  find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.java' \) -print0 |
    xargs -0 clang-format --dry-run -Werror
fi
echo "== GCC, Release: every target, every test =="
run_suite build/test -DCMAKE_BUILD_TYPE=Release
echo "== AddressSanitizer + UndefinedBehaviorSanitizer =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:handle_segv=0:allow_user_segv_handler=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# The Release run kills the game 200 times to show that the store survives; under the
# sanitizers 50 kills look for memory faults on the way (200 take 8 minutes on 2 cores).
# This build and the clang one below are unity builds (a few sources compiled as one): their
# job is to build and run the code, and the GCC build above, a source at a time, is the one
# that shows a missing include.
# Left out of this run, as they run no code of ours under the sanitizers, or none that the
# end-to-end runs do not already: the layer check (the compiler on scratch sources), the
# Android project's file check (a script), and the installation and package (cmake --install,
# cpack, and the installed player started once). The GCC run above runs them all.
# Its debug information is line tables only (-g1): enough for the sanitizers' reports to name
# every frame's file and line, and an eighth less of the build's time than full information.
skip='^(layers\.|android\.|InstallTest\.)' TS_CRASH_KILLS=${TS_CRASH_KILLS:-50} run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DTS_SANITIZE=ON -DTS_BUILD_BENCH=OFF \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
echo "== clang, Release: every target; fuzzing (libFuzzer, ${TS_FUZZ_SECONDS:-30} s a target) =="
CC=clang CXX=clang++ cmake -S . -B build/clang -G Ninja "$strict" -DCMAKE_BUILD_TYPE=Release \
  -DTS_FUZZ=ON -DTS_FUZZ_SECONDS="${TS_FUZZ_SECONDS:-30}" -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build build/clang -j "$jobs"
ctest --test-dir build/clang -R '^fuzz_' -j "$jobs" --output-on-failure
echo "== clang-built level generator: every shipped level drawn again, byte for byte =="
ctest --test-dir build/clang -R '^levelgen_redraws_shipped_content$' --output-on-failure
if ! wait "$phone_fetch"; then
  cat build/phone-fetch.log >&2
  echo "The phone's downloads failed (above)." >&2
  exit 1
fi
echo "== the phone's build: the Android branch configured, libmain.so built and its symbols checked =="
ts_phone_configure
echo "== the phone's build: every Android source checked as the NDK compiles it (clang, libc++) =="
ts_phone_syntax
echo "== the phone's CPU: arm64 cross build, its tests under qemu, a 20-level autoplay against x86-64 =="
ts_phone_arm64
echo "All tests passed in both builds, clang built every target, the fuzzers found nothing, and the phone's build passed its three stages."

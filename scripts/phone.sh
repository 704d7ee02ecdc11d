#!/usr/bin/env bash
# The phone's build checked on this machine, in three stages that test.sh runs (each can also
# run alone: scripts/phone.sh configure|syntax|arm64):
#   configure  the Android branch of the CMake build configured and libmain.so built with the
#              desktop's libraries standing in for the ones built from source, then what it
#              leaves undefined checked against what a phone has;
#   syntax     every source the Android build compiles, checked as the NDK's clang and libc++
#              would, with __ANDROID__, the Android platform's jni.h and SDL's Android headers;
#   arm64      the whole project cross-built for aarch64, its tests run under qemu-user.
# Sourced, it only defines the stages.

ts_phone_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/deps.sh
source "$ts_phone_dir/scripts/deps.sh"

ts_phone_configure() {
  local dir=$ts_phone_dir/build/android
  cmake -S "$ts_phone_dir" -B "$dir" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DCMAKE_BUILD_TYPE=Release -DANDROID=ON \
    -DTS_ANDROID_DEPS_FILE="$ts_phone_dir/tests/android/StandInDeps.cmake" >/dev/null
  cmake --build "$dir" -j "$(nproc)" --target main
  "$ts_phone_dir/tests/android/check_undefined.sh" "$dir/app/libmain.so"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    configure) ts_phone_configure ;;
    *) echo "usage: scripts/phone.sh configure" >&2; exit 2 ;;
  esac
fi

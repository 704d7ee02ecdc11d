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
    -DTS_ANDROID_DEPS_FILE="$ts_phone_dir/tests/android/StandInDeps.cmake" -DCMAKE_UNITY_BUILD=ON >/dev/null
  cmake --build "$dir" -j "$(nproc)" --target main
  "$ts_phone_dir/tests/android/check_libmain.sh" "$dir/app/libmain.so"
}

# What the stages download is kept here between runs.
ts_phone_cache=$ts_phone_dir/build/phone-cache

# The Debian mirror this machine's apt is set up with (its first one).
ts_phone_mirror() {
  local uri
  uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [ -n "$uri" ] || uri=$(awk '$1 == "deb" && $2 ~ /^http/ {print $2; exit}' /etc/apt/sources.list)
  echo "$uri"
}

# apt-get with lists, cache and state of its own below the cache folder ($1 names it), so
# that nothing of the host's apt or dpkg changes: no foreign architecture, no new sources.
ts_phone_apt() {
  local area=$ts_phone_cache/apt-$1; shift
  mkdir -p "$area/lists/partial" "$area/cache/archives/partial" "$area/etc/sources.list.d"
  touch "$area/status"
  apt-get -q -o Dir::Etc::SourceList="$area/etc/sources.list" \
    -o Dir::Etc::SourceParts="$area/etc/sources.list.d" -o Dir::State="$area" \
    -o Dir::State::Lists="$area/lists" -o Dir::State::status="$area/status" \
    -o Dir::Cache="$area/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User=root "$@"
}

# SDL's headers as the Android build gets them: SDL 2.32's source release (its include folder
# holds the Android configuration), and the image, mixer and ttf libraries' headers from theirs,
# taken from Debian 13's source packages of the releases (the signed archive checks them).
ts_phone_sdl_headers() {
  local out=$ts_phone_cache/sdl-android
  if [ -f "$out/stamp" ]; then return 0; fi
  rm -rf "$out" && mkdir -p "$out/SDL2" "$out/companions" "$out/download"
  mkdir -p "$ts_phone_cache/apt-src/etc"
  echo "deb-src $(ts_phone_mirror) trixie main" >"$ts_phone_cache/apt-src/etc/sources.list"
  ts_phone_apt src update >/dev/null
  (cd "$out/download" &&
    ts_phone_apt src source --download-only libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf >/dev/null)
  local sdl
  sdl=$(ls "$out"/download/libsdl2_2.32.*.orig.tar.* 2>/dev/null | head -1)
  if [ -z "$sdl" ]; then
    echo "SDL 2.32's source release is not in Debian 13 any more: see docs/android.md" >&2
    return 1
  fi
  tar -xf "$sdl" -C "$out/SDL2" --strip-components=1 --wildcards '*/include/*'
  for lib in image mixer ttf; do
    tar -xf "$out"/download/libsdl2-"$lib"_*.orig.tar.* -C "$out/companions" --strip-components=1 \
      --wildcards --no-anchored "SDL_$lib.h"
  done
  find "$out/companions" -mindepth 2 -name 'SDL_*.h' -exec mv -f {} "$out/companions/" \;
  find "$out/companions" -mindepth 1 -type d -prune -exec rm -rf {} +
  rm -rf "$out/download"
  touch "$out/stamp"
}

# Everything the stages download, fetched ahead: test.sh runs this beside its first builds, so
# that the downloads do not hold up the stages.
ts_phone_fetch() {
  ts_phone_sdl_headers
  ts_phone_sysroot
}

ts_phone_syntax() {
  ts_install_packages clang libc++-14-dev libc++abi-14-dev android-libnativehelper-dev
  [ -f "$ts_phone_dir/build/android/compile_commands.json" ] || ts_phone_configure
  ts_phone_sdl_headers
  python3 "$ts_phone_dir/tests/android/ndk_syntax.py" "$ts_phone_dir/build/android" \
    "$ts_phone_cache/sdl-android/SDL2/include" "$ts_phone_cache/sdl-android/companions"
}

# The arm64 -dev packages the project builds against and the libraries they need, as a folder
# for the cross compiler and qemu: downloaded by apt for an empty arm64 system and unpacked
# with dpkg -x, never installed (through multiarch they would replace host packages).
ts_phone_arm64_packages=(
  libc6-dev libstdc++-12-dev libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libsqlite3-dev libcurl4-openssl-dev libcurl4 nlohmann-json3-dev libfontconfig-dev
  libgtest-dev libgmock-dev libvorbis-dev libogg-dev libcairo2-dev libpng-dev
  fonts-droid-fallback fonts-dejavu-core
)
ts_phone_sysroot() {
  local root=$ts_phone_cache/sysroot-arm64
  local want="${ts_phone_arm64_packages[*]}"
  if [ -f "$root/.packages" ] && [ "$(cat "$root/.packages")" = "$want" ]; then return 0; fi
  local area=$ts_phone_cache/apt-arm64
  rm -rf "$root" "$area" && mkdir -p "$root" "$area/etc/sources.list.d"
  # The host's own Debian sources, read for arm64.
  cp /etc/apt/sources.list.d/*.sources "$area/etc/sources.list.d/" 2>/dev/null || true
  cp /etc/apt/sources.list "$area/etc/sources.list" 2>/dev/null || touch "$area/etc/sources.list"
  local arch=(-o APT::Architecture=arm64 -o APT::Architectures::=arm64)
  ts_phone_apt arm64 "${arch[@]}" update >/dev/null
  ts_phone_apt arm64 "${arch[@]}" install --download-only -y --no-install-recommends \
    "${ts_phone_arm64_packages[@]}" >/dev/null
  local deb
  for deb in "$area"/cache/archives/*.deb; do dpkg -x "$deb" "$root"; done
  # Laid out as a merged-/usr system, links made relative so they stay inside the folder.
  cp -a "$root/lib/." "$root/usr/lib/" && rm -rf "$root/lib" && ln -s usr/lib "$root/lib"
  local link target
  find "$root" -type l -lname '/*' | while read -r link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root$target")" "$link"
  done
  rm -rf "$area/cache/archives"
  echo "$want" >"$root/.packages"
}

# The arm64 build is the phone's code: the game, its libraries and their tests. The content
# tools stay on x86-64 (the phone ships what they made, and their byte-for-byte checks differ
# on aarch64: libm, cairo, pixman and vorbis round differently), and with them the packaging.
# The Java bridge's tests are not built (no arm64 JVM). Left out of the run as well: the HTTP
# tests that race a local TLS server or a clock, a mix measured on the wall clock (emulation
# stretches all of them), the checks of the Android
# project's files (host scripts), and the longest whole-game runs; of the end-to-end tests a
# chosen few run (a loss, and under the phone profile a win kept across a restart and the
# lifecycle: the desktop's own level-one win would play the same taps again, at a few minutes
# of emulation), then a 20-level autoplay whose store must match the x86-64 one.
ts_phone_arm64_left_out='SilentServerFailsWhenTheTimeOutRunsOut|SelfSignedCertificateIsRefused|TransfersProgressTogetherAndPollNeverWaits|SoundMixE2e|^android\.|CrashSafetyTest|SoakTest\.ThePlayerPlaysAHundredLevels'
ts_phone_arm64_e2e='^(LevelPlayE2e\.ShowMeAfterALossRingsTheThreeMissedDifferencesAndCountsNothing|PhoneProfileE2e\.(WinsLevelOneKeepsItAcrossARestartAndTouchesOnlyContentAndPrefPath|ProgressSavedOnTheWayToTheBackgroundSurvivesAKill|LostTexturesAndLowMemoryLeaveTheScreenAsItWas))$'

ts_phone_arm64() {
  ts_install_packages g++-aarch64-linux-gnu qemu-user-static
  ts_phone_sysroot
  local dir=$ts_phone_dir/build/arm64 root=$ts_phone_cache/sysroot-arm64
  # A ccache that rewrites paths below a base folder as relative ones would hand CMake's
  # compiler check a relative system folder, which CMake then reads against the wrong folder,
  # and the system headers would come in again through -isystem, ahead of libstdc++'s.
  export CCACHE_BASEDIR=
  cmake -S "$ts_phone_dir" -B "$dir" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$ts_phone_dir/cmake/aarch64-linux-gnu.cmake" \
    -DTS_ARM64_SYSROOT="$root" -DCMAKE_BUILD_TYPE=Release -DTS_BUILD_BENCH=OFF \
    -DTS_BUILD_TOOLS=OFF -DCMAKE_UNITY_BUILD=ON >/dev/null
  cmake --build "$dir" -j "$(nproc)"
  ctest --test-dir "$dir" -j "$(nproc)" --output-on-failure --timeout 900 \
    -E "E2e\.|PlayLevelOneTest|$ts_phone_arm64_left_out"
  # The x86-64 player of the GCC stage, else one built here.
  local native=$ts_phone_dir/build/test/app/twinsight
  if [ ! -x "$native" ]; then
    cmake -S "$ts_phone_dir" -B "$ts_phone_dir/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$ts_phone_dir/build/test" -j "$(nproc)" --target twinsight
  fi
  # The chosen end-to-end tests and the autoplay run side by side: the tests alone end on their
  # longest one, with the other cores idle.
  ctest --test-dir "$dir" -j "$(nproc)" --output-on-failure --timeout 1800 -R "$ts_phone_arm64_e2e" &
  local e2e=$! same=0
  python3 "$ts_phone_dir/tests/android/same_store.py" 20 "$native" "$dir/app/twinsight" \
    "$(command -v qemu-aarch64-static)" -L "$root" || same=$?
  wait "$e2e" && return "$same"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    configure) ts_phone_configure ;;
    syntax) ts_phone_syntax ;;
    arm64) ts_phone_arm64 ;;
    *) echo "usage: scripts/phone.sh configure|syntax|arm64" >&2; exit 2 ;;
  esac
fi

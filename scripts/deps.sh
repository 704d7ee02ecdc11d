#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Sourced by run.sh and test.sh; works as root and, through sudo, as a user.
ts_packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libvorbis-dev libogg-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libcairo2-dev libfontconfig-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  default-jdk-headless openjdk-17-jdk-headless
  fonts-droid-fallback fonts-dejavu-core time python3 python3-fonttools openssl ca-certificates
  xvfb xauth desktop-file-utils appstream strace
)

ts_install_deps() {
  ts_install_packages "${ts_packages[@]}"
}

# Installs those of the named Debian packages that are missing.
ts_install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

#!/usr/bin/env bash
# Checks a libmain.so built by the Android branch: what it still needs is only SDL's libraries,
# the C and C++ runtimes and the system's (plus SQLite, a shared library only in the desktop's
# stand-in: the phone compiles the amalgamation in), every symbol it leaves undefined is defined
# by one of those, and its segments are aligned for 16 KB pages (Android 15 devices).
set -euo pipefail
lib=$1
allowed='^(libSDL2(_image|_mixer|_ttf)?(-2\.0)?\.so(\.0)?|libsqlite3\.so\.0|libstdc\+\+\.so\.6|libc\+\+(_shared)?\.so(\.1)?|libc\+\+abi\.so(\.1)?|libm\.so(\.6)?|libc\.so(\.6)?|libgcc_s\.so\.1|ld-linux[-a-z0-9_.]*\.so\.[0-9]|libdl\.so(\.2)?|libpthread\.so(\.0)?|liblog\.so|libandroid\.so|libGLESv2\.so|libEGL\.so)$'
status=0
needed=$(readelf -d "$lib" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
for n in $needed; do
  if ! [[ $n =~ $allowed ]]; then
    echo "$lib needs $n, which a phone does not have" >&2
    status=1
  fi
done
defined=$(mktemp)
trap 'rm -f "$defined"' EXIT
ldd "$lib" | awk '$2 == "=>" && $3 ~ /^\// {print $3} $1 ~ /^\// {print $1}' | while read -r dep; do
  nm -D --defined-only "$dep" | awk '{print $NF}' | sed 's/@.*//'
done | sort -u >"$defined"
missing=$(nm -D --undefined-only "$lib" | awk '$1 == "U" {print $2}' | sed 's/@.*//' | sort -u |
  comm -23 - "$defined")
if [ -n "$missing" ]; then
  echo "$lib leaves undefined what none of its libraries defines:" >&2
  echo "$missing" | sed 's/^/  /' >&2
  status=1
fi
align=$(readelf -lW "$lib" | awk '$1 == "LOAD" {print $NF}' | sort -u)
for a in $align; do
  if (( a < 0x4000 )); then
    echo "$lib has a LOAD segment aligned to $a: phones with 16 KB pages refuse it" >&2
    status=1
  fi
done
count=$(nm -D --undefined-only "$lib" | wc -l)
[ $status -eq 0 ] && echo "$lib: $count undefined symbols, all from: $(echo $needed); segments aligned to $(echo $align)"
exit $status

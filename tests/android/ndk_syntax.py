#!/usr/bin/env python3
"""Checks every C++ source of the Android build as the NDK would compile it.

Reads the compile commands of a build configured with -DANDROID=ON (build/android) and runs
clang with -fsyntax-only over each source: libc++ in place of libstdc++, __ANDROID__ defined,
the Android platform's jni.h in place of the JDK's, and SDL's own headers with its Android
configuration in place of the desktop's. The include folders of our own layers are kept as
the build made them, so a layer's include rules hold here too.

usage: ndk_syntax.py BUILD_DIR SDL_INCLUDE COMPANION_INCLUDE [CLANG]
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys


def flags_for(command, sdl_include, companion_include):
    """The include folders and definitions of one compile command, rewritten for the phone."""
    args = shlex.split(command)
    out = []
    i = 0
    while i < len(args):
        a = args[i]
        if a in ("-I", "-isystem"):
            out += rewrite(a, args[i + 1], sdl_include, companion_include)
            i += 2
            continue
        if a.startswith("-I"):
            out += rewrite("-I", a[2:], sdl_include, companion_include)
        elif a.startswith("-D") and not a[2:].startswith(("_REENTRANT", "_DEFAULT_SOURCE",
                                                            "_XOPEN_SOURCE")):
            out.append(a)  # ours; the desktop's pkg-config defines are not the NDK's
        i += 1
    return out


def rewrite(flag, folder, sdl_include, companion_include):
    norm = os.path.normpath(folder)
    if norm.endswith("/SDL2") and norm.startswith("/usr/"):
        return ["-isystem", sdl_include, "-isystem", companion_include]
    if "/jvm/" in norm or norm.endswith("/nativehelper"):
        return ["-isystem", "/usr/include/android/nativehelper"]
    if norm.startswith("/usr/"):
        return []  # other desktop folders (freetype, glib...) are the desktop's only
    return [flag, folder]


def sources_of(entry):
    """The C++ sources of one compile command: a unity build's combined source stands for the
    files it includes, each checked on its own with the same flags."""
    path = entry["file"]
    if path.endswith(".cpp"):
        return [entry]
    if not re.search(r"/Unity/unity_[0-9]+_cxx\.cxx$", path):
        return []
    with open(os.path.join(entry["directory"], path), encoding="utf-8") as f:
        files = re.findall(r'^#include "([^"]+\.cpp)"', f.read(), re.M)
    return [dict(entry, file=file) for file in files]


def main():
    build, sdl_include, companion_include = sys.argv[1:4]
    clang = sys.argv[4] if len(sys.argv) > 4 else "clang++-14"
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = [e for s in json.load(f) for e in sources_of(s)]
    base = [clang, "-fsyntax-only", "-std=c++20", "-stdlib=libc++", "-D__ANDROID__",
            "-D__ANDROID_API__=24", "-Wall", "-Wextra", "-Werror", "-Wno-unused-command-line-argument"]

    def check(entry):
        cmd = base + flags_for(entry["command"], sdl_include, companion_include) + [entry["file"]]
        r = subprocess.run(cmd, cwd=entry["directory"], capture_output=True, text=True)
        return entry["file"], r.returncode, r.stderr

    failed = 0
    # As many at once as there are cores this may run on, not on the machine: pinned to two of
    # fifteen cores, fifteen compilers took a quarter more CPU than two.
    jobs = len(os.sched_getaffinity(0))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for file, code, err in pool.map(check, entries):
            if code != 0:
                failed += 1
                print(f"{file}:\n{err}", file=sys.stderr)
    print(f"NDK-like syntax pass: {len(entries)} sources, {failed} with errors")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The phone's CPU plays as the desktop's: a headless autoplay of LEVELS levels under the
android profile, once with the x86-64 player and once with the arm64 one under qemu, must leave
the same store (every key, every value).

usage: same_store.py LEVELS NATIVE_PLAYER ARM64_PLAYER EMULATOR [EMULATOR_ARGS...]
"""
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

# A small window and a coarse step: the same game, a fraction of the drawing under emulation.
OPTIONS = ["--headless", "--fast", "--fixed-dt", "0.05", "--size", "180x320", "--profile",
           "android", "--offline"]


def play(command, levels, storage):
    run = subprocess.run(command + OPTIONS + ["--autoplay", str(levels), "--app-storage",
                                              str(storage)],
                         capture_output=True, text=True, timeout=1800)
    if run.returncode != 0:
        sys.exit(f"{command[-1]} ended with {run.returncode}:\n{run.stdout[-3000:]}"
                 f"{run.stderr[-3000:]}")
    stores = list(Path(storage).rglob("prefs.sqlite3"))
    if len(stores) != 1:
        sys.exit(f"{command[-1]} left {len(stores)} stores in {storage}")
    with sqlite3.connect(stores[0]) as db:
        return dict(db.execute("SELECT key, value FROM prefs"))


def main():
    levels = int(sys.argv[1])
    native, arm64, emulator = sys.argv[2], sys.argv[3], sys.argv[4:]
    with tempfile.TemporaryDirectory() as tmp:
        desktop = play([native], levels, Path(tmp) / "x86-64")
        phone = play(emulator + [arm64], levels, Path(tmp) / "arm64")
    if desktop.get("StarCount", 0) < 5 * levels:
        sys.exit(f"the autoplay did not win its {levels} levels: {desktop}")
    differ = sorted(k for k in desktop.keys() | phone.keys() if desktop.get(k) != phone.get(k))
    for k in differ:
        print(f"{k}: x86-64 {desktop.get(k)}, arm64 {phone.get(k)}", file=sys.stderr)
    print(f"autoplay of {levels} levels: {len(desktop)} stored keys, "
          f"{'the same on arm64' if not differ else f'{len(differ)} differ on arm64'}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())

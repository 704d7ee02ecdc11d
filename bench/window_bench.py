#!/usr/bin/python3
"""Window figures of the player on its own Xvfb, alternated run by run with the Godot peer.

  bench/window_bench.py EXE CONTENT [CONTENT1000] [--rounds 5]

Every figure is taken in a 540x960 window on a 1080x1920x24 Xvfb that this script starts and
ends (by its PID). Programs are timed from fork/exec. The peer (../shared/peers/godot, Godot 3
with low-processor mode) runs beside the game in every round, so that the load of a shared
machine hits both alike. Prints one line a figure:
  FIGURE | median min-max unit | peer median min-max (or -)
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")
HERE = os.path.dirname(os.path.abspath(__file__))
PEER_DIR = os.environ.get("TS_PEER_DIR", os.path.join(HERE, "..", "..", "shared", "peers", "godot"))


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        rest = f.read().rsplit(")", 1)[1].split()
    return (int(rest[11]) + int(rest[12])) / CLK_TCK


def vm_hwm_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def end(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Run:
    """One program run; its merged output is read line by line on a thread."""

    def __init__(self, cmd, env, marker=None):
        self.lines = []
        self.marker_at = None
        self.t0 = time.monotonic()
        self.proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL, text=True, errors="replace")
        self.marker = re.compile(marker) if marker else None
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            if self.marker_at is None and self.marker and self.marker.search(line):
                self.marker_at = time.monotonic()
            self.lines.append(line)

    def finish(self, timeout=600):
        try:
            self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            end(self.proc)
        self.reader.join(5)
        return "".join(self.lines)


class Xvfb:
    def __init__(self):
        n = 90
        while os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
            n += 1
        self.display = f":{n}"
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1080x1920x24",
                                      "-nolisten", "tcp", "-noreset"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return
            time.sleep(0.1)
        raise RuntimeError("Xvfb did not start")

    def stop(self):
        end(self.proc)


def spread(values, fmt="{:.0f}"):
    if not values:
        return "-"
    return (fmt + " (" + fmt + "-" + fmt + ")").format(statistics.median(values), min(values),
                                                     max(values))


class Bench:
    def __init__(self, exe, content, work, env):
        self.exe, self.content, self.work, self.env = exe, content, work, env
        self.runs = 0

    def game(self, *args, data=None):
        self.runs += 1
        data = data or os.path.join(self.work, f"data{self.runs}")
        shutil.rmtree(data, ignore_errors=True)
        return [self.exe, "--size", "540x960", "--offline", "--data-dir", data] + list(args)

    def script(self, name, lines):
        path = os.path.join(self.work, name)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        return path

    def first_frame(self):
        run = Run(self.game("--content", self.content, "--quit-after", "0.001"), self.env,
                  r"first frame drawn")
        run.finish(60)
        return (run.marker_at - run.t0) * 1000 if run.marker_at else None

    def still(self, cmd, wait, window=10.0):
        run = Run(cmd, self.env)
        time.sleep(wait)
        pid = run.proc.pid
        c0, t0 = cpu_seconds(pid), time.monotonic()
        time.sleep(window)
        c1, t1 = cpu_seconds(pid), time.monotonic()
        hwm = vm_hwm_mib(pid)
        end(run.proc)
        run.finish(10)
        return 100 * (c1 - c0) / (t1 - t0), hwm

    def to_level(self):
        return ["6 click HomeManagerScript.PlayBtnClick",
                "7.5 click LevelSelectionManager.StartBtnClick"]

    def play_screen(self):
        """CPU of the still play screen over 10 s, and the peak memory of the play screen."""
        script = self.script("level.txt", self.to_level() + ["60 quit"])
        return self.still(self.game("--content", self.content, "--fixed-dt", "0.0166667",
                                    "--script", script), wait=16.0)

    def pan(self):
        """CPU per drawn frame while a zoomed picture is dragged to and fro for 10 s."""
        base = self.to_level() + ["13.5 pinch 0 420 2 0.4"]
        drags = [f"{15 + 0.5 * i:.1f} drag {-200 if i % 2 == 0 else 200} 420 "
                 f"{200 if i % 2 == 0 else -200} 440 0.45" for i in range(20)]
        out = {}
        for name, lines in (("zoomed", base + ["15 quit"]), ("panned", base + drags + ["25.2 quit"])):
            script = self.script(name + ".txt", lines)
            cmd = ["/usr/bin/time", "-f", "TS_CPU %U %S"] + self.game(
                "--content", self.content, "--fixed-dt", "0.0166667", "--script", script)
            text = Run(cmd, self.env).finish(120)
            cpu = re.search(r"TS_CPU ([\d.]+) ([\d.]+)", text)
            drawn = re.search(r"frames, (\d+) drawn", text)
            if not cpu or not drawn:
                return None
            out[name] = (float(cpu.group(1)) + float(cpu.group(2)), int(drawn.group(1)))
        frames = out["panned"][1] - out["zoomed"][1]
        return 1000 * (out["panned"][0] - out["zoomed"][0]) / frames if frames > 0 else None

    def autoplay(self, levels):
        """Peak memory over an autoplay, and the level starts it logged."""
        cmd = ["/usr/bin/time", "-f", "TS_RSS %M"] + self.game(
            "--content", self.content, "--fast", "--fixed-dt", "0.05", "--autoplay", str(levels))
        text = Run(cmd, self.env).finish(600)
        rss = re.search(r"TS_RSS (\d+)", text)
        shown = [float(x) for x in re.findall(r"scene 3 \(GamePlayScene\) shown ([\d.]+) ms", text)]
        return (int(rss.group(1)) / 1024 if rss else None), shown

    def level_selection(self, content1000):
        script = self.script("sel.txt", ["6 click HomeManagerScript.PlayBtnClick", "7.5 quit"])
        text = Run(self.game("--content", content1000, "--fast", "--fixed-dt", "0.0166667",
                             "--script", script), self.env).finish(120)
        m = re.search(r"scene 2 \(LevelSelect\) shown ([\d.]+) ms", text)
        return float(m.group(1)) if m else None


class Peer:
    """The Godot 3 project of the same level-play screen, in low-processor mode."""

    def __init__(self, work, env):
        self.ok = shutil.which("godot3") is not None and os.path.isdir(
            os.path.join(PEER_DIR, "project", ".import"))
        if not self.ok:
            return
        self.dir = os.path.join(work, "peer")
        shutil.copytree(os.path.join(PEER_DIR, "project"), os.path.join(self.dir, "project"))
        with open(os.path.join(self.dir, "project", "override.cfg"), "w") as f:
            f.write("[application]\nrun/low_processor_mode=true\n")
        home = os.path.join(self.dir, "home")
        os.makedirs(os.path.join(home, "run"), mode=0o700)
        self.env = dict(env, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                        XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache",
                        XDG_RUNTIME_DIR=home + "/run")
        self.cmd = ["godot3", "--video-driver", "GLES2", "--path", os.path.join(self.dir, "project")]

    def first_frame(self):
        run = Run(self.cmd + ["--measure-first-frame"], self.env, r"FIRST_FRAME_TICKS_MSEC")
        run.finish(60)
        return (run.marker_at - run.t0) * 1000 if run.marker_at else None

    def still(self, bench):
        return bench.still(self.cmd, wait=3.0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("content")
    ap.add_argument("content1000", nargs="?")
    ap.add_argument("--rounds", type=int, default=5)
    a = ap.parse_args()
    if shutil.which("Xvfb") is None:
        print("window figures: Xvfb is missing (apt-get install xvfb)")
        return 0
    work = tempfile.mkdtemp(prefix="ts-window-")
    x = Xvfb()
    try:
        env = dict(os.environ, DISPLAY=x.display)
        for k in ("SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "WAYLAND_DISPLAY"):
            env.pop(k, None)
        b = Bench(os.path.abspath(a.exe), a.content, work, env)
        peer = Peer(work, env)
        if not peer.ok:
            print("peer: not installed (apt-get install godot3; the project in "
                  f"{os.path.normpath(PEER_DIR)} must be imported once by its measure.sh)")
        else:
            peer.first_frame()  # warm-up: Mesa's shader cache
        b.first_frame()
        r = {k: [] for k in ("ff", "pff", "cpu", "pcpu", "mem", "pmem", "pan", "m5", "m40",
                             "cold", "next", "sel")}
        for i in range(a.rounds):
            print(f"round {i + 1} of {a.rounds}", file=sys.stderr)
            for _ in range(2):
                if peer.ok:
                    r["pff"].append(peer.first_frame())
                r["ff"].append(b.first_frame())
            if peer.ok:
                cpu, hwm = peer.still(b)
                r["pcpu"].append(cpu)
                r["pmem"].append(hwm)
            cpu, hwm = b.play_screen()
            r["cpu"].append(cpu)
            r["mem"].append(hwm)
            r["pan"].append(b.pan())
            m, shown = b.autoplay(5)
            r["m5"].append(m)
            if shown:
                r["cold"].append(shown[0])
                r["next"].extend(shown[1:])
            if i < 2:  # the long autoplay twice: it takes a minute
                r["m40"].append(b.autoplay(40)[0])
            if a.content1000:
                r["sel"].append(b.level_selection(a.content1000))
        r = {k: [v for v in vs if v is not None] for k, vs in r.items()}
        ratio = [f / p for f, p in zip(r["ff"], r["pff"])] if r["pff"] else []

        def line(name, ours, peer_vals=None, fmt="{:.0f}", unit=""):
            print(f"{name} | {spread(ours, fmt)}{unit} | "
                  f"{spread(peer_vals, fmt) + unit if peer_vals else '-'}")

        print(f"window: 540x960 on Xvfb 1080x1920x24, {a.rounds} rounds, peer alternated"
              f" ({'Godot 3 GLES2, low-processor mode' if peer.ok else 'not installed'})")
        line("first frame presented, ms from exec", r["ff"], r["pff"])
        if ratio:
            line("first frame, ratio to the peer (same round)", ratio, fmt="{:.2f}")
        line("peak memory on the play screen, MiB", r["mem"], r["pmem"])
        line("peak memory, autoplay of 5 levels, MiB", r["m5"])
        line("peak memory, autoplay of 40 levels, MiB", r["m40"])
        line("panning a zoomed picture, ms CPU per drawn frame", r["pan"], fmt="{:.1f}")
        line("still play screen, % of a core over 10 s", r["cpu"], r["pcpu"], fmt="{:.2f}")
        line("level start, next pressed to the board shown, decoded early, ms", r["next"],
             fmt="{:.1f}")
        line("level start from level selection, nothing decoded, ms", r["cold"], fmt="{:.1f}")
        line("level selection with 1,000 levels, first frame shown, ms", r["sel"], fmt="{:.1f}")
    finally:
        x.stop()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

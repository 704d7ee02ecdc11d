#!/usr/bin/python3
"""Window figures of the player on its own Xvfb, alternated round by round with the references.

  bench/window_bench.py EXE CONTENT [--rounds 7] [--growth 200,1000,10000] [--only pan,pan-phone]

Every figure is taken in a window on a 1440x2800x24 Xvfb that this script starts and ends (by
its PID): 540x960, and a phone's 1080x2340 (also under --profile android); the display is
larger than the phone so that the game keeps its window at that size (it shrinks a window
taller than 90 % of the display). --only runs just the figures named (see FIGURES), for a
focused run of a few minutes. Programs are timed
from fork/exec; CPU is the process's own (utime + stime of all its threads), so the load of a
shared machine changes it less than wall time. In every round the references run beside the
game: the floor (../shared/peers/floor: a bare SDL window and one present, compiled here), the
LOVE 11 project (../shared/peers/love, drawing on demand) and the Godot 3 project
(../shared/peers/godot, low-processor mode), each where installed. Still screens are measured
in real time (no --fixed-dt: the player may sleep); pans and scrolls at a fixed 60 Hz step.
Prints one line a figure:
  FIGURE | game median (min-max) | floor | LOVE | Godot | ratio to the best reference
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


def peers_dir():
    """../shared/peers beside the repository; for a git worktree elsewhere, beside the
    repository it belongs to."""
    if os.environ.get("TS_PEERS_DIR"):
        return os.environ["TS_PEERS_DIR"]
    here = os.path.join(HERE, "..", "..", "shared", "peers")
    if os.path.isdir(here):
        return here
    common = subprocess.run(["git", "-C", HERE, "rev-parse", "--path-format=absolute",
                             "--git-common-dir"], capture_output=True, text=True).stdout.strip()
    return os.path.join(os.path.dirname(common), "..", "shared", "peers") if common else here


PEERS = peers_dir()
PHONE = "1080x2340"
SCREEN = "1440x2800x24"
FIGURES = ("first", "still", "pan", "pan-phone", "pan-android", "start", "scroll", "scroll-phone",
           "autoplay", "trace")
# The level count of the phone's cold scroll (the shipped content's).
PHONE_LEVELS = 200


def cpu_seconds(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            rest = f.read().rsplit(")", 1)[1].split()
        return (int(rest[11]) + int(rest[12])) / CLK_TCK
    except OSError:
        return None


def vm_hwm_mib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return None


def end(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Run:
    """One program run; its merged output is read line by line on a thread. `marks` are
    regular expressions whose first match records the time, the CPU so far and the match."""

    def __init__(self, cmd, env, marks=()):
        self.lines = []
        self.marks = [re.compile(m) for m in marks]
        self.seen = {}
        self.t0 = time.monotonic()
        self.proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL, text=True, errors="replace")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            for m in self.marks:
                if m.pattern not in self.seen:
                    hit = m.search(line)
                    if hit:
                        self.seen[m.pattern] = (time.monotonic(), cpu_seconds(self.proc.pid), hit)
            self.lines.append(line)

    def ms_to(self, mark):
        s = self.seen.get(mark)
        return (s[0] - self.t0) * 1000 if s else None

    def finish(self, timeout=600):
        try:
            self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            end(self.proc)
        self.reader.join(5)
        return "".join(self.lines)


class Xvfb:
    def __init__(self, screen):
        n = 90
        while os.path.exists(f"/tmp/.X{n}-lock") or os.path.exists(f"/tmp/.X11-unix/X{n}"):
            n += 1
        self.display = f":{n}"
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", screen,
                                      "-nolisten", "tcp", "-noreset"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return
            time.sleep(0.1)
        raise RuntimeError("Xvfb did not start")

    def stop(self):
        end(self.proc)


def still(runs, wait, window=10.0):
    """CPU share of one core over `window` s after `wait` s, and VmHWM, of runs started
    together (so that they share the machine's load alike)."""
    time.sleep(wait)
    c0 = [cpu_seconds(r.proc.pid) for r in runs]
    t0 = time.monotonic()
    time.sleep(window)
    c1 = [cpu_seconds(r.proc.pid) for r in runs]
    t1 = time.monotonic()
    hwm = [vm_hwm_mib(r.proc.pid) for r in runs]
    out = []
    for r, a, b, m in zip(runs, c0, c1, hwm):
        end(r.proc)
        r.finish(10)
        out.append((100 * (b - a) / (t1 - t0) if a is not None and b is not None else None, m))
    return out


def make_content(content, work, levels):
    """A content folder of `levels` levels made from the shipped ones (links, a longer
    LevelInfo and the home scene's level count)."""
    c = os.path.join(work, f"content{levels}")
    if os.path.isdir(c):
        return c
    src = os.path.abspath(content)
    os.makedirs(os.path.join(c, "resources", "OriginalImg"))
    os.makedirs(os.path.join(c, "resources", "DiffrentImg"))
    os.makedirs(os.path.join(c, "scenes"))
    for e in os.listdir(src):
        if e not in ("resources", "LevelInfo", "scenes", "manifest.json"):
            os.symlink(os.path.join(src, e), os.path.join(c, e))
    for e in os.listdir(os.path.join(src, "resources")):
        if e not in ("OriginalImg", "DiffrentImg"):
            os.symlink(os.path.join(src, "resources", e), os.path.join(c, "resources", e))
    for e in os.listdir(os.path.join(src, "scenes")):
        if e != "1_home.json":
            os.symlink(os.path.join(src, "scenes", e), os.path.join(c, "scenes", e))
    with open(os.path.join(src, "scenes", "1_home.json")) as f:
        home = re.sub(r'"totalLevel": *\d+', f'"totalLevel": {levels}', f.read())
    with open(os.path.join(c, "scenes", "1_home.json"), "w") as f:
        f.write(home)
    with open(os.path.join(src, "LevelInfo")) as f:
        lines = [line for line in f.read().split("\n") if line.strip()]
    out = []
    for i in range(levels):
        s = i % len(lines) + 1
        for kind, name in (("OriginalImg", "img_original"), ("DiffrentImg", "img_different")):
            os.symlink(os.path.join(src, "resources", kind, f"{name}_{s}.png"),
                       os.path.join(c, "resources", kind, f"{name}_{i + 1}.png"))
        out.append(lines[s - 1])
    with open(os.path.join(c, "LevelInfo"), "w") as f:
        f.write("\n".join(out))
    return c


class Game:
    def __init__(self, exe, content, work, env):
        self.exe, self.content, self.work, self.env = exe, content, work, env
        self.runs = 0

    def cmd(self, *args, size="540x960", content=None, android=False):
        self.runs += 1
        data = os.path.join(self.work, f"data{self.runs}")
        shutil.rmtree(data, ignore_errors=True)
        where = (["--profile", "android", "--app-storage", data] if android
                 else ["--data-dir", data])
        return [self.exe, "--size", size, "--offline", "--content", content or self.content] + \
            where + list(args)

    def script(self, lines):
        self.runs += 1
        path = os.path.join(self.work, f"script{self.runs}.txt")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        return path

    def first_frame(self, **kw):
        run = Run(self.cmd("--quit-after", "0.001", **kw), self.env, [r"first frame drawn"])
        run.finish(60)
        return run.ms_to("first frame drawn")

    # Real-time runs that end up on a still screen: (name, script lines, seconds to settle).
    STILLS = {
        "home": ([], 8),
        "level selection": (["6 click HomeManagerScript.PlayBtnClick"], 9),
        "play": (["6 click HomeManagerScript.PlayBtnClick",
                  "7.5 click LevelSelectionManager.StartBtnClick"], 15),
        "settings panel": (["6 click HomeManagerScript.SettingBtnClick"], 9),
    }

    def still_run(self, name, **kw):
        lines, settle = self.STILLS[name]
        script = self.script(lines + ["120 quit"])
        return Run(self.cmd("--script", script, **kw), self.env), settle

    def to_level(self):
        return ["6 click HomeManagerScript.PlayBtnClick",
                "7.5 click LevelSelectionManager.StartBtnClick"]

    def pan_runs(self, **kw):
        """Two runs at a fixed 60 Hz step: zoomed and left, zoomed and dragged to and fro for
        10 s; CPU per drawn frame is the difference of their CPU over that of their frames."""
        base = self.to_level() + ["13.5 pinch 0 420 2 0.4"]
        drags = [f"{15 + 0.5 * i:.1f} drag {-200 if i % 2 == 0 else 200} 420 "
                 f"{200 if i % 2 == 0 else -200} 440 0.45" for i in range(20)]
        runs = []
        for lines in (base + ["15 quit"], base + drags + ["25.2 quit"]):
            script = self.script(lines)
            runs.append(Run(["/usr/bin/time", "-f", "TS_CPU %U %S"] + self.cmd(
                "--fixed-dt", "0.0166667", "--script", script, **kw), self.env))
        return runs

    @staticmethod
    def pan_result(runs):
        out = []
        for r in runs:
            text = r.finish(120)
            cpu = re.search(r"TS_CPU ([\d.]+) ([\d.]+)", text)
            drawn = re.search(r"frames, (\d+) drawn", text)
            if not cpu or not drawn:
                return None
            out.append((float(cpu.group(1)) + float(cpu.group(2)), int(drawn.group(1))))
        frames = out[1][1] - out[0][1]
        return 1000 * (out[1][0] - out[0][0]) / frames if frames > 0 else None

    def level_start(self, **kw):
        """Level start from level selection, nothing decoded (the first), and next pressed
        (the others), over an autoplay of 5 levels; and its peak memory."""
        run = Run(["/usr/bin/time", "-f", "TS_RSS %M"] + self.cmd(
            "--fast", "--fixed-dt", "0.05", "--autoplay", "5", **kw), self.env)
        text = run.finish(600)
        rss = re.search(r"TS_RSS (\d+)", text)
        shown = [float(x) for x in re.findall(r"scene 3 \(GamePlayScene\) shown ([\d.]+) ms", text)]
        return (int(rss.group(1)) / 1024 if rss else None), shown

    def level_start_tapped(self, **kw):
        """Level start from level selection, cold (a fresh data folder), in real time: the
        list opens at 6 s and a player taps its first level 1.5 s later."""
        script = self.script(self.to_level() + ["8.5 quit"])
        text = Run(self.cmd("--script", script, **kw), self.env).finish(120)
        shown = re.search(r"scene 3 \(GamePlayScene\) shown ([\d.]+) ms", text)
        return float(shown.group(1)) if shown else None

    def autoplay_peak(self, levels):
        run = Run(["/usr/bin/time", "-f", "TS_RSS %M"] + self.cmd(
            "--fast", "--fixed-dt", "0.05", "--autoplay", str(levels)), self.env)
        rss = re.search(r"TS_RSS (\d+)", run.finish(900))
        return int(rss.group(1)) / 1024 if rss else None

    def scroll(self, content, **kw):
        """Level selection opened and scrolled from the top down for 12 s (a drag of 600
        layout units every 0.3 s), cold (a fresh data folder: no thumbnails yet), at a fixed
        60 Hz step: its first frame, its drawn frames and the peak memory."""
        lines = ["6 click HomeManagerScript.PlayBtnClick"]
        lines += [f"{7 + 0.3 * i:.1f} drag 0 -600 0 600 0.2" for i in range(40)]
        lines += ["19.5 quit"]
        script = self.script(lines)
        run = Run(["/usr/bin/time", "-f", "TS_RSS %M"] + self.cmd(
            "--fixed-dt", "0.0166667", "--script", script, content=content, **kw), self.env)
        text = run.finish(300)
        first = re.search(r"scene 2 \(LevelSelect\) shown ([\d.]+) ms", text)
        frames = re.search(r"\(LevelSelect\): \d+ frames drawn after its first took ([\d.]+) ms \(median\), ([\d.]+) ms \(95th "
                           r"percentile\), ([\d.]+) ms \(slowest\)", text)
        rss = re.search(r"TS_RSS (\d+)", text)
        return {"first": float(first.group(1)) if first else None,
                "median": float(frames.group(1)) if frames else None,
                "p95": float(frames.group(2)) if frames else None,
                "slowest": float(frames.group(3)) if frames else None,
                "peak": int(rss.group(1)) / 1024 if rss else None}

    def idle_trace(self):
        """strace of the still play screen for 5 s: the main thread's waits and wake-ups."""
        if shutil.which("strace") is None:
            return "strace is missing"
        run, settle = self.still_run("play")
        time.sleep(settle)
        tr = subprocess.run(["timeout", "-s", "INT", "5", "strace", "-p", str(run.proc.pid),
                             "-e", "trace=poll,ppoll,select,pselect6,nanosleep,clock_nanosleep,"
                             "futex,epoll_wait", "-T"], capture_output=True, text=True)
        end(run.proc)
        run.finish(10)
        waits = re.findall(r"^(\w+)\((.*)\) += (\S+).*<([\d.]+)>", tr.stderr, re.M)
        if not waits:
            return "no waits seen (" + tr.stderr.strip().splitlines()[-1:][0] + ")" \
                if tr.stderr.strip() else "no waits seen"
        longest = max(waits, key=lambda w: float(w[3]))
        return (f"{len(waits)} waits in 5 s on the main thread, {sum(float(w[3]) for w in waits):.2f}"
                f" s of it blocked; the longest: {longest[0]}({longest[1]}) = {longest[2]} "
                f"after {float(longest[3]):.3f} s")


class Floor:
    """The floor: a bare SDL window, a clear and one present (mode a, compose table off)."""

    def __init__(self, work, env):
        self.env = dict(env, XCOMPOSEFILE="/dev/null")
        src = os.path.join(PEERS, "floor", "floor.c")
        self.exe = os.path.join(work, "floor")
        self.ok = False
        if os.path.exists(src) and shutil.which("cc") and shutil.which("pkg-config"):
            flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_image"],
                                   capture_output=True, text=True).stdout.split()
            self.ok = subprocess.run(["cc", "-O2", "-o", self.exe, src] + flags,
                                     capture_output=True).returncode == 0

    def first_frame(self):
        run = Run([self.exe, "a"], self.env, [r"FLOOR_PRESENT"])
        run.finish(60)
        return run.ms_to("FLOOR_PRESENT")


class Peer:
    """A reference project under a fresh HOME of its own."""

    def __init__(self, work, env, name):
        self.name = name
        home = os.path.join(work, name + "-home")
        os.makedirs(os.path.join(home, "run"), mode=0o700, exist_ok=True)
        self.env = dict(env, HOME=home, XDG_CONFIG_HOME=home + "/.config",
                        XDG_DATA_HOME=home + "/.local/share", XDG_CACHE_HOME=home + "/.cache",
                        XDG_RUNTIME_DIR=home + "/run")


class Love(Peer):
    def __init__(self, work, env):
        super().__init__(work, env, "love")
        self.project = os.path.join(PEERS, "love", "project")
        self.ok = shutil.which("love") is not None and os.path.isdir(self.project)

    def first_frame(self):
        run = Run(["love", self.project, "--measure-first-frame"], self.env,
                  [r"LOVE_FIRST_FRAME_MS"])
        run.finish(60)
        return run.ms_to("LOVE_FIRST_FRAME_MS")

    def still_run(self):
        return Run(["love", self.project, "--ondemand"], self.env)

    def pan_run(self):
        return Run(["love", self.project, "--ondemand", "--pan", "1"], self.env,
                   [r"PAN_START (\d+)", r"PAN_END (\d+)"])

    @staticmethod
    def pan_result(run):
        run.finish(60)
        a, b = run.seen.get(r"PAN_START (\d+)"), run.seen.get(r"PAN_END (\d+)")
        if not a or not b or a[1] is None or b[1] is None:
            return None
        frames = int(b[2].group(1)) - int(a[2].group(1))
        return 1000 * (b[1] - a[1]) / frames if frames > 0 else None


class Godot(Peer):
    def __init__(self, work, env):
        super().__init__(work, env, "godot")
        src = os.path.join(PEERS, "godot", "project")
        self.ok = shutil.which("godot3") is not None and os.path.isdir(os.path.join(src, ".import"))
        if not self.ok:
            return
        dst = os.path.join(work, "godot-project")
        shutil.copytree(src, dst)
        with open(os.path.join(dst, "override.cfg"), "w") as f:
            f.write("[application]\nrun/low_processor_mode=true\n")
        self.cmd = ["godot3", "--video-driver", "GLES2", "--path", dst]

    def first_frame(self):
        run = Run(self.cmd + ["--measure-first-frame"], self.env, [r"FIRST_FRAME_TICKS_MSEC"])
        run.finish(60)
        return run.ms_to("FIRST_FRAME_TICKS_MSEC")

    def still_run(self):
        return Run(self.cmd, self.env)


def spread(values, fmt):
    values = [v for v in values if v is not None]
    if not values:
        return "-"
    return (fmt + " (" + fmt + "-" + fmt + ")").format(statistics.median(values), min(values),
                                                     max(values))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("exe")
    ap.add_argument("content")
    ap.add_argument("content1000", nargs="?", help="ignored: the growth contents are made here")
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--growth", default="200,1000,10000")
    ap.add_argument("--only", default=",".join(FIGURES),
                    help="comma-separated figures to run: " + ",".join(FIGURES))
    a = ap.parse_args()
    only = set(a.only.split(","))
    if only - set(FIGURES):
        ap.error("--only knows " + ",".join(FIGURES))
    if shutil.which("Xvfb") is None:
        print("window figures: Xvfb is missing (apt-get install xvfb)")
        return 0
    work = tempfile.mkdtemp(prefix="ts-window-")
    x = Xvfb(SCREEN)
    r = {}

    def add(key, value):
        r.setdefault(key, []).append(value)

    try:
        env = dict(os.environ, DISPLAY=x.display)
        for k in ("SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "WAYLAND_DISPLAY"):
            env.pop(k, None)
        g = Game(os.path.abspath(a.exe), a.content, work, env)
        floor, love, godot = Floor(work, env), Love(work, env), Godot(work, env)
        growth = [int(n) for n in a.growth.split(",") if n] if "scroll" in only else []
        contents = {n: make_content(a.content, work, n)
                    for n in growth + ([PHONE_LEVELS] if "scroll-phone" in only else [])}
        # Warm-ups: the disk cache, Mesa's shader caches.
        g.first_frame()
        for p in (floor, love, godot):
            if p.ok:
                p.first_frame()
        for i in range(a.rounds):
            print(f"round {i + 1} of {a.rounds}", file=sys.stderr)
            for _ in range(2 if "first" in only else 0):  # first frames, one at a time
                add("ff", g.first_frame())
                if floor.ok:
                    add("ff floor", floor.first_frame())
                if love.ok:
                    add("ff love", love.first_frame())
                if godot.ok:
                    add("ff godot", godot.first_frame())
                add("ff phone", g.first_frame(size=PHONE))
                add("ff android", g.first_frame(size=PHONE, android=True))
            # Still screens, all at once on the one X server.
            if "still" in only:
                names = list(Game.STILLS)
                runs = [g.still_run(n) for n in names]
                runs.append(g.still_run("play", size=PHONE))
                runs.append(g.still_run("play", size=PHONE, android=True))
                runs.append(g.still_run("level selection", size=PHONE))
                settle = max(s for _, s in runs)
                started = time.monotonic()
                peers = []
                while time.monotonic() - started < settle - 3:
                    time.sleep(0.2)
                if love.ok:
                    peers.append(("love", love.still_run()))
                if godot.ok:
                    peers.append(("godot", godot.still_run()))
                left = settle - (time.monotonic() - started)
                res = still([run for run, _ in runs] + [p for _, p in peers], max(left, 3.0))
                for n, (cpu, hwm) in zip(names + ["play phone", "play android",
                                                  "level selection phone"], res):
                    add("cpu " + n, cpu)
                    add("mem " + n, hwm)
                for (n, _), (cpu, hwm) in zip(peers, res[len(runs):]):
                    add("cpu play " + n, cpu)
                    add("mem play " + n, hwm)
            # Pans, the game's at both sizes (and the phone profile) beside the LOVE one.
            pans = {k: g.pan_runs(**kw) for k, kw in (
                ("pan", {}), ("pan phone", {"size": PHONE}),
                ("pan android", {"size": PHONE, "android": True}))
                if k.replace(" ", "-") in only}
            lp = love.pan_run() if love.ok and "pan" in only else None
            for k, runs in pans.items():
                add(k, Game.pan_result(runs))
            if lp:
                add("pan love", Love.pan_result(lp))
            # Level starts, and their memory.
            if "start" in only:
                m, shown = g.level_start()
                add("m5", m)
                if shown:
                    add("cold", shown[0])
                    for s in shown[1:]:
                        add("next", s)
                m, shown = g.level_start(size=PHONE)
                add("m5 phone", m)
                if shown:
                    add("cold phone", shown[0])
                add("tap", g.level_start_tapped())
                add("tap phone", g.level_start_tapped(size=PHONE))
                add("tap android", g.level_start_tapped(size=PHONE, android=True))
            # Level selection, cold, scrolled: every growth step in every round (its slowest
            # frame is a figure of every round, not of a median).
            for n in growth:
                s = g.scroll(contents[n])
                for k, v in s.items():
                    add(f"scroll {n} {k}", v)
            # The same at a phone's size, where a level button is twice as wide.
            if "scroll-phone" in only:
                for k, v in g.scroll(contents[PHONE_LEVELS], size=PHONE).items():
                    add(f"scroll phone {k}", v)
            if i < 2 and "autoplay" in only:
                add("m40", g.autoplay_peak(40))
        trace = g.idle_trace() if "trace" in only else "not run"
    finally:
        x.stop()
        shutil.rmtree(work, ignore_errors=True)

    def med(key):
        v = [x for x in r.get(key, []) if x is not None]
        return statistics.median(v) if v else None

    refs = [("floor", floor.ok), ("LOVE", love.ok), ("Godot", godot.ok)]
    print(f"window: Xvfb {SCREEN}, {a.rounds} rounds alternated with "
          + ", ".join(f"{n} ({'yes' if ok else 'not installed'})" for n, ok in refs)
          + f"; load average at the end {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")

    def line(name, key, fmt="{:.0f}", peers=(), best=None):
        cells = [spread(r.get(key, []), fmt)]
        for p in ("floor", "love", "godot"):
            cells.append(spread(r.get(f"{key} {p}", []), fmt) if p in peers else "-")
        ratio = "-"
        if best and med(key) is not None and med(best) not in (None, 0):
            ratio = f"{med(key) / med(best):.2f}"
        print(f"{name} | " + " | ".join(cells) + f" | {ratio}")

    line("first frame presented, ms from exec (540x960)", "ff", peers=("floor", "love", "godot"),
         best="ff floor")
    line("still home screen, % of a core over 10 s", "cpu home", "{:.2f}")
    line("still level selection, % of a core over 10 s", "cpu level selection", "{:.2f}")
    line("still play screen, % of a core over 10 s", "cpu play", "{:.2f}", peers=("love", "godot"),
         best="cpu play love")
    line("still settings panel, % of a core over 10 s", "cpu settings panel", "{:.2f}")
    line("peak memory on the play screen, MiB", "mem play", peers=("love", "godot"),
         best="mem play love")
    line("panning a 2x picture, ms CPU per drawn frame", "pan", "{:.1f}", peers=("love",),
         best="pan love")
    line("level start from level selection, cold, tapped 1.5 s after it shows, ms", "tap", "{:.1f}")
    line("level start from level selection, cold, tapped at once (--fast autoplay), ms", "cold",
         "{:.1f}")
    line("level start, next pressed to the board shown, decoded early, ms", "next", "{:.1f}")
    line("peak memory, autoplay of 5 levels, MiB", "m5")
    line("peak memory, autoplay of 40 levels, MiB", "m40")
    for n in growth:
        line(f"level selection of {n:,} levels, cold: first frame shown, ms", f"scroll {n} first", "{:.1f}")
        line(f"level selection of {n:,} levels, cold scroll: median frame, ms", f"scroll {n} median", "{:.1f}")
        line(f"level selection of {n:,} levels, cold scroll: 95th percentile frame, ms", f"scroll {n} p95", "{:.1f}")
        line(f"level selection of {n:,} levels, cold scroll: slowest frame, ms", f"scroll {n} slowest", "{:.1f}")
        line(f"level selection of {n:,} levels, cold scroll: peak memory, MiB", f"scroll {n} peak")
    sel = med("mem level selection")
    top = med(f"scroll {growth[0]} peak") if growth else None
    if sel is not None and top is not None:
        print(f"cold scroll of {growth[0]} levels: peak over the still level selection, MiB | "
              f"{top - sel:+.0f} | - | - | - | -")
    print(f"phone: {PHONE} window")
    line(f"first frame presented, ms from exec ({PHONE})", "ff phone")
    line(f"first frame presented, ms from exec ({PHONE}, --profile android)", "ff android")
    line(f"still play screen, % of a core over 10 s ({PHONE})", "cpu play phone", "{:.2f}")
    line(f"still play screen, % of a core over 10 s ({PHONE}, --profile android)", "cpu play android", "{:.2f}")
    line(f"peak memory on the play screen, MiB ({PHONE})", "mem play phone")
    line(f"peak memory on the play screen, MiB ({PHONE}, --profile android)", "mem play android")
    line(f"peak memory, autoplay of 5 levels, MiB ({PHONE})", "m5 phone")
    line(f"panning a 2x picture, ms CPU per drawn frame ({PHONE})", "pan phone", "{:.1f}")
    line(f"panning a 2x picture, ms CPU per drawn frame ({PHONE}, --profile android)",
         "pan android", "{:.1f}")
    line(f"level start from level selection, cold, tapped 1.5 s after it shows, ms ({PHONE})",
         "tap phone", "{:.1f}")
    line(f"level start from level selection, cold, tapped 1.5 s after it shows, ms ({PHONE}, "
         "--profile android)", "tap android", "{:.1f}")
    line(f"level start from level selection, cold, tapped at once (--fast autoplay), ms ({PHONE})",
         "cold phone", "{:.1f}")
    line(f"still level selection, % of a core over 10 s ({PHONE})", "cpu level selection phone",
         "{:.2f}")
    line(f"peak memory on the still level selection, MiB ({PHONE})", "mem level selection phone")
    lp = f"level selection of {PHONE_LEVELS} levels"
    line(f"{lp}, cold: first frame shown, ms ({PHONE})", "scroll phone first", "{:.1f}")
    line(f"{lp}, cold scroll: median frame, ms ({PHONE})", "scroll phone median", "{:.1f}")
    line(f"{lp}, cold scroll: 95th percentile frame, ms ({PHONE})", "scroll phone p95", "{:.1f}")
    line(f"{lp}, cold scroll: slowest frame, ms ({PHONE})", "scroll phone slowest", "{:.1f}")
    line(f"{lp}, cold scroll: peak memory, MiB ({PHONE})", "scroll phone peak")
    sel, top = med("mem level selection phone"), med("scroll phone peak")
    if sel is not None and top is not None:
        print(f"cold scroll of {PHONE_LEVELS} levels: peak over the still level selection, MiB "
              f"({PHONE}) | {top - sel:+.0f} | - | - | - | -")
    print(f"idle evidence (strace, still play screen) | {trace}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

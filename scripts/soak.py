#!/usr/bin/env python3
"""Soak run: an hour of game time (by default) driven by a random-input bot, watching memory.

The bot boots to the main game, then walks, drives, enters and leaves vehicles (F, E), jumps, sprints,
looks around, presses every button named in the scenes and taps the screen at random places; every few
minutes it presses Play again in case a panel took it back to the title. The game runs headless with a
fixed step; its resident memory is sampled while it runs.

Fails (exit 1) on a crash or error exit, or when memory keeps growing: the peak of the last quarter of the
run more than --growth-mb above the peak of the second quarter (the first quarter is warm-up).

  scripts/soak.py [--game-seconds 3600] [--dt 0.05] [--seed 1] [--binary build/citydrive]
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KEYS = ["W", "A", "S", "D", "Space", "LeftShift", "F", "E", "Q", "R", "Return", "Tab", "UpArrow", "DownArrow"]
NEVER = ("Quit",)  # buttons that would end the run


def scene_buttons():
    paths = []
    for name in ("Title_Screen", "MainGame", "Manager"):
        with open(os.path.join(ROOT, "assets", "scenes", name + ".json")) as f:
            doc = json.load(f)
        stack = [(o, "") for o in doc.get("objects", [])]
        while stack:
            obj, parent = stack.pop()
            path = (parent + "/" if parent else "") + obj.get("name", "GameObject")
            if any(c.get("type") == "Button" for c in obj.get("components", [])):
                if not any(n in path for n in NEVER):
                    paths.append(path)
            stack.extend((c, path) for c in obj.get("children", []))
    return sorted(paths)


def make_script(seconds, seed):
    rnd = random.Random(seed)
    buttons = scene_buttons()
    steps = [{"t": 7.0, "press": "Canvas/MainMenu/Play"}]
    t = 14.0
    next_play = 300.0
    while t < seconds:
        kind = rnd.random()
        if kind < 0.35:
            steps.append({"t": t, "axis": rnd.choice(["Vertical", "Horizontal"]), "value": rnd.choice([-1, -0.5, 0, 0.5, 1])})
        elif kind < 0.6:
            key = rnd.choice(KEYS)
            steps.append({"t": t, "key": key, "down": True})
            steps.append({"t": t + rnd.uniform(0.05, 2.0), "key": key, "down": False})
        elif kind < 0.7:
            steps.append({"t": t, "axis": rnd.choice(["Mouse X", "Mouse Y"]), "value": rnd.uniform(-1, 1)})
        elif kind < 0.85:
            steps.append({"t": t, "press": rnd.choice(buttons)})
        else:
            x, y = rnd.uniform(0, 1280), rnd.uniform(0, 720)
            steps.append({"t": t, "pointer": [x, y], "down": True})
            steps.append({"t": t + 0.1, "pointer": [x, y], "down": False})
        if t >= next_play:
            steps.append({"t": t, "press": "Canvas/MainMenu/Play"})
            next_play += 300.0
        t += rnd.uniform(0.2, 3.0)
    return {"steps": steps}


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game-seconds", type=float, default=3600)
    ap.add_argument("--dt", type=float, default=0.05)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "citydrive"))
    ap.add_argument("--growth-mb", type=float, default=64)
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="citydrive-soak-")
    script = os.path.join(work, "bot.json")
    with open(script, "w") as f:
        json.dump(make_script(args.game_seconds, args.seed), f)
    cmd = [args.binary, "--headless", "--seconds", str(args.game_seconds), "--dt", str(args.dt), "--seed", str(args.seed),
           "--input", script, "--data-dir", os.path.join(work, "data"), "--backend", "off"]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    log = open(os.path.join(work, "game.log"), "w")
    start = time.time()
    proc = subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, env=env)
    samples = []  # (wall seconds, rss kB)
    while proc.poll() is None:
        r = rss_kb(proc.pid)
        if r:
            samples.append((time.time() - start, r))
        time.sleep(0.5)
    wall = time.time() - start
    code = proc.returncode
    print(f"soak: {args.game_seconds:.0f} s of game time in {wall:.0f} s wall, exit code {code}, log {log.name}")
    if not samples:
        print("soak: no memory samples")
        return 1
    quarters = [samples[i * len(samples) // 4:(i + 1) * len(samples) // 4] or samples for i in range(4)]
    for i, q in enumerate(quarters):
        print(f"soak: quarter {i + 1}: peak resident memory {max(r for _, r in q) / 1024:.1f} MB")
    step = max(1, len(samples) // 12)
    print("soak: resident memory by share of the run: " +
          ", ".join(f"{100 * i // len(samples)}% {samples[i][1] / 1024:.0f} MB" for i in range(0, len(samples), step)))
    growth = (max(r for _, r in quarters[3]) - max(r for _, r in quarters[1])) / 1024
    print(f"soak: growth from the second to the last quarter: {growth:+.1f} MB (limit {args.growth_mb:.0f} MB)")
    if code != 0:
        print("soak: FAILED: the game did not end cleanly")
        return 1
    if growth > args.growth_mb:
        print("soak: FAILED: memory keeps growing")
        return 1
    print("soak: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

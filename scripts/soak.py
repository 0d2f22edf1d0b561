#!/usr/bin/env python3
"""Soak run: an hour of game time (by default) driven by a random-input bot, watching memory.

The bot boots to the main game, walks to the parked car at the start and then goes round a cycle: in
(F), a drive with random throttle, brake, steering and keys, out (F), a spell on foot looking round,
jumping, sprinting, pressing every button named in the scenes and tapping the screen at random places,
now and then walking off; every five minutes it presses Play in case a panel took it back to the title.
The game runs headless with a fixed step, offline; its resident memory is sampled while it runs.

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
FOOT_KEYS = ["Space", "LeftShift", "E", "Q", "R", "Return", "Tab"]  # on foot the bot stays by its car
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
    # Into the game, straight to the parked car in front of the start point, in, a drive, out again.
    steps = [{"t": 7.0, "press": "Canvas/MainMenu/Play"},
             {"t": 13.0, "key": "W", "down": True}, {"t": 15.0, "key": "W", "down": False},
             {"t": 15.5, "key": "F", "down": True}, {"t": 15.6, "key": "F", "down": False},
             {"t": 20.0, "key": "W", "down": True}, {"t": 24.0, "key": "W", "down": False},
             {"t": 30.5, "key": "F", "down": True}, {"t": 30.6, "key": "F", "down": False}]
    t = 40.0  # the climb out takes a few seconds
    next_play = 300.0
    cycle = 0
    while t < seconds:
        # Back in: the player stands beside the car it just left (unless the last walk took it away); a
        # step out of the car's enter area and back shows the enter button again.
        steps += [{"t": t, "key": "A", "down": True}, {"t": t + 1.0, "key": "A", "down": False},
                  {"t": t + 1.0, "key": "D", "down": True}, {"t": t + 2.0, "key": "D", "down": False},
                  {"t": t + 2.5, "key": "F", "down": True}, {"t": t + 2.6, "key": "F", "down": False}]
        t += 7.5
        drive_end = t + rnd.uniform(5, 25)
        while t < drive_end:  # drive: throttle, brake, steer, handbrake, horn-like keys
            steps.append({"t": t, "axis": "Vertical", "value": rnd.choice([-1, 0.5, 1, 1])})
            steps.append({"t": t, "axis": "Horizontal", "value": rnd.choice([-1, -0.3, 0, 0, 0.3, 1])})
            if rnd.random() < 0.2:
                key = rnd.choice(["Space", "Q", "R", "E"])
                steps += [{"t": t, "key": key, "down": True}, {"t": t + 0.3, "key": key, "down": False}]
            t += rnd.uniform(0.3, 2.0)
        steps += [{"t": t, "axis": "Vertical", "value": 0}, {"t": t, "axis": "Horizontal", "value": 0},
                  {"t": t + 3.0, "key": "F", "down": True}, {"t": t + 3.1, "key": "F", "down": False}]
        t += 8.0
        # On foot: look round, jump, sprint, press buttons, tap the screen; now and then walk off.
        foot_end = t + rnd.uniform(3, 10)
        while t < foot_end:
            kind = rnd.random()
            if kind < 0.3:
                steps.append({"t": t, "axis": rnd.choice(["Mouse X", "Mouse Y"]), "value": rnd.uniform(-1, 1)})
            elif kind < 0.5:
                key = rnd.choice(FOOT_KEYS)
                steps += [{"t": t, "key": key, "down": True}, {"t": t + rnd.uniform(0.05, 1.0), "key": key, "down": False}]
            elif kind < 0.75:
                steps.append({"t": t, "press": rnd.choice(buttons)})
            else:
                x, y = rnd.uniform(0, 1280), rnd.uniform(0, 720)
                steps += [{"t": t, "pointer": [x, y], "down": True}, {"t": t + 0.1, "pointer": [x, y], "down": False}]
            t += rnd.uniform(0.2, 1.5)
        steps += [{"t": t, "axis": "Mouse X", "value": 0}, {"t": t, "axis": "Mouse Y", "value": 0}]
        cycle += 1
        if cycle % 4 == 0:  # a walk off and back
            walk = rnd.uniform(1, 4)
            steps += [{"t": t, "axis": "Vertical", "value": 1}, {"t": t + walk, "axis": "Vertical", "value": -1},
                      {"t": t + 2 * walk, "axis": "Vertical", "value": 0}]
            t += 2 * walk + 1.0
        if t >= next_play:
            steps.append({"t": t, "press": "Canvas/MainMenu/Play"})
            next_play += 300.0
        t += 1.0
    return {"steps": steps}


def refused_address():
    """A loopback port with nothing behind it: the game runs as on a device without a connection."""
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return f"http://127.0.0.1:{s.getsockname()[1]}"


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def report_trace(path):
    """What the bot got the game to do, from the run's trace."""
    games = entries = errors = presses = doors = 0
    with open(path) as f:
        for line in f:
            e = json.loads(line)
            kind = e.get("kind")
            if kind == "scene" and e.get("event") == "loaded" and e.get("scene") == "MainGame":
                games += 1
            elif kind == "analytics" and e.get("name", "").startswith("Vehicle_"):
                entries += 1
            elif kind == "log" and e.get("level") == "error":
                errors += 1
            elif kind == "sound" and "touch" in e.get("clip", ""):
                presses += 1
            elif kind == "sound" and "door_open" in e.get("clip", ""):
                doors += 1
    print(f"soak: main game loaded {games} times, {entries} vehicle entries, {doors} doors opened (in and out), "
          f"{presses} button sounds, {errors} errors logged")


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
           "--input", script, "--data-dir", os.path.join(work, "data"), "--backend", refused_address(),
           "--trace", os.path.join(work, "trace.jsonl")]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    log = open(os.path.join(work, "game.log"), "w")
    start = time.time()
    proc = subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, env=env)
    samples = []  # (wall seconds, rss kB)
    while proc.poll() is None:
        r = rss_kb(proc.pid)
        if r:
            samples.append((time.time() - start, r))
        time.sleep(0.1)
    wall = time.time() - start
    code = proc.returncode
    print(f"soak: {args.game_seconds:.0f} s of game time in {wall:.0f} s wall, exit code {code}, log {log.name}")
    report_trace(os.path.join(work, "trace.jsonl"))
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

#!/usr/bin/env bash
# Takes the README's pictures of the city from four viewpoints: the game under Xvfb, MainGame opened
# directly, the player and its camera placed at each viewpoint in a scratch copy of the scene, and F12;
# then the picture of the player driving the hatchback, from a scripted run of the whole game.
#   tools/citygen/screenshots.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '{"steps": [{"t": 2.5, "key": "F12", "down": true}, {"t": 2.6, "key": "F12", "down": false}, {"t": 3.0, "quit": true}]}' >"$work/input.json"

shoot() {  # name x z yaw pitch distance
  local name=$1 assets="$work/assets-$1"
  mkdir -p "$assets/scenes"
  for f in assets/*; do [ "$(basename "$f")" = scenes ] || ln -s "$PWD/$f" "$assets/"; done
  cp assets/scenes/*.json "$assets/scenes/"
  python3 - "$assets/scenes/MainGame.json" "$2" "$3" "$4" "$5" "$6" <<'PY'
import json, sys
path, x, z, yaw, pitch, dist = sys.argv[1], *map(float, sys.argv[2:])
scene = json.load(open(path))
for o in scene["objects"]:
    if o.get("name") == "Player":
        o["position"] = [x, 0.1, z]
        o["rotation"] = [0, yaw, 0]
    if o.get("name") == "CameraObject":
        o["position"] = [x, 1.7, z]
        for c in o["components"]:
            if c["type"] == "KitCamera":
                c.update({"Yaw": yaw, "Pitch": pitch, "MaxPitch": 85, "FollowSpeed": 0})
                c["CameraStates"][0]["Distance"] = dist
        for ch in o.get("children", []):
            for c in ch.get("components", []):
                if c["type"] == "Camera" and dist > 50:
                    c["farClipPlane"] = 2000
    if o.get("name") == "City" and dist > 50:
        # From high up the street-level fog would hide the town.
        for g in o["children"]:
            for ch in g.get("children", []):
                for c in ch.get("components", []):
                    if c["type"] == "RenderSettings":
                        c.update({"fogStartDistance": 700, "fogEndDistance": 1600})
json.dump(scene, open(path, "w"))
PY
  rm -rf "$work/data-$name"
  xvfb-run -a -s "-screen 0 1280x720x24" "$BUILD/citydrive" --window --scene 2 --dt 0.0166667 \
    --assets "$assets" --data-dir "$work/data-$name" --input "$work/input.json" >/dev/null 2>&1
  cp "$work/data-$name"/screenshots/*.png "docs/city_$name.png"
  echo "docs/city_$name.png"
}

# The game itself from the title screen: the end-to-end scenario's walk to the hatchback and the drive out
# of the car park, with a picture as it turns into the street.
drive() {
  rm -rf "$work/data-driving"
  python3 - "$work/driving.json" <<'PY'
import json, sys
steps = json.load(open("tests/e2e/drive_city_car.json"))["steps"]
steps = [s for s in steps if s["t"] < 24.0] + [{"t": 24.0, "key": "F12", "down": True},
                                              {"t": 24.1, "key": "F12", "down": False}, {"t": 24.5, "quit": True}]
json.dump({"steps": steps}, open(sys.argv[1], "w"))
PY
  xvfb-run -a -s "-screen 0 1280x720x24" "$BUILD/citydrive" --window --dt 0.02 --seed 3 \
    --data-dir "$work/data-driving" --input "$work/driving.json" >/dev/null 2>&1
  cp "$work/data-driving"/screenshots/*.png docs/city_driving.png
  echo docs/city_driving.png
}

shoot street -7 -40 0 8 4
shoot junction 8 -9 -40 14 7
shoot football 135 -12 180 32 16
shoot above -40 -150 25 62 300
drive

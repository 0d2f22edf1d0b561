#!/usr/bin/env bash
# Plays the game's first minutes the way a person would and checks what the screen showed.
#
# It starts a virtual X display (Xvfb), opens the game's window on it, sends real X keyboard and mouse
# events (xdotool) from a step script, saves screenshots (ImageMagick's import) and compares them
# (ImageMagick's compare): the view keeps turning through 3,000 px of mouse look, and the repair offer
# opened from the HUD is gone again after its close button. Real X events take the player's path through
# the window: pointer capture, focus, key timing.
#
# Usage (from the project's root, after a build):
#   tests/playtest/run.sh [--game build/citydrive] [--out DIR] [SCRIPT]
#     SCRIPT defaults to tests/playtest/first_minutes.txt; its steps, one a line ('#' starts a comment):
#       wait S | key NAME [S] | down NAME | up NAME | move X Y | rel DX DY | click [B] | clickat X Y [B]
#       | shot NAME | until KIND FIELD=VALUE [S]
#     `until` waits (default 20 s, then fails) for a line of the game's trace of that kind whose field has
#     that value, e.g. `until vehicle event=damaged`: a step that must happen in the game is waited for,
#     not guessed at with a fixed wait that a slow host may not meet.
# Needs Xvfb, xdotool and ImageMagick. Exits non-zero when the game dies, a step is malformed or a check
# fails; the screenshots stay in the output folder (a new temporary one unless --out is given).
set -uo pipefail

game="build/citydrive" out="" script="tests/playtest/first_minutes.txt"
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) script="$1"; shift ;;
  esac
done
for tool in Xvfb xdotool import compare convert identify; do
  command -v "$tool" >/dev/null || { echo "playtest: $tool is missing"; exit 2; }
done
[ -x "$game" ] || { echo "playtest: no game executable at $game (build it first)"; exit 2; }
[ -r "$script" ] || { echo "playtest: cannot read $script"; exit 2; }
[ -n "$out" ] || out=$(mktemp -d -t citydrive-playtest.XXXXXX)
mkdir -p "$out/data"

# A display of our own: Xvfb picks a free number and reports it.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp 2>"$out/xvfb.log")
xvfb_pid=$!
read -r -t 20 dnum <&3 || { echo "playtest: Xvfb did not start"; exit 2; }
export DISPLAY=":$dnum"
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -TERM "$game_pid" 2>/dev/null && sleep 1 && kill -KILL "$game_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

trace="$out/trace.jsonl"
SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-2} "$game" --window --data-dir "$out/data" \
  --trace "$trace" >"$out/game.log" 2>&1 &
game_pid=$!
win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --pid "$game_pid" --onlyvisible 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.2
done
[ -n "$win" ] || { echo "playtest: the game opened no window"; tail -n 20 "$out/game.log"; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null || true

# Waits up to S seconds for a trace line of KIND with FIELD=VALUE (the value as a JSON string or literal).
in_trace() {
  local kind="$1" field="${2%%=*}" value="${2#*=}" waited=0
  while ! grep -F "\"kind\":\"$kind\"" "$trace" 2>/dev/null |
    grep -qE "\"$field\":(\"$value\"|$value)[,}]"; do
    kill -0 "$game_pid" 2>/dev/null || { echo "playtest: the game exited waiting for $kind $2"; return 1; }
    if awk -v w="$waited" -v s="$3" 'BEGIN { exit !(w >= s) }'; then
      echo "playtest: FAIL no $kind line with $2 in the trace within $3 s"; return 1
    fi
    sleep 0.1; waited=$(awk -v w="$waited" 'BEGIN { print w + 0.1 }')
  done
}

n=0
while IFS= read -r line; do
  n=$((n + 1))
  line="${line%%#*}"; read -r -a w <<<"$line"; [ ${#w[@]} -eq 0 ] && continue
  kill -0 "$game_pid" 2>/dev/null || { echo "playtest: the game exited before step $n"; exit 1; }
  case "${w[0]}" in
    wait) sleep "${w[1]}" ;;
    key) if [ -n "${w[2]:-}" ]; then xdotool keydown "${w[1]}"; sleep "${w[2]}"; xdotool keyup "${w[1]}";
         else xdotool key "${w[1]}"; fi ;;
    down) xdotool keydown "${w[1]}" ;;
    up) xdotool keyup "${w[1]}" ;;
    move) xdotool mousemove --window "$win" "${w[1]}" "${w[2]}" ;;
    rel) xdotool mousemove_relative -- "${w[1]}" "${w[2]}" ;;
    click) xdotool click "${w[1]:-1}" ;;
    clickat) xdotool mousemove --window "$win" "${w[1]}" "${w[2]}"; sleep 0.05; xdotool click "${w[3]:-1}" ;;
    shot) import -window root "$out/${w[1]}.png" ;;
    until) in_trace "${w[1]}" "${w[2]}" "${w[3]:-20}" || exit 1 ;;
    *) echo "playtest: step $n not understood: $line"; exit 2 ;;
  esac
done <"$script"
kill -0 "$game_pid" 2>/dev/null || { echo "playtest: the game exited during the script"; exit 1; }

# ----- checks -----
# The share of pixels (in a region WxH+X+Y, or the whole picture) that differ by more than 10%.
changed() {
  local a="$out/$1.png" b="$out/$2.png" region="${3:-}" crop=()
  [ -n "$region" ] && crop=(-crop "$region" +repage)
  convert "$a" "${crop[@]}" "$out/.a.png" && convert "$b" "${crop[@]}" "$out/.b.png" || return 1
  local diff total
  diff=$(compare -metric AE -fuzz 10% "$out/.a.png" "$out/.b.png" null: 2>&1 >/dev/null | cut -d' ' -f1)
  total=$(identify -format '%[fx:w*h]' "$out/.a.png")
  awk -v d="$diff" -v t="$total" 'BEGIN { printf "%.3f", d / t }'
}
fail=0
check() {  # name, share, op (gt/lt), bound
  local ok
  ok=$(awk -v s="$2" -v b="$4" -v op="$3" 'BEGIN { print (op == "gt" ? s > b : s < b) }')
  if [ "$ok" = 1 ]; then echo "playtest: ok   $1 ($2 of the pixels changed)";
  else echo "playtest: FAIL $1 ($2 of the pixels changed, wanted $3 $4)"; fail=1; fi
}
prev=look_0
for step in 500 1000 1500 2000 2500 3000; do
  check "the view turned between $prev and look_$step" "$(changed "$prev" "look_$step")" gt 0.25
  prev=look_$step
done
dialog=560x320+360+200  # where the repair offer's window stands on the 1280 x 720 screen
check "the repair offer opened" "$(changed driven repair_open "$dialog")" gt 0.4
check "the repair offer is gone again" "$(changed repair_open repair_closed "$dialog")" gt 0.4
# Traffic and people keep moving behind the offer, and the camera settles for a while after the crash:
# what is left is held to well under the offer's own change, not to a still picture.
check "behind it the view is as before" "$(changed driven repair_closed "$dialog")" lt 0.35
rm -f "$out/.a.png" "$out/.b.png"
echo "playtest: screenshots and the game's log in $out"
exit $fail

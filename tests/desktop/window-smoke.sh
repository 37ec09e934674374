#!/usr/bin/env bash
# The desktop game in a real X window, used as a person uses it: under Xvfb, xdotool moves and
# clicks the mouse. The window opens, a click on PLAY passes the first screen, a mouse drag
# strikes, and moving the focus to another window pauses the battle, which stays paused after
# the focus comes back (screenshots with ImageMagick's import, checked for the pause menu).
# usage: window-smoke.sh GAME_BINARY OUT_DIR       exit 77: skipped (a tool is missing)
set -euo pipefail
game=$1
out=$2
for tool in Xvfb xdotool import convert xmessage; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "window-smoke: skipped: $tool is missing (apt-get install xvfb xdotool imagemagick x11-utils; make test installs them)"
    exit 77
  fi
done
mkdir -p "$out"
data=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$data"
}
trap cleanup EXIT

# A display number nobody uses.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "window-smoke: no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done

wait_window() {  # name -> window id
  for _ in $(seq 1 200); do
    if id=$(xdotool search --name "$1" 2>/dev/null | head -1) && [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.05
  done
  return 1
}
# Mean brightness (0..1) of the game's 540x960 window at the top left of the screen.
brightness() { convert "$1" -crop 540x960+0+0 +repage -colorspace gray -format '%[fx:mean]' info:; }
shot() { import -window root "$out/$1.png"; }

unset SDL_VIDEODRIVER
SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --skip-tutorials >"$out/game.log" 2>&1 &
pids+=($!)
gamepid=$!
win=$(wait_window '^Iaido$') || { echo "window-smoke: the game opened no window" >&2; cat "$out/game.log" >&2; exit 1; }
xdotool windowmove "$win" 0 0 windowfocus --sync "$win"
sleep 1.5
shot menu

# PLAY sits in the middle, 346 px above the bottom of a 540x960 window (36 % of its height).
xdotool mousemove 270 614 click 1
sleep 1.0
# A drag toward the upper right: a strike, through the touch path.
xdotool mousemove 270 480 mousedown 1 mousemove 320 430 mousemove 370 380 mouseup 1
sleep 0.5
kill -0 "$gamepid" || { echo "window-smoke: the game quit during the battle" >&2; cat "$out/game.log" >&2; exit 1; }
shot battle

# Another window takes the focus.
xmessage -geometry 300x100+700+100 "elsewhere" &
pids+=($!)
other=$(wait_window '^xmessage$') || { echo "window-smoke: the second window did not open" >&2; exit 1; }
xdotool windowfocus --sync "$other"
sleep 0.7
shot away
xdotool windowfocus --sync "$win"
sleep 1.0
shot back

b_battle=$(brightness "$out/battle.png")
b_away=$(brightness "$out/away.png")
b_back=$(brightness "$out/back.png")
echo "window-smoke: brightness battle $b_battle, focus elsewhere $b_away, focus back $b_back"
# The pause menu dims the field under an ink shade: the screen is much darker while it is up.
dimmed() { python3 -c "import sys; sys.exit(0 if float('$1') < 0.7 * float('$2') else 1)"; }
dimmed "$b_away" "$b_battle" || { echo "window-smoke: losing the focus did not pause the battle (see $out/away.png)" >&2; exit 1; }
dimmed "$b_back" "$b_battle" || { echo "window-smoke: the battle resumed by itself (see $out/back.png)" >&2; exit 1; }
kill -0 "$gamepid" || { echo "window-smoke: the game quit" >&2; exit 1; }
echo "window-smoke: ok"

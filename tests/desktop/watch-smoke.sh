#!/usr/bin/env bash
# Watching a run in the desktop window: a run nobody plays ends on the results screen, a click on
# Watch plays the run again in the window (the battle's light field under the REPLAY mark instead
# of the slate results), a click shows the controls and LEAVE comes back to the game's menu; the
# data folder's files keep every byte meanwhile, and the game is still running at the end.
# usage: watch-smoke.sh GAME_BINARY OUT_DIR        exit 77: skipped (a tool is missing)
set -euo pipefail
game=$1
out=$2
for tool in Xvfb xdotool import convert xmessage; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "watch-smoke: skipped: $tool is missing (apt-get install xvfb xdotool imagemagick x11-utils; make test installs them)"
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

# A display number nobody uses (apart from the window smoke test's range, which may run beside it).
display=""
for n in $(seq 150 200); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "watch-smoke: no free X display" >&2; exit 1; }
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
SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" --battle --skip-tutorials >"$out/game.log" 2>&1 &
pids+=($!)
gamepid=$!
win=$(wait_window '^Iaido$') || { echo "watch-smoke: the game opened no window" >&2; cat "$out/game.log" >&2; exit 1; }
xdotool windowmove "$win" 0 0 windowfocus --sync "$win"
# Nobody strikes: the first enemy ends the run, and the results screen comes up.
for _ in $(seq 1 60); do
  [ -f "$data/replay-last.rpl" ] && [ -f "$data/shrines.ozk" ] && break
  sleep 0.5
done
sleep 2.5
shot results
[ -f "$data/replay-last.rpl" ] || { echo "watch-smoke: no replay was kept" >&2; cat "$out/game.log" >&2; exit 1; }
(cd "$data" && md5sum ./*) > "$out/before.md5"

# Watch stands centred at the top of the 540x960 window, above the run's shrine.
xdotool mousemove 270 90 click 1
sleep 2.5
shot watching
xdotool mousemove 270 300 click 1
sleep 0.5
shot controls
# LEAVE: the right control of the band along the bottom.
xdotool mousemove 435 860 click 1
sleep 2.5
shot back
(cd "$data" && md5sum ./*) > "$out/after.md5"
kill -0 "$gamepid" || { echo "watch-smoke: the game quit" >&2; cat "$out/game.log" >&2; exit 1; }

b_results=$(brightness "$out/results.png")
b_watching=$(brightness "$out/watching.png")
echo "watch-smoke: brightness results $b_results, watching $b_watching"
brighter() { python3 -c "import sys; sys.exit(0 if float('$1') > 1.5 * float('$2') else 1)"; }
brighter "$b_watching" "$b_results" || { echo "watch-smoke: Watch did not play the run (see $out/watching.png)" >&2; exit 1; }
diff "$out/before.md5" "$out/after.md5" || { echo "watch-smoke: watching changed the data folder" >&2; exit 1; }
echo "watch-smoke: ok"

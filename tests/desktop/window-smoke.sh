#!/usr/bin/env bash
# The desktop game in a real X window, used as a person uses it: under Xvfb, xdotool moves and
# clicks the mouse. The window opens, a click on PLAY passes the first screen, a mouse drag
# strikes, and moving the focus to another window pauses the battle, which stays paused after
# the focus comes back (screenshots with ImageMagick's import, checked for the pause menu).
# Each step waits for the screen it needs (x-session.sh), so a busy machine only makes it slower.
# usage: window-smoke.sh GAME_BINARY OUT_DIR       exit 77: skipped (a tool is missing)
set -euo pipefail
game=$1
out=$2
tag=window-smoke
source "$(dirname "$0")/x-session.sh"
rm -f "$out"/*.png
start_display 90 140

# Where the screens show themselves in the 540x960 window: PLAY in the middle, 346 px above the
# bottom (36 % of the height); the battle's pause button at the top right; the pause menu's RESUME.
play_at=80x16+230+606
pause_button_at=12x30+450+130
resume_at=80x16+230+664

# The first screen is up once PLAY shows its red (the window opens black while the game starts).
menu_up() {
  local b
  b=$(brightness "$1")
  echo "brightness $b, PLAY $(colour "$1" "$play_at")"
  is_red "$1" "$play_at"
}
# The battle is on once its pause button stands at the top right over the light field.
battle_on() {
  local b p
  b=$(brightness "$1")
  p=$(brightness "$1" "$pause_button_at")
  echo "brightness $b, pause button $p"
  holds 'a > 0.6 && b < 0.4' "$b" "$p" && ! is_red "$1" "$play_at"
}
# The pause menu dims the field under an ink shade, RESUME on it: the screen is much darker than
# the battle was, and not because the run ended (the results screen has no RESUME there).
b_battle=1
paused() {
  local b
  b=$(brightness "$1")
  echo "brightness $b (battle $b_battle), RESUME $(colour "$1" "$resume_at")"
  holds 'a < 0.7 * b' "$b" "$b_battle" && is_red "$1" "$resume_at"
}

start_game --skip-tutorials
wait_for menu 30 menu_up || { alive "before its first screen"; fail "the first screen did not come up (see $out/menu.png)"; }

xdotool mousemove 270 614 click 1
wait_for battle 20 battle_on || { alive "after PLAY"; fail "a click on PLAY did not start the battle (see $out/battle.png)"; }
b_battle=$(brightness "$out/battle.png")
# A drag toward the upper right: a strike, through the touch path.
xdotool mousemove 270 480 mousedown 1 mousemove 320 430 mousemove 370 380 mouseup 1
alive "during the battle"

# Another window takes the focus.
xmessage -geometry 300x100+700+100 "elsewhere" &
pids+=($!)
other=$(wait_window '^xmessage$') || fail "the second window did not open"
focus "$other"
wait_for away 15 paused || fail "losing the focus did not pause the battle (see $out/away.png)"
focus "$win"
# The focus is back: a second later the battle must still be paused.
sleep 1.0
shot back
said=$(paused "$out/back.png") || fail "the battle resumed by itself: $said (see $out/back.png)"
echo "$tag: back after 1.0 s: $said"
alive "at the end"
echo "$tag: ok"

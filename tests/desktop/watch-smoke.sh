#!/usr/bin/env bash
# Watching a run in the desktop window: a run nobody plays ends on the results screen, a click on
# Watch plays the run again in the window (the battle's light field under the REPLAY mark instead
# of the slate results), a click shows the controls and LEAVE comes back to the game's menu; the
# data folder's files keep every byte meanwhile, and the game is still running at the end.
# Each step waits for the screen it needs (x-session.sh), so a busy machine only makes it slower.
# usage: watch-smoke.sh GAME_BINARY OUT_DIR        exit 77: skipped (a tool is missing)
set -euo pipefail
game=$1
out=$2
tag=watch-smoke
source "$(dirname "$0")/x-session.sh"
rm -f "$out"/*.png "$out"/*.md5 "$out"/results.last "$out"/leave-moved
# A display number nobody uses (apart from the window smoke test's range, which may run beside it).
start_display 150 200

# Where the screens show themselves in the 540x960 window: Watch centred at the top of the
# results, above the run's shrine; the REPLAY mark at the top left of the replay; LEAVE, the right
# control of the band along the bottom, where it stays once the run is over (never where SKIP was,
# so a double tap on SKIP does not leave); the menu's PLAY in the middle.
watch_at=100x16+220+82
replay_mark_at=60x12+64+144
leave_at=60x16+405+852
leave_at_end=$leave_at
play_at=80x16+230+606

# The results screen: slate under Watch's blue, done fading in (as bright as the shot before).
results_up() {
  local b before
  b=$(brightness "$1")
  before=$(cat "$out/results.last" 2>/dev/null || echo 9)
  echo "$b" >"$out/results.last"
  echo "brightness $b (before $before), Watch $(colour "$1" "$watch_at")"
  holds 'a < 0.5 && a - b < 0.01 && b - a < 0.01' "$b" "$before" && is_blue "$1" "$watch_at"
}
# The run plays again: the battle's light field (much brighter than the results) under REPLAY.
b_results=1
watching() {
  local b
  b=$(brightness "$1")
  echo "brightness $b (results $b_results), REPLAY $(colour "$1" "$replay_mark_at")"
  holds 'a > 1.5 * b' "$b" "$b_results" && is_red "$1" "$replay_mark_at"
}
controls_up() {
  echo "LEAVE on the right $(colour "$1" "$leave_at")"
  is_red "$1" "$leave_at" || is_red "$1" "$leave_at_end"
}
menu_up() {
  echo "brightness $(brightness "$1"), PLAY $(colour "$1" "$play_at")"
  is_red "$1" "$play_at"
}
# Back on the menu after LEAVE. The run may reach its end between a shot and the click, the band
# changing under the pointer: then LEAVE is clicked once more where it stands.
back_on_menu() {
  menu_up "$1" && return 0
  if [ ! -e "$out/leave-moved" ] && is_red "$1" "$leave_at_end"; then
    touch "$out/leave-moved"
    echo "(the run played to its end: LEAVE clicked again)"
    xdotool mousemove 435 860 click 1
  fi
  return 1
}
# The data folder's files, their sizes and times: the same twice a second apart once the game has
# written what the end of the run writes.
folder_state() { (cd "$data" && ls -l --time-style=+%s.%N); }
wait_folder_settled() {
  local before after deadline=$(($(now_ms) + 20000))
  before=$(folder_state)
  while :; do
    sleep 1
    after=$(folder_state)
    [ "$after" != "$before" ] || return 0
    [ "$(now_ms)" -lt "$deadline" ] || fail "the data folder was still changing after 20 s: $after"
    before=$after
  done
}

start_game --battle --skip-tutorials
# Nobody strikes: the first enemy ends the run, and the results screen comes up.
wait_for results 45 results_up || { alive "during the run"; fail "the run did not end on the results screen (see $out/results.png)"; }
[ -f "$data/replay-last.rpl" ] || { cat "$out/game.log" >&2; fail "no replay was kept"; }
wait_folder_settled
b_results=$(brightness "$out/results.png")
(cd "$data" && md5sum ./*) >"$out/before.md5"

xdotool mousemove 270 90 click 1
wait_for watching 20 watching || { alive "after Watch"; fail "Watch did not play the run (see $out/watching.png)"; }
xdotool mousemove 270 300 click 1
wait_for controls 10 controls_up || { alive "while watching"; fail "a click did not show the controls (see $out/controls.png)"; }
if is_red "$out/controls.png" "$leave_at"; then
  xdotool mousemove 435 860 click 1
else
  echo "$tag: the run had played to its end"
  touch "$out/leave-moved"
  xdotool mousemove 270 860 click 1
fi
wait_for back 20 back_on_menu || { alive "after LEAVE"; fail "LEAVE did not come back to the menu (see $out/back.png)"; }
(cd "$data" && md5sum ./*) >"$out/after.md5"
alive "at the end"
diff "$out/before.md5" "$out/after.md5" || fail "watching changed the data folder"
echo "$tag: ok"

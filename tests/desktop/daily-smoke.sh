#!/usr/bin/env bash
# The daily run in the desktop window: a click on the menu's DAILY starts the day's run in a
# session of its own, which nobody plays: the first enemy ends it on the daily results (no revive
# offered), the day's best and its replay are kept beside the saves and the profile and shrine
# files keep every byte; a click on MENU comes back to the game's menu.
# Each step waits for the screen it needs (x-session.sh), so a busy machine only makes it slower.
# usage: daily-smoke.sh GAME_BINARY OUT_DIR        exit 77: skipped (a tool is missing)
set -euo pipefail
game=$1
out=$2
tag=daily-smoke
source "$(dirname "$0")/x-session.sh"
rm -f "$out"/*.png "$out"/*.md5
# A display number nobody uses (apart from the other smoke tests' ranges, which may run beside it).
start_display 210 260

# Where the screens show themselves in the 540x960 window: the menu's PLAY (red) in the middle and
# DAILY (blue) at the top right; the daily results' SHARE (blue) and MENU (ink) along the card's foot.
play_at=80x16+230+606
daily_at=30x10+372+142
share_at=30x12+66+672
menu_click="380 705"

menu_up() {
  echo "PLAY $(colour "$1" "$play_at"), DAILY $(colour "$1" "$daily_at")"
  is_red "$1" "$play_at" && is_blue "$1" "$daily_at"
}
daily_results_up() {
  echo "SHARE $(colour "$1" "$share_at")"
  is_blue "$1" "$share_at"
}

start_game --local-time "2027-01-05 09:00"
wait_for menu 45 menu_up || { alive "on the way to the menu"; fail "the menu did not show DAILY (see $out/menu.png)"; }
# The fresh profile and shrine files are written by the first start; the menu saves once more
# when its count-up ends.
sleep 2
(cd "$data" && md5sum ./*.ozk) >"$out/before.md5"

xdotool mousemove 437 175 click 1
wait_for daily 60 daily_results_up || { alive "during the daily run"; fail "the daily run did not end on its results (see $out/daily.png)"; }
[ -f "$data/daily.json" ] || { cat "$out/game.log" >&2; fail "no daily records were kept"; }
[ -f "$data/replay-daily.rpl" ] || { cat "$out/game.log" >&2; fail "the daily run's replay was not kept"; }
grep -q '"date": "2027-01-05"' "$data/daily.json" || fail "the records hold no run of 2027-01-05: $(cat "$data/daily.json")"
(cd "$data" && md5sum ./*.ozk) >"$out/after.md5"
diff "$out/before.md5" "$out/after.md5" || fail "the daily run changed the profile or the shrines"
"$game" --verify "$data/replay-daily.rpl" || fail "the kept daily replay does not verify"

xdotool mousemove $menu_click click 1
wait_for back 30 menu_up || { alive "after MENU"; fail "MENU did not come back to the game's menu (see $out/back.png)"; }
alive "at the end"
echo "$tag: ok"

#!/usr/bin/env bash
# Only backends/ may include platform headers; the engine knows nothing of the game;
# nrbf/ knows neither the engine nor the game; inside game/, each folder includes only the folders
# on the floors below it (the list below).
set -euo pipefail
cd "$(dirname "$0")/.."
fail=0
platform='#\s*include\s*[<"](SDL|GL|GLES|GLES2|GLES3|EGL|KHR|emscripten|AL)[/._]'
if grep -rnE "$platform" engine game nrbf app --include='*.h' --include='*.cpp' 2>/dev/null | grep -v '^app/'; then
  echo "check-layers: platform headers outside backends/" >&2; fail=1
fi
if grep -rnE '#\s*include\s*"game/' engine nrbf backends --include='*.h' --include='*.cpp' 2>/dev/null; then
  echo "check-layers: engine, nrbf or backends include game headers" >&2; fail=1
fi
if grep -rnE '#\s*include\s*"(engine|backends)/' nrbf --include='*.h' --include='*.cpp' 2>/dev/null; then
  echo "check-layers: nrbf includes engine or backend headers" >&2; fail=1
fi

# The game's floors, top first: a folder of game/ includes only folders on floors below its own
# (and game/*.h, the floor under them all). scenes/ assembles everything; input/ and shop/ sit on
# the menu, the menu on the battle, the battle on the shrines, the player, the settings and the
# UI, those on the player's progress, and that on the content definitions.
floors=(
  "scenes"
  "input shop"
  "menu"
  "battle"
  "shrines"
  "player"
  "settings ui"
  "progress"
  "content"
)
# Includes that still run back up, each with what it reads. The player and the results screens
# read GameManager's class-wide run fields (kills, LP, the flash and shake flags, the power
# pickup); they go once those fields are declared apart from the battle. The player's swing
# effects and voice are the battle's effect and sound components.
allowed_up=(
  "game/player/PowerObject.cpp game/battle/GameManager.h"
  "game/player/PlayerObjectControl.cpp game/battle/GameManager.h"
  "game/player/PlayerObjectControl.cpp game/battle/FX_Script.h"
  "game/player/PlayerObjectControl.cpp game/battle/BattleSound.h"
  "game/progress/EndGameManagerScript.cpp game/battle/GameManager.h"
  "game/progress/DailyResultsScript.cpp game/battle/GameManager.h"
)
declare -A floor_of
for i in "${!floors[@]}"; do
  for d in ${floors[$i]}; do floor_of[$d]=$i; done
done
for dir in game/*/; do
  d=$(basename "$dir")
  if [ -z "${floor_of[$d]+x}" ]; then
    echo "check-layers: game/$d is on no floor (add it to the floors in tools/check-layers.sh)" >&2; fail=1
  fi
done
while IFS= read -r line; do
  file=${line%%:*}
  inc=$(sed -E 's#.*"(game/[^"]+)".*#\1#' <<<"$line")
  from=$(cut -d/ -f2 <<<"$file")
  to=$(cut -d/ -f2 <<<"$inc")
  [ "$to" = "${inc#game/}" ] && continue  # game/*.h: below every floor
  [ "$from" = "$to" ] && continue
  [ -n "${floor_of[$from]+x}" ] && [ -n "${floor_of[$to]+x}" ] || continue
  [ "${floor_of[$to]}" -gt "${floor_of[$from]}" ] && continue
  ok=0
  for a in "${allowed_up[@]}"; do [ "$a" = "$file $inc" ] && ok=1; done
  [ $ok -eq 1 ] && continue
  echo "check-layers: $file includes $inc, which is not on a floor below game/$from" >&2; fail=1
done < <(grep -rnE '#\s*include\s*"game/' game --include='*.h' --include='*.cpp' | sed -E 's#^([^:]+):[0-9]+:#\1:#')

[ $fail -eq 0 ] && echo "check-layers: ok"
exit $fail

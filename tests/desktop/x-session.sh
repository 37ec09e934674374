# Shared by the desktop smoke tests (sourced, not run): a private Xvfb display, the game's window,
# screenshots, and waits for what a screenshot shows. A busy machine starts the game, draws its
# frames and moves its screens on later than an idle one, so every step waits for the screen it
# needs, up to a deadline, instead of sleeping a fixed time; when the deadline passes the wait
# says what the last screenshots showed.
# Before sourcing: `tag` (the test's name in its messages) and `out` (the folder for the shots).
# Without the X tools the test is skipped (exit 77).

for tool in Xvfb xdotool import convert xmessage; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tag: skipped: $tool is missing (apt-get install xvfb xdotool imagemagick x11-utils; make test installs them)"
    exit 77
  fi
done
mkdir -p "$out"

pids=()
data=$(mktemp -d)
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$data"
}
trap cleanup EXIT

fail() {
  echo "$tag: $*" >&2
  exit 1
}

# Milliseconds by bash's own clock (no process per reading), and a span of them in seconds.
now_ms() {
  local t=${EPOCHREALTIME/[.,]/}
  echo $((t / 1000))
}
secs() { printf '%d.%d' $(($1 / 1000)) $(($1 % 1000 / 100)); }

# start_display FIRST LAST: an Xvfb on the first display number in FIRST..LAST nobody uses.
start_display() {
  local n display=""
  for n in $(seq "$1" "$2"); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      display=":$n"
      break
    fi
  done
  [ -n "$display" ] || fail "no free X display in :$1..:$2"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
  pids+=($!)
  export DISPLAY=$display
  local deadline=$(($(now_ms) + 20000))
  until xdotool getdisplaygeometry >/dev/null 2>&1; do
    [ "$(now_ms)" -lt "$deadline" ] || { cat "$out/xvfb.log" >&2; fail "Xvfb on $display did not come up in 20 s"; }
    sleep 0.05
  done
}

# wait_window NAME [SECONDS]: prints the id of the first window whose name matches NAME.
wait_window() {
  local id deadline=$(($(now_ms) + ${2:-30} * 1000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    if id=$(xdotool search --name "$1" 2>/dev/null | head -1) && [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# focus WINDOW: gives WINDOW the focus and waits until the X server says it has it.
focus() {
  xdotool windowfocus --sync "$1"
  local deadline=$(($(now_ms) + 10000))
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "window $1 did not take the focus"
    sleep 0.05
  done
}

# The game's 540x960 window sits at the top left of the screen.
shot() { import -window root "$out/$1.png"; }
# Mean brightness (0..1) of the window, or of the region GEOMETRY (WxH+X+Y) of it.
brightness() { convert "$1" -crop "${2:-540x960+0+0}" +repage -colorspace gray -format '%[fx:mean]' info:; }
# Mean red, green, blue (0..1) of the region GEOMETRY.
colour() { convert "$1" -crop "$2" +repage -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:; }
# True when the awk condition holds for the numbers a, b, c given.
holds() {
  local cond=$1
  shift
  awk -v a="${1:-0}" -v b="${2:-0}" -v c="${3:-0}" "BEGIN { exit !($cond) }"
}
# The game's buttons in their own colours: the red of PLAY and RESUME, the blue of Watch.
is_red() { holds 'a - b > 0.25 && a - c > 0.3' $(colour "$1" "$2"); }
is_blue() { holds 'c - a > 0.12' $(colour "$1" "$2"); }

# wait_for NAME SECONDS CHECK: takes shots as NAME.png until `CHECK NAME.png` succeeds; CHECK
# prints what it measured. Past the deadline: prints what the shots showed and fails.
wait_for() {
  local name=$1 seconds=$2 check=$3 first="" seen="" said start deadline
  start=$(now_ms)
  deadline=$((start + seconds * 1000))
  while :; do
    shot "$name"
    if said=$("$check" "$out/$name.png"); then
      echo "$tag: $name after $(secs $(($(now_ms) - start))) s: $said"
      return 0
    fi
    said="$(secs $(($(now_ms) - start))) s: $said"
    if [ -z "$first" ]; then first=$said; else seen=$(printf '%s\n%s' "$seen" "$said" | tail -6); fi
    [ "$(now_ms)" -lt "$deadline" ] || {
      {
        printf '%s: waited %s s for %s; the first and the last shots showed:\n  %s\n' "$tag" "$seconds" "$name" "$first"
        echo "$seen" | sed '/^$/d; s/^/  /'
      } >&2
      return 1
    }
    sleep 0.1
  done
}

# start_game ARGS...: the game in its window on this display with the session's data folder,
# its log in $out/game.log, the window at the top left with the focus. Sets `gamepid` and `win`;
# `alive WHEN` fails with the log when the game has quit.
start_game() {
  unset SDL_VIDEODRIVER
  SDL_AUDIODRIVER=dummy "$game" --data-dir "$data" "$@" >"$out/game.log" 2>&1 &
  pids+=($!)
  gamepid=$!
  win=$(wait_window '^Iaido$') || { cat "$out/game.log" >&2; fail "the game opened no window"; }
  xdotool windowmove "$win" 0 0
  focus "$win"
}
alive() { kill -0 "$gamepid" 2>/dev/null || { cat "$out/game.log" >&2; fail "the game quit $1"; }; }

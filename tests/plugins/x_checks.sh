# Helpers of the plug-in programs' checks under a virtual X server (sourced by
# plugin_windows.sh and plugins_from_editor.sh). Expects $work (a scratch folder), $shots
# (where screenshots go) and the function fail.

# Skips (exit 77) unless every X tool is there.
need_x_tools() {
  for tool in Xvfb xdotool xwd convert identify python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed (the X checks need xvfb, xdotool, x11-apps, imagemagick, python3)"
      exit 77
    fi
  done
}

# start_x WIDTHxHEIGHT: a virtual X server of our own, without a window manager; sets
# DISPLAY and x_pid (the caller ends it with stop_x). The display number is one that no
# lock file or socket names, from a range that depends on this shell's process id; the
# server takes its lock file itself and refuses a number another server holds, and the
# next number is tried then. (The server's own choice, -displayfd, could take the number
# of a server that was just ending, whose end then removed the new server's socket.)
start_x() {
  local n tries=0
  for ((n = 20 + $$ % 400; tries < 40; ++n, ++tries)); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${1}x24" -nolisten tcp 2>"$work/xvfb.log" &
    x_pid=$!
    for _ in $(seq 1 120); do
      if ! kill -0 "$x_pid" 2>/dev/null; then
        break
      fi
      if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
        DISPLAY=":$n"
        export DISPLAY
        return 0
      fi
      sleep 0.25
    done
    stop_x
  done
  echo "SKIPPED: no virtual X server could be started:"
  cat "$work/xvfb.log"
  exit 77
}

# stop_x: ends the server and waits until it is gone. A server still closing its socket
# could remove the one of the next server that takes the same display number.
stop_x() {
  if [ -n "$x_pid" ]; then
    kill "$x_pid" 2>/dev/null || true
    wait "$x_pid" 2>/dev/null || true
    x_pid=""
  fi
}

# wait_window NAME [NOT-ID]: prints the id of a visible window whose name is NAME (and
# whose id is not NOT-ID) once one shows; nothing after 60 seconds.
wait_window() {
  local id
  for _ in $(seq 1 240); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      if [ "$id" != "${2:-}" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.25
  done
  return 1
}

# wait_gone ID: waits until window ID is no longer visible (30 seconds at most).
wait_gone() {
  for _ in $(seq 1 120); do
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.25
  done
  return 1
}

# focus ID: without a window manager nothing gives a window the keyboard: give it.
focus() {
  xdotool mousemove --window "$1" 5 5 windowfocus --sync "$1" 2>/dev/null
  sleep 0.3
}

# shot OUT.png [ID]: a screenshot of window ID, or of the whole screen (also when
# whole_screen is 1).
shot() {
  if [ -n "${2:-}" ] && [ "${whole_screen:-0}" != 1 ]; then
    xwd -id "$2" -silent | convert xwd:- "png:$1"
  else
    xwd -root -silent | convert xwd:- "png:$1"
  fi
}

# ctl HANDLE TEXT...: python3 -m pivarelctl, the caption after each text on its own line.
ctl() {
  python3 -m pivarelctl "$@"
}

# frame_size DESIGN: the width and height of the first frame pivarel-render makes of it.
frame_size() {
  local out="$work/frames-$RANDOM"
  mkdir -p "$out"
  QT_QPA_PLATFORM=offscreen "$render" --type frames -o "$out/" "$1" >/dev/null || return 1
  identify -format '%w %h' "$(ls "$out"/*.png | head -n 1)"
}

# wait_exit PID: waits for the child process to end (60 seconds at most) and sets
# exit_code to its exit code ("still running" when it did not end).
wait_exit() {
  for _ in $(seq 1 240); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.25
  done
  if kill -0 "$1" 2>/dev/null; then
    exit_code="still running"
    kill "$1"
    return 1
  fi
  exit_code=0
  wait "$1" || exit_code=$?
}

# answer_axiswap: OK in the confirmation box, then OK in "Finished". Screenshots of both
# go to $shots.
answer_axiswap() {
  local box done_box
  box="$(wait_window Axiswap)" || { fail "no Axiswap box"; return 1; }
  sleep 0.5
  shot "$shots/${shot_prefix:-}axiswap.png" "$box"
  focus "$box"
  xdotool key Return
  done_box="$(wait_window Axiswap "$box")" || { fail "no \"Finished\" box after Axiswap"; return 1; }
  sleep 0.3
  shot "$shots/${shot_prefix:-}axiswap_finished.png" "$done_box"
  focus "$done_box"
  xdotool key Return
}

# answer_posarium WIDTH HEIGHT: the new size in the dialog, OK, then OK in "Finished".
answer_posarium() {
  local dialog done_box
  dialog="$(wait_window Posarium)" || { fail "no Posarium dialog"; return 1; }
  sleep 0.5
  focus "$dialog"
  xdotool key ctrl+a type "$1"
  xdotool key Tab type "$2"
  sleep 0.3
  shot "$shots/${shot_prefix:-}posarium.png" "$dialog"
  xdotool key Return
  done_box="$(wait_window Posarium "$dialog")" || { fail "no \"Finished\" box after Posarium"; return 1; }
  sleep 0.3
  shot "$shots/${shot_prefix:-}posarium_finished.png" "$done_box"
  focus "$done_box"
  xdotool key Return
}

# zooms HANDLE: "Zoom1 Zoom2" of every layer, one layer a line.
zooms() {
  local n i
  n="$(ctl "$1" 'PivarelCtl:GetValue Prefs.Layers')"
  for i in $(seq 1 "$n"); do
    ctl "$1" "PivarelCtl:GetValue Layer$i.Zoom1" "PivarelCtl:GetValue Layer$i.Zoom2" | paste -sd ' '
  done
}

# doubled: the zooms on standard input, each doubled, as the editor prints them.
doubled() {
  python3 -c 'import sys
for line in sys.stdin:
    print(" ".join("%.2f" % (2 * float(v)) for v in line.split()))'
}

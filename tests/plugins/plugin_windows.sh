#!/usr/bin/env bash
# Posarium and Axiswap as real programs with real windows, under a virtual X server
# of its own (no window manager), against pivarel-headless-host: each is started with the host's
# handle as its last argument, its dialog answered with xdotool, and the design checked
# from the outside with python3 -m pivarelctl and pivarel-render.
#  - Axiswap on examples/h_slider.pvrl (128 x 32): the output size becomes 32 x 128 and
#    the rendered frames follow.
#  - Posarium on the same design, 64 x 16 without shift: every layer's Zoom1 and Zoom2
#    doubled, frames of 64 x 16.
#  - Posarium with a handle that names no editor: a message box, exit code 1.
# The screenshots stay in ./plugin-shots/. Exit code 77 (skipped) when an X tool is missing.
#
#   plugin_windows.sh HEADLESS_HOST POSARIUM AXISWAP PIVAREL_RENDER SOURCE_DIR PYTHON_DIR
set -u
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=x_checks.sh
. "$here/x_checks.sh"
need_x_tools

host="$1"
posarium="$2"
axiswap="$3"
render="$4"
src="$5"
export PYTHONPATH="$6"
work="$(mktemp -d)"
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
shots="$PWD/plugin-shots"
mkdir -p "$shots"
host_pid=""
x_pid=""
cleanup() {
  if [ -n "$host_pid" ]; then kill "$host_pid" 2>/dev/null || true; fi
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT
start_x 1024x768
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

# start_host DESIGN: pivarel-headless-host on the design; sets host_pid.
start_host() {
  QT_QPA_PLATFORM=offscreen "$host" "$1" >"$work/host.log" 2>&1 &
  host_pid=$!
  for _ in $(seq 1 240); do
    grep -q '^listening on ' "$work/host.log" && return 0
    kill -0 "$host_pid" 2>/dev/null || break
    sleep 0.25
  done
  cat "$work/host.log"
  return 1
}

stop_host() {
  kill "$host_pid"
  wait "$host_pid" 2>/dev/null
  host_pid=""
}

design="$src/examples/h_slider.pvrl"
read -r w0 h0 <<<"$(frame_size "$design")"
[ "$w0 $h0" = "128 32" ] || fail "h_slider's frames are $w0 x $h0, not 128 x 32"

# --- Axiswap ---------------------------------------------------------------------
start_host "$design" || fail "the headless host did not start"
QT_QPA_PLATFORM=xcb "$axiswap" "$host_pid" >"$work/axiswap.log" 2>&1 &
plugin=$!
answer_axiswap
wait_exit "$plugin"
[ "$exit_code" = 0 ] || { fail "Axiswap exited with $exit_code"; cat "$work/axiswap.log"; }
sizes="$(ctl "$host_pid" 'PivarelCtl:GetValue Prefs.OutputSizeX' 'PivarelCtl:GetValue Prefs.OutputSizeY' | paste -sd ' ')"
[ "$sizes" = "32 128" ] || fail "after Axiswap the output size is $sizes, not 32 128"
ctl "$host_pid" "PivarelCtl:SaveFile $work/axiswap.pvrl" >/dev/null
[ "$(frame_size "$work/axiswap.pvrl")" = "32 128" ] || fail "Axiswap's design renders frames of $(frame_size "$work/axiswap.pvrl")"
stop_host

# --- Posarium --------------------------------------------------------------------
start_host "$design" || fail "the headless host did not start"
before="$(zooms "$host_pid")"
QT_QPA_PLATFORM=xcb "$posarium" "$host_pid" >"$work/posarium.log" 2>&1 &
plugin=$!
answer_posarium 64 16
wait_exit "$plugin"
[ "$exit_code" = 0 ] || { fail "Posarium exited with $exit_code"; cat "$work/posarium.log"; }
sizes="$(ctl "$host_pid" 'PivarelCtl:GetValue Prefs.OutputSizeX' 'PivarelCtl:GetValue Prefs.OutputSizeY' | paste -sd ' ')"
[ "$sizes" = "64 16" ] || fail "after Posarium the output size is $sizes, not 64 16"
after="$(zooms "$host_pid")"
[ "$after" = "$(doubled <<<"$before")" ] || fail "the zooms went from [$before] to [$after], not doubled"
ctl "$host_pid" "PivarelCtl:SaveFile $work/posarium.pvrl" >/dev/null
[ "$(frame_size "$work/posarium.pvrl")" = "64 16" ] || fail "Posarium's design renders frames of $(frame_size "$work/posarium.pvrl")"
stop_host

# --- no editor behind the handle -----------------------------------------------------
QT_QPA_PLATFORM=xcb "$posarium" 999999999 >"$work/unreachable.log" 2>&1 &
plugin=$!
if box="$(wait_window Posarium)"; then
  sleep 0.3
  shot "$shots/posarium_unreachable.png" "$box"
  focus "$box"
  xdotool key Return
else
  fail "no message box when the editor cannot be reached"
fi
wait_exit "$plugin"
[ "$exit_code" = 1 ] || fail "Posarium without an editor exited with $exit_code, not 1"

[ "$failed" = 0 ] && echo "plug-in windows: all checks passed (screenshots in $shots)"
exit "$failed"

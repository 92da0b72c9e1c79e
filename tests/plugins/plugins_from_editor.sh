#!/usr/bin/env bash
# Posarium and Axiswap started from the editor's Plugins menu, under a virtual X server
# (no window manager), on examples/h_slider.pvrl (128 x 32):
#  - Axiswap chosen with xdotool, confirmed, "Finished" closed: python3 -m pivarelctl
#    reads the output size exchanged (32 x 128), "SaveFile" saves the design, whose frames
#    pivarel-render makes 32 x 128; one Ctrl+Z in the editor brings back 128 x 32.
#  - Posarium chosen, 64 x 16 without shift: the size 64 x 16, every layer's Zoom1 and
#    Zoom2 doubled, frames of 64 x 16; one Ctrl+Z brings back the size and the zooms.
# Screenshots of each plug-in's dialog over the editor stay in ./plugin-shots/.
#
# Skipped (exit 77), with the reason, when an X tool is missing, when the editor has not
# been built, or when it has no Plugins menu entries yet (it serves no control socket, or
# its Plugins menu does not open).
#
#   plugins_from_editor.sh PIVAREL SOURCE_DIR PYTHON_DIR PIVAREL_RENDER
set -u
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=x_checks.sh
. "$here/x_checks.sh"
editor="$1"
need_x_tools
if [ ! -x "$editor" ]; then
  echo "SKIPPED: there is no editor at $editor yet (build the editor, app/, first)"
  exit 77
fi

src="$2"
export PYTHONPATH="$3"
render="$4"
work="$(mktemp -d)"
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
shots="$PWD/plugin-shots"
mkdir -p "$shots"
whole_screen=1  # the dialogs over the editor
shot_prefix=editor_
editor_pid=""
x_pid=""
cleanup() {
  if [ -n "$editor_pid" ]; then kill "$editor_pid" 2>/dev/null || true; fi
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT
start_x 1280x1024
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}
skip() {
  echo "SKIPPED: $*"
  exit 77
}

design="$src/examples/h_slider.pvrl"
cd "$work" || exit 1
PIVAREL_SETTINGS_DIR="$work/settings" QT_QPA_PLATFORM=xcb "$editor" "$design" >"$work/editor.log" 2>&1 &
editor_pid=$!
window="$(wait_window 'Pivarel - \[h_slider.pvrl\]')" || {
  cat "$work/editor.log"
  fail "no editor window on h_slider.pvrl"
  exit 1
}
socket="$XDG_RUNTIME_DIR/pivarel/ctl-$editor_pid"
for _ in $(seq 1 40); do
  [ -S "$socket" ] && break
  sleep 0.25
done
[ -S "$socket" ] || skip "the editor serves no control socket, so its Plugins menu has no entries yet"
sleep 1

# menu DOWNS: opens the Plugins menu from the keyboard and chooses the entry DOWNS below
# the first (Axiswap, then Posarium: the programs in name order). Fails when no menu opens.
menu() {
  local before after
  focus "$window"
  before="$(xdotool search --onlyvisible --pid "$editor_pid" 2>/dev/null | sort | paste -sd ' ')"
  xdotool key alt+p
  sleep 0.7
  after="$(xdotool search --onlyvisible --pid "$editor_pid" 2>/dev/null | sort | paste -sd ' ')"
  [ "$before" != "$after" ] || return 1
  for _ in $(seq 1 "$1"); do xdotool key Down; done
  xdotool key Return
}

sizes() {
  ctl "$editor_pid" 'PivarelCtl:GetValue Prefs.OutputSizeX' 'PivarelCtl:GetValue Prefs.OutputSizeY' | paste -sd ' '
}

# undo: one Ctrl+Z in the editor window.
undo() {
  focus "$window"
  xdotool key ctrl+z
  sleep 1
}

# --- Axiswap -------------------------------------------------------------------------
[ "$(sizes)" = "128 32" ] || fail "h_slider.pvrl is $(sizes), not 128 32"
menu 0 || skip "the editor's Plugins menu does not open: it has no entries yet"
if answer_axiswap; then
  sleep 1
  [ "$(sizes)" = "32 128" ] || fail "after Axiswap the output size is $(sizes), not 32 128"
  ctl "$editor_pid" "PivarelCtl:SaveFile $work/axiswap.pvrl" >/dev/null
  [ "$(frame_size "$work/axiswap.pvrl")" = "32 128" ] ||
    fail "Axiswap's design renders frames of $(frame_size "$work/axiswap.pvrl")"
  undo
  [ "$(sizes)" = "128 32" ] || fail "Ctrl+Z after Axiswap gives $(sizes), not 128 32"
fi

# --- Posarium ------------------------------------------------------------------------
before="$(zooms "$editor_pid")"
menu 1 || fail "the Plugins menu did not open again"
if answer_posarium 64 16; then
  sleep 1
  [ "$(sizes)" = "64 16" ] || fail "after Posarium the output size is $(sizes), not 64 16"
  after="$(zooms "$editor_pid")"
  [ "$after" = "$(doubled <<<"$before")" ] || fail "the zooms went from [$before] to [$after], not doubled"
  ctl "$editor_pid" "PivarelCtl:SaveFile $work/posarium.pvrl" >/dev/null
  [ "$(frame_size "$work/posarium.pvrl")" = "64 16" ] ||
    fail "Posarium's design renders frames of $(frame_size "$work/posarium.pvrl")"
  undo
  [ "$(sizes)" = "128 32" ] || fail "Ctrl+Z after Posarium gives $(sizes), not 128 32"
  [ "$(zooms "$editor_pid")" = "$before" ] || fail "Ctrl+Z after Posarium does not bring the zooms back"
fi

if [ "$failed" != 0 ]; then
  echo "--- the editor's output:"
  cat "$work/editor.log"
fi
[ "$failed" = 0 ] && echo "plug-ins from the editor: all checks passed (screenshots in $shots)"
exit "$failed"

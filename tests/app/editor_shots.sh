#!/usr/bin/env bash
# The running editor under a virtual X server (scripts/editor-shot), for what only a real
# X server shows:
#  - the window's title as the X server lists it;
#  - a click in the first 20 pixels of layer 1's row puts "*" in the title, Ctrl+Z takes it
#    away, and leaving through File, E&xit writes the Window and Recent keys;
#  - at zoom 1/1 in Render mode the strip on the screen is the design's PNG export over its
#    background colour, within 1 per channel.
# The screenshots stay in ./editor-shots/ of the build tree. Exit code 77 (skipped) when
# the X tools are missing.
#
#   editor_shots.sh PIVAREL SHOT_COMPARE SOURCE_DIR PIVAREL_RENDER
set -u
editor="$1"
compare="$2"
src="$3"
render="$4"
for tool in xvfb-run xdotool xwininfo xwd convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (the X checks need xvfb, xdotool, x11-utils, x11-apps, imagemagick)"
    exit 77
  fi
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots="$PWD/editor-shots"
mkdir -p "$shots"
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

# Positions in the 1000 x 745 window at 0,0 with the default layout: the "Render" radio
# button in the strip view's top bar, and the visibility mark of layer 1 (the second row of
# the layer list, below the menu bar).
render_radio="275 33"
layer1_mark="10 56"
# shellcheck disable=SC2086
names="$(PIVAREL_EDITOR="$editor" EDITOR_SHOT_SETTINGS="$work/settings" EDITOR_SHOT_TREE="$work/tree.txt" \
  "$src/scripts/editor-shot" "$src/examples/metal_dial.pvrl" "$shots/metal_dial_render.png" \
  mousemove $render_radio click 1 sleep 2 \
  mousemove $layer1_mark click 1 sleep 1 search --name '^Pivarel - ' getwindowname \
  key ctrl+z sleep 2 search --name '^Pivarel - ' getwindowname)" || fail "editor-shot"

grep -q '"Pivarel - \[metal_dial.pvrl\]"' "$work/tree.txt" || fail "xwininfo does not list the title"
expected="$(printf 'Pivarel - [metal_dial.pvrl]*\nPivarel - [metal_dial.pvrl]')"
[ "$names" = "$expected" ] || fail "titles after the click and after Ctrl+Z: $names"
ini="$work/settings/Pivarel.ini"
for key in Zoom x y width height Sep1 Sep2; do
  grep -q "^$key=" "$ini" || fail "Pivarel.ini lacks $key"
done
grep -q "^1=.*/examples/metal_dial.pvrl$" "$ini" || fail "Pivarel.ini lacks the recent file"

# The design's background colour is white.
PIVAREL_SETTINGS_DIR="$work/cli" QT_QPA_PLATFORM=offscreen "$render" -o "$work/dial.png" \
  "$src/examples/metal_dial.pvrl" || fail "pivarel-render"
"$compare" "$shots/metal_dial_render.png" "$work/dial.png" 255 255 255 1 || fail "the strip on the screen differs from the export"

[ "$failed" = 0 ] && echo "editor shots: all checks passed (screenshots in $shots)"
exit "$failed"

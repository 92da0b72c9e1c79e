#!/usr/bin/env bash
# The running editor under a virtual X server (scripts/editor-shot), for what only a real
# X server shows:
#  - the window's title as the X server lists it;
#  - a click in the first 20 pixels of layer 1's row puts "*" in the title, Ctrl+Z takes it
#    away, and leaving through File, E&xit writes the Window and Recent keys;
#  - at zoom 1/1 in Render mode the strip on the screen is the design's PNG export over its
#    background colour, within 1 per channel;
#  - layer 2's panels (its primitive panel and the four effect panels); "Zoom" From
#    changed by keyboard and then Ctrl+Z gives the first screenshot again, pixel for pixel;
#  - the panels of every primitive type and the preferences panel;
#  - test mode with a background picture and the floating control window;
#  - the frame view: a 1600 x 1000 window with the strip and the frame view (4:1) side by
#    side, the handles of a turned layer, a drag of its angle handle (the Angle field and
#    the saved design show the new angle); Ctrl+D, Ctrl+Z and Ctrl+Shift+Z, Ctrl+Shift+S
#    and Esc.
# The screenshots stay in ./editor-shots/ of the build tree. Exit code 77 (skipped) when
# the X tools are missing.
#
#   editor_shots.sh PIVAREL SHOT_COMPARE SOURCE_DIR PIVAREL_RENDER SHOT_DESIGNS
set -u
editor="$1"
compare="$2"
src="$3"
render="$4"
designs="$5"
for tool in xvfb-run xdotool xwininfo xwd xprop convert import compare; do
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
shot() {
  PIVAREL_EDITOR="$editor" "$src/scripts/editor-shot" "$@"
}
same() {
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]
}

# The checks before the frame view's show the strip alone (View=0), as they were made.
export EDITOR_SHOT_INI='[Window]\nView=0\n'

# Positions in the 1000 x 745 window at 0,0 with the default layout: the style tabs below
# the menu bar; the layer list on the left (rows of 24 pixels, the document entry first),
# the panels in the middle, the strip view on the right with its mode buttons on top.
render_radio="874 57"
test_radio="947 57"
layer1_mark="10 81"
layer2_row="80 105"
zoom_from="275 344"  # "Zoom" X(%) From in layer 2's Layout panel
strip_point="890 420"

# shellcheck disable=SC2086
names="$(EDITOR_SHOT_SETTINGS="$work/settings" EDITOR_SHOT_TREE="$work/tree.txt" EDITOR_SHOT_PROPS="$work/props.txt" \
  shot "$src/examples/metal_dial.pvrl" "$shots/metal_dial_render.png" \
  mousemove $render_radio click 1 sleep 2 \
  mousemove $layer1_mark click 1 sleep 1 search --name '^Pivarel - ' getwindowname \
  key ctrl+z sleep 2 search --name '^Pivarel - ' getwindowname)" || fail "editor-shot"

grep -q '"Pivarel - \[metal_dial.pvrl\]"' "$work/tree.txt" || fail "xwininfo does not list the title"
# The desktop entry's StartupWMClass is the class of the window's WM_CLASS; the window
# carries its icon.
wm_class="$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' "$work/props.txt")"
startup_class="$(sed -n 's/^StartupWMClass=//p' "$src/data/desktop/org.ostrel.Pivarel.desktop")"
[ -n "$wm_class" ] && [ "$wm_class" = "$startup_class" ] ||
  fail "WM_CLASS class '$wm_class' is not the entry's StartupWMClass '$startup_class'"
grep -q '^_NET_WM_ICON(CARDINAL) = [1-9][0-9]*, [1-9][0-9]*$' "$work/props.txt" || fail "the window has no icon: $(cat "$work/props.txt")"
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

# Layer 2's panels; then "Zoom" From typed (the focus left on the Animate box beside it,
# where no caret blinks), and Ctrl+Z.
# shellcheck disable=SC2086
shot "$src/examples/metal_dial.pvrl" "$shots/zoom_undone.png" \
  mousemove $layer2_row click 1 shot:"$shots/panels.png" \
  mousemove $zoom_from click 1 key Tab shot:"$shots/zoom_before.png" \
  key shift+Tab 1 5 0 Return Tab shot:"$shots/zoom_changed.png" \
  key ctrl+z >/dev/null || fail "editor-shot (panels)"
same "$shots/zoom_before.png" "$shots/zoom_undone.png" || fail "Ctrl+Z does not give the first screenshot back"
same "$shots/zoom_before.png" "$shots/zoom_changed.png" && fail "typing Zoom From changed nothing on the screen"

# The panels of every primitive type (one layer of each, None first) and the preferences.
QT_QPA_PLATFORM=offscreen "$designs" "$work/designs" "$src" >/dev/null || fail "shot_designs"
steps=(shot:"$shots/primitive_00.png")
for i in $(seq 1 15); do steps+=(key ctrl+Tab shot:"$(printf '%s/primitive_%02d.png' "$shots" "$i")"); done
EDITOR_SHOT_STEP=1 shot "$work/designs/all_primitives.pvrl" "$shots/preferences.png" "${steps[@]}" key ctrl+Tab \
  >/dev/null || fail "editor-shot (primitives)"
for i in $(seq 1 15); do
  same "$(printf '%s/primitive_%02d.png' "$shots" "$((i - 1))")" "$(printf '%s/primitive_%02d.png' "$shots" "$i")" &&
    fail "the panels of layers $i and $((i + 1)) look the same"
done

# Test mode of the slider over its background picture, with the floating control window
# (a window of its own: the whole screen is taken).
# shellcheck disable=SC2086
EDITOR_SHOT_ROOT=1 shot "$work/designs/h_slider_test.pvrl" "$shots/test_mode.png" \
  mousemove $test_radio click 1 sleep 1 mousemove $strip_point mousedown 1 mousemove 880 410 \
  mousemove 600 300 mouseup 1 >/dev/null || fail "editor-shot (test mode)"
# The floating window (128 x 32, centred on the pointer) shows the frame over the design's
# background colour (90, 110, 140), not black.
corner="$(convert "$shots/test_mode.png" -format '%[pixel:p{537,285}]' info:)"
[ "$corner" = "srgb(90,110,140)" ] || fail "the floating window's corner is $corner"

# The frame view. The angle handle's dot is the one amber spot of the window: found in the
# first screenshot, it is dragged a quarter turn round the pivot (the frame's middle).
unset EDITOR_SHOT_INI
canvas_ini='[Window]\nx=0\ny=0\nwidth=1600\nheight=1000\nSep1=150\nSep2=800\nSep3=220\nView=2\nFrameZoom=3\n'
canvas_shot() {
  EDITOR_SHOT_SCREEN=1700x1100x24 EDITOR_SHOT_INI="$canvas_ini" EDITOR_SHOT_SETTINGS="$work/canvas" shot "$@"
}
cp "$work/designs/rotated_pointer.pvrl" "$work/pointer.pvrl"
# shellcheck disable=SC2086
canvas_shot "$work/pointer.pvrl" "$shots/canvas_handles.png" mousemove $layer2_row click 1 >/dev/null ||
  fail "editor-shot (frame view)"
[ "$(convert "$shots/canvas_handles.png" -format '%w x %h' info:)" = "1600 x 1000" ] || fail "the window is not 1600 x 1000"
box="$(convert "$shots/canvas_handles.png" -fill black +opaque 'rgb(255,200,0)' -format '%@' info:)"
if [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -lt 20 ]; then
  hx=$((BASH_REMATCH[3] + BASH_REMATCH[1] / 2))
  hy=$((BASH_REMATCH[4] + BASH_REMATCH[2] / 2))
  # The pivot is 48 pixels from the dot, against the angle's direction (30 degrees).
  px=$((hx - 24))
  py=$((hy + 42))
  arc=()
  for deg in 40 55 70 85 100 120; do
    arc+=(mousemove "$(awk -v c="$px" -v d="$deg" 'BEGIN { printf "%d", c + 48 * sin(d * 3.14159265 / 180) }')"
          "$(awk -v c="$py" -v d="$deg" 'BEGIN { printf "%d", c - 48 * cos(d * 3.14159265 / 180) }')" sleep 0.1)
  done
  # shellcheck disable=SC2086
  canvas_shot "$work/pointer.pvrl" "$shots/canvas_saved.png" mousemove $layer2_row click 1 sleep 1 \
    mousemove "$hx" "$hy" mousedown 1 "${arc[@]}" mouseup 1 sleep 1 shot:"$shots/canvas_dragged.png" \
    key ctrl+s >/dev/null || fail "editor-shot (angle drag)"
  angle="$(strings -e l "$work/pointer.pvrl" | sed -n '/^\[Layer2\]/,/^\[/s/^Angle1=//p' | head -n 1)"
  awk -v a="$angle" 'BEGIN { exit !(a > 110 && a < 130) }' || fail "the dragged angle is '$angle', not about 120"
  same "$shots/canvas_handles.png" "$shots/canvas_dragged.png" && fail "the drag changed nothing on the screen"
else
  fail "no angle handle in the frame view ($box)"
fi

# The shortcuts: Ctrl+D adds a layer (the title's "*"), Ctrl+Z takes it back, Ctrl+Shift+Z
# brings it again; Ctrl+Shift+S opens the save dialog and Esc closes it.
# (Each key starts a chain of its own, so that it goes where the keyboard is, not to the
# window a search found.)
# shellcheck disable=SC2086
titles="$(EDITOR_SHOT_STEP=1 EDITOR_SHOT_TREE="$work/shortcuts_tree.txt" canvas_shot "$work/pointer.pvrl" \
  "$shots/canvas_shortcuts.png" mousemove $layer2_row click 1 sleep 1 \
  key ctrl+d sleep 1 search --name '^Pivarel - ' getwindowname shot:"$work/s1.png" \
  key ctrl+z sleep 1 search --name '^Pivarel - ' getwindowname shot:"$work/s2.png" \
  key ctrl+shift+z sleep 1 search --name '^Pivarel - ' getwindowname shot:"$work/s3.png" \
  key ctrl+shift+s sleep 2 search --sync --onlyvisible --name '^Save As$' getwindowname shot:"$work/s4.png" \
  key Escape sleep 1)" || fail "editor-shot (shortcuts)"
expected="$(printf 'Pivarel - [pointer.pvrl]*\nPivarel - [pointer.pvrl]\nPivarel - [pointer.pvrl]*\nSave As')"
[ "$titles" = "$expected" ] || fail "titles after Ctrl+D, Ctrl+Z, Ctrl+Shift+Z and the dialog: $titles"
grep -q '"Save As"' "$work/shortcuts_tree.txt" && fail "Esc left the save dialog open"

[ "$failed" = 0 ] && echo "editor shots: all checks passed (screenshots in $shots)"
exit "$failed"

#!/usr/bin/env bash
# Runs a program under a virtual X server without a window manager:
#   run_under_x.sh PROGRAM [ARGS...]
# Exits 77 (skipped) with the reason when no X server can be started here.
set -u
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (scripts/install-deps installs xvfb)"
  exit 77
fi
if ! xvfb-run -a -s "-screen 0 1280x1024x24" true >/dev/null 2>&1; then
  echo "skipped: xvfb-run cannot start a virtual X server here"
  exit 77
fi
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"

#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

zarvo_setup
zarvo_build "$ZARVO_ROOT/build"

if [ ! -x "$ZARVO_ROOT/build/zarvo" ]; then
  echo "Built the library; there is no program to start yet."
  exit 0
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$ZARVO_ROOT/build/zarvo"
fi

# No display: show what the program draws on a virtual one and save a screenshot.
echo "No X display found: running Zarvo on a virtual display (Xvfb)."
zarvo_start_xvfb
"$ZARVO_ROOT/build/zarvo" &
pid=$!
for i in $(seq 1 100); do
  win=$(xdotool search --name '^Zarvo$' 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
sleep 3
shot="$ZARVO_ROOT/build/zarvo-screenshot.png"
import -display "$DISPLAY" -window "$win" "$shot"
echo "Screenshot of the window saved to $shot"
xdotool key --window "$win" Escape
wait "$pid"
echo "Zarvo ended with status $?"

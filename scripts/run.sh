#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

zarvo_setup
zarvo_build "$ZARVO_ROOT/build"

if [ -n "${DISPLAY:-}" ]; then
  exec "$ZARVO_ROOT/build/zarvo"
fi

# No display: show what the program draws on a virtual one and save a screenshot.
echo "No X display found: running Zarvo on a virtual display (Xvfb)."
zarvo_start_xvfb
"$ZARVO_ROOT/build/zarvo" &
pid=$!
win=""
for i in $(seq 1 100); do
  win=$(xdotool search --name '^Zarvo$' 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$win" ]; then
  echo "The Zarvo window did not appear." >&2
  status=0
  wait "$pid" || status=$?
  echo "Zarvo ended with status $status" >&2
  exit 1
fi
sleep 3
shot="$ZARVO_ROOT/build/zarvo-screenshot.png"
import -display "$DISPLAY" -window "$win" "$shot"
echo "Screenshot of the window saved to $shot"
# Escape, pressed and released: the release ends the program. (xdotool warns about the focus
# of a display without a window manager; the key reaches the window all the same.)
xdotool key --window "$win" Escape 2>/dev/null
status=0
wait "$pid" || status=$?
echo "Zarvo ended with status $status"
exit "$status"

#!/usr/bin/env bash
# Starts the program; without a display it runs under a virtual X server,
# and says so, since its windows then show nowhere.
set -euo pipefail
prog="$1"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): starting $prog under a" >&2
  echo "virtual X server (xvfb-run), where its windows cannot be seen. Set DISPLAY to see" >&2
  echo "them; press Ctrl+C to stop the program." >&2
  exec xvfb-run -a "$prog"
fi
exec "$prog"

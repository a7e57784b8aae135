#!/usr/bin/env bash
# Takes screenshots of the program's windows under Xvfb for a person to look at.
set -euo pipefail
dir="$1"
found=0
for exe in $(find "$dir" -type f -executable -name 'screenshot_*' | sort); do
  found=1
  echo "== $exe"
  xvfb-run -a -s "-screen 0 1280x900x24" "$exe" "$dir"
done
[ "$found" -eq 1 ] || echo "No screenshot programs built."

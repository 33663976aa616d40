#!/usr/bin/env bash
# Makes the README's pictures of the running program: builds it, starts it on a virtual display
# of 1920 x 1080 in a scratch home folder holding the test fixture's Arena show, lights a few
# slices, opens the Sequences panel and saves the screen as docs/screenshot.png. With --windows
# it does the same with the Windows build under Wine and saves docs/screenshot-wine.png.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$here/scripts/configure.sh"
cmake --build "$here/build" --target Vantor vantor_program_screenshot -j"$(nproc)"
mkdir -p "$here/docs"

if [ "${1:-}" = "--windows" ]; then
  "$here/scripts/build-windows.sh"
  prefix="$here/build-windows/wine-prefix"
  [ -f "$prefix/system.reg" ] || "$here/scripts/wine-prefix.sh" "$prefix"
  VANTOR_WINDOWS_PROGRAM="$here/build-windows/app/ui/Vantor.exe" VANTOR_WINE_PREFIX="$prefix" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$here/build/tests/ui/vantor_program_screenshot" "$here/docs/screenshot-wine.png"
  echo "wrote docs/screenshot-wine.png"
else
  xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$here/build/tests/ui/vantor_program_screenshot" "$here/docs/screenshot.png"
  echo "wrote docs/screenshot.png"
fi

#!/usr/bin/env bash
# Makes the README's picture of the running program: builds it, starts it on a virtual display
# of 1920 x 1080 in a scratch home folder holding the test fixture's Arena show, lights a few
# slices, opens the Sequences panel and saves the screen as docs/screenshot.png.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$here/scripts/configure.sh"
cmake --build "$here/build" --target Vantor vantor_program_screenshot -j"$(nproc)"
mkdir -p "$here/docs"
xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$here/build/tests/ui/vantor_program_screenshot" "$here/docs/screenshot.png"
echo "wrote docs/screenshot.png"

#!/usr/bin/env bash
# Sets up the machine, builds the desktop program and starts it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$here/scripts/configure.sh"
cmake --build "$here/build" --target Vantor -j"$(nproc)"
exec "$here/build/app/ui/Vantor"

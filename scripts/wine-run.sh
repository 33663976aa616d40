#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix and exits with the program's exit code.
#   wine-run.sh <prefix> <program.exe> [arguments...]
# The prefix must exist (scripts/wine-prefix.sh makes it). Wine's own chatter is silenced, and the
# Mono and Gecko installers it would offer are switched off.
set -euo pipefail
prefix="$1"
shift
[ -f "$prefix/system.reg" ] || { echo "wine-run: no Wine prefix at $prefix (scripts/wine-prefix.sh makes one)" >&2; exit 2; }
export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"

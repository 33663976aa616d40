#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix and exits with the program's exit code.
#   wine-run.sh <prefix> <program.exe> [arguments...]
# The prefix must exist (scripts/wine-prefix.sh makes it). Wine's own chatter is silenced, the
# Mono and Gecko installers it would offer are switched off, and it runs in the prefix's own
# Unix home.
set -euo pipefail
prefix="$1"
shift
[ -f "$prefix/system.reg" ] || { echo "wine-run: no Wine prefix at $prefix (scripts/wine-prefix.sh makes one)" >&2; exit 2; }
export WINEPREFIX="$prefix"
# The Unix home Wine writes menu entries into (an installer's Start-menu shortcut becomes one):
# the prefix's own, as scripts/wine-prefix.sh gave it.
export HOME="$prefix/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
# Mesa finds the account's home in the user database, not in HOME: its shader cache is named.
export XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$HOME"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"

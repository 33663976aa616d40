#!/usr/bin/env bash
# Makes a fresh 64-bit Wine prefix, removing whatever was there: the Windows tests start from a
# Windows that nothing before them has touched.
#   wine-prefix.sh <prefix>
set -euo pipefail
prefix="$1"
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
# Wine keeps menus, file associations and the links of the user folders in the Unix home: the
# prefix's own folder stands in for it, so a test run changes nobody's home.
export HOME="$prefix/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
# Mesa finds the account's home in the user database, not in HOME: its shader cache is named.
export XDG_CACHE_HOME="$HOME/.cache"

# A wineserver left running on the old prefix would serve the new one stale state.
if [ -d "$prefix" ]; then
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
fi
mkdir -p "$HOME"
wine wineboot -i >/dev/null 2>&1
wineserver -w
[ -f "$prefix/system.reg" ] || { echo "wine-prefix: Wine made no prefix at $prefix" >&2; exit 1; }

# Wine links the user's Desktop, Documents, Downloads and the like to the Unix home folder.
# Real folders keep what a test's Windows program writes inside the Windows side of the prefix.
for folder in "$prefix"/drive_c/users/*/*; do
  if [ -L "$folder" ]; then
    rm "$folder"
    mkdir "$folder"
  fi
done
echo "wine-prefix: $(wine --version) prefix at $prefix"

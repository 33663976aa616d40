#!/usr/bin/env bash
# A plugin DLL must export exactly plugMain and SetLogCallback, under their plain names, and
# import nothing but DLLs that every Windows has: no C++ runtime, GLEW or other MinGW DLL may
# have to travel beside it.
#   check_dll_tables.sh <objdump> <plugin.dll>
set -euo pipefail
objdump="$1"
dll="$2"
tables="$("$objdump" -p "$dll")"
status=0

grep -q '^Magic.*(PE32+)' <<<"$tables" || { echo "$dll is not a PE32+ image" >&2; status=1; }

# The export table lists "[ordinal] name" rows after the "[Ordinal/Name Pointer] Table" line.
exports="$(awk '/\[Ordinal\/Name Pointer\] Table/ { inside = 1; next }
                inside && /^[ \t]*\[/ { print $NF; next }
                inside { inside = 0 }' <<<"$tables" | sort | tr '\n' ' ')"
if [ "$exports" != "SetLogCallback plugMain " ]; then
  echo "$dll exports: $exports" >&2
  status=1
fi

system_dlls=(advapi32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
  opengl32.dll rpcrt4.dll shell32.dll shlwapi.dll user32.dll version.dll wininet.dll winmm.dll ws2_32.dll
  wsock32.dll)
imports="$(awk '/DLL Name:/ { print tolower($3) }' <<<"$tables" | sort -u)"
[ -n "$imports" ] || { echo "$dll imports nothing: not a linked DLL?" >&2; status=1; }
for name in $imports; do
  if [[ " ${system_dlls[*]} " != *" $name "* ]]; then
    echo "$dll imports $name, which is not a system DLL" >&2
    status=1
  fi
done
exit $status

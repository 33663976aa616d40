#!/usr/bin/env bash
# Installs the Windows installer package in a Wine prefix the way an update runs it (msiexec /i,
# here without its dialogs), checks that the program landed under Program Files byte for byte
# with its Start-menu shortcut, then uninstalls it and checks that both are gone.
#   install_msi.sh <wine-run.sh> <prefix> <Vantor.msi> <Vantor.exe it holds>
set -euo pipefail
wine_run=$1
prefix=$2
msi=$3
exe=$4

fail() {
  echo "install_msi: $*" >&2
  exit 1
}

windows_path() {
  echo "Z:${1//\//\\}"
}

installed="$prefix/drive_c/Program Files/Vantor/Vantor.exe"
shortcut() {
  find "$prefix/drive_c" -path '*Start Menu/Programs/Vantor.lnk' -print -quit
}

"$wine_run" "$prefix" msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i failed ($?)"
[[ -f $installed ]] || fail "no Vantor.exe under Program Files after the install"
cmp -s "$installed" "$exe" || fail "the installed Vantor.exe differs from the one packed"
[[ -n $(shortcut) ]] || fail "no Start-menu shortcut after the install"

"$wine_run" "$prefix" msiexec /x "$(windows_path "$msi")" /qn || fail "msiexec /x failed ($?)"
[[ ! -e $installed ]] || fail "Vantor.exe is still there after the uninstall"
[[ -z $(shortcut) ]] || fail "the Start-menu shortcut is still there after the uninstall"
echo "install_msi: installed, checked and removed $msi"

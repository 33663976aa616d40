#!/usr/bin/env bash
# Checks the Windows installer built by cmake/VantorInstallerPackage.cmake without Windows: reads
# its tables with msiinfo and unpacks it with msiextract (both from msitools).
#   check_msi.sh <Vantor.msi> <expected version> <Vantor.exe it should hold>
set -euo pipefail

if [[ $# -ne 3 ]]; then
  echo "usage: $0 <msi> <expected version> <exe>" >&2
  exit 2
fi
msi=$1
expected_version=$2
exe=$3

fail() {
  echo "check_msi: $msi: $*" >&2
  exit 1
}

for tool in msiinfo msiextract; do
  command -v "$tool" >/dev/null || fail "$tool not found (Debian package msitools)"
done
[[ -f $msi ]] || fail "no such file"
[[ -f $exe ]] || fail "the exe to compare with, $exe, does not exist"

# Rows of one table, tab-separated, without the three header lines msiinfo writes first (column
# names, column types, table name and keys). msiinfo ends lines with CRLF.
table() {
  local rows
  rows=$(msiinfo export "$msi" "$1" 2>/dev/null) || fail "cannot read the $1 table"
  tail -n +4 <<<"$rows" | tr -d '\r'
}

# Column <n> (from 1) of the rows of <table> whose column <key> equals <value>.
lookup() {
  table "$1" | awk -F '\t' -v k="$2" -v v="$3" -v n="$4" '$k == v { print $n }'
}

# Summary information: the package must be a 64-bit one, or Windows would install it into the
# 32-bit Program Files and registry views.
suminfo=$(msiinfo suminfo "$msi" 2>/dev/null | tr -d '\r') || fail "cannot read the summary information"
template=$(sed -n 's/^Template: //p' <<<"$suminfo")
[[ -n $template ]] || fail "the summary information has no Template (not an MSI package?)"
[[ $template == x64\;* ]] || fail "Template is '$template', expected 'x64;...' (a 64-bit package)"

# Property table.
version=$(lookup Property 1 ProductVersion 2)
[[ $version == "$expected_version" ]] || fail "ProductVersion is '$version', expected '$expected_version'"
name=$(lookup Property 1 ProductName 2)
[[ $name == Vantor ]] || fail "ProductName is '$name', expected 'Vantor'"

# File table: exactly one Vantor.exe (FileName may be "SHORT|Long"), the key path of its component.
file_keys=$(table File | awk -F '\t' '{ n = $3; sub(/.*\|/, "", n) } n == "Vantor.exe" { print $1 }')
[[ -n $file_keys ]] || fail "the File table holds no Vantor.exe"
[[ $(wc -l <<<"$file_keys") -eq 1 ]] || fail "the File table holds Vantor.exe more than once"
file_key=$file_keys
component=$(lookup File 1 "$file_key" 2)
[[ $(lookup Component 1 "$component" 6) == "$file_key" ]] \
  || fail "Vantor.exe is not the key path of its component $component"
attributes=$(lookup Component 1 "$component" 4)
(( (attributes & 256) != 0 )) || fail "component $component is not marked 64-bit (Win64)"

# Directory table: from the exe's folder up to the root, which must pass ProgramFiles64Folder
# (never the 32-bit ProgramFilesFolder) straight from a folder named Vantor.
directory=$(lookup Component 1 "$component" 3)
chain=()
while [[ -n $directory ]]; do
  (( ${#chain[@]} < 32 )) || fail "the Directory table loops above $component"
  chain+=("$directory")
  parent=$(lookup Directory 1 "$directory" 2)
  if [[ $parent == ProgramFiles64Folder ]]; then
    folder=$(lookup Directory 1 "$directory" 3)
    [[ ${folder#*|} == Vantor ]] || fail "the exe's folder under ProgramFiles64Folder is '$folder', expected 'Vantor'"
  fi
  directory=$parent
done
[[ " ${chain[*]} " == *" ProgramFiles64Folder "* ]] \
  || fail "Vantor.exe is not installed under ProgramFiles64Folder (folders: ${chain[*]})"
[[ ${chain[-1]} == TARGETDIR ]] || fail "the Directory table roots at '${chain[-1]}', expected TARGETDIR"

# Shortcut table: a "Vantor" shortcut in the Start menu that starts the exe ("[#<file key>]").
shortcuts=$(table Shortcut | awk -F '\t' '{ n = $3; sub(/.*\|/, "", n) } $2 == "ProgramMenuFolder" && n == "Vantor"')
[[ -n $shortcuts ]] || fail "no shortcut 'Vantor' in ProgramMenuFolder"
target=$(cut -f 5 <<<"$shortcuts" | head -n 1)
[[ $target == "[#$file_key]" ]] \
  || fail "the Start-menu shortcut points at '$target', expected '[#$file_key]' (Vantor.exe of component $component)"

# The files themselves. msiextract drops the standard folders (ProgramFiles64Folder unpacks as
# "."), so Program Files\Vantor\Vantor.exe lands at Vantor/Vantor.exe.
extracted=$(mktemp -d)
trap 'rm -rf "$extracted"' EXIT
msiextract -C "$extracted" "$msi" >/dev/null 2>&1 || fail "msiextract could not unpack it"
[[ -f $extracted/Vantor/Vantor.exe ]] \
  || fail "unpacking gives no Vantor/Vantor.exe; it holds: $(cd "$extracted" && find . -type f | tr '\n' ' ')"
cmp -s "$extracted/Vantor/Vantor.exe" "$exe" || fail "the packed Vantor.exe differs from $exe"

echo "check_msi: $msi: Vantor $version, x64, Vantor.exe and its Start-menu shortcut: all fine"

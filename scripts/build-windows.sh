#!/usr/bin/env bash
# Builds the Windows x64 tree (build-windows/) next to the Linux one with Debian's MinGW-w64:
# the plugin DLLs, the program with the DLLs inside, its installer package Vantor.msi, and the
# tests. Installs what is missing first (scripts/setup-windows.sh).
# The Linux tree must have been configured and built (scripts/configure.sh): the cross build
# runs its build-time tools and shares its fetched headers.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
linux_build="$here/build"
windows_build="$here/build-windows"
jobs="$(nproc)"

"$here/scripts/setup-windows.sh" "$windows_build"
cmake -S "$here" -B "$windows_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchains/WindowsX64MinGW.cmake" \
  -DVANTOR_WINDOWS_THIRD_PARTY_DIR="$windows_build/third_party" \
  -DVANTOR_THIRD_PARTY_DIR="$linux_build/third_party" \
  -DVANTOR_HOST_BUILD_DIR="$linux_build" \
  -DVANTOR_BUILD_APP=ON -DVANTOR_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$windows_build" -j"$jobs"

#!/usr/bin/env bash
# Installs what the Windows x64 build needs on Debian 12 (MinGW-w64, Wine to run the result, the
# MSI tools to package it), then builds the libraries that Debian has no MinGW package of (GLEW,
# libpng, libjpeg) from Debian's own source packages, as static Windows libraries, into
# <build-dir>/third_party (include/, lib/, licences/). It does not configure the project.
# Safe to run again: it only installs what is missing and skips every library already built.
#
#   scripts/setup-windows.sh [--packages-only] [build-dir]     (default: <repo>/build-windows)
# With --packages-only it installs what is missing and stops there (the test command installs
# everything before it runs anything).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/debian-packages.sh
source "$here/scripts/debian-packages.sh"
packages_only=0
if [ "${1:-}" = "--packages-only" ]; then
  packages_only=1
  shift
fi
build_dir="${1:-$here/build-windows}"
build_dir="$(mkdir -p "$build_dir" && cd "$build_dir" && pwd)"
third_party="$build_dir/third_party"
toolchain="$here/cmake/toolchains/WindowsX64MinGW.cmake"
cross=x86_64-w64-mingw32

# The posix-thread compilers: the win32-thread ones lack std::thread and std::mutex.
# wine64 runs the 64-bit programs; wine gives the plain `wine` command in front of it.
# The X and GL libraries Wine loads at run time come with scripts/setup.sh's packages, which is
# why Wine's recommendations (codecs, VA drivers) are left out.
packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev libz-mingw-w64-dev
  wine64 wine msitools wixl
  cmake ninja-build dpkg-dev ca-certificates xvfb xauth
)

say() { echo "setup-windows: $*"; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Keeps a step's output out of sight unless the step fails.
quietly() {
  if ! "$@" >"$work/step.log" 2>&1; then
    cat "$work/step.log" >&2
    say "failed: $*" >&2
    exit 1
  fi
}

mapfile -t missing < <(missing_packages "${packages[@]}")

# A library counts as built when its archive is there: it is installed after its headers.
need_glew=0 need_png=0 need_jpeg=0
[ -f "$third_party/lib/libglew32.a" ] && [ -f "$third_party/include/GL/glew.h" ] || need_glew=1
[ -e "$third_party/lib/libpng.a" ] && [ -f "$third_party/include/png.h" ] || need_png=1
[ -f "$third_party/lib/libjpeg.a" ] && [ -f "$third_party/include/jpegint.h" ] || need_jpeg=1
need_sources=$((need_glew + need_png + need_jpeg))
[ $packages_only -eq 0 ] || need_sources=0

enable_source_lines || true
if [ ${#missing[@]} -gt 0 ] || [ $need_sources -gt 0 ]; then
  say "updating the package lists"
  quietly as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  quietly as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  wine_version="$(wine --version 2>/dev/null)" || { say "wine does not run after the install" >&2; exit 1; }
  say "$wine_version ready"
fi

if [ $packages_only -eq 1 ]; then
  exit 0
fi
if [ $need_sources -eq 0 ]; then
  say "GLEW, libpng and libjpeg already built in $third_party"
  exit 0
fi

# Fetches the named source packages in one go and unpacks each with Debian's patches applied
# (libpng's carry security fixes) into $work/src/<package>. apt has already checked the files
# against the signed Sources index, hence --no-check.
fetch_sources() {
  say "fetching Debian sources: $*"
  (cd "$work" && quietly apt-get source --download-only -qq "$@")
  local p dsc
  mkdir -p "$work/src"
  for p in "$@"; do
    dsc="$(ls "$work/${p}"_*.dsc | head -n 1)"
    quietly dpkg-source -x --no-check "$dsc" "$work/src/$p"
  done
}

cmake_configure() {
  local src="$1" bin="$2"
  shift 2
  cmake -S "$src" -B "$bin" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$third_party" "$@"
}

# GLEW's release tarball already holds the generated glew.c and headers, so one file is the
# whole library. Static, and without GLU (nothing of ours uses it, and Windows' GLU is dated).
build_glew() {
  local src="$work/src/glew" h
  "$cross-gcc-posix" -O2 -DGLEW_STATIC -DGLEW_NO_GLU -I"$src/include" \
    -c "$src/src/glew.c" -o "$work/glew.o"
  "$cross-ar" rcs "$work/libglew32.a" "$work/glew.o"
  for h in glew.h wglew.h eglew.h; do
    if [ -f "$src/include/GL/$h" ]; then cp "$src/include/GL/$h" "$third_party/include/GL/"; fi
  done
  cp "$src/LICENSE.txt" "$third_party/licences/glew-LICENSE.txt"
  cp "$work/libglew32.a" "$third_party/lib/libglew32.a"
}

# libpng against the MinGW zlib; static library and headers only (no programs, tests, man pages
# or libpng-config script, which would be Windows files of no use here).
build_png() {
  cmake_configure "$work/src/libpng1.6" "$work/build-png" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON -DSKIP_INSTALL_FILES=ON
  cmake --build "$work/build-png" -j"$(nproc)"
  cmake --install "$work/build-png"
  # CMake's FindPNG and `-lpng` look for libpng.a; the build names it libpng16.a.
  if [ ! -e "$third_party/lib/libpng.a" ]; then
    ln -s libpng16.a "$third_party/lib/libpng.a"
  fi
  cp "$work/src/libpng1.6/LICENSE" "$third_party/licences/libpng-LICENSE"
}

# libjpeg-turbo's libjpeg API only. Its CMake project always builds and installs the command-line
# tools, so only the static library is built and installed here by hand. The SIMD code would
# need nasm; the plain C code is fast enough for loading images.
build_jpeg() {
  local src="$work/src/libjpeg-turbo"
  cmake_configure "$src" "$work/build-jpeg" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JAVA=OFF
  cmake --build "$work/build-jpeg" -j"$(nproc)" --target jpeg-static
  # jpegint.h too: JUCE's loader includes the library's internal declarations, as Debian's
  # libjpeg-dev ships them.
  cp "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$src/jpegint.h" "$work/build-jpeg/jconfig.h" \
    "$third_party/include/"
  cp "$src/LICENSE.md" "$third_party/licences/libjpeg-turbo-LICENSE.md"
  cp "$src/README.ijg" "$third_party/licences/libjpeg-turbo-README.ijg"
  cp "$work/build-jpeg/libjpeg.a" "$third_party/lib/libjpeg.a"
  # The Windows jconfig.h leaves "boolean" to rpcndr.h when windows.h came first. JUCE includes
  # the library inside a namespace of its own after windows.h and expects the type there too:
  # declare it always (the same unsigned char, so the library's own objects agree).
  sed -i '/#ifndef __RPCNDR_H__/{N;N;s/#ifndef __RPCNDR_H__[^\n]*\n\(typedef unsigned char boolean;\)\n#endif/\1/}' \
    "$third_party/include/jconfig.h"
  grep -q '^typedef unsigned char boolean;' "$third_party/include/jconfig.h"
}

wanted=()
[ $need_glew -eq 1 ] && wanted+=(glew)
[ $need_png -eq 1 ] && wanted+=(libpng1.6)
[ $need_jpeg -eq 1 ] && wanted+=(libjpeg-turbo)
fetch_sources "${wanted[@]}"
mkdir -p "$third_party/include/GL" "$third_party/lib" "$third_party/licences"

# The three builds share no files and spend most of their time in serial configure checks, so
# they run side by side, each into its own log.
jobs_started=()
start_build() {
  local name="$1"
  say "building $name"
  ( set -e; "build_$name" ) >"$work/$name.log" 2>&1 &
  jobs_started+=("$name:$!")
}
if [ $need_glew -eq 1 ]; then start_build glew; fi
if [ $need_png -eq 1 ]; then start_build png; fi
if [ $need_jpeg -eq 1 ]; then start_build jpeg; fi

failed=0
for job in "${jobs_started[@]}"; do
  if ! wait "${job#*:}"; then
    cat "$work/${job%%:*}.log" >&2
    say "failed: building ${job%%:*}" >&2
    failed=1
  fi
done
[ $failed -eq 0 ] || exit 1

say "Windows libraries ready in $third_party"

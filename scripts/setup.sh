#!/usr/bin/env bash
# Installs what the build, the tests and the program need on Debian 12, then fetches the earcut
# header from Debian's source package into the build tree. Safe to run again: it only installs
# what is missing and skips the download when the header is already there.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/debian-packages.sh
source "$here/scripts/debian-packages.sh"
build_dir="${1:-$here/build}"
third_party="$build_dir/third_party"

packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev ca-certificates
  juce-modules-source libpng-dev libjpeg-dev zlib1g-dev libcurl4-gnutls-dev
  libfreetype-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
  libglew-dev libegl-dev libgl-dev libgl1-mesa-dri libegl-mesa0
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick
  fonts-dejavu-core fonts-dejavu-extra
  clang
)

mapfile -t missing < <(missing_packages "${packages[@]}")

need_earcut=0
[ -f "$third_party/include/mapbox/earcut.hpp" ] || need_earcut=1

enable_source_lines || true
if [ ${#missing[@]} -gt 0 ] || [ $need_earcut -eq 1 ]; then
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ $need_earcut -eq 1 ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get source --download-only -qq python-mapbox-earcut >/dev/null)
  tarball="$(ls "$work"/python-mapbox-earcut_*.orig.tar.* | head -n 1)"
  member="$(tar -tf "$tarball" | grep -E '(^|/)include/mapbox/earcut\.hpp$' | head -n 1)"
  [ -n "$member" ] || { echo "setup: earcut.hpp not found in $tarball" >&2; exit 1; }
  mkdir -p "$third_party/include/mapbox"
  tar -xOf "$tarball" "$member" > "$third_party/include/mapbox/earcut.hpp.part"
  licence="$(tar -tf "$tarball" | grep -E '(^|/)include/mapbox/.*LICENSE|earcut.*LICENSE' | head -n 1 || true)"
  [ -n "$licence" ] && tar -xOf "$tarball" "$licence" > "$third_party/include/mapbox/LICENSE.earcut" || true
  mv "$third_party/include/mapbox/earcut.hpp.part" "$third_party/include/mapbox/earcut.hpp"
  echo "setup: earcut header unpacked into $third_party/include/mapbox"
fi

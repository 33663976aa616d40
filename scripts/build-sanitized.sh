#!/usr/bin/env bash
# Builds the sanitizer tree (build-sanitize/): the library tests, the canvas's window tests and
# the libFuzzer targets under AddressSanitizer and UndefinedBehaviorSanitizer. It uses clang so
# that the libFuzzer targets come with it. The main tree must have been configured
# (scripts/configure.sh): the sanitizer tree shares its fetched headers.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitized="$here/build-sanitize"
jobs="$(nproc)"

CC=clang CXX=clang++ cmake -S "$here" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DVANTOR_SANITIZE=ON \
  -DVANTOR_BUILD_APP=ON -DVANTOR_BUILD_PLUGINS=OFF -DVANTOR_BUILD_BENCHMARKS=OFF \
  -DVANTOR_THIRD_PARTY_DIR="$here/build/third_party" >/dev/null
cmake --build "$sanitized" -j"$jobs"

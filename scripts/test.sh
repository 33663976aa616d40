#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the main build under a virtual
# X display (window tests need one), the Windows x64 build's tests under Wine on such a display,
# then the library tests again under AddressSanitizer and UndefinedBehaviorSanitizer, built with
# clang, together with the fuzz targets and the canvas's grid-border drags.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

"$here/scripts/configure.sh"
cmake --build "$here/build" -j"$jobs"

# No test is given the home of the account that runs them: every stage runs with HOME at one
# this run makes for itself, holding a user's show (scripts/test-home.sh), and every test gives
# itself a home of its own inside that. The run fails when a test read or changed the show, or
# changed the program's folders in the account's own home.
test_home="$here/build/test-home"
"$here/scripts/test-home.sh" make "$test_home" "$here/build"
account_home="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
"$here/scripts/test-home.sh" watch "$account_home" "$here/build/account-home.listing"
export HOME="$test_home"

xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$here/build" --output-on-failure -j"$jobs" --timeout 300

# The Windows tree, cross-built with MinGW-w64. Its tests make their own Wine prefix and reach
# OpenGL through Wine's WGL on the display, which is Mesa's software renderer. The builds keep
# their compiler cache in the account's home.
HOME="$account_home" "$here/scripts/build-windows.sh"
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$here/build-windows" --output-on-failure -j"$jobs" --timeout 600

# The sanitizer build uses clang so that the libFuzzer targets (run for a bounded number of
# iterations as tests) come with it.
sanitized="$here/build-sanitize"
HOME="$account_home" CC=clang CXX=clang++ cmake -S "$here" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DVANTOR_SANITIZE=ON \
  -DVANTOR_BUILD_APP=ON -DVANTOR_BUILD_PLUGINS=OFF -DVANTOR_BUILD_BENCHMARKS=OFF \
  -DVANTOR_THIRD_PARTY_DIR="$here/build/third_party" >/dev/null
HOME="$account_home" cmake --build "$sanitized" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$sanitized" --output-on-failure -j"$jobs" --timeout 300 -LE ui

# A border drag's end reloads every border, the dragged one included, while that border's
# mouse-up is still running: the sanitizers watch that it stays alive until then. Window tests
# keep the X client libraries' allocations for the whole run, so leaks are not checked here.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$sanitized" --output-on-failure --timeout 300 -L ui -R '^GridBorders\.'

"$here/scripts/test-home.sh" check "$test_home"
"$here/scripts/test-home.sh" unchanged "$account_home" "$here/build/account-home.listing"

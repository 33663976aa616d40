#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the main build under a virtual
# X display (window tests need one), the Windows x64 build's tests under Wine on such a display,
# then the library tests again under AddressSanitizer and UndefinedBehaviorSanitizer, built with
# clang, together with the fuzz targets and the canvas's grid-border drags.
#
# The tests spend much of their time waiting (for a deferred save, a window, a Wine start), so
# the two later trees are built meanwhile: once the main build stands, the Windows tree and then
# the sanitizer tree are built in the background at the lowest priority, while the main tree's
# tests and then the Windows tests run. Each test stage starts once the tree it tests is built.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
sanitized="$here/build-sanitize"
background_log="$here/build/background-builds.log"
background_status="$here/build/background-builds"

# Everything is installed first: nothing may change the machine's packages while tests run.
"$here/scripts/configure.sh"
"$here/scripts/setup-windows.sh" --packages-only "$here/build-windows"
cmake --build "$here/build" -j"$jobs"

# No test is given the home of the account that runs them: every stage runs with HOME at one
# this run makes for itself, holding a user's show (scripts/test-home.sh), and every test gives
# itself a home of its own inside that. The run fails when a test read or changed the show, or
# changed the program's folders in the account's own home.
test_home="$here/build/test-home"
"$here/scripts/test-home.sh" make "$test_home" "$here/build"
account_home="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
"$here/scripts/test-home.sh" watch "$account_home" "$here/build/account-home.listing"

# The Windows tree, cross-built with MinGW-w64 (scripts/build-windows.sh), then the sanitizer
# tree (scripts/build-sanitized.sh), in a session of their own (so that a failed stage can end
# them all) at the lowest priority. Linux shares the processor between sessions before it looks
# at priorities, so the session as a whole is given the lowest priority too: else the builds
# would take half of it from the tests. Each build leaves its exit status in the status folder
# when it ends; the builds keep their compiler cache in the account's home.
rm -rf "$background_status"
mkdir -p "$background_status"
HOME="$account_home" setsid nice -n 19 bash -c '
  echo 19 >/proc/self/autogroup 2>/dev/null || true
  for tree in windows sanitized; do
    status=0
    "$1/scripts/build-$tree.sh" || status=$?
    echo "$status" >"$2/$tree"
    [ "$status" -eq 0 ] || exit "$status"
  done' build-later-trees "$here" "$background_status" >"$background_log" 2>&1 &
background=$!
# A stage that fails ends the run, and the background builds with it.
trap 'kill -- "-$background" 2>/dev/null || true' EXIT

# Waits until the background build of the named tree has ended, and fails with its log when it
# did not build.
await_tree() {
  local tree="$1" state
  while [ ! -f "$background_status/$tree" ]; do
    state="$(ps -o stat= -p "$background" 2>/dev/null)" || break
    [ "${state:0:1}" != Z ] || break
    sleep 2
  done
  if [ "$(cat "$background_status/$tree" 2>/dev/null)" != 0 ]; then
    cat "$background_log" >&2
    echo "test: the $tree tree did not build" >&2
    exit 1
  fi
  echo "test: the $tree tree is built (its log: $background_log)"
}

export HOME="$test_home"

xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$here/build" --output-on-failure -j"$jobs" --timeout 300

# The Windows tree's tests make their own Wine prefix and reach OpenGL through Wine's WGL on the
# display, which is Mesa's software renderer.
await_tree windows
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$here/build-windows" --output-on-failure -j"$jobs" --timeout 600

await_tree sanitized
trap - EXIT
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$sanitized" --output-on-failure -j"$jobs" --timeout 300 -LE ui

# A border drag's end reloads every border, the dragged one included, while that border's
# mouse-up is still running: the sanitizers watch that it stays alive until then. Window tests
# keep the X client libraries' allocations for the whole run, so leaks are not checked here.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$sanitized" --output-on-failure --timeout 300 -L ui -R '^GridBorders\.'

"$here/scripts/test-home.sh" check "$test_home"
"$here/scripts/test-home.sh" unchanged "$account_home" "$here/build/account-home.listing"

#!/usr/bin/env bash
# The home the test command runs every test in: one the run makes for itself, holding what a
# user's home holds after working with the program (a show with lit slices, its exchange files,
# preferences, Arena's setup and the installed plugins), which must come out of the run exactly
# as it went in. Every test gives itself a home of its own; one that reads or writes the home it
# was started in instead shows up here.
#   test-home.sh make <home> <build dir>   makes the home afresh (with the build's
#                                           vantor_make_show_home) and records it
#   test-home.sh check <home>              fails, naming each difference, when a file or folder
#                                           in it was created, changed, removed or read since
#   test-home.sh watch <home> <listing>    lists, without reading any file, the entries of an
#                                           account's own home that the program and its tests
#                                           would touch
#   test-home.sh unchanged <home> <listing>   fails, naming each difference, when they changed
# The record lies beside the home (<home>.manifest, <home>.reads). Reads are seen through the
# files' access times: each file's is set far back, so that even a file system mounted with
# relatime dates it anew at the next read (one mounted noatime sees no reads).
set -euo pipefail

usage() {
  echo "usage: test-home.sh make <home> <build dir> | check <home> | watch <home> <listing> | unchanged <home> <listing>" >&2
  exit 2
}

# Every entry with its type, mode, modification time and size; a file's content by its sha256, a
# link by its target. A folder's time moves when anything inside it is created or removed, even
# for a moment.
manifest() {
  (
    cd "$1"
    find . -printf '%y %m %T@ %s %p -> %l\n' | LC_ALL=C sort
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum
  )
}

# Each file's last access, to be taken before anything (the manifest included) reads the files.
reads() {
  (cd "$1" && find . -type f -printf '%A@ %p\n' | LC_ALL=C sort -k2)
}

# Dates every file's last access far back (after the manifest has read them all).
forget_reads() {
  find "$1" -type f -exec touch -a -d @86400 {} +
}

# The lines of the record that differ now, marked with where they come from.
differences() {
  diff --unchanged-line-format='' --old-line-format="  $2: %L" --new-line-format="  $3: %L" "$1" - >&2
}

# The account's own home is not the test run's to change or to freeze, and its owner may be at
# work in it meanwhile: what is watched there are only the folders of the program (its Documents
# folder, Arena's with the installed plugins, its settings) and those that the programs it and
# its tests start keep (GLib's settings cache, Mesa's shader cache, Wine's menus), each entry
# with its type, mode, modification time and size. Cheap even for a large home, and any write
# shows.
listing() {
  (
    cd "$1"
    shopt -s nullglob
    for folder in Documents/Vantor "Documents/Resolume Arena"* .config/Vantor .cache/dconf .cache/mesa_shader_cache .config/menus \
      .local/share/applications .local/share/desktop-directories .local/share/icons .local/share/mime; do
      [ ! -e "$folder" ] || find "$folder" -printf '%y %m %T@ %s %p -> %l\n' | LC_ALL=C sort
    done
  )
}

[ $# -ge 2 ] || usage
command="$1"
home="$(realpath -m "$2")"

case "$command" in
  make)
    [ $# -eq 3 ] || usage
    rm -rf "$home" "$home.manifest" "$home.reads"
    "$3/tests/appmodel/vantor_make_show_home" "$home"
    manifest "$home" >"$home.manifest"
    forget_reads "$home"
    reads "$home" >"$home.reads"
    ;;
  check)
    [ -f "$home.manifest" ] || { echo "test-home: $home was never made (test-home.sh make)" >&2; exit 2; }
    status=0
    if ! reads "$home" | differences "$home.reads" "not read" "read"; then
      echo "test-home: a test read the files above in $home, the home it was started in" >&2
      status=1
    fi
    if ! manifest "$home" | differences "$home.manifest" "before" "after"; then
      echo "test-home: a test created, changed or removed the entries above in $home, the home it was started in" >&2
      status=1
    fi
    # The manifest has just read every file: a later check must not take that for a test's read.
    forget_reads "$home"
    [ $status -ne 0 ] || echo "test-home: $home is as the run found it"
    exit $status
    ;;
  watch)
    [ $# -eq 3 ] || usage
    listing "$home" >"$3"
    ;;
  unchanged)
    [ $# -eq 3 ] || usage
    if ! listing "$home" | differences "$3" "before" "after"; then
      echo "test-home: a test changed the entries above in $home, the home of the account that ran the tests" >&2
      exit 1
    fi
    echo "test-home: the program's folders in $home are as the run found them"
    ;;
  *)
    usage
    ;;
esac

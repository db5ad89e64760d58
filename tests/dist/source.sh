#!/usr/bin/env bash
# Makes the source package as `--target package_source` does and checks that a
# packager can build from it: every path under tovikbit-VERSION/, the files of
# the source tree and nothing else (no build output, packages or version
# control), and the unpacked tree configures. Exits 77 (skipped) when a tool is
# missing, except in CI, which installs them.
# Usage: source.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3

me=source
# shellcheck source=tests/dist/common.sh
. "$(dirname "$0")/common.sh"
need xz xz-utils

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== cpack"
make_packages "$build/CPackSourceConfig.cmake" "$work/out"
top=tovikbit-$version
tarball=$work/out/$top.tar.xz
[ -f "$tarball" ] || fail "no $top.tar.xz was made: $(ls "$work/out")"
find "$work/out" -maxdepth 1 -type f | grep -v "/$top\.tar\.xz$" && fail "cpack made more than the one tarball"

echo "== paths"
tar -tJf "$tarball" >"$work/entries"
grep -v "^$top/" "$work/entries" && fail "these paths are not under $top/"
grep -qx "$top/CMakeLists.txt" "$work/entries" || fail "the tarball has no $top/CMakeLists.txt"
grep -E '(^|/)(\.git|_CPack_Packages|CMakeFiles)(/|$)|CMakeCache\.txt$|\.deb$|\.tar\.[a-z]+$|^[^/]+/build/' \
  "$work/entries" && fail "the tarball holds the entries above, which are not sources"

if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "== the files version control has"
  # Tracked files and new ones not ignored: what a checkout would commit.
  (
    cd "$source"
    git ls-files --cached --others --exclude-standard | while read -r f; do [ -f "$f" ] && echo "$f"; done
  ) | sort >"$work/expected"
  grep -v '/$' "$work/entries" | sed "s|^$top/||" | sort >"$work/found"
  diff -u "$work/expected" "$work/found" || fail "the tarball's files differ from the source tree's (- missing, + extra)"
fi

echo "== configure the unpacked tree"
tar -xJf "$tarball" -C "$work"
cmake -S "$work/$top" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DTOVIKBIT_TESTS=OFF -DTOVIKBIT_BENCH=OFF \
  >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log"
  fail "the unpacked source tree does not configure"
}
echo "source: $top.tar.xz holds the source tree and configures"

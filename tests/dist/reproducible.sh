#!/usr/bin/env bash
# Two package builds of one commit, in two checkouts of different names, at
# two times and under two umasks, must install the same files: the packages
# (the window's and the companion's) of the build under test, packed under umask 022, against one from a fresh clone
# of its commit into a folder with dots in its name (as an unpacked tarball's),
# cloned, built and packed under umask 002, with only the program (no tests or
# benchmarks) to spare the machine. Compared: every installed file's bytes,
# mode, owner and time, the control fields, and the .deb itself.
# Exits 77 (skipped) when a tool is missing (except in CI), or when the
# checkout has uncommitted changes, as the build under test is then of no
# commit.
# Usage: reproducible.sh BUILD_DIR SOURCE_DIR VERSION WERROR
set -euo pipefail
build=$1 source=$2 version=$3 werror=$4

me=reproducible
# shellcheck source=tests/dist/common.sh
. "$(dirname "$0")/common.sh"
need git git
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need ninja ninja-build

git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1 || {
  echo "$me: $source is not a git checkout" >&2
  exit 77
}
if [ -n "$(git -C "$source" status --porcelain --untracked-files=no)" ]; then
  echo "$me: $source has uncommitted changes, so its build is of no commit; commit them to run this test" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
commit=$(git -C "$source" rev-parse HEAD)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The second checkout's folder differs in name and depth from the first.
other=$work/another-checkout-of-tovikbit-$version
echo "== clone $commit into $other, under umask 002"
umask 002
git clone --quiet --no-checkout "$source" "$other"
git -C "$other" -c advice.detachedHead=false checkout --quiet "$commit"

echo "== build the program from the clone"
cmake -S "$other" -B "$other/out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVIKBIT_GUI=ON -DTOVIKBIT_TESTS=OFF \
  -DTOVIKBIT_BENCH=OFF -DTOVIKBIT_WERROR="$werror" >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log"
  fail "the clone does not configure"
}
cmake --build "$other/out" >"$work/build.log" 2>&1 || {
  cat "$work/build.log"
  fail "the clone does not build"
}

echo "== package both"
for side in first:"$build":022 second:"$other/out":002; do
  name=${side%%:*} dir=${side#*:} mask=${side##*:}
  dir=${dir%:*}
  (
    umask "$mask"
    make_packages "$dir/CPackConfig.cmake" "$work/$name"
  )
done

# The window's package and the companion's, each compared on its own.
for package in tovikbit tovikbit-rate; do
  echo "== compare $package"
  for name in first second; do
    deb=$(find "$work/$name" -maxdepth 1 -name "${package}_${version}_*.deb" | head -n 1)
    [ -f "$deb" ] || fail "the $name build made no $package package"
    ln -sf "$deb" "$work/$name.deb"
    rm -rf "$work/$name.root"
    dpkg-deb -x "$deb" "$work/$name.root"
    dpkg-deb -c "$deb" | sed 's/  */ /g' >"$work/$name.listing"
    dpkg-deb -f "$deb" >"$work/$name.control"
  done
  diff -r "$work/first.root" "$work/second.root" || fail "the two $package packages install different files"
  diff -u "$work/first.listing" "$work/second.listing" || fail "the $package packages' files differ in mode, owner or time"
  diff -u "$work/first.control" "$work/second.control" || fail "the $package packages' control fields differ"
  cmp "$work/first.deb" "$work/second.deb" || fail "the files and fields agree, but the $package .deb files differ"
  echo "reproducible: two checkouts of $commit give the same $package package, $(sha256sum <"$work/first.deb" | cut -c1-16)..."
done

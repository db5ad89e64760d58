#!/usr/bin/env bash
# Makes the source package as `--target package_source` does and checks that a
# packager can build from it and that anyone gets the same bytes: every path
# under tovikbit-VERSION/, exactly the files git tracks and in the index's
# order, owned by root, with the build's one time, and the unpacked tree
# configures. A second packing, from a fresh clone of the commit with its
# files listed in a shuffled order, under umask 002, with a stray build folder
# and untracked files in it, and (when run as root) by another user, must give
# the same bytes. Outside a git checkout the package is refused, with a reason.
# Exits 77 (skipped) when a tool is missing, except in CI, which installs them.
# Usage: source.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3

me=source
# shellcheck source=tests/dist/common.sh
. "$(dirname "$0")/common.sh"
need xz xz-utils
need git git
need shuf coreutils

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
top=tovikbit-$version

if [ -n "$(git -C "$source" rev-parse --show-prefix 2>&1)" ]; then
  echo "== outside a git checkout"
  cpack --config "$build/CPackSourceConfig.cmake" -B "$work/out" >"$work/out.log" 2>&1 &&
    fail "cpack made a source package outside a git checkout"
  grep -q 'not the top of a git checkout' "$work/out.log" || {
    cat "$work/out.log"
    fail "cpack refused the source package without saying why"
  }
  [ -e "$work/out/$top.tar.xz" ] && fail "cpack failed but left $top.tar.xz behind"
  echo "source: $source is not a git checkout, and the source package is refused as it should be"
  exit 0
fi

echo "== cpack"
make_packages "$build/CPackSourceConfig.cmake" "$work/out"
tarball=$work/out/$top.tar.xz
[ -f "$tarball" ] || fail "no $top.tar.xz was made: $(ls "$work/out")"
find "$work/out" -maxdepth 1 -type f | grep -v "/$top\.tar\.xz$" && fail "cpack made more than the one tarball"

echo "== the files git tracks, in order"
git -C "$source" ls-files | sed "s|^|$top/|" >"$work/expected"
tar -tJf "$tarball" >"$work/entries"
diff -u "$work/expected" "$work/entries" || fail "the tarball's entries are not the files git tracks in order (- missing, + extra)"
LC_ALL=C sort -c "$work/entries" || fail "the tarball's entries are not sorted by name"

echo "== owners, times and modes"
epoch=$(sed -n 's/^ *set(ENV{SOURCE_DATE_EPOCH} "\([0-9]*\)")$/\1/p' "$build/CPackOptions.cmake")
[ -n "$epoch" ] || fail "no time of the build in $build/CPackOptions.cmake"
stamp=$(TZ=UTC date -d "@${SOURCE_DATE_EPOCH:-$epoch}" '+%Y-%m-%d %H:%M')
TZ=UTC tar -tvJf "$tarball" | awk -v stamp="$stamp" '
  $2 != "root/root" || $4 " " $5 != stamp || $1 !~ /^(-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$/ { print; bad = 1 }
  END { exit bad }' || fail "the entries above are not root's, of $stamp, with mode 0644 or 0755"
tar --numeric-owner -tvJf "$tarball" | awk '$2 != "0/0" { print; bad = 1 } END { exit bad }' ||
  fail "the entries above are not owned by 0/0"

if [ -n "$(git -C "$source" status --porcelain --untracked-files=no)" ]; then
  echo "$me: $source has uncommitted changes, so a clone of its commit holds other files; not packed again" >&2
  [ "${CI:-}" = true ] && fail "CI's checkout has uncommitted changes"
else
  echo "== pack a clone again: shuffled, umask 002, stray files, another user"
  # A dotted folder, as the tarball's own: the configuration must parse cleanly.
  # Not hard links to the checkout's objects: the clone is given to another user.
  other=$work/second/$top
  mkdir -p "$work/second"
  (
    umask 002
    git clone --quiet --no-hardlinks --no-checkout "$source" "$other"
    git -C "$other" -c advice.detachedHead=false checkout --quiet "$(git -C "$source" rev-parse HEAD)"
  )
  as=()
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$work"
    chown -R 65534:65534 "$work/second"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/nonexistent)
  else
    echo "$me: not root, so the second packing is by the same user" >&2
  fi
  # Every folder made again with its entries in a random order; then a stray
  # build folder and an untracked file, which the tarball must leave out.
  "${as[@]}" bash -c '
    set -euo pipefail
    umask 002
    reorder() {
      local folder=$1 entry
      mv "$folder" "$folder.was"
      mkdir "$folder"
      while IFS= read -r -d "" entry; do
        mv "$folder.was/$entry" "$folder/$entry"
        if [ -d "$folder/$entry" ] && [ ! -L "$folder/$entry" ] && [ "$entry" != .git ]; then
          reorder "$folder/$entry"
        fi
      done < <(find "$folder.was" -mindepth 1 -maxdepth 1 -printf "%f\0" | shuf -z)
      rmdir "$folder.was"
    }
    reorder "$1"
    mkdir -p "$1/build-stray" && echo stray >"$1/build-stray/CMakeCache.txt" && echo notes >"$1/untracked.txt"
    cmake -S "$1" -B "$1/out" -DTOVIKBIT_TESTS=OFF -DTOVIKBIT_BENCH=OFF >"$1/../configure.log" 2>&1 || {
      cat "$1/../configure.log"
      exit 1
    }
  ' _ "$other" || fail "the clone does not configure"
  (cd "$other" && find . -path ./.git -prune -o -path ./out -prune -o -type f -print | sed 's|^\./||') \
    >"$work/listed"
  grep -vxE 'build-stray/CMakeCache.txt|untracked.txt' "$work/listed" | cmp -s - <(git -C "$source" ls-files) &&
    fail "the clone's files are listed in the index's order: the order was not shuffled"
  "${as[@]}" bash -c "$(declare -f fail make_packages); me=$me; make_packages \"\$1\" \"\$2\"" _ \
    "$other/out/CPackSourceConfig.cmake" "$work/second/out"
  cmp "$tarball" "$work/second/out/$top.tar.xz" || fail "a second packing from a clone gives other bytes"
fi

echo "== configure the unpacked tree"
tar -xJf "$tarball" -C "$work"
cmake -S "$work/$top" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DTOVIKBIT_TESTS=OFF -DTOVIKBIT_BENCH=OFF \
  >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log"
  fail "the unpacked source tree does not configure"
}
echo "source: $top.tar.xz holds the files git tracks, configures, and packs the same again ($(sha256sum <"$tarball" | cut -c1-16)...)"

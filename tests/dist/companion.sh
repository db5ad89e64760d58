#!/usr/bin/env bash
# A build without the window installs the companion whole: tovikbit-rate, its
# manual page and its bash completion, and nothing of the window.
# Exits 77 (skipped) when ninja is not installed, except in CI.
# Usage: companion.sh SOURCE_DIR VERSION
set -euo pipefail
source=$1 version=$2

me=companion
# shellcheck source=tests/dist/common.sh
. "$(dirname "$0")/common.sh"
need ninja ninja-build

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== a build without the window"
cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVIKBIT_GUI=OFF \
  -DTOVIKBIT_TESTS=OFF -DTOVIKBIT_BENCH=OFF >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log"
  fail "the build without the window does not configure"
}
cmake --build "$work/build" >"$work/build.log" 2>&1 || {
  tail -n 50 "$work/build.log"
  fail "the build without the window does not build"
}

echo "== its install"
DESTDIR=$work/stage cmake --install "$work/build" --prefix /usr >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  fail "the build without the window does not install"
}
expected=(
  usr/bin/tovikbit-rate
  usr/share/man/man1/tovikbit-rate.1.gz
  usr/share/bash-completion/completions/tovikbit-rate
)
for f in "${expected[@]}"; do
  [ -f "$work/stage/$f" ] || fail "the install lacks /$f"
done
extra=$(cd "$work/stage" && find . -type f | sed 's|^\./||' | sort |
  comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$extra" ] || fail "the install holds files of no companion: $extra"
grep -q "\"TovikBit $version\"" < <(zcat "$work/stage/usr/share/man/man1/tovikbit-rate.1.gz") ||
  fail "the installed manual page is not of $version"
bash -n "$work/stage/usr/share/bash-completion/completions/tovikbit-rate" ||
  fail "the installed completion is not valid bash"
got=$(XDG_CONFIG_HOME=$work/none XDG_CONFIG_DIRS=$work/none "$work/stage/usr/bin/tovikbit-rate" video \
  --no-defaults --length 60 --size 640 --audio 64) || fail "the installed tovikbit-rate fails"
[ "$got" = 1392 ] || fail "the installed tovikbit-rate prints '$got', not 1392"
echo "companion: a build without the window installs tovikbit-rate, its manual page and its completion"

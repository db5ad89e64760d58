#!/usr/bin/env bash
# Builds the Debian package from a release build, as `--target package` does,
# has lintian judge it, unpacks it and checks what a distribution relies on:
# the files, their names agreeing on the application ID, the dependencies, one
# version throughout, and a hardened, stripped program without RUNPATH.
# Exits 77 (skipped) when a packaging tool is not installed, except in CI,
# which installs them.
# Usage: package.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3

me=package
# shellcheck source=tests/dist/common.sh
. "$(dirname "$0")/common.sh"
need dpkg-shlibdeps dpkg-dev
need file file
need lintian lintian
need readelf binutils

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== cpack"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  fail "cpack failed"
}
deb=$work/out/tovikbit_${version}_amd64.deb
[ -f "$deb" ] || deb=$(find "$work/out" -maxdepth 1 -name "tovikbit_${version}_*.deb" | head -n 1)
[ -f "$deb" ] || fail "no tovikbit_${version}_*.deb was made"
basename "$deb"

echo "== lintian"
status=0
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian rejects the package"

echo "== control"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tovikbit ] || fail "the package is called '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "the package version is $(field Version), not $version"
depends=$(field Depends)
recommends=$(field Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
has() { # list, package
  [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]
}
for p in qt6-qpa-plugins fonts-liberation2 libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
  has "$depends" "$p" || fail "Depends lacks $p"
done
for p in qt6-wayland xdg-utils; do
  has "$recommends" "$p" || fail "Recommends lacks $p"
done
[ "$(field Description | wc -l)" -gt 3 ] || fail "the description has no real extended part"

echo "== files"
root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
expected=(
  usr/bin/tovikbit
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/man/man1/tovikbit.1.gz
  usr/share/doc/tovikbit/copyright
  usr/share/doc/tovikbit/changelog.gz
)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
for f in "${expected[@]}"; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
extra=$(cd "$root" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$extra" ] || fail "the package holds files nobody asked for: $extra"

echo "== the application ID"
desktop=$share/applications/$id.desktop
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "the desktop entry's icon is not $id"
[ "$(sed -n 's/^Exec=//p' "$desktop")" = tovikbit ] || fail "the desktop entry does not start tovikbit"
grep -q '^StartupWMClass=.' "$desktop" || fail "the desktop entry has no StartupWMClass"
metainfo=$share/metainfo/$id.metainfo.xml
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
for size in 16 24 32 48 64 128 256; do
  file -b "$share/icons/hicolor/${size}x$size/apps/$id.png" | grep -q "PNG image data, $size x $size," ||
    fail "the ${size}x$size icon is $(file -b "$share/icons/hicolor/${size}x$size/apps/$id.png")"
done

echo "== one version"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
zcat "$share/doc/tovikbit/changelog.gz" | head -n 1 | grep -q "^tovikbit ($version) " ||
  fail "the changelog does not start with $version"
zcat "$share/man/man1/tovikbit.1.gz" | grep -q "\"TovikBit $version\"" || fail "the manual page is not of $version"

echo "== the program"
program=$root/usr/bin/tovikbit
readelf -d "$program" >"$work/dynamic"
grep -qE '\((RUNPATH|RPATH)\)' "$work/dynamic" && fail "the program has a RUNPATH or RPATH"
grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' "$work/dynamic" || fail "the program is not linked with -z now"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program is not linked with -z relro"
readelf -SW "$program" | grep -qE '\.symtab|\.debug_' && fail "the program is not stripped"
echo "package: $(basename "$deb") is complete and clean"

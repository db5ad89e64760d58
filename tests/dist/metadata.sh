#!/usr/bin/env bash
# Installs the build into a staging folder, as a package build would, and
# checks the desktop files there as software centres and menus read them:
# the metainfo with appstreamcli (pedantic), the desktop entry with
# desktop-file-validate, and the whole with appstreamcli compose, which must
# find an icon of at least 64 px. Exits 77 (skipped) when a checker is not
# installed, except in CI, which installs them.
# Usage: metadata.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2

me=metadata
# shellcheck source=tests/dist/common.sh
. "$(dirname "$0")/common.sh"
need appstreamcli appstream
need desktop-file-validate desktop-file-utils
compose=(appstreamcli compose)
"${compose[@]}" --help >/dev/null 2>&1 || need appstreamcli-compose appstream-compose

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
share=$stage/usr/share

echo "== appstreamcli validate --pedantic"
# The product's domain ends in .example, a reserved name that is on no list of
# top-level domains; the validator notes that as "maybe not reverse DNS". Every
# other note, of any level, fails.
appstreamcli validate --pedantic --no-net --no-color --explain "$share/metainfo/$id.metainfo.xml" \
  >"$work/validate.log" 2>&1 || true
cat "$work/validate.log"
if grep -E '^[EWIP]: ' "$work/validate.log" | grep -v "^I: $id:[0-9]*: cid-maybe-not-rdns $id\$"; then
  fail "appstreamcli has the notes above"
fi
grep -q 'Validation was successful' "$work/validate.log" || fail "appstreamcli did not validate the metainfo"

echo "== desktop-file-validate"
desktop-file-validate "$share/applications/$id.desktop" >"$work/desktop.log" 2>&1 || true
cat "$work/desktop.log"
[ -s "$work/desktop.log" ] && fail "desktop-file-validate has the notes above"

echo "== appstreamcli compose"
# Newer versions take the software centres' least icon size as an option;
# this one's default is smaller, so the cached icons are checked below too.
options=(--no-net --no-color --print-report=full --prefix=/usr --origin=tovikbit --result-root="$work/out")
"${compose[@]}" --help 2>&1 | grep -q -- --min-icon-size && options+=(--min-icon-size=64)
"${compose[@]}" "${options[@]}" "$stage" >"$work/compose.log" 2>&1 || {
  cat "$work/compose.log"
  fail "appstreamcli compose failed"
}
cat "$work/compose.log"
if grep -E '^ *[EW]: ' "$work/compose.log"; then
  fail "appstreamcli compose has errors or warnings"
fi
catalog=$(find "$work/out" -name 'tovikbit.xml.gz' | head -n 1)
[ -n "$catalog" ] || fail "compose wrote no catalog"
zcat "$catalog" >"$work/catalog.xml"
grep -q "<id>$id</id>" "$work/catalog.xml" || fail "the catalog has no component $id"
for size in 64 128; do
  grep -q "<icon type=\"cached\" width=\"$size\" height=\"$size\">$id.png</icon>" "$work/catalog.xml" ||
    fail "the catalog has no cached $size px icon"
  find "$work/out" -path "*/${size}x$size/$id.png" | grep -q . || fail "compose cached no $size px icon"
done
echo "metadata: the installed desktop entry, metainfo and icons are accepted"

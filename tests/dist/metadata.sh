#!/usr/bin/env bash
# Installs the build into a staging folder, as a package build would, and
# checks the desktop files there as software centres and menus read them:
# the metainfo with appstreamcli (pedantic), the desktop entry with
# desktop-file-validate, and the whole with appstreamcli compose, which must
# find an icon of at least 64 px; then what software centres show of it: the
# release notes (as dist/release-notes.txt has them), the branding colours and
# the developer. Exits 77 (skipped) when a checker is not installed, except in
# CI, which installs them.
# Usage: metadata.sh BUILD_DIR APP_ID SOURCE_DIR
set -euo pipefail
build=$1 id=$2 source=$3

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
# top-level domains; the validator notes that as "maybe not reverse DNS".
# <developer id> came with AppStream 1.0, and the metainfo has the older
# <developer_name> beside it for software centres built before (Debian 12 has
# 0.16): validators before 1.0 note the first as an unknown tag, those since
# the second as deprecated. Every other note, of any level, fails.
known=("^I: $id:[0-9]*: cid-maybe-not-rdns $id\$")
version=$(appstreamcli --version | sed -n 's/.*[^0-9]\([0-9][0-9]*\)\.[0-9][0-9]*\.[0-9][0-9]*.*/\1/p' | head -n 1)
if [ "${version:-1}" -lt 1 ]; then
  known+=("^I: $id:[0-9]*: unknown-tag developer\$")
else
  known+=("^I: $id:[0-9]*: developer-name-tag-deprecated\$")
fi
appstreamcli validate --pedantic --no-net --no-color --explain "$share/metainfo/$id.metainfo.xml" \
  >"$work/validate.log" 2>&1 || true
cat "$work/validate.log"
if grep -E '^[EWIP]: ' "$work/validate.log" | grep -v "${known[@]/#/-e}"; then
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
grep -q -- --min-icon-size < <("${compose[@]}" --help 2>&1) && options+=(--min-icon-size=64)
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
  grep -q . < <(find "$work/out" -path "*/${size}x$size/$id.png") || fail "compose cached no $size px icon"
done
echo "== what a software centre shows"
metainfo=$share/metainfo/$id.metainfo.xml
# The release's notes, one <li> for each line of the notes file, in its order.
grep -v '^#' "$source/dist/release-notes.txt" | sed 's|&|\&amp;|g; s|<|\&lt;|g; s|>|\&gt;|g; s|.*|<li>&</li>|' \
  >"$work/notes.expected"
sed -n '/<release /,/<\/release>/p' "$metainfo" | grep -o '<li>.*</li>' >"$work/notes.found" || true
[ -s "$work/notes.expected" ] || fail "dist/release-notes.txt has no notes"
diff -u "$work/notes.expected" "$work/notes.found" || fail "the release's notes are not those of dist/release-notes.txt"
for scheme in light dark; do
  grep -qE "<color type=\"primary\" scheme_preference=\"$scheme\">#[0-9a-f]{6}</color>" "$metainfo" ||
    fail "the metainfo has no $scheme branding colour"
done
grep -qE '<developer id="[a-z0-9.-]+">[[:space:]]*<name>[^<]+</name>[[:space:]]*</developer>' < <(tr -d '\n' <"$metainfo") ||
  fail "the metainfo has no <developer id> with a name"
# Software centres before AppStream 1.0 know only <developer_name>: the same name.
developer=$(tr -d '\n' <"$metainfo" | sed -n 's|.*<developer id="[^"]*">[[:space:]]*<name>\([^<]*\)</name>.*|\1|p')
grep -qF "<developer_name>$developer</developer_name>" "$metainfo" ||
  fail "the metainfo has no <developer_name> naming $developer, which AppStream before 1.0 shows"

echo "== a plain install"
# Debian's own files come with the Debian package, not with every install.
for f in copyright changelog.gz; do
  [ -e "$share/doc/tovikbit/$f" ] && fail "cmake --install put Debian's $f in $share/doc/tovikbit"
done
[ -e "$share/lintian" ] && fail "cmake --install put lintian overrides in place"
echo "metadata: the installed desktop entry, metainfo and icons are accepted"

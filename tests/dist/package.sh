#!/usr/bin/env bash
# Builds the Debian packages from a release build, as `--target package` does:
# tovikbit, the window, and tovikbit-rate, the terminal companion. Has lintian
# judge them, unpacks them and checks what a distribution relies on: the
# files, their names agreeing on the application ID, the dependencies (the
# window's never FFmpeg's), one version throughout, and stripped programs
# without RUNPATH, hardened as Debian's dpkg-buildflags asks (hardening=+all).
# Exits 77 (skipped) when a packaging tool is not installed, except in CI,
# which installs them.
# Usage: package.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
# A pipe into grep -q is written as grep reading a process substitution: under
# pipefail, grep's early exit would fail the writer with SIGPIPE.
build=$1 id=$2 version=$3

me=package
# shellcheck source=tests/dist/common.sh
. "$(dirname "$0")/common.sh"
need dpkg-shlibdeps dpkg-dev
need file file
need lintian lintian
need readelf binutils
need objdump binutils
need ar binutils
need hardening-check devscripts
need dpkg-buildflags dpkg-dev

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== cpack, under umask 002"
# Many desktop users' umask: the package's bytes must not show it.
(
  umask 002
  make_packages "$build/CPackConfig.cmake" "$work/out"
)
deb=$(find "$work/out" -maxdepth 1 -name "tovikbit_${version}_*.deb" | head -n 1)
[ -f "$deb" ] || fail "no tovikbit_${version}_*.deb was made"
rate_deb=$(find "$work/out" -maxdepth 1 -name "tovikbit-rate_${version}_*.deb" | head -n 1)
[ -f "$rate_deb" ] || fail "no tovikbit-rate_${version}_*.deb was made"
made=$(find "$work/out" -maxdepth 1 -name '*.deb' | wc -l)
[ "$made" -eq 2 ] || fail "cpack made $made packages, not the window's and the companion's"
basename "$deb"
basename "$rate_deb"

echo "== lintian"
status=0
lintian --fail-on error,warning --display-info "$deb" "$rate_deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian rejects a package"
# A hardening tag, not the override of one: Debian 13's lintian does not raise
# the tag that Debian 12's needs the override for, and calls it unused.
grep -q ' hardening-' < <(grep -v ' unused-override ' "$work/lintian.log") &&
  fail "lintian finds a program not hardened"

# The libraries a packaged program links, under the names this release's
# dpkg-shlibdeps gives them (the 64-bit time transition renamed some).
shlibs_of() { # package file, program path in it
  local dir=$work/shlibs-$(basename "$2")
  mkdir -p "$dir/debian"
  printf 'Source: tovikbit\n\nPackage: tovikbit\nArchitecture: any\n' >"$dir/debian/control"
  dpkg-deb --fsys-tarfile "$1" | tar -x -C "$dir" "./$2"
  (cd "$dir" && dpkg-shlibdeps -O "$2") >"$dir.out" 2>"$dir.log" || {
    cat "$dir.log"
    fail "dpkg-shlibdeps failed on the packaged $2"
  }
  sed -n 's/^shlibs:Depends=//p' "$dir.out"
}
has() { # list, package
  [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]
}
depends_on_all() { # package's Depends, shlibs, what
  local library name
  IFS=, read -ra libraries <<<"$2"
  for library in "${libraries[@]}"; do
    name=$(awk '{print $1}' <<<"$library")
    has "$1" "$name" || fail "Depends of $3 lacks $name, which it links"
  done
}

echo "== control"
field() { dpkg-deb -f "$deb" "$1"; }
# The ar members' modes, as dpkg-deb writes them, whatever the umask.
ar tv "$deb" | awk '$1 != "rw-r--r--" {print; bad = 1} END {exit bad}' ||
  fail "the package's members above do not have mode 0644"
[ "$(field Package)" = tovikbit ] || fail "the package is called '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "the package version is $(field Version), not $version"
depends=$(field Depends)
recommends=$(field Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
# Both of Qt's platform plugins: a session without recommended packages has
# only what Depends brings, and may be X11 or Wayland alone.
for p in qt6-qpa-plugins qt6-wayland; do
  has "$depends" "$p" || fail "Depends lacks $p"
done
# Liberation 2 on either release, whichever of the two packages holds it there.
has "$depends" "fonts-liberation (>= 1:2) | fonts-liberation2" ||
  fail "Depends lacks Liberation 2 as fonts-liberation (>= 1:2) | fonts-liberation2"
shlibs=$(shlibs_of "$deb" usr/bin/tovikbit)
echo "dpkg-shlibdeps: $shlibs"
grep -q 'libqt6widgets6' <<<"$shlibs" || fail "dpkg-shlibdeps finds no Qt Widgets library in the program"
depends_on_all "$depends" "$shlibs" tovikbit
has "$recommends" xdg-utils || fail "Recommends lacks xdg-utils"
has "$recommends" qt6-wayland && fail "qt6-wayland is only recommended"
[ "$(field Description | wc -l)" -gt 3 ] || fail "the description has no real extended part"
# Reading media is the companion's alone: the window installs without FFmpeg.
grep -qE '(^|, )(libav|libsw|libpostproc|ffmpeg)' <<<"$depends" && fail "the window's package depends on FFmpeg"

echo "== control of the companion"
rate_field() { dpkg-deb -f "$rate_deb" "$1"; }
[ "$(rate_field Package)" = tovikbit-rate ] || fail "the companion's package is called '$(rate_field Package)'"
[ "$(rate_field Version)" = "$version" ] || fail "the companion's version is $(rate_field Version), not $version"
[ "$(rate_field Source)" = tovikbit ] || fail "the companion does not name its source, tovikbit"
rate_depends=$(rate_field Depends)
echo "Depends: $rate_depends"
rate_shlibs=$(shlibs_of "$rate_deb" usr/bin/tovikbit-rate)
[ -n "$rate_shlibs" ] || fail "dpkg-shlibdeps finds no library in the companion"
echo "dpkg-shlibdeps: $rate_shlibs"
depends_on_all "$rate_depends" "$rate_shlibs" tovikbit-rate
grep -qE 'libqt|tovikbit' <<<"$rate_depends" && fail "the companion depends on the window or its toolkit"
[ "$(rate_field Description | wc -l)" -gt 3 ] || fail "the companion's description has no real extended part"
[ "$(rate_field Description | head -n 1)" != "$(field Description | head -n 1)" ] ||
  fail "the two packages have one summary"

echo "== files"
# Exactly the files each package is to hold.
holds_exactly() { # root, file...
  local root=$1 f extra
  shift
  for f in "$@"; do
    [ -f "$root/$f" ] || fail "the package lacks /$f"
  done
  extra=$(cd "$root" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "$@" | sort))
  [ -z "$extra" ] || fail "the package holds files nobody asked for: $extra"
}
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
  usr/share/lintian/overrides/tovikbit
)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
holds_exactly "$root" "${expected[@]}"
rate_root=$work/rate-root
dpkg-deb -x "$rate_deb" "$rate_root"
holds_exactly "$rate_root" usr/bin/tovikbit-rate usr/share/man/man1/tovikbit-rate.1.gz \
  usr/share/bash-completion/completions/tovikbit-rate usr/share/doc/tovikbit-rate/copyright \
  usr/share/doc/tovikbit-rate/changelog.gz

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
  grep -q "PNG image data, $size x $size," < <(file -b "$share/icons/hicolor/${size}x$size/apps/$id.png") ||
    fail "the ${size}x$size icon is $(file -b "$share/icons/hicolor/${size}x$size/apps/$id.png")"
done

echo "== one version"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
for changelog in "$share/doc/tovikbit/changelog.gz" "$rate_root/usr/share/doc/tovikbit-rate/changelog.gz"; do
  grep -q "^tovikbit ($version) " < <(zcat "$changelog" | head -n 1) ||
    fail "$(basename "$(dirname "$changelog")")'s changelog does not start with $version"
done
for page in "$share/man/man1/tovikbit.1.gz" "$rate_root/usr/share/man/man1/tovikbit-rate.1.gz"; do
  grep -q "\"TovikBit $version\"" < <(zcat "$page") || fail "$(basename "$page" .1.gz)(1) is not of $version"
done

echo "== the program"
program=$root/usr/bin/tovikbit
readelf -d "$program" >"$work/dynamic"
grep -qE '\((RUNPATH|RPATH)\)' "$work/dynamic" && fail "the program has a RUNPATH or RPATH"
grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' "$work/dynamic" || fail "the program is not linked with -z now"
grep -q GNU_RELRO < <(readelf -lW "$program") || fail "the program is not linked with -z relro"
grep -qE '\.symtab|\.debug_' < <(readelf -SW "$program") && fail "the program is not stripped"

echo "== the terminal program"
rate=$rate_root/usr/bin/tovikbit-rate
readelf -d "$rate" >"$work/rate-dynamic"
grep -qE '\((RUNPATH|RPATH)\)' "$work/rate-dynamic" && fail "tovikbit-rate has a RUNPATH or RPATH"
grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' "$work/rate-dynamic" || fail "tovikbit-rate is not linked with -z now"
grep -qE '\.symtab|\.debug_' < <(readelf -SW "$rate") && fail "tovikbit-rate is not stripped"
grep -q 'NEEDED.*libQt' "$work/rate-dynamic" && fail "tovikbit-rate links Qt"
got=$(XDG_CONFIG_HOME=$work/none XDG_CONFIG_DIRS=$work/none "$rate" video --no-defaults --length 60 --size 640 --audio 64) ||
  fail "tovikbit-rate fails"
[ "$got" = 1392 ] || fail "tovikbit-rate prints '$got', not 1392"
bash -n "$rate_root/usr/share/bash-completion/completions/tovikbit-rate" || fail "the bash completion is not valid bash"

echo "== hardening"
# Its status is not used: its fortify and control-flow lines are judged below.
hardening-check --verbose "$program" >"$work/hardening" || true
cat "$work/hardening"
for line in 'Position Independent Executable' 'Stack protected' 'Read-only relocations' 'Immediate binding'; do
  grep -q "$line: yes" "$work/hardening" || fail "hardening-check: $line is not yes"
done
grep -qw __stack_chk_fail < <(nm -D "$program") || fail "the program has no stack protector"
# Stack clash protection probes each page of a large frame; the program has
# frames of more than a page (the settings file is read in 16 KiB blocks).
objdump -d --no-show-raw-insn "$program" >"$work/disassembly"
# shellcheck disable=SC2016 # a literal $ of the disassembly
grep -qE 'orq? +\$0x0,\(%rsp\)' "$work/disassembly" || fail "the program has no stack clash probes"
# Control-flow protection marks every function's entry with endbr64. Debian's
# C start-up files (12 and 13) are not marked, so the linked program as a whole
# is not flagged IBT, and hardening-check's own line says no.
grep -q endbr64 "$work/disassembly" || fail "the program has no control-flow protection"
# Every hardening and reproducibility flag dpkg-buildflags gives (but its own
# path map, which is of the folder it runs in) is on the program's compile lines.
sources=$(grep -c '"file": "[^"]*/app/main\.cpp"' "$build/compile_commands.json" || true)
[ "$sources" -eq 1 ] || fail "compile_commands.json has no line for app/main.cpp"
main_line=$(grep -A0 -B3 '"file": "[^"]*/app/main\.cpp"' "$build/compile_commands.json" | sed -n 's/^ *"command": "\(.*\)",$/\1/p')
flags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all,reproducible=+all dpkg-buildflags --get CXXFLAGS)" "$(
  DEB_BUILD_MAINT_OPTIONS=hardening=+all,reproducible=+all dpkg-buildflags --get CPPFLAGS)
for flag in $flags -fstack-clash-protection -fcf-protection -D_FORTIFY_SOURCE=2; do
  case $flag in
  -fstack-protector* | -fstack-clash-protection | -fcf-protection* | -D_FORTIFY_SOURCE=* | -Wformat* | \
    -Werror=format-security | -Wdate-time)
    [[ " $main_line " == *" $flag "* ]] || fail "the program is compiled without $flag"
    ;;
  esac
done
# The program's one fortifiable call is proven safe when compiled, so
# hardening-check finds no fortified call in it (lintian's tag is overridden
# for that). These flags must still fortify a call whose size is known only at
# run time.
cat >"$work/probe.cpp" <<'PROBE'
#include <unistd.h>
long probe(int fd, unsigned long size) {
  char block[64];
  const long got = read(fd, block, size);
  return got > 0 ? block[0] : got;
}
PROBE
probe_line=${main_line%% -o *}
eval "$probe_line -c $work/probe.cpp -o $work/probe.o" || fail "the probe does not compile with the program's flags"
grep -qw __read_chk < <(nm "$work/probe.o") || fail "the program's flags do not fortify read()"
echo "package: $(basename "$deb") and $(basename "$rate_deb") are complete and clean"

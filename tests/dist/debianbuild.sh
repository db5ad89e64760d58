#!/usr/bin/env bash
# Packages the release tarball the way Debian's archive builds from source:
# makes the tarball as `--target package_source` does, unpacks it in a clean
# folder as the upstream tarball of a Debian source package, writes a minimal
# debian/ for debhelper's CMake build system (compat 13) beside it, and builds
# the source package and its two binary packages (tovikbit, the window, and
# tovikbit-rate, the companion) with dpkg-buildpackage, with Debian's own
# flags and build type (None). debhelper runs the tests that need no display;
# the window's tests and the package checks run elsewhere. Lintian must then
# find no error or warning in any of what was made. The debian/ folder lives
# here, not in the tarball: a distribution writes its own.
# Exits 77 (skipped) when a tool or a build dependency is missing, except in
# CI, which installs them, and outside a git checkout, which makes no tarball.
# Usage: debianbuild.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3

me=debianbuild
# shellcheck source=tests/dist/common.sh
. "$(dirname "$0")/common.sh"
need git git
need xz xz-utils
need dpkg-buildpackage dpkg-dev
need dh debhelper
need lintian lintian

if [ -n "$(git -C "$source" rev-parse --show-prefix 2>&1)" ]; then
  echo "$me: $source is not a git checkout, from which alone the source tarball is made" >&2
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
top=tovikbit-$version

echo "== the release tarball, unpacked"
make_packages "$build/CPackSourceConfig.cmake" "$work/out"
cp "$work/out/$top.tar.xz" "$work/tovikbit_$version.orig.tar.xz"
tar -xJf "$work/tovikbit_$version.orig.tar.xz" -C "$work"
tree=$work/$top
[ -e "$tree/debian" ] && fail "the tarball holds a debian/ folder, which is the distribution's"

echo "== a minimal debian/"
debian=$tree/debian
mkdir -p "$debian/source"
echo '3.0 (quilt)' >"$debian/source/format"
# Maintainer, section, descriptions and dependencies as the project's own
# packages have them (cmake/Packaging.cmake); the libraries come from
# dpkg-shlibdeps.
cat >"$work/control.cmake" <<'CMAKE'
# A script runs under CMake's oldest policies, whose lists drop empty lines.
cmake_policy(VERSION 3.25)
include("${build}/CPackConfig.cmake")
# A control file's description: the summary, then each line indented, an
# empty one written as " .".
function(description text out)
  string(REPLACE "\n" ";" lines "${text}")
  list(POP_FRONT lines summary)
  set(result "${summary}")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      set(line ".")
    endif()
    string(APPEND result "\n ${line}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()
description("${CPACK_DEBIAN_WINDOW_DESCRIPTION}" window)
description("${CPACK_DEBIAN_COMPANION_DESCRIPTION}" companion)
file(WRITE "${out}" "Source: tovikbit
Section: ${CPACK_DEBIAN_PACKAGE_SECTION}
Priority: ${CPACK_DEBIAN_PACKAGE_PRIORITY}
Maintainer: ${CPACK_PACKAGE_CONTACT}
Build-Depends: debhelper-compat (= 13), cmake, pkgconf, qt6-base-dev, libglib2.0-dev, libgtest-dev, libxcb1-dev,
 libavformat-dev, libavcodec-dev, libavutil-dev
Standards-Version: ${standards}
Homepage: ${CPACK_PACKAGE_HOMEPAGE_URL}
Rules-Requires-Root: no

Package: tovikbit
Architecture: any
Depends: \${shlibs:Depends}, \${misc:Depends}, ${CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS}
Recommends: ${CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS}
Description: ${window}

Package: ${CPACK_DEBIAN_COMPANION_PACKAGE_NAME}
Architecture: any
Depends: \${shlibs:Depends}, \${misc:Depends}
Description: ${companion}
")
CMAKE
# The newest policy this lintian knows.
standards=$(sed -n 's/^ *"version" *: *"\([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' \
  /usr/share/lintian/data/debian-policy/releases.json | head -n 1)
[ -n "$standards" ] || fail "lintian's list of policy releases has no version"
cmake -Dbuild="$build" -Dout="$debian/control" -Dstandards="$standards" -P "$work/control.cmake"
# What each package takes of the one install (debian/tmp), as
# cmake/Packaging.cmake's components split it.
cat >"$debian/tovikbit.install" <<'INSTALL'
usr/bin/tovikbit
usr/share/applications
usr/share/icons
usr/share/metainfo
usr/share/man/man1/tovikbit.1.gz
INSTALL
cat >"$debian/tovikbit-rate.install" <<'INSTALL'
usr/bin/tovikbit-rate
usr/share/bash-completion/completions/tovikbit-rate
usr/share/man/man1/tovikbit-rate.1.gz
INSTALL
# debhelper's cmake build system passes Debian's flags and -DCMAKE_BUILD_TYPE=None.
cat >"$debian/rules" <<'RULES'
#!/usr/bin/make -f
export DEB_BUILD_MAINT_OPTIONS = hardening=+all

%:
	dh $@

override_dh_auto_configure:
	dh_auto_configure -- -DTOVIKBIT_BENCH=OFF

# The tests that need no display (nor ffmpeg, which only the media tests run).
override_dh_auto_test:
	dh_auto_test -- ARGS+="-LE 'gui|dist|media'"
RULES
chmod +x "$debian/rules"
# The project's changelog, as the first Debian revision of its version.
sed "1s/^tovikbit ($version) /tovikbit ($version-1) /" "$build/dist/generated/changelog" >"$debian/changelog"
grep -q "^tovikbit ($version-1) " "$debian/changelog" || fail "the project's changelog does not start with $version"
cp "$tree/dist/copyright" "$debian/copyright"
{
  cat "$tree/dist/lintian-overrides"
  echo "# Built to show that the tarball packages, not uploaded: there is no bug to close."
  echo "tovikbit: initial-upload-closes-no-bugs"
} >"$debian/tovikbit.lintian-overrides"
{
  echo "# Built to show that the tarball packages, not uploaded: there is no bug to close."
  echo "tovikbit-rate: initial-upload-closes-no-bugs"
} >"$debian/tovikbit-rate.lintian-overrides"
cat "$debian/control"

(cd "$tree" && dpkg-checkbuilddeps) >"$work/builddeps.log" 2>&1 || {
  cat "$work/builddeps.log" >&2
  [ "${CI:-}" = true ] && fail "build dependencies are missing"
  exit 77
}

echo "== dpkg-buildpackage"
start=$SECONDS
(
  cd "$tree"
  unset MAKEFLAGS MFLAGS MAKELEVEL DH_VERBOSE
  DEB_BUILD_OPTIONS=parallel=2 dpkg-buildpackage -us -uc
) >"$work/build.log" 2>&1 || {
  tail -n 150 "$work/build.log"
  fail "dpkg-buildpackage failed"
}
echo "built in $((SECONDS - start)) s"
grep -E '^ *[0-9]+% tests passed|^Total Test time' "$work/build.log" || fail "dh_auto_test ran no tests"
grep -E 'Invalid escape sequence|Syntax error in cmake code' "$work/build.log" && fail "CMake finds errors in code it reads in the build from $top/"

echo "== hardened with Debian's flags and build type"
commands=$(find "$tree" -maxdepth 2 -name compile_commands.json -path '*/obj-*' | head -n 1)
[ -n "$commands" ] || fail "the build left no compile_commands.json"
main_line=$(grep -A0 -B3 '"file": "[^"]*/app/main\.cpp"' "$commands" | sed -n 's/^ *"command": "\(.*\)",$/\1/p')
grep -q 'CMAKE_BUILD_TYPE:STRING=None' "$(dirname "$commands")/CMakeCache.txt" || fail "the build type is not None"
for flag in -fstack-protector-strong -fstack-clash-protection -fcf-protection -D_FORTIFY_SOURCE=2 \
  -Werror=format-security -O2; do
  [[ " $main_line " == *" $flag "* ]] || fail "the program is compiled without $flag"
done

echo "== lintian"
changes=$work/tovikbit_${version}-1_$(dpkg-architecture -qDEB_HOST_ARCH).changes
[ -f "$changes" ] || fail "dpkg-buildpackage made no $(basename "$changes")"
ls "$work"/*.dsc "$work"/*.deb
for package in tovikbit tovikbit-rate; do
  [ -f "$work/${package}_${version}-1_$(dpkg-architecture -qDEB_HOST_ARCH).deb" ] ||
    fail "dpkg-buildpackage made no $package package"
done
status=0
lintian --fail-on error,warning --display-info --pedantic "$changes" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian rejects what the build made"
echo "debianbuild: the release tarball builds as a Debian source and binary package, lintian-clean"

#!/usr/bin/env bash
# Installs the Debian packages that a purpose needs, and only those missing.
# Asks dpkg once, and apt only when something is missing.
# Usage: tools/setup.sh GROUP... [PACKAGE...]
#   run      what the program needs at run time (X11 and Wayland, its font,
#            opening the web page)
#   build    what building the program needs (build-essential: what building
#            any Debian package, such as the tarball's in dist.debianbuild, needs;
#            FFmpeg's libraries, which the companion reads media with)
#   test     what ./test.sh needs: the test and benchmark libraries, the
#            displays the window tests run on, the package and metadata
#            checkers (hardening-check from devscripts), and the screen
#            reader, buses, AT-SPI bindings and key presser (xdotool) of the
#            screen-reader and extents tests,
#            git for the reproducibility test, the SVG loader of the icon
#            check, debhelper for the package-build test and chattr
#            (e2fsprogs) for the store's immutable-file test
#   ci       what .ci/run needs on top of test: clang for the fuzz targets,
#            mmdebstrap for the Debian 13 root (tools/debian13.sh)
#   package  what making the .deb needs on top of build (dpkg-shlibdeps, file)
#   images   what tools/make-images.sh needs to draw the pictures
#   shots    what tools/screenshots.sh needs on top of build and run
# Any other word is taken as the name of one more Debian package.
set -euo pipefail

# Names for Debian 12 and Debian 13 alike, and the few that differ: Debian 13
# ships the Liberation 2 fonts as fonts-liberation (fonts-liberation2 is a
# dummy there, and Debian 12's fonts-liberation is still version 1), and its
# clang, 19, has its runtime (the fuzzer and sanitizers) in a package of that
# number. A later release is taken as Debian 13.
# shellcheck source=/dev/null
case $(. /etc/os-release && echo "${VERSION_ID:-}") in
12) font=fonts-liberation2 clang_runtime=libclang-rt-14-dev ;;
*) font=fonts-liberation clang_runtime=libclang-rt-19-dev ;;
esac

declare -A groups=(
  [run]="qt6-qpa-plugins qt6-wayland $font xdg-utils"
  [build]="cmake ninja-build g++ build-essential pkgconf qt6-base-dev libglib2.0-dev libavformat-dev libavcodec-dev libavutil-dev"
  [test]="libgtest-dev libbenchmark-dev libxcb1-dev xvfb weston xdotool xz-utils desktop-file-utils appstream appstream-compose dpkg-dev file lintian devscripts orca python3-pyatspi at-spi2-core dbus-x11 git librsvg2-common debhelper e2fsprogs ffmpeg"
  [ci]="clang $clang_runtime mmdebstrap"
  [package]="dpkg-dev file"
  [images]="imagemagick librsvg2-bin"
  [shots]="xvfb xauth"
)

if [ $# -eq 0 ]; then
  echo "usage: tools/setup.sh GROUP... [PACKAGE...]; groups: ${!groups[*]}" >&2
  exit 2
fi
wanted=()
for word in "$@"; do
  if [ -n "${groups[$word]+set}" ]; then
    read -ra members <<<"${groups[$word]}"
    wanted+=("${members[@]}")
  else
    wanted+=("$word")
  fi
done

# One dpkg query for all of them; a package dpkg has never heard of is missing.
declare -A installed=()
while read -r name status; do
  [ "$status" = installed ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for p in "${wanted[@]}"; do
  if [ -z "${installed[$p]+set}" ] && [[ " ${missing[*]} " != *" $p "* ]]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: missing packages ${missing[*]}; run as root or install sudo" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq || true
if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  for p in "${missing[@]}"; do
    if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$p" >/dev/null 2>&1; then
      echo "setup: could not install the Debian package '$p'" >&2
    fi
  done
  exit 1
fi

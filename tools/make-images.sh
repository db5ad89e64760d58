#!/usr/bin/env bash
# Regenerates the pictures from their hand-drawn sources in ui/images/:
#   warning.xpm  -> warning.gif   (32 x 32, GIF with an eight-entry palette)
#   tovikbit.xpm -> tovikbit.png  (32 x 32, palette PNG of at most 16 colours:
#                                  the window icon and the 32 px desktop icon)
#   tovikbit.svg -> dist/icons/N.png for the other desktop icon sizes
# tovikbit.svg is the same drawing as tovikbit.xpm, for sizes a 32 px grid
# cannot serve; it is installed too, as the scalable icon.
# The generated files are committed, so the build never needs ImageMagick or
# librsvg; run this only after editing a source.
# Usage: tools/make-images.sh
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
images="$here/ui/images"

# ImageMagick is needed only here, so only here is it asked for.
"$here/tools/setup.sh" images

# -strip and the excluded chunks keep the output byte-identical from run to
# run (no time stamps or comments), so a regeneration shows up in git only
# when a picture really changed.
convert "$images/warning.xpm" -strip +dither -colors 8 "GIF:$images/warning.gif"
convert "$images/tovikbit.xpm" -strip +dither -colors 16 \
  -define png:bit-depth=4 -define png:exclude-chunks=date,time,tEXt,zTXt,iTXt \
  "PNG8:$images/tovikbit.png"

icons="$here/dist/icons"
mkdir -p "$icons"
for size in 16 24 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$images/tovikbit.svg" |
    convert - -strip -define png:exclude-chunks=date,time,tEXt,zTXt,iTXt "PNG32:$icons/$size.png"
done

# Check what was written.
check() { # file, most colours
  local file=$1 most=$2 size colours
  size=$(identify -format '%wx%h' "$file")
  colours=$(identify -format '%k' "$file")
  if [ "$size" != 32x32 ] || [ "$colours" -gt "$most" ]; then
    echo "make-images: $file is $size with $colours colours; expected 32x32 with at most $most" >&2
    exit 1
  fi
  echo "make-images: $file: $size, $colours colours"
}
check "$images/warning.gif" 8
entries=$(identify -verbose "$images/warning.gif" | sed -n 's/^ *Colormap entries: *//p')
if [ "$entries" != 8 ]; then
  echo "make-images: warning.gif has a palette of ${entries:-no} entries; expected 8" >&2
  exit 1
fi
check "$images/tovikbit.png" 16
for size in 16 24 48 64 128 256; do
  got=$(identify -format '%wx%h' "$icons/$size.png")
  if [ "$got" != "${size}x$size" ]; then
    echo "make-images: $icons/$size.png is $got; expected ${size}x$size" >&2
    exit 1
  fi
done
echo "make-images: $icons: 16, 24, 48, 64, 128 and 256 px"

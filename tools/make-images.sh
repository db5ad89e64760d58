#!/usr/bin/env bash
# Regenerates the pictures under ui/images/ from their hand-drawn XPM sources:
#   warning.xpm  -> warning.gif   (32 x 32, GIF with an eight-entry palette)
#   tovikbit.xpm -> tovikbit.png  (32 x 32, palette PNG of at most 16 colours)
# The generated files are committed, so the build never needs ImageMagick;
# run this only after editing an .xpm file.
# Usage: tools/make-images.sh
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
images="$here/ui/images"

# ImageMagick is needed only here, so only here is it asked for.
"$here/tools/setup.sh" imagemagick

# -strip and the excluded chunks keep the output byte-identical from run to
# run (no time stamps or comments), so a regeneration shows up in git only
# when a picture really changed.
convert "$images/warning.xpm" -strip +dither -colors 8 "GIF:$images/warning.gif"
convert "$images/tovikbit.xpm" -strip +dither -colors 16 \
  -define png:bit-depth=4 -define png:exclude-chunks=date,time,tEXt,zTXt,iTXt \
  "PNG8:$images/tovikbit.png"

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

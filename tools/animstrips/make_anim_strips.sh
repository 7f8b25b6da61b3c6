#!/bin/sh
# Draws the two busy-animation strips of the main window with ImageMagick: twelve frames side
# by side, frame 0 being the resting logo. The large strip has frames of 140 x 88 pixels, the
# medium one of 100 x 63. They are stored as PNG files under the names the browser reads from
# the user's data folder ("corvaniml.dat", "corvanimm.dat"); the first run copies them there.
#   usage: make_anim_strips.sh <output folder>
set -e
out="${1:-.}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

strip() { # width height file
  w=$1; h=$2; file=$3
  cx=$((w / 2)); cy=$((h / 2 - h / 10))
  r=$((h * 30 / 100))
  fs=$((h * 17 / 100))
  frames=""
  i=0
  while [ $i -lt 12 ]; do
    # the orbiting dot: 30 degrees per frame, starting at the top
    a=$((i * 30))
    dx=$(awk "BEGIN{printf \"%d\", $cx + $r * sin($a * 3.14159265 / 180)}")
    dy=$(awk "BEGIN{printf \"%d\", $cy - $r * cos($a * 3.14159265 / 180)}")
    d=$((h / 14 + 1))
    convert -size ${w}x${h} gradient:'#3A81CD-#0B1E4A' \
      -fill none -stroke '#CFE3FA' -strokewidth 2 \
      -draw "circle $cx,$cy $((cx + r)),$cy" \
      -fill '#FDF0EA' -stroke none \
      -draw "circle $dx,$dy $((dx + d)),$dy" \
      -fill '#FFFFFF' -font DejaVu-Sans-Bold -pointsize $fs -gravity south \
      -annotate +0+$((h / 14)) 'Corvalon' \
      -fill none -stroke '#7FA6D8' -strokewidth 1 -draw "rectangle 0,0 $((w - 1)),$((h - 1))" \
      "$tmp/f$i.png"
    frames="$frames $tmp/f$i.png"
    i=$((i + 1))
  done
  convert $frames +append -depth 8 -strip "png:$out/$file"
}

strip 140 88 corvaniml.dat
strip 100 63 corvanimm.dat

#!/usr/bin/env bash
# The AppStream metainfo passes appstreamcli's validation, and each screenshot it lists is one of
# the repository's 1280x720 pictures.
#   metainfo.sh METAINFO SCREENSHOT_DIR
set -euo pipefail
metainfo=$1
shots=$2
appstreamcli validate --no-net --explain "$metainfo"
bad=0
for name in $(sed -n 's|.*/screenshots/\([^<]*\.png\)</image>.*|\1|p' "$metainfo"); do
    png=$shots/$name
    if [ ! -f "$png" ]; then
        echo "the metainfo lists screenshots/$name, which is not in the repository"
        bad=1
        continue
    fi
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$size" = 1280x720 ] || { echo "screenshots/$name is $size, not 1280x720"; bad=1; }
done
exit $bad

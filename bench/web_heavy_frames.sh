#!/usr/bin/env bash
# The web build's frame figures for the heaviest mission (car06 with its full load on Level (04)) in
# headless Chromium: bench/web_heavy_frames.mjs drives it from the page as a player would and prints
# the frame-time spread and the physics step's cost. A benchmark, never a test.
#
#   bench/web_heavy_frames.sh [SECONDS]        (default 12 s of frames, then half as long profiled)
#
# Builds the site (tools/web build) and links a second copy of the same game with function names
# (--profiling-funcs changes no code, only keeps the names) into build/web/profile-site, so the
# browser's profiler can tell the physics step apart. The save comes from the desktop build's
# `hillhaul save import` (build/release, or HILLHAUL_BINARY).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-12}
bin=${HILLHAUL_BINARY:-build/release/hillhaul}
[ -x "$bin" ] || {
    echo "web_heavy_frames: $bin is missing (cmake --preset release && cmake --build --preset release)" >&2
    exit 1
}
HILLHAUL_JOBS=${HILLHAUL_JOBS:-4} tools/web build >/dev/null
# Node from outside Debian does not look in Debian's module folder on its own (emscripten needs it).
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs:$root/build/web/node_modules"

# The same link as the site's, with function names, into a site of its own.
game=build/web/game
profile=$root/build/web/profile-site
mkdir -p "$profile"
# The page's own files come from the site; the game's three files from the link below.
for f in build/web/site/*; do
    case "$f" in */hillhaul.js | */hillhaul.wasm | */hillhaul.data) ;; *) cp "$f" "$profile/" ;; esac
done
link=$(cd "$game" && ninja -t commands hillhaul | tail -1)
case "$link" in
*" -o site/hillhaul.js "*) ;;
*)
    echo "web_heavy_frames: the web build's link step is not the one expected" >&2
    exit 1
    ;;
esac
link=${link/ -o site\/hillhaul.js / -o $profile\/hillhaul.js --profiling-funcs }
stamp="$profile/.linked"
if [ ! -f "$stamp" ] || [ "$game/site/hillhaul.wasm" -nt "$stamp" ]; then
    echo "web_heavy_frames: linking the game with function names" >&2
    (cd "$game" && bash -c "$link")
    touch "$stamp"
fi

# A save with car06 bought and selected and Level (04) open for it.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - tests/data/level/car06_level04.json "$work/save.json" <<'PY'
import json, sys
save = json.load(open(sys.argv[1]))
save["storgeLevelComplate0000"] = ["car06LockLevel (04)"]
save["levelSelected0000"] = "car06Level (04)"
json.dump(save, open(sys.argv[2], "w"))
PY
SDL_AUDIODRIVER=dummy "$bin" --quiet save import "$work/save.json" "$work/GameSaved.fun1"

HILLHAUL_WEB_SITE=$profile node bench/web_heavy_frames.mjs "$work/GameSaved.fun1" "$seconds"

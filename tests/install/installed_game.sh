#!/usr/bin/env bash
# An install into a temporary prefix plays with only the installed files, started from another
# working folder: a headless scenario reaches the start menu. With the installed art moved away it
# stops with one line naming the one place it looked (the installed program knows no build tree),
# and HILLHAUL_ASSETS then finds the art where it was moved. The menu entry's icon and program are
# installed too.
#   installed_game.sh BUILD_DIR ENTRY_NAME
set -euo pipefail
build=$1
entry_name=$2
tmp=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
unset HILLHAUL_ASSETS

fail=0
entry=$prefix/share/applications/$entry_name
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 512x512; do
    [ -s "$prefix/share/icons/hicolor/$size/apps/$icon.png" ] || { echo "no $size icon $icon.png"; fail=1; }
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "no scalable icon $icon.svg"; fail=1; }
game=$prefix/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$game" ] || { echo "the entry starts $game, which is not installed"; exit 1; }

mkdir "$tmp/elsewhere" "$tmp/data"
cat >"$tmp/start.scn" <<'SCN'
wait 5
scene 1
expect visible GoToCarSelect true
SCN
cd "$tmp/elsewhere"
run() { "$game" --quiet --data-dir "$tmp/data" --ads off --scenario "$tmp/start.scn" 2>&1; }

out=$(run) || { printf 'the installed game did not reach the start menu:\n%s\n' "$out"; fail=1; }

mv "$prefix/share/hillhaul" "$tmp/art"
want="hillhaul: No asset folder: looked in \"$prefix/share/hillhaul\"; set HILLHAUL_ASSETS to the game's asset folder"
if out=$(run); then
    echo "the installed game ran without its art"
    fail=1
elif [ "$out" != "$want" ]; then
    printf 'without its art the installed game said:\n%s\nand not:\n%s\n' "$out" "$want"
    fail=1
fi

out=$(HILLHAUL_ASSETS=$tmp/art run) || { printf 'HILLHAUL_ASSETS did not lead to the art:\n%s\n' "$out"; fail=1; }
exit $fail

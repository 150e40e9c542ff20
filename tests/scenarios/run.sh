#!/usr/bin/env bash
# Runs one scenario script against the game in a fresh data folder. A line "# args: ..." in the
# script adds command-line options (for example --offscreen). A line "# expect-exit: N" expects that
# exit code instead of 0 (for scripts that check the runner's own failure reports).
set -u
bin=$1
script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
args=$(sed -n 's/^# args: //p' "$script" | head -n 1)
want=$(sed -n 's/^# expect-exit: //p' "$script" | head -n 1)
want=${want:-0}
# A line "# save: FILE" (relative to the project) starts the game from that save (JSON form).
save=$(sed -n 's/^# save: //p' "$script" | head -n 1)
if [ -n "$save" ]; then
    root=$(cd "$(dirname "$0")/../.." && pwd)
    "$bin" --quiet save import "$root/$save" "$data/GameSaved.fun1" || { echo "cannot import $save"; exit 1; }
fi
# The game runs inside its data folder, so whatever the script writes by a relative name (its
# screenshots) stays in the test's own folder and goes with it.
script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
cd "$data" || exit 1
# shellcheck disable=SC2086
"$bin" --quiet --data-dir "$data" $args --scenario "$script"
rc=$?
if [ "$rc" -ne "$want" ]; then
    echo "scenario exited with $rc, expected $want"
    exit 1
fi
exit 0

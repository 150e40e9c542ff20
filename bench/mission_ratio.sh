#!/usr/bin/env bash
# CPU per game second of a whole headless mission, heavy against light: car06 on Level (04) (216 cargo
# items) and car01 on Level (01), three pairs taking turns in one run so both meet the same machine.
#
#   bench/mission_ratio.sh [HILLHAUL_BINARY]      (default: build/release/hillhaul)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/hillhaul}
python3 - "$bin" <<'PY'
import json, os, resource, subprocess, sys, tempfile
bin = sys.argv[1]
def mission(truck, level):
    with tempfile.TemporaryDirectory() as data:
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        out = subprocess.run([bin, "--quiet", "--data-dir", data, "--seed", "1", "sim", "--truck", truck,
                              "--level", str(level), "--json"], capture_output=True, text=True,
                             env=dict(os.environ, SDL_AUDIODRIVER="dummy"), check=True).stdout
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu / json.loads(out)["game_seconds"]
heavy, light = [], []
for i in range(3):
    pair = [("heavy", "car06", 4), ("light", "car01", 1)]
    if i % 2: pair.reverse()
    for kind, truck, level in pair:
        (heavy if kind == "heavy" else light).append(mission(truck, level))
h, l = sum(heavy) / 3, sum(light) / 3
print(f"heavy car06 Level (04): {h * 1000:.1f} ms CPU per game second ({', '.join(f'{x * 1000:.1f}' for x in heavy)})")
print(f"light car01 Level (01): {l * 1000:.1f} ms CPU per game second ({', '.join(f'{x * 1000:.1f}' for x in light)})")
print(f"heavy / light: {h / l:.2f}")
PY

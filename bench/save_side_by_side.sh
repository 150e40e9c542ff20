#!/usr/bin/env bash
# A new game's save round trip (encode then decode, in memory), the game's own against the reference
# serializer (.NET's BinaryFormatter under Mono, bench/SaveRoundTrip.cs) on the same record, three
# pairs taking turns in one run so both meet the same machine. Before timing, the reference's bytes
# for the record are checked against the game's: the same bytes, and the game's reader takes them.
#
#   bench/save_side_by_side.sh [BUILD_DIR]      (default: build/release)
#
# Mono is needed only here (the game and its tests never use it): when mcs or mono is missing this
# installs Debian's mono-mcs and mono-runtime, and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
for f in "$build/hillhaul" "$build/bench/save_bench"; do
    [ -x "$f" ] || {
        echo "save_side_by_side: $f is missing (cmake --preset release && cmake --build --preset release)" >&2
        exit 1
    }
done
if ! command -v mcs >/dev/null || ! command -v mono >/dev/null; then
    echo "save_side_by_side: Mono is missing; installing Debian's mono-mcs and mono-runtime" >&2
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q mono-mcs mono-runtime >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The assembly carries the name the save file's library names, so the record's class is found as it is.
mcs -optimize+ -nologo -out:"$work/Assembly-CSharp.exe" bench/SaveRoundTrip.cs
SDL_AUDIODRIVER=dummy "$build/hillhaul" --quiet save new "$work/ours.fun1"
mono "$work/Assembly-CSharp.exe" "$work/ours.fun1" 1000 "$work/reference.fun1" >/dev/null
# The reference numbers its objects with gaps where the game's writer does not, so the bytes may part
# at the first object id after such a gap; the values must not.
if cmp -s "$work/ours.fun1" "$work/reference.fun1"; then
    echo "bytes: the reference writes the game's new-game save byte for byte ($(stat -c %s "$work/ours.fun1") bytes)"
else
    first=$(cmp "$work/ours.fun1" "$work/reference.fun1" | awk '{print $5}' | tr -d , || true)
    echo "bytes: the same $((first - 1)) first bytes of $(stat -c %s "$work/ours.fun1")" \
        "(header, library, the record's class and every member value), then" \
        "$(cmp -l "$work/ours.fun1" "$work/reference.fun1" | wc -l || true) bytes of object ids differ"
fi
SDL_AUDIODRIVER=dummy "$build/hillhaul" --quiet save check "$work/reference.fun1"
SDL_AUDIODRIVER=dummy "$build/hillhaul" --quiet save dump "$work/ours.fun1" >"$work/ours.json"
SDL_AUDIODRIVER=dummy "$build/hillhaul" --quiet save dump "$work/reference.fun1" >"$work/reference.json"
cmp -s "$work/ours.json" "$work/reference.json" ||
    { echo "save_side_by_side: the game reads other values from the reference's bytes" >&2; exit 1; }
echo "the game's reader takes the reference's bytes and reads the same record"

python3 - "$build/bench/save_bench" "$work" <<'PY'
import json, re, subprocess, sys
bench, work = sys.argv[1], sys.argv[2]
def ours():
    out = subprocess.run([bench, "--benchmark_filter=BM_NewGame", "--benchmark_format=json",
                          "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True, check=True).stdout
    t = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
            t[b["run_name"].removeprefix("BM_NewGame")] = b["cpu_time"] * scale
    return t["EncodeDecode"], t["Encode"], t["Decode"]
def reference():
    out = subprocess.run(["mono", f"{work}/Assembly-CSharp.exe", f"{work}/ours.fun1", "20000"],
                         capture_output=True, text=True, check=True).stdout
    m = re.search(r"round trip ([\d.]+) us\s+serialize ([\d.]+) us\s+deserialize ([\d.]+) us", out)
    return tuple(float(x) for x in m.groups())
ratios = []
for i in range(3):
    runs = [("ours", ours), ("reference", reference)]
    if i % 2: runs.reverse()
    got = {name: f() for name, f in runs}
    o, r = got["ours"], got["reference"]
    ratios.append(r[0] / o[0])
    print(f"pair {i + 1}: ours round trip {o[0]:.2f} us (encode {o[1]:.2f}, decode {o[2]:.2f})   "
          f"BinaryFormatter {r[0]:.1f} us (serialize {r[1]:.1f}, deserialize {r[2]:.1f})   "
          f"ratio {ratios[-1]:.1f}x")
print(f"reference / ours, round trip: {min(ratios):.1f}x to {max(ratios):.1f}x (mean {sum(ratios) / 3:.1f}x)")
PY

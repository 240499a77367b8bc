#!/usr/bin/env bash
# A CPU profile of the game playing itself in a 1280x720 window under Xvfb (release build, a fresh
# raster cache and data folder), and where it rasterised its SVG pictures (tools/perf_main_thread.py):
#   tools/profile_windowed.sh [seconds=120] [out folder=build/profile-windowed]
# Exit code 1 when the main thread rasterised in a frame of play (outside a scene's load).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
seconds="${1:-120}"
out="${2:-build/profile-windowed}"
exe=build/release/app/rambash
cmake --build --preset release -j"${RAMBASH_JOBS:-4}" --target rambash >/dev/null
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# DWARF call graphs: the release build keeps no frame pointers. 16 KB of stack reaches from SDL_image's
# rasteriser up to the scene load; 99 Hz keeps the file in the hundreds of MB.
XDG_CACHE_HOME="$work/cache" SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" \
  perf record -F 99 --call-graph dwarf,16384 -o "$out/perf.data" -- \
  "$exe" --autoplay --window 1280x720 --data-dir "$work/data" --seconds "$seconds" --log-level error
perf script -i "$out/perf.data" -F comm,pid,tid,time,ip,sym,dso 2>/dev/null >"$out/perf.txt"
python3 tools/perf_main_thread.py <"$out/perf.txt" | tee "$out/summary.txt"

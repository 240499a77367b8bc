#!/usr/bin/env python3
"""Where a recorded windowed run of the game rasterised its SVG pictures: on which thread, and whether
inside a scene's load or in a frame of play. Reads `perf script` output of a `perf record -g` run of
build/release/app/rambash (tools/profile_windowed.sh makes one) and prints a summary:

  perf script -i perf.data -F comm,pid,tid,time,ip,sym,dso | tools/perf_main_thread.py

A sample rasterises when a frame of its stack is in SDL_image (which draws the SVGs) or in the game's
RasteriseSvg; it is in a load when its stack also holds the scene load's preparation. The main thread
is the one whose thread id is the process id. Exit code 1 when the main thread rasterised outside a load.
"""
import collections
import re
import sys

HEADER = re.compile(r"^(?P<comm>\S.*?)\s+(?P<pid>\d+)/(?P<tid>\d+)\s+(?P<time>[\d.]+):")
FRAME = re.compile(r"^\s+[0-9a-f]+\s+(?P<sym>.*?)\s+\((?P<dso>[^()]*)\)\s*$")

RASTER_DSO = "libSDL2_image"
RASTER_SYMBOLS = ("RasteriseSvg", "nsvgRasteri", "nsvgParse")
LOAD_SYMBOLS = ("RenderSystem::PrepareRasters", "TextureCache::Prepare", "RenderSystem::OnSceneLoaded",
                "PerformPendingLoad", "LoadSceneNow")


def samples(lines):
    head, frames = None, []
    for line in lines:
        line = line.rstrip("\n")
        m = HEADER.match(line)
        if m:
            if head:
                yield head, frames
            head, frames = m, []
        elif head and line.strip():
            f = FRAME.match(line)
            if f:
                frames.append((f.group("sym"), f.group("dso")))
    if head:
        yield head, frames


def rasterises(frames):
    return any(RASTER_DSO in dso or any(s in sym for s in RASTER_SYMBOLS) for sym, dso in frames)


def in_load(frames):
    return any(any(s in sym for s in LOAD_SYMBOLS) for sym, _ in frames)


def main():
    main_pid = None  # the first sample's process: perf record runs the game alone
    counts = collections.Counter()
    thread_raster = collections.Counter()
    outside = []
    top_after_load = collections.Counter()
    first_t = last_t = None
    for head, frames in samples(sys.stdin):
        pid, tid, t = int(head.group("pid")), int(head.group("tid")), float(head.group("time"))
        if main_pid is None:
            main_pid = pid
        if pid != main_pid:
            continue
        first_t = t if first_t is None else first_t
        last_t = t
        main = tid == pid
        r = rasterises(frames)
        load = in_load(frames)
        counts["main" if main else "other"] += 1
        if r:
            thread_raster["main thread" if main else "other threads"] += 1
            if main:
                counts["main_raster_in_load" if load else "main_raster_outside_load"] += 1
                if not load:
                    outside.append((t, frames))
        if main and not load and frames:
            top_after_load[(frames[0][0], frames[0][1].rsplit("/", 1)[-1])] += 1
        if main and load:
            counts["main_in_load"] += 1
    total_main = counts["main"]
    print(f"samples of the game's process: {counts['main'] + counts['other']} "
          f"over {0 if first_t is None else last_t - first_t:.1f} s; main thread {total_main}, "
          f"other threads {counts['other']}")
    print(f"main thread inside scene loads: {counts['main_in_load']} samples")
    print(f"rasterising samples: main thread {thread_raster['main thread']} "
          f"(in a load {counts['main_raster_in_load']}, in frames of play {counts['main_raster_outside_load']}), "
          f"other threads {thread_raster['other threads']}")
    print("main thread outside loads, top functions (self):")
    rest = max(1, total_main - counts["main_in_load"])
    for (sym, dso), n in top_after_load.most_common(15):
        print(f"  {100.0 * n / rest:5.1f} %  {sym}  [{dso}]")
    for t, frames in outside[:5]:
        print(f"rasterised in a frame at {t:.3f}:")
        for sym, dso in frames[:25]:
            print(f"    {sym} ({dso})")
    return 1 if counts["main_raster_outside_load"] else 0


if __name__ == "__main__":
    sys.exit(main())

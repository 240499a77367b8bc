#!/usr/bin/env python3
"""Figures of a recorded mix: what SDL's disk audio driver wrote while the game ran.

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=mix.raw rambash --autoplay --seconds 120 ...
    tools/mix_report.py mix.raw --format f32 --rate 22050

The file is raw interleaved stereo samples (the game's mixer gives 32-bit floats; older builds gave
16-bit integers: --format s16). Prints the length, the peak, the frames at full scale (a sample a
16-bit device holds at its limit), the loudest seconds and the cuts to silence: at least 10 ms under
-60 dBFS right after a quarter of a millisecond above -30 dBFS (RMS), which a fade of a few
milliseconds never leaves and a sound stopped dead over silence always does.
"""

import argparse
import array
import math
import sys


def read_samples(path, fmt):
    data = open(path, "rb").read()
    if fmt == "s16":
        a = array.array("h")
        a.frombytes(data[: len(data) // 2 * 2])
        return [v / 32768.0 for v in a]
    a = array.array("f")
    a.frombytes(data[: len(data) // 4 * 4])
    return list(a)


def db(x):
    return 20.0 * math.log10(x) if x > 0 else -200.0


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("file")
    p.add_argument("--format", choices=["f32", "s16"], default="f32")
    p.add_argument("--rate", type=int, default=22050)
    p.add_argument("--skip", type=float, default=0.0, help="seconds to leave out at the start")
    args = p.parse_args()

    s = read_samples(args.file, args.format)
    start = int(args.skip * args.rate) * 2
    s = s[start:]
    frames = len(s) // 2
    if frames == 0:
        print("no samples")
        return 1
    full = 32767.0 / 32768.0
    peak = 0.0
    at_full = 0
    for f in range(frames):
        m = max(abs(s[2 * f]), abs(s[2 * f + 1]))
        peak = max(peak, m)
        at_full += 1 if m >= full else 0

    # A cut to silence: 10 ms under -60 dBFS right after a quarter of a millisecond above -30 dBFS.
    run = args.rate // 100
    tail = max(1, args.rate // 4000)
    cuts = []
    silent_from = None
    for f in range(frames):
        if max(abs(s[2 * f]), abs(s[2 * f + 1])) >= 0.001:
            silent_from = None
            continue
        if silent_from is None:
            silent_from = f
        if f - silent_from + 1 == run and silent_from >= tail:
            acc = sum(0.5 * (s[2 * i] ** 2 + s[2 * i + 1] ** 2) for i in range(silent_from - tail, silent_from))
            level = math.sqrt(acc / tail)
            if level > 10 ** (-30 / 20):
                cuts.append((silent_from / args.rate, db(level)))

    seconds = []
    for sec in range(int(frames // args.rate)):
        lo, hi = sec * args.rate, (sec + 1) * args.rate
        seconds.append((max(max(abs(s[2 * i]), abs(s[2 * i + 1])) for i in range(lo, hi)), sec))
    seconds.sort(reverse=True)

    print(f"length            {frames / args.rate:8.1f} s")
    print(f"peak              {db(peak):8.2f} dBFS")
    print(f"frames at full    {at_full:8d}")
    print("loudest seconds   " + ", ".join(f"{t + args.skip:.0f} s {db(v):.1f} dBFS" for v, t in seconds[:5]))
    print(f"cuts to silence   {len(cuts):8d}")
    for t, level in cuts[:20]:
        print(f"  at {t + args.skip:7.3f} s from {level:6.1f} dBFS")
    return 0


if __name__ == "__main__":
    sys.exit(main())

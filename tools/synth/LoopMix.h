// Finishing a piece of music as a loop that stays exactly periodic: effects with memory (a room, a
// DC blocker) run twice round the loop and only the second pass is kept, by which time their own
// start-up has died away and their tails have wrapped into the head.
//
//   LoopBus room = LoopRoom(fs, frames, 0.8, 0.5, [&](std::size_t i) { return send[i]; });
//   Clip clip = StereoLoop(frames, [&](std::size_t i, double& l, double& r) { l = ...; r = ...; });
#pragma once

#include <cstddef>

#include "tools/synth/Clip.h"
#include "tools/synth/Dsp.h"
#include "tools/synth/Sequencer.h"

namespace rb::synth {

// Calls step(frame, keep) for every frame twice round the loop; keep is true on the second pass.
template <class F>
void TwoPasses(std::size_t frames, F&& step) {
  for (std::size_t i = 0; i < 2 * frames; ++i) step(i % frames, i >= frames);
}

// The wet stereo signal of a room fed with send(frame).
template <class Send>
LoopBus LoopRoom(double fs, std::size_t frames, double size, double damping, Send&& send) {
  LoopBus room(frames);
  Reverb reverb(fs, size, damping);
  TwoPasses(frames, [&](std::size_t i, bool keep) {
    double l = 0, r = 0;
    reverb.process(send(i), l, r);
    if (keep) {
      room.left[i] = l;
      room.right[i] = r;
    }
  });
  return room;
}

// The stereo clip of the loop, DC-blocked: sum(frame, left, right) gives each frame's mix.
template <class Sum>
Clip StereoLoop(std::size_t frames, Sum&& sum) {
  Clip clip;
  clip.channels = 2;
  clip.samples.assign(frames * 2, 0.0);
  DcBlocker dcL, dcR;
  TwoPasses(frames, [&](std::size_t i, bool keep) {
    double l = 0, r = 0;
    sum(i, l, r);
    const double outL = dcL.process(l);
    const double outR = dcR.process(r);
    if (keep) {
      clip.samples[2 * i] = outL;
      clip.samples[2 * i + 1] = outR;
    }
  });
  return clip;
}

}  // namespace rb::synth

// A rendered sound: interleaved samples in [-1, 1] with their rate and channel count, plus the
// finishing steps every clip goes through (level, limiter, edge fades) and the loop helpers.
#pragma once

#include <cstddef>
#include <vector>

namespace rb::synth {

// CD rate: the mixer runs at it too, and the hats, crowds and crackle keep their top above 11 kHz.
inline constexpr int kSampleRate = 44100;

struct Clip {
  int sampleRate = kSampleRate;
  int channels = 1;
  std::vector<double> samples;  // interleaved

  static Clip Mono(double seconds, int sampleRate = kSampleRate);
  std::size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double seconds() const { return static_cast<double>(frames()) / sampleRate; }
  double peak() const;
  double rms() const;
};

// Scales the clip so its loudest sample sits at `drive` times `ceiling`; with a drive above 1
// the loudest parts are then rounded off by a soft limiter that stays below `ceiling`, for a
// louder, punchier sound. A drive of 1 only scales the clip to peak at `ceiling`.
void Master(Clip& clip, double ceiling, double drive = 1.0);

// Mixes in a reverb return (the room's wet signal) on a mono take.
void AddRoom(std::vector<double>& mono, int sampleRate, double wet, double size, double damping = 0.5);
inline void AddRoom(Clip& clip, double wet, double size, double damping = 0.5) {
  AddRoom(clip.samples, clip.sampleRate, wet, size, damping);
}

// Removes rumble below `hz` that no speaker of the game's size plays, so the level the limiter
// allows goes to what is heard.
void HighPass(Clip& clip, double hz);

// Short fades at both ends so a one-shot starts and stops without a click.
void FadeEdges(Clip& clip, double fadeInSeconds, double fadeOutSeconds);

// Makes a mono take of `loopFrames` + tail frames loop seamlessly: the tail (what follows the
// loop point) is cross-faded into the head with equal-power curves, and the result is cut to
// `loopFrames`. The last sample then runs into the first as it did into the tail.
void CrossfadeLoop(std::vector<double>& mono, std::size_t loopFrames, std::size_t fadeFrames);

}  // namespace rb::synth

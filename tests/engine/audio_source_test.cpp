// Audio sources in a real SDL_mixer: on SDL's disk driver locked to the engine's clock, so each test
// steps frames and hears the mix they made. Channels, lengths at a pitch, volume and bus gains in the
// output, fades where a sound is stopped, restarted or let go, the limiter over a pile of loud sounds,
// the pause, and the dummy driver for muted runs and failing devices.
#include <SDL_mixer.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "support/MixCapture.h"
#include "support/PresentationFixture.h"

namespace rb::test {
namespace {

// A mono 16-bit WAV of a sine tone, written for the test.
std::string WriteTone(const std::string& name, float seconds, float hz = 440, float amplitude = 8000,
                      int rate = 22050) {
  // Half a second at 22050 Hz is 11025 samples, so 22050 bytes of data. Tests below compare the
  // clip cache with exactly these sizes.
  const int samples = static_cast<int>(seconds * rate);
  std::vector<std::int16_t> pcm(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i)
    pcm[static_cast<size_t>(i)] = static_cast<std::int16_t>(amplitude * std::sin(2 * kPi * hz * i / rate));
  // One file per process: CTest runs tests side by side.
  auto path = std::filesystem::temp_directory_path() /
              ("rambash_audio_" + std::to_string(::getpid()) + "_" + name + ".wav");
  std::ofstream out(path, std::ios::binary);
  // Both helpers write the number's bytes as they lie in memory. WAV fields are little-endian, so
  // this relies on a little-endian host.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  // The size of what follows this field: 36 bytes of headers and then the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  // The format block: 16 bytes long, plain PCM, one channel, the sample rate, two bytes per sample
  // and so rate * 2 bytes per second.
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
  // The stream is closed as the function returns, so the file is complete before the caller loads
  // it. Removing it is left to the caller.
  return path.string();
}

// Fixture that gives each test an engine with an AudioSystem, three tones on disk and a way to
// record the mix. Time passes only through Seconds and Frames, so what a test hears depends on the
// frames it steps and not on the wall clock. Mute, bus gains and the clip cache are static state
// shared between tests, so both SetUp and TearDown put them back.
class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EnsureVideoDriver();
    // A clip left by an earlier test would upset the exact cache sizes some tests expect.
    AudioClip::ClearCache();
    // Mute and the disk driver are settled before the AudioSystem is added, because the device is
    // opened then. muted() is virtual, and calling it from SetUp and not from a constructor lets a
    // derived fixture's answer count.
    Audio::SetMuted(muted());
    for (int b = 0; b < kAudioBusCount; ++b) Audio::SetBusGain(static_cast<AudioBus>(b), 1);
    if (!muted()) disk_ = std::make_unique<DiskAudio>();
    engine.AddSystem(std::make_unique<AudioSystem>());
    // Ties the mixing to the engine's frames once the system exists; the muted fixture records
    // nothing and goes without.
    if (!muted()) Audio::SetLockstep(true);
    shortClip = WriteTone("short", 0.5f);
    otherClip = WriteTone("other", 1.0f, 660);
    // Amplitude 30000 of 32768 is about 0.92 of full scale. The fade and pause tests use that 0.92
    // and the 300 Hz to work out the largest natural step between samples, so change them
    // together.
    loudClip = WriteTone("loud", 2.0f, 300, 30000);
  }
  void TearDown() override {
    AudioClip::ClearCache();
    Audio::SetMuted(false);
    for (int b = 0; b < kAudioBusCount; ++b) Audio::SetBusGain(static_cast<AudioBus>(b), 1);
    for (const auto& f : {shortClip, otherClip, loudClip}) std::filesystem::remove(f);
  }
  // Hook for fixtures that want the dummy driver; it is asked several times during SetUp.
  virtual bool muted() const { return false; }
  // The scene owns the source, so a pointer kept by a test is good only until its object is
  // destroyed or the next BuildScene replaces the scene.
  AudioSource& MakeSource(Scene& s, const std::string& name) {
    return s.CreateObject(name).AddComponent<AudioSource>();
  }
  // The mix of `seconds` of frames.
  std::vector<float> Hear(double seconds, const std::function<void()>& during = {}) {
    // The recording has a second to spare beyond the frames stepped. `during` runs after it
    // starts, so the sound's start or cut falls inside the samples returned. They are interleaved
    // stereo: frame n sits at 2n and 2n + 1.
    Audio::StartCapture(seconds + 1);
    if (during) during();
    Seconds(seconds);
    return Audio::StopCapture();
  }
  // Frames per second of the mix; a time in seconds times this gives a frame index into a
  // recording.
  int Rate() const { return Audio::mixRate(); }

  std::unique_ptr<DiskAudio> disk_;
  std::string shortClip, otherClip, loudClip;
};

TEST_F(AudioTest, ASourcePlaysStopsAndRestartsWithANewClip) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "SoundAudioSource"); });
  ASSERT_TRUE(Audio::deviceOpen());
  EXPECT_EQ(Audio::driver(), "disk");
  src->clip = AudioClip::Load(shortClip);
  EXPECT_NEAR(src->clip->length, 0.5f, 1e-3);
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  ASSERT_GE(src->channel(), 0);
  EXPECT_TRUE(Mix_Playing(src->channel()));
  Seconds(0.2);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  src->clip = AudioClip::Load(otherClip);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  ASSERT_GE(src->channel(), 0);
  // 0.7 s is past the first clip's 0.5 s but within the second's 1.0 s; the 0.4 s after it brings
  // the total to 1.1 s and ends it.
  Seconds(0.7);
  EXPECT_TRUE(src->isPlaying());  // the new clip's length counts, not the old one's
  Seconds(0.4);
  EXPECT_FALSE(src->isPlaying());
  Frames(2);
  EXPECT_EQ(Audio::voicesInUse(), 0) << "every channel is free again once its sound has ended";
  // With -1 Mix_Playing counts the busy channels of the whole mixer. A channel stays busy after
  // its sound ends, so a voice in use and a playing channel are different things here.
  EXPECT_GE(Mix_Playing(-1), 1) << "and runs on, silent, for the next sound";
}

TEST_F(AudioTest, TwoSourcesPlayAtOnceOnTheirOwnChannels) {
  AudioSource* music = nullptr;
  AudioSource* effects = nullptr;
  BuildScene([&](Scene& s) {
    music = &MakeSource(s, "BGAudioSource");
    effects = &MakeSource(s, "SoundAudioSource");
  });
  music->clip = AudioClip::Load(otherClip);
  music->loop = true;
  music->bus = AudioBus::Music;
  effects->clip = AudioClip::Load(shortClip);
  // At this pitch the half-second clip lasts 0.5 / 1.25 = 0.4 s.
  effects->pitch = 1.25f;
  music->Play();
  effects->Play();
  ASSERT_GE(music->channel(), 0);
  ASSERT_GE(effects->channel(), 0);
  EXPECT_NE(music->channel(), effects->channel());
  EXPECT_TRUE(Mix_Playing(music->channel()));
  EXPECT_TRUE(Mix_Playing(effects->channel()));
  // Three rounds of the one-second loop, and long past the end of the effect.
  Seconds(3);
  EXPECT_TRUE(music->isPlaying());  // looping
  EXPECT_FALSE(effects->isPlaying());
  // Restarting one does not touch the other.
  effects->Play();
  EXPECT_TRUE(music->isPlaying());
  // A snapshot, taken after the restart, so both sources are expected to be playing; it lists them
  // in the order they were created.
  auto sources = Audio::Sources();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0].object, "BGAudioSource");
  EXPECT_EQ(sources[0].clip, otherClip);
  EXPECT_TRUE(sources[0].playing);
  EXPECT_TRUE(sources[0].loop);
  EXPECT_EQ(sources[0].bus, "music");
  EXPECT_EQ(sources[0].level, 1.0f);
  EXPECT_TRUE(sources[1].playing);
  EXPECT_EQ(sources[1].bus, "effects");
  EXPECT_FLOAT_EQ(sources[1].pitch, 1.25f);
}

TEST_F(AudioTest, PitchSetsTheToneAndTheLength) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "Fx"); });
  src->clip = AudioClip::Load(shortClip);
  src->pitch = 2;
  // At pitch 2 the clip lasts 0.25 s, so the tone fills the 0.2 s recorded.
  auto heard = Hear(0.2, [&] { src->Play(); });
  // Measured from 0.05 s to 0.2 s, which leaves the sound's start out; 440 Hz at double speed is
  // 880 Hz.
  EXPECT_NEAR(mix::Frequency(heard, Rate(), Rate() / 20, Rate() / 5), 880, 10);
  // 0.3 s have now passed, more than the 0.25 s the sound lasts at this pitch.
  Seconds(0.1);
  EXPECT_FALSE(src->isPlaying()) << "half the length at twice the speed";

  // A clip at another rate than the mixer's plays at its own pitch, resampled on the audio thread.
  const std::string slow = WriteTone("slow", 0.5f, 440, 8000, 11025);
  src->clip = AudioClip::Load(slow);
  src->pitch = 1;
  heard = Hear(0.2, [&] { src->Play(); });
  EXPECT_NEAR(mix::Frequency(heard, Rate(), Rate() / 20, Rate() / 5), 440, 6);
  std::filesystem::remove(slow);
}

TEST_F(AudioTest, VolumeBusGainAndMuteSetTheLevelInTheMix) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "Fx"); });
  src->clip = AudioClip::Load(otherClip);
  // Needed because the four cases together take 1.2 s, longer than the one-second clip, and the
  // source must still be playing in the last one.
  src->loop = true;
  src->Play();
  // The RMS of a sine is its peak over the square root of two: 8000 / 32768 is 0.244, which gives
  // about 0.173.
  const double full = 8000.0 / 32768.0 / std::sqrt(2.0);
  struct Case {
    const char* name;
    float volume;
    float bus;
    bool mute;
    double rms;
  };
  // Volume and bus gain multiply: 0.5 times 0.5 leaves a quarter, about 0.043.
  const Case cases[] = {{"as loaded", 1, 1, false, full},
                        {"half volume", 0.5f, 1, false, full / 2},
                        {"half bus", 0.5f, 0.5f, false, full / 4},
                        {"muted", 1, 1, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    src->volume = c.volume;
    src->mute = c.mute;
    Audio::SetBusGain(AudioBus::Effects, c.bus);
    Seconds(0.1);  // settles
    const auto heard = Hear(0.2);
    // The tolerance is one percent of the full level plus a small constant, about 0.0018, so the
    // muted case has to be practically silent.
    EXPECT_NEAR(mix::Rms(heard, 0, mix::Frames(heard)), c.rms, 0.01 * full + 1e-4);
    EXPECT_TRUE(src->isPlaying());
  }
}

TEST_F(AudioTest, StoppingRestartingAndLettingGoFadeInsteadOfCutting) {
  // One way of ending a sound, and how long its fade may take.
  struct Case {
    const char* name;
    std::function<void(AudioSource&)> cut;
    double fadeSeconds;
  };
  // Stop and a new Play use a short fade of 8 ms; hiding or destroying the object uses the
  // source's own releaseFade, set to 0.05 below, so the last two rows must agree with that value.
  const Case cases[] = {
      {"stopped", [](AudioSource& s) { s.Stop(); }, 0.008},
      {"replaced",
       [](AudioSource& s) {
         // Playing with no clip starts nothing new, so the recording holds only the old sound
         // being faded out.
         s.clip = nullptr;
         s.Play();
       },
       0.008},
      {"hidden", [](AudioSource& s) { s.gameObject().SetActive(false); }, 0.05},
      {"destroyed", [](AudioSource& s) { Destroy(s.gameObject()); }, 0.05},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource* src = nullptr;
    // Rebuilt for each case, since the last two hide or destroy the object.
    BuildScene([&](Scene& s) { src = &MakeSource(s, "Fx"); });
    src->clip = AudioClip::Load(loudClip);
    src->releaseFade = 0.05f;
    src->Play();
    Seconds(0.1);
    // Reset once the sound is running, so the counters read below describe this one cut.
    Audio::ResetStats();
    const auto heard = Hear(0.3, [&] { c.cut(*src); });
    Frames(1);
    // The 300 Hz tone at 0.92 never jumps more than 0.08 from one sample to the next; a cut would.
    EXPECT_LT(mix::LargestStep(heard), 1.25 * mix::ToneSlope(0.92, 300, Rate()));
    // Silent after its fade (and the buffer in flight), and freed.
    const auto silentFrom = static_cast<std::size_t>((c.fadeSeconds + 0.05) * Rate());
    // From here on the mix must be exactly zero: 0.058 s in for the short fades, 0.1 s for the
    // long ones.
    EXPECT_EQ(mix::Peak(heard, silentFrom), 0.0f);
    // Looks at the first half of the fade, 4 or 25 ms. Without it, a source that never sounded
    // would pass the checks for smoothness and silence.
    EXPECT_GT(mix::Peak(heard, 0, static_cast<std::size_t>(c.fadeSeconds * Rate() / 2)), 0.3f)
        << "it was still sounding when the cut came";
    EXPECT_EQ(Audio::voicesInUse(), 0);
    EXPECT_EQ(Audio::Stats().voicesEnded, 1);
    // The last jump down to silence has to be tiny, so the fade must really reach the bottom
    // before the voice ends.
    EXPECT_LT(Audio::Stats().largestEndStep, 0.005f);
  }
}

TEST_F(AudioTest, ManyLoudSoundsAtOnceNeverReachFullScale) {
  std::vector<AudioSource*> sources;
  BuildScene([&](Scene& s) {
    for (int i = 0; i < 6; ++i) sources.push_back(&MakeSource(s, "Loud" + std::to_string(i)));
  });
  Audio::ResetStats();
  // The six start in one frame with the same clip, so their waves line up and add to about 6 *
  // 0.92 = 5.5 before the limiter.
  const auto heard = Hear(1.0, [&] {
    for (AudioSource* s : sources) {
      s->clip = AudioClip::Load(loudClip);
      s->Play();
    }
  });
  EXPECT_GT(Audio::Stats().peakIn, 4.0f) << "six tones near full scale add up far beyond it";
  EXPECT_GT(Audio::Stats().limitedFrames, 0u);
  EXPECT_EQ(mix::FullScaleFrames(heard), 0);
  // Together with the next check this pins the peak between 0.85 and 0.97: a limiter that turns
  // the mix down too far fails just as one that lets it through.
  EXPECT_LT(mix::Peak(heard), 0.97f);
  EXPECT_GT(mix::Peak(heard), 0.85f) << "turned down to just under the threshold, no further";
  EXPECT_LT(Audio::Stats().peakOut, 0.97f);
}

TEST_F(AudioTest, SoundsReuseTheirChannelsAndOneBeyondThemAllIsSkipped) {
  std::vector<AudioSource*> sources;
  const int channels = Audio::channelCount();
  BuildScene([&](Scene& s) {
    // The loop runs to channels inclusive, which makes one source more than there are channels.
    for (int i = 0; i <= channels; ++i) sources.push_back(&MakeSource(s, "Src" + std::to_string(i)));
  });
  Audio::ResetStats();
  for (AudioSource* s : sources) {
    s->clip = AudioClip::Load(otherClip);
    // Looping keeps the earlier sounds from ending and freeing a channel before the last source
    // asks for one.
    s->loop = true;
    s->Play();
  }
  EXPECT_EQ(Audio::voicesInUse(), channels);
  EXPECT_EQ(sources.back()->channel(), -1);
  EXPECT_TRUE(sources.back()->isPlaying()) << "its state is kept, only the sound is not heard";
  EXPECT_EQ(Audio::Stats().skipped, 1);
  for (AudioSource* s : sources) s->Stop();
  // Stopped voices hold their channels while they fade, so the count drops to zero only after some
  // frames.
  Seconds(0.1);
  EXPECT_EQ(Audio::voicesInUse(), 0);
  // A thousand short sounds later, the same channels serve them all.
  for (int i = 0; i < 1000; ++i) {
    // Four sources take turns and a frame runs after each fourth Play, so sounds are restarted
    // long before their half or full second is over and fading voices overlap with new ones.
    sources[static_cast<size_t>(i % 4)]->Play();
    if (i % 4 == 3) Frames(1);
  }
  // Still the one skip from the first part: none of the thousand plays went without a channel.
  EXPECT_EQ(Audio::Stats().skipped, 1);
  EXPECT_LE(Audio::voicesInUse(), channels);
}

TEST_F(AudioTest, EverySoundStartsWhenItsFrameRanAtAnySpeed) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "Fx"); });
  src->clip = AudioClip::Load(shortClip);
  Audio::StartCapture(2);
  // Half a second of silence first, so the start of the sound can be located within the recording.
  Seconds(0.5);
  src->Play();
  Seconds(0.5);
  const auto heard = Audio::StopCapture();
  // Counts the leading frames in which both channels are exactly zero; divided by the rate, that
  // is the time the sound was first heard.
  std::size_t onset = 0;
  while (onset < mix::Frames(heard) && heard[2 * onset] == 0 && heard[2 * onset + 1] == 0) ++onset;
  // Within one device buffer (23 ms) after the frame that asked for it.
  EXPECT_NEAR(double(onset) / Rate(), 0.5, 0.03);
}

TEST_F(AudioTest, PausingFadesEverythingOutAndResumesWhereItWas) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "Fx"); });
  src->clip = AudioClip::Load(loudClip);
  src->loop = true;
  src->Play();
  Seconds(0.1);
  // The pause belongs to Audio as a whole and SetUp and TearDown do not call SetPaused, so the
  // resume further down also clears it for later tests.
  auto heard = Hear(0.3, [] { Audio::SetPaused(true); });
  EXPECT_LT(mix::LargestStep(heard), 1.25 * mix::ToneSlope(0.92, 300, Rate()));
  // The fade has 0.05 s to finish; after that the output must be exactly zero.
  EXPECT_EQ(mix::Peak(heard, static_cast<std::size_t>(0.05 * Rate())), 0.0f);
  heard = Hear(0.3, [] { Audio::SetPaused(false); });
  // The level is back near the clip's 0.92 peak within the same 0.05 s, and the step check after
  // it shows that it returned without a click.
  EXPECT_GT(mix::Peak(heard, static_cast<std::size_t>(0.05 * Rate())), 0.8f);
  EXPECT_LT(mix::LargestStep(heard), 1.25 * mix::ToneSlope(0.92, 300, Rate()));
}

TEST_F(AudioTest, HidingTheObjectStopsItsSource) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "Crowd"); });
  src->clip = AudioClip::Load(otherClip);
  src->Play();
  src->gameObject().SetActive(false);
  // The source's own state changes at once, while its voice goes on fading. No frame has run yet,
  // so the next line still finds that voice in use.
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(Audio::voicesInUse(), 1) << "fading";
  Seconds(0.1);
  EXPECT_EQ(Audio::voicesInUse(), 0) << "its channel is free once the fade is over";
}

TEST_F(AudioTest, AMissingClipLogsOnceAndPlaysSilently) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "Fx"); });
  src->clip = AudioClip::Load("assets/sounds/no_such_sound.wav");
  // A second load of the same path must not add a second line to the log.
  AudioClip::Load("assets/sounds/no_such_sound.wav");
  EXPECT_TRUE(src->clip->missing);
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  int lines = 0;
  // The comparison gives 0 or 1, so the sum is the number of log lines that name the file.
  for (const auto& l : Log::History()) lines += l.text.find("no_such_sound.wav") != std::string::npos;
  EXPECT_EQ(lines, 1);
  src->clip = nullptr;
  src->Play();  // no clip: nothing, no crash
  EXPECT_FALSE(src->isPlaying());
}

// A rarely played sound loaded for its first play holds no samples until then, and is heard in the
// same device buffer as one decoded at load.
TEST_F(AudioTest, AClipLoadedForItsFirstPlaySoundsOnItsFirstRequest) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "Fx"); });
  // Finds the file but leaves decoding to the first Play, which is why the clip is not missing and
  // the cache still holds 0 bytes.
  AudioClipPtr clip = AudioClip::LoadOnFirstPlay(shortClip);
  EXPECT_FALSE(clip->decoded());
  EXPECT_FALSE(clip->missing);
  EXPECT_EQ(AudioClip::CachedBytes(), 0u) << "nothing decoded before it plays";
  src->clip = clip;
  Audio::StartCapture(2);
  Seconds(0.5);
  src->Play();
  // Checked with no frame in between: Play itself decodes the clip, so its length and the playing
  // state are right on return.
  EXPECT_TRUE(clip->decoded());
  EXPECT_NEAR(clip->length, 0.5f, 1e-3);
  EXPECT_TRUE(src->isPlaying()) << "its length is known from the first play on";
  Seconds(0.3);
  const auto heard = Audio::StopCapture();
  // The same search for the first non-zero frame as for a clip decoded at load, with the same
  // tolerance, so decoding late may not delay the sound.
  std::size_t onset = 0;
  while (onset < mix::Frames(heard) && heard[2 * onset] == 0 && heard[2 * onset + 1] == 0) ++onset;
  EXPECT_NEAR(double(onset) / Rate(), 0.5, 0.03);
  EXPECT_GT(mix::Peak(heard), 0.1f);
  EXPECT_EQ(AudioClip::Load(shortClip), clip) << "one clip per path, whichever way it was loaded";
  EXPECT_EQ(AudioClip::CachedBytes(), 22050u) << "half a second of 16-bit mono at 22,050 Hz";
}

// Missing and damaged files loaded for their first play: one log line each (a missing one at once, a
// damaged one when it first plays), silence, and the state of a clip of length zero.
TEST_F(AudioTest, AMissingOrDamagedClipLoadedForItsFirstPlayLogsOnceAndStaysSilent) {
  const auto damaged = std::filesystem::temp_directory_path() /
                       ("rambash_audio_" + std::to_string(::getpid()) + "_damaged.wav");
  {
    // The inner block closes the file, so its text is on disk before the clip is loaded.
    std::ofstream out(damaged, std::ios::binary);
    // Starts like a WAV file but holds no sound, so the fault appears only when decoding is tried.
    out << "RIFF0000WAVEfmt this is not a sound";
  }
  struct Case {
    std::string path;
    int linesBeforePlay;
  };
  // A missing file is reported on loading, so one line is there before it plays; the damaged one
  // exists, so its line waits for the first Play.
  const Case cases[] = {{"assets/sounds/no_such_rare_sound.wav", 1}, {damaged.string(), 0}};
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "Fx"); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Log lines are matched by file name, which differs between the two cases, so neither counts
    // the other's line.
    const std::string name = std::filesystem::path(c.path).filename().string();
    auto lines = [&] {
      int n = 0;
      for (const auto& l : Log::History()) n += l.text.find(name) != std::string::npos;
      return n;
    };
    src->clip = AudioClip::LoadOnFirstPlay(c.path);
    EXPECT_EQ(lines(), c.linesBeforePlay);
    Audio::StartCapture(1);
    // Played twice, because the second try must not log again or start to sound.
    for (int i = 0; i < 2; ++i) {
      src->Play();
      EXPECT_FALSE(src->isPlaying());
      Seconds(0.1);
    }
    EXPECT_EQ(mix::Peak(Audio::StopCapture()), 0.0f);
    EXPECT_TRUE(src->clip->missing);
    // An ordinary load of the same path has to accept the known failure too, without another line.
    AudioClip::Load(c.path);
    EXPECT_EQ(lines(), 1);
  }
  std::filesystem::remove(damaged);
}

// A scene change lets go of the clips only the old scene held (a menu's music in the battle), keeps
// those something still holds, and keeps a missing clip's single report.
TEST_F(AudioTest, ASceneChangeLetsGoOfTheClipsNothingHolds) {
  BuildScene([&](Scene& s) {
    MakeSource(s, "Music").clip = AudioClip::Load(otherClip);
    MakeSource(s, "Missing").clip = AudioClip::Load("assets/sounds/no_such_sound.wav");
  });
  // A pointer held by the test itself, standing for a clip that something outside the old scene
  // still uses.
  AudioClipPtr kept = AudioClip::Load(shortClip);
  // Only a weak pointer, so the test does not keep the clip alive; the shared one returned by Load
  // is gone at the end of this statement.
  std::weak_ptr<AudioClip> music = AudioClip::Load(otherClip);
  constexpr std::size_t kShortBytes = 22050, kOtherBytes = 44100;  // 16-bit mono at 22,050 Hz
  // The missing clip in the scene adds no bytes: 22050 for the half second and 44100 for the full
  // second are the whole sum.
  EXPECT_EQ(AudioClip::CachedBytes(), kShortBytes + kOtherBytes);
  BuildScene([&](Scene& s) { MakeSource(s, "Fx").clip = kept; }, "NextScene", 91);
  EXPECT_TRUE(music.expired()) << "the old scene's music is not held by the cache";
  EXPECT_EQ(AudioClip::Load(shortClip), kept);
  EXPECT_EQ(AudioClip::CachedBytes(), kShortBytes);
  // The failed clip's report must outlive the scene change; a second line here would mean the path
  // had been tried and logged afresh.
  AudioClip::Load("assets/sounds/no_such_sound.wav");
  int lines = 0;
  for (const auto& l : Log::History()) lines += l.text.find("no_such_sound.wav") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// A clip let go while a voice still plays it (a music loop fading out over the next scene's load) is
// taken up again when loaded, not decoded a second time: scene after scene, one copy of its samples.
TEST_F(AudioTest, AClipLetGoWhileItStillSoundsIsTakenUpAgainNotDecodedTwice) {
  // Watches the decoded samples without owning them, so they live on only if a voice or a clip
  // holds them.
  std::weak_ptr<const ClipPcm> samples;
  AudioSource* music = nullptr;
  BuildScene([&](Scene& s) { music = &MakeSource(s, "Music"); });
  music->clip = AudioClip::Load(otherClip);
  music->loop = true;
  // Long enough for the old voice to be still fading when the next scene loads the same file.
  music->releaseFade = 1.0f;
  samples = music->clip->pcm();
  music->Play();
  // Gives the voice two frames to get going before its scene is replaced.
  Frames(2);
  BuildScene([&](Scene& s) { MakeSource(s, "Music").clip = AudioClip::Load(otherClip); }, "NextScene", 91);
  ASSERT_FALSE(samples.expired()) << "the old voice still fades on it";
  // The same address means the new clip took over the samples still in use; a second decode would
  // have made another buffer.
  EXPECT_EQ(AudioClip::Load(otherClip)->pcm(), samples.lock());
}

// Runs the same set-up without the disk driver and lockstep, since muted() also decides those;
// there is no recording to listen to here.
class MutedAudioTest : public AudioTest {
 protected:
  bool muted() const override { return true; }
};

TEST_F(MutedAudioTest, MutedRunsUseTheDummyDriverAndKeepTheSameState) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "Fx"); });
  EXPECT_EQ(Audio::driver(), "dummy");
  src->clip = AudioClip::Load(shortClip);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  // The source counts as playing although its level in the mix is 0.
  EXPECT_EQ(Audio::Sources()[0].level, 0.0f);
  // More than the clip's 0.5 s: the state runs out with the engine's frames even though nothing is
  // heard.
  Seconds(0.6);
  EXPECT_FALSE(src->isPlaying());
}

}  // namespace
}  // namespace rb::test

namespace rb::test {
namespace {

// Uses no fixture, because it has to set the driver variable before it creates an engine and an
// AudioSystem of its own.
TEST(AudioDeviceTest, AFailingDeviceFallsBackToTheDummyDriverWithOneLine) {
  // The history is shared by the whole process; cleared, the count below sees only this engine's
  // lines.
  Log::ClearHistory();
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  std::string before = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio::SetMuted(false);
  {
    // Lives in its own block: its end destroys the engine and the audio system in it, and the
    // check after the block expects the device to be closed by then.
    Engine engine;
    engine.AddSystem(std::make_unique<AudioSystem>());
    EXPECT_TRUE(Audio::deviceOpen());
    EXPECT_EQ(Audio::driver(), "dummy");
    int lines = 0;
    for (const auto& l : Log::History()) lines += l.text.find("No audio device") != std::string::npos;
    EXPECT_EQ(lines, 1);
  }
  EXPECT_FALSE(Audio::deviceOpen());
  // Empty stands for a variable that was not set, so it is removed again and not left behind as an
  // empty value for later tests.
  if (before.empty())
    unsetenv("SDL_AUDIODRIVER");
  else
    setenv("SDL_AUDIODRIVER", before.c_str(), 1);
}

}  // namespace
}  // namespace rb::test

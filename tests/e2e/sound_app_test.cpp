// The sound of the real executable. Through the automation's `sounds` (each source's clip, volume
// and pitch): the player's engine runs from the battle's start and its pitch and level rise with the
// car's speed. And on SDL's disk driver, what the run left in the file when it quit: the music faded
// out, no sample at full scale, and the one log line of the mix's figures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/AppProcess.h"
#include "support/MixCapture.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

using nlohmann::json;

class SoundApp : public ::testing::Test {
 protected:
  void SetUp() override {
    if (AppProcess::BinaryPath().empty()) GTEST_SKIP() << "RAMBASH_BIN is not set";
  }
  static json ask(AppProcess& app, const json& command) {
    auto j = app.Request(command.dump());
    EXPECT_TRUE(j.has_value()) << "no answer to " << command.dump();
    return j.value_or(json::object());
  }
  static void step(AppProcess& app, double seconds) { ask(app, {{"cmd", "step"}, {"seconds", seconds}}); }
  static json source(AppProcess& app, const std::string& object) {
    const json answer = ask(app, {{"cmd", "sounds"}});
    for (const auto& s : answer["sounds"])
      if (s["object"] == object) return s;
    return json::object();
  }
  TempDir dir;
};

TEST_F(SoundApp, TheEnginesPitchRisesWithTheCarsSpeed) {
  AppProcess app(
      {"--headless", "--automation", "--data-dir", dir.path().string(), "--seed", "7", "--scene", "GamePlay"},
      dir / "stderr.txt");
  ASSERT_TRUE(app.started());
  constexpr const char* kEngine = "CarSounds/PlayerEngineSource";
  step(app, 0.5);
  json engine = source(app, kEngine);
  ASSERT_FALSE(engine.empty()) << "no engine source";
  EXPECT_EQ(engine["clip"], "assets/sounds/car_engine.wav");
  EXPECT_EQ(engine["playing"], true) << "running before the fight";
  EXPECT_EQ(engine["loop"], true);

  // The objective's OK, then the countdown until the cars are let go.
  bool pressed = false;
  for (int i = 0; i < 40 && !pressed; ++i) {
    pressed = ask(app, {{"cmd", "click"}, {"name", "UiController/OkBtn"}})["ok"] == true;
    if (!pressed) step(app, 0.25);
  }
  ASSERT_TRUE(pressed);
  step(app, 16);
  const json idle = source(app, kEngine);
  ask(app, {{"cmd", "axis"}, {"h", 1}, {"v", 0}});
  step(app, 0.4);
  const json moving = source(app, kEngine);
  ask(app, {{"cmd", "axis"}, {"h", 0}, {"v", 0}});
  step(app, 1.0);
  const json stopped = source(app, kEngine);
  EXPECT_GT(moving["pitch"].get<double>(), idle["pitch"].get<double>() * 1.2) << moving.dump();
  EXPECT_GT(moving["volume"].get<double>(), idle["volume"].get<double>()) << moving.dump();
  EXPECT_NEAR(stopped["pitch"].get<double>(), idle["pitch"].get<double>(), 0.02);
  EXPECT_EQ(moving["bus"], "effects");
  ask(app, {{"cmd", "quit"}});
  EXPECT_EQ(app.Wait(), 0);
}

// The disk driver writes what the device is given: 32-bit float stereo at the mixer's 44,100 Hz.
std::vector<float> ReadFloats(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out(bytes.size() / sizeof(float));
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
  return out;
}

TEST_F(SoundApp, QuittingFadesTheMusicOutInsteadOfCuttingIt) {
  const auto file = dir / "mix.raw";
  DiskAudio disk(file.string());
  // Real time, as a player would run it (no --headless, which would mute the run).
  unsetenv("SDL_DISKAUDIODELAY");
  const RunResult r =
      RunApp({"--data-dir", (dir / "data").string(), "--seed", "3", "--scene", "MainMenu", "--seconds", "2"},
             std::chrono::seconds(30));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto heard = ReadFloats(file);
  constexpr int kRate = 44100;
  ASSERT_GT(mix::Frames(heard), static_cast<std::size_t>(kRate)) << "the menus played for a while";
  EXPECT_EQ(mix::FullScaleFrames(heard), 0);
  EXPECT_EQ(mix::HardCuts(heard, kRate), 0) << "the music stopped dead at the quit";
  // The end of the file: the menu loop gone quiet, after a fade of a few tenths of a second.
  std::size_t lastSound = mix::Frames(heard);
  while (lastSound > 0 && std::abs(heard[2 * (lastSound - 1)]) < 1e-4f) --lastSound;
  ASSERT_GT(lastSound, static_cast<std::size_t>(kRate / 2));
  const double playing = mix::Rms(heard, lastSound - kRate / 2, lastSound - kRate / 4);
  const double tail = mix::Rms(heard, lastSound - kRate / 40, lastSound);
  EXPECT_GT(playing, 0.003) << "the menu music was playing";
  EXPECT_LT(tail, 0.2 * playing) << "its last 25 ms are the end of a fade";
  EXPECT_NE(r.err.find("Sound: "), std::string::npos) << "the mix's figures at the end of the run";
}

}  // namespace
}  // namespace rb::test

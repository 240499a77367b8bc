#include "app/Runner.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>
#include <thread>

#include "app/BrowserLoop.h"
#include "app/BrowserStorage.h"
#include "app/CommitKillHook.h"
#include "app/DebugView.h"
#include "app/FdStream.h"
#include "app/FrameStats.h"
#include "app/RunLimits.h"
#include "app/SaveFolder.h"
#include "app/StopSignal.h"
#include "engine/audio/Audio.h"
#include "engine/automation/Automation.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "game/content/DataFile.h"
#include "game/scenes/Scenes.h"
#include "sdk/push/PushService.h"

namespace rb::app {

namespace {

bool stopRequested(const Engine& engine) { return StopSignal::Received() != 0 || engine.quitRequested(); }

bool takeScreenshot(const std::string& path) {
  RenderSystem* render = RenderSystem::current();
  if (!render) {
    Log::Error("Cannot take the screenshot ", path, ": no renderer");
    return false;
  }
  return render->Screenshot(path);
}

// Turns a stop signal into the engine's quit at the start of the next frame, whatever loop runs.
class SignalWatch final : public EngineSystem {
 public:
  void OnFrameStart() override {
    if (StopSignal::Received() != 0) Engine::current().RequestQuit(0);
  }
};

// Input first (read at the frame's start), the interface before the renderer (it routes the pointer
// the renderer's frame shows), audio last.
RenderSystem& addSystems(Engine& engine, const game::LaunchOptions& o) {
  engine.AddSystem(std::make_unique<SignalWatch>());
  if (FrameStats::Wanted()) engine.AddSystem(std::make_unique<FrameStats>());
  engine.AddSystem(std::make_unique<InputSystem>(InputSystem::Options{.gamepads = !o.headless}));
  engine.AddSystem(std::make_unique<PhysicsSystem>());
  engine.AddSystem(std::make_unique<UiSystem>());
  RenderSystem::Options ro;
  ro.headless = o.headless;
  ro.width = o.windowWidth;
  ro.height = o.windowHeight;
  ro.fullscreen = o.fullscreen;
  ro.renderer = ParseWindowRenderer(o.renderer).value_or(WindowRenderer::Auto);
  if (const auto folder = RasterDiskCache::DefaultFolder()) ro.rasterCacheFolder = folder->string();
  auto& render = engine.AddSystem(std::make_unique<RenderSystem>(std::move(ro)));
  // Headless runs never touch a real audio device. One that is muted, or that nobody can ask about its
  // sounds (no automation), opens no device at all: sources keep their state without one, and opening
  // and closing even the dummy driver cost a run about 50 ms.
  Audio::SetMuted(o.mute || o.headless);
  if (!o.headless || (o.automation && !o.mute)) engine.AddSystem(std::make_unique<AudioSystem>());
  ConnectDebugView(render);
  return render;
}

int exitCodeOf(const Engine& engine) { return engine.quitRequested() ? engine.quitCode() : 0; }

int runAutomation(Engine& engine) {
  // Before any use of the standard streams; nothing has used them yet.
  std::ios::sync_with_stdio(false);
  // Answers keep the real stdout to themselves; anything else printed there lands on stderr.
  std::cout.flush();
  const int answerFd = ::dup(STDOUT_FILENO);
  if (answerFd < 0) {
    Log::Error("Cannot set up the automation output");
    return 1;
  }
  ::dup2(STDERR_FILENO, STDOUT_FILENO);
  FdStreambuf answerBuf(answerFd);
  std::ostream answers(&answerBuf);

  automation::DispatcherOptions dopts;
  dopts.afterFrame = [] { return StopSignal::Received() == 0; };
  // A message as if the push service had received it; its handlers hear it in the next step.
  dopts.push = [](const std::string& sender, const std::string& text) {
    sdk::push::PushService::Get().DeliverTestMessage(sender, text);
    return std::string();
  };
  automation::Dispatcher dispatcher(engine, std::move(dopts));
  // The input is polled beside the stop signal's descriptor: a signal ends a waiting session at once.
  FdInStreambuf commandBuf(STDIN_FILENO, StopSignal::WakeFd());
  std::istream commands(&commandBuf);
  const int code = automation::RunSession(dispatcher, commands, answers);
  answers.flush();
  ::close(answerFd);
  return code;
}

int runHeadless(Engine& engine) {
  while (!stopRequested(engine)) engine.Frame(Engine::kHeadlessFrame);
  return exitCodeOf(engine);
}

// Real-time frames of 1/60 s, for a windowed run whose window could not open.
int runPaced(Engine& engine) {
  using Clock = std::chrono::steady_clock;
  const auto step =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Engine::kHeadlessFrame));
  auto next = Clock::now();
  while (!stopRequested(engine)) {
    engine.Frame(Engine::kHeadlessFrame);
    next += step;
    auto now = Clock::now();
    if (next > now)
      std::this_thread::sleep_until(next);
    else if (now - next > step * 10)
      next = now;  // far behind (a stop in a debugger): do not race to catch up
  }
  return exitCodeOf(engine);
}

// Everything up to the engine: options, signals, the data folder with its log and store, which the
// returned folder holds until the run ends.
SaveFolder prepareRun(const game::LaunchOptions& o) {
  game::SetLaunchOptions(o);
  StopSignal::Install();
  if (o.errorsOnly) Log::SetConsoleLevel(LogLevel::Error);
  // The automation buffer is drained by `log`; without a reader it would only hold memory.
  Log::SetBufferEnabled(o.automation);
  Log::SetHistoryEnabled(false);
  Platform::SetHeadless(o.headless);

  if (!o.assetsDir.empty()) {
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(o.assetsDir) / "assets", ec))
      AssetPath::SetRoot(o.assetsDir);
    else
      Log::Error("No assets folder in ", o.assetsDir, "; using ", AssetPath::Root().string());
  }

  SaveFolder saveFolder = SaveFolder::Take(Platform::InitDataDirectory(o.dataDir));
  if (o.seed) Random::InitState(*o.seed);
  Log::Info("Rambash ", RAMBASH_VERSION, ", random seed ", Random::seed());
  saveFolder.OpenPreferences();
  ConnectBrowserStorage();
  InstallCommitKillHook();
  return saveFolder;
}

int checkScreenshot(const RunLimits& limits, const game::LaunchOptions& o, int code) {
  if (limits.screenshotMissing()) {
    Log::Error("The screenshot ", o.screenshotFile, " was not written");
    if (code == 0) code = 1;
  }
  return code;
}

// After the engine is gone: the store and the log are closed and the folder let go.
int finishRun(SaveFolder& saveFolder, int code) {
  if (StopSignal::Received() != 0) Log::Info("Stopped by signal ", StopSignal::Received());
  saveFolder.Release();
  return code;
}

}  // namespace

int Run(const game::LaunchOptions& o) {
  SaveFolder saveFolder = prepareRun(o);

  int code = 0;
  {
    auto engine = std::make_unique<Engine>();
    Engine* running = engine.get();
    Platform::SetQuitHandler([running] { running->RequestQuit(0); });
    game::RegisterGameScenes();

    if (auto problem = game::content::ValidateAll()) {
      Log::Error(*problem);
      // A player who started the game from a desktop sees no terminal: say it in a window too.
      if (!o.headless && !o.automation)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Rambash cannot start", problem->c_str(), nullptr);
      code = 1;
    } else {
      RenderSystem& render = addSystems(*engine, o);
      auto& limits = engine->AddSystem(std::make_unique<RunLimits>(
          o.seconds, o.screenshotFile, o.screenshotAt, takeScreenshot, /*endAfterScreenshot=*/!o.automation));
      SceneManager::LoadSceneNow(o.scene);
      if (limits.endsBeforeTheFirstFrame()) {
        code = 0;
      } else if (o.automation) {
        code = runAutomation(*engine);
      } else if (o.headless) {
        code = runHeadless(*engine);
      } else if (render.ok()) {
#ifdef __EMSCRIPTEN__
        // The browser runs the frames from here on, and ends the run when the engine quits.
        RunInBrowser(
            std::move(engine),
            [&limits, o](Engine& ended) {
              const int result = checkScreenshot(limits, o, exitCodeOf(ended));
              Platform::SetQuitHandler({});
              return result;
            },
            [held = std::make_shared<SaveFolder>(std::move(saveFolder))](int result) {
              return finishRun(*held, result);
            });
        return 0;
#else
        RunFrameLoop(*engine);
        code = exitCodeOf(*engine);
#endif
      } else {
        Log::Error("No window could be opened: the game runs on without one, in real time");
        code = runPaced(*engine);
      }
      code = checkScreenshot(limits, o, code);
    }
    Platform::SetQuitHandler({});
  }
  return finishRun(saveFolder, code);
}

}  // namespace rb::app

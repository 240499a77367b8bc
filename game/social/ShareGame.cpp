#include "game/social/ShareGame.h"

#include <filesystem>

#include "engine/core/Notice.h"
#include "engine/platform/Platform.h"
#include "game/menus/GameSettings.h"
#include "sdk/android/AndroidBridge.h"

namespace rb::game {

namespace {

std::tm localNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

std::string ShareGame::FileNameFor(const std::tm& local) {
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d-%H%M%S", &local);
  return std::string(buf) + ".png";
}

void ShareGame::Awake() {
  if (!instance) instance = this;
  const GameSettings& gs = GameSettings::Get();
  shareText = gs.productName + "\n";
  gameLink = "Download the game on play store at \n " + gs.ProductPageUrl();
}

void ShareGame::shareImage() {
  Log::Info("Coroutine start");
  if (!isProcessing) StartRoutine(ShareRoutine());
}

Routine ShareGame::ShareRoutine() {
  Log::Info("Coroutine");
  isProcessing = true;
  co_await EndOfFrame{};

  // Only the path is made; no picture is written.
  const std::filesystem::path picture =
      std::filesystem::path(Platform::PersistentDataPath()) / FileNameFor(localNow());
  Log::Info(picture.string());

  namespace an = sdk::android;
  try {
    an::AndroidClass intentClass("android.content.Intent");
    an::AndroidObject intentObject("android.content.Intent");
    intentObject.Call("setAction", {intentClass.GetStaticString("ACTION_SEND")});
    intentObject.Call("putExtra", {intentClass.GetStaticString("EXTRA_TEXT"), SharedText()});
    intentObject.Call("setType", {std::string("text/plain")});
    an::AndroidClass player(an::kPlayerClass);
    an::AndroidObject currentActivity = player.GetStaticObject("currentActivity");
    currentActivity.Call("startActivity", {intentObject});
  } catch (const an::BridgeError& e) {
    // A refused share ends this request only: the next press must share again.
    Log::Error("Share failed: ", e.what());
    // A passing word, not a notice to confirm: the player can press share again at once.
    Notices::Toast(kFailedNotice);
  }
  isProcessing = false;
}

void ShareGame::reflect(Reflector& r) {
  Ref<ShareGame> inst = instance;  // a copy: cloning must never re-point the class-level reference
  r("instance", inst);
  r("isProcessing", isProcessing);
  r("shareText", shareText);
  r("gameLink", gameLink);
}

}  // namespace rb::game

// The game's three scenes by name: "Splash", "MainMenu", "GamePlay". Shared words like Types.h: the
// scene builders register under them, navigation loads them, the sound manager picks its music by them.
#pragma once

namespace rb::game {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kGamePlayScene = "GamePlay";

}  // namespace rb::game

// Registers the start-up checks of the files the menus and the sound manager read: game.json,
// menus.json, flags.json and sounds.json.
#pragma once

namespace rb::game {

void RegisterMenuValidators();

}  // namespace rb::game

// Saves in the browser: the data directory is an IDBFS mount (web/pre.js mounts it and loads it
// before the game starts). After each commit of the preference store the page's storage is asked to
// take the file system's changes; a refusal is reported by the store as a full disk is natively.
#pragma once

namespace rb::app {

// Connects the open preference store to the page's storage and saves what opening it changed (a
// fresh store, a damaged file moved aside). Does nothing outside the browser.
void ConnectBrowserStorage();

}  // namespace rb::app

#include "app/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/prefs/PlayerPrefs.h"

// The saving itself is in web/pre.js: one save at a time, its result sent back here.
EM_JS(void, requestPageSave, (), { Module['rambashRequestSave'](); });

extern "C" EMSCRIPTEN_KEEPALIVE void rambash_page_saved(int ok) {
  rb::PlayerPrefs::Store().NotePersistResult(ok != 0);
}

namespace rb::app {

void ConnectBrowserStorage() {
  if (!PlayerPrefs::Store().persistent()) return;
  PlayerPrefs::Store().SetCommitObserver([](const PrefStore::Commit&) { requestPageSave(); });
  requestPageSave();
}

}  // namespace rb::app

#else

namespace rb::app {
void ConnectBrowserStorage() {}
}  // namespace rb::app

#endif  // __EMSCRIPTEN__

#include "app/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/prefs/PlayerPrefs.h"

// One save to the page's storage at a time; changes made meanwhile go with one more save after it.
// Module.rambashSaved() gives a promise kept when nothing is waiting to be saved (for tests).
EM_JS(void, requestPageSave, (), {
  const s = Module['rambashSave'] || (Module['rambashSave'] = {busy : false, again : false, waiters : []});
  if (s.busy) {
    s.again = true;
    return;
  }
  s.busy = true;
  const run = () = > {
    s.again = false;
    FS.syncfs(
        false, (err) = > {
          _rambash_page_saved(err ? 0 : 1);
          if (s.again) return run();
          s.busy = false;
          const waiters = s.waiters.splice(0);
          for (const w of waiters) w();
        });
  };
  run();
});

extern "C" EMSCRIPTEN_KEEPALIVE void rambash_page_saved(int ok) {
  rb::PlayerPrefs::Store().NotePersistResult(ok != 0);
}

namespace rb::app {

void ConnectBrowserStorage() {
  if (!PlayerPrefs::Store().persistent()) return;
  EM_ASM({
    Module['rambashSaved'] = () = > new Promise((resolve) = > {
                                    const s = Module['rambashSave'];
                                    if (!s || !s.busy)
                                      resolve();
                                    else
                                      s.waiters.push(resolve);
                                  });
  });
  PrefStore::SetCommitListener([] { requestPageSave(); });
  requestPageSave();
}

}  // namespace rb::app

#else

namespace rb::app {
void ConnectBrowserStorage() {}
}  // namespace rb::app

#endif  // __EMSCRIPTEN__

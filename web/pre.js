// Runs inside rambash.js before the game's main: the saves folder is the page's own storage (IDBFS),
// read in before the game opens its preference store; the game is told to keep its data there.
Module['arguments'] = ['--data-dir', '/data'].concat(Module['arguments'] || []);
Module['preRun'] = [].concat(Module['preRun'] || [], function mountSaves() {
  // Frame times for the benchmarks (app/FrameStats.h), asked for by the page.
  if (Module['frameStats']) ENV['RAMBASH_FRAME_STATS'] = '1';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('rambash-saves');
  FS.syncfs(true, function (err) {
    // Without the page's storage the game still plays; its first save then says it cannot keep it.
    if (err) console.error('Rambash: the saved game could not be read from this browser: ' + err);
    removeRunDependency('rambash-saves');
  });
});

// Saves to the page's storage, one at a time: changes made during a save go with one more save after
// it. Each save's result goes back to the game's store (a refusal is reported as a full disk).
// Module.rambashSaved() gives a promise kept once nothing is waiting to be saved.
(function () {
  let busy = false;
  let again = false;
  let waiters = [];
  Module['rambashRequestSave'] = function () {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    const run = function () {
      again = false;
      FS.syncfs(false, function (err) {
        if (err) console.warn('Rambash: the browser refused to store the saved game: ' + err);
        Module['_rambash_page_saved'](err ? 0 : 1);
        if (again) return run();
        busy = false;
        const done = waiters;
        waiters = [];
        done.forEach(function (w) { w(); });
      });
    };
    run();
  };
  Module['rambashSaved'] = function () {
    return new Promise(function (resolve) {
      if (!busy) resolve();
      else waiters.push(resolve);
    });
  };
})();

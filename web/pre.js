// Runs inside rambash.js before the game's main: the saves folder is the page's own storage (IDBFS),
// read in before the game opens its preference store; the game is told to keep its data there.
Module['arguments'] = ['--data-dir', '/data'].concat(Module['arguments'] || []);
Module['preRun'] = [].concat(Module['preRun'] || [], function mountSaves() {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('rambash-saves');
  FS.syncfs(true, function (err) {
    // Without the page's storage the game still plays; its first save then says it cannot keep it.
    if (err) console.error('Rambash: the saved game could not be read from this browser: ' + err);
    removeRunDependency('rambash-saves');
  });
});

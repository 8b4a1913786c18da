// Saved data lives in SDL's preference folder under /libsdl. In the page that folder is kept in
// the browser's IndexedDB: it is loaded before the game starts and copied back after each save
// (DurableStorage), so progress survives a reload.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('ringroll-saved-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('ringroll: saved data could not be read from IndexedDB: ' + error);
    removeRunDependency('ringroll-saved-data');
  });
});

// The page going out of sight and coming back, as a phone's app goes to the background: a hidden
// page gets no animation frames, so the game would neither run nor hear of it until it shows again.
// The game is told at once (PageLifecycle): it pauses and saves, and its saved data is copied to
// IndexedDB, while the page can still run code. Its sound is suspended meanwhile and resumed on the
// return, or, where the browser wants a touch for that first, on the next touch, click or key.
(function () {
  let shown = true;
  function audioContext() {
    return Module['SDL2'] && Module['SDL2'].audioContext;
  }
  function resumeAudio() {
    const context = audioContext();
    if (shown && context && context.state === 'suspended') context.resume().catch(function () {});
  }
  function show(visible) {
    if (visible === shown || !Module['calledRun']) return;
    shown = visible;
    Module['_ringroll_page_visible'](visible ? 1 : 0);
    const context = audioContext();
    if (!visible && context && context.state === 'running') context.suspend().catch(function () {});
    resumeAudio();
  }
  document.addEventListener('visibilitychange', function () {
    show(document.visibilityState === 'visible');
  });
  window.addEventListener('pagehide', function () {
    show(false);
  });
  // A page kept in the back-forward cache comes back with pageshow.
  window.addEventListener('pageshow', function (event) {
    if (event.persisted) show(document.visibilityState === 'visible');
  });
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, true);
  });
})();

// The page's side of the functions the game calls (--js-library).
mergeInto(LibraryManager.library, {
  // The first frame is drawn: the page hides its loading screen and keeps the
  // time (Module.timings.firstFrame).
  ba_page_first_frame: function () {
    if (Module.onFirstFrame) Module.onFirstFrame();
  },
  // SDL's Web Audio output (its emscripten audio driver) calls these helpers
  // of emscripten's own library, which a build without emscripten's SDL port
  // must ask for by name.
  ba_page_first_frame__deps: ["$autoResumeAudioContext", "$dynCall"],

  // Where the page's text input goes over the login's name field (canvas
  // pixels from the bottom left; width 0: the field is gone).
  ba_page_place_text_field: function (x, y, width, height, maxUnits) {
    if (Module.onTextField) Module.onTextField(x, y, width, height, maxUnits);
  },

  // A match started (1) or ended (0): the page keeps the screen awake in one.
  ba_page_match_running: function (running) {
    if (Module.onMatchRunning) Module.onMatchRunning(!!running);
  },

  // The Vibration API, where the browser has it: 1 when the phone buzzed.
  ba_page_vibrate: function (ms) {
    try {
      return typeof navigator.vibrate === "function" && navigator.vibrate(ms) ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },
});

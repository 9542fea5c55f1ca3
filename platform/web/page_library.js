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

  // The Vibration API, where the browser has it: 1 when the phone buzzed.
  ba_page_vibrate: function (ms) {
    try {
      return typeof navigator.vibrate === "function" && navigator.vibrate(ms) ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },
});

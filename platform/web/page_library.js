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

  // The page's settings (config.json, the address's query): 1 once known.
  ba_page_settings_ready: function () {
    return Module.pageSettings && Module.pageSettings.ready ? 1 : 0;
  },
  // One setting's text in the game's memory (the game frees it); 0 when unset.
  ba_page_setting__deps: ["malloc"],
  ba_page_setting: function (name) {
    var all = (Module.pageSettings && Module.pageSettings.values) || {};
    var value = all[UTF8ToString(name)];
    if (typeof value !== "string" || !value) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var at = _malloc(size);
    stringToUTF8(value, at, size);
    return at;
  },

  // One export request to the collector; the answer (an HTTP status, 0 for
  // none) comes back through ba_web_analytics_answer. keepalive: the browser
  // finishes it after the page is gone. Where fetch cannot keep a request
  // alive, a beacon (whose answer is never known: taken counts as 200).
  ba_page_post_logs: function (endpoint, body) {
    var url = UTF8ToString(endpoint), text = UTF8ToString(body);
    var answer = function (status, detail) {
      if (Module._ba_web_analytics_answer) Module.ccall("ba_web_analytics_answer", null, ["number", "string"], [status, detail]);
    };
    try {
      fetch(url, { method: "POST", body: text, keepalive: true, mode: "cors", credentials: "omit",
        headers: { "Content-Type": "application/json" } }).then(function (r) {
        answer(r.status, "");
      }, function (err) {
        answer(0, "no answer: " + (err && err.message || err));
      });
    } catch (err) {
      var taken = false;
      try {
        taken = !!(navigator.sendBeacon && navigator.sendBeacon(url, new Blob([text], { type: "application/json" })));
      } catch (e) { /* neither way out */ }
      setTimeout(function () { answer(taken ? 200 : 0, "not sent: " + (err && err.message || err)); }, 0);
    }
  },

  // A reminder (re)scheduled: id, title, text, fire time in ms since 1970.
  ba_page_schedule_reminder: function (id, title, text, fireMs) {
    if (Module.onReminder) Module.onReminder(id, UTF8ToString(title), UTF8ToString(text), fireMs);
  },
  // A match ended (1: the player won).
  ba_page_match_ended: function (victory) {
    if (Module.onMatchEnded) Module.onMatchEnded(!!victory);
  },
  // The review flow launched: the listing's link, where there is a listing.
  ba_page_offer_listing: function () {
    if (Module.onOfferListing) Module.onOfferListing();
  },
  // A file of the data folder offered to the player as a download (a link
  // to its bytes, clicked).
  ba_page_download_file__deps: ["$FS"],
  ba_page_download_file: function (path, name) {
    var bytes = FS.readFile(UTF8ToString(path));
    var blob = new Blob([bytes], { type: "application/octet-stream" });
    var link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  },
  // The data folder written to IndexedDB now (data_folder.js).
  ba_page_flush_data: function () {
    if (Module.dataFolder && Module.dataFolder.flushNow) Module.dataFolder.flushNow();
  },
});

// The game's data folder (/data: save.dat, stored preferences,
// notifications.json, services.jsonl) on the browser's IndexedDB.
//
// Before main runs, the folder is mounted and filled from IndexedDB. The game
// writes its files there as on a desktop (a temporary file, then a rename);
// every change is flushed to IndexedDB at once, when the frame that made it
// returns to the browser, so a reload, a closed tab or a killed browser keeps
// it. Where the browser keeps no storage (private mode, storage blocked) or
// the storage is full, the page is told (Module.onStorageProblem) and the game
// plays on from memory.
//
// Loaded with --pre-js: FS, IDBFS and the run dependencies are in scope.
(function () {
  var FOLDER = "/data";
  var LOAD_TIMEOUT_MS = 4000;  // some private modes never answer an open
  var FLUSH_TIMEOUT_MS = 6000;
  var state = { usable: true, flushing: false, again: false, flushes: 0, lastError: "" };
  Module.dataFolder = state;

  function problem(kind, err) {
    state.usable = false;
    state.lastError = String(err && (err.name || err.message) || err);
    console.warn("Data folder: storage " + kind + " (" + state.lastError + "); the game plays without saving");
    if (Module.onStorageProblem) Module.onStorageProblem(kind, state.lastError);
  }

  function flush() {
    if (!state.usable) return;
    if (state.flushing) {
      state.again = true;
      return;
    }
    state.flushing = true;
    var answered = false;
    // A write over the quota aborts IndexedDB's transaction, and an abort
    // never reaches syncfs's callback: a flush that hangs has failed.
    var watchdog = setTimeout(function () {
      if (answered) return;
      answered = true;
      state.flushing = false;
      var estimate = navigator.storage && navigator.storage.estimate ? navigator.storage.estimate() : Promise.reject();
      estimate.then(function (e) {
        problem(e.quota && e.quota - e.usage < 1048576 ? "full" : "failed", new Error("IndexedDB did not finish a write"));
      }, function () {
        problem("failed", new Error("IndexedDB did not finish a write"));
      });
    }, FLUSH_TIMEOUT_MS);
    try {
      FS.syncfs(false, function (err) {
        if (answered) return;
        answered = true;
        clearTimeout(watchdog);
        state.flushing = false;
        if (err) {
          var full = err.name === "QuotaExceededError" || /quota/i.test(String(err.message || err));
          problem(full ? "full" : "failed", err);
          return;
        }
        state.flushes++;
        if (state.again) {
          state.again = false;
          flush();
        }
      });
    } catch (e) {
      answered = true;
      clearTimeout(watchdog);
      state.flushing = false;
      problem("failed", e);
    }
  }

  var scheduled = false;
  function changed(path) {
    if (typeof path !== "string" || path.indexOf(FOLDER + "/") !== 0 || scheduled) return;
    scheduled = true;
    // After the frame that wrote: one flush for all of a frame's writes.
    Promise.resolve().then(function () {
      scheduled = false;
      flush();
    });
  }

  // Every way a file in the folder changes goes through one of these.
  function watch() {
    var write = FS.write, rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir, truncate = FS.truncate,
      ftruncate = FS.ftruncate, mkdir = FS.mkdir;
    FS.write = function (stream) {
      var n = write.apply(this, arguments);
      changed(stream && stream.path);
      return n;
    };
    FS.rename = function (from, to) {
      rename.apply(this, arguments);
      changed(to);
    };
    FS.unlink = function (path) {
      unlink.apply(this, arguments);
      changed(path);
    };
    FS.rmdir = function (path) {
      rmdir.apply(this, arguments);
      changed(path);
    };
    FS.mkdir = function (path) {
      var node = mkdir.apply(this, arguments);
      changed(path);
      return node;
    };
    FS.truncate = function (path) {
      truncate.apply(this, arguments);
      changed(typeof path === "string" ? path : "");
    };
    FS.ftruncate = function (fd) {
      ftruncate.apply(this, arguments);
      var stream = FS.getStream(fd);
      changed(stream && stream.path);
    };
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(FOLDER);
    try {
      FS.mount(IDBFS, {}, FOLDER);
    } catch (e) {
      problem("unavailable", e);
      return;
    }
    addRunDependency("data-folder");
    var done = false;
    function loaded(err) {
      if (done) return;
      done = true;
      if (err) problem("unavailable", err);
      watch();
      removeRunDependency("data-folder");
    }
    setTimeout(function () {
      if (!done) loaded(new Error("IndexedDB did not answer"));
    }, LOAD_TIMEOUT_MS);
    try {
      FS.syncfs(true, loaded);
    } catch (e) {
      loaded(e);
    }
  });
})();

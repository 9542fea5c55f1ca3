// The game's data folder (/data: save.dat, stored preferences,
// notifications.json, services.jsonl) kept in the browser's IndexedDB.
//
// The folder itself is an ordinary in-memory folder (MEMFS): the game writes
// its files there as on a desktop (a temporary file, then a rename). Before
// main runs it is filled from IndexedDB; after that every change is written
// back, shortly after the frame that made it and at once when the page
// hides, so a reload, a closed tab or a killed browser keeps what was
// written back last.
//
// Writes are kept small whatever the files' sizes: a file that only grew
// (the service records, appended line by line) is written back as a new
// segment holding just the added bytes; a rename (a save's temporary file
// put in place, the records rotated) moves a name, not bytes; only a file
// rewritten in place is written whole. Each write-back is one IndexedDB
// transaction, so the stored folder is always the whole of one moment.
//
// Stored as: database "buffarena-data", store "files" (a path -> {id, size,
// chunks}), store "chunks" ([id, n] -> bytes, n from 0 up; the file is the
// chunks of its id in order).
//
// Where the browser keeps nothing (no IndexedDB, private mode, storage
// blocked), refuses or runs out of room, the page is told which
// (Module.onStorageProblem: "unavailable", "refused", "full") and the game
// plays on from memory; a write-back that takes long is reported as "slow"
// and waited for (Module.onStorageBack when it lands).
//
// Loaded with --pre-js: FS and the run dependencies are in scope.
(function () {
  var FOLDER = "/data";
  var DATABASE = "buffarena-data";
  var LOAD_TIMEOUT_MS = 4000;  // some private modes never answer an open
  var SLOW_MS = 6000;          // a write-back this late is reported, then waited for
  var DELAY_MS = 250;          // changes gathered before a write-back
  var COMPACT_CHUNKS = 512;    // a file of more segments is stored whole at the next start
  var state = { usable: true, flushing: false, again: false, flushes: 0, bytesWritten: 0, lastError: "", kind: "" };
  Module.dataFolder = state;

  var db = null;
  var files = {};     // path -> {id, size, chunks}: what is stored
  var dirty = {};     // path -> true: changed since the last write-back
  var rewritten = {}; // path -> true: changed somewhere before its stored end
  var orphans = [];   // ids whose chunks are no longer any file's
  var nextId = 1;

  function problem(kind, err) {
    state.usable = false;
    state.kind = kind;
    state.lastError = String(err && (err.name || err.message) || err);
    console.warn("Data folder: storage " + kind + " (" + state.lastError + "); the game plays without saving");
    if (Module.onStorageProblem) Module.onStorageProblem(kind, state.lastError);
  }

  function isFull(err) {
    var text = String(err && (err.name + " " + err.message) || err);
    return /quota/i.test(text);
  }

  function inFolder(path) {
    return typeof path === "string" && path.indexOf(FOLDER + "/") === 0;
  }

  // ---- reading the stored folder at start ---------------------------------
  function request(r) {
    return new Promise(function (done, fail) {
      r.onsuccess = function () { done(r.result); };
      r.onerror = function () { fail(r.error); };
    });
  }

  function open() {
    return new Promise(function (done, fail) {
      var r = indexedDB.open(DATABASE, 1);
      r.onupgradeneeded = function () {
        r.result.createObjectStore("files");
        r.result.createObjectStore("chunks");
      };
      r.onsuccess = function () { done(r.result); };
      r.onerror = function () { fail(r.error); };
      r.onblocked = function () { fail(new Error("IndexedDB is blocked by another tab")); };
    });
  }

  function makeParents(path) {
    var parts = path.split("/").slice(1, -1), at = "";
    parts.forEach(function (p) {
      at += "/" + p;
      if (!FS.analyzePath(at).exists) FS.mkdir(at);
    });
  }

  // Earlier builds kept the folder in emscripten's IDBFS (database "/data",
  // store FILE_DATA: path -> {mode, contents}). A player who has nothing in
  // this store yet gets those files, written into it with the first
  // write-back; the old database is left as it was.
  var IDBFS_DATABASE = FOLDER;
  function carryOver() {
    if (Object.keys(files).length || !indexedDB.databases) return Promise.resolve();
    return indexedDB.databases().then(function (all) {
      if (!all.some(function (d) { return d.name === IDBFS_DATABASE; })) return;
      return new Promise(function (done) {
        var r = indexedDB.open(IDBFS_DATABASE);
        r.onerror = function () { done(); };
        r.onsuccess = function () {
          var old = r.result;
          if (!old.objectStoreNames.contains("FILE_DATA")) {
            old.close();
            return done();
          }
          var store = old.transaction("FILE_DATA").objectStore("FILE_DATA");
          Promise.all([request(store.getAllKeys()), request(store.getAll())]).then(function (got) {
            got[0].forEach(function (path, i) {
              var entry = got[1][i];
              if (!inFolder(path) || !entry || !entry.contents || FS.isDir(entry.mode)) return;
              var c = entry.contents;
              makeParents(path);
              FS.writeFile(path, new Uint8Array(c.buffer ? c.buffer : c, c.byteOffset || 0, c.byteLength));
              dirty[path] = true;
              rewritten[path] = true;
            });
            console.log("Data folder: " + got[0].length + " entries carried over from the earlier build's storage");
            old.close();
            done();
          }, function () {
            old.close();
            done();
          });
        };
      });
    }, function () {});
  }

  function load(database) {
    db = database;
    var t = db.transaction(["files", "chunks"], "readonly");
    var fileStore = t.objectStore("files"), chunkStore = t.objectStore("chunks");
    return Promise.all([request(fileStore.getAllKeys()), request(fileStore.getAll()),
      request(chunkStore.getAllKeys()), request(chunkStore.getAll())]).then(function (got) {
      var byId = {};
      got[2].forEach(function (key, i) {
        (byId[key[0]] = byId[key[0]] || [])[key[1]] = got[3][i];
        nextId = Math.max(nextId, key[0] + 1);
      });
      var compact = [];
      got[0].forEach(function (path, i) {
        var meta = got[1][i];
        if (!inFolder(path) || !meta) return;
        var parts = byId[meta.id] || [], bytes = new Uint8Array(meta.size), at = 0;
        for (var n = 0; n < meta.chunks; n++) {
          var part = parts[n];
          if (!part) break;  // a missing segment: keep what comes before it
          var piece = new Uint8Array(part.buffer ? part.buffer : part, part.byteOffset || 0, part.byteLength);
          var take = Math.min(piece.length, meta.size - at);
          bytes.set(piece.subarray(0, take), at);
          at += take;
        }
        bytes = bytes.subarray(0, at);
        makeParents(path);
        FS.writeFile(path, bytes);
        files[path] = { id: meta.id, size: at, chunks: meta.chunks };
        delete byId[meta.id];
        if (meta.chunks > COMPACT_CHUNKS || at !== meta.size) compact.push(path);
      });
      // Segments no file names (a write-back cut short before its names).
      Object.keys(byId).forEach(function (id) { orphans.push(Number(id)); });
      compact.forEach(function (path) {
        dirty[path] = true;
        rewritten[path] = true;
      });
    });
  }

  // ---- writing back -------------------------------------------------------
  var timer = null;
  function changed(path, before) {
    if (!inFolder(path)) return;
    dirty[path] = true;
    // Written before its stored end: the stored bytes are stale, not just short.
    if (before !== undefined && files[path] && before < files[path].size) rewritten[path] = true;
    schedule(DELAY_MS);
  }

  function schedule(ms) {
    if (!state.usable || timer !== null) return;
    timer = setTimeout(function () {
      timer = null;
      flush();
    }, ms);
  }

  function readRange(path, from, to) {
    var out = new Uint8Array(to - from);
    var stream = FS.open(path, "r");
    try {
      FS.read(stream, out, 0, out.length, from);
    } finally {
      FS.close(stream);
    }
    return out;
  }

  function flush() {
    if (!state.usable || !db) return;
    if (state.flushing) {
      state.again = true;
      return;
    }
    var paths = Object.keys(dirty);
    if (!paths.length && !orphans.length) return;
    var t;
    try {
      t = db.transaction(["files", "chunks"], "readwrite");
    } catch (e) {
      problem(isFull(e) ? "full" : "refused", e);
      return;
    }
    var fileStore = t.objectStore("files"), chunkStore = t.objectStore("chunks");
    // The map of stored files is updated as the transaction is made: the
    // next write-back builds on it, and IndexedDB runs the transactions in
    // the order they were made. A failed one stops saving for the session.
    var bytes = 0, gone = orphans.slice();
    paths.forEach(function (path) {
      var found = FS.analyzePath(path), was = files[path];
      if (!found.exists || FS.isDir(found.object.mode)) {
        fileStore.delete(path);  // also the old name of a renamed file
        if (was) gone.push(was.id);
        delete files[path];
        return;
      }
      var size = found.object.usedBytes !== undefined ? found.object.usedBytes : FS.stat(path).size;
      var now;
      if (was && !rewritten[path] && size >= was.size) {
        now = { id: was.id, size: size, chunks: was.chunks };
        if (size > was.size) {
          var added = readRange(path, was.size, size);
          chunkStore.put(added, [was.id, was.chunks]);
          now.chunks++;
          bytes += added.length;
        }
      } else {
        now = { id: nextId++, size: size, chunks: 1 };
        var whole = readRange(path, 0, size);
        chunkStore.put(whole, [now.id, 0]);
        bytes += whole.length;
        if (was) gone.push(was.id);
      }
      fileStore.put(now, path);  // also the new name of a renamed file
      files[path] = now;
    });
    gone.forEach(function (id) { chunkStore.delete(IDBKeyRange.bound([id, 0], [id, Infinity])); });
    dirty = {};
    rewritten = {};
    orphans = [];
    state.flushing = true;
    var slow = setTimeout(function () {
      state.kind = "slow";
      if (Module.onStorageProblem) Module.onStorageProblem("slow", "IndexedDB is slow to write");
    }, SLOW_MS);
    function finished() {
      clearTimeout(slow);
      state.flushing = false;
    }
    t.oncomplete = function () {
      finished();
      state.flushes++;
      state.bytesWritten += bytes;
      if (state.kind === "slow") {
        state.kind = "";
        if (Module.onStorageBack) Module.onStorageBack();
      }
      if (state.again || Object.keys(dirty).length) {
        state.again = false;
        flush();
      }
    };
    t.onabort = t.onerror = function (e) {
      if (!state.flushing) return;
      finished();
      var err = t.error || (e && e.target && e.target.error) || new Error("IndexedDB did not finish a write");
      problem(isFull(err) ? "full" : "refused", err);
    };
  }
  // For the page and its tests: write back now (a hidden page may not come back).
  state.flushNow = function () {
    if (timer !== null) {
      clearTimeout(timer);
      timer = null;
    }
    flush();
  };
  document.addEventListener("visibilitychange", function () { if (document.hidden) state.flushNow(); });
  window.addEventListener("pagehide", function () { state.flushNow(); });

  // Every way a file in the folder changes goes through one of these.
  function watch() {
    var write = FS.write, rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir, truncate = FS.truncate,
      ftruncate = FS.ftruncate;
    FS.write = function (stream, buffer, offset, length, position) {
      var at = typeof position === "number" ? position : stream && stream.position;
      var n = write.apply(this, arguments);
      changed(stream && stream.path, (stream && stream.flags & 1024) ? undefined : at);
      return n;
    };
    FS.rename = function (from, to) {
      rename.apply(this, arguments);
      if (!inFolder(from) && !inFolder(to)) return;
      // The stored bytes go with the name; the old name is gone.
      if (files[to]) orphans.push(files[to].id);
      if (files[from]) {
        files[to] = files[from];
        delete files[from];
        if (rewritten[from]) rewritten[to] = true;
      } else {
        delete files[to];
      }
      delete rewritten[from];
      // Both names' records change in the next write-back.
      dirty[from] = true;
      dirty[to] = true;
      schedule(DELAY_MS);
    };
    FS.unlink = function (path) {
      unlink.apply(this, arguments);
      changed(path);
    };
    FS.rmdir = function (path) {
      rmdir.apply(this, arguments);
      changed(path);
    };
    FS.truncate = function (path, len) {
      truncate.apply(this, arguments);
      var p = typeof path === "string" ? path : FS.getPath(path);
      changed(p, len || 0);
    };
    FS.ftruncate = function (fd, len) {
      ftruncate.apply(this, arguments);
      var stream = FS.getStream(fd);
      changed(stream && stream.path, len || 0);
    };
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(FOLDER);
    if (typeof indexedDB === "undefined" || !indexedDB) {
      problem("unavailable", new Error("this browser has no IndexedDB"));
      return;
    }
    addRunDependency("data-folder");
    var done = false;
    function loaded(err) {
      if (done) return;
      done = true;
      if (err) {
        db = null;
        problem(isFull(err) ? "full" : "unavailable", err);
      } else {
        watch();
        if (Object.keys(dirty).length || orphans.length) schedule(0);
      }
      removeRunDependency("data-folder");
    }
    setTimeout(function () {
      if (!done) loaded(new Error("IndexedDB did not answer"));
    }, LOAD_TIMEOUT_MS);
    try {
      open().then(load).then(carryOver).then(function () { loaded(); }, loaded);
    } catch (e) {
      loaded(e);
    }
  });
})();

// The page around the game: the canvas's size and shape (safe area, address
// bar, rotation), the "turn your phone" prompt, touch without scrolling or
// zooming, the name field's text input, the screen kept awake in a match,
// sound after the first tap, the loading bar, the storage message, the
// service worker, the Module settings the game's script reads, and the
// outside services' page side: the settings of config.json, analytics'
// requests (page_library.js), reminders through the service worker, the
// persistent-storage question and the listing's link.
(function () {
  "use strict";
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var bar = loading.querySelector(".bar div");
  var phase = loading.querySelector(".phase");
  var storage = document.getElementById("storage");
  var failure = document.getElementById("failure");
  var safe = document.getElementById("safe");
  var turn = document.getElementById("turn");
  var nameInput = document.getElementById("name");
  var listing = document.getElementById("listing");
  var PORTRAIT = 9 / 16;  // the widest shape the game is laid out for
  // The game's files as packed (platform/web/pack_site.py): bytes raw and compressed.
  var SIZES = @GAME_SIZES@;

  var started = performance.now();
  var timings = {};

  // ---- the view -----------------------------------------------------------
  // A phone held upright gets the whole screen inside its safe area; a wider
  // screen (a desktop window) a centred portrait band with black bars beside
  // it. A phone on its side (a touch screen wider than tall) gets the same
  // band under a prompt to turn it, and the game waits.
  function insets() {
    var s = getComputedStyle(safe);
    return { top: parseFloat(s.paddingTop) || 0, right: parseFloat(s.paddingRight) || 0,
      bottom: parseFloat(s.paddingBottom) || 0, left: parseFloat(s.paddingLeft) || 0 };
  }
  function viewSize() {
    // The visual viewport is what a phone shows (address bar, pinch); the
    // layout viewport is the fallback.
    var v = window.visualViewport;
    return v ? { w: Math.round(v.width), h: Math.round(v.height) } : { w: window.innerWidth, h: window.innerHeight };
  }
  var touchScreen = (navigator.maxTouchPoints || 0) > 0 || (window.matchMedia && matchMedia("(pointer: coarse)").matches);
  var typing = false;  // the name input has the keyboard up
  var lastFit = null;
  function fit() {
    var size = viewSize();
    var w = size.w, h = size.h;
    // The keyboard over the page shrinks the visual viewport: the game stays
    // put under it rather than squeezing into what is left.
    if (typing && lastFit && w === lastFit.w && h < lastFit.h) h = lastFit.h;
    var inset = insets();
    var aw = Math.max(1, w - inset.left - inset.right), ah = Math.max(1, h - inset.top - inset.bottom);
    var width = aw <= ah ? aw : Math.min(aw, Math.round(ah * PORTRAIT));
    canvas.style.width = width + "px";
    canvas.style.height = ah + "px";
    canvas.style.left = Math.round(inset.left + (aw - width) / 2) + "px";
    canvas.style.top = Math.round(inset.top) + "px";
    lastFit = { w: w, h: h };
    setTurned(touchScreen && w > h);
    placeName();
    // SDL follows the canvas's CSS size on the window's resize event; a
    // visual viewport change alone (an address bar) may not send one.
    if (timings.firstFrame && !fit.resending) {
      fit.resending = true;
      window.dispatchEvent(new Event("resize"));
      fit.resending = false;
    }
  }
  var turned = false;
  function setTurned(on) {
    turned = on;
    turn.style.display = on ? "flex" : "none";
    if (Module._ba_web_set_turned) Module._ba_web_set_turned(on ? 1 : 0);
  }
  window.addEventListener("resize", function () { if (!fit.resending) fit(); });
  window.addEventListener("orientationchange", fit);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", fit);
  // The safe area can change with no resize (a notch's inset as the system
  // bars come and go): #safe's padding is the insets, so its size follows them.
  if (window.ResizeObserver) new ResizeObserver(function () { fit(); }).observe(safe, { box: "border-box" });
  // Nothing ever scrolls the page (a focused input would): back to the top.
  window.addEventListener("scroll", function () { if (window.scrollX || window.scrollY) window.scrollTo(0, 0); });

  // ---- fingers ------------------------------------------------------------
  // Fingers play the game: no page scroll, pull-to-refresh, pinch zoom,
  // double-tap zoom, text selection or long-press menu, except in the name
  // input, which takes text as any input does.
  function stop(e) {
    if (e.target === nameInput && e.type !== "touchmove") return;
    if (e.cancelable) e.preventDefault();
  }
  ["touchmove", "gesturestart", "gesturechange", "dblclick", "contextmenu", "selectstart"].forEach(function (type) {
    document.addEventListener(type, stop, { passive: false });
  });

  // ---- the name field -----------------------------------------------------
  // The game says where its name field is (canvas pixels from the bottom
  // left); the input lies over it, so a tap there focuses a real input and
  // the phone's keyboard opens. What is typed goes to the game's field,
  // which keeps its own rules and messages and draws the text and caret.
  var field = null;
  function placeName() {
    if (!field || !field.width || !timings.firstFrame) {
      nameInput.style.display = "none";
      if (document.activeElement === nameInput) nameInput.blur();
      return;
    }
    var r = canvas.getBoundingClientRect();
    var sx = r.width / Math.max(1, canvas.width), sy = r.height / Math.max(1, canvas.height);
    nameInput.style.left = Math.round(r.left + field.x * sx) + "px";
    nameInput.style.top = Math.round(r.top + (canvas.height - field.y - field.height) * sy) + "px";
    nameInput.style.width = Math.round(field.width * sx) + "px";
    nameInput.style.height = Math.round(field.height * sy) + "px";
    nameInput.maxLength = field.maxUnits;
    nameInput.style.display = "block";
  }
  function sendName() {
    Module.ccall("ba_web_text_input", null, ["string"], [nameInput.value]);
  }
  nameInput.addEventListener("focus", function () {
    typing = true;
    nameInput.value = Module.UTF8ToString(Module._ba_web_text_value());
    Module._ba_web_text_focus(1);
    var end = nameInput.value.length;
    try { nameInput.setSelectionRange(end, end); } catch (e) { /* not every input type has a selection */ }
  });
  nameInput.addEventListener("blur", function () {
    typing = false;
    Module._ba_web_text_focus(0);
    fit();
  });
  nameInput.addEventListener("input", sendName);
  // Enter (the keyboard's "done") ends the edit and closes the keyboard.
  nameInput.addEventListener("keydown", function (e) {
    if (e.key === "Enter") {
      e.preventDefault();
      nameInput.blur();
    }
  });
  // Keys typed into the input are the input's: the game's own keyboard
  // handling (on the window) would type them a second time.
  ["keydown", "keypress", "keyup"].forEach(function (type) {
    nameInput.addEventListener(type, function (e) { e.stopPropagation(); });
  });

  // ---- the screen kept awake during a match --------------------------------
  var wakeLock = null, wantAwake = false;
  function keepAwake() {
    if (!wantAwake || wakeLock || document.hidden || !(navigator.wakeLock && navigator.wakeLock.request)) return;
    navigator.wakeLock.request("screen").then(function (lock) {
      wakeLock = lock;
      Module.wakeLock = "held";
      lock.addEventListener("release", function () {
        wakeLock = null;
        Module.wakeLock = "released";
      });
      if (!wantAwake) lock.release();
    }, function (err) {
      Module.wakeLock = "refused: " + (err && err.name || err);
    });
  }
  // The browser drops the lock with a hidden tab: taken again when back.
  document.addEventListener("visibilitychange", keepAwake);

  // ---- loading --------------------------------------------------------------
  // The bar counts what is downloaded of the game's code and data, weighted
  // by what each costs to fetch; then a short "starting" phase (the code
  // compiled, the saved data read, the first frame) fills the rest.
  var DOWNLOAD_SHARE = 0.9;
  var fetchedWasm = 0, fetchedData = 0, dataTotal = 0;
  function sent(name) {
    var s = SIZES[name] || {};
    return s.br || s.gz || s.raw || 1;
  }
  var shown = 0;
  function showBar(fraction, text) {
    fraction = Math.max(shown, Math.min(1, fraction));
    shown = fraction;
    bar.style.width = (100 * fraction).toFixed(1) + "%";
    if (text !== undefined) phase.textContent = text;
    if (fraction >= 1 && !timings.barFull) timings.barFull = performance.now();
  }
  function showDownload() {
    var wasm = sent("buffarena.wasm"), data = sent("buffarena.data");
    var wasmPart = Math.min(1, fetchedWasm / Math.max(1, (SIZES["buffarena.wasm"] || {}).raw || 1));
    var dataPart = dataTotal > 0 ? Math.min(1, fetchedData / dataTotal) : 0;
    showBar(DOWNLOAD_SHARE * (wasm * wasmPart + data * dataPart) / (wasm + data), "Downloading");
    if (wasmPart >= 1 && dataPart >= 1 && !timings.downloaded) timings.downloaded = performance.now();
  }
  // The game's code, fetched here so its bytes can be counted as they come
  // (decoded bytes against the raw size), and compiled while it streams in.
  function instantiateWasm(imports, done) {
    fetch("buffarena.wasm", { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) throw new Error("HTTP " + response.status);
      var body = response;
      if (response.body && window.ReadableStream) {
        var reader = response.body.getReader();
        body = new Response(new ReadableStream({
          pull: function (out) {
            return reader.read().then(function (r) {
              if (r.done) {
                out.close();
                return;
              }
              fetchedWasm += r.value.length;
              showDownload();
              out.enqueue(r.value);
            });
          }
        }), { headers: { "Content-Type": "application/wasm" } });
      }
      if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(body, imports);
      return body.arrayBuffer().then(function (bytes) {
        fetchedWasm = bytes.byteLength;
        showDownload();
        return WebAssembly.instantiate(bytes, imports);
      });
    }).then(function (result) {
      timings.compiled = performance.now();
      fetchedWasm = Math.max(fetchedWasm, (SIZES["buffarena.wasm"] || {}).raw || 0);
      showDownload();
      showBar(Math.max(shown, DOWNLOAD_SHARE * sent("buffarena.wasm") / (sent("buffarena.wasm") + sent("buffarena.data"))));
      done(result.instance, result.module);
    }).catch(function (err) {
      Module.onAbort("the game's code did not load (" + (err && err.message || err) + ")");
    });
    return {};
  }

  var messages = {
    unavailable: ["Saving is off", "This browser keeps no data for this page (private browsing, or storage blocked in its settings). You can play, but your profile will not be kept."],
    full: ["Saving stopped: storage full", "The browser's storage for this page is full. You can play on, but new progress will not be kept."],
    refused: ["Saving stopped", "The browser refused to store the game's data. You can play on, but new progress will not be kept."],
    failed: ["Saving stopped", "The browser refused to store the game's data. You can play on, but new progress will not be kept."],
    slow: ["Saving is slow", "The browser is slow to store the game's data; the game keeps trying and plays on."]
  };

  // The game reads its arguments from the page's address: ?timescale=N runs
  // N game frames per screen frame (for tests; never on by default); ?dev
  // turns the developer overlay on, as --dev does on the desktop; ?seed=N
  // plays the session of that seed again (the game logs each session's).
  var args = [];
  var query = new URLSearchParams(location.search);
  if (query.has("timescale")) args.push("--speed", query.get("timescale"));
  if (query.has("dev")) args.push("--dev");
  if (query.has("seed")) args.push("--seed", query.get("seed"));

  // ---- the page's settings -------------------------------------------------
  // config.json beside the page, e.g. {"analytics": "https://collector.example:4318",
  // "listing": "https://example.com/buff-arena"}; ?analytics=URL in the address
  // takes the place of its "analytics". The game checks the analytics address
  // (http:// or https:// only); the listing is checked here.
  var settings = { ready: false, values: {} };
  function webAddress(text) {
    try {
      var u = new URL(text, location.href);
      return u.protocol === "http:" || u.protocol === "https:" ? u.href : "";
    } catch (e) {
      return "";
    }
  }
  fetch("config.json", { cache: "no-cache", credentials: "same-origin" }).then(function (r) {
    return r.ok ? r.json() : {};
  }).catch(function () { return {}; }).then(function (config) {
    var values = {};
    if (config && typeof config.analytics === "string") values.analytics = config.analytics;
    if (config && typeof config.listing === "string") {
      values.listing = webAddress(config.listing);
      if (!values.listing) console.warn("config.json: \"listing\" is not an http:// or https:// address; no link");
    }
    if (query.has("analytics")) values.analytics = query.get("analytics");
    settings.values = values;
    settings.ready = true;
  });

  // ---- reminders ---------------------------------------------------------------
  // The game schedules its reminders at every start; each one due while the
  // page lives is shown through the service worker, once the player allowed
  // notifications. The permission is asked at the player's next tap after a
  // win (a browser shows its question only for a tap), once a visit, never
  // at load.
  var reminders = {};  // by the game's id: title, text, due time (ms since 1970), timer
  var LONGEST_TIMER = 2147483647;  // ms; a later reminder waits for the next start
  function notificationsAllowed() {
    return !!(window.Notification && Notification.permission === "granted" && "serviceWorker" in navigator);
  }
  function showReminder(id) {
    var r = reminders[id];
    r.timer = null;
    navigator.serviceWorker.ready.then(function (reg) {
      return reg.showNotification(r.title, { body: r.text, tag: "reminder-" + id, icon: "icon-192.png" });
    }).then(function () {
      Module.remindersShown++;
    }, function (err) {
      console.warn("Reminder not shown: " + (err && err.message || err));
    });
  }
  function armReminder(id) {
    var r = reminders[id];
    if (r.timer) clearTimeout(r.timer);
    r.timer = null;
    var wait = r.due - Date.now();
    if (!notificationsAllowed() || wait > LONGEST_TIMER) return;
    r.timer = setTimeout(function () { showReminder(id); }, Math.max(0, wait));
  }
  var askNotifications = false;
  function askOnTap() {
    if (!askNotifications) return;
    askNotifications = false;
    Module.notificationsAsked++;
    Promise.resolve(Notification.requestPermission()).then(function (answer) {
      Module.notificationPermission = answer;
      if (answer === "granted") Object.keys(reminders).forEach(armReminder);
    }, function () {});
  }
  ["touchend", "pointerup", "keydown"].forEach(function (type) {
    document.addEventListener(type, askOnTap, { passive: true });
  });

  // ---- a kept profile -------------------------------------------------------------
  // After the first match the page asks the browser to keep its storage
  // under pressure (the profile lives in IndexedDB); the answer goes to the
  // developer overlay's Info.
  function storageAnswer(kept) {
    Module.storagePersisted = kept;
    if (Module._ba_web_storage_answer) Module._ba_web_storage_answer(kept);
  }
  function keepStorage() {
    if (keepStorage.asked) return;
    keepStorage.asked = true;
    if (!(navigator.storage && navigator.storage.persist)) return storageAnswer(-1);
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (kept) { storageAnswer(kept ? 1 : 0); }, function () { storageAnswer(0); });
  }

  // ---- the listing ------------------------------------------------------------------
  // The game's review request shows a link to the listing (config.json's
  // "listing"); a tap opens it. No listing: nothing shows.
  function hideListing() { listing.style.display = "none"; }
  document.getElementById("listing-open").addEventListener("click", function () {
    hideListing();
    if (settings.values.listing) window.open(settings.values.listing, "_blank", "noopener");
  });
  document.getElementById("listing-close").addEventListener("click", hideListing);

  window.Module = {
    canvas: canvas,
    arguments: args,
    // The timings the tests print: milliseconds since navigation began.
    timings: timings,
    instantiateWasm: instantiateWasm,
    // The data file's download, as emscripten's file packager reports it.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (!m) return;
      fetchedData = Number(m[1]);
      dataTotal = Math.max(1, Number(m[2]));
      showDownload();
    },
    monitorRunDependencies: function (left) {
      if (left === 0 && timings.compiled) showBar(0.96, "Starting");
    },
    preRun: [function () {
      timings.starting = performance.now();
      showBar(0.92, "Starting");
    }],
    onRuntimeInitialized: function () {
      timings.runtimeReady = performance.now();
      showBar(0.98, "Starting");
    },
    onFirstFrame: function () {
      timings.firstFrame = performance.now();
      showBar(1, "");
      loading.style.display = "none";
      canvas.focus();
      fit();
      setTurned(turned);
      registerWorker();
    },
    onTextField: function (x, y, width, height, maxUnits) {
      field = { x: x, y: y, width: width, height: height, maxUnits: maxUnits };
      placeName();
    },
    onMatchRunning: function (running) {
      wantAwake = running;
      if (running) keepAwake();
      else if (wakeLock) wakeLock.release();
    },
    onStorageProblem: function (kind) {
      var m = messages[kind] || messages.failed;
      storage.innerHTML = "";
      var title = document.createElement("b");
      title.textContent = m[0];
      storage.appendChild(title);
      storage.appendChild(document.createTextNode(m[1] + " (tap to hide)"));
      storage.dataset.kind = kind;
      storage.style.display = "block";
    },
    onStorageBack: function () {
      if (storage.dataset.kind === "slow") storage.style.display = "none";
    },
    onAbort: function (what) {
      failure.textContent = "The game stopped: " + what + ". Reload the page to try again.";
      failure.style.display = "flex";
    },
    pageSettings: settings,
    reminders: reminders,
    remindersShown: 0,
    notificationsAsked: 0,
    onReminder: function (id, title, text, due) {
      var was = reminders[id];
      reminders[id] = { title: title, text: text, due: due, timer: was ? was.timer : null };
      armReminder(id);
    },
    onMatchEnded: function (victory) {
      keepStorage();
      if (victory && !Module.notificationsAsked && window.Notification && Notification.permission === "default")
        askNotifications = true;
    },
    onOfferListing: function () {
      if (settings.values.listing) listing.style.display = "flex";
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); }
  };
  storage.addEventListener("click", function () { storage.style.display = "none"; });
  showBar(0, "Downloading");
  fit();

  // Browsers start sound only after a tap (a touch's end or a click counts,
  // its start does not): resume the game's Web Audio then.
  function wakeSound() {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === "suspended") audio.resume();
  }
  ["touchend", "pointerup", "keydown"].forEach(function (type) {
    document.addEventListener(type, wakeSound, { passive: true });
  });
  // A hidden tab pauses the game (platform/web/web_loop.cpp); its sound too.
  document.addEventListener("visibilitychange", function () {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return;
    if (document.hidden && audio.state === "running") audio.suspend();
    else if (!document.hidden && audio.state === "suspended") audio.resume();
  });
  if (!window.WebAssembly) Module.onAbort("this browser cannot run WebAssembly");

  // Offline and installable: the service worker keeps this build. It needs a
  // secure page (https, or this machine's own address) and allowed storage.
  // Registered once the game plays: its install then finds the files the
  // page has just fetched, instead of fetching them a second time alongside.
  function registerWorker() {
    if (!("serviceWorker" in navigator && window.isSecureContext) || registerWorker.done) return;
    registerWorker.done = true;
    navigator.serviceWorker.register("sw.js").then(function (reg) {
      Module.serviceWorker = "registered";
      reg.addEventListener("updatefound", function () { Module.serviceWorker = "updating"; });
      // Registering again does not look for a newer build, and the browser's
      // own look on navigation may come late or not at all: ask the server
      // once per visit (offline, the question just fails).
      reg.update().catch(function () {});
    }).catch(function (err) {
      Module.serviceWorker = "failed: " + (err && err.name || err);
      console.warn("No offline copy: " + (err && err.message || err));
    });
  }
  timings.pageScript = performance.now() - started;
})();

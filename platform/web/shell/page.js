// The page around the game: the canvas's size and shape, touch without
// scrolling or zooming, sound after the first tap, the loading bar, the
// storage message, the service worker, and the Module settings the game's
// script reads.
(function () {
  "use strict";
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var bar = loading.querySelector(".bar div");
  var storage = document.getElementById("storage");
  var failure = document.getElementById("failure");
  var PORTRAIT = 9 / 16;  // the widest shape the game is laid out for

  // A phone held upright gets the whole screen; a wider screen (a phone on
  // its side, a desktop) a centred portrait band with black bars beside it.
  function fit() {
    var w = window.innerWidth, h = window.innerHeight;
    var width = w <= h ? w : Math.min(w, Math.round(h * PORTRAIT));
    canvas.style.width = width + "px";
    canvas.style.height = h + "px";
    canvas.style.left = Math.round((w - width) / 2) + "px";
  }
  fit();
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);

  // Fingers play the game: no page scroll, pinch zoom, double-tap zoom,
  // text selection or long-press menu anywhere on the page.
  function stop(e) {
    if (e.cancelable) e.preventDefault();
  }
  ["touchmove", "gesturestart", "gesturechange", "dblclick", "contextmenu", "selectstart"].forEach(function (type) {
    document.addEventListener(type, stop, { passive: false });
  });

  var messages = {
    unavailable: ["Saving is off", "This browser keeps no data for this page (private browsing, or storage blocked in its settings). You can play, but your profile will not be kept."],
    full: ["Saving stopped", "The browser's storage for this page is full. You can play on, but new progress will not be kept."],
    failed: ["Saving stopped", "The browser refused to store the game's data. You can play on, but new progress will not be kept."]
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

  var started = performance.now();
  window.Module = {
    canvas: canvas,
    arguments: args,
    // The timings the tests print: milliseconds since navigation began.
    timings: {},
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m) bar.style.width = Math.round(100 * Number(m[1]) / Math.max(1, Number(m[2]))) + "%";
    },
    monitorRunDependencies: function () {},
    onRuntimeInitialized: function () {
      Module.timings.runtimeReady = performance.now();
    },
    onFirstFrame: function () {
      Module.timings.firstFrame = performance.now();
      loading.style.display = "none";
      canvas.focus();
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
    onAbort: function (what) {
      failure.textContent = "The game stopped: " + what + ". Reload the page to try again.";
      failure.style.display = "flex";
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); }
  };
  storage.addEventListener("click", function () { storage.style.display = "none"; });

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
  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").then(function (reg) {
        Module.serviceWorker = "registered";
        reg.addEventListener("updatefound", function () { Module.serviceWorker = "updating"; });
      }).catch(function (err) {
        Module.serviceWorker = "failed: " + (err && err.name || err);
        console.warn("No offline copy: " + (err && err.message || err));
      });
    });
  }
  Module.timings.pageScript = performance.now() - started;
})();

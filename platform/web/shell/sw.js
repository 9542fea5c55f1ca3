// Keeps this build of the game for offline play. The build's files are
// cached when the worker installs; pages are then served from that cache,
// the network only for what it lacks. A new build comes with a new worker
// (its BUILD differs), which caches the new files and drops the old cache,
// so the next visit plays the new build.
"use strict";
var BUILD = "@BUILD@";
var FILES = @FILES@;
var CACHE = "buffarena-" + BUILD;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Checked with the server (the page fetched them a moment ago: the
    // browser's copies are taken when the server says they did not change).
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: "no-cache" }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf("buffarena-") === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page's address may carry a query (?timescale=...): same file.
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});

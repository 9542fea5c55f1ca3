// Keeps this build of the game for offline play. The build's files are
// cached when the worker installs; pages are then served from that cache,
// the network only for what it lacks. A new build comes with a new worker
// (its BUILD differs), which caches the new files and drops the old cache,
// so the next visit plays the new build. The page's settings (config.json)
// come from the network first, the last copy kept for offline visits. A
// tap on a reminder brings the game's page forward.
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
    return Promise.all(keys.filter(function (k) { return k.indexOf("buffarena-") === 0 && k !== CACHE && k !== SETTINGS; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

var SETTINGS = "buffarena-settings";

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (new URL(request.url).pathname === new URL("config.json", self.registration.scope).pathname) {
    event.respondWith(caches.open(SETTINGS).then(function (cache) {
      return fetch(request).then(function (response) {
        if (response.ok) cache.put(request, response.clone());
        else if (response.status === 404) cache.delete(request);
        return response;
      }, function () {
        return cache.match(request, { ignoreSearch: true }).then(function (hit) {
          return hit || new Response("{}", { headers: { "Content-Type": "application/json" } });
        });
      });
    }));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page's address may carry a query (?timescale=...): same file.
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});

self.addEventListener("notificationclick", function (event) {
  event.notification.close();
  event.waitUntil(self.clients.matchAll({ type: "window" }).then(function (pages) {
    if (pages.length) return pages[0].focus();
    return self.clients.openWindow(self.registration.scope);
  }));
});

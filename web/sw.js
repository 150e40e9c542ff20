// Hillhaul's service worker: keeps this build's files so a second visit plays without a network.
// Scenario scripts and remote settings are never kept: they always come from the network.
"use strict";
const CACHE = "hillhaul-@BUILD@";
const FILES = ["./", "index.html", "hillhaul.js", "hillhaul.wasm", "hillhaul.data", "manifest.webmanifest",
               "icon.svg", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("hillhaul-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  const kept = name === "" ? "./" : name;
  if (kept === null || !FILES.includes(kept)) return;
  // The page's own address carries its options (?scenario=, ?args=): the page is the same file.
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(kept === "./" || kept === "index.html" ? "index.html" : request, { ignoreSearch: true })
        .then((hit) => hit || fetch(request))));
});

// The game's offline copy. Every file of one build is cached at the first load under a cache
// named after that build; the page and its files are then served from the cache, network or
// not. A new build installs beside the old one and waits: the page offers the player the update
// and only their tap lets it take over (and reload). The saves live in IndexedDB, which no cache
// change touches.
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'iaido-' + VERSION;
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  // Fresh copies from the server, never the browser's HTTP cache of an older build.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('iaido-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  if (event.data === 'version' && event.source) event.source.postMessage({version: VERSION});
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries its options (?battle, ?probe): one cached page serves them all.
  const lookup = request.mode === 'navigate' ? caches.match('./', {cacheName: CACHE, ignoreSearch: true})
                                             : caches.match(request, {cacheName: CACHE, ignoreSearch: true});
  event.respondWith(lookup.then((hit) => hit || fetch(request)));
});

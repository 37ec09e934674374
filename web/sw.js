// The game's offline copy. Every file of one build is cached under a cache named after that
// build; the page and its files are then served from the cache, network or not. A new build
// installs beside the old one and waits: the page offers the player the update and only their tap
// lets it take over (and reload). The saves live in IndexedDB, which no cache change touches.
//
// One download: the page registers the worker once the game shows, so the install finds every
// file the page loaded in the browser's HTTP cache and takes it from there. Each file's digest is
// known here; a copy that does not match (an older build's, kept by the HTTP cache) is fetched
// again from the server.
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'iaido-' + VERSION;
const FILES = @FILES@;  // [address, sha-256 in hex]

async function digestOf(response) {
  const bytes = await response.arrayBuffer();
  return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
                    (b) => b.toString(16).padStart(2, '0')).join('');
}

// The page itself was loaded under the address the player opened (options and all).
async function pageAddresses() {
  const windows = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
  return windows.map((w) => w.url).filter((u) => new URL(u).origin === self.location.origin);
}

async function fromHttpCache(address, digest, alternatives) {
  for (const a of [...alternatives, address]) {
    const response = await fetch(a, {cache: 'force-cache'});
    if (response.ok && await digestOf(response.clone()) === digest) return response;
  }
  return null;
}

async function keep(cache, [address, digest]) {
  const alternatives = address === './' ? await pageAddresses() : [];
  let response = await fromHttpCache(address, digest, alternatives);
  if (!response) {
    response = await fetch(address, {cache: 'reload'});
    if (!response.ok) throw new Error(address + ': ' + response.status);
    if (await digestOf(response.clone()) !== digest) throw new Error(address + ': not the file of this build');
  }
  await cache.put(address, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(FILES.map((f) => keep(cache, f)))));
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

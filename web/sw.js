// Keeps the whole game in the browser's cache so it starts with no network. Every build has
// a cache of its own, named by the hash of what it ships; the browser fetches this script on
// each start, finds it changed after an update, and the new build's worker fills its cache
// beside the old one. It takes over once no page runs the old build (offline.js asks for
// that at the next start), and the old cache is then deleted.
const BUILD = '@BUILD@';
const FILES = [/*@FILES@*/];
const CACHE = 'velloran-' + BUILD;

self.addEventListener('install', (event) => {
  // Straight from the server: an HTTP cache must not hand an old file to a new build.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('velloran-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') {
    self.skipWaiting();
  }
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  // The site's root is the game's page, whatever its query (a start from the home screen
  // may add one); every other file as it is named.
  const url = new URL(request.url);
  const page = request.mode === 'navigate' && url.pathname.endsWith('/');
  const key = page ? new URL('index.html', url).href : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, {ignoreSearch: request.mode === 'navigate'}))
    .then((cached) => cached || fetch(request)));
});

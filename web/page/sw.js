// Keeps the page's own files so that, once loaded, the game plays without the
// network. The build writes the list of files and a version that changes with
// any of them: a new version replaces the old files at once.
const version = '@VERSION@';
const files = ['@FILES@'];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(version).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== version).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// What the list leaves out (the teacher's view) is kept once it has been
// fetched, so that it too works offline after a first visit.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(version).then((cache) => cache.match(event.request, { ignoreSearch: true })
      .then((kept) => kept ?? fetch(event.request).then((response) => {
        if (response.ok && new URL(event.request.url).origin === location.origin)
          cache.put(event.request, response.clone()).catch(() => {});
        return response;
      }))));
});

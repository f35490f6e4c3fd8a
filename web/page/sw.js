// Keeps the page's files so that, once loaded, the game plays without the
// network. The build writes the version, which changes with any file of the
// page (a new version replaces the old files at once), and the files that a
// first visit loads, each with the start of its SHA-256: those are kept at
// install, from the browser's own cache where the page has just loaded them,
// so that the server sends nothing twice. Any other file of the page (the
// install icons, the fonts' rarer characters) is kept once something asks
// for it.
const version = '@VERSION@';
const files = { '@FILES@': '' };

// The start of a body's SHA-256, in hex.
async function digest(response) {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
  return Array.from(hash.slice(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

// A file of this version: as the browser's cache has it when that copy is
// this version's, otherwise from the server.
async function keep(cache, name, wanted) {
  for (const mode of ['force-cache', 'no-cache']) {
    const response = await fetch(name, { cache: mode });
    if (response.ok && await digest(response.clone()) === wanted) return cache.put(name, response);
  }
  throw new Error(`${name} is not the page's version ${version}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(version)
    .then((cache) => Promise.all(Object.entries(files).map(([name, wanted]) => keep(cache, name, wanted))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== version).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// What is kept, or else the server's answer, kept too when it is a file of
// the page (the teacher's view and the set reader among them, once fetched).
async function answer(request) {
  const cache = await caches.open(version);
  const kept = await cache.match(request, { ignoreSearch: true });
  if (kept) return kept;
  const response = await fetch(request);
  if (response.status === 200 && response.type === 'basic')
    await cache.put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== self.location.origin)
    return;
  event.respondWith(answer(event.request));
});

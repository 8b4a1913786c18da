// Keeps one build of the game for playing offline. The build's files and their SHA-256 hashes are
// written into this file by web/seal.mjs, and its version is a hash of those: a new build is a new
// service worker. Installing fetches every file of the build and checks each against its hash, so a
// cache never holds files of two builds (a server that is being updated mid-install fails the
// install, and the build already kept stays). The new build takes over only when a page of the game,
// open alone, has finished loading and asks for it (or when no page is open); the old build's cache
// goes then, and the next visit loads the new one.
const build = /* BUILD */ {version: 'unsealed', files: {}};
const cacheName = 'ringroll-' + build.version;
const prefix = 'ringroll-';

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(name, hash) {
  const response = await fetch(new Request(name, {cache: 'no-cache'}));
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const body = await response.clone().arrayBuffer();
  const got = hex(await crypto.subtle.digest('SHA-256', body));
  if (got !== hash) throw new Error(`${name} is not the file of build ${build.version}`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(
        Object.entries(build.files).map(async ([name, hash]) => [name, await fetchChecked(name, hash)]));
    const cache = await caches.open(cacheName);
    await Promise.all(responses.map(([name, response]) => cache.put(name, response)));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(prefix) && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

// A page that has loaded all it needs asks the new build to take over. Only a page open alone may:
// another tab of the game could be halfway through loading the old build, whose cache goes at the
// takeover. With more open, the new build waits until they are closed, as service workers do.
async function takeOverFor(page) {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  if (pages.length === 1 && pages[0].id === page.id) await self.skipWaiting();
}

self.addEventListener('message', (event) => {
  if (event.data === 'version') event.ports[0]?.postMessage(build.version);
  else if (event.data === 'take-over' && event.source) event.waitUntil(takeOverFor(event.source));
});

// The build's own files come from its cache; a navigation to the game's page with any query string
// is its index.html. Everything else goes to the network.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (event.request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname))
    return;
  let name = url.pathname.slice(scope.pathname.length);
  if (event.request.mode === 'navigate' && name === '') name = 'index.html';
  if (!(name in build.files)) return;
  // A file missing from the cache (the browser may evict it) is fetched again only if it is still
  // this build's: a page of one build never gets a file of another.
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    return (await cache.match(name)) ?? fetchChecked(name, build.files[name]);
  })());
});

// The page's service worker: keeps every file of one build of the page (the page, its
// scripts, the engine's WebAssembly, the demo's data, the fonts, the synthesizer and its
// soundfont) in a cache named after that build, so that after one visit the page starts and
// plays without the network. The build writes the version and the file list in below
// (pack/finish_page.mjs); each file is fetched with its hash as the request's integrity, so
// the cache holds this build's bytes or the installation fails and the version before stays.
// A new build fills a new cache in full when it installs and deletes the older ones only
// when it takes over (once no tab of the older build is open), so a page never mixes
// files of two builds. The player's game and slots live in IndexedDB, which this worker
// never touches.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const PREFIX = 'tamrik-page-';
const CACHE = PREFIX + VERSION;
// The page itself, whatever its query (?test, ?game=own) or its name.
const PAGE = new URL('./', self.location).href;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // A copy in the browser's HTTP cache is checked with the server first (a 304 costs no body).
    await cache.addAll(FILES.map(([file, integrity]) =>
      new Request(new URL(file, self.location).href, { cache: 'no-cache', integrity })));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    // The page of the first visit is served from here too from now on (the soundfont it loads
    // when MIDI first plays, for one).
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const key = request.mode === 'navigate' ? PAGE : request;
    const hit = await cache.match(key, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});

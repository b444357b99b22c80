// Keeps every file of the page for offline play after the first visit. The cache is named after
// the build (@BUILD@ is a digest of the page's files), so a new build installs a fresh cache and
// the old one is dropped once the new worker takes over; the game's own database upgrade then
// runs on its next start as on the desktop.
const CACHE = "zorvel-@BUILD@";
// Only the page's shell at install: the WASM and the data, which the page fetches on its first
// visit before any worker controls it, are put into this cache by the page itself, so a first
// visit fetches nothing twice.
const FIRST = ["./", "index.html", "page.js", "site.json", "zorvel.js", "manifest.webmanifest"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FIRST)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("zorvel-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// Cache first; what is not kept yet (a bucket, a pack's photographs) is fetched and kept.
self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(req, { ignoreSearch: true }).then((hit) => hit || fetch(req).then((res) => {
        if (res.ok) cache.put(req, res.clone());
        return res;
      }))));
});

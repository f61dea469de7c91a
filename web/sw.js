// The page's service worker: a second visit, and a visit without a network, start
// from the cache. The site's files are kept under a name that changes with every
// build (scripts/web.sh writes it below), so a new build replaces the old files
// at once; requests outside the site (a score board's API) are never kept.
'use strict';
const VERSION = 'zk-site-@VERSION@';
const CORE = ['./', 'index.html', 'zk.js', 'pictures.js', 'zelka-kalden.js', 'zelka-kalden.wasm', 'zelka-kalden.data',
  'manifest.webmanifest', 'icon.png', 'pictures/list.json', 'snd/sounds.json', '@EARLY@'];
const scope = new URL(self.registration.scope);

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(VERSION).then((c) => c.addAll(CORE.filter((u) => u && !u.startsWith('@')))).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('zk-site-') && n !== VERSION).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});
self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The page with its query (?replay=...) is the same page.
  const key = url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html'
    ? new Request(scope.href) : new Request(url.origin + url.pathname);
  e.respondWith(caches.open(VERSION).then(async (c) => {
    const kept = await c.match(key);
    if (kept) return kept;
    const r = await fetch(e.request);
    // Tunes and stage pictures are kept once fetched, for the next (or offline) visit.
    if (r.ok && r.status === 200) c.put(key, r.clone()).catch(() => {});
    return r;
  }));
});

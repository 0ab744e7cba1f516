// SPDX-License-Identifier: MIT
// The page's service worker: every file of the page kept by its content
// hash (pageFiles, which the build writes in front of this file), so that a
// second visit works with the network gone, and a new build (a new list)
// fetches only the files that changed and drops the old ones. Nothing else
// is kept: event scripts, homes and links go to the network as ever.
'use strict';

const cacheName = 'zrn-page';
const scope = new URL(self.registration.scope);
const keyOf = (file) => new URL(`${file}?sha256=${pageFiles[file]}`, scope).href;

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    for (const file of Object.keys(pageFiles)) {
      const key = keyOf(file);
      if (await cache.match(key)) continue;  // the same bytes as in the build before
      const response = await fetch(new URL(file, scope), { cache: 'no-cache' });
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
      const body = await response.arrayBuffer();
      // A file of another build (the server midway through an update) is not kept.
      if (hex(await crypto.subtle.digest('SHA-256', body)) !== pageFiles[file])
        throw new Error(`${file}: not the file this build lists`);
      await cache.put(key, new Response(body, { headers: response.headers }));
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    const wanted = new Set(Object.keys(pageFiles).map(keyOf));
    for (const request of await cache.keys()) if (!wanted.has(request.url)) await cache.delete(request);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let file = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  if (file === '') file = 'index.html';
  if (!Object.prototype.hasOwnProperty.call(pageFiles, file)) return;
  event.respondWith(caches.open(cacheName).then((cache) => cache.match(keyOf(file)))
    .then((kept) => kept || fetch(event.request)));
});

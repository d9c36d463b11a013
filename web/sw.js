// The page's service worker: keeps every file of one build, so that after one visit the page
// opens and draws with the network off, and answers from them first. A new build is a new
// worker with a cache of its own; it waits until the page, told a new version is ready, asks
// it to take over, and then drops the older caches.
'use strict';

// Written by scripts/web: the build's version, from its files' contents, its files, and those
// kept only once the page first asks for them (the school faces' pieces).
const build = {version: '', files: [], later: []};
const name = 'masuwaku-' + build.version;

self.addEventListener('install', (event) => {
    // Each checked with the server past the browser's HTTP cache, so that the new build's
    // files are the new ones, and those the page has just fetched not fetched again.
    event.waitUntil(caches.open(name).then((cache) =>
        cache.addAll(build.files.map((f) => new Request(f, {cache: 'no-cache'})))));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys().then((keys) => Promise.all(
        keys.filter((k) => k.startsWith('masuwaku-') && k !== name).map((k) => caches.delete(k)))));
});

self.addEventListener('message', (event) => {
    if (event.data === 'update') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
    // The page opened with a link's query, or by its folder's address, is the kept page.
    const page = request.mode === 'navigate';
    event.respondWith(caches.open(name).then(async (cache) => {
        const kept = await cache.match(request, {ignoreSearch: page}) ||
            (page && new URL(request.url).pathname.endsWith('/') ? await cache.match('index.html') : undefined);
        if (kept) return kept;
        const answer = await fetch(request);
        // A school face's piece, fetched the first time a sheet is written in it, is kept with
        // the build, so that the face works offline from then on.
        if (answer.ok && build.later.some((f) => new URL(f, self.registration.scope).href === request.url)) {
            await cache.put(request, answer.clone());
        }
        return answer;
    }));
});

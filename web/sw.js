// The page's service worker: the site kept in the browser, so that the
// page opens with no network after one visit.  The build (web/site.cmake)
// writes the build's name and files in place of the @ names.
//
// Every file of the build is kept when the worker is installed.  index.html
// is fetched from the network first, and kept anew each time: a visit with
// the network takes the build the server has.  The other files carry their
// content's hash in their names, so a kept one is never stale: they come
// from the store, else from the network (and are kept).  A new worker (a
// new build) takes over at once, drops the stores of the builds before and
// tells the open pages its build; a page of another build says that a new
// one is there (index.html).
'use strict';
var KORVEX = {"build": "@KORVEX_BUILD@", "files": [@KORVEX_FILES@]};
var STORE = 'korvex-' + KORVEX.build;
// The page itself, as the store keeps it: the folder's address.
var PAGE = new URL('./', self.registration.scope).href;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(STORE).then(function (store) {
    return store.addAll(['./'].concat(KORVEX.files).map(function (name) {
      return new Request(name, {cache: 'reload'});
    }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('korvex-') === 0 && name !== STORE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }).then(function () {
    return self.clients.matchAll({type: 'window', includeUncontrolled: true});
  }).then(function (pages) {
    pages.forEach(function (page) {
      page.postMessage({korvexBuild: KORVEX.build});
    });
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (request.mode === 'navigate' || url.href === PAGE || url.href === PAGE + 'index.html') {
    event.respondWith(fetch(request).then(function (response) {
      if (response.ok) {
        var copy = response.clone();
        caches.open(STORE).then(function (store) {
          return store.put(PAGE, copy);
        });
      }
      return response;
    }).catch(function () {
      return caches.match(PAGE, {cacheName: STORE}).then(function (kept) {
        return kept || Response.error();
      });
    }));
    return;
  }
  event.respondWith(caches.match(request, {cacheName: STORE}).then(function (kept) {
    return kept || fetch(request).then(function (response) {
      if (response.ok && url.pathname.indexOf('/korvex.') >= 0) {
        var copy = response.clone();
        caches.open(STORE).then(function (store) {
          return store.put(request, copy);
        });
      }
      return response;
    });
  }));
});

// The page's side of the course link: a SCORM 1.2 run-time ("API") in a
// window above the page's own (the course's player shows the page in a
// frame of its window), or above the window that opened it (a player that
// opens the page in a new window).  Found as the standard search does: up
// through the parents, then from the opener.  A window of another origin
// cannot be read: the search there ends with nothing.

mergeInto(LibraryManager.library, {
  $KXCourse: {
    api: null,
    // The run-time in `win` or a window above it; null when none, or when
    // one on the way is of another origin.
    search: function(win) {
      for (var depth = 0; win && depth < 64; ++depth) {
        try {
          if (win.API && typeof win.API.LMSInitialize === 'function') return win.API;
          if (!win.parent || win.parent === win) return null;
          win = win.parent;
        } catch (e) {
          return null;  // another origin
        }
      }
      return null;
    },
    find: function() {
      var api = KXCourse.search(window);
      if (!api) {
        try {
          if (window.opener) api = KXCourse.search(window.opener);
          if (!api && window.top.opener) api = KXCourse.search(window.top.opener);
        } catch (e) {
          api = null;
        }
      }
      return api;
    },
    // A call's answer as a string: run-times give strings, some booleans.
    call: function(name, args) {
      try {
        var answer = KXCourse.api[name].apply(KXCourse.api, args);
        return answer === undefined || answer === null ? '' : String(answer);
      } catch (e) {
        console.error(e);
        return 'false';
      }
    }
  },

  // 1 when a run-time was found; the page then tells the program when it
  // is left (kx_course_leaving), once.
  kx_course_find__deps: ['$KXCourse'],
  kx_course_find: function() {
    KXCourse.api = KXCourse.find();
    if (!KXCourse.api) return 0;
    var left = false;
    window.addEventListener('pagehide', function() {
      if (left) return;
      left = true;
      Module['_kx_course_leaving']();
    });
    return 1;
  },

  // One of the run-time's calls ("LMSSetValue" and its two arguments; an
  // empty string for those it takes one of), its answer in memory the
  // caller frees.
  kx_course_call__deps: ['$KXCourse'],
  kx_course_call: function(namePtr, argc, aPtr, bPtr) {
    var args = [];
    if (argc > 0) args.push(UTF8ToString(aPtr));
    if (argc > 1) args.push(UTF8ToString(bPtr));
    return allocateUTF8(KXCourse.call(UTF8ToString(namePtr), args));
  }
});

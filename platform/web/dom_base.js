// The page's side of the component layer: the elements the controls are
// drawn as, and the user's actions on them sent back to their peers.
//
// Every element made here has a number; C++ keeps the same number in its
// peer and hears of the user through kx_event(number, kind, a, b).  A
// control's element is placed absolutely in its parent's element, in CSS
// pixels, which are the layout's pixels.
//
// This file is what the others build on: KX, the elements by number, the
// events' kinds, placing and fitting, a window moved by its title bar and
// a long press.  Beside it, each passed to emcc as a library of its own:
// dom_controls.js (the controls' elements and their properties),
// dom_boxes.js (a form shown as a dialog, the message box), dom_canvas.js
// (the OpenGL panel's canvas and its WebGL context), dom_menu.js (the
// popup menu), dom_frames.js (frames, PNG, the clipboard) and
// dom_picture.js (the picture window).

mergeInto(LibraryManager.library, {
  $KX__deps: ['$Browser'],
  $KX: {
    elements: [null],
    // What the user did, as kx_event's kinds; the same numbers as in
    // platform/web/dom.h.
    EDITED: 1, STEP: 2, FOCUS_LEFT: 3, MOVED: 4, TOGGLED: 5, CLICKED: 6,
    CLOSE: 7, KEY: 8, MOUSE_DOWN: 9, MOUSE_MOVE: 10, MOUSE_UP: 11,
    MENU_ITEM: 12, RESIZED: 13, BOX_CLOSED: 14, MENU_REQUEST: 15,
    CONTEXT_LOST: 16, CONTEXT_RESTORED: 17, PICTURE_TICK: 20,
    // How long a finger or a pen is held still for the view's menu.
    LONG_PRESS_MS: 600,

    send: function(id, kind, a, b) {
      Module['_kx_event'](id, kind, a || 0, b || 0);
    },
    // A pointer's place in an element, in layout pixels, whatever scale
    // the page draws the window at.
    place: function(el, e) {
      var r = el.getBoundingClientRect();
      var sx = r.width ? el.offsetWidth / r.width : 1;
      var sy = r.height ? el.offsetHeight / r.height : 1;
      return [(e.clientX - r.left) * sx, (e.clientY - r.top) * sy];
    },
    css: function(colour) {
      // 0xRRGGBB
      return '#' + ('000000' + (colour >>> 0).toString(16)).slice(-6);
    },
    // The window at 1:1 where the page is wide and high enough, else
    // scaled down whole to fit; centred in the page either way.
    fit: function() {
      var form = document.querySelector('#korvex > .kx-form');
      if (!form) return;
      var host = document.getElementById('korvex');
      // Its size as laid out, shown or not yet.
      var w = parseFloat(form.style.width) || 0, h = parseFloat(form.style.height) || 0;
      var room = document.documentElement;
      var scale = Math.min(1, room.clientWidth / w, room.clientHeight / h);
      form.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
      host.style.width = Math.floor(w * scale) + 'px';
      host.style.height = Math.floor(h * scale) + 'px';
      Array.prototype.forEach.call(host.querySelectorAll(':scope > .kx-dialog'), function(win) {
        if (win.style.display !== 'none') KX.fitDialog(win);
      });
      if (!KX.fitting) {
        KX.fitting = true;
        window.addEventListener('resize', KX.fit);
      }
    },
    // A window of the program's own dragged by its title bar (a press on
    // its close button aside), with the left button, a finger or a pen.
    moveByBar: function(win, bar, close) {
      bar.addEventListener('pointerdown', function(e) {
        if (e.target === close || e.button !== 0) return;
        var startX = e.clientX - win.offsetLeft, startY = e.clientY - win.offsetTop;
        bar.setPointerCapture(e.pointerId);
        var move = function(m) {
          win.style.left = (m.clientX - startX) + 'px';
          win.style.top = (m.clientY - startY) + 'px';
        };
        var stop = function() {
          bar.removeEventListener('pointermove', move);
          bar.removeEventListener('pointerup', stop);
        };
        bar.addEventListener('pointermove', move);
        bar.addEventListener('pointerup', stop);
      });
    },
    // A dialog at 1:1 where the page is high and wide enough for it, else
    // scaled down whole, as the main window is; the scale.
    fitDialog: function(win) {
      var room = document.documentElement;
      var w = win.offsetWidth, h = win.offsetHeight;
      var scale = w && h ? Math.min(1, room.clientWidth / w, room.clientHeight / h) : 1;
      win.style.transformOrigin = '0 0';
      win.style.transform = scale < 1 ? 'scale(' + scale + ')' : '';
      return scale;
    },
    // A finger or a pen held still for LONG_PRESS_MS, moving no more than
    // 10 pixels: a long press, judged by the events' own times
    // (event.timeStamp), so that events a busy page handles late mean what
    // they meant when they happened.  fire(x, y) runs for it, at the press's
    // place: on the timer (after a frame, by which the input queued before
    // has been handled), or on the first event that happened that late.
    // Should an event from before then show the finger moved away or was
    // lifted, the menu fire opened is closed and undo(x, y, lifted) runs.
    // The places are [x, y] in the element's layout pixels.
    longPress: function(fire, undo) {
      var press = null;
      var end = function() {
        if (press) clearTimeout(press.timer);
        press = null;
      };
      var fireOnce = function() {
        if (press.fired) return;
        press.fired = true;
        clearTimeout(press.timer);
        fire(press.x, press.y);
        press.menu = document.querySelector('.kx-menu');
      };
      var revoke = function(lifted) {
        var p = press;
        end();
        if (!p.fired) return;
        if (p.menu && p.menu.isConnected) p.menu.kxClose();
        if (undo) undo(p.x, p.y, lifted);
      };
      var late = function(e) { return e.timeStamp - press.t >= KX.LONG_PRESS_MS; };
      return {
        down: function(e, p) {
          end();
          if (e.pointerType === 'mouse' || e.button !== 0) return;
          var mine = press = {x: p[0], y: p[1], t: e.timeStamp, fired: false, menu: null};
          mine.timer = setTimeout(function() {
            requestAnimationFrame(function() {
              if (press === mine) fireOnce();
            });
          }, KX.LONG_PRESS_MS);
        },
        move: function(e, p) {
          if (!press) return;
          if (late(e)) {
            // Nothing from before is still to come.
            fireOnce();
            end();
          } else if (Math.hypot(p[0] - press.x, p[1] - press.y) > 10) {
            revoke(false);
          }
        },
        up: function(e) {
          if (!press) return;
          if (late(e)) {
            fireOnce();
            end();
          } else {
            revoke(true);
          }
        },
        cancel: end,
      };
    },
    add: function(el, parent) {
      var id = KX.elements.length;
      KX.elements.push(el);
      el.dataset.kx = id;
      var host = parent ? KX.elements[parent] : document.getElementById('korvex');
      (host.kxClient || host).appendChild(el);
      return id;
    },
  },

  // The program tells the page it has started: its main window is up, or
  // (with the error's text) it could not be made.
  kx_started: function() {
    if (Module['onStarted']) Module['onStarted']();
  },
  kx_start_failed: function(textPtr) {
    if (Module['onStartFailed']) Module['onStartFailed'](UTF8ToString(textPtr));
  },
});

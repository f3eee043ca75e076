// The page's side of the component layer: the elements the controls are
// drawn as, and the user's actions on them sent back to their peers.
//
// Every element made here has a number; C++ keeps the same number in its
// peer and hears of the user through kx_event(number, kind, a, b).  A
// control's element is placed absolutely in its parent's element, in CSS
// pixels, which are the layout's pixels.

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
    // Makes a form's element a dialog: sets el.kxWindow, a window like the
    // picture window's, whose title bar shows the form's caption and
    // closes it; the window is shown and hidden with the form.
    dialog: function(el) {
      var win = document.createElement('div');
      win.className = 'kx-dialog';
      win.setAttribute('role', 'dialog');
      win.style.display = 'none';
      win.innerHTML = '<div class="kx-dialog-bar"><span></span>' +
          '<button type="button" class="kx-dialog-close" aria-label="Закрыть">×</button></div>';
      var bar = win.firstChild, caption = bar.firstChild, close = bar.lastChild;
      close.addEventListener('click', function() { win.style.display = 'none'; });
      KX.moveByBar(win, bar, close);
      // Tab goes round the dialog's own controls in their order, as in a
      // window of its own (the page's tab indexes are the whole page's).
      win.addEventListener('keydown', function(e) {
        if (e.key !== 'Tab' || e.ctrlKey || e.altKey) return;
        var stops = Array.prototype.filter.call(win.querySelectorAll('[tabindex]'), function(s) {
          return s.tabIndex > 0 && s.getClientRects().length > 0;
        }).sort(function(a, b) { return a.tabIndex - b.tabIndex; });
        if (!stops.length) return;
        e.preventDefault();
        var at = stops.indexOf(document.activeElement);
        var next = at < 0 ? 0 : (at + (e.shiftKey ? stops.length - 1 : 1)) % stops.length;
        stops[next].focus({preventScroll: true});
      });
      win.kxCaption = caption;
      el.kxWindow = win;
      document.getElementById('korvex').appendChild(win);
    },
    // Shows a dialog's window: the first time to the right of the main
    // window where the page has room, else at the page's left edge; on top
    // of the program's other windows.
    showDialog: function(win) {
      win.style.display = '';
      var scale = KX.fitDialog(win);
      if (!win.kxPlaced) {
        win.kxPlaced = true;
        var host = document.getElementById('korvex').getBoundingClientRect();
        var room = document.documentElement;
        var w = win.offsetWidth * scale, h = win.offsetHeight * scale;
        var fits = room.clientWidth - host.right >= w + 16;
        win.style.left = (fits ? host.width + 8 : 0) + 'px';
        // Level with the main window, but raised as far as it takes for
        // its bottom to be on the screen.
        win.style.top = Math.min(0, room.clientHeight - host.top - h) + 'px';
      }
      KX.top = (KX.top || 30) + 1;
      win.style.zIndex = KX.top;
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
    // The WebGL context's settings that are no objects, each kept as last
    // set, to be put back on a context the browser has restored.
    GL_SETTINGS: ['activeTexture', 'blendColor', 'blendEquation', 'blendEquationSeparate',
                  'blendFunc', 'blendFuncSeparate', 'clearColor', 'clearDepth', 'clearStencil',
                  'colorMask', 'cullFace', 'depthFunc', 'depthMask', 'depthRange', 'disable',
                  'enable', 'frontFace', 'hint', 'lineWidth', 'pixelStorei', 'polygonOffset',
                  'sampleCoverage', 'scissor', 'stencilFunc', 'stencilFuncSeparate',
                  'stencilMask', 'stencilMaskSeparate', 'stencilOp', 'stencilOpSeparate',
                  'viewport'],
    // Makes gl keep its settings in gl.kxSettings, the latest call of each
    // in the order they were made (a capability, a hint, a store parameter
    // and a face's stencil are settings of their own).
    keepSettings: function(gl) {
      var kept = new Map();
      KX.GL_SETTINGS.forEach(function(name) {
        var call = gl[name];
        var perFirst = /^(enable|disable|hint|pixelStorei|stencil\w+Separate)$/.test(name);
        gl[name] = function(first) {
          var key = (name === 'disable' ? 'enable' : name) + (perFirst ? ':' + first : '');
          kept.delete(key);
          kept.set(key, [call, Array.prototype.slice.call(arguments)]);
          return call.apply(gl, arguments);
        };
      });
      gl.kxSettings = kept;
    },
    // A context the browser has given back is the same object, with none
    // of its objects and all its settings at their defaults.  Emscripten's
    // GL layer and its fixed-function emulation are set up on it again as
    // when it was made: what they kept of the lost one (extensions, the
    // program's objects, the bindings they follow, the immediate mode's
    // buffers and compiled programs) is fetched again or dropped, and the
    // settings are put back.
    restoreGL: function(gl) {
      var context = gl.canvas.GLctxObject;
      context.initExtensionsDone = false;
      GL.initExtensions(context);
      // The program's own objects died with the context: their names now
      // find nothing.
      [GL.buffers, GL.programs, GL.framebuffers, GL.renderbuffers, GL.textures, GL.shaders,
       GL.vaos, GL.queries, GLEmulation.vaos].forEach(function(table) {
        if (table) table.fill(null);
      });
      GL.currProgram = 0;
      gl.currentArrayBufferBinding = 0;
      gl.currentElementArrayBufferBinding = 0;
      GLEmulation.currentVao = null;
      GLEmulation.enabledVertexAttribArrays = {};
      GL.generateTempBuffers(true, context);
      GLImmediate.rendererCache = GLImmediate.MapTreeLib.create();
      GLImmediate.currentRenderer = null;
      GLImmediate.lastRenderer = null;
      GLImmediate.lastArrayBuffer = null;
      GLImmediate.lastProgram = null;
      GLImmediate.lastStride = -1;
      GLImmediate.fixedFunctionProgram = null;
      GLImmediate.matricesModified = true;
      GLImmediate.modifiedClientAttributes = true;
      gl.kxSettings.forEach(function(setting) { setting[0].apply(gl, setting[1]); });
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

  // Makes the element of a control of the kind given; its number.
  kx_create__deps: ['$KX'],
  kx_create: function(kindPtr, parent) {
    var kind = UTF8ToString(kindPtr);
    var el;
    switch (kind) {
      case 'form':
        el = document.createElement('div');
        el.className = 'kx-form';
        el.setAttribute('role', 'application');
        // A form after the main one is a dialog of the page: in a window
        // of the program's own, with a title bar, hidden until shown.
        if (document.querySelector('#korvex > .kx-form')) KX.dialog(el);
        break;
      case 'picture':
        el = document.createElement('div');
        el.className = 'kx-picture-box';
        el.setAttribute('role', 'img');
        break;
      case 'panel':
        el = document.createElement('div');
        el.className = 'kx-panel';
        el.setAttribute('role', 'group');
        break;
      case 'label':
        el = document.createElement('div');
        el.className = 'kx-label';
        break;
      case 'edit':
        el = document.createElement('input');
        el.type = 'text';
        el.className = 'kx-edit';
        el.spellcheck = false;
        el.autocomplete = 'off';
        break;
      case 'spin': {
        el = document.createElement('div');
        el.className = 'kx-spin';
        var input = document.createElement('input');
        input.type = 'text';
        input.setAttribute('inputmode', 'numeric');
        input.setAttribute('role', 'spinbutton');
        input.spellcheck = false;
        input.autocomplete = 'off';
        el.appendChild(input);
        ['up', 'down'].forEach(function(which) {
          var b = document.createElement('button');
          b.className = 'kx-step kx-' + which;
          b.tabIndex = -1;
          b.setAttribute('aria-hidden', 'true');
          el.appendChild(b);
        });
        el.kxInput = input;
        break;
      }
      case 'trackbar':
        el = document.createElement('input');
        el.type = 'range';
        el.className = 'kx-trackbar';
        el.step = 1;
        // A new bar's range and place, as its peer has them (an input's
        // own, 0 to 100 at 50, would be read back as the bar's position).
        el.min = 0;
        el.max = 10;
        el.value = 0;
        break;
      case 'checkbox': {
        el = document.createElement('label');
        el.className = 'kx-check';
        var box = document.createElement('input');
        box.type = 'checkbox';
        var text = document.createElement('span');
        el.appendChild(box);
        el.appendChild(text);
        el.kxInput = box;
        el.kxText = text;
        break;
      }
      case 'button': {
        el = document.createElement('button');
        el.className = 'kx-button';
        el.type = 'button';
        var caption = document.createElement('span');
        el.appendChild(caption);
        el.kxText = caption;
        break;
      }
      case 'memo':
        el = document.createElement('textarea');
        el.className = 'kx-memo';
        el.spellcheck = false;
        el.wrap = 'soft';
        break;
      case 'glpanel': {
        el = document.createElement('div');
        el.className = 'kx-glpanel';
        el.setAttribute('role', 'img');
        var canvas = document.createElement('canvas');
        canvas.id = 'view';
        el.appendChild(canvas);
        el.kxCanvas = canvas;
        break;
      }
      default:
        throw new Error('no such control: ' + kind);
    }
    var id = KX.add(el, parent);
    if (el.kxWindow) el.kxWindow.appendChild(el);
    var focusTarget = el.kxInput || el;
    var send = function(k, a, b) { KX.send(id, k, a, b); };
    switch (kind) {
      case 'edit':
        el.addEventListener('input', function() { send(KX.EDITED); });
        break;
      case 'spin':
        el.kxInput.addEventListener('input', function() { send(KX.EDITED); });
        el.kxInput.addEventListener('keydown', function(e) {
          if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
            e.preventDefault();
            send(KX.STEP, e.key === 'ArrowUp' ? 1 : -1);
          }
        });
        el.kxInput.addEventListener('focusout', function(e) {
          // Only to another control of the page: not to another tab or
          // window, nor to the box's own buttons.
          if (e.relatedTarget && !el.contains(e.relatedTarget)) send(KX.FOCUS_LEFT);
        });
        Array.prototype.forEach.call(el.querySelectorAll('.kx-step'), function(b) {
          var direction = b.classList.contains('kx-up') ? 1 : -1;
          var timer = null;
          var stop = function() {
            if (timer !== null) clearTimeout(timer);
            timer = null;
          };
          var repeat = function(delay) {
            send(KX.STEP, direction);
            timer = setTimeout(function() { repeat(60); }, delay);
          };
          b.addEventListener('pointerdown', function(e) {
            if (e.button !== 0) return;
            e.preventDefault();  // the focus stays where it is
            b.setPointerCapture(e.pointerId);
            repeat(400);
          });
          b.addEventListener('pointerup', stop);
          b.addEventListener('pointercancel', stop);
          b.addEventListener('lostpointercapture', stop);
        });
        break;
      case 'trackbar':
        el.addEventListener('input', function() { send(KX.MOVED); });
        // A key that does not move the bar at its end is still a move.
        el.addEventListener('keydown', function(e) {
          var v = +el.value;
          var atEnd = ((e.key === 'ArrowRight' || e.key === 'ArrowUp' || e.key === 'PageUp' ||
                        e.key === 'End') && v === +el.max) ||
                      ((e.key === 'ArrowLeft' || e.key === 'ArrowDown' || e.key === 'PageDown' ||
                        e.key === 'Home') && v === +el.min);
          if (atEnd) send(KX.MOVED);
        });
        break;
      case 'checkbox':
        el.kxInput.addEventListener('change', function() { send(KX.TOGGLED); });
        break;
      case 'button':
        el.addEventListener('click', function() { send(KX.CLICKED); });
        break;
      case 'picture':
        // The arrow keys, with Shift or not, go to the program first.
        el.addEventListener('keydown', function(e) {
          var arrows = {ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down'};
          if (!arrows[e.key] || e.ctrlKey || e.altKey) return;
          var keyPtr = allocateUTF8((e.shiftKey ? 'Shift+' : '') + arrows[e.key]);
          var taken = Module['_kx_picture_key'](id, keyPtr);
          _free(keyPtr);
          if (taken) e.preventDefault();
        });
        el.addEventListener('pointerdown', function(e) {
          if (e.button !== 0) return;
          el.focus({preventScroll: true});
          var p = KX.place(el, e);
          send(KX.CLICKED, p[0], p[1]);
        });
        break;
      case 'form':
        el.addEventListener('keydown', function(e) {
          var parts = [];
          if (e.shiftKey) parts.push('Shift');
          if (e.ctrlKey) parts.push('Ctrl');
          if (e.altKey) parts.push('Alt');
          var key = e.key === 'ContextMenu' ? 'Menu' : e.key;
          parts.push(key);
          var name = parts.join('+');
          var keyPtr = allocateUTF8(name);
          var taken = Module['_kx_key'](id, keyPtr,
                                        document.activeElement &&
                                        document.activeElement.tagName === 'TEXTAREA' ? 1 : 0);
          _free(keyPtr);
          if (taken) {
            e.preventDefault();
            e.stopPropagation();
          }
        }, true);
        break;
      case 'glpanel': {
        var canvas = el.kxCanvas;
        var held = 0;
        var buttonOf = function(e) { return e.button === 2 ? 1 : e.button === 1 ? 2 : 0; };
        canvas.style.touchAction = 'none';  // a touch drag turns the view, never scrolls
        // A finger or a pen held still on the view for a while is a right
        // click there: the press so far ends where it began, and the
        // view's menu opens.  Should it turn out to have moved before
        // then, the menu closes and the press goes on as a drag.
        var press = KX.longPress(function(x, y) {
          held &= ~1;
          Module['_kx_mouse'](id, KX.MOUSE_UP, 0, x, y);
          Module['_kx_mouse'](id, KX.MOUSE_DOWN, 1, x, y);
          Module['_kx_mouse'](id, KX.MOUSE_UP, 1, x, y);
        }, function(x, y, lifted) {
          if (lifted) return;  // a tap: a click, which C++ has had
          held |= 1;
          Module['_kx_mouse'](id, KX.MOUSE_DOWN, 0, x, y);
        });
        canvas.addEventListener('pointerdown', function(e) {
          var p = KX.place(canvas, e);
          held |= 1 << e.button;
          canvas.setPointerCapture(e.pointerId);
          e.preventDefault();
          Module['_kx_mouse'](id, KX.MOUSE_DOWN, buttonOf(e), p[0], p[1]);
          press.down(e, p);
        });
        canvas.addEventListener('pointermove', function(e) {
          var p = KX.place(canvas, e);
          press.move(e, p);
          Module['_kx_mouse'](id, KX.MOUSE_MOVE, 0, p[0], p[1]);
        });
        var up = function(e) {
          if (e.button === 0) (e.type === 'pointerup' ? press.up : press.cancel)(e);
          if (!(held & (1 << e.button))) return;
          held &= ~(1 << e.button);
          var p = KX.place(canvas, e);
          Module['_kx_mouse'](id, KX.MOUSE_UP, buttonOf(e), p[0], p[1]);
        };
        canvas.addEventListener('pointerup', up);
        canvas.addEventListener('pointercancel', up);
        canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
        break;
      }
    }
    el.kxFocus = focusTarget;
    return id;
  },

  // The program tells the page it has started: its main window is up, or
  // (with the error's text) it could not be made.
  kx_started: function() {
    if (Module['onStarted']) Module['onStarted']();
  },
  kx_start_failed: function(textPtr) {
    if (Module['onStartFailed']) Module['onStartFailed'](UTF8ToString(textPtr));
  },

  // The decimal separator of the browser's languages, in memory the caller
  // frees: that of the first tag the browser's Intl knows; a tag it does
  // not (a browser started in the C locale gives "C") is passed over, and
  // with none left the separator is the point.
  kx_decimal_separator: function() {
    var given = navigator.languages || (navigator.language ? [navigator.language] : []);
    var tags = [];
    Array.prototype.forEach.call(given, function(tag) {
      try {
        tags = tags.concat(Intl.getCanonicalLocales(tag));
      } catch (e) {
        // not a language tag
      }
    });
    var part = tags.length ? new Intl.NumberFormat(tags).formatToParts(1.5).find(function(p) {
      return p.type === 'decimal';
    }) : null;
    return allocateUTF8(part ? part.value : '.');
  },

  kx_set_bounds__deps: ['$KX'],
  kx_set_bounds: function(id, left, top, width, height) {
    var el = KX.elements[id];
    el.style.left = left + 'px';
    el.style.top = top + 'px';
    el.style.width = width + 'px';
    el.style.height = height + 'px';
    if (el.kxCanvas) {
      var ratio = window.devicePixelRatio || 1;
      el.kxCanvas.width = Math.round(width * ratio);
      el.kxCanvas.height = Math.round(height * ratio);
      el.kxCanvas.style.width = width + 'px';
      el.kxCanvas.style.height = height + 'px';
    }
    if (el.classList.contains('kx-form')) KX.fit();
  },

  kx_set_visible__deps: ['$KX'],
  kx_set_visible: function(id, visible) {
    var el = KX.elements[id];
    el.style.display = visible ? '' : 'none';
    if (el.kxWindow) {
      if (visible) KX.showDialog(el.kxWindow);
      else el.kxWindow.style.display = 'none';
      return;
    }
    if (el.classList.contains('kx-form')) KX.fit();
  },

  kx_showing__deps: ['$KX'],
  kx_showing: function(id) {
    var el = KX.elements[id];
    return el.isConnected && el.getClientRects().length > 0 ? 1 : 0;
  },

  kx_set_focusable__deps: ['$KX'],
  kx_set_focusable: function(id, order) {
    // order: the place in the window's keyboard order from 1, or 0 for
    // none.
    var el = KX.elements[id].kxFocus;
    if (order > 0) el.tabIndex = order;
    else el.tabIndex = -1;
  },

  kx_focus__deps: ['$KX'],
  kx_focus: function(id) {
    var el = KX.elements[id].kxFocus;
    // While a box is up the focus stays in it; the control takes it when
    // the box closes.
    if (document.querySelector('.kx-modal')) KX.afterBox = el;
    else el.focus({preventScroll: true});
  },

  kx_focused__deps: ['$KX'],
  kx_focused: function(id) { return document.activeElement === KX.elements[id].kxFocus ? 1 : 0; },

  kx_set_title__deps: ['$KX'],
  kx_set_title: function(id, textPtr) {
    var text = UTF8ToString(textPtr);
    var el = KX.elements[id];
    if (text) el.title = text;
    else el.removeAttribute('title');
  },

  kx_set_font__deps: ['$KX'],
  kx_set_font: function(id, familyPtr, px, style, colour) {
    var el = KX.elements[id];
    el.style.fontFamily = "'" + UTF8ToString(familyPtr) + "', sans-serif";
    el.style.fontSize = px + 'px';
    el.style.fontWeight = (style & 1) ? 'bold' : 'normal';
    el.style.fontStyle = (style & 2) ? 'italic' : 'normal';
    var lines = [];
    if (style & 4) lines.push('underline');
    if (style & 8) lines.push('line-through');
    el.style.textDecoration = lines.join(' ') || 'none';
    el.style.color = KX.css(colour);
  },

  kx_set_color__deps: ['$KX'],
  kx_set_color: function(id, colour) {
    KX.elements[id].style.backgroundColor = KX.css(colour);
  },

  kx_set_name__deps: ['$KX'],
  kx_set_name: function(id, namePtr) {
    KX.elements[id].kxFocus.setAttribute('aria-label', UTF8ToString(namePtr));
  },

  kx_set_description__deps: ['$KX'],
  kx_set_description: function(id, textPtr) {
    KX.elements[id].setAttribute('aria-description', UTF8ToString(textPtr));
  },

  kx_set_text__deps: ['$KX'],
  kx_set_text: function(id, textPtr) {
    var el = KX.elements[id];
    var text = UTF8ToString(textPtr);
    if (el.kxText) el.kxText.textContent = text;
    else if (el.kxInput) el.kxInput.value = text;
    else if ('value' in el && el.tagName !== 'DIV') el.value = text;
    else el.textContent = text;
  },

  kx_set_readonly__deps: ['$KX'],
  kx_set_readonly: function(id, readOnly) {
    var el = KX.elements[id];
    (el.kxInput || el).readOnly = !!readOnly;
  },

  // A live region: the browser tells screen readers each new text.
  kx_set_live__deps: ['$KX'],
  kx_set_live: function(id, live) {
    KX.elements[id].setAttribute('aria-live', live ? 'polite' : 'off');
  },

  kx_select_all__deps: ['$KX'],
  kx_select_all: function(id) {
    var el = KX.elements[id];
    (el.kxInput || el).select();
  },

  // A picture box's SVG document; the document itself is hidden from
  // screen readers, which hear the box's name and description.
  kx_picture_box_set__deps: ['$KX'],
  kx_picture_box_set: function(id, svgPtr) {
    var el = KX.elements[id];
    el.innerHTML = UTF8ToString(svgPtr);
    var svg = el.querySelector('svg');
    if (svg) svg.setAttribute('aria-hidden', 'true');
  },

  // A text on the clipboard where the browser lets the page write there
  // (a secure page, allowed); nothing where it does not.
  kx_copy_text: function(textPtr) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return;
    navigator.clipboard.writeText(UTF8ToString(textPtr)).catch(function() {});
  },

  // The text, in memory the caller frees.
  kx_text__deps: ['$KX'],
  kx_text: function(id) {
    var el = KX.elements[id];
    var text = el.kxInput ? el.kxInput.value : ('value' in el ? el.value : el.textContent);
    return allocateUTF8(text);
  },

  // The size the text of a label takes, width * 65536 + height.
  // The size the text of a label takes in its font, width * 65536 +
  // height; measured apart, so that a label not shown yet has its size too.
  kx_text_size__deps: ['$KX'],
  kx_text_size: function(id) {
    var el = KX.elements[id];
    var probe = KX.probe;
    if (!probe) {
      probe = KX.probe = document.createElement('div');
      probe.className = 'kx-label';
      probe.setAttribute('aria-hidden', 'true');
      probe.style.cssText = 'position:absolute;left:-10000px;top:0;visibility:hidden;';
      document.body.appendChild(probe);
    }
    ['fontFamily', 'fontSize', 'fontWeight', 'fontStyle'].forEach(function(p) {
      probe.style[p] = el.style[p] || getComputedStyle(el)[p];
    });
    probe.textContent = el.textContent;
    var r = probe.getBoundingClientRect();
    return Math.ceil(r.width) * 65536 + Math.ceil(r.height);
  },

  kx_set_range__deps: ['$KX'],
  kx_set_range: function(id, min, max) {
    var el = KX.elements[id];
    el.min = min;
    el.max = max;
  },

  kx_set_ticks__deps: ['$KX'],
  kx_set_ticks: function(id, every) {
    KX.elements[id].style.setProperty('--kx-ticks', every);
  },

  kx_value__deps: ['$KX'],
  kx_value: function(id) { return +KX.elements[id].value; },

  kx_set_value__deps: ['$KX'],
  kx_set_value: function(id, v) {
    var el = KX.elements[id];
    el.value = v;
    // A spin box tells screen readers its number.
    if (el.kxInput) el.kxInput.setAttribute('aria-valuenow', v);
  },

  kx_set_spin_range__deps: ['$KX'],
  kx_set_spin_range: function(id, min, max) {
    var input = KX.elements[id].kxInput;
    input.setAttribute('aria-valuemin', min);
    input.setAttribute('aria-valuemax', max);
  },

  kx_checked__deps: ['$KX'],
  kx_checked: function(id) { return KX.elements[id].kxInput.checked ? 1 : 0; },

  kx_set_checked__deps: ['$KX'],
  kx_set_checked: function(id, v) { KX.elements[id].kxInput.checked = !!v; },

  kx_make_ok_button__deps: ['$KX'],
  kx_make_ok_button: function(id) {
    var el = KX.elements[id];
    el.classList.add('kx-ok');
    var glyph = document.createElement('span');
    glyph.className = 'kx-glyph';
    glyph.setAttribute('aria-hidden', 'true');
    el.insertBefore(glyph, el.firstChild);
  },

  kx_click__deps: ['$KX'],
  kx_click: function(id) {
    var el = KX.elements[id];
    if (!el.disabled) el.click();
  },

  kx_set_caption__deps: ['$KX'],
  kx_set_caption: function(id, textPtr) {
    var text = UTF8ToString(textPtr);
    var el = KX.elements[id];
    el.setAttribute('aria-label', text);
    if (el.kxWindow) {
      el.kxWindow.kxCaption.textContent = text;
      el.kxWindow.setAttribute('aria-label', text);
      return;
    }
    document.title = text;
  },

  // The OpenGL panel's context: WebGL, opaque, aliased, its pixels kept
  // after a frame so that they can be read back.  1 when it was made.
  // Lost (CONTEXT_LOST), it is asked back from the browser; given back, it
  // is set up again before the panel hears of it (CONTEXT_RESTORED).
  kx_make_context__deps: ['$KX', '$Browser', '$GL', '$GLEmulation', '$GLImmediate'],
  kx_make_context: function(id) {
    var canvas = KX.elements[id].kxCanvas;
    Module['canvas'] = canvas;
    var ctx = null;
    try {
      ctx = Browser.createContext(canvas, true, true, {
        alpha: false, antialias: false, depth: true, stencil: false,
        preserveDrawingBuffer: true, majorVersion: 1,
      });
    } catch (e) {
      ctx = null;
    }
    if (!ctx) return 0;
    KX.keepSettings(ctx);
    canvas.addEventListener('webglcontextlost', function(e) {
      e.preventDefault();  // the browser may restore it
      KX.send(id, KX.CONTEXT_LOST);
    });
    canvas.addEventListener('webglcontextrestored', function() {
      // Lost again already: another restore follows.
      if (ctx.isContextLost()) return;
      KX.restoreGL(ctx);
      KX.send(id, KX.CONTEXT_RESTORED);
    });
    return 1;
  },

  kx_device_size__deps: ['$KX'],
  kx_device_size: function(id) {
    var c = KX.elements[id].kxCanvas;
    return c.width * 65536 + c.height;
  },

  kx_set_cursor__deps: ['$KX'],
  kx_set_cursor: function(id, grabbing) {
    KX.elements[id].kxCanvas.style.cursor = grabbing ? 'grabbing' : '';
  },

  kx_show_box__deps: ['$KX'],
  kx_show_box: function(captionPtr, textPtr, token) {
    var caption = UTF8ToString(captionPtr), text = UTF8ToString(textPtr);
    var back = document.createElement('div');
    back.className = 'kx-modal';
    var box = document.createElement('div');
    box.className = 'kx-box';
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    box.setAttribute('aria-label', caption);
    var title = document.createElement('div');
    title.className = 'kx-box-title';
    title.textContent = caption;
    var body = document.createElement('div');
    body.className = 'kx-box-text';
    body.textContent = text;
    var ok = document.createElement('button');
    ok.type = 'button';
    ok.className = 'kx-box-ok';
    ok.textContent = 'OK';
    var before = document.activeElement;
    var close = function() {
      back.remove();
      var next = KX.afterBox || before;
      KX.afterBox = null;
      if (next && next.focus) next.focus({preventScroll: true});
      KX.send(0, KX.BOX_CLOSED, token);
    };
    ok.addEventListener('click', close);
    box.addEventListener('keydown', function(e) {
      if (e.key === 'Escape' || e.key === 'Enter') {
        e.preventDefault();
        close();
      }
      if (e.key === 'Tab') e.preventDefault();  // the focus stays in the box
    });
    box.appendChild(title);
    box.appendChild(body);
    box.appendChild(ok);
    back.appendChild(box);
    document.getElementById('korvex').appendChild(back);
    ok.focus({preventScroll: true});
  },
  // Reads the panel's frame, rows top first, into memory at `pixels`.
  kx_read_frame__deps: ['$KX'],
  kx_read_frame: function(id, pixels, width, height) {
    var gl = Module.ctx;
    var row = width * 4;
    var buffer = new Uint8Array(row * height);
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, buffer);
    for (var y = 0; y < height; ++y) {
      HEAPU8.set(buffer.subarray((height - 1 - y) * row, (height - y) * row), pixels + y * row);
    }
  },

  $KXFrame__deps: ['$KX'],
  $KXFrame: {
    // A frame in memory as a canvas of its own.
    canvas: function(pixels, width, height) {
      var c = document.createElement('canvas');
      c.width = width;
      c.height = height;
      var image = new ImageData(new Uint8ClampedArray(HEAPU8.slice(pixels, pixels + width * height * 4).buffer),
                                width, height);
      c.getContext('2d').putImageData(image, 0, 0);
      return c;
    },
    // A canvas's picture as PNG, a promise of its bytes.
    png: function(c) {
      return new Promise(function(resolve) { c.toBlob(resolve, 'image/png'); });
    },
    // A PNG, given as a promise of its bytes, on the clipboard where the
    // browser allows a page to write a picture there; nothing otherwise.
    copyPng: function(png) {
      if (!navigator.clipboard || typeof ClipboardItem === 'undefined') return;
      navigator.clipboard.write([new ClipboardItem({'image/png': png})]).catch(function() {});
    },
    // Bytes the browser downloads as the file `name`.
    download: function(blob, name) {
      var a = document.createElement('a');
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function() { URL.revokeObjectURL(a.href); }, 60000);
    },
  },

  // The frame on the clipboard, where the browser allows a page to write
  // a picture there; nothing otherwise.
  kx_copy_frame__deps: ['$KXFrame'],
  kx_copy_frame: function(pixels, width, height) {
    KXFrame.copyPng(KXFrame.png(KXFrame.canvas(pixels, width, height)));
  },

  // The frame as a PNG file the browser downloads.
  kx_save_frame__deps: ['$KXFrame'],
  kx_save_frame: function(pixels, width, height, namePtr) {
    var name = UTF8ToString(namePtr);
    KXFrame.png(KXFrame.canvas(pixels, width, height)).then(function(blob) {
      KXFrame.download(blob, name);
    });
  },

  // Opens a menu at (x, y) of a control's element (of a picture window's
  // picture).  `items`: the menu's
  // name, then one line an item ("1Caption\tF3", "0..." disabled, "-" a
  // separator).  The item picked is sent as MENU_ITEM to `token`.
  kx_menu_open__deps: ['$KX'],
  kx_menu_open: function(control, x, y, itemsPtr, token) {
    var lines = UTF8ToString(itemsPtr).split('\n');
    var old = document.querySelector('.kx-menu');
    if (old) old.kxClose();
    var host = KX.elements[control].kxPicture || KX.elements[control];
    var menu = document.createElement('div');
    menu.className = 'kx-menu';
    menu.setAttribute('role', 'menu');
    menu.setAttribute('aria-label', lines[0]);
    var before = document.activeElement;
    var entries = [];
    var index = 0;
    lines.slice(1).forEach(function(line) {
      if (!line) return;
      if (line === '-') {
        var sep = document.createElement('div');
        sep.className = 'kx-menu-separator';
        sep.setAttribute('role', 'separator');
        menu.appendChild(sep);
        return;
      }
      var parts = line.slice(1).split('\t');
      var item = document.createElement('div');
      item.className = 'kx-menu-item';
      item.setAttribute('role', 'menuitem');
      item.tabIndex = -1;
      var caption = document.createElement('span');
      caption.textContent = parts[0];
      var shortcut = document.createElement('span');
      shortcut.className = 'kx-menu-shortcut';
      shortcut.textContent = parts[1] || '';
      item.appendChild(caption);
      item.appendChild(shortcut);
      var mine = index++;
      if (line[0] !== '1') item.setAttribute('aria-disabled', 'true');
      else item.addEventListener('click', function() { pick(mine); });
      menu.appendChild(item);
      entries.push(item);
    });
    var outside = function(e) { if (!menu.contains(e.target)) close(); };
    var close = function() {
      document.removeEventListener('pointerdown', outside, true);
      menu.remove();
      if (before && before.focus) before.focus({preventScroll: true});
    };
    var pick = function(i) {
      close();
      KX.send(token, KX.MENU_ITEM, i);
    };
    menu.kxClose = close;
    menu.addEventListener('keydown', function(e) {
      var at = entries.indexOf(document.activeElement);
      if (e.key === 'Escape' || e.key === 'Tab') { e.preventDefault(); close(); }
      else if (e.key === 'ArrowDown') { e.preventDefault(); entries[(at + 1) % entries.length].focus(); }
      else if (e.key === 'ArrowUp') {
        e.preventDefault();
        entries[(at + entries.length - 1) % entries.length].focus();
      } else if (e.key === 'Enter' || e.key === ' ') {
        e.preventDefault();
        if (at >= 0) entries[at].click();
      }
      e.stopPropagation();
    });
    var r = host.getBoundingClientRect();
    var scale = host.offsetWidth ? r.width / host.offsetWidth : 1;
    var root = document.getElementById('korvex').getBoundingClientRect();
    menu.style.left = (r.left - root.left + x * scale) + 'px';
    menu.style.top = (r.top - root.top + y * scale) + 'px';
    document.getElementById('korvex').appendChild(menu);
    document.addEventListener('pointerdown', outside, true);
    if (entries.length) entries[0].focus({preventScroll: true});
    return 1;
  },
  // A window of the program's own inside the page, beside the main window:
  // a title bar (its caption, a close button; dragged, it moves the
  // window), and below it a picture.  Its number; it starts hidden.
  kx_picture_window__deps: ['$KX'],
  kx_picture_window: function(width, height) {
    var win = document.createElement('div');
    win.className = 'kx-picture-window';
    win.setAttribute('role', 'dialog');
    win.hidden = true;
    var bar = document.createElement('div');
    bar.className = 'kx-picture-bar';
    var caption = document.createElement('span');
    var close = document.createElement('button');
    close.type = 'button';
    close.className = 'kx-picture-close';
    close.setAttribute('aria-label', 'Закрыть');
    close.textContent = '×';
    bar.appendChild(caption);
    bar.appendChild(close);
    var picture = document.createElement('div');
    picture.className = 'kx-picture';
    picture.setAttribute('role', 'img');
    picture.tabIndex = 0;
    picture.style.width = width + 'px';
    picture.style.height = height + 'px';
    win.appendChild(bar);
    win.appendChild(picture);
    win.kxCaption = caption;
    win.kxPicture = picture;
    var id = KX.elements.length;
    KX.elements.push(win);
    win.dataset.kx = id;
    document.getElementById('korvex').appendChild(win);
    // A request for the menu at (x, y) of the picture, where it opens.
    var request = function(x, y) { KX.send(id, KX.MENU_REQUEST, x, y); };
    close.addEventListener('click', function() { win.hidden = true; });
    win.addEventListener('keydown', function(e) {
      if (e.key === 'Escape') {
        win.hidden = true;
        e.stopPropagation();
      } else if (e.key === 'ContextMenu' || (e.key === 'F10' && e.shiftKey)) {
        e.preventDefault();
        e.stopPropagation();
        request(picture.clientWidth / 2, picture.clientHeight / 2);
      }
    });
    picture.addEventListener('contextmenu', function(e) {
      e.preventDefault();
      var p = KX.place(picture, e);
      request(p[0], p[1]);
    });
    // A finger or a pen held still on the picture opens its menu too.
    var press = KX.longPress(request);
    picture.addEventListener('pointerdown', function(e) { press.down(e, KX.place(picture, e)); });
    picture.addEventListener('pointerup', press.up);
    picture.addEventListener('pointercancel', press.cancel);
    picture.addEventListener('pointermove', function(e) { press.move(e, KX.place(picture, e)); });
    KX.moveByBar(win, bar, close);
    // Resized by its corner, the picture is drawn again at its new size.
    new ResizeObserver(function() {
      if (!win.hidden) KX.send(id, KX.RESIZED, picture.clientWidth, picture.clientHeight);
    }).observe(picture);
    return id;
  },

  kx_picture_caption__deps: ['$KX'],
  kx_picture_caption: function(id, textPtr, namePtr) {
    var win = KX.elements[id];
    win.kxCaption.textContent = UTF8ToString(textPtr);
    win.setAttribute('aria-label', UTF8ToString(textPtr));
    win.kxPicture.setAttribute('aria-label', UTF8ToString(namePtr));
  },

  kx_picture_set__deps: ['$KX'],
  kx_picture_set: function(id, svgPtr, descriptionPtr) {
    var picture = KX.elements[id].kxPicture;
    picture.innerHTML = UTF8ToString(svgPtr);
    var svg = picture.querySelector('svg');
    if (svg) svg.setAttribute('aria-hidden', 'true');
    picture.setAttribute('aria-description', UTF8ToString(descriptionPtr));
    // The picture's texts marked data-name, listed for screen readers
    // after it (a picture's own content is not read).
    var names = KX.elements[id].kxNames;
    if (!names) {
      names = document.createElement('ul');
      names.className = 'kx-picture-names';
      picture.after(names);
      KX.elements[id].kxNames = names;
    }
    names.textContent = '';
    Array.prototype.forEach.call(picture.querySelectorAll('[data-name]'), function(t) {
      var item = document.createElement('li');
      item.textContent = t.getAttribute('data-name');
      names.appendChild(item);
    });
    names.hidden = !names.childNodes.length;
  },

  // Shows the window, the first time beside the main window where the page
  // has room for it, else over the main window's right side.
  kx_picture_show__deps: ['$KX'],
  kx_picture_show: function(id) {
    var win = KX.elements[id];
    if (!win.kxPlaced) {
      win.kxPlaced = true;
      win.hidden = false;
      var host = document.getElementById('korvex').getBoundingClientRect();
      var room = document.documentElement.clientWidth - host.right;
      var left = room >= win.offsetWidth + 16 ? host.width + 8
                                               : Math.max(0, host.width - win.offsetWidth - 8);
      win.style.left = left + 'px';
      win.style.top = '0px';
    }
    win.hidden = false;
    // The last one shown is on top.
    KX.top = (KX.top || 30) + 1;
    win.style.zIndex = KX.top;
    win.kxPicture.focus({preventScroll: true});
  },

  kx_picture_visible__deps: ['$KX'],
  kx_picture_visible: function(id) { return KX.elements[id].hidden ? 0 : 1; },

  kx_picture_size__deps: ['$KX'],
  kx_picture_size: function(id) {
    var picture = KX.elements[id].kxPicture;
    return picture.clientWidth * 65536 + picture.clientHeight;
  },

  // The row under a picture window's picture: a slider named for screen
  // readers and a button.  The slider's moves (MOVED, its value), the
  // button's clicks (CLICKED) and the keys that steer the slider, wherever
  // the focus is in the window (KEY: 1 Left, 2 Right, 3 Home, 4 End,
  // 5 Space; but Space on the button clicks it), go to the program.
  kx_picture_slider_row__deps: ['$KX'],
  kx_picture_slider_row: function(id, namePtr, min, max) {
    var win = KX.elements[id];
    if (win.kxRow) return;
    var row = document.createElement('div');
    row.className = 'kx-picture-row';
    var slider = document.createElement('input');
    slider.type = 'range';
    slider.className = 'kx-picture-slider';
    slider.min = min;
    slider.max = max;
    slider.step = 1;
    slider.setAttribute('aria-label', UTF8ToString(namePtr));
    var button = document.createElement('button');
    button.type = 'button';
    button.className = 'kx-picture-button';
    row.appendChild(slider);
    row.appendChild(button);
    win.appendChild(row);
    win.kxRow = row;
    win.kxSlider = slider;
    win.kxButton = button;
    slider.addEventListener('input', function() { KX.send(id, KX.MOVED, Number(slider.value)); });
    button.addEventListener('click', function() { KX.send(id, KX.CLICKED); });
    var keys = {ArrowLeft: 1, ArrowRight: 2, Home: 3, End: 4, ' ': 5};
    win.addEventListener('keydown', function(e) {
      var key = keys[e.key];
      if (!key || e.ctrlKey || e.altKey || e.metaKey || (key === 5 && e.target === button)) return;
      e.preventDefault();
      e.stopPropagation();
      KX.send(id, KX.KEY, key);
    });
  },

  kx_picture_slider_value__deps: ['$KX'],
  kx_picture_slider_value: function(id, value, textPtr) {
    var slider = KX.elements[id].kxSlider;
    slider.value = value;
    slider.setAttribute('aria-valuetext', UTF8ToString(textPtr));
  },

  kx_picture_button__deps: ['$KX'],
  kx_picture_button: function(id, captionPtr) {
    KX.elements[id].kxButton.textContent = UTF8ToString(captionPtr);
  },

  // While on, the seconds since the last frame the page drew, every frame
  // (PICTURE_TICK).  Where the reader asks for less motion
  // (prefers-reduced-motion), the first frame tells an hour: whatever
  // plays goes to its end at once.
  kx_picture_ticking__deps: ['$KX'],
  kx_picture_ticking: function(id, on) {
    var win = KX.elements[id];
    if (!on) {
      if (win.kxFrame) cancelAnimationFrame(win.kxFrame);
      win.kxFrame = 0;
      return;
    }
    if (win.kxFrame) return;
    var last = performance.now();
    var still = window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches;
    var frame = function(now) {
      var seconds = still ? 3600 : Math.max(0, (now - last) / 1000);
      last = now;
      win.kxFrame = requestAnimationFrame(frame);
      KX.send(id, KX.PICTURE_TICK, seconds);
    };
    win.kxFrame = requestAnimationFrame(frame);
  },

  // mode 0: the picture on the clipboard as PNG; 1: downloaded as PNG;
  // 2: downloaded as SVG.
  kx_picture_export__deps: ['$KX', '$KXFrame'],
  kx_picture_export: function(id, mode, namePtr) {
    var name = UTF8ToString(namePtr);
    var svg = KX.elements[id].kxPicture.innerHTML;
    if (mode === 2) {
      KXFrame.download(new Blob([svg], {type: 'image/svg+xml'}), name + '.svg');
      return;
    }
    var png = new Promise(function(resolve) {
      var image = new Image();
      image.onload = function() {
        var c = document.createElement('canvas');
        c.width = image.naturalWidth;
        c.height = image.naturalHeight;
        c.getContext('2d').drawImage(image, 0, 0);
        KXFrame.png(c).then(resolve);
      };
      image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
    });
    if (mode === 1) {
      png.then(function(blob) { KXFrame.download(blob, name + '.png'); });
    } else {
      KXFrame.copyPng(png);
    }
  },
});

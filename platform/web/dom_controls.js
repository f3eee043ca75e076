// The controls' elements: the element factory (kx_create, with the events
// each kind of element sends), the properties the peers set and read, and
// the browser's decimal separator.

mergeInto(LibraryManager.library, {
  // Makes the element of a control of the kind given; its number.
  kx_create__deps: ['$KX', '$KXDialog', '$KXCanvas'],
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
        if (document.querySelector('#korvex > .kx-form')) KXDialog.make(el);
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
      case 'glpanel':
        KXCanvas.listen(el, id);
        break;
    }
    el.kxFocus = focusTarget;
    return id;
  },

  // The decimal separator of the browser's languages, in memory the caller
  // frees: that of the first tag the browser's Intl knows; a tag it does
  // not (a browser started in the C locale gives "C") is passed over, and
  // with none left, or number formats that fail (a privacy add-on may
  // leave them throwing), the separator is the point.  Asked when a number
  // is first read, not at the start: a page's first number format loads
  // the language's data (startup_web.cpp).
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
    var part = null;
    try {
      part = tags.length ? new Intl.NumberFormat(tags).formatToParts(1.5).find(function(p) {
        return p.type === 'decimal';
      }) : null;
    } catch (e) {
      console.error('the decimal separator is the point: ' + e);
    }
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

  kx_set_visible__deps: ['$KX', '$KXDialog'],
  kx_set_visible: function(id, visible) {
    var el = KX.elements[id];
    el.style.display = visible ? '' : 'none';
    if (el.kxWindow) {
      if (visible) KXDialog.show(el.kxWindow);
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

  // The text, in memory the caller frees.
  kx_text__deps: ['$KX'],
  kx_text: function(id) {
    var el = KX.elements[id];
    var text = el.kxInput ? el.kxInput.value : ('value' in el ? el.value : el.textContent);
    return allocateUTF8(text);
  },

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
});

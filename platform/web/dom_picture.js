// The picture window: a window of the program's own inside the page,
// showing one SVG picture, with a slider row under it where the program
// asks for one; ticking every frame while something in it plays.

mergeInto(LibraryManager.library, {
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

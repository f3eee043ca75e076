// The page's boxes and dialogs: a form after the main one shown as a
// dialog, in a window of the program's own inside the page, and the
// message box, which holds the focus until it is closed.

mergeInto(LibraryManager.library, {
  $KXDialog__deps: ['$KX'],
  $KXDialog: {
    // Makes a form's element a dialog: sets el.kxWindow, a window like the
    // picture window's, whose title bar shows the form's caption and
    // closes it; the window is shown and hidden with the form.
    make: function(el) {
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
    show: function(win) {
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
});

// The popup menu: a list of items over the page, closed by a pick, a
// click elsewhere, Escape or Tab.

mergeInto(LibraryManager.library, {
  // Opens a menu at (x, y) of a control's element, or of a picture
  // window's picture.  `items`: the menu's name, then one line an item
  // ("1Caption\tF3", "0..." disabled, "-" a separator).  The item picked is
  // sent as MENU_ITEM to `token`.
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
});

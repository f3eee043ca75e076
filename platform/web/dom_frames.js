// The view's frames and texts leaving the page: a frame read back from the
// panel's context, on the clipboard as PNG, or downloaded as a PNG file;
// a text on the clipboard.

mergeInto(LibraryManager.library, {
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

  // A text on the clipboard where the browser lets the page write there
  // (a secure page, allowed); nothing where it does not.
  kx_copy_text: function(textPtr) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return;
    navigator.clipboard.writeText(UTF8ToString(textPtr)).catch(function() {});
  },
});

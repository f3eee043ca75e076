// The view's canvas: the OpenGL panel's pointer (a drag turns the view, a
// long press opens its menu) and its WebGL context, set up again as it was
// when the browser gives back a context it took away.

mergeInto(LibraryManager.library, {
  $KXCanvas__deps: ['$KX', '$GL', '$GLEmulation', '$GLImmediate'],
  $KXCanvas: {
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
      KXCanvas.GL_SETTINGS.forEach(function(name) {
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
    // The panel's pointer, sent to its peer as kx_mouse's presses, moves
    // and releases, the buttons numbered as the layout numbers them.
    listen: function(el, id) {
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
    },
  },

  // The OpenGL panel's context: WebGL, opaque, aliased, its pixels kept
  // after a frame so that they can be read back.  1 when it was made.
  // Lost (CONTEXT_LOST), it is asked back from the browser; given back, it
  // is set up again before the panel hears of it (CONTEXT_RESTORED).
  kx_make_context__deps: ['$KX', '$KXCanvas', '$Browser'],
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
    KXCanvas.keepSettings(ctx);
    canvas.addEventListener('webglcontextlost', function(e) {
      e.preventDefault();  // the browser may restore it
      KX.send(id, KX.CONTEXT_LOST);
    });
    canvas.addEventListener('webglcontextrestored', function() {
      // Lost again already: another restore follows.
      if (ctx.isContextLost()) return;
      KXCanvas.restoreGL(ctx);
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
});

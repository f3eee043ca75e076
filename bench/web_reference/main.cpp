// The least Emscripten program that draws the page's start-up frame: one
// WebGL 1 context on the canvas #view, made as the page makes its own (no
// alpha, no antialiasing, the drawing buffer kept), and the view's frame
// drawn there by the scene's code at the start-up state.  The page's
// benchmark (bench/web_bench.py) times it against the page.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "scene.h"
#include "view_state.h"

namespace {
constexpr char kCanvas[] = "#view";

// Emscripten's emulation of the fixed-function pipeline sets itself up in
// the callbacks its own context makers (Browser, EGL) run on a new context;
// a context made through html5.h has to say it is WebGL and run them itself.
EM_JS(void, SetUpEmulation, (), {
  Module.useWebGL = true;
  Browser.moduleContextCreatedCallbacks.forEach(function(f) { f(); });
});

// The frame is drawn: the time the benchmark reads, as the page marks it.
EM_JS(void, MarkFirstFrame, (), { performance.mark('korvex-first-frame'); });
}  // namespace

int main() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = false;
  attributes.antialias = false;
  attributes.preserveDrawingBuffer = true;
  attributes.majorVersion = 1;  // the fixed-function emulation runs on WebGL 1
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    return 1;
  }
  SetUpEmulation();
  int width = 0, height = 0;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  InitView(width, height);
  PaintScene(true);
  MarkFirstFrame();
  return 0;
}

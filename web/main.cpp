// The page's entry, for now: one WebGL context on the canvas #view and the
// view's frame drawn there for a given state.  The page calls korvex_draw
// (index.html); with no WebGL it shows the desktop's message in place of
// the view.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "scene.h"
#include "view_state.h"

namespace {
constexpr char kCanvas[] = "#view";
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;

// The message in place of the view (index.html's korvexPage).
EM_JS(void, ShowNoContext, (const char* text), { korvexPage.noContext(UTF8ToString(text)); });

// Emscripten's emulation of the fixed-function pipeline sets itself up in
// the callbacks its own context makers (Browser, EGL) run on a new context;
// a context made through html5.h has to say it is WebGL and run them itself.
EM_JS(void, SetUpEmulation, (), {
  Module.useWebGL = true;
  Browser.moduleContextCreatedCallbacks.forEach(function(f) { f(); });
});
}  // namespace

extern "C" {

// The frame for these angles (degrees), point A (coordinate units) and
// grid; 1 when it was drawn, 0 when there is no context to draw it in.
EMSCRIPTEN_KEEPALIVE int korvex_draw(float rotX, float rotY, float x, float y, float z, int grid) {
  if (context <= 0) return 0;
  viewState.rotX = rotX;
  viewState.rotY = rotY;
  viewState.xn = x;
  viewState.yn = y;
  viewState.zn = z;
  int width = 0, height = 0;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  InitView(width, height);
  PaintScene(grid != 0);
  return 1;
}

}  // extern "C"

int main() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = false;
  attributes.antialias = false;
  attributes.preserveDrawingBuffer = true;
  attributes.majorVersion = 1;  // the fixed-function emulation runs on WebGL 1
  context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
    context = 0;
    ShowNoContext("Open GL Context Create Failed");
    return 0;
  }
  SetUpEmulation();
  const ViewState startUp;
  korvex_draw(startUp.rotX, startUp.rotY, startUp.xn, startUp.yn, startUp.zn, 1);
  return 0;
}

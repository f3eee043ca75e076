#include "offscreen_gl.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
// One connection for the whole process, never closed.  When the last
// client of a virtual X server leaves, the server resets and refuses
// connections until it is done: so it must not be left between two tests
// of one process, and a process started right after another test process
// left may have to wait for the reset to end.
Display* SharedDisplay() {
  static Display* const display = [] {
    Display* d = nullptr;
    for (int attempt = 0; attempt < 250 && !d; ++attempt) {
      d = XOpenDisplay(nullptr);
      if (!d && !std::getenv("DISPLAY")) break;
      if (!d) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return d;
  }();
  return display;
}

int x_errors = 0;
int CountXError(Display*, XErrorEvent*) {
  ++x_errors;
  return 0;
}
}  // namespace

struct OffscreenGL::Handles {
  Display* display = nullptr;
  Window window = 0;
  Colormap colormap = 0;
  GLXContext context = nullptr;
};

bool OffscreenGL::Create(int width, int height) {
  h_ = new Handles;
  h_->display = SharedDisplay();
  if (!h_->display) {
    error_ = "cannot open the X display";
    return false;
  }
  // clang-format off
  const int attributes[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                            GLX_RENDER_TYPE, GLX_RGBA_BIT,
                            GLX_X_RENDERABLE, True,
                            GLX_DOUBLEBUFFER, True,
                            GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                            GLX_DEPTH_SIZE, 24,
                            None};
  // clang-format on
  int count = 0;
  GLXFBConfig* configs =
      glXChooseFBConfig(h_->display, DefaultScreen(h_->display), attributes, &count);
  if (!configs || count == 0) {
    if (configs) XFree(configs);
    error_ = "no GLX frame buffer configuration for a window";
    return false;
  }
  const GLXFBConfig config = configs[0];
  XFree(configs);

  XVisualInfo* visual = glXGetVisualFromFBConfig(h_->display, config);
  if (!visual) {
    error_ = "the frame buffer configuration has no visual";
    return false;
  }
  x_errors = 0;
  XErrorHandler previous = XSetErrorHandler(CountXError);
  const Window root = RootWindow(h_->display, visual->screen);
  XSetWindowAttributes wa{};
  h_->colormap = XCreateColormap(h_->display, root, visual->visual, AllocNone);
  wa.colormap = h_->colormap;
  wa.border_pixel = 0;
  // Never mapped: nothing shows on the screen, the buffers are there all
  // the same.
  h_->window = XCreateWindow(h_->display, root, 0, 0, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 0, visual->depth, InputOutput,
                             visual->visual, CWColormap | CWBorderPixel, &wa);
  XFree(visual);
  // A context made without attributes is a legacy one: fixed function
  // and immediate mode are there.
  h_->context = glXCreateNewContext(h_->display, config, GLX_RGBA_TYPE, nullptr, True);
  XSync(h_->display, False);
  XSetErrorHandler(previous);
  if (!h_->window || !h_->context || x_errors != 0) {
    error_ = "cannot make the window or the context";
    return false;
  }
  if (!glXMakeContextCurrent(h_->display, h_->window, h_->window, h_->context)) {
    error_ = "cannot make the context current";
    return false;
  }
  return true;
}

OffscreenGL::~OffscreenGL() {
  if (!h_) return;
  if (h_->display) {
    glXMakeContextCurrent(h_->display, None, None, nullptr);
    if (h_->context) glXDestroyContext(h_->display, h_->context);
    if (h_->window) XDestroyWindow(h_->display, h_->window);
    if (h_->colormap) XFreeColormap(h_->display, h_->colormap);
    XSync(h_->display, False);
  }
  delete h_;
}

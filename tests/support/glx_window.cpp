/*
 * Builds a double-buffered X window with an OpenGL context through plain Xlib and GLX, and tears
 * both down again. Create stores each handle in the struct as soon as it is made, so after a
 * failure halfway the destructor frees just the parts that exist. The connection is borrowed: it
 * must stay open until the struct is destroyed.
 */
#include "glx_window.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
// Raised by the handler Create installs for a while; Xlib's default handler would end the process
// at the first error.
int x_errors = 0;
int CountXError(Display*, XErrorEvent*) {
  ++x_errors;
  return 0;
}
}  // namespace

GlxWindow::~GlxWindow() {
  if (!display) return;
  if (context) {
    // A current context is destroyed only once it is released, so it is let go first.
    glXMakeContextCurrent(display, None, None, nullptr);
    glXDestroyContext(display, context);
  }
  if (window) XDestroyWindow(display, window);
  if (colormap) XFreeColormap(display, colormap);
  XSync(display, False);
}

bool GlxWindow::Create(Display* dpy, Window parent, int x, int y, int width, int height,
                       long event_mask, std::string* error) {
  display = dpy;
  const int screen = DefaultScreen(dpy);
  if (!parent) parent = RootWindow(dpy, screen);
  // clang-format off
  static const int attributes[] = {
      GLX_X_RENDERABLE, True,
      GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
      GLX_RENDER_TYPE, GLX_RGBA_BIT,
      GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
      GLX_DEPTH_SIZE, 24,
      GLX_DOUBLEBUFFER, True,
      None};
  // clang-format on
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(dpy, screen, attributes, &count);
  GLXFBConfig config = nullptr;
  XVisualInfo* visual = nullptr;
  // The first configuration whose visual has the screen's default depth wins. On a screen of depth
  // 24, a visual of depth 32 is freed and passed over.
  for (int i = 0; configs && i < count && !visual; ++i) {
    XVisualInfo* vi = glXGetVisualFromFBConfig(dpy, configs[i]);
    if (vi && vi->depth == DefaultDepth(dpy, screen)) {
      visual = vi;
      config = configs[i];
    } else if (vi) {
      XFree(vi);
    }
  }
  if (configs) XFree(configs);
  if (!visual) {
    *error = "no GLX frame buffer configuration with a depth buffer on a visual of the screen";
    return false;
  }
  x_errors = 0;
  XErrorHandler previous = XSetErrorHandler(CountXError);
  XSetWindowAttributes wa{};
  colormap = XCreateColormap(dpy, parent, visual->visual, AllocNone);
  wa.colormap = colormap;
  // Without a border pixel the window would copy its parent's border, which X refuses when the
  // depths differ.
  wa.border_pixel = 0;
  wa.background_pixmap = None;
  wa.event_mask = event_mask;
  window =
      XCreateWindow(dpy, parent, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                    0, visual->depth, InputOutput, visual->visual,
                    CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &wa);
  XFree(visual);
  // A context made without attributes is a legacy one: fixed function and
  // immediate mode are there.
  context = glXCreateNewContext(dpy, config, GLX_RGBA_TYPE, nullptr, True);
  // Xlib batches requests and errors arrive later, so this round trip brings them in while the
  // counting handler is still installed.
  XSync(dpy, False);
  XSetErrorHandler(previous);
  if (!window || !context || x_errors != 0) {
    *error = "cannot make the window or the OpenGL context";
    return false;
  }
  if (!glXMakeContextCurrent(dpy, window, window, context)) {
    *error = "cannot make the OpenGL context current";
    return false;
  }
  return true;
}

void GlxWindow::MakeCurrent() const { glXMakeContextCurrent(display, window, window, context); }

void GlxWindow::SwapBuffers() const { glXSwapBuffers(display, window); }

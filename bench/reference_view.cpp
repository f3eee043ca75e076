#include "reference_view.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "scene.h"

ReferenceView::~ReferenceView() {
  if (!dpy_) return;
  if (context_) {
    glXMakeCurrent(dpy_, 0, nullptr);
    glXDestroyContext(dpy_, static_cast<GLXContext>(context_));
  }
  if (top_) XDestroyWindow(dpy_, top_);
  XCloseDisplay(dpy_);
}

bool ReferenceView::Open(int client_width, int client_height, int view_width, int view_height,
                         std::string* error, int x, int y) {
  dpy_ = XOpenDisplay(nullptr);
  if (!dpy_) {
    *error = "cannot open the display";
    return false;
  }
  const int screen = DefaultScreen(dpy_);
  const Window root = RootWindow(dpy_, screen);
  // What the program's panel asks for: 8 bits each of red, green and blue,
  // a depth buffer, double-buffered, on a visual of the screen's depth.
  // clang-format off
  static const int attrs[] = {
      GLX_X_RENDERABLE, True,
      GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
      GLX_RENDER_TYPE, GLX_RGBA_BIT,
      GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
      GLX_DEPTH_SIZE, 24,
      GLX_DOUBLEBUFFER, True,
      None};
  // clang-format on
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(dpy_, screen, attrs, &count);
  GLXFBConfig config = nullptr;
  XVisualInfo* visual = nullptr;
  for (int i = 0; configs && i < count && !visual; ++i) {
    XVisualInfo* vi = glXGetVisualFromFBConfig(dpy_, configs[i]);
    if (vi && vi->depth == DefaultDepth(dpy_, screen)) {
      visual = vi;
      config = configs[i];
    } else if (vi) {
      XFree(vi);
    }
  }
  if (configs) XFree(configs);
  if (!visual) {
    *error = "no visual with a depth buffer";
    return false;
  }
  XSetWindowAttributes swa{};
  swa.colormap = XCreateColormap(dpy_, root, visual->visual, AllocNone);
  swa.border_pixel = 0;
  swa.background_pixmap = None;
  if (x < 0) {
    x = (DisplayWidth(dpy_, screen) - client_width) / 2;
    y = (DisplayHeight(dpy_, screen) - client_height) / 2;
  }
  top_ = XCreateWindow(dpy_, root, x, y, static_cast<unsigned>(client_width),
                       static_cast<unsigned>(client_height), 0, visual->depth, InputOutput,
                       visual->visual, CWColormap | CWBorderPixel | CWBackPixmap, &swa);
  XStoreName(dpy_, top_, "reference_view");
  swa.event_mask = ExposureMask;
  view_ = XCreateWindow(dpy_, top_, 0, 0, static_cast<unsigned>(view_width),
                        static_cast<unsigned>(view_height), 0, visual->depth, InputOutput,
                        visual->visual, CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask,
                        &swa);
  XFree(visual);
  GLXContext ctx = glXCreateNewContext(dpy_, config, GLX_RGBA_TYPE, nullptr, True);
  context_ = ctx;
  if (!ctx || !glXMakeCurrent(dpy_, view_, ctx)) {
    *error = "cannot make the OpenGL context current";
    return false;
  }
  InitView(view_width, view_height);
  return true;
}

void ReferenceView::Show() {
  XMapWindow(dpy_, view_);
  XMapWindow(dpy_, top_);
  // A frame drawn before the window is shown would be lost.
  for (;;) {
    XEvent e;
    XWindowEvent(dpy_, view_, ExposureMask, &e);
    if (e.type == Expose) break;
  }
}

int ReferenceView::ScreenWidth() const { return DisplayWidth(dpy_, DefaultScreen(dpy_)); }
int ReferenceView::ScreenHeight() const { return DisplayHeight(dpy_, DefaultScreen(dpy_)); }

void ReferenceView::MakeCurrent() { glXMakeCurrent(dpy_, view_, static_cast<GLXContext>(context_)); }

void ReferenceView::Frame(bool grid) {
  PaintScene(grid);
  glXSwapBuffers(dpy_, view_);
}

void ReferenceView::ClearFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glXSwapBuffers(dpy_, view_);
  glFinish();
}

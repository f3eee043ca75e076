#include "reference_view.h"

#include <X11/Xlib.h>

#include "scene.h"

ReferenceView::~ReferenceView() {
  if (!dpy_) return;
  view_.reset();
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
  if (x < 0) {
    x = (DisplayWidth(dpy_, screen) - client_width) / 2;
    y = (DisplayHeight(dpy_, screen) - client_height) / 2;
  }
  // The top level is never drawn in: only the view's window is.
  XSetWindowAttributes swa{};
  swa.background_pixmap = None;
  swa.border_pixel = 0;
  top_ = XCreateWindow(dpy_, RootWindow(dpy_, screen), x, y, static_cast<unsigned>(client_width),
                       static_cast<unsigned>(client_height), 0, CopyFromParent, InputOutput,
                       CopyFromParent, CWBorderPixel | CWBackPixmap, &swa);
  XStoreName(dpy_, top_, "reference_view");
  // What the program's panel asks for: 8 bits each of red, green and blue,
  // a depth buffer, double-buffered, on a visual of the screen's depth.
  view_ = std::make_unique<GlxWindow>();
  if (!view_->Create(dpy_, top_, 0, 0, view_width, view_height, ExposureMask, error)) return false;
  InitView(view_width, view_height);
  return true;
}

void ReferenceView::Show() {
  XMapWindow(dpy_, view_->window);
  XMapWindow(dpy_, top_);
  // A frame drawn before the window is shown would be lost.
  for (;;) {
    XEvent e;
    XWindowEvent(dpy_, view_->window, ExposureMask, &e);
    if (e.type == Expose) break;
  }
}

void ReferenceView::MakeCurrent() { view_->MakeCurrent(); }

void ReferenceView::Frame(bool grid) {
  PaintScene(grid);
  view_->SwapBuffers();
}

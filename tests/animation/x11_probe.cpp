/*
 * Queries a window over Qt's X connection, and paints on the root window from a worker thread over
 * a second connection. Each fill first joins the previous one, so fills never overlap on that
 * connection.
 */
#include "x11_probe.h"

#include <QGuiApplication>
#include <thread>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>

namespace {
Display* QtDisplay() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->display() : nullptr;
}
int IgnoreError(Display*, XErrorEvent*) { return 0; }
}  // namespace

X11WindowState QueryX11Window(WId id) {
  X11WindowState state;
  Display* d = QtDisplay();
  if (!d || !id) return state;
  XSync(d, False);
  // Xlib's default handler exits the process on errors such as a destroyed window; the sync above
  // leaves earlier errors to the old handler.
  XErrorHandler previous = XSetErrorHandler(IgnoreError);
  Window window = Window(id), top = window;
  XWindowAttributes a;
  if (XGetWindowAttributes(d, window, &a)) {
    state.exists = true;
    state.viewable = a.map_state == IsViewable;
    // Climbs until the parent is the root, so a reparented window yields its outermost frame.
    for (;;) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(d, top, &root, &parent, &children, &count)) break;
      if (children) XFree(children);
      if (parent == root || parent == None) break;
      top = parent;
    }
    if (XGetWindowAttributes(d, top, &a)) {
      state.frame_viewable = a.map_state == IsViewable;
      // X sizes exclude the border: width 100 with border 2 gives 104.
      state.frame = QRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
    }
  }
  XSync(d, False);
  XSetErrorHandler(previous);
  return state;
}

struct OtherPainter::Impl {
  Display* display = nullptr;
  std::thread thread;
};

OtherPainter::OtherPainter() : impl_(std::make_unique<Impl>()) {
  impl_->display = XOpenDisplay(nullptr);
}

OtherPainter::~OtherPainter() {
  Wait();
  if (impl_->display) XCloseDisplay(impl_->display);
}

bool OtherPainter::Connected() const { return impl_->display != nullptr; }

void OtherPainter::Fill(const QRect& rect, unsigned rgb) {
  // Assigning over a joinable std::thread would terminate the program.
  Wait();
  Display* d = impl_->display;
  impl_->thread = std::thread([d, rect, rgb] {
    const Window root = DefaultRootWindow(d);
    XGCValues v{};
    v.foreground = rgb;  // a TrueColor screen of 24 bits
    // By default, child windows would clip the fill.
    v.subwindow_mode = IncludeInferiors;
    GC gc = XCreateGC(d, root, GCForeground | GCSubwindowMode, &v);
    XFillRectangle(d, root, gc, rect.x(), rect.y(), unsigned(rect.width()),
                   unsigned(rect.height()));
    XFreeGC(d, gc);
    // Blocks until the server has processed the fill, so joining the thread means it is done.
    XSync(d, False);
  });
}

void OtherPainter::Wait() {
  if (impl_->thread.joinable()) impl_->thread.join();
}

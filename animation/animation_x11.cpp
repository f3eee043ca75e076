#include "animation_x11.h"

#include <QGuiApplication>
#include <algorithm>
#include <thread>
#include <vector>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

// X coordinates are 16 bits; a figure flying far off the screen is cut
// back to them the same way each time it is drawn.
short Coord(int v) { return short(std::clamp(v, -32768, 32767)); }
unsigned Extent(int v) { return unsigned(std::clamp(v, 0, 32767)); }

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// While alive, the errors of our requests are dropped: a window asked about
// may be destroyed by its owner at any moment.
class TQuietErrors {
 public:
  explicit TQuietErrors(Display* display) : display_(display) {
    XSync(display_, False);
    previous_ = XSetErrorHandler(IgnoreError);
  }
  ~TQuietErrors() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  TQuietErrors(const TQuietErrors&) = delete;
  TQuietErrors& operator=(const TQuietErrors&) = delete;

 private:
  Display* display_;
  XErrorHandler previous_;
};

// Draws on the root window through a GC that inverts (GXinvert) and draws
// over the windows on it too (IncludeInferiors).  The server is grabbed for
// the whole playing: no other program can paint the screen between the
// drawing of a figure and its erasing, so erasing gives back exactly what
// was there.  Whatever they ask to paint meanwhile is painted after the
// playing.
class TX11Canvas final : public TEffectCanvas {
 public:
  explicit TX11Canvas(Display* display) : display_(display), root_(DefaultRootWindow(display)) {}
  ~TX11Canvas() override {
    if (gc_) End();
  }

  bool Begin(const TEffectPlaying& playing) override {
    if (gc_) return false;  // a playing is on already
    if (!playing.forward && playing.window) WaitUntilOffScreen(Window(playing.window));
    XGCValues values{};
    values.function = GXinvert;
    values.foreground = ~0UL;
    values.line_width = 0;
    values.subwindow_mode = IncludeInferiors;
    gc_ = XCreateGC(display_, root_, GCFunction | GCForeground | GCLineWidth | GCSubwindowMode,
                    &values);
    if (!gc_) return false;
    XGrabServer(display_);
    XSync(display_, False);
    return true;
  }

  void Draw(const TFigure& figure) override { Invert(figure); }
  void Erase(const TFigure& figure) override { Invert(figure); }

  void EndStep(std::chrono::microseconds pause) override {
    // Synchronised, not only flushed: the step is on the screen before the
    // pause starts.
    XSync(display_, False);
    if (pause > 0us) std::this_thread::sleep_for(pause);
  }

  void End() override {
    if (!gc_) return;
    XUngrabServer(display_);
    XFreeGC(display_, gc_);
    gc_ = nullptr;
    XSync(display_, False);
  }

 private:
  void Invert(const TFigure& figure) {
    for (const TOutline& o : figure) {
      if (o.polygon.isEmpty()) {
        XDrawRectangle(display_, root_, gc_, Coord(o.rect.x()), Coord(o.rect.y()),
                       Extent(o.rect.width() - 1), Extent(o.rect.height() - 1));
        continue;
      }
      points_.clear();
      for (const QPoint& p : o.polygon) points_.push_back(XPoint{Coord(p.x()), Coord(p.y())});
      points_.push_back(points_.front());  // closed
      XDrawLines(display_, root_, gc_, points_.data(), int(points_.size()), CoordModeOrigin);
    }
  }

  // Whether the window is on the screen: the window that holds it among the
  // root's children (the window manager's frame, or the window itself) is
  // mapped and so are those in between.
  bool OnScreen(Window window) {
    Window top = window;
    for (;;) {
      Window root = 0, parent = 0;
      Window* children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display_, top, &root, &parent, &children, &count)) return false;
      if (children) XFree(children);
      if (parent == root || parent == None) break;
      top = parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return false;
    if (top != window && attributes.map_state == IsUnmapped) {
      // Hidden itself; its frame may still be up.
      if (!XGetWindowAttributes(display_, top, &attributes)) return false;
    }
    return attributes.map_state == IsViewable;
  }

  // A window manager takes the frame of a hidden window off the screen in its
  // own time (after an animation of its own, maybe); the reverse effect
  // waits for that, a second at most, so that it does not draw over a frame
  // going away.
  void WaitUntilOffScreen(Window window) {
    TQuietErrors quiet(display_);
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (OnScreen(window) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(5ms);
  }

  Display* display_;
  Window root_;
  GC gc_ = nullptr;
  std::vector<XPoint> points_;
};

}  // namespace

std::unique_ptr<TEffectCanvas> CreateScreenCanvas() {
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->display()) return nullptr;
  return std::make_unique<TX11Canvas>(x11->display());
}

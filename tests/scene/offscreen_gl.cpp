#include "offscreen_gl.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <memory>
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
}  // namespace

bool OffscreenGL::Create(int width, int height) {
  Display* display = SharedDisplay();
  if (!display) {
    error_ = "cannot open the X display";
    return false;
  }
  // Never mapped: nothing shows on the screen, the buffers are there all
  // the same.
  window_ = std::make_unique<GlxWindow>();
  return window_->Create(display, 0, 0, 0, width, height, 0, &error_);
}

OffscreenGL::~OffscreenGL() = default;

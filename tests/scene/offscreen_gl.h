// A legacy (compatibility) OpenGL context on an unmapped, double-buffered
// X window of the display in DISPLAY (GlxWindow), for drawing the scene
// without any window toolkit.  Read the back buffer: the window is never on
// screen.
#pragma once

#include <memory>
#include <string>

#include "glx_window.h"

class OffscreenGL {
 public:
  OffscreenGL() = default;
  ~OffscreenGL();
  OffscreenGL(const OffscreenGL&) = delete;
  OffscreenGL& operator=(const OffscreenGL&) = delete;

  // Connects to the display (once for the process), makes a window of
  // the given size with an RGB8 colour buffer and a depth buffer, and a
  // context current on it.  False, with the reason in Error(), when any
  // step fails.
  bool Create(int width, int height);
  const std::string& Error() const { return error_; }

 private:
  std::unique_ptr<GlxWindow> window_;
  std::string error_;
};

// An X window with a legacy (compatibility) OpenGL context current on it,
// made with plain Xlib and GLX, no toolkit: what the scene tests draw the
// scene in (unmapped, reading the back buffer) and what the benchmarks'
// same-frame reference shows it in.
#pragma once

#include <string>

// Xlib's and GLX's types, without their macros.
struct _XDisplay;
struct __GLXcontextRec;
using XID = unsigned long;

struct GlxWindow {
  _XDisplay* display = nullptr;
  XID window = 0;
  XID colormap = 0;
  __GLXcontextRec* context = nullptr;

  GlxWindow() = default;
  GlxWindow(const GlxWindow&) = delete;
  GlxWindow& operator=(const GlxWindow&) = delete;
  // Destroys the context, the window and its colour map; the connection
  // stays open.
  ~GlxWindow();

  // On the connection given, makes a window of width x height at (x, y) in
  // parent (the root window when 0), on a visual of the screen's depth with
  // 8 bits each of red, green and blue, a depth buffer and double
  // buffering, with the events of event_mask selected; and a context
  // current on it.  False, with the reason in *error, when any step fails.
  bool Create(_XDisplay* dpy, XID parent, int x, int y, int width, int height, long event_mask,
              std::string* error);
  // Makes the context current on the window again.
  void MakeCurrent() const;
  // Presents the back buffer.
  void SwapBuffers() const;
};

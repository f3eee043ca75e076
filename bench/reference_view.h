// The least program that draws the view's frame: plain Xlib and GLX, no
// toolkit.  A top-level window of the main window's client size, with an
// OpenGL child window where the view is (its left part, the full height),
// drawn by the program's own scene code.  The benchmarks measure korvex
// against it: the same first frame, the same frames, the same memory.
#pragma once

#include <memory>
#include <string>

#include "glx_window.h"

class ReferenceView {
 public:
  ReferenceView() = default;
  ~ReferenceView();
  ReferenceView(const ReferenceView&) = delete;
  ReferenceView& operator=(const ReferenceView&) = delete;

  // Opens a connection of its own, makes both windows (the top level at x, y
  // on the screen, or centred where x is negative), the context, and the
  // view's set-up.  False, with the reason, when there is no display,
  // visual or context.
  bool Open(int client_width, int client_height, int view_width, int view_height,
            std::string* error, int x = -1, int y = -1);
  // Maps the windows and waits until the view's window is exposed.
  void Show();
  void MakeCurrent();
  // One frame at the view's state (the global viewState, as korvex draws
  // it), presented.
  void Frame(bool grid = true);

 private:
  _XDisplay* dpy_ = nullptr;
  XID top_ = 0;
  std::unique_ptr<GlxWindow> view_;
};

// What the tests ask of the X server directly.
#pragma once

#include <QtGui/qwindowdefs.h>
#include <QRect>
#include <memory>

// A window as the X server has it, asked on the program's own connection
// (so it answers while the program has the server grabbed).
struct X11WindowState {
  bool exists = false;
  bool viewable = false;        // mapped, and so is everything it is in
  bool frame_viewable = false;  // the root's child that holds it is mapped
  QRect frame;                  // that child's rectangle, its border included
};
X11WindowState QueryX11Window(WId window);

// Another program that paints on the screen: a connection of its own and a
// thread of its own, so that it can wait for a server the test program has
// grabbed.
class OtherPainter {
 public:
  OtherPainter();
  ~OtherPainter();
  bool Connected() const;
  // Fills a rectangle of the screen with a colour (0xRRGGBB), in the
  // background: returns at once.
  void Fill(const QRect& rect, unsigned rgb);
  // Waits until the filling is on the screen.
  void Wait();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

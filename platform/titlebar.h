// A title bar of the program's own, for the Wayland sessions in which
// nothing else draws one.  On Wayland the toolkit draws the title bars of
// its windows itself, but only where its OpenGL (EGL) support could be
// started; a compositor may offer to draw them instead, and weston does
// not.  With no OpenGL on such a compositor a window would have no title
// bar, and with the mouse it could be neither moved nor closed.
#pragma once

#include <QWidget>

class QWindow;

// Whether the program's top-level windows need a title bar of their own: a
// Wayland session whose toolkit plugin cannot draw decorations (no EGL)
// and whose compositor does not offer to draw them.  Asks the compositor
// once, on a connection of its own, the first time it is called in such a
// session; on any other platform it is false at once.
bool OwnTitleBarsNeeded();

// A top-level window made of a title bar and, below it, the window it
// frames, which becomes its child.  The caption, the size and the
// visibility follow the framed window, and the frame goes when it goes; the bar's close button
// closes the framed window, and the frame with it when it lets itself be closed; dragging the bar
// moves the window.  Where the toolkit turns out to draw decorations after all, the bar is put away
// at the first showing.
class TTitleFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TTitleFrame(QWidget* framed);
  ~TTitleFrame() override;

  QWidget* Framed() const { return framed_; }
  // The bar, or null once it has been put away.
  QWidget* Bar() const;
  // The bar's height in layout pixels.
  static int BarHeight();

  void setVisible(bool visible) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void childEvent(QChildEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void FitToFramed();
  void DropBarIfDecorated();

  QWidget* framed_;
  QWidget* bar_;
  QWindow* watched_window_ = nullptr;
};

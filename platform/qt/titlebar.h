// A title bar of the program's own, for the Wayland sessions in which
// nothing else draws one.  On Wayland the toolkit draws the title bars of
// its windows itself, but only where its OpenGL (EGL) support could be
// started; a compositor may offer to draw them instead, and weston does
// not.  With no OpenGL on such a compositor a window would have no title
// bar, and with the mouse it could be neither moved nor closed.
#pragma once

#include <QWidget>

class QDialog;
class QWindow;

// Whether the program's top-level windows need a title bar of their own: a
// Wayland session whose compositor does not offer to draw decorations,
// where the toolkit's plugin draws none (it has no EGL) or would leave the
// client area off its size (a scale factor of the user's).  Asks the compositor once, on a
// connection of its own, the first time it is called in such a session; on any other platform it is
// false at once.
bool OwnTitleBarsNeeded();

// Runs a modal dialog, a box for instance, and returns its result; where
// the toolkit draws no title bars at all (Wayland with no EGL), the dialog
// has one of the program's own, in a frame as modal as the dialog.
int ExecDialog(QDialog& dialog);

// A top-level window made of a title bar and, below it, the window it
// frames, which becomes its child, with narrow edges on the other sides.
// The caption, the size and the visibility follow the framed window, and
// the frame goes when it goes.  The bar's buttons minimise, maximise or
// restore, and close: the framed window is asked, and the frame closes
// with it when it lets itself be closed.  Dragging the bar moves the
// window, dragging an edge or a corner resizes it, and a double click on
// the bar maximises or restores it.  The bar shows whether the window is
// active, as the compositor (or the X server) reports it, in the colours of
// its palette's Active or Inactive group; its buttons show the style's
// title bar pictures.  The toolkit draws no decorations of its own on it.
class TTitleFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TTitleFrame(QWidget* framed);
  ~TTitleFrame() override;

  QWidget* Bar() const;
  // The bar's height, and the width of the other edges, in layout pixels.
  static int BarHeight();
  static int EdgeWidth();

  void setVisible(bool visible) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void childEvent(QChildEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  class TitleBarWidget;

  void FitToFramed();

  QWidget* framed_;
  TitleBarWidget* bar_;
};

// TOpenGLPanel: a panel whose whole area is an OpenGL surface with a
// rendering context of its own (RGBA, double-buffered, depth buffer,
// compatibility profile, so fixed-function OpenGL 1.1 works).
//
// The surface is a native window of its own (a QWindow inside a widget
// container): painting goes straight to it and is presented by a buffer
// swap, with no offscreen pass in between.
#pragma once

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QSurfaceFormat>
#include <QWindow>
#include <functional>
#include <memory>

#include "control.h"
#include "dispatch.h"

class QMouseEvent;
class QOpenGLContext;
class QTimer;
class TOpenGLPanel;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A handler of the mouse over a panel: the sender, the button (for a move,
// the left one), and where the pointer is in the panel, in layout pixels
// (fractions where the screen is scaled).  Bound as
// {this, &TForm1::SomethingMouseDown}.
class TMouseEvent {
 public:
  TMouseEvent() = default;
  template <class T>
  TMouseEvent(T* object, void (T::*method)(TObject*, TMouseButton, double, double))
      : fn_([object, method](TObject* s, TMouseButton b, double x, double y) {
          (object->*method)(s, b, x, y);
        }) {}
  explicit TMouseEvent(std::function<void(TObject*, TMouseButton, double, double)> fn)
      : fn_(std::move(fn)) {}

  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(TObject* sender, TMouseButton button, double x, double y) const {
    fn_(sender, button, x, y);
  }

 private:
  std::function<void(TObject*, TMouseButton, double, double)> fn_;
};

namespace korvex_platform_detail {
class GLSurfaceWindow;
}

class TOpenGLPanel : public QFrame, public TControl {
  Q_OBJECT
 public:
  explicit TOpenGLPanel(TControl* parent);
  ~TOpenGLPanel() override;

  // Runs OnPaint and presents the frame before it returns.  Does nothing
  // while the panel has no window that can be seen.
  void Repaint();

  // The drawable size in device pixels: what the viewport must cover.
  int DeviceWidth() const;
  int DeviceHeight() const;

  bool HasContext() const { return context_ != nullptr; }
  QOpenGLContext* Context() const { return context_.get(); }
  QWindow* Surface() const;
  // Frames presented since the panel was made.
  long long FramesPresented() const { return frames_; }

  // Makes the context current, reporting a failure in a message box as
  // "wglMakeCurrent:" and the error number.  False when it failed.
  bool MakeCurrent();

  // Called once when the context has been made, with it current.
  TNotifyEvent OnInit;
  // Called after each change of size, with the context current.
  TNotifyEvent OnResize;
  // Called for every paint, with the context current; the back buffer is
  // presented after it.
  TNotifyEvent OnPaint;

  // A button pressed over the panel, the pointer moved over it (or, while
  // a button pressed over it is held, anywhere), the button released.  Each
  // runs as an event handler (DispatchEvent).  A click on the panel takes
  // the keyboard focus from no control.
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  // Whether a mouse button pressed over the panel is held now.
  bool MouseHeld() const { return buttons_held_ != 0; }

  // The pointer's shape over the panel.
  void SetCursor(Qt::CursorShape shape);

  // Draws a frame (OnPaint) and presents it, and returns what was
  // presented: the panel's buffer read back in device pixels, opaque.
  // Null, with nothing drawn, while the panel has no context or no window
  // that can be seen (as Repaint).
  QImage GrabFrame();

  // What the view shows, in words, for screen readers: asked when one
  // reads the view's description, and after each frame while one listens,
  // to tell it of a change.
  std::function<QString()> Describe;

  // The surface format of the panel's window and context: RGB with no
  // alpha in the window, depth buffer, double-buffered, compatibility
  // profile, no wait for the vertical retrace.
  static QSurfaceFormat SurfaceFormat();

  // Starts making the first panel's rendering context on a thread of its
  // own, so that loading the OpenGL driver goes on while the rest of the
  // window is built; the panel waits for it just before its form makes
  // its windows.  Nothing once the display has been asked for a context,
  // or while it is being asked.
  static void MakeContextAhead();

  // The text of the message boxes.
  static QString MakeCurrentFailedText(int error);
  static QString CreateFailedText();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // Makes the context current on the panel's surface; false with the
  // system's error number when the driver refuses.
  virtual bool MakeContextCurrent(int* error);
  void BeforeWindowsMade() override;

 private:
  friend class korvex_platform_detail::GLSurfaceWindow;
  // Waits for the answer to whether the display gives OpenGL, which
  // decides the kind of the panel's window; once.
  void SettleSurface();
  void SurfaceCreated();
  void SurfaceDestroyed();
  void SurfaceExposed();
  // Follows the exposure of the window the panel is in.
  void WatchTopLevel();
  // Whether the buffers the frames are presented in have an alpha channel.
  bool SurfaceHasAlpha() const;
  // Whether a frame drawn now reaches the screen.
  bool OnScreen() const;
  // Paints once the events at hand are handled, unless a frame is
  // presented before that.
  void ScheduleFrame();
  void HoverAt(const QPoint& global);
  void HoverLeft();
  void ReportFailure(const QString& text);
  // Draws and presents a frame; with `grab`, also reads the finished
  // frame back into it before presenting it.
  void PaintNow(QImage* grab = nullptr);
  void MouseEvent(QMouseEvent* e);
  void AnnounceDescription();

  korvex_platform_detail::GLSurfaceWindow* surface_ = nullptr;
  QWidget* container_ = nullptr;
  std::unique_ptr<QOpenGLContext> context_;
  // Whether the context's buffers have an alpha channel.
  bool context_has_alpha_ = false;
  bool create_failed_ = false;
  bool surface_settled_ = false;
  bool reporting_ = false;
  long long frames_ = 0;
  QTimer* hint_timer_ = nullptr;
  QPointer<QWindow> top_level_;
  bool frame_scheduled_ = false;
  long long frames_when_scheduled_ = 0;
  QPoint hover_pos_;
  int buttons_held_ = 0;
  QString described_;
};

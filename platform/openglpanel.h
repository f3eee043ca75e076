// TOpenGLPanel: a panel whose whole area is an OpenGL surface with a
// rendering context of its own (RGBA, double-buffered, depth buffer,
// compatibility profile, so fixed-function OpenGL 1.1 works).  On the
// desktop the surface is a native window of its own, painted straight to
// and presented by a buffer swap.
#pragma once

#include <functional>
#include <memory>

#include "control.h"
#include "dispatch.h"
#include "peers.h"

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

class TOpenGLPanel : public TControl {
 public:
  explicit TOpenGLPanel(TControl* parent);
  ~TOpenGLPanel() override;

  // Runs OnPaint and presents the frame before it returns.  Does nothing
  // while the panel has no window that can be seen.
  void Repaint();

  // The drawable size in device pixels: what the viewport must cover.
  int DeviceWidth() const;
  int DeviceHeight() const;

  bool HasContext() const;
  // Frames presented since the panel was made.
  long long FramesPresented() const;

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
  bool MouseHeld() const;

  // The pointer's shape over the panel.
  void SetCursor(TCursor cursor);

  // Draws a frame (OnPaint) and presents it, and returns what was
  // presented: the panel's buffer read back in device pixels, opaque.
  // Null, with nothing drawn, while the panel has no context or no window
  // that can be seen (as Repaint).
  TRgbaFrame GrabFrame();

  // What the view shows, in words, for screen readers: asked when one
  // reads the view's description, and after each frame while one listens,
  // to tell it of a change.
  std::function<String()> Describe;

  // The text of the message boxes.
  static String MakeCurrentFailedText(int error);
  static String CreateFailedText();

  // Reported by the peer: the context was made; the size changed; a paint;
  // the mouse.  And the peer's way to make the context current.
  void DoInit() { DispatchEvent(OnInit, this); }
  void DoResize() { DispatchEvent(OnResize, this); }
  void DoPaint() { DispatchEvent(OnPaint, this); }
  void DoMouseDown(TMouseButton button, double x, double y);
  void DoMouseMove(TMouseButton button, double x, double y);
  void DoMouseUp(TMouseButton button, double x, double y);
  bool CallMakeContextCurrent(int* error) { return MakeContextCurrent(error); }

 protected:
  // Makes the context current on the panel's surface; false with the
  // system's error number when the driver refuses.  The peer's own call.
  virtual bool MakeContextCurrent(int* error);

 private:
  TGLPanelPeer* PanelPeer() const { return static_cast<TGLPanelPeer*>(Peer()); }
  void RunMouse(const TMouseEvent& handler, TMouseButton button, double x, double y);
};

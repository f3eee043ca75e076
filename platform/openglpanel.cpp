/*
 * Passes a panel's drawing and context calls to its peer, and runs the mouse reports that come
 * back as event handlers.
 */
#include "openglpanel.h"

TOpenGLPanel::TOpenGLPanel(TControl* parent) : TControl(parent, NewGLPanelPeer(this, parent)) {
  // Leaves the panel itself out of the form's TabList; tab stops placed inside it could still be
  // listed.
  SetTabStop(false);
}

TOpenGLPanel::~TOpenGLPanel() = default;

void TOpenGLPanel::Repaint() { PanelPeer()->Repaint(); }
int TOpenGLPanel::DeviceWidth() const { return PanelPeer()->DeviceWidth(); }
int TOpenGLPanel::DeviceHeight() const { return PanelPeer()->DeviceHeight(); }
bool TOpenGLPanel::HasContext() const { return PanelPeer()->HasContext(); }
long long TOpenGLPanel::FramesPresented() const { return PanelPeer()->FramesPresented(); }
bool TOpenGLPanel::MakeCurrent() { return PanelPeer()->MakeCurrent(); }
bool TOpenGLPanel::MouseHeld() const { return PanelPeer()->MouseHeld(); }
void TOpenGLPanel::SetCursor(TCursor cursor) { PanelPeer()->SetCursor(cursor); }
TRgbaFrame TOpenGLPanel::GrabFrame() { return PanelPeer()->GrabFrame(); }

// The default hands the call back to the peer, which comes in through CallMakeContextCurrent, so
// an override can step in between.
bool TOpenGLPanel::MakeContextCurrent(int* error) { return PanelPeer()->MakeContextCurrent(error); }

String TOpenGLPanel::MakeCurrentFailedText(int error) {
  // The number is appended in decimal, so error 6 gives "wglMakeCurrent:6".
  return "wglMakeCurrent:" + std::to_string(error);
}

String TOpenGLPanel::CreateFailedText() { return "Open GL Context Create Failed"; }

void TOpenGLPanel::RunMouse(const TMouseEvent& handler, TMouseButton button, double x, double y) {
  // Each handler runs as an event handler; a copy, so that a handler that
  // rebinds itself runs to its end.
  if (!handler) return;
  const TMouseEvent run = handler;
  // The wrapper fits a mouse handler to the one-argument event form. It holds references to this
  // call's locals, so it must run before DispatchEvent returns.
  DispatchEvent(TNotifyEvent([&](TObject* s) { run(s, button, x, y); }), this);
}

void TOpenGLPanel::DoMouseDown(TMouseButton button, double x, double y) {
  RunMouse(OnMouseDown, button, x, y);
}

void TOpenGLPanel::DoMouseMove(TMouseButton button, double x, double y) {
  RunMouse(OnMouseMove, button, x, y);
}

void TOpenGLPanel::DoMouseUp(TMouseButton button, double x, double y) {
  RunMouse(OnMouseUp, button, x, y);
}

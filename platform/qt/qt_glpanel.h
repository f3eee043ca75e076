// The Qt peer of the OpenGL panel: a frame holding a native window of its
// own (a QWindow in a widget container), painted straight to and presented
// by a buffer swap, with no offscreen pass in between.
#pragma once

#include <QFrame>
#include <QImage>
#include <QOpenGLContext>
#include <QPointer>
#include <QWindow>
#include <memory>

#include "openglpanel.h"
#include "qt_peers.h"

class QMouseEvent;
class QTimer;

namespace korvex_platform_detail {
class GLSurfaceWindow;
}

class QtGLPanelPeer : public QtPeer<QFrame, TGLPanelPeer, TOpenGLPanel>, public QtDescribedPicture {
 public:
  QtGLPanelPeer(TOpenGLPanel* owner, TControl* parent);
  ~QtGLPanelPeer() override;

  void Repaint() override;
  int DeviceWidth() const override;
  int DeviceHeight() const override;
  bool HasContext() const override { return context_ != nullptr; }
  long long FramesPresented() const override { return frames_; }
  bool MakeCurrent() override;
  bool MakeContextCurrent(int* error) override;
  bool MouseHeld() const override { return buttons_held_ != 0; }
  void SetCursor(TCursor cursor) override;
  TRgbaFrame GrabFrame() override;
  void SetToolTip(const String& text) override;
  void BeforeWindowsMade() override { SettleSurface(); }

  QOpenGLContext* Context() const { return context_.get(); }
  QWindow* Surface() const;
  // What the view shows, for screen readers.
  QString Description() const;
  // What the view shows, while the program describes it.
  QString PictureDescription() const override {
    return Owner() && Owner()->Describe ? Description() : QString();
  }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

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
  void ReportFailure(const String& text);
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
  QString tool_tip_;
  QPointer<QWindow> top_level_;
  bool frame_scheduled_ = false;
  long long frames_when_scheduled_ = 0;
  QPoint hover_pos_;
  int buttons_held_ = 0;
  QString described_;
};

#include "qt_glpanel.h"

#include <GL/gl.h>
#include <malloc.h>
#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlatformSurfaceEvent>
#include <QResizeEvent>
#include <QStyleHints>
#include <QTimer>
#include <QToolTip>
#include <cerrno>
#include <optional>

#include "forms.h"
#include "frames_back.h"
#include "qt_context.h"
#include "titlebar.h"

namespace korvex_platform_detail {

// The native window that the panel draws into.
class GLSurfaceWindow : public QWindow {
 public:
  explicit GLSurfaceWindow(QtGLPanelPeer* panel) : panel_(panel) {
    // An OpenGL window unless the display turns out to give no OpenGL.
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(PanelSurfaceFormat());
    // A click on the view leaves the keyboard focus where it is: the view
    // is no tab stop, and the window it is in stays the active one.
    setFlag(Qt::WindowDoesNotAcceptFocus);
  }

  // The panel is going: what the window hears from now on is not passed
  // on to it.
  void Detach() { panel_ = nullptr; }

 protected:
  bool event(QEvent* e) override {
    if (!panel_) return QWindow::event(e);
    switch (e->type()) {
      case QEvent::PlatformSurface: {
        auto* pe = static_cast<QPlatformSurfaceEvent*>(e);
        if (pe->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
          panel_->SurfaceCreated();
        else
          panel_->SurfaceDestroyed();
        break;
      }
      case QEvent::UpdateRequest: panel_->Repaint(); return true;
      case QEvent::Leave: panel_->HoverLeft(); break;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        // Where the compositor gives the keyboard to the surface clicked,
        // even one that takes no focus (weston, to a subsurface), the keys
        // go on to the panel's top-level window: an open menu there, or
        // the control with the focus.
        if (QWindow* top = panel_->window()->windowHandle(); top && top != this) {
          QCoreApplication::sendEvent(top, e);
          return true;
        }
        break;
      default: break;
    }
    return QWindow::event(e);
  }

  void exposeEvent(QExposeEvent*) override {
    if (panel_) panel_->SurfaceExposed();
  }

  void mousePressEvent(QMouseEvent* e) override {
    if (panel_) panel_->MouseEvent(e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (panel_) panel_->MouseEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (panel_) panel_->MouseEvent(e);
  }

 private:
  QtGLPanelPeer* panel_;
};

}  // namespace korvex_platform_detail

using korvex_platform_detail::GLSurfaceWindow;

QtGLPanelPeer::QtGLPanelPeer(TOpenGLPanel* owner, TControl* parent)
    : QtPeer(owner, ParentWidget(parent)) {
  setFocusPolicy(Qt::NoFocus);
  surface_ = new GLSurfaceWindow(this);
  container_ = QWidget::createWindowContainer(surface_, this);
  // While the context is being made ahead, the answer is waited for only
  // when the form is about to make its windows (BeforeWindowsMade), unless
  // it has made them already.
  if (!ContextBeingMadeAhead() || window()->testAttribute(Qt::WA_WState_Created)) SettleSurface();
  container_->setFocusPolicy(Qt::NoFocus);
  container_->setGeometry(rect());
  hint_timer_ = new QTimer(this);
  hint_timer_->setSingleShot(true);
  hint_timer_->setInterval(700);
  connect(hint_timer_, &QTimer::timeout, this, [this] {
    if (!tool_tip_.isEmpty()) QToolTip::showText(hover_pos_, tool_tip_, container_);
  });
}

QtGLPanelPeer::~QtGLPanelPeer() {
  // The surface's native window goes first, while the panel still hears
  // of it (its context goes with it); the window object goes with the
  // container, after the panel, and tells it nothing more.
  if (surface_) {
    LetFramesComeBack(surface_);
    surface_->destroy();
    surface_->Detach();
  }
  if (context_) {
    context_->doneCurrent();
    context_.reset();
  }
}

std::unique_ptr<TGLPanelPeer> NewGLPanelPeer(TOpenGLPanel* owner, TControl* parent) {
  return std::make_unique<QtGLPanelPeer>(owner, parent);
}

// A panel's peer is always the Qt one.
QWindow* QtGLPanelPeer::Surface() const { return surface_; }

QString QtGLPanelPeer::Description() const {
  return owner_ && owner_->Describe ? QStr(owner_->Describe()) : QString();
}

void QtGLPanelPeer::SetToolTip(const String& text) {
  tool_tip_ = QStr(text);
  setToolTip(tool_tip_);
}

int QtGLPanelPeer::DeviceWidth() const {
  return qRound(width() * (surface_ ? surface_->devicePixelRatio() : devicePixelRatioF()));
}

int QtGLPanelPeer::DeviceHeight() const {
  return qRound(height() * (surface_ ? surface_->devicePixelRatio() : devicePixelRatioF()));
}

void QtGLPanelPeer::ReportFailure(const String& text) {
  // A box is modal and lets the window paint again behind it; a failure
  // met while one is up is not reported a second time.
  if (reporting_) return;
  reporting_ = true;
  TModalScope modal;
  QMessageBox box(QMessageBox::NoIcon, Application ? QStr(Application->Title()) : QString(),
                  QStr(text), QMessageBox::Ok);
  ExecDialog(box);
  reporting_ = false;
}

void QtGLPanelPeer::SettleSurface() {
  if (surface_settled_) return;
  surface_settled_ = true;
  const bool opengl = OpenGLAvailable();
  create_failed_ = !opengl;
  if (!opengl && !surface_->handle()) surface_->setSurfaceType(QSurface::RasterSurface);
}

void QtGLPanelPeer::SurfaceCreated() {
  // Settled already, unless the window was made by another way than the
  // form's showing.
  SettleSurface();
  if (create_failed_) {
    ReportFailure(TOpenGLPanel::CreateFailedText());
    return;
  }
  auto ctx = NewContext();
  if (!ctx) {
    create_failed_ = true;
    ReportFailure(TOpenGLPanel::CreateFailedText());
    return;
  }
  context_ = std::move(ctx);
  // The context's format is settled once it is made.
  context_has_alpha_ = context_->format().alphaBufferSize() > 0;
  if (!MakeCurrent()) return;
  // A context that cannot draw the frame is as good as none; no other
  // panel is given one either.
  if (!CanDrawFixedFunction(*context_)) {
    context_->doneCurrent();
    context_.reset();
    MarkOpenGLUnusable();
    create_failed_ = true;
    ReportFailure(TOpenGLPanel::CreateFailedText());
    return;
  }
  if (owner_) owner_->DoInit();
  if (context_) context_->doneCurrent();
}

void QtGLPanelPeer::SurfaceDestroyed() {
  if (context_) {
    context_->doneCurrent();
    context_.reset();
  }
}

bool QtGLPanelPeer::MakeContextCurrent(int* error) {
  errno = 0;
  const bool made = context_->makeCurrent(surface_);
  *error = errno;
  return made;
}

bool QtGLPanelPeer::MakeCurrent() {
  if (!context_ || !surface_) return false;
  int error = 0;
  if (owner_ ? owner_->CallMakeContextCurrent(&error) : MakeContextCurrent(&error)) return true;
  ReportFailure(TOpenGLPanel::MakeCurrentFailedText(error));
  return false;
}

void QtGLPanelPeer::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  container_->setGeometry(rect());
  if (context_ && surface_->handle() && MakeCurrent() && owner_) owner_->DoResize();
  // The new size is drawn even where no exposure of the surface follows.
  ScheduleFrame();
}

void QtGLPanelPeer::showEvent(QShowEvent* e) {
  QFrame::showEvent(e);
  WatchTopLevel();
}

void QtGLPanelPeer::WatchTopLevel() {
  QWindow* top = window() ? window()->windowHandle() : nullptr;
  if (top == top_level_) return;
  if (top_level_) top_level_->removeEventFilter(this);
  top_level_ = top;
  if (top_level_) top_level_->installEventFilter(this);
}

bool QtGLPanelPeer::eventFilter(QObject* watched, QEvent* e) {
  // The top-level window came onto the screen, or was exposed again.
  if (watched == top_level_ && e->type() == QEvent::Expose && top_level_->isExposed())
    ScheduleFrame();
  return QFrame::eventFilter(watched, e);
}

bool QtGLPanelPeer::OnScreen() const {
  if (!context_ || !surface_ || !surface_->handle() || !surface_->isVisible()) return false;
  if (surface_->isExposed()) return true;
  // A surface inside another window is not always told that it is exposed:
  // on Wayland it is a subsurface, which the toolkit exposes only on a
  // later configure of the top level, and some compositors send just one.
  // It is on the screen whenever its top-level window is.
  return top_level_ && top_level_->isExposed();
}

void QtGLPanelPeer::ScheduleFrame() {
  if (frame_scheduled_) return;
  frame_scheduled_ = true;
  frames_when_scheduled_ = frames_;
  QTimer::singleShot(0, this, [this] {
    frame_scheduled_ = false;
    // A frame presented meanwhile (the surface's own exposure, a handler's
    // repaint) already shows the present state.
    if (frames_ == frames_when_scheduled_ && OnScreen()) PaintNow();
  });
}

void QtGLPanelPeer::SurfaceExposed() {
  if (surface_->isExposed()) PaintNow();
}

void QtGLPanelPeer::Repaint() {
  if (!OnScreen()) return;
  PaintNow();
}

namespace {
// The driver and the toolkit allocate and free blocks on the main thread on
// every frame, and over thousands of frames the allocator's main heap comes
// to hold more and more free pages between the blocks in use, which it
// keeps (resident memory grew by 1 to 10 MiB over 20,000 frames, in steps
// of about a mebibyte, while the blocks in use stayed the same).  Every
// 1,000 frames the panels present, those pages are handed back; the next
// frames fault in again the few the driver uses.
void HandBackFreePagesNowAndThen() {
  static long long presented = 0;
  if (++presented % 1000 == 0) malloc_trim(0);
}

// Sets the alpha of every pixel of the back buffer to 1 and leaves the
// colour channels, the clear colour, the write mask and the scissor test as
// they were.
void MakeBackBufferOpaque() {
  GLfloat clear[4];
  GLboolean mask[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

// The back buffer as an opaque image, top row first.
QImage ReadBackBuffer(int width, int height) {
  QImage back(width, height, QImage::Format_RGBA8888);
  if (back.isNull()) return back;
  GLint pack = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, back.bits());
  glPixelStorei(GL_PACK_ALIGNMENT, pack);
  // OpenGL's rows run bottom up; the window shows no alpha.
  return back.mirrored().convertToFormat(QImage::Format_RGB32);
}
}  // namespace

TRgbaFrame QtGLPanelPeer::GrabFrame() {
  QImage frame;
  if (OnScreen()) PaintNow(&frame);
  return ToRgbaFrame(frame);
}

void QtGLPanelPeer::SetCursor(TCursor cursor) {
  surface_->setCursor(QCursor(cursor == crClosedHand ? Qt::ClosedHandCursor : Qt::ArrowCursor));
}

void QtGLPanelPeer::MouseEvent(QMouseEvent* e) {
  const auto button_of = [](Qt::MouseButton b) -> std::optional<TMouseButton> {
    switch (b) {
      case Qt::LeftButton: return mbLeft;
      case Qt::RightButton: return mbRight;
      case Qt::MiddleButton: return mbMiddle;
      default: return std::nullopt;
    }
  };
  const QPointF at = e->position();
  const std::optional<TMouseButton> button = button_of(e->button());
  // No hint while a button is held: a press puts away the one shown.
  if (e->type() != QEvent::MouseMove || buttons_held_ != 0) HoverLeft();
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (!button) break;
      buttons_held_ |= e->button();
      if (owner_) owner_->DoMouseDown(*button, at.x(), at.y());
      break;
    case QEvent::MouseButtonRelease:
      if (!button || !(buttons_held_ & e->button())) break;
      buttons_held_ &= ~e->button();
      if (owner_) owner_->DoMouseUp(*button, at.x(), at.y());
      break;
    case QEvent::MouseMove:
      if (buttons_held_ == 0) HoverAt(e->globalPosition().toPoint());
      if (owner_) owner_->DoMouseMove(mbLeft, at.x(), at.y());
      break;
    default: break;
  }
  e->accept();
}

bool QtGLPanelPeer::SurfaceHasAlpha() const { return context_ && context_has_alpha_; }

void QtGLPanelPeer::PaintNow(QImage* grab) {
  if (!context_ || !MakeCurrent()) return;
  if (owner_) owner_->DoPaint();
  // The frame leaves the alpha its drawing gave (the background's is 0.3).
  // Where the surface keeps an alpha channel (the Wayland plugin gives
  // every window one), the compositor would show the view see-through
  // and with its colours scaled by that alpha; an opaque view shows the
  // colours as drawn.
  if (SurfaceHasAlpha()) MakeBackBufferOpaque();
  if (grab && context_) *grab = ReadBackBuffer(DeviceWidth(), DeviceHeight());
  if (context_) {
    context_->swapBuffers(surface_);
    NoteFrame();
    ++frames_;
    HandBackFreePagesNowAndThen();
  }
  AnnounceDescription();
}

void QtGLPanelPeer::AnnounceDescription() {
  if (!owner_ || !owner_->Describe || !QAccessible::isActive()) return;
  QString now = Description();
  if (now == described_) return;
  described_ = std::move(now);
  QAccessibleEvent event(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
}

void QtGLPanelPeer::HoverAt(const QPoint& global) {
  hover_pos_ = global;
  if (QToolTip::isVisible()) return;
  hint_timer_->start();
}

void QtGLPanelPeer::HoverLeft() {
  hint_timer_->stop();
  QToolTip::hideText();
}

int StartDragDistance() { return QGuiApplication::styleHints()->startDragDistance(); }

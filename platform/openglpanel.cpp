#include "openglpanel.h"

#include <GL/gl.h>
#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QThread>
#include <QTimer>
#include <QToolTip>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "forms.h"
#include "titlebar.h"

namespace korvex_platform_detail {

// The native window that the panel draws into.
class GLSurfaceWindow : public QWindow {
 public:
  explicit GLSurfaceWindow(TOpenGLPanel* panel) : panel_(panel) {
    // An OpenGL window unless the display turns out to give no OpenGL.
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(TOpenGLPanel::SurfaceFormat());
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
  TOpenGLPanel* panel_;
};

}  // namespace korvex_platform_detail

using korvex_platform_detail::GLSurfaceWindow;

QSurfaceFormat TOpenGLPanel::SurfaceFormat() {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setRedBufferSize(8);
  f.setGreenBufferSize(8);
  f.setBlueBufferSize(8);
  // RGBA drawing needs no alpha in the window itself: with one, a
  // compositing desktop would show the view as see-through as the alpha
  // the frame leaves behind.
  f.setAlphaBufferSize(0);
  f.setDepthBufferSize(24);
  f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  // Every repaint is presented as soon as it is drawn.
  f.setSwapInterval(0);
  return f;
}

namespace {
// A context in the panel's format; null when the display gives none.
std::unique_ptr<QOpenGLContext> MakeContext() {
  auto ctx = std::make_unique<QOpenGLContext>();
  ctx->setFormat(TOpenGLPanel::SurfaceFormat());
  if (!ctx->create()) return nullptr;
  return ctx;
}

// Whether the current context can draw the view's frame, which needs the
// fixed-function pipeline of OpenGL 1.1: a version it reports and that can
// be read, at least 1.1, desktop OpenGL, and the deprecated functions kept
// (not a core profile, not forward-compatible, not a 3.1 context without
// the compatibility extension).  Some contexts are made and made current
// but cannot draw it: one over indirect GLX that reports no usable
// version, one that a driver setting makes forward-compatible.
bool CanDrawFixedFunction(QOpenGLContext& ctx) {
  if (ctx.isOpenGLES()) return false;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0;
  int minor = 0;
  if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  if (major < 1 || (major == 1 && minor < 1)) return false;
  if (major < 3) return true;
  GLint flags = 0;
  glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
  if (flags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT) return false;
  if (major == 3 && minor == 1) return ctx.hasExtension(QByteArrayLiteral("GL_ARB_compatibility"));
  if (major == 3 && minor == 0) return true;
  GLint profile = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  return !(profile & GL_CONTEXT_CORE_PROFILE_BIT);
}

// Whether this display can give an OpenGL context at all, asked once by
// making one.  That context is kept for the first panel that needs one, so
// that start-up makes one context, not two; until then it belongs to the
// application object and goes with it.
QPointer<QOpenGLContext> g_spare_context;

// The thread making that context ahead (TOpenGLPanel::MakeContextAhead),
// until the first one to need the answer waits for it; then what it made.
QThread* g_ahead = nullptr;
QOpenGLContext* g_ahead_context = nullptr;

// The context the thread made, once it has finished; null when it made
// none.
std::unique_ptr<QOpenGLContext> JoinAhead() {
  g_ahead->wait();
  delete g_ahead;
  g_ahead = nullptr;
  std::unique_ptr<QOpenGLContext> made(g_ahead_context);
  g_ahead_context = nullptr;
  return made;
}

// The answer, once asked: 1 when the display gives OpenGL, 0 when not.
int g_available = -1;

bool OpenGLAvailable() {
  if (g_available < 0) {
    std::unique_ptr<QOpenGLContext> probe = g_ahead ? JoinAhead() : MakeContext();
    g_available = probe != nullptr;
    if (probe) {
      probe->setParent(QCoreApplication::instance());
      g_spare_context = probe.release();
    }
  }
  return g_available == 1;
}

// The kept context if it is still there, else a new one.
std::unique_ptr<QOpenGLContext> NewContext() {
  if (QOpenGLContext* spare = g_spare_context.data()) {
    g_spare_context.clear();
    spare->setParent(nullptr);
    return std::unique_ptr<QOpenGLContext>(spare);
  }
  return MakeContext();
}
}  // namespace

TOpenGLPanel::TOpenGLPanel(TControl* parent)
    : QFrame(parent ? parent->Widget() : nullptr), TControl(this, parent) {
  SetTabStop(false);
  surface_ = new GLSurfaceWindow(this);
  container_ = QWidget::createWindowContainer(surface_, this);
  // While the context is being made ahead, the answer is waited for only
  // when the form is about to make its windows (BeforeWindowsMade), unless
  // it has made them already.
  if (!g_ahead || window()->testAttribute(Qt::WA_WState_Created)) SettleSurface();
  container_->setFocusPolicy(Qt::NoFocus);
  container_->setGeometry(rect());
  hint_timer_ = new QTimer(this);
  hint_timer_->setSingleShot(true);
  hint_timer_->setInterval(700);
  connect(hint_timer_, &QTimer::timeout, this, [this] {
    if (EffectiveShowHint() && !Hint().isEmpty())
      QToolTip::showText(hover_pos_, Hint(), container_);
  });
}

TOpenGLPanel::~TOpenGLPanel() {
  // The surface's native window goes first, while the panel still hears
  // of it (its context goes with it); the window object goes with the
  // container, after the panel, and tells it nothing more.
  if (surface_) {
    surface_->destroy();
    surface_->Detach();
  }
  if (context_) {
    context_->doneCurrent();
    context_.reset();
  }
}

QWindow* TOpenGLPanel::Surface() const { return surface_; }

int TOpenGLPanel::DeviceWidth() const {
  return qRound(width() * (surface_ ? surface_->devicePixelRatio() : devicePixelRatioF()));
}

int TOpenGLPanel::DeviceHeight() const {
  return qRound(height() * (surface_ ? surface_->devicePixelRatio() : devicePixelRatioF()));
}

QString TOpenGLPanel::MakeCurrentFailedText(int error) {
  return QStringLiteral("wglMakeCurrent:") + QString::number(error);
}

QString TOpenGLPanel::CreateFailedText() { return QStringLiteral("Open GL Context Create Failed"); }

void TOpenGLPanel::ReportFailure(const QString& text) {
  // A box is modal and lets the window paint again behind it; a failure
  // met while one is up is not reported a second time.
  if (reporting_) return;
  reporting_ = true;
  TModalScope modal;
  QMessageBox box(QMessageBox::NoIcon, Application ? Application->Title() : QString(), text,
                  QMessageBox::Ok);
  ExecDialog(box);
  reporting_ = false;
}

void TOpenGLPanel::MakeContextAhead() {
  if (g_ahead || g_available >= 0 || !QCoreApplication::instance()) return;
  QThread* gui = QCoreApplication::instance()->thread();
  g_ahead = QThread::create([gui] {
    std::unique_ptr<QOpenGLContext> made = MakeContext();
    if (made) made->moveToThread(gui);
    g_ahead_context = made.release();
  });
  // A program that ends before any panel has asked still waits for the
  // thread, while the toolkit it uses is there.
  qAddPostRoutine([] { OpenGLAvailable(); });
  g_ahead->start();
}

void TOpenGLPanel::SettleSurface() {
  if (surface_settled_) return;
  surface_settled_ = true;
  const bool opengl = OpenGLAvailable();
  create_failed_ = !opengl;
  if (!opengl && !surface_->handle()) surface_->setSurfaceType(QSurface::RasterSurface);
}

void TOpenGLPanel::BeforeWindowsMade() { SettleSurface(); }

void TOpenGLPanel::SurfaceCreated() {
  // Settled already, unless the window was made by another way than the
  // form's showing.
  SettleSurface();
  if (create_failed_) {
    ReportFailure(CreateFailedText());
    return;
  }
  auto ctx = NewContext();
  if (!ctx) {
    create_failed_ = true;
    ReportFailure(CreateFailedText());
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
    g_available = 0;
    create_failed_ = true;
    ReportFailure(CreateFailedText());
    return;
  }
  DispatchEvent(OnInit, this);
  if (context_) context_->doneCurrent();
}

void TOpenGLPanel::SurfaceDestroyed() {
  if (context_) {
    context_->doneCurrent();
    context_.reset();
  }
}

bool TOpenGLPanel::MakeContextCurrent(int* error) {
  errno = 0;
  const bool made = context_->makeCurrent(surface_);
  *error = errno;
  return made;
}

bool TOpenGLPanel::MakeCurrent() {
  if (!context_ || !surface_) return false;
  int error = 0;
  if (MakeContextCurrent(&error)) return true;
  ReportFailure(MakeCurrentFailedText(error));
  return false;
}

void TOpenGLPanel::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  container_->setGeometry(rect());
  if (context_ && surface_->handle() && MakeCurrent()) DispatchEvent(OnResize, this);
  // The new size is drawn even where no exposure of the surface follows.
  ScheduleFrame();
}

void TOpenGLPanel::showEvent(QShowEvent* e) {
  QFrame::showEvent(e);
  WatchTopLevel();
}

void TOpenGLPanel::WatchTopLevel() {
  QWindow* top = window() ? window()->windowHandle() : nullptr;
  if (top == top_level_) return;
  if (top_level_) top_level_->removeEventFilter(this);
  top_level_ = top;
  if (top_level_) top_level_->installEventFilter(this);
}

bool TOpenGLPanel::eventFilter(QObject* watched, QEvent* e) {
  // The top-level window came onto the screen, or was exposed again.
  if (watched == top_level_ && e->type() == QEvent::Expose && top_level_->isExposed())
    ScheduleFrame();
  return QFrame::eventFilter(watched, e);
}

bool TOpenGLPanel::OnScreen() const {
  if (!context_ || !surface_ || !surface_->handle() || !surface_->isVisible()) return false;
  if (surface_->isExposed()) return true;
  // A surface inside another window is not always told that it is exposed:
  // on Wayland it is a subsurface, which the toolkit exposes only on a
  // later configure of the top level, and some compositors send just one.
  // It is on the screen whenever its top-level window is.
  return top_level_ && top_level_->isExposed();
}

void TOpenGLPanel::ScheduleFrame() {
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

void TOpenGLPanel::SurfaceExposed() {
  if (surface_->isExposed()) PaintNow();
}

void TOpenGLPanel::Repaint() {
  if (!OnScreen()) return;
  PaintNow();
}

namespace {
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

QImage TOpenGLPanel::GrabFrame() {
  QImage frame;
  if (OnScreen()) PaintNow(&frame);
  return frame;
}

void TOpenGLPanel::SetCursor(Qt::CursorShape shape) { surface_->setCursor(QCursor(shape)); }

void TOpenGLPanel::MouseEvent(QMouseEvent* e) {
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
  // Each handler runs as an event handler; a copy, so that a handler that
  // rebinds itself runs to its end.
  const auto run = [&](const TMouseEvent handler, TMouseButton b) {
    if (handler)
      DispatchEvent(TNotifyEvent([&](TObject* s) { handler(s, b, at.x(), at.y()); }), this);
  };
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (!button) break;
      buttons_held_ |= e->button();
      run(OnMouseDown, *button);
      break;
    case QEvent::MouseButtonRelease:
      if (!button || !(buttons_held_ & e->button())) break;
      buttons_held_ &= ~e->button();
      run(OnMouseUp, *button);
      break;
    case QEvent::MouseMove:
      if (buttons_held_ == 0) HoverAt(e->globalPosition().toPoint());
      run(OnMouseMove, mbLeft);
      break;
    default: break;
  }
  e->accept();
}

bool TOpenGLPanel::SurfaceHasAlpha() const { return context_ && context_has_alpha_; }

void TOpenGLPanel::PaintNow(QImage* grab) {
  if (!context_ || !MakeCurrent()) return;
  DispatchEvent(OnPaint, this);
  // The frame leaves the alpha its drawing gave (the background's is 0.3).
  // Where the surface keeps an alpha channel (the Wayland plugin gives
  // every window one), the compositor would show the view see-through
  // and with its colours scaled by that alpha; an opaque view shows the
  // colours as drawn.
  if (SurfaceHasAlpha()) MakeBackBufferOpaque();
  if (grab && context_) *grab = ReadBackBuffer(DeviceWidth(), DeviceHeight());
  if (context_) {
    context_->swapBuffers(surface_);
    ++frames_;
  }
  AnnounceDescription();
}

void TOpenGLPanel::AnnounceDescription() {
  if (!Describe || !QAccessible::isActive()) return;
  QString now = Describe();
  if (now == described_) return;
  described_ = std::move(now);
  QAccessibleEvent event(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
}

void TOpenGLPanel::HoverAt(const QPoint& global) {
  hover_pos_ = global;
  if (QToolTip::isVisible()) return;
  hint_timer_->start();
}

void TOpenGLPanel::HoverLeft() {
  hint_timer_->stop();
  QToolTip::hideText();
}

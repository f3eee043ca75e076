#include "qt_context.h"

#include <GL/gl.h>
#include <QCoreApplication>
#include <QPointer>
#include <QSurfaceFormat>
#include <QThread>
#include <cstdio>

#include "qt_access.h"

namespace {
// A context in the panel's format; null when the display gives none.
std::unique_ptr<QOpenGLContext> MakeContext() {
  auto ctx = std::make_unique<QOpenGLContext>();
  ctx->setFormat(PanelSurfaceFormat());
  if (!ctx->create()) return nullptr;
  return ctx;
}

// The context made to ask whether the display gives OpenGL: kept for the
// first panel that needs one, so that start-up makes one context, not two;
// until then it belongs to the application object and goes with it.
QPointer<QOpenGLContext> g_spare_context;

// The thread making that context ahead (MakeContextAhead), until the first
// one to need the answer waits for it; then what it made.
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
}  // namespace

// Some contexts are made and made current but cannot draw the frame: one
// over indirect GLX that reports no usable version, one that a driver
// setting makes forward-compatible.  It takes a version the context reports
// and that can be read, at least 1.1, desktop OpenGL, and the deprecated
// functions kept (not a core profile, not forward-compatible, not a 3.1
// context without the compatibility extension).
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

void MarkOpenGLUnusable() { g_available = 0; }

bool ContextBeingMadeAhead() { return g_ahead != nullptr; }

std::unique_ptr<QOpenGLContext> NewContext() {
  if (QOpenGLContext* spare = g_spare_context.data()) {
    g_spare_context.clear();
    spare->setParent(nullptr);
    return std::unique_ptr<QOpenGLContext>(spare);
  }
  return MakeContext();
}

void MakeContextAhead() {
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

/*
 * Draws the first frame inside the first usable expose event, then leaves any further frames to a
 * zero-delay timer, so they run from the event loop on the same context.
 */
#include "qt_reference_view.h"

#include <QCoreApplication>
#include <QSurfaceFormat>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "figures.h"
#include "scene.h"

QtReferenceView::QtReferenceView(QWindow* parent, long frames, const char* program)
    : QWindow(parent), frames_(frames), program_(program) {
  setSurfaceType(QWindow::OpenGLSurface);
  QSurfaceFormat format;
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setDepthBufferSize(24);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  setFormat(format);
}

void QtReferenceView::exposeEvent(QExposeEvent*) {
  // Expose events also arrive when the window is hidden or shown again; drawn_ keeps the set-up to
  // one time.
  if (!isExposed() || drawn_) return;
  drawn_ = true;
  // Must precede create(), which reads the format.
  context_.setFormat(requestedFormat());
  if (!context_.create() || !context_.makeCurrent(this)) {
    std::fprintf(stderr, "%s: cannot make the OpenGL context current\n", program_);
    std::exit(1);
  }
  InitView(width(), height());
  Frame();
  // The rest outside the exposure's handler, which they would enter again.
  if (frames_ > 0) QTimer::singleShot(0, this, [this] { RestOfFrames(); });
}

void QtReferenceView::Frame() {
  PaintScene(true);
  context_.swapBuffers(this);
}

void QtReferenceView::RestOfFrames() {
  QCoreApplication::processEvents();
  // Starts at 1 because exposeEvent drew the first frame: frames_ = 3 draws two more here, 1 draws
  // none.
  for (long i = 1; i < frames_; ++i) {
    context_.makeCurrent(this);
    Frame();
    QCoreApplication::processEvents();
  }
  std::printf("resident_kib %ld\n", korvex_bench::ResidentKiB());
  std::fflush(stdout);
  QCoreApplication::exit(0);
}

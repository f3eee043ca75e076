#include "frames_back.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWindow>

#include "wayland.h"

namespace {
// Long enough for a compositor refreshing at 30 Hz or more to have answered
// the frame (a surface inside a window may only be answered once that window
// has committed), and for the thread to have handled the answer even when
// it is held up for tens of milliseconds (wayland_frames_come_back holds it
// 20 ms at each callback; 60 ms was not always enough there).
constexpr qint64 kFrameComesBackMs = 120;

QElapsedTimer& LastFrame() {
  static QElapsedTimer last;
  return last;
}

// Notes the update requests and exposures of the windows it watches.
class FrameNoter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Expose) NoteFrame();
    return false;
  }
};
}  // namespace

void NoteFrame() { LastFrame().start(); }

void NoteFramesOf(QWindow* window) {
  if (!window || !QCoreApplication::instance() || !OnWayland()) return;
  // One for the application's life; a later application object makes its own.
  static QPointer<FrameNoter> noter;
  if (!noter) noter = new FrameNoter(QCoreApplication::instance());
  window->removeEventFilter(noter);
  window->installEventFilter(noter);
}

void LetFramesComeBack(const QWindow* window) {
  if (!window || !window->handle() || !OnWayland()) return;
  const QElapsedTimer& last = LastFrame();
  if (!last.isValid()) return;
  const qint64 since = last.elapsed();
  if (since < kFrameComesBackMs)
    QThread::msleep(static_cast<unsigned long>(kFrameComesBackMs - since));
}

// The least Qt program that shows korvex's first frame, for startup_bench
// and frame_bench: no widgets, one plain top-level QWindow of the main
// window's client size (804x519), centred on the screen, with one native
// OpenGL QWindow where the view is (480x519, at its left), drawn by the
// program's own scene code.  Between minimal_window (no toolkit) and
// korvex it splits korvex's figures into what the toolkit itself costs and
// what korvex adds.
//
//   minimal_qt_window             one frame at the start-up state (the
//                                 same frame korvex shows first), then it
//                                 runs the event loop until it is killed
//   minimal_qt_window --frames N  N frames, then prints "resident_kib K"
//                                 (its resident set after them) and ends
//
// Exit code 1 when it cannot make the context, 2 on a command line it does
// not know.
#include <QExposeEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QSurfaceFormat>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "figures.h"
#include "scene.h"

namespace {

class ViewWindow : public QWindow {
 public:
  ViewWindow(QWindow* parent, long frames) : QWindow(parent), frames_(frames) {
    setSurfaceType(QWindow::OpenGLSurface);
    // What the program's panel asks for: 8 bits each of red, green and
    // blue, a depth buffer, double-buffered.
    QSurfaceFormat format;
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    setFormat(format);
  }

 protected:
  void exposeEvent(QExposeEvent*) override {
    if (!isExposed() || drawn_) return;
    drawn_ = true;
    context_.setFormat(requestedFormat());
    if (!context_.create() || !context_.makeCurrent(this)) {
      std::fprintf(stderr, "minimal_qt_window: cannot make the OpenGL context current\n");
      std::exit(1);
    }
    InitView(width(), height());
    for (long i = 0; i < (frames_ > 0 ? frames_ : 1); ++i) {
      PaintScene(true);
      context_.swapBuffers(this);
    }
    if (frames_ > 0) {
      std::printf("resident_kib %ld\n", korvex_bench::ResidentKiB());
      std::fflush(stdout);
      QCoreApplication::exit(0);
    }
  }

 private:
  long frames_;
  bool drawn_ = false;
  QOpenGLContext context_;
};

}  // namespace

int main(int argc, char** argv) {
  const long frames = korvex_bench::FramesArgument(argc, argv, "minimal_qt_window");
  if (frames < 0) return 2;
  QGuiApplication app(argc, argv);
  QWindow top;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  top.setGeometry((screen.width() - 804) / 2, (screen.height() - 519) / 2, 804, 519);
  ViewWindow view(&top, frames);
  view.setGeometry(0, 0, 480, 519);
  view.show();
  top.show();
  return app.exec();
}

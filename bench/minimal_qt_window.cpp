// The least Qt program that shows korvex's first frame, for startup_bench
// and frame_bench: no widgets, one plain top-level QWindow of the main
// window's client size (804x519), centred on the screen, with the native
// OpenGL view (QtReferenceView, 480x519, at its left).  Between
// minimal_window (no toolkit) and minimal_widget_window (the widgets) it
// splits korvex's figures into what the toolkit itself costs, what its
// widgets cost and what korvex adds.
//
//   minimal_qt_window             one frame at the start-up state (the
//                                 same frame korvex shows first), then it
//                                 runs the event loop until it is killed
//   minimal_qt_window --frames N  N frames, then prints "resident_kib K"
//                                 (its resident set after them) and ends
//
// Exit code 1 when it cannot make the context, 2 on a command line it does
// not know.
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "figures.h"
#include "qt_reference_view.h"

int main(int argc, char** argv) {
  const long frames = korvex_bench::FramesArgument(argc, argv, "minimal_qt_window");
  if (frames < 0) return 2;
  QGuiApplication app(argc, argv);
  QWindow top;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  top.setGeometry((screen.width() - 804) / 2, (screen.height() - 519) / 2, 804, 519);
  QtReferenceView view(&top, frames, "minimal_qt_window");
  view.setGeometry(0, 0, 480, 519);
  view.show();
  top.show();
  return app.exec();
}

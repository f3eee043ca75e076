// The épure window's fold: what a frame of the planes coming together
// costs against a frame of the flat drawing of the same size, and how many
// frames the window paints for the ticks of its play.  Reported, not gated.
//
//   BM_Frame/FOLD/W/H   what the window does for a frame: the display list
//                       made (epure::Fold), taken into the layer's picture
//                       with its SVG (EpureDrawing) and painted
//                       (PaintDrawing) into a W x H image, at fold 45 and
//                       at 90 (the flat drawing), at 480x480 and 1920x1080
//   BM_Play             the window beside the main window (a 420x460
//                       drawing) played from 0 to 90, its ticks and its
//                       paints counted
//
// Counters: frame_us (the median frame); for the play, ticks, paints,
// paints_per_tick and play_s (the time it took, about 2.5 s).

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "epure_companion.h"
#include "epure_fold.h"
#include "main_window_bench.h"
#include "qt_picturewindow.h"

namespace {

void BM_Frame(benchmark::State& state) {
  const double fold = static_cast<double>(state.range(0));
  const int width = static_cast<int>(state.range(1));
  const int height = static_cast<int>(state.range(2));
  QImage image(width, height, QImage::Format_RGB32);
  std::vector<double> times;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    const epure::FoldDrawing d = epure::Fold(20, 40, 60, 30, 20, fold, width, height);
    const TDrawing drawing = EpureDrawing(d, "A", "Liberation Sans");
    QPainter painter(&image);
    PaintDrawing(painter, drawing);
    painter.end();
    times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  state.counters["frame_us"] = times[times.size() / 2];
}
BENCHMARK(BM_Frame)
    ->Args({45, 480, 480})
    ->Args({90, 480, 480})
    ->Args({45, 1920, 1080})
    ->Args({90, 1920, 1080})
    ->Unit(benchmark::kMicrosecond);

// Counts the view's paints.
class Paints : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
};

void BM_Play(benchmark::State& state) {
  ShowEpureWindow(Form1);
  EpureWindow* epure = TheEpureWindow();
  QtPictureFrame* window = QtPictureWindow(&epure->Window());
  if (!QTest::qWaitForWindowExposed(window, 5000)) {
    state.SkipWithError("the window was not shown");
    return;
  }
  auto* timer = window->findChild<QTimer*>();
  Paints paints;
  window->View()->installEventFilter(&paints);
  int ticks = 0;
  // Counted for this run only: the window outlives it.
  struct Counting {
    QMetaObject::Connection connection;
    ~Counting() { QObject::disconnect(connection); }
  } counting{QObject::connect(timer, &QTimer::timeout, [&] { ++ticks; })};
  double seconds = 0;
  for (auto _ : state) {
    window->Slider()->setValue(0);
    if (epure->Fold() != 0.0) {
      state.SkipWithError("the slider did not take it to 0");
      return;
    }
    ticks = 0;
    paints.count = 0;
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(window->Button(), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return epure->Fold() == 90.0; }, 10000)) {
      state.SkipWithError("the play did not end");
      return;
    }
    seconds = static_cast<double>(clock.elapsed()) / 1000.0;
  }
  state.counters["ticks"] = ticks;
  state.counters["paints"] = paints.count;
  state.counters["paints_per_tick"] = ticks ? static_cast<double>(paints.count) / ticks : 0.0;
  state.counters["play_s"] = seconds;
}
BENCHMARK(BM_Play)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return korvex_bench::RunMainWindowBenchmarks(argc, argv, "fold_bench",
                                               [](const korvex_bench::CountingReporter&) {});
}

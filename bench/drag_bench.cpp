// The cost of turning the view by dragging it, against one step of a track
// bar, both measured in the same run in the real main window started in
// this process as the program starts it.
//
//   BM_Drag/480/519     the view at its start-up size
//   BM_Drag/1920/1080   the view at 1920x1080 (needs the large screen that
//                       scripts/bench.sh gives)
//
// Each iteration times, one after the other (the order turns round):
//   - a drag: a left-button press on the view, 200 motion events 2 pixels
//     apart to the right (so each one moves the Y angle's bar by one degree
//     and every one of them counts), and the release, each delivered through
//     the toolkit's event path (QTest on the view's window);
//   - a step: a Right or Left key on TrackBar1, as step_bench makes it.
// Counters (medians over the iterations of the run):
//   event_us          the drag's time divided by its 200 motion events
//   step_us           the key step
//   ratio             event_us / step_us (target 2)
//   frames_per_event  frames presented during the drag per motion event
// The manual time (the table's Time column) is the mean time of a whole
// drag.  Summary lines after the table give the figures with the target.
// Exit code 1 when a benchmark stopped with an error.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "forms.h"
#include "main_window.h"
#include "main_window_bench.h"

using namespace korvex_bench;

namespace {

constexpr int kMotionEvents = 200;
constexpr int kPixelsPerEvent = 2;
// The target: a motion event within this many times a track bar step.
constexpr double kDragTarget = 2.0;

void BM_Drag(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  if (const char* error = SizeView(w, h)) {
    state.SkipWithError(error);
    return;
  }
  TOpenGLPanel* panel = Form1->OpenGLPanel1;
  QWindow* view = QtSurface(panel);
  TTrackBar* bar = Form1->TrackBar1;
  if (bar->Position() <= bar->Min() || bar->Position() >= bar->Max()) {
    state.SkipWithError("the track bar stands at an end");
    return;
  }
  // The drag runs along the middle of the view, from its left part.
  const QPoint from(std::max(4, w / 8), h / 2);

  std::vector<double> per_event, steps, frames_per_event;
  long long n = 0;
  for (auto _ : state) {
    double event = 0, step = 0;
    const bool right = n % 2 == 0;
    for (int k = 0; k < 2; ++k) {
      if ((k + n) % 2 == 0) {
        const int y_before = Form1->TrackBar2->Position();
        const long long frames = panel->FramesPresented();
        const auto t0 = Clock::now();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= kMotionEvents; ++i)
          QTest::mouseMove(view, from + QPoint(i * kPixelsPerEvent, 0));
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier,
                            from + QPoint(kMotionEvents * kPixelsPerEvent, 0));
        const auto t1 = Clock::now();
        const int expected = (y_before + kMotionEvents * kPixelsPerEvent / 2) % 360;
        if (Form1->TrackBar2->Position() != expected) {
          state.SkipWithError("the drag did not turn the view by the distance dragged");
          return;
        }
        event = Seconds(t1 - t0) / kMotionEvents;
        frames_per_event.push_back(static_cast<double>(panel->FramesPresented() - frames) /
                                   kMotionEvents);
      } else {
        const int position = bar->Position();
        const auto t0 = Clock::now();
        QTest::keyClick(QtWidget(bar), right ? Qt::Key_Right : Qt::Key_Left);
        const auto t1 = Clock::now();
        if (bar->Position() != position + (right ? 1 : -1)) {
          state.SkipWithError("the key step did not move the bar");
          return;
        }
        step = Seconds(t1 - t0);
      }
      QCoreApplication::processEvents();
    }
    ++n;
    state.SetIterationTime(event * kMotionEvents);
    per_event.push_back(event);
    steps.push_back(step);
  }
  if (per_event.empty()) return;
  const double event_us = Median(per_event) * 1e6;
  const double step_us = Median(steps) * 1e6;
  state.counters["event_us"] = event_us;
  state.counters["step_us"] = step_us;
  state.counters["ratio"] = step_us > 0 ? event_us / step_us : 0;
  state.counters["frames_per_event"] = Median(frames_per_event);
}

BENCHMARK(BM_Drag)->Apply(AtBothSizes);

void PrintSummary(const CountingReporter& reporter) {
  using R = CountingReporter;
  for (const auto& run : reporter.reported) {
    char rest[128];
    std::snprintf(rest, sizeof rest, "%.2f frames a motion event",
                  R::Counter(run, "frames_per_event"));
    PrintAgainstReference(run, "drag", static_cast<long long>(run.iterations),
                          "a motion event of a drag", "event_us", "one track bar step", "step_us",
                          kDragTarget, rest);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  return korvex_bench::RunMainWindowBenchmarks(argc, argv, "drag_bench", PrintSummary);
}

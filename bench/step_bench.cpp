// The cost of one step of the X angle's track bar, made as the user makes
// it: a key press and release (Right or Left, alternately, so the bar moves
// every time) sent to TrackBar1 of the real main window, started in this
// process as the program starts it.  The step runs TrackBar1Change, which
// repaints the view and writes the angle into Edit1; that runs Edit1Change,
// which repaints again: two presented frames.
//
//   BM_Step/480/519     the view at its start-up size
//   BM_Step/1920/1080   the view at 1920x1080 (the window 2244x1080; needs
//                       the large screen that scripts/bench.sh gives, with room for the reference
//                       below the window)
//
// Each iteration times, one after the other (the order turns round):
//   - the step: QTest::keyClick on TrackBar1, until it returns; it must have
//     presented two frames, moved the bar by one and put its position into
//     Edit1, or the benchmark ends with an error;
//   - two reference frames: the same frame, from the same viewState, drawn
//     twice by the least program that can draw it (ReferenceView: plain
//     Xlib + GLX and our scene code, a window of the same size at the bottom
//     left of the screen), each made current, drawn and presented.
// Right after the step (outside step_us) the event loop runs once: what the
// step left posted (the bar's and the box's own repaint) is timed with the
// step as step_loop_us.
// Counters (medians over all iterations of the run):
//   step_us            the step, until keyClick returns
//   two_references_us  the two reference frames
//   ratio              step_us / two_references_us (target 1.1)
//   step_loop_us     the step plus the event loop pass after it
//   step_faults      minor page faults of the process per step (getrusage)
// The manual time (the table's Time column) is the mean of the steps.
// Summary lines after the table give the figures with the target.  Exit code 1 when a benchmark
// stopped with an error.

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

// The target: a step within this many times two reference frames.
constexpr double kStepTarget = 1.1;

void BM_Step(benchmark::State& state) {
  SameFrameReference reference;
  if (!SizeViewAndReference(state, reference)) return;
  TTrackBar* bar = Form1->TrackBar1;
  TOpenGLPanel* panel = Form1->OpenGLPanel1;
  // The bar must be able to move both ways.
  if (bar->Position() <= bar->Min() || bar->Position() >= bar->Max()) {
    state.SkipWithError("the track bar stands at an end");
    return;
  }

  std::vector<double> step, references, step_loop;
  long long n = 0, step_faults = 0;
  for (auto _ : state) {
    double s = 0, r = 0, loop = 0;
    const bool right = n % 2 == 0;
    // 0: the step, 1: two reference frames; the order turns round every
    // second iteration, so that both orders meet both directions.
    const int first = static_cast<int>((n / 2) % 2);
    for (const int k : {first, 1 - first}) {
      if (k == 0) {
        const int position = bar->Position();
        const long long frames = panel->FramesPresented();
        const long long faults = MinorFaults();
        const auto t0 = Clock::now();
        QTest::keyClick(QtWidget(bar), right ? Qt::Key_Right : Qt::Key_Left);
        const auto t1 = Clock::now();
        step_faults += MinorFaults() - faults;
        QCoreApplication::processEvents();
        const auto t2 = Clock::now();
        const int moved = bar->Position();
        if (panel->FramesPresented() != frames + 2 || moved != position + (right ? 1 : -1) ||
            Form1->Edit1->Text() != std::to_string(moved)) {
          state.SkipWithError(
              "the key step did not present two frames, move the bar by one and show the angle");
          return;
        }
        s = Seconds(t1 - t0);
        loop = Seconds(t2 - t0);
      } else {
        // The step's two frames, at the state the step left: what any
        // program must at least do for it.
        r = reference.TimedFrame() + reference.TimedFrame();
      }
    }
    ++n;
    state.SetIterationTime(s);
    step.push_back(s);
    references.push_back(r);
    step_loop.push_back(loop);
    QCoreApplication::processEvents();
  }
  if (step.empty()) return;
  const double step_us = Median(step) * 1e6;
  const double references_us = Median(references) * 1e6;
  state.counters["step_us"] = step_us;
  state.counters["two_references_us"] = references_us;
  state.counters["ratio"] = references_us > 0 ? step_us / references_us : 0;
  state.counters["step_loop_us"] = Median(step_loop) * 1e6;
  state.counters["step_faults"] =
      static_cast<double>(step_faults) / static_cast<double>(step.size());
}

BENCHMARK(BM_Step)->Apply(AtBothSizes);

void PrintSummary(const CountingReporter& reporter) {
  using R = CountingReporter;
  for (const auto& run : reporter.reported) {
    char rest[128];
    std::snprintf(rest, sizeof rest,
                  "step with the event loop pass after it %.0f us; %.0f page faults per step",
                  R::Counter(run, "step_loop_us"), R::Counter(run, "step_faults"));
    PrintAgainstReference(run, "step", static_cast<long long>(run.iterations), "step", "step_us",
                          "two same-frame reference frames", "two_references_us", kStepTarget,
                          rest);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  return korvex_bench::RunMainWindowBenchmarks(argc, argv, "step_bench", PrintSummary);
}

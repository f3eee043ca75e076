// What the benchmarks of the real main window share: starting it in the
// process as the program starts it, sizing its view, timing frames, and
// the allocator's figures (medians and resident memory: figures.h).
#pragma once

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "event_loop.h"
#include "figures.h"
#include "forms.h"
#include "main_window.h"
#include "qt_access.h"
#include "reference_view.h"
#include "reporter.h"
#include "wiring.h"

namespace korvex_bench {

using Clock = std::chrono::steady_clock;

// The controls beside the view take this much of the window's width.
constexpr int kControlsWidth = 324;
// The view's size when the program starts.
constexpr int kStartWidth = 480;
constexpr int kStartHeight = 519;

inline double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Bytes the C library's allocator has handed out and not had back, over
// all its arenas (mallinfo2: in use from the heaps plus the mapped blocks).
inline long long HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long long>(m.uordblks + m.hblkhd);
}

// Minor page faults of the whole process (every thread) so far.
inline long long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// Starts the main window as the program does (CreateMainWindow, then
// shown) and waits for its first presented frame.  Returns an error text,
// or nullptr.
inline const char* StartMainWindow() {
  CreateMainWindow();
  Application->ShowMainForm();
  if (!QTest::qWaitForWindowExposed(QtWidget(Form1), 10000)) return "the main window was not shown";
  if (!WaitUntil([] { return Form1->OpenGLPanel1->FramesPresented() > 0; }))
    return "the view presented no first frame";
  Settle();
  return nullptr;
}

// Gives the view width x height (the window grows by the controls' width)
// and puts the window at the top left of the screen, all of it visible.
// Returns an error text, or nullptr.
inline const char* SizeView(int width, int height) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return "no screen";
  const QRect g = screen->geometry();
  if (g.width() < width + kControlsWidth || g.height() < height)
    return "the screen is smaller than the window (run through scripts/bench.sh, which gives a "
           "screen of 2560x2200)";
  Form1->SetClientWidth(width + kControlsWidth);
  Form1->SetClientHeight(height);
  QtWidget(Form1)->move(0, 0);
  TOpenGLPanel* panel = Form1->OpenGLPanel1;
  if (!WaitUntil([&] {
        return panel->Width() == width && panel->Height() == height &&
               QtSurface(panel)->isExposed();
      }))
    return "the view did not take the size asked for";
  Settle();
  if (panel->DeviceWidth() != width || panel->DeviceHeight() != height)
    return "the view's drawable is scaled (run with a scale factor of 1)";
  return nullptr;
}

// One synchronous frame of the view: Repaint(), timed until it returns, by
// which time the frame is presented.  Negative when no frame was presented.
inline double TimedRepaint() {
  TOpenGLPanel* panel = Form1->OpenGLPanel1;
  const long long before = panel->FramesPresented();
  const auto t0 = Clock::now();
  panel->Repaint();
  const auto t1 = Clock::now();
  if (panel->FramesPresented() != before + 1) return -1;
  return Seconds(t1 - t0);
}

// The same frames drawn by the least program that can draw them, in this
// process: ReferenceView with a view of the same size, at the bottom left of
// the screen, clear of the main window (at the top left).  It draws from the
// same viewState, so its frame is the one korvex's view shows.
class SameFrameReference {
 public:
  // An error text, or nullptr.
  const char* Open(int width, int height) {
    std::string error;
    const int client_width = width + kControlsWidth;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (screen.height() < 2 * height)
      return "the screen has no room for the reference below the main window (run through "
             "scripts/bench.sh, which gives a screen of 2560x2200)";
    if (!view_.Open(client_width, height, width, height, &error, 0, screen.height() - height)) {
      error_ = "the same-frame reference: " + error;
      return error_.c_str();
    }
    view_.Show();
    return nullptr;
  }
  // One frame, made current and presented, timed; in seconds.
  double TimedFrame() {
    const auto t0 = Clock::now();
    view_.MakeCurrent();
    view_.Frame(Form1->CheckBox1->Checked());
    return Seconds(Clock::now() - t0);
  }

 private:
  ReferenceView view_;
  std::string error_;
};

// What a benchmark of the view at the size its arguments give (range 0 and
// 1) begins with: the view at that size and the same-frame reference beside
// it.  False, with the benchmark skipped with the reason, when either fails.
inline bool SizeViewAndReference(benchmark::State& state, SameFrameReference& reference) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  const char* error = SizeView(w, h);
  if (!error) error = reference.Open(w, h);
  if (error) state.SkipWithError(error);
  return !error;
}

// How frame_bench and step_bench register a benchmark of the view: at its
// start-up size and at 1920x1080, three seconds at least, timed by hand,
// in microseconds.  BENCHMARK(BM_Frame)->Apply(AtBothSizes).
inline void AtBothSizes(benchmark::internal::Benchmark* b) {
  b->Args({kStartWidth, kStartHeight})
      ->Args({1920, 1080})
      ->MinTime(3.0)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

// The summary line of such a run against the same-frame reference:
// "summary WHAT WxH (median of COUNT): KORVEX X us, REFERENCE Y us; ratio R
// (target T: met)", then "; " and the rest, when there is any.
inline void PrintAgainstReference(const benchmark::BenchmarkReporter::Run& run, const char* what,
                                  long long count, const char* korvex, const char* korvex_counter,
                                  const char* reference, const char* reference_counter,
                                  double target, const std::string& rest) {
  QString size = QString::fromStdString(run.run_name.args);
  size.replace(QLatin1Char('/'), QLatin1Char('x'));
  const double korvex_us = CountingReporter::Counter(run, korvex_counter);
  const double reference_us = CountingReporter::Counter(run, reference_counter);
  const double ratio = reference_us > 0 ? korvex_us / reference_us : 0;
  std::printf(
      "summary %s %s (median of %lld): %s %.0f us, %s %.0f us; ratio %.2f (target %.2f: %s)%s%s\n",
      what, qPrintable(size), count, korvex, korvex_us, reference, reference_us, ratio, target,
      ratio <= target ? "met" : "NOT met", rest.empty() ? "" : "; ", rest.c_str());
}

// The whole of such a benchmark program: the application object, the main
// window started as the program starts it, the benchmarks, then summary()
// over what they reported.  Returns the exit code.
inline int RunMainWindowBenchmarks(int argc, char** argv, const char* name,
                                   void (*summary)(const CountingReporter&)) {
  TApplication app;
  Application->Initialize();
  if (!QGuiApplication::primaryScreen()) {
    std::fprintf(stderr, "%s: no display\n", name);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (const char* error = StartMainWindow()) {
    std::fprintf(stderr, "%s: %s\n", name, error);
    return 1;
  }
  CountingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  summary(reporter);
  Application->FreeForm(Form1);
  Form1 = nullptr;
  return reporter.errors == 0 ? 0 : 1;
}

}  // namespace korvex_bench

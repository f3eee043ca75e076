// The cost of one frame of the view in the real main window, started in this
// process as the program starts it, against the same frame drawn by the
// least program that can draw it.
//
//   BM_Frame/480/519     the view at its start-up size (the window 804x519)
//   BM_Frame/1920/1080   the view at 1920x1080 (the window 2244x1080, at the
//                        top left of the screen; needs a screen with room
//                        for the reference below it: scripts/bench.sh gives
//                        one of 2560x2200)
//
// Each iteration times ten frames of each of two kinds, one kind after the
// other (the order turns round from one iteration to the next, so that both
// meet the same load of the machine):
//   - full frames: Form1->OpenGLPanel1->Repaint(), which makes the context
//     current, runs the program's paint handler (PaintScene) and swaps; when
//     Repaint() returns the frame is presented;
//   - reference frames: the same frame from the same viewState, drawn by
//     ReferenceView (plain Xlib + GLX, our scene code) in a window of the
//     same size at the bottom left of the screen: make current, PaintScene,
//     swap.
// Every frame is timed on its own; after each, outside the timed part, the
// event loop runs once.  A frame that is not presented ends the benchmark
// with an error.
// Counters (over all frames of the run):
//   full_us, reference_us   the median frame of each kind
//   full_p90_us         the 90th percentile of the full frames
//   ratio               full_us / reference_us (target 1.05)
//   full_faults         minor page faults of the process per full frame
//                       (getrusage, outside the timed part)
//   frames              full frames timed (as many reference frames)
// The manual time (the table's Time column) is the mean of the full frames;
// the CPU column is the main thread's time for a whole iteration.
//
//   BM_Memory   20,000 full frames at the start-up size.  The resident set
//               size (/proc/self/statm) after 200 frames and after all of
//               them (rss_200_kib, rss_20000_kib, growth_kib; and after 2000
//               and 10000, to see whether it levels off), and that of the
//               reference program after as many frames of its own
//               (minimal_window --frames 20000: reference_rss_kib;
//               memory_ratio = rss_20000_kib / reference_rss_kib, target
//               1.25) and that of the least Qt program after as many
//               (minimal_qt_window --frames 20000: qt_reference_rss_kib;
//               toolkit_memory_ratio = qt_reference_rss_kib /
//               reference_rss_kib, what the toolkit costs;
//               qt_memory_ratio = rss_20000_kib / qt_reference_rss_kib) and
//               that of the least Qt Widgets program after as many
//               (minimal_widget_window --frames 20000:
//               widget_reference_rss_kib; widgets_memory_ratio =
//               widget_reference_rss_kib / qt_reference_rss_kib, what the
//               widgets cost; widget_memory_ratio = rss_20000_kib /
//               widget_reference_rss_kib, what korvex adds, target 1.05);
//               the bytes the allocator has handed out and not had
//               back, from frame 200 to the end (heap_growth_b, mallinfo2);
//               the quadrics made and deleted meanwhile (gluNewQuadric,
//               gluDeleteQuadric, counted by gl_call_counter.cpp) and per
//               frame; the OpenGL errors pending afterwards (glGetError); the draws
//               per frame (glBegin calls, GLU's included); the median frame
//               (frame_us) and the minor page faults per frame
//               (faults_per_frame).  It runs first, on the window as it is
//               after start-up.
//
// Summary lines after the table give the figures with the targets.  Exit
// code 1 when a benchmark stopped with an error.

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "forms.h"
#include "gl_call_counter.h"
#include "main_window.h"
#include "main_window_bench.h"

using namespace korvex_bench;

namespace {

#ifndef MINIMAL_QT_WINDOW_PROGRAM
#error "MINIMAL_QT_WINDOW_PROGRAM (the path of minimal_qt_window) must be defined"
#endif
#ifndef MINIMAL_WIDGET_WINDOW_PROGRAM
#error "MINIMAL_WIDGET_WINDOW_PROGRAM (the path of minimal_widget_window) must be defined"
#endif

// Frames of one kind in a row, in each iteration.
constexpr int kBlock = 10;
// The targets, as ratios to the same-frame reference.
constexpr double kFrameTarget = 1.05;
constexpr double kMemoryTarget = 1.25;
// Memory against the least widget program.
constexpr double kWidgetMemoryTarget = 1.05;

void BM_Frame(benchmark::State& state) {
  SameFrameReference reference;
  if (!SizeViewAndReference(state, reference)) return;
  enum Kind { kFull, kReference };
  std::vector<double> times[2];
  long long n = 0, full_faults = 0;
  for (auto _ : state) {
    double block = 0;  // the full frames of this iteration
    bool presented = true;
    // The order of the two kinds turns round from one iteration to the next.
    const Kind order[2] = {n % 2 == 0 ? kFull : kReference, n % 2 == 0 ? kReference : kFull};
    for (const Kind kind : order) {
      const long long faults = MinorFaults();
      for (int i = 0; i < kBlock; ++i) {
        const double t = kind == kReference ? reference.TimedFrame() : TimedRepaint();
        if (t < 0) presented = false;
        times[kind].push_back(t);
        if (kind == kFull) block += t;
        QCoreApplication::processEvents();
      }
      if (kind == kFull) full_faults += MinorFaults() - faults;
    }
    ++n;
    if (!presented) {
      state.SkipWithError("Repaint() returned without presenting a frame");
      break;
    }
    state.SetIterationTime(block / kBlock);
  }
  if (state.error_occurred() || times[kFull].empty()) return;
  const double full_us = Median(times[kFull]) * 1e6;
  const double reference_us = Median(times[kReference]) * 1e6;
  state.counters["full_us"] = full_us;
  state.counters["reference_us"] = reference_us;
  state.counters["full_p90_us"] = Quantile(times[kFull], 0.9) * 1e6;
  state.counters["ratio"] = reference_us > 0 ? full_us / reference_us : 0;
  const auto frames = static_cast<double>(times[kFull].size());
  state.counters["frames"] = frames;
  state.counters["full_faults"] = static_cast<double>(full_faults) / frames;
}

// The resident memory of a reference program (minimal_window,
// minimal_qt_window or minimal_widget_window) after the same number of frames: PROGRAM --frames N
// on the same display; -1 when it could not be run.
long ReferenceResidentKiB(const char* program, long long frames) {
  const std::string command = std::string(program) + " --frames " + std::to_string(frames);
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  long kib = -1;
  if (std::fscanf(p, "resident_kib %ld", &kib) != 1) kib = -1;
  if (pclose(p) != 0) kib = -1;
  return kib;
}

void BM_Memory(benchmark::State& state) {
  constexpr long long kFrames = 20000;
  constexpr long long kEarly = 200;
  if (const char* error = SizeView(kStartWidth, kStartHeight)) {
    state.SkipWithError(error);
    return;
  }
  long rss_200 = 0, rss_2000 = 0, rss_10000 = 0, rss_all = 0;
  long long heap_200 = 0, heap_all = 0;
  long long quadrics_new = 0, quadrics_deleted = 0, begins = 0, faults = 0;
  std::vector<double> times;
  int gl_errors = 0;
  for (auto _ : state) {
    const GlCallCounts before = GlCalls();
    const long long faults_before = MinorFaults();
    double seconds = 0;
    // Made and touched now, so that the samples add nothing resident later.
    times.assign(kFrames, 0.0);
    for (long long i = 1; i <= kFrames; ++i) {
      const double f = TimedRepaint();
      if (f < 0) {
        state.SkipWithError("Repaint() returned without presenting a frame");
        return;
      }
      seconds += f;
      times[static_cast<std::size_t>(i - 1)] = f;
      QCoreApplication::processEvents();
      if (i == kEarly) {
        rss_200 = ResidentKiB();
        heap_200 = HeapInUse();
      }
      if (i == 2000) rss_2000 = ResidentKiB();
      if (i == 10000) rss_10000 = ResidentKiB();
    }
    rss_all = ResidentKiB();
    heap_all = HeapInUse();
    faults = MinorFaults() - faults_before;
    const GlCallCounts after = GlCalls();
    quadrics_new = after.new_quadric - before.new_quadric;
    quadrics_deleted = after.delete_quadric - before.delete_quadric;
    begins = after.begin - before.begin;
    // The errors left.
    if (!Form1->OpenGLPanel1->MakeCurrent()) {
      state.SkipWithError("cannot make the view's context current");
      return;
    }
    while (glGetError() != GL_NO_ERROR && gl_errors < 100) ++gl_errors;
    state.SetIterationTime(seconds);
  }
  const long reference_kib = ReferenceResidentKiB(MINIMAL_WINDOW_PROGRAM, kFrames);
  const long qt_kib = ReferenceResidentKiB(MINIMAL_QT_WINDOW_PROGRAM, kFrames);
  const long widget_kib = ReferenceResidentKiB(MINIMAL_WIDGET_WINDOW_PROGRAM, kFrames);
  if (reference_kib <= 0 || qt_kib <= 0 || widget_kib <= 0) {
    state.SkipWithError("a same-frame reference program did not report its memory");
    return;
  }
  state.counters["reference_rss_kib"] = static_cast<double>(reference_kib);
  state.counters["qt_reference_rss_kib"] = static_cast<double>(qt_kib);
  state.counters["memory_ratio"] =
      static_cast<double>(rss_all) / static_cast<double>(reference_kib);
  state.counters["toolkit_memory_ratio"] =
      static_cast<double>(qt_kib) / static_cast<double>(reference_kib);
  state.counters["qt_memory_ratio"] = static_cast<double>(rss_all) / static_cast<double>(qt_kib);
  state.counters["widget_reference_rss_kib"] = static_cast<double>(widget_kib);
  state.counters["widgets_memory_ratio"] =
      static_cast<double>(widget_kib) / static_cast<double>(qt_kib);
  state.counters["widget_memory_ratio"] =
      static_cast<double>(rss_all) / static_cast<double>(widget_kib);
  const auto frames = static_cast<double>(kFrames);
  state.counters["frame_us"] = Median(times) * 1e6;
  state.counters["faults_per_frame"] = static_cast<double>(faults) / frames;
  state.counters["rss_200_kib"] = static_cast<double>(rss_200);
  state.counters["rss_2000_kib"] = static_cast<double>(rss_2000);
  state.counters["rss_10000_kib"] = static_cast<double>(rss_10000);
  state.counters["rss_20000_kib"] = static_cast<double>(rss_all);
  state.counters["growth_kib"] = static_cast<double>(rss_all - rss_200);
  state.counters["heap_growth_b"] = static_cast<double>(heap_all - heap_200);
  state.counters["quadrics_new"] = static_cast<double>(quadrics_new);
  state.counters["quadrics_deleted"] = static_cast<double>(quadrics_deleted);
  state.counters["quadrics_per_frame"] = static_cast<double>(quadrics_new) / frames;
  state.counters["draws_per_frame"] = static_cast<double>(begins) / frames;
  state.counters["gl_errors"] = gl_errors;
}

// Memory first, as the program is after start-up: the larger view's buffers
// and the in-process reference of BM_Frame would stay in the resident set.
BENCHMARK(BM_Memory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame)->Apply(AtBothSizes);

void PrintSummary(const CountingReporter& reporter) {
  using R = CountingReporter;
  for (const auto& run : reporter.reported) {
    if (run.run_name.function_name == "BM_Frame") {
      char rest[64];
      std::snprintf(rest, sizeof rest, "%.0f page faults per frame",
                    R::Counter(run, "full_faults"));
      PrintAgainstReference(run, "frame", static_cast<long long>(R::Counter(run, "frames")),
                            "korvex", "full_us", "same-frame reference", "reference_us",
                            kFrameTarget, rest);
    } else if (run.run_name.function_name == "BM_Memory") {
      const double rss_200 = R::Counter(run, "rss_200_kib");
      const double rss_all = R::Counter(run, "rss_20000_kib");
      const double memory_ratio = R::Counter(run, "memory_ratio");
      const double widget_ratio = R::Counter(run, "widget_memory_ratio");
      std::printf(
          "summary memory after 20000 frames: korvex %.0f KiB, same-frame reference %.0f KiB; "
          "ratio %.2f (target %.2f: %s)\n"
          "summary memory split: least Qt program %.0f KiB; the toolkit costs %.2f times the "
          "reference, korvex adds %.2f times the least Qt program\n"
          "summary memory against the least widget program: %.0f KiB; the widgets cost %.2f "
          "times the least Qt program; korvex %.3f times the least widget program (target %.2f: "
          "%s)\n",
          rss_all, R::Counter(run, "reference_rss_kib"), memory_ratio, kMemoryTarget,
          memory_ratio <= kMemoryTarget ? "met" : "NOT met",
          R::Counter(run, "qt_reference_rss_kib"), R::Counter(run, "toolkit_memory_ratio"),
          R::Counter(run, "qt_memory_ratio"), R::Counter(run, "widget_reference_rss_kib"),
          R::Counter(run, "widgets_memory_ratio"), widget_ratio, kWidgetMemoryTarget,
          widget_ratio <= kWidgetMemoryTarget ? "met" : "NOT met");
      std::printf(
          "summary memory: resident %.0f KiB after 200 frames, %.0f KiB after 20000 (growth "
          "%+.0f KiB; %.0f after 2000, %.0f after 10000); allocated and not freed meanwhile "
          "%+.0f bytes; quadrics made %.0f, deleted %.0f (%.2f "
          "per frame); %.1f draws (glBegin) "
          "per frame; OpenGL errors pending "
          "%.0f; median frame %.0f us, %.0f page faults per frame\n",
          rss_200, rss_all, rss_all - rss_200, R::Counter(run, "rss_2000_kib"),
          R::Counter(run, "rss_10000_kib"), R::Counter(run, "heap_growth_b"),
          R::Counter(run, "quadrics_new"), R::Counter(run, "quadrics_deleted"),
          R::Counter(run, "quadrics_per_frame"), R::Counter(run, "draws_per_frame"),
          R::Counter(run, "gl_errors"), R::Counter(run, "frame_us"),
          R::Counter(run, "faults_per_frame"));
    }
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  return korvex_bench::RunMainWindowBenchmarks(argc, argv, "frame_bench", PrintSummary);
}

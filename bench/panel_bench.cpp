// The cost of one synchronous "paint and present" frame, at the size of the
// view in the main window (480x519) and at full HD (1920x1080):
//
//   BM_Panel          our TOpenGLPanel: a native child window with a context
//                     of its own; Repaint() runs OnPaint and swaps buffers.
//   BM_QOpenGLWidget  a QOpenGLWidget in a top-level window: paintGL draws
//                     into a frame buffer object, and the widget's top-level
//                     window then composes that texture through its backing
//                     store and swaps.
//
// The paint is the same in both: glClearColor and glClear, nothing else, so
// what is measured is the way a frame reaches the window.
//
// Each frame is timed by hand (wall clock, UseManualTime) from the start of
// the repaint until the frame is known to be presented:
//   - the panel counts a frame after swapBuffers() has returned, so
//     FramesPresented() going up by one is the proof;
//   - the widget emits frameSwapped() after its top-level window has
//     composed and returned from swapBuffers().  QWidget::repaint() composes
//     synchronously only when the window's last composition is more than
//     one refresh interval old; otherwise Qt turns it into a posted update
//     request and repaint() returns with nothing painted.  So after
//     repaint() the event loop is run (QCoreApplication::processEvents,
//     which delivers that posted request at once) until frameSwapped() has
//     come, and that time is counted.  The counter "loop_frames" says how
//     many frames needed the event loop.  (Spacing the frames out so that
//     every repaint() was synchronous did not make them cheaper.)
// A frame that is not presented, or whose paint did not run, ends the
// benchmark with an error instead of being counted.
//
// The QOpenGLWidget benchmark's counter "vs_panel" is its per-frame time
// divided by the panel's mean per-frame time at the same size over all the
// panel's runs before it in the same process (so run both; a filter that
// leaves out the panel leaves the ratio out).  After the table a summary
// line per size gives both means over every reported run and their ratio.
// The program exits with 1 when a benchmark stopped with an error.
//
// Both windows are real visible top-level windows at (0, 0), one at a time,
// and must fit on the screen: scripts/bench.sh starts a virtual X server
// large enough.

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QScreen>
#include <QSurfaceFormat>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "event_loop.h"
#include "forms.h"
#include "openglpanel.h"
#include "qt_access.h"
#include "reporter.h"

namespace {

using Clock = std::chrono::steady_clock;

// The panel's frames and their seconds by size, over all its runs so far.
struct FrameSum {
  double seconds = 0;
  double frames = 0;
};
std::map<std::pair<int, int>, FrameSum> g_panel;

// The clear that both paints do.
void ClearFrame() {
  glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool FitsOnScreen(benchmark::State& state, int w, int h) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    state.SkipWithError("no screen");
    return false;
  }
  const QRect g = screen->geometry();
  if (g.width() < w || g.height() < h) {
    state.SkipWithError("the screen is smaller than the window (run through scripts/bench.sh)");
    return false;
  }
  return true;
}

// What a window just shown is waited for before its frames are timed: its
// first presented frame, a few quiet passes of the event loop, and the
// drawing widget at the size asked for.  False, with the benchmark skipped
// with the reason, when it does not come to that; what names the way in
// the reason.
bool ReadyAtSize(benchmark::State& state, const char* what, const std::function<bool()>& presented,
                 const QWidget& drawing, int w, int h) {
  if (!korvex_bench::WaitUntil(presented)) {
    state.SkipWithError((std::string("the ") + what + " presented no first frame").c_str());
    return false;
  }
  korvex_bench::Settle();
  if (drawing.width() != w || drawing.height() != h) {
    state.SkipWithError((std::string("the ") + what + " does not have the size asked for").c_str());
    return false;
  }
  return true;
}

void BM_Panel(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  if (!FitsOnScreen(state, w, h)) return;

  long long paints = 0;  // outlives the form, whose panel counts into it
  std::unique_ptr<TForm> form(new TForm(nullptr));
  form->SetCaption("panel_bench: TOpenGLPanel");
  form->SetClientWidth(w);
  form->SetClientHeight(h);
  QtWidget(form.get())->move(0, 0);
  auto* panel = new TOpenGLPanel(form.get());
  panel->SetBounds(0, 0, w, h);
  panel->SetAlign(alClient);
  panel->OnPaint = TNotifyEvent(std::function<void(TObject*)>([&paints](TObject*) {
    ClearFrame();
    ++paints;
  }));
  form->Show();

  if (!ReadyAtSize(
          state, "panel", [&] { return panel->HasContext() && panel->FramesPresented() > 0; },
          *QtWidget(panel), w, h))
    return;

  double total = 0;
  for (auto _ : state) {
    const long long frames_before = panel->FramesPresented();
    const long long paints_before = paints;
    const auto t0 = Clock::now();
    panel->Repaint();
    const auto t1 = Clock::now();
    if (panel->FramesPresented() != frames_before + 1 || paints != paints_before + 1) {
      state.SkipWithError("Repaint() returned without painting and presenting one frame");
      break;
    }
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(seconds);
    total += seconds;
    // Outside the timed part: let the window handle what the X server sent.
    QCoreApplication::processEvents();
  }
  if (state.iterations() > 0 && !state.error_occurred()) {
    FrameSum& sum = g_panel[{w, h}];
    sum.seconds += total;
    sum.frames += static_cast<double>(state.iterations());
  }
  state.counters["device_px"] =
      benchmark::Counter(static_cast<double>(panel->DeviceWidth()) * panel->DeviceHeight());
}

class ClearWidget : public QOpenGLWidget {
 public:
  using QOpenGLWidget::QOpenGLWidget;
  long long paints = 0;

 protected:
  void paintGL() override {
    ClearFrame();
    ++paints;
  }
};

void BM_QOpenGLWidget(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  if (!FitsOnScreen(state, w, h)) return;

  long long swaps = 0;  // outlives the window, whose widget counts into it
  std::unique_ptr<QWidget> top(new QWidget);
  top->setWindowTitle(QStringLiteral("panel_bench: QOpenGLWidget"));
  top->resize(w, h);
  top->move(0, 0);
  auto* gl = new ClearWidget(top.get());
  gl->setFormat(PanelSurfaceFormat());
  gl->setGeometry(0, 0, w, h);
  QObject::connect(gl, &QOpenGLWidget::frameSwapped, gl, [&swaps] { ++swaps; });
  top->show();

  if (!ReadyAtSize(
          state, "QOpenGLWidget", [&] { return gl->isValid() && gl->paints > 0 && swaps > 0; }, *gl,
          w, h))
    return;

  double total = 0;
  long long loop_frames = 0;
  for (auto _ : state) {
    const long long swaps_before = swaps;
    const long long paints_before = gl->paints;
    const auto t0 = Clock::now();
    gl->repaint();
    bool used_loop = false;
    const auto deadline = t0 + std::chrono::seconds(5);
    while ((swaps == swaps_before || gl->paints == paints_before) && Clock::now() < deadline) {
      used_loop = true;
      QCoreApplication::processEvents();
    }
    const auto t1 = Clock::now();
    if (swaps == swaps_before || gl->paints == paints_before) {
      state.SkipWithError("repaint() did not paint and present a frame within 5 s");
      break;
    }
    if (used_loop) ++loop_frames;
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(seconds);
    total += seconds;
    QCoreApplication::processEvents();
  }
  state.counters["loop_frames"] = benchmark::Counter(static_cast<double>(loop_frames));
  state.counters["device_px"] = benchmark::Counter(
      static_cast<double>(w) * h * gl->devicePixelRatioF() * gl->devicePixelRatioF());
  const auto panel = g_panel.find({w, h});
  if (state.iterations() > 0 && !state.error_occurred() && panel != g_panel.end() &&
      panel->second.seconds > 0) {
    const double mine = total / static_cast<double>(state.iterations());
    const double panel_frame = panel->second.seconds / panel->second.frames;
    state.counters["vs_panel"] = benchmark::Counter(mine / panel_frame);
  }
}

void Sizes(benchmark::internal::Benchmark* b) { b->Args({480, 519})->Args({1920, 1080}); }

BENCHMARK(BM_Panel)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QOpenGLWidget)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The summary after the table: the mean per-frame time of both ways at
// each size over every reported run, and their ratio.
void PrintSummary(const korvex_bench::CountingReporter& reporter) {
  std::vector<std::string> sizes;  // in the order they were first reported
  std::map<std::string, std::map<std::string, FrameSum>> sums;
  for (const auto& run : reporter.reported) {
    const std::string& size = run.run_name.args;
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    FrameSum& sum = sums[size][run.run_name.function_name];
    sum.seconds += run.real_accumulated_time;
    sum.frames += static_cast<double>(run.iterations);
  }
  for (const std::string& size : sizes) {
    const auto& by_name = sums.at(size);
    const auto panel = by_name.find("BM_Panel");
    const auto widget = by_name.find("BM_QOpenGLWidget");
    if (panel == by_name.end() || widget == by_name.end()) continue;
    const double a = panel->second.seconds / panel->second.frames;
    const double b = widget->second.seconds / widget->second.frames;
    QString shown = QString::fromStdString(size);
    shown.replace(QLatin1Char('/'), QLatin1Char('x'));
    std::printf("summary %s: TOpenGLPanel %.0f us, QOpenGLWidget %.0f us per frame; ratio %.2f\n",
                qPrintable(shown), a * 1e6, b * 1e6, b / a);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // The format the top-level window of the QOpenGLWidget composes with:
  // the same as the panel's, so neither waits for the vertical retrace.
  QSurfaceFormat::setDefaultFormat(PanelSurfaceFormat());

  TApplication app;
  Application->Initialize();
  if (!QGuiApplication::primaryScreen()) {
    std::fprintf(stderr, "panel_bench: no display\n");
    return 1;
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  korvex_bench::CountingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary(reporter);
  // A benchmark that stopped with an error is a failure of the program.
  return reporter.errors == 0 ? 0 : 1;
}

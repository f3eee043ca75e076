// Start-up time seen from outside: from the moment a program is started
// (just before fork) until its first full frame is on the screen, for korvex
// and for the same-frame reference, minimal_window: the least program that
// draws the same frame (plain Xlib + GLX and our scene code, a window of the
// same client size, 804x519, in the same place, the view at its left).  The
// ratio korvex / reference is what korvex spends before its first frame
// beyond what drawing that frame needs.  Beside them the least Qt program
// that draws the same frame (minimal_qt_window: one native OpenGL window in
// a plain top-level one, no widgets), which splits that ratio in two: the
// Qt program against the reference is what the toolkit itself costs.
// And the least Qt Widgets program that draws it (minimal_widget_window:
// the main window's controls at their places, plain Qt, and the same native
// OpenGL view): against the least Qt program it is what the widgets cost,
// and korvex against it is what korvex adds to a window of widgets.
//
// All are measured the same way.  The benchmark runs itself again on a
// virtual X server of its own, started by scripts/xserver.sh (Xvfb, no
// window manager, 1280x1024 unless KORVEX_STARTUP_SCREEN says WxH), so that
// nothing else is on the screen.  Each run forks and execs the program, then
// polls one pixel of the root window (XGetImage 1x1, about every 0.5 ms):
// the centre of A's marker, (232, 208) in the client area, until it shows
// the colour the reference's full frame gives it there (read once, from an
// untimed start of the reference, once the view's background (230, 252,
// 252) shows at (460, 10), and checked to differ from the background).
// Colours match within 3 per channel.  Then the program is killed and waited
// for, and the pixel must lose the colour again before the next run starts.
// The window is centred, so a client point (x, y) lies at
// ((W-804)/2+x, (H-519)/2+y).  Meanwhile the same connection watches the
// root window's children (SubstructureNotify), which gives two more moments
// of each run: the first window the program creates (it has connected to
// the X server: libraries loaded, toolkit started) and the mapping of its
// 804x519 window.  That connection also stays open the whole time, as a
// desktop's clients do: an X server whose last client leaves resets itself,
// and a program connecting meanwhile waits for the reset.
//
// One iteration runs each program once; the order turns round from one
// iteration to the next, with korvex and the least widget program always
// one right after the other, so that both meet the same load.  Before the
// timed runs one untimed run of each warms the caches.  The counters are
// medians over the iterations (the manual time, and so the table's Time
// column, is korvex's mean):
//   korvex_ms, reference_ms, qt_ms, widget_ms   start to first frame
//   korvex_no_home_ms         korvex started with no HOME and no session
//                             bus (DBUS_SESSION_BUS_ADDRESS unset)
//   ratio                     korvex_ms / reference_ms (target 1.3)
//   toolkit_ratio             qt_ms / reference_ms (what the toolkit costs)
//   qt_ratio                  korvex_ms / qt_ms
//   widgets_ratio             widget_ms / qt_ms (what the widgets cost)
//   widget_ratio              korvex_ms / widget_ms (what korvex adds;
//                             target 1.05)
//   korvex_conn_ms, ...       start to the first window created
//   korvex_map_ms, ...        start to the 804x519 window mapped
//   korvex_min_ms, ...        the fastest start to first frame
// A line per iteration gives its starts; a summary after the table
// repeats the medians with the targets.
//
// KORVEX_STARTUP_RUNS sets the number of iterations (15).  The program
// exits with 1 when a run failed.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "figures.h"
#include "reporter.h"

// After the rest: Xlib's macros (None, Status, ...) must not reach them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#ifndef KORVEX_PROGRAM
#error "KORVEX_PROGRAM (the path of korvex) must be defined"
#endif
#ifndef MINIMAL_WINDOW_PROGRAM
#error "MINIMAL_WINDOW_PROGRAM (the path of minimal_window) must be defined"
#endif
#ifndef MINIMAL_QT_WINDOW_PROGRAM
#error "MINIMAL_QT_WINDOW_PROGRAM (the path of minimal_qt_window) must be defined"
#endif
#ifndef MINIMAL_WIDGET_WINDOW_PROGRAM
#error "MINIMAL_WIDGET_WINDOW_PROGRAM (the path of minimal_widget_window) must be defined"
#endif
#ifndef XSERVER_SCRIPT
#error "XSERVER_SCRIPT (the path of scripts/xserver.sh) must be defined"
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClientWidth = 804;
constexpr int kClientHeight = 519;
constexpr int kTolerance = 3;

// A point of the client area and the colour that shows the frame is there.
struct Probe {
  int x = 0;
  int y = 0;
  int colour[3] = {0, 0, 0};
};
// The view's background (glClearColor(0.9, 0.99, 0.99)) at a point no
// drawing covers.
constexpr Probe kBackgroundProbe{460, 10, {230, 252, 252}};
// The centre of A's marker; its colour is learnt from the reference.
constexpr int kMarkerX = 232;
constexpr int kMarkerY = 208;

constexpr double kTarget = 1.3;
// korvex against the least widget program.
constexpr double kWidgetTarget = 1.05;

// Two colours that match within the tolerance.
bool Near(const int a[3], const int b[3]) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > kTolerance) return false;
  return true;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

using korvex_bench::Median;

// ---- The private X server --------------------------------------------------

// Set in the run of the benchmark that is on the private server.
constexpr char kOnPrivateServer[] = "KORVEX_STARTUP_ON_PRIVATE_X";

struct XServer {
  std::string display;
  int width = 1280;
  int height = 1024;

  // The screen's size, from KORVEX_STARTUP_SCREEN when it is set.
  bool ReadSize() {
    if (const char* s = std::getenv("KORVEX_STARTUP_SCREEN")) {
      if (std::sscanf(s, "%dx%d", &width, &height) != 2 || width < kClientWidth ||
          height < kClientHeight) {
        std::fprintf(stderr, "startup_bench: KORVEX_STARTUP_SCREEN=%s is not a usable WxH\n", s);
        return false;
      }
    }
    return true;
  }

  // Runs this program again, with the same arguments, on a private server
  // of that size; returns only when that could not be done.
  void RunOnPrivateServer(char** argv) {
    setenv(kOnPrivateServer, "1", 1);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
      std::fprintf(stderr, "startup_bench: cannot find its own program\n");
      return;
    }
    self[n] = '\0';
    std::vector<const char*> args = {"bash", XSERVER_SCRIPT, size.c_str(), self};
    for (char** a = argv + 1; *a; ++a) args.push_back(*a);
    args.push_back(nullptr);
    execvp("bash", const_cast<char* const*>(args.data()));
    std::fprintf(stderr, "startup_bench: cannot run bash: %s\n", std::strerror(errno));
  }
};

XServer g_server;

// ---- One start of a program, watched from outside --------------------------

struct Watcher {
  Display* dpy = nullptr;
  Window root = 0;
  int left = 0;  // the client area's place on the screen
  int top = 0;

  bool Open(const XServer& server) {
    dpy = XOpenDisplay(server.display.c_str());
    if (!dpy) return false;
    root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    left = (server.width - kClientWidth) / 2;
    top = (server.height - kClientHeight) / 2;
    return true;
  }

  // The colour at a point of the client area; false when it cannot be read.
  bool Read(int x, int y, int rgb[3]) {
    XImage* image = XGetImage(dpy, root, left + x, top + y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    XDestroyImage(image);
    for (int i = 0; i < 3; ++i) {
      unsigned long m = masks[i];
      if (m == 0) return false;
      int shift = 0;
      while (!(m & 1)) {
        m >>= 1;
        ++shift;
      }
      rgb[i] = static_cast<int>(((pixel >> shift) & m) * 255 / m);
    }
    return true;
  }

  bool Shows(const Probe& p) {
    int rgb[3];
    return Read(p.x, p.y, rgb) && Near(rgb, p.colour);
  }
};

Watcher g_watch;

struct StartRun {
  bool ok = false;
  std::string error;
  double frame_ms = 0;  // start to first frame seen
  double conn_ms = -1;  // start to first window created
  double map_ms = -1;   // start to the client-sized window mapped
};

void Pause() { std::this_thread::sleep_for(std::chrono::microseconds(500)); }

// A program to start: its path, an option or none, and what shows its
// first frame; and whether it starts with no HOME and no session bus.
struct Program {
  const char* path;
  const char* option;
  Probe probe;
  bool no_home = false;
};

// at_frame, when given, runs once the first frame is seen, before the
// program is ended.
StartRun StartOnce(const Program& program, const std::function<void()>& at_frame = nullptr) {
  StartRun run;
  Display* dpy = g_watch.dpy;
  const char* path = program.path;
  // Nothing of the last run may remain on the screen.
  const auto clear_deadline = Clock::now() + std::chrono::seconds(5);
  while (g_watch.Shows(program.probe)) {
    if (Clock::now() > clear_deadline) {
      run.error = "the probe shows the first frame before the program starts";
      return run;
    }
    Pause();
  }
  XSync(dpy, True);  // drops the events of the last run

  std::map<Window, std::pair<int, int>> sizes;  // top-level windows of this run
  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    run.error = "fork failed";
    return run;
  }
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    if (program.no_home) {
      unsetenv("HOME");
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    execl(path, path, program.option, static_cast<char*>(nullptr));
    _exit(127);
  }

  const auto deadline = t0 + std::chrono::seconds(60);
  for (;;) {
    const bool shown = g_watch.Shows(program.probe);
    const auto now = Clock::now();
    while (XPending(dpy)) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type == CreateNotify && e.xcreatewindow.parent == g_watch.root) {
        if (run.conn_ms < 0) run.conn_ms = Ms(now - t0);
        sizes[e.xcreatewindow.window] = {e.xcreatewindow.width, e.xcreatewindow.height};
      } else if (e.type == ConfigureNotify && e.xconfigure.event == g_watch.root) {
        sizes[e.xconfigure.window] = {e.xconfigure.width, e.xconfigure.height};
      } else if (e.type == MapNotify && e.xmap.event == g_watch.root && run.map_ms < 0) {
        const auto it = sizes.find(e.xmap.window);
        if (it != sizes.end() && it->second == std::make_pair(kClientWidth, kClientHeight))
          run.map_ms = Ms(now - t0);
      }
    }
    if (shown) {
      run.frame_ms = Ms(now - t0);
      run.ok = true;
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      run.error = std::string(path) + " ended before its first frame";
      return run;
    }
    if (now > deadline) {
      run.error = std::string(path) + " showed no frame within 60 s";
      break;
    }
    Pause();
  }
  if (run.ok && at_frame) at_frame();
  kill(pid, SIGTERM);
  int status = 0;
  const auto kill_deadline = Clock::now() + std::chrono::seconds(5);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > kill_deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    Pause();
  }
  return run;
}

// ---- The benchmark -----------------------------------------------------------

Program g_korvex{KORVEX_PROGRAM, nullptr, {}};
Program g_reference{MINIMAL_WINDOW_PROGRAM, nullptr, {}};
Program g_qt{MINIMAL_QT_WINDOW_PROGRAM, nullptr, {}};
Program g_widget{MINIMAL_WIDGET_WINDOW_PROGRAM, nullptr, {}};
Program g_korvex_no_home{KORVEX_PROGRAM, nullptr, {}, true};

// The colour of A's marker in the reference's first frame: its window is
// up once the background shows; its one frame is then complete.
bool LearnMarker(std::string* error) {
  Probe marker{kMarkerX, kMarkerY, {}};
  bool read = false;
  const StartRun run = StartOnce(Program{MINIMAL_WINDOW_PROGRAM, nullptr, kBackgroundProbe}, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    read = g_watch.Read(kMarkerX, kMarkerY, marker.colour);
  });
  if (!run.ok || !read) {
    *error = run.ok ? "the reference's frame could not be read" : run.error;
    return false;
  }
  if (Near(marker.colour, kBackgroundProbe.colour)) {
    *error = "A's marker is not where the reference draws it";
    return false;
  }
  g_reference.probe = marker;
  g_korvex.probe = marker;
  g_qt.probe = marker;
  g_widget.probe = marker;
  g_korvex_no_home.probe = marker;
  return true;
}

struct Figures {
  std::vector<double> korvex, reference, qt, widget, korvex_no_home, korvex_conn, reference_conn,
      widget_conn, korvex_map, reference_map, widget_map;
  double korvex_first = 0, reference_first = 0;
};
std::vector<Figures> g_all;  // one per reported benchmark run

void Note(std::vector<double>& v, double x) {
  if (x >= 0) v.push_back(x);
}

void BM_Startup(benchmark::State& state) {
  Figures f;
  std::string error;
  if (!LearnMarker(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Untimed: the first start of each fills the caches.
  const StartRun warm_k = StartOnce(g_korvex);
  const StartRun warm_r = StartOnce(g_reference);
  const StartRun warm_c = StartOnce(g_qt);
  const StartRun warm_w = StartOnce(g_widget);
  for (const StartRun* r : {&warm_k, &warm_r, &warm_c, &warm_w}) {
    if (!r->ok) {
      state.SkipWithError(r->error.c_str());
      return;
    }
  }
  f.korvex_first = warm_k.frame_ms;
  f.reference_first = warm_r.frame_ms;

  long long n = 0;
  for (auto _ : state) {
    // The order turns round: korvex and the least widget program, one
    // right after the other, first, second, third or fourth, and which of
    // the two goes first changes too.
    std::vector<const Program*> order = {&g_reference, &g_qt, &g_korvex_no_home};
    const bool widget_first = (n + n / 4) % 2 == 1;
    const auto pair = order.begin() + static_cast<std::ptrdiff_t>(n % 4);
    order.insert(pair,
                 {widget_first ? &g_widget : &g_korvex, widget_first ? &g_korvex : &g_widget});
    ++n;
    StartRun k, r, c, w, h;
    for (const Program* p : order) {
      const StartRun run = StartOnce(*p);
      if (!run.ok) {
        state.SkipWithError(run.error.c_str());
        return;
      }
      (p == &g_korvex ? k : p == &g_reference ? r : p == &g_qt ? c : p == &g_widget ? w : h) = run;
    }
    std::printf(
        "startup round %lld: korvex %.1f ms, least widget %.1f ms (%.3f), least Qt %.1f ms, "
        "reference %.1f ms, korvex with no HOME %.1f ms\n",
        n, k.frame_ms, w.frame_ms, k.frame_ms / w.frame_ms, c.frame_ms, r.frame_ms, h.frame_ms);
    std::fflush(stdout);
    state.SetIterationTime(k.frame_ms / 1000.0);
    f.korvex.push_back(k.frame_ms);
    f.reference.push_back(r.frame_ms);
    f.qt.push_back(c.frame_ms);
    f.widget.push_back(w.frame_ms);
    f.korvex_no_home.push_back(h.frame_ms);
    Note(f.korvex_conn, k.conn_ms);
    Note(f.reference_conn, r.conn_ms);
    Note(f.korvex_map, k.map_ms);
    Note(f.reference_map, r.map_ms);
    Note(f.widget_conn, w.conn_ms);
    Note(f.widget_map, w.map_ms);
  }
  const double km = Median(f.korvex), rm = Median(f.reference), qm = Median(f.qt);
  const double wm = Median(f.widget);
  state.counters["korvex_ms"] = km;
  state.counters["reference_ms"] = rm;
  state.counters["qt_ms"] = qm;
  state.counters["widget_ms"] = wm;
  state.counters["korvex_no_home_ms"] = Median(f.korvex_no_home);
  state.counters["ratio"] = rm > 0 ? km / rm : 0;
  state.counters["toolkit_ratio"] = rm > 0 ? qm / rm : 0;
  state.counters["qt_ratio"] = qm > 0 ? km / qm : 0;
  state.counters["widgets_ratio"] = qm > 0 ? wm / qm : 0;
  state.counters["widget_ratio"] = wm > 0 ? km / wm : 0;
  state.counters["korvex_conn_ms"] = Median(f.korvex_conn);
  state.counters["reference_conn_ms"] = Median(f.reference_conn);
  state.counters["korvex_map_ms"] = Median(f.korvex_map);
  state.counters["reference_map_ms"] = Median(f.reference_map);
  state.counters["widget_conn_ms"] = Median(f.widget_conn);
  state.counters["widget_map_ms"] = Median(f.widget_map);
  state.counters["korvex_min_ms"] = *std::min_element(f.korvex.begin(), f.korvex.end());
  state.counters["reference_min_ms"] = *std::min_element(f.reference.begin(), f.reference.end());
  g_all.push_back(std::move(f));
}

int Runs() {
  if (const char* s = std::getenv("KORVEX_STARTUP_RUNS")) {
    const int n = std::atoi(s);
    if (n > 0) return n;
  }
  return 15;
}

}  // namespace

int main(int argc, char** argv) {
  if (!g_server.ReadSize()) return 1;
  if (!std::getenv(kOnPrivateServer)) {
    g_server.RunOnPrivateServer(argv);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // The programs run on the private server only.
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "startup_bench: no private X server\n");
    return 1;
  }
  g_server.display = display;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("WAYLAND_DISPLAY");
  char runtime_dir[] = "/tmp/korvex-startup.XXXXXX";
  const bool own_runtime_dir = !std::getenv("XDG_RUNTIME_DIR") && mkdtemp(runtime_dir);
  if (own_runtime_dir) setenv("XDG_RUNTIME_DIR", runtime_dir, 1);
  if (!g_watch.Open(g_server)) {
    std::fprintf(stderr, "startup_bench: cannot connect to the private X server %s\n",
                 g_server.display.c_str());
    return 1;
  }
  std::printf("startup_bench: private X server %s (%dx%d), %d runs of each program\n",
              g_server.display.c_str(), g_server.width, g_server.height, Runs());
  std::printf("  korvex:       %s\n  reference:    %s\n  least Qt:     %s\n  least widget: %s\n",
              KORVEX_PROGRAM, MINIMAL_WINDOW_PROGRAM, MINIMAL_QT_WINDOW_PROGRAM,
              MINIMAL_WIDGET_WINDOW_PROGRAM);
  std::fflush(stdout);

  benchmark::RegisterBenchmark("BM_Startup", BM_Startup)
      ->Iterations(Runs())
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  korvex_bench::CountingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  for (const Figures& f : g_all) {
    const double km = Median(f.korvex), rm = Median(f.reference), qm = Median(f.qt);
    const double wm = Median(f.widget);
    const double ratio = rm > 0 ? km / rm : 0;
    const double widget_ratio = wm > 0 ? km / wm : 0;
    std::printf(
        "summary startup (median of %zu): korvex %.1f ms, same-frame reference %.1f ms; ratio "
        "%.2f (target %.2f: %s); least Qt program %.1f ms: the toolkit costs %.2f times the "
        "reference, korvex adds %.2f times the least Qt program\n"
        "  least widget program %.1f ms: the widgets cost %.2f times the least Qt program; korvex "
        "%.3f times the least widget program (target %.2f: %s)\n"
        "  first window created: korvex %.1f ms, least widget %.1f ms, reference %.1f ms; window "
        "mapped: korvex %.1f ms, least widget %.1f ms, reference %.1f ms; untimed first start: "
        "korvex %.1f ms, reference %.1f ms\n"
        "  korvex with no HOME and no session bus: %.1f ms (%.2f of korvex_ms)\n",
        f.korvex.size(), km, rm, ratio, kTarget, ratio <= kTarget ? "met" : "NOT met", qm,
        rm > 0 ? qm / rm : 0, qm > 0 ? km / qm : 0, wm, qm > 0 ? wm / qm : 0, widget_ratio,
        kWidgetTarget, widget_ratio <= kWidgetTarget ? "met" : "NOT met", Median(f.korvex_conn),
        Median(f.widget_conn), Median(f.reference_conn), Median(f.korvex_map), Median(f.widget_map),
        Median(f.reference_map), f.korvex_first, f.reference_first, Median(f.korvex_no_home),
        km > 0 ? Median(f.korvex_no_home) / km : 0);
  }
  std::fflush(stdout);

  XCloseDisplay(g_watch.dpy);
  if (own_runtime_dir) rmdir(runtime_dir);
  return reporter.errors == 0 ? 0 : 1;
}

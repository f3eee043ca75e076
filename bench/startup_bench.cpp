// Start-up time seen from outside: from the moment a program is started
// (just before fork) until its first frame is on the screen, for korvex and
// for minimal_window, a plain Xlib + GLX program that opens a window of the
// same client size (804x519) in the same place and presents one frame
// cleared to the view's background colour.  The difference is what the
// program spends before its first frame beyond what any OpenGL window needs.
//
// Both are measured the same way.  The benchmark runs itself again on a
// virtual X server of its own, started by scripts/xserver.sh (Xvfb, no
// window manager, 1280x1024 unless KORVEX_STARTUP_SCREEN says WxH), so that
// nothing else is on the screen.  Each run forks and
// execs the program, then polls one pixel of the root window (XGetImage
// 1x1, about every 0.5 ms) at a point in the view's background: the window
// is centred, so the point (460, 10) of its client area lies at
// ((W-804)/2+460, (H-519)/2+10).  The run ends when that pixel shows the
// background colour (230, 252, 252, each within 3); then the program is
// killed and waited for, and the pixel must lose the colour again before
// the next run starts.  Meanwhile the same connection watches the root
// window's children (SubstructureNotify), which gives two more moments of
// each run: the first window the program creates (it has connected to the
// X server: libraries loaded, toolkit started) and the mapping of its
// 804x519 window.  That connection also stays open the whole time, as a
// desktop's clients do: an X server whose last client leaves resets itself,
// and a program connecting meanwhile waits for the reset.
//
// One iteration runs both programs once; the order alternates from one
// iteration to the next.  Before the timed runs one untimed run of each
// warms the caches.  The counters are medians over the iterations (the
// manual time, and so the table's Time column, is korvex's mean):
//   korvex_ms, minimal_ms     start to first frame
//   ratio                     korvex_ms / minimal_ms
//   korvex_conn_ms, ...       start to the first window created
//   korvex_map_ms, ...        start to the 804x519 window mapped
//   korvex_min_ms, ...        the fastest start to first frame
// A summary line after the table repeats them with the target (1.5).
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
#ifndef XSERVER_SCRIPT
#error "XSERVER_SCRIPT (the path of scripts/xserver.sh) must be defined"
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClientWidth = 804;
constexpr int kClientHeight = 519;
constexpr int kProbeX = 460;  // in the client area, in the view's background
constexpr int kProbeY = 10;
constexpr int kBackground[3] = {230, 252, 252};  // glClearColor(0.9, 0.99, 0.99)
constexpr int kTolerance = 3;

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
  int probe_x = 0;
  int probe_y = 0;

  bool Open(const XServer& server) {
    dpy = XOpenDisplay(server.display.c_str());
    if (!dpy) return false;
    root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    probe_x = (server.width - kClientWidth) / 2 + kProbeX;
    probe_y = (server.height - kClientHeight) / 2 + kProbeY;
    return true;
  }

  bool ProbeShowsBackground() {
    XImage* image = XGetImage(dpy, root, probe_x, probe_y, 1, 1, AllPlanes, ZPixmap);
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
      const int value = static_cast<int>(((pixel >> shift) & m) * 255 / m);
      if (std::abs(value - kBackground[i]) > kTolerance) return false;
    }
    return true;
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

StartRun StartOnce(const char* path) {
  StartRun run;
  Display* dpy = g_watch.dpy;
  // Nothing of the last run may remain on the screen.
  const auto clear_deadline = Clock::now() + std::chrono::seconds(5);
  while (g_watch.ProbeShowsBackground()) {
    if (Clock::now() > clear_deadline) {
      run.error = "the probe shows the background before the program starts";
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
    execl(path, path, static_cast<char*>(nullptr));
    _exit(127);
  }

  const auto deadline = t0 + std::chrono::seconds(60);
  for (;;) {
    const bool shown = g_watch.ProbeShowsBackground();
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

struct Figures {
  std::vector<double> korvex, minimal, korvex_conn, minimal_conn, korvex_map, minimal_map;
  double korvex_first = 0, minimal_first = 0;
};
std::vector<Figures> g_all;  // one per reported benchmark run

void Note(std::vector<double>& v, double x) {
  if (x >= 0) v.push_back(x);
}

void BM_Startup(benchmark::State& state) {
  Figures f;
  // Untimed: the first start of each fills the caches.
  const StartRun warm_k = StartOnce(KORVEX_PROGRAM);
  const StartRun warm_m = StartOnce(MINIMAL_WINDOW_PROGRAM);
  if (!warm_k.ok || !warm_m.ok) {
    state.SkipWithError((warm_k.ok ? warm_m.error : warm_k.error).c_str());
    return;
  }
  f.korvex_first = warm_k.frame_ms;
  f.minimal_first = warm_m.frame_ms;

  long long n = 0;
  for (auto _ : state) {
    const bool korvex_first = n++ % 2 == 0;
    StartRun k, m;
    if (korvex_first) {
      k = StartOnce(KORVEX_PROGRAM);
      m = StartOnce(MINIMAL_WINDOW_PROGRAM);
    } else {
      m = StartOnce(MINIMAL_WINDOW_PROGRAM);
      k = StartOnce(KORVEX_PROGRAM);
    }
    if (!k.ok || !m.ok) {
      state.SkipWithError((k.ok ? m.error : k.error).c_str());
      return;
    }
    state.SetIterationTime(k.frame_ms / 1000.0);
    f.korvex.push_back(k.frame_ms);
    f.minimal.push_back(m.frame_ms);
    Note(f.korvex_conn, k.conn_ms);
    Note(f.minimal_conn, m.conn_ms);
    Note(f.korvex_map, k.map_ms);
    Note(f.minimal_map, m.map_ms);
  }
  const double km = Median(f.korvex), mm = Median(f.minimal);
  state.counters["korvex_ms"] = km;
  state.counters["minimal_ms"] = mm;
  state.counters["ratio"] = mm > 0 ? km / mm : 0;
  state.counters["korvex_conn_ms"] = Median(f.korvex_conn);
  state.counters["minimal_conn_ms"] = Median(f.minimal_conn);
  state.counters["korvex_map_ms"] = Median(f.korvex_map);
  state.counters["minimal_map_ms"] = Median(f.minimal_map);
  state.counters["korvex_min_ms"] = *std::min_element(f.korvex.begin(), f.korvex.end());
  state.counters["minimal_min_ms"] = *std::min_element(f.minimal.begin(), f.minimal.end());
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
  std::printf("  korvex:  %s\n  minimal: %s\n", KORVEX_PROGRAM, MINIMAL_WINDOW_PROGRAM);
  std::fflush(stdout);

  benchmark::RegisterBenchmark("BM_Startup", BM_Startup)
      ->Iterations(Runs())
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  korvex_bench::CountingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  for (const Figures& f : g_all) {
    const double km = Median(f.korvex), mm = Median(f.minimal);
    const double ratio = mm > 0 ? km / mm : 0;
    std::printf(
        "summary startup (median of %zu): korvex %.1f ms, minimal window %.1f ms; ratio %.2f "
        "(target 1.5: %s)\n"
        "  first window created: korvex %.1f ms, minimal %.1f ms; window mapped: korvex %.1f ms, "
        "minimal %.1f ms; untimed first start: korvex %.1f ms, minimal %.1f ms\n",
        f.korvex.size(), km, mm, ratio, ratio <= 1.5 ? "met" : "NOT met", Median(f.korvex_conn),
        Median(f.minimal_conn), Median(f.korvex_map), Median(f.minimal_map), f.korvex_first,
        f.minimal_first);
  }
  std::fflush(stdout);

  XCloseDisplay(g_watch.dpy);
  if (own_runtime_dir) rmdir(runtime_dir);
  return reporter.errors == 0 ? 0 : 1;
}

// Figures over samples, and the process's resident memory: for the
// benchmarks, and for the soak test's memory check.  No toolkit needed.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korvex_bench {

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The value below which the given share of the samples lie (0..1).
inline double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// Resident set size of this process, in KiB (/proc/self/statm); -1 when it
// cannot be read.
inline long ResidentKiB() {
  long pages_total = 0, pages_resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  const int n = std::fscanf(f, "%ld %ld", &pages_total, &pages_resident);
  std::fclose(f);
  if (n != 2) return -1;
  return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The command line of the reference programs (minimal_window,
// minimal_qt_window, minimal_widget_window): nothing, or "--frames N".  The number of frames (0
// for none given); -1, with the usage printed, for anything else.
inline long FramesArgument(int argc, char** argv, const char* program) {
  if (argc == 1) return 0;
  if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) {
    const long frames = std::atol(argv[2]);
    if (frames > 0) return frames;
  }
  std::fprintf(stderr, "usage: %s [--frames N]\n", program);
  return -1;
}

}  // namespace korvex_bench

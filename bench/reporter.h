// The reporter every benchmark program here prints with.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace korvex_bench {

// The console table; it also keeps the runs it reported (not the
// aggregates of repetitions), for the summary after the table, and counts
// the benchmarks that stopped with an error.
class CountingReporter : public benchmark::ConsoleReporter {
 public:
  CountingReporter()
      : benchmark::ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred)
        ++errors;
      else if (run.run_type == Run::RT_Iteration)
        reported.push_back(run);
    }
    benchmark::ConsoleReporter::ReportRuns(runs);
  }
  // A counter of a reported run; 0 when it has none of that name.
  static double Counter(const Run& run, const char* name) {
    const auto it = run.counters.find(name);
    return it == run.counters.end() ? 0.0 : it->second.value;
  }
  int errors = 0;
  std::vector<Run> reported;
};

}  // namespace korvex_bench

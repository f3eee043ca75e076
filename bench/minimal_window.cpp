// The least program that shows korvex's first frame: ReferenceView at the
// main window's client size (804x519) with the view at its left
// (480x519), one frame at the start-up state, then it waits to be killed.
// startup_bench starts it beside korvex.
//
// With --frames N it draws N frames instead, prints "resident_kib K" (its
// resident set after them) and ends: the memory the same frames need in a
// program that does nothing else.
//
// Exit code 1 when it cannot open the display or make the context.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "reference_view.h"
#include "resident.h"

int main(int argc, char** argv) {
  long frames = 0;
  if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) frames = std::atol(argv[2]);
  ReferenceView view;
  std::string error;
  if (!view.Open(804, 519, 480, 519, &error)) {
    std::fprintf(stderr, "minimal_window: %s\n", error.c_str());
    return 1;
  }
  view.Show();
  if (frames > 0) {
    for (long i = 0; i < frames; ++i) view.Frame();
    std::printf("resident_kib %ld\n", ResidentKiB());
    return 0;
  }
  view.Frame();
  for (;;) pause();
}

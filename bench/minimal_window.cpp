// The least program that shows korvex's first frame, for startup_bench and
// frame_bench: ReferenceView at the main window's client size (804x519)
// with the view at its left (480x519), centred on the screen.
//
//   minimal_window             one frame at the start-up state (the same
//                              frame korvex shows first), then it waits to
//                              be killed
//   minimal_window --frames N  N frames, then prints "resident_kib K" (its
//                              resident set after them) and ends: what the
//                              same frames need in a program that does
//                              nothing else
//
// Exit code 1 when it cannot open the display or make the context, 2 on a
// command line it does not know.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "figures.h"
#include "reference_view.h"

int main(int argc, char** argv) {
  const long frames = korvex_bench::FramesArgument(argc, argv, "minimal_window");
  if (frames < 0) return 2;
  ReferenceView view;
  std::string error;
  if (!view.Open(804, 519, 480, 519, &error)) {
    std::fprintf(stderr, "minimal_window: %s\n", error.c_str());
    return 1;
  }
  view.Show();
  if (frames > 0) {
    for (long i = 0; i < frames; ++i) view.Frame();
    std::printf("resident_kib %ld\n", korvex_bench::ResidentKiB());
    return 0;
  }
  view.Frame();
  for (;;) pause();
}

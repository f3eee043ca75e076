#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "forms.h"
#include "wiring.h"

namespace {
// "--help" and "--version" are answered on the standard output, with no
// display needed; every other argument goes to the toolkit, which takes
// its own options and leaves the rest alone.
bool AnswerAndEnd(int argc, char** argv) {
  const char* name = program_invocation_short_name;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
      std::printf("%s %s\n", name, KORVEX_VERSION);
      return true;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "Usage: %s [OPTION...]\n"
          "A point A, its projections on the three coordinate planes and the planes\n"
          "themselves in a view that turns, for a course in descriptive geometry.\n"
          "\n"
          "  -h, --help         print this help and end\n"
          "  -v, --version      print the version and end\n"
          "  -platform NAME     the window system: xcb (X11) or wayland; by default\n"
          "                     Wayland where its display answers, else X11\n"
          "  -style NAME, -reverse, ...\n"
          "                     the other options of the Qt toolkit\n"
          "\n"
          "Any other argument is ignored.  The exit status is always 0.\n",
          name);
      return true;
    }
  }
  return false;
}

// The entry point's work: start-up, the event loop, and the guard around
// both.  Returns the process's exit code, which is always 0.
int KorvexMain() {
  try {
    Application->Initialize();
    CreateMainWindow();
    Application->Run();
  } catch (const std::exception& e) {
    Application->ShowException(e);
  } catch (...) {
    Application->ShowException(String("Unknown exception"));
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (AnswerAndEnd(argc, argv)) return 0;
  // The application object: the window, its controls and the view's
  // rendering context are destroyed with it.
  TApplication application;
  application.SetCommandLine(argc, argv);
  return KorvexMain();
}

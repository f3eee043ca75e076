#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "forms.h"
#include "moodle_xml.h"
#include "selfcheck.h"
#include "wiring.h"

namespace {
#ifndef KORVEX_NO_COMMAND_LINE
// "--help" and "--version" are answered on the standard output, with no
// display needed; every other argument goes to the toolkit, which takes
// its own options and leaves the rest alone.
bool AnswerAndEnd(int argc, char** argv, int* status) {
  const char* name = program_invocation_short_name;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--answers") == 0) {
      // The key of a self-check variant, for the teacher.
      const char* n = i + 1 < argc ? argv[i + 1] : "";
      const std::optional<int> variant = selfcheck::ParseAnswer(n);
      const std::string key = variant ? selfcheck::AnswerKey(*variant) : std::string();
      if (key.empty()) {
        std::fprintf(stderr, "%s: --answers takes a variant from %d to %d\n", name,
                     selfcheck::kFirstVariant, selfcheck::kLastVariant);
        *status = 2;
      } else {
        std::fputs(key.c_str(), stdout);
      }
      return true;
    }
    if (std::strcmp(argv[i], "--moodle-xml") == 0) {
      // The self-check's tasks as a Moodle question bank, for the teacher.
      const std::optional<moodle::Range> range =
          moodle::ParseRange(i + 1 < argc ? argv[i + 1] : "");
      if (!range) {
        std::fprintf(stderr, "%s: --moodle-xml takes variants FIRST-LAST or N, from %d to %d\n",
                     name, selfcheck::kFirstVariant, selfcheck::kLastVariant);
        *status = 2;
        return true;
      }
      const std::string xml = moodle::QuestionBank(*range);
      // A full disk is said, not left for an importer to find in a file
      // cut short.
      if (std::fwrite(xml.data(), 1, xml.size(), stdout) != xml.size() ||
          std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: --moodle-xml: the standard output: %s\n", name,
                     std::strerror(errno));
        *status = 1;
      }
      return true;
    }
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
          "  --answers N        print the key of the self-check's variant N (1 to 99)\n"
          "                     and end\n"
          "  --moodle-xml FIRST-LAST\n"
          "                     print the self-check's variants FIRST to LAST (or one,\n"
          "                     N) as a Moodle XML question bank and end\n"
          "  -platform NAME     the window system: xcb (X11) or wayland; by default\n"
          "                     Wayland where its display answers, else X11\n"
          "  -style NAME, -reverse, ...\n"
          "                     the other options of the Qt toolkit\n"
          "\n"
          "Any other argument is ignored.  The exit status is 0, or 2 for --answers\n"
          "or --moodle-xml without variants from 1 to 99, or 1 when the question bank\n"
          "could not be written.\n",
          name);
      return true;
    }
  }
  return false;
}
#endif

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
#ifndef KORVEX_NO_COMMAND_LINE
  int status = 0;
  if (AnswerAndEnd(argc, argv, &status)) return status;
#endif
  // The application object: the window, its controls and the view's
  // rendering context are destroyed with it.
  TApplication application;
  application.SetCommandLine(argc, argv);
  return KorvexMain();
}

// The process's set-up in the page: nothing to start ahead (a page has no
// threads without headers an ordinary server does not send, and WebGL
// makes its context at once), and the elements carry their roles and
// names themselves.  The user's decimal separator is the browser's, for
// its language: the page's C library knows only the "C" locale.
#include <emscripten.h>

#include <cstdlib>

#include "startup.h"
#include "sysutils.h"

namespace {
EM_JS(char*, BrowserDecimalSeparator, (), {
  var part = new Intl.NumberFormat().formatToParts(1.5).find(
      function(p) { return p.type == = 'decimal'; });
  return allocateUTF8(part ? part.value : '.');
});
}  // namespace

void PrepareStartUp() {
  char* separator = BrowserDecimalSeparator();
  SetRegionalDecimalSeparator(separator);
  std::free(separator);
}

// The process's set-up in the page: nothing to start ahead (a page has no
// threads without headers an ordinary server does not send, and WebGL
// makes its context at once), and the elements carry their roles and
// names themselves.  The user's decimal separator is the browser's, for
// its language: the page's C library knows only the "C" locale.
#include <cstdlib>

#include "dom.h"
#include "peers.h"
#include "sysutils.h"

void PrepareStartUp() {
  char* separator = kx_decimal_separator();
  SetRegionalDecimalSeparator(separator);
  std::free(separator);
}

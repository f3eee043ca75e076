// The process's set-up in the page: nothing to start ahead (a page has no
// threads without headers an ordinary server does not send, and WebGL
// makes its context at once), and the elements carry their roles and
// names themselves.  The user's decimal separator is the browser's, for
// its language (the page's C library knows only the "C" locale), asked
// when a number is first read: the browser's first number format loads
// the language's data, some 20 to 30 ms that the first frame does not
// wait for.
#include <cstdlib>

#include "dom.h"
#include "peers.h"
#include "sysutils.h"

namespace {
String BrowserDecimalSeparator() {
  char* asked = kx_decimal_separator();
  String separator = asked;
  std::free(asked);
  return separator;
}
}  // namespace

void PrepareStartUp() { SetRegionalDecimalSeparatorSource(BrowserDecimalSeparator); }

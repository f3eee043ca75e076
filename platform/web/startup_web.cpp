// The process's set-up in the page: nothing to start ahead (a page has no
// threads without headers an ordinary server does not send, and WebGL
// makes its context at once), and the elements carry their roles and
// names themselves.
#include "startup.h"

void PrepareStartUp() {}

// The process's set-up on the desktop, once the toolkit has started and
// before the first form is made.
#include "peers.h"

#include "accessibility.h"
#include "qt_context.h"

void PrepareStartUp() {
  MakeContextAhead();
  InstallControlAccessibility();
}

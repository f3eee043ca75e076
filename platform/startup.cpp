/*
 * Starts the rendering context ahead, then installs the controls' accessibility.
 */
#include "startup.h"

#include "accessibility.h"
#include "openglpanel.h"

void PrepareStartUp() {
  TOpenGLPanel::MakeContextAhead();
  InstallControlAccessibility();
}

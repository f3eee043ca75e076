// The OpenGL of the drawing routines: OpenGL 1.1 and GLU on the desktop.
// In the page the frame is drawn by WebGL through Emscripten's emulation of
// the fixed-function pipeline, which has no GLU quadrics, no lines wider
// than one pixel and no GL_POLYGON: gl_web.cpp supplies them, the quadrics
// under GLU's own names and the rest through the names below.  This is the
// one place of the scene that knows which of the two it is built for.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#ifdef __EMSCRIPTEN__
#include "gl_web.h"
#define glLineWidth WebLineWidth
#define glBegin WebBegin
#define glVertex3f WebVertex3f
#define glEnd WebEnd
#endif

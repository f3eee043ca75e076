// What WebGL lacks of the OpenGL 1.1 the drawing routines use, built only
// for the page (scene_gl.h puts these in place of the GL calls of the same
// names).  Lines wider than one pixel are drawn as the parallelograms that
// OpenGL's rule for aliased wide lines fills; GL_POLYGON, always convex
// here, as a triangle fan.  Everything else goes to the GL as it is.
#pragma once

#include <GL/gl.h>

void WebLineWidth(GLfloat width);
void WebBegin(GLenum mode);
void WebVertex3f(GLfloat x, GLfloat y, GLfloat z);
void WebEnd();

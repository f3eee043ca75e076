/*
 * Prepares the context's state in two parts, so that a change of size can repeat viewport and
 * projection alone.
 */
#include <GL/gl.h>

#include "scene.h"

void SetupView(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1.5, 1.5, -1.5, 1.5, -10.0, 10.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void InitView(int width, int height) {
  SetupView(width, height);
  glEnable(GL_DEPTH_TEST);
  glClearColor(0.9f, 0.99f, 0.99f, 0.3f);
}

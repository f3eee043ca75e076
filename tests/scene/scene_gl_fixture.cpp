#include "scene_gl_fixture.h"

#include <GL/gl.h>

View LoadView(const Mat4& projection, const Mat4& modelview) {
  glViewport(0, 0, kViewSize, kViewSize);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(projection.m);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(modelview.m);
  return {projection, modelview, kViewSize, kViewSize};
}

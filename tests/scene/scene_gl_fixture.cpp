/*
 * Sets the fixed-function matrices a scene test draws under, and checks that a drawing routine
 * hands them back untouched. Both work on the OpenGL context current at the call.
 */
#include "scene_gl_fixture.h"

#include <GL/gl.h>

View LoadView(const Mat4& projection, const Mat4& modelview) {
  glViewport(0, 0, kViewSize, kViewSize);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(projection.m);
  // Modelview is selected last and stays selected, the mode ExpectModelviewKept looks for after
  // draw.
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(modelview.m);
  return {projection, modelview, kViewSize, kViewSize};
}

void ExpectModelviewKept(const std::function<void()>& draw) {
  GLint depth_before = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth_before);
  const Mat4 before = Mat4::FromGL(GL_MODELVIEW_MATRIX);

  draw();

  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  GLint depth = 0, mode = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(depth, depth_before);
  EXPECT_EQ(mode, GL_MODELVIEW);
  const Mat4 after = Mat4::FromGL(GL_MODELVIEW_MATRIX);
  // Compared bit for bit: a matched push and pop restores the very same values.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(after.m[k], before.m[k]) << k;
}

/*
 * Draws one frame from the view state. Fixed scenery comes first, then the points and segments
 * placed by the coordinates. Pushing and popping the modelview matrix keeps one frame's rotations
 * out of the next.
 */
#include <GL/gl.h>

#include "scene.h"
#include "view_state.h"

void PaintScene(bool gridChecked) {
  const auto ax = static_cast<std::int32_t>(viewState.xn);
  const auto ay = static_cast<std::int32_t>(viewState.yn);
  const auto az = static_cast<std::int32_t>(viewState.zn);
  const auto az1 = static_cast<std::int32_t>(viewState.zn + 1.0f);

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glTranslated(0.0, 0.0, -5.0);
  glRotatef(viewState.rotX, 1.0f, 0.0f, 0.0f);
  glRotatef(viewState.rotY, 0.0f, 1.0f, 0.0f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Together with the next line this stands the scene's Z axis up, with X to the left and Y
  // towards the viewer.
  glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
  glRotatef(90.0f, 1.0f, 0.0f, 0.0f);

  AxisLines();
  OriginMarker();
  if (gridChecked) Grid();
  Planes();
  AxisLetters();

  Point(ax, ay, az, 0.06f, kColourA, 0.8f);  // A
  Point(ax, ay, 0, 0.04f, kColourA1, 0.8f);  // A1
  Point(ax, 0, az, 0.04f, kColourA2, 0.8f);  // A2
  Point(0, ay, az, 0.04f, kColourA3, 0.8f);  // A3

  Segment(ax, ay, az, ax, ay, 0, 5.0f, kColourA, 0.2f);   // A to A1
  Segment(ax, ay, az, ax, 0, az1, 5.0f, kColourA, 0.2f);  // A towards A2
  Segment(ax, ay, az, 0, ay, az1, 5.0f, kColourA, 0.2f);  // A towards A3

  glFinish();
  glPopMatrix();
}

/*
 * Turns the pieces of the scene into immediate-mode GL calls and GLU quadrics. Point and Segment
 * scale coordinates by 0.01 into world units, while the fixed pieces are written in world units
 * and take their opacity from viewState. Matrix changes are popped and line widths set back to
 * one, but the current colour stays behind. scene_gl.h has to be included here, because its macros
 * redirect the line and polygon calls in the page.
 */
#include "scene.h"
#include "scene_gl.h"
#include "view_state.h"

namespace {
struct Rgb {
  float r, g, b;
};

// Bits above the low 24 are masked away. kColourA1, 31, gives no red or green and 31 / 255, about
// 0.12, of blue.
Rgb Decode(std::int32_t colour) {
  return {static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
          static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
          static_cast<float>(colour & 0xFF) / 255.0f};
}

void Line(float x1, float y1, float z1, float x2, float y2, float z2) {
  glBegin(GL_LINES);
  glVertex3f(x1, y1, z1);
  glVertex3f(x2, y2, z2);
  glEnd();
}
}  // namespace

// The position is in coordinate units but the radius in world units: x = 20 lands at 0.2, while a
// radius of 0.06 spans six coordinate units.
void Point(std::int32_t x, std::int32_t y, std::int32_t z, float radius, std::int32_t colour,
           float alpha) {
  const Rgb c = Decode(colour);
  glPushMatrix();
  glColor4f(c.r, c.g, c.b, alpha);
  glTranslated(x * 0.01, y * 0.01, z * 0.01);
  GLUquadric* quadric = gluNewQuadric();
  gluSphere(quadric, static_cast<double>(radius), 16, 16);
  glPopMatrix();
  gluDeleteQuadric(quadric);
}

void Segment(std::int32_t x1, std::int32_t y1, std::int32_t z1, std::int32_t x2, std::int32_t y2,
             std::int32_t z2, float width, std::int32_t colour, float alpha) {
  const Rgb c = Decode(colour);
  glColor4f(c.r, c.g, c.b, alpha);
  glLineWidth(width);
  Line(static_cast<float>(x1 * 0.01), static_cast<float>(y1 * 0.01), static_cast<float>(z1 * 0.01),
       static_cast<float>(x2 * 0.01), static_cast<float>(y2 * 0.01), static_cast<float>(z2 * 0.01));
  glLineWidth(1.0f);
}

void OriginMarker() {
  glPushMatrix();
  glColor4f(1.0f, 0.0f, 1.0f, viewState.alphaOrigin);
  GLUquadric* quadric = gluNewQuadric();
  gluSphere(quadric, 0.06, 16, 16);
  gluCylinder(quadric, 0.03, 0.03, 1.1, 16, 16);  // along +Z
  // gluCylinder builds along the local +Z, so the axes are turned before each call: -90 degrees
  // about X carries +Z onto +Y.
  glRotated(90.0, -1.0, 0.0, 0.0);
  gluCylinder(quadric, 0.03, 0.03, 1.1, 16, 16);  // along +Y
  // Undoes the turn before, so that the next one starts from the unturned axes and carries +Z onto
  // +X.
  glRotated(90.0, 1.0, 0.0, 0.0);
  glRotated(90.0, 0.0, 1.0, 0.0);
  gluCylinder(quadric, 0.03, 0.03, 1.1, 16, 16);  // along +X
  glPopMatrix();
  gluDeleteQuadric(quadric);
}

void AxisLines() {
  const float a = viewState.alphaAxes;
  glLineWidth(4.0f);
  glColor4f(1.0f, 0.0f, 0.0f, a);  // X
  Line(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  glColor4f(1.0f, 1.0f, 0.0f, a);  // Z
  Line(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
  glColor4f(0.0f, 0.0f, 1.0f, a);  // Y
  Line(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  glLineWidth(1.0f);
}

void Planes() {
  const float a = viewState.alphaPlanes;
  glColor4f(0.0f, 1.0f, 1.0f, a);  // XY
  glBegin(GL_POLYGON);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(0.0f, 1.0f, 0.0f);
  glVertex3f(1.0f, 1.0f, 0.0f);
  glVertex3f(1.0f, 0.0f, 0.0f);
  glEnd();
  glColor4f(0.0f, 0.0f, 1.0f, a);  // XZ
  glBegin(GL_POLYGON);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(1.0f, 0.0f, 0.0f);
  glVertex3f(1.0f, 0.0f, 1.0f);
  glVertex3f(0.0f, 0.0f, 1.0f);
  glEnd();
  glColor4f(0.0f, 1.0f, 0.0f, a);  // YZ
  glBegin(GL_POLYGON);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(0.0f, 0.0f, 1.0f);
  glVertex3f(0.0f, 1.0f, 1.0f);
  glVertex3f(0.0f, 1.0f, 0.0f);
  glEnd();
}

void Grid() {
  glLineWidth(1.0f);
  glColor4f(1.0f, 0.0f, 1.0f, viewState.alphaGrid);
  // Five rounds, i = 20 to 100, of six lines each. At i = 20, a is 0.21 and b is 0.20. The
  // constant 0.01 lifts the lines off the planes, where they would contend for the same depth
  // values.
  for (int i = 20; i < 101; i += 20) {
    const float a = static_cast<float>((i + 1) * 0.01);
    const float b = static_cast<float>(i * 0.01);
    Line(a, 0.01f, 0.01f, a, 1.0f, 0.01f);   // XY, parallel to Y
    Line(0.01f, b, 0.01f, 1.01f, b, 0.01f);  // XY, parallel to X
    Line(a, 0.01f, 1.0f, a, 0.01f, 0.01f);   // XZ, parallel to Z
    Line(0.01f, 0.01f, b, 1.01f, 0.01f, b);  // XZ, parallel to X
    Line(0.01f, a, 1.0f, 0.01f, a, 0.01f);   // YZ, parallel to Z
    Line(0.01f, 0.01f, b, 0.01f, 1.0f, b);   // YZ, parallel to Y
  }
  glLineWidth(1.0f);
}

void AxisLetters() {
  glLineWidth(4.0f);
  glColor4f(1.0f, 0.0f, 1.0f, viewState.alphaLetters);
  Line(1.01f, 0.01f, 0.1f, 0.81f, 0.01f, 0.4f);  // X
  Line(1.01f, 0.01f, 0.4f, 0.81f, 0.01f, 0.1f);  // X
  Line(0.31f, 0.01f, 0.9f, 0.11f, 0.01f, 0.9f);  // Z, top bar
  Line(0.31f, 0.01f, 0.6f, 0.11f, 0.01f, 0.6f);  // Z, bottom bar
  Line(0.11f, 0.01f, 0.9f, 0.31f, 0.01f, 0.6f);  // Z, diagonal
  Line(0.01f, 0.7f, 0.4f, 0.01f, 0.8f, 0.25f);   // Y, arm
  Line(0.01f, 0.9f, 0.4f, 0.01f, 0.8f, 0.25f);   // Y, arm
  Line(0.01f, 0.8f, 0.1f, 0.01f, 0.8f, 0.27f);   // Y, stem
  glLineWidth(1.0f);
}

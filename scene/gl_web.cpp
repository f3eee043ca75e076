// The page's stand-ins for what WebGL lacks (gl_web.h): GLU's quadrics and
// lines wider than one pixel.  Built only for the page; the desktop draws
// with the real OpenGL 1.1 and GLU.
#include "gl_web.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

// GLU's quadric object.  The scene draws filled, outward-facing quadrics
// with no texture and no lighting, GLU's defaults, so it holds nothing.
struct GLUquadric {};

GLUquadric* gluNewQuadric() { return new GLUquadric; }

void gluDeleteQuadric(GLUquadric* quadric) { delete quadric; }

namespace {
using Vertex = std::array<GLfloat, 3>;

// sin and cos of the slices' angles around Z, the last equal to the first
// so that the surface closes exactly.
struct Ring {
  std::vector<GLfloat> sin, cos;
  explicit Ring(GLint slices) : sin(slices + 1), cos(slices + 1) {
    for (GLint i = 0; i < slices; ++i) {
      const double angle = 2.0 * std::numbers::pi * i / slices;
      sin[i] = static_cast<GLfloat>(std::sin(angle));
      cos[i] = static_cast<GLfloat>(std::cos(angle));
    }
    sin[slices] = sin[0];
    cos[slices] = cos[0];
  }
};

// A band between two circles about Z, slice by slice from angle 0, each
// slice's edge from the first circle to the second: what GLU draws as a
// quad strip, drawn as the triangle strip that covers the same quads.
void Band(const Ring& ring, GLint slices, GLfloat r1, GLfloat z1, GLfloat r2, GLfloat z2) {
  glBegin(GL_TRIANGLE_STRIP);
  for (GLint i = 0; i <= slices; ++i) {
    glVertex3f(r1 * ring.sin[i], r1 * ring.cos[i], z1);
    glVertex3f(r2 * ring.sin[i], r2 * ring.cos[i], z2);
  }
  glEnd();
}
}  // namespace

// The sphere as GLU tessellates it: `stacks` bands from +Z (stack 0) to -Z,
// `slices` slices about Z from +Y towards +X.  The two caps first, each a
// fan about its pole (the +Z cap turning the other way, to face outwards),
// then the bands between, from the +Z side down.
void gluSphere(GLUquadric*, GLdouble radius, GLint slices, GLint stacks) {
  if (slices < 2 || stacks < 2) return;
  const Ring ring(slices);
  std::vector<GLfloat> r(stacks + 1), z(stacks + 1);  // each stack's circle
  const auto rad = static_cast<GLfloat>(radius);
  for (GLint j = 0; j <= stacks; ++j) {
    const double angle = std::numbers::pi * j / stacks;
    r[j] = rad * static_cast<GLfloat>(std::sin(angle));
    z[j] = rad * static_cast<GLfloat>(std::cos(angle));
  }
  r[0] = r[stacks] = 0.0f;
  z[0] = rad;
  z[stacks] = -rad;

  glBegin(GL_TRIANGLE_FAN);
  glVertex3f(0.0f, 0.0f, rad);
  for (GLint i = slices; i >= 0; --i) glVertex3f(r[1] * ring.sin[i], r[1] * ring.cos[i], z[1]);
  glEnd();
  glBegin(GL_TRIANGLE_FAN);
  glVertex3f(0.0f, 0.0f, -rad);
  const GLint last = stacks - 1;
  for (GLint i = 0; i <= slices; ++i)
    glVertex3f(r[last] * ring.sin[i], r[last] * ring.cos[i], z[last]);
  glEnd();
  for (GLint j = 1; j < last; ++j) Band(ring, slices, r[j + 1], z[j + 1], r[j], z[j]);
}

// The cylinder (or cone) as GLU tessellates it: along +Z from 0 to height,
// `stacks` bands from the base up, the radius going linearly from base to
// top; no ends.
void gluCylinder(GLUquadric*, GLdouble base, GLdouble top, GLdouble height, GLint slices,
                 GLint stacks) {
  if (slices < 2 || stacks < 1) return;
  const Ring ring(slices);
  const double delta = base - top;
  for (GLint j = 0; j < stacks; ++j) {
    const auto zLow = static_cast<GLfloat>(j * height / stacks);
    const auto zHigh = static_cast<GLfloat>((j + 1) * height / stacks);
    const auto rLow = static_cast<GLfloat>(base - delta * j / stacks);
    const auto rHigh = static_cast<GLfloat>(base - delta * (j + 1) / stacks);
    Band(ring, slices, rLow, zLow, rHigh, zHigh);
  }
}

namespace {
GLfloat lineWidth = 1.0f;
// Between WebBegin(GL_LINES) and WebEnd with a width above one pixel: the
// lines' end points, drawn at WebEnd.
bool collecting = false;
std::vector<Vertex> ends;

using Matrix = std::array<GLfloat, 16>;  // column by column, as GL keeps it

std::array<GLfloat, 4> Apply(const Matrix& m, const std::array<GLfloat, 4>& v) {
  std::array<GLfloat, 4> out{};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) out[row] += m[col * 4 + row] * v[col];
  return out;
}

// OpenGL's aliased wide line: for a line that runs more along x than along
// y in window coordinates, each column of fragments is `width` pixels
// high, centred on the line; the fragments fill the parallelogram between
// the line moved width/2 up and width/2 down.  Likewise in x for the other
// lines.  The parallelogram is drawn in normalised device coordinates,
// with the end points' depths; the modelview matrix is left selected, as
// the scene always draws (SetupView).
void DrawWideLines(GLfloat width) {
  Matrix modelview, projection;
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview.data());
  glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (viewport[2] <= 0 || viewport[3] <= 0) return;

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  for (size_t k = 0; k + 1 < ends.size(); k += 2) {
    std::array<Vertex, 2> ndc{};
    bool finite = true;
    for (int e = 0; e < 2; ++e) {
      const Vertex& v = ends[k + e];
      const auto clip = Apply(projection, Apply(modelview, {v[0], v[1], v[2], 1.0f}));
      finite = finite && clip[3] != 0.0f;
      if (finite) ndc[e] = {clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]};
    }
    if (!finite) continue;
    // Twice the line's extents in window pixels (the device square is 2
    // wide and 2 high).
    const GLfloat dx = std::fabs(ndc[1][0] - ndc[0][0]) * static_cast<GLfloat>(viewport[2]);
    const GLfloat dy = std::fabs(ndc[1][1] - ndc[0][1]) * static_cast<GLfloat>(viewport[3]);
    GLfloat ox = 0.0f, oy = 0.0f;
    if (dx >= dy)
      oy = width / static_cast<GLfloat>(viewport[3]);
    else
      ox = width / static_cast<GLfloat>(viewport[2]);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(ndc[0][0] - ox, ndc[0][1] - oy, ndc[0][2]);
    glVertex3f(ndc[1][0] - ox, ndc[1][1] - oy, ndc[1][2]);
    glVertex3f(ndc[1][0] + ox, ndc[1][1] + oy, ndc[1][2]);
    glVertex3f(ndc[0][0] + ox, ndc[0][1] + oy, ndc[0][2]);
    glEnd();
  }
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

// An aliased line's width is rounded to whole pixels, at least one.
GLfloat AliasedWidth() { return std::max(1.0f, std::round(lineWidth)); }
}  // namespace

void WebLineWidth(GLfloat width) {
  if (width > 0.0f) lineWidth = width;
}

void WebBegin(GLenum mode) {
  collecting = mode == GL_LINES && AliasedWidth() > 1.0f;
  if (collecting) {
    ends.clear();
    return;
  }
  glBegin(mode == GL_POLYGON ? GL_TRIANGLE_FAN : mode);
}

void WebVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  if (collecting)
    ends.push_back({x, y, z});
  else
    glVertex3f(x, y, z);
}

void WebEnd() {
  if (!collecting) {
    glEnd();
    return;
  }
  collecting = false;
  DrawWideLines(AliasedWidth());
}

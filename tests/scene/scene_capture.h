// What the scene routines hand to OpenGL, caught in feedback mode, and the
// arithmetic to carry window coordinates back to the world and forth.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};
std::ostream& operator<<(std::ostream& os, const Vec3& v);
std::ostream& operator<<(std::ostream& os, const Rgba& c);

double Distance(const Vec3& a, const Vec3& b);
bool Near(const Vec3& a, const Vec3& b, double tolerance);
bool Near(const Rgba& a, const Rgba& b, double tolerance = 1e-3);

// A vertex as feedback mode gives it: window coordinates (x, y in pixels,
// z in 0..1) and the colour.
struct FbVertex {
  Vec3 window;
  Rgba colour;
};
struct FbLine {
  FbVertex a, b;
};
struct FbPolygon {
  std::vector<FbVertex> vertices;
};

struct Capture {
  bool ok = false;
  std::string error;
  std::vector<FbLine> lines;
  std::vector<FbPolygon> polygons;
  int others = 0;  // points, bitmaps, pixel rectangles, pass-through markers
};

// Runs draw in feedback mode (GL_3D_COLOR) with the current matrices and
// viewport, and parses the tokens.
Capture CaptureFeedback(const std::function<void()>& draw);

// A column-major 4x4 matrix, as OpenGL keeps them.
struct Mat4 {
  double m[16];
  static Mat4 Identity();
  static Mat4 Translate(double x, double y, double z);
  static Mat4 Scale(double s);
  // Counter-clockwise by `degrees` looking down the axis toward the origin.
  static Mat4 RotX(double degrees);
  static Mat4 RotY(double degrees);
  static Mat4 RotZ(double degrees);
  static Mat4 Ortho(double l, double r, double b, double t, double n, double f);
  static Mat4 FromGL(unsigned int which);  // GL_MODELVIEW_MATRIX or GL_PROJECTION_MATRIX
  Mat4 operator*(const Mat4& o) const;
  Vec3 Apply(const Vec3& p) const;  // with w = 1, divided by the resulting w
  Mat4 Inverse() const;
};

// Projection, modelview and viewport (at 0, 0) together.
struct View {
  Mat4 projection;
  Mat4 modelview;
  int width;
  int height;
  Vec3 ToWindow(const Vec3& world) const;
  Vec3 ToWorld(const Vec3& window) const;
};

// The expected segment world a-b in a colour.
struct ExpectedLine {
  Vec3 a, b;
  Rgba colour;
};
std::ostream& operator<<(std::ostream& os, const ExpectedLine& l);

// Pairs every expected line with a caught line of the same colour whose
// ends, carried back to the world, are the expected ends in either order.
// Returns what was left unpaired on either side, empty when all paired.
std::vector<std::string> UnpairedLines(const std::vector<FbLine>& caught,
                                       const std::vector<ExpectedLine>& expected, const View& view,
                                       double tolerance = 1e-4);

// The lines of a report, one under the other.
std::string JoinLines(const std::vector<std::string>& lines);

// The polygons of one colour, their vertices carried back to the world.
std::vector<std::vector<Vec3>> PolygonsOfColour(const Capture& c, const Rgba& colour,
                                                const View& view);

// The bounding box of a set of points.
struct Box {
  Vec3 min{1e300, 1e300, 1e300}, max{-1e300, -1e300, -1e300};
  void Add(const Vec3& p);
  Vec3 Centre() const;
  Vec3 HalfSize() const;
  bool Empty() const { return min.x > max.x; }
};
Box BoxOf(const std::vector<std::vector<Vec3>>& polygons);

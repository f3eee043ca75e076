/*
 * Records what a drawing function sends to OpenGL and compares it with expected geometry in world
 * units. CaptureFeedback runs the function in feedback mode and parses the floats into lines and
 * polygons in window coordinates. View then undoes viewport, projection and modelview, after which
 * lines are paired with the expected ones, and polygons are picked by colour and measured with a
 * box. The results hold only if the View has the matrices and viewport size in force during the
 * capture.
 */
#include "scene_capture.h"

#include <GL/gl.h>

#include <cmath>
#include <sstream>

std::ostream& operator<<(std::ostream& os, const Vec3& v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
std::ostream& operator<<(std::ostream& os, const ExpectedLine& l) {
  return os << l.a << "-" << l.b << " " << l.colour;
}

double Distance(const Vec3& a, const Vec3& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}
bool Near(const Vec3& a, const Vec3& b, double tolerance) { return Distance(a, b) <= tolerance; }
bool Near(const Rgba& a, const Rgba& b, double tolerance) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

Capture CaptureFeedback(const std::function<void()>& draw) {
  Capture c;
  // Room for 2,097,152 floats. A triangle takes 23 (token, count and three vertices of 7), so
  // about 91,000 triangles fit.
  std::vector<GLfloat> buffer(1 << 21);
  // The buffer has to be named before feedback mode is entered, or glRenderMode raises an error,
  // and it must stay in place until the mode ends.
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  // Leaving the mode returns the number of floats written, or a negative number on overflow. It
  // comes before the early returns, so the context is back to normal drawing on each of them.
  const GLint n = glRenderMode(GL_RENDER);
  if (n < 0) {
    c.error = "the feedback buffer overflowed";
    return c;
  }
  // OpenGL keeps an error until it is read, so one raised before the capture is reported here too.
  if (glGetError() != GL_NO_ERROR) {
    c.error = "OpenGL reported an error while drawing";
    return c;
  }
  std::size_t i = 0;
  const auto size = static_cast<std::size_t>(n);
  auto vertex = [&](FbVertex& v) {
    if (i + 7 > size) return false;
    v.window = {buffer[i], buffer[i + 1], buffer[i + 2]};
    v.colour = {buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 6]};
    i += 7;
    return true;
  };
  while (i < size) {
    const auto token = static_cast<GLint>(buffer[i++]);
    FbVertex v;
    switch (token) {
      case GL_LINE_TOKEN:
      // The reset token marks a line where the stipple pattern starts anew; its data has the same
      // layout.
      case GL_LINE_RESET_TOKEN: {
        FbLine line;
        if (!vertex(line.a) || !vertex(line.b)) {
          c.error = "a line cut short";
          return c;
        }
        c.lines.push_back(line);
        break;
      }
      case GL_POLYGON_TOKEN: {
        if (i >= size) {
          c.error = "a polygon without its count";
          return c;
        }
        const auto count = static_cast<int>(buffer[i++]);
        FbPolygon p;
        for (int k = 0; k < count; ++k) {
          if (!vertex(v)) {
            c.error = "a polygon cut short";
            return c;
          }
          p.vertices.push_back(v);
        }
        c.polygons.push_back(p);
        break;
      }
      case GL_POINT_TOKEN:
      case GL_BITMAP_TOKEN:
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN:
        if (!vertex(v)) {
          c.error = "a vertex cut short";
          return c;
        }
        ++c.others;
        break;
      case GL_PASS_THROUGH_TOKEN:
        ++i;
        ++c.others;
        break;
      default: {
        std::ostringstream s;
        s << "unknown feedback token " << token;
        c.error = s.str();
        // The length of an unknown record is unknown too, so parsing cannot go on past it.
        return c;
      }
    }
  }
  // Set only after the whole buffer has been read. On an error return the lists may be partly
  // filled, so callers check ok first.
  c.ok = true;
  return c;
}

Mat4 Mat4::Identity() {
  Mat4 r{};
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
  return r;
}
Mat4 Mat4::Translate(double x, double y, double z) {
  Mat4 r = Identity();
  // Elements lie column by column as in OpenGL, m[col * 4 + row], so the shift goes into the
  // fourth column.
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}
Mat4 Mat4::Scale(double s) {
  Mat4 r = Identity();
  r.m[0] = r.m[5] = r.m[10] = s;
  return r;
}
namespace {
constexpr double kPi = 3.14159265358979323846;
// The rotation in the plane of axes i and j (i toward j).
Mat4 PlaneRotation(int i, int j, double degrees) {
  const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
  Mat4 r = Mat4::Identity();
  r.m[i * 4 + i] = c;   // column i, row i
  r.m[i * 4 + j] = s;   // column i, row j
  r.m[j * 4 + i] = -s;  // column j, row i
  r.m[j * 4 + j] = c;
  return r;
}
}  // namespace
Mat4 Mat4::RotX(double degrees) { return PlaneRotation(1, 2, degrees); }
// The order is Z toward X, which matches glRotate about Y; swapping the two axes would reverse the
// turn.
Mat4 Mat4::RotY(double degrees) { return PlaneRotation(2, 0, degrees); }
Mat4 Mat4::RotZ(double degrees) { return PlaneRotation(0, 1, degrees); }
Mat4 Mat4::Ortho(double l, double r, double b, double t, double n, double f) {
  Mat4 o = Identity();
  o.m[0] = 2 / (r - l);
  o.m[5] = 2 / (t - b);
  o.m[10] = -2 / (f - n);
  o.m[12] = -(r + l) / (r - l);
  o.m[13] = -(t + b) / (t - b);
  o.m[14] = -(f + n) / (f - n);
  return o;
}
Mat4 Mat4::FromGL(unsigned int which) {
  Mat4 r{};
  glGetDoublev(which, r.m);
  return r;
}
// The right-hand matrix acts first on a point, as with successive OpenGL matrix calls.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[col * 4 + k];
      r.m[col * 4 + row] = s;
    }
  return r;
}
Vec3 Mat4::Apply(const Vec3& p) const {
  const double x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  const double y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  const double z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  const double w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  return {x / w, y / w, z / w};
}
Mat4 Mat4::Inverse() const {
  // Gauss-Jordan on [A | I], rows of A being the matrix rows.
  double a[4][8];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      a[row][col] = m[col * 4 + row];
      a[row][col + 4] = row == col ? 1 : 0;
    }
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    // The largest entry left in the column becomes the pivot: after a quarter turn the diagonal is
    // nearly 0, and dividing by it would ruin the result. The matrix must be invertible; nothing
    // here tests for a zero pivot.
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
    const double d = a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      // Copied first, because the loop overwrites a[r][c] at k = c while later columns still need
      // it.
      const double f = a[r][c];
      for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
    }
  }
  Mat4 inv{};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) inv.m[col * 4 + row] = a[row][col + 4];
  return inv;
}

Vec3 View::ToWindow(const Vec3& world) const {
  const Vec3 ndc = (projection * modelview).Apply(world);
  return {(ndc.x + 1) / 2 * width, (ndc.y + 1) / 2 * height, (ndc.z + 1) / 2};
}
Vec3 View::ToWorld(const Vec3& window) const {
  // Reverses ToWindow for a viewport starting at (0, 0) and depths 0 to 1: x 50 of 300 gives 50 /
  // 300 * 2 - 1, about -0.667.
  const Vec3 ndc{window.x / width * 2 - 1, window.y / height * 2 - 1, window.z * 2 - 1};
  return (projection * modelview).Inverse().Apply(ndc);
}

// Pairs one to one, with the ends in either order: a caught line serves one expected line, so a
// line drawn twice is reported once as not expected. An empty result means both sets agree within
// the tolerance.
std::vector<std::string> UnpairedLines(const std::vector<FbLine>& caught,
                                       const std::vector<ExpectedLine>& expected, const View& view,
                                       double tolerance) {
  std::vector<bool> used(caught.size(), false);
  std::vector<std::string> left;
  for (const ExpectedLine& e : expected) {
    bool found = false;
    for (std::size_t k = 0; k < caught.size() && !found; ++k) {
      if (used[k] || !Near(caught[k].a.colour, e.colour) || !Near(caught[k].b.colour, e.colour))
        continue;
      const Vec3 a = view.ToWorld(caught[k].a.window), b = view.ToWorld(caught[k].b.window);
      if ((Near(a, e.a, tolerance) && Near(b, e.b, tolerance)) ||
          (Near(a, e.b, tolerance) && Near(b, e.a, tolerance))) {
        used[k] = found = true;
      }
    }
    if (!found) {
      std::ostringstream s;
      s << "expected, not drawn: " << e;
      left.push_back(s.str());
    }
  }
  for (std::size_t k = 0; k < caught.size(); ++k) {
    if (used[k]) continue;
    std::ostringstream s;
    s << "drawn, not expected: " << view.ToWorld(caught[k].a.window) << "-"
      << view.ToWorld(caught[k].b.window) << " " << caught[k].a.colour;
    left.push_back(s.str());
  }
  return left;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

std::vector<std::vector<Vec3>> PolygonsOfColour(const Capture& c, const Rgba& colour,
                                                const View& view) {
  std::vector<std::vector<Vec3>> out;
  for (const FbPolygon& p : c.polygons) {
    // The first vertex speaks for the whole polygon, which suits polygons of a single colour.
    if (p.vertices.empty() || !Near(p.vertices.front().colour, colour)) continue;
    std::vector<Vec3> world;
    for (const FbVertex& v : p.vertices) world.push_back(view.ToWorld(v.window));
    out.push_back(world);
  }
  return out;
}

void Box::Add(const Vec3& p) {
  // The corners a Box starts with must be NaN or lie beyond the points, minimum above and maximum
  // below, or they would stay in the result.
  min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z)};
  max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z)};
}
Vec3 Box::Centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2}; }
Vec3 Box::HalfSize() const {
  return {(max.x - min.x) / 2, (max.y - min.y) / 2, (max.z - min.z) / 2};
}
Box BoxOf(const std::vector<std::vector<Vec3>>& polygons) {
  // Without polygons the box comes back as it started, which a caller can test with Empty().
  Box b;
  for (const auto& p : polygons)
    for (const Vec3& v : p) b.Add(v);
  return b;
}

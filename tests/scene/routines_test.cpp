// The drawing routines one by one: what each hands to OpenGL (caught in
// feedback mode and carried back to world units), how wide its lines come
// out on the screen, and what OpenGL state it leaves behind.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "scene.h"
#include "scene_gl_fixture.h"

namespace {

using SceneRoutines = SceneGL;

// A roomy projection and a turned modelview, so that none of the three
// planes is seen edge-on and nothing reaches the edge of the view.
View LoadObliqueView() {
  // The View returned has to describe the matrices OpenGL draws with, since the tests use it to
  // carry window points back to the world.
  return LoadView(Mat4::Ortho(-2, 2, -2, 2, -10, 10), Mat4::RotX(25) * Mat4::RotY(-35));
}

TEST_F(SceneRoutines, LineRoutinesDrawTheirLinesInTheirColours) {
  DistinctAlphas();
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::vector<ExpectedLine> lines;
  };
  // Coordinates are whole hundredths of a world unit: -50 is -0.5 and 7 is 0.07. Colours are
  // packed as 0xRRGGBB, so 0x12AB56 gives red 0x12, green 0xAB and blue 0x56, and a small number
  // such as 31 is a dark blue.
  const Case cases[] = {
      {"AxisLines", AxisLines, AxisLinesDrawn(kAlphaAxes)},
      {"AxisLetters", AxisLetters, LettersDrawn(kAlphaLetters)},
      {"Grid", Grid, GridDrawn(kAlphaGrid)},
      {"Segment red",
       [] { Segment(20, 40, 60, 20, 40, 0, 5.0f, 0xFF0000, 0.2f); },
       {{{0.2, 0.4, 0.6}, {0.2, 0.4, 0.0}, {1, 0, 0, 0.2}}}},
      {"Segment blue 31, negative coordinates",
       [] { Segment(-50, 0, 100, 0, -100, 7, 1.0f, 31, 0.8f); },
       {{{-0.5, 0, 1.0}, {0, -1.0, 0.07}, {0, 0, 31 / 255.0, 0.8}}}},
      {"Segment blue 10",
       [] { Segment(0, 0, 0, 100, 100, 100, 2.0f, 10, 1.0f); },
       {{{0, 0, 0}, {1, 1, 1}, {0, 0, 10 / 255.0, 1.0}}}},
      {"Segment blue 5",
       [] { Segment(1, 2, 3, 4, 5, 6, 5.0f, 5, 0.5f); },
       {{{0.01, 0.02, 0.03}, {0.04, 0.05, 0.06}, {0, 0, 5 / 255.0, 0.5}}}},
      {"Segment green",
       [] { Segment(10, 0, 0, 0, 10, 0, 5.0f, 0x00FF00, 0.4f); },
       {{{0.1, 0, 0}, {0, 0.1, 0}, {0, 1, 0, 0.4}}}},
      {"Segment all three channels",
       [] { Segment(0, 0, 0, 0, 0, 50, 3.0f, 0x12AB56, 0.1f); },
       {{{0, 0, 0}, {0, 0, 0.5}, {0x12 / 255.0, 0xAB / 255.0, 0x56 / 255.0, 0.1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const View view = LoadObliqueView();
    const Capture cap = CaptureFeedback(c.draw);
    ASSERT_TRUE(cap.ok) << cap.error;
    EXPECT_EQ(cap.lines.size(), c.lines.size());
    EXPECT_TRUE(cap.polygons.empty());
    EXPECT_EQ(cap.others, 0);
    const std::vector<std::string> unpaired = UnpairedLines(cap.lines, c.lines, view);
    EXPECT_TRUE(unpaired.empty()) << JoinLines(unpaired);
  }
}

TEST_F(SceneRoutines, PlanesAreTheThreeUnitSquaresInTheirColours) {
  DistinctAlphas();
  const View view = LoadObliqueView();
  const Capture cap = CaptureFeedback(Planes);
  ASSERT_TRUE(cap.ok) << cap.error;
  EXPECT_TRUE(cap.lines.empty());
  struct Case {
    const char* name;
    Rgba colour;
    Vec3 corners[4];
  };
  const Case cases[] = {
      {"XY, cyan", {0, 1, 1, kAlphaPlanes}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
      {"XZ, blue", {0, 0, 1, kAlphaPlanes}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
      {"YZ, green", {0, 1, 0, kAlphaPlanes}, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}},
  };
  // Sums the polygons found under the three expected colours; the comparison after the loop then
  // shows up any polygon in a fourth.
  std::size_t polygons = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = PolygonsOfColour(cap, c.colour, view);
    ASSERT_FALSE(found.empty());
    polygons += found.size();
    // OpenGL may hand a polygon on in triangles: together they must cover
    // exactly the square, through its four corners and no other point.
    bool corner_used[4] = {};
    double area = 0;
    for (const auto& poly : found) {
      for (const Vec3& v : poly) {
        bool is_corner = false;
        for (int k = 0; k < 4; ++k) {
          if (Near(v, c.corners[k], 1e-4)) is_corner = corner_used[k] = true;
        }
        EXPECT_TRUE(is_corner) << v;
      }
      // Each polygon is split into a fan from its first vertex, and half the length of a cross
      // product is the area of one triangle. A square gives 0.5 + 0.5 whether it comes as one quad
      // or two triangles; drawn twice it would give 2. The form k + 1 < size avoids the
      // wrap-around of an unsigned size - 1 at size 0.
      for (std::size_t k = 1; k + 1 < poly.size(); ++k) {
        const Vec3 u{poly[k].x - poly[0].x, poly[k].y - poly[0].y, poly[k].z - poly[0].z};
        const Vec3 w{poly[k + 1].x - poly[0].x, poly[k + 1].y - poly[0].y,
                     poly[k + 1].z - poly[0].z};
        const Vec3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        area += std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) / 2;
      }
    }
    for (bool used : corner_used) EXPECT_TRUE(used);
    EXPECT_NEAR(area, 1.0, 1e-3);
  }
  EXPECT_EQ(polygons, cap.polygons.size()) << "polygons in other colours";
}

TEST_F(SceneRoutines, PointIsASphereOfItsRadiusAtItsCoordinates) {
  struct Case {
    const char* name;
    std::int32_t x, y, z;
    float radius;
    std::int32_t colour;
    float alpha;
    Vec3 centre;
    Rgba rgba;
  };
  // Positions are in hundredths but the radius is in world units: 0.06 at x 20 spans 0.14 to 0.26.
  const Case cases[] = {
      {"A at start-up", 20, 40, 60, 0.06f, 0xFF0000, 0.8f, {0.2, 0.4, 0.6}, {1, 0, 0, 0.8}},
      {"A1", 20, 40, 0, 0.04f, 31, 0.8f, {0.2, 0.4, 0}, {0, 0, 31 / 255.0, 0.8}},
      {"A2", 20, 0, 60, 0.04f, 10, 0.8f, {0.2, 0, 0.6}, {0, 0, 10 / 255.0, 0.8}},
      {"A3", 0, 40, 60, 0.04f, 5, 0.8f, {0, 0.4, 0.6}, {0, 0, 5 / 255.0, 0.8}},
      {"negative, mixed colour",
       -50,
       100,
       -7,
       0.1f,
       0x123456,
       0.3f,
       {-0.5, 1.0, -0.07},
       {0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 0.3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const View view = LoadObliqueView();
    const Capture cap = CaptureFeedback([&] { Point(c.x, c.y, c.z, c.radius, c.colour, c.alpha); });
    ASSERT_TRUE(cap.ok) << cap.error;
    EXPECT_TRUE(cap.lines.empty());
    const auto found = PolygonsOfColour(cap, c.rgba, view);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.size(), cap.polygons.size()) << "polygons in another colour";
    const Box box = BoxOf(found);
    EXPECT_TRUE(Near(box.Centre(), c.centre, 1e-4)) << box.Centre();
    const Vec3 half = box.HalfSize();
    // The box reaches the full radius only if the mesh has vertices at both ends of each axis. A
    // sphere divided otherwise can miss this by more than 1e-4 although all its vertices lie on
    // the surface.
    EXPECT_NEAR(half.x, c.radius, 1e-4);
    EXPECT_NEAR(half.y, c.radius, 1e-4);
    EXPECT_NEAR(half.z, c.radius, 1e-4);
    // On the sphere, not merely in its box.
    for (const auto& poly : found) {
      for (const Vec3& v : poly) {
        EXPECT_NEAR(Distance(v, c.centre), c.radius, 1e-4);
      }
    }
  }
}

TEST_F(SceneRoutines, OriginMarkerIsABallWithRodsAlongThePositiveAxes) {
  DistinctAlphas();
  const View view = LoadObliqueView();
  const Capture cap = CaptureFeedback(OriginMarker);
  ASSERT_TRUE(cap.ok) << cap.error;
  EXPECT_TRUE(cap.lines.empty());
  const auto found = PolygonsOfColour(cap, {1, 0, 1, kAlphaOrigin}, view);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.size(), cap.polygons.size()) << "polygons in another colour";
  // The ball of radius 0.06 reaches to -0.06; the rods to 1.1 on the
  // positive side of each axis.
  const Box box = BoxOf(found);
  EXPECT_TRUE(Near(box.min, {-0.06, -0.06, -0.06}, 1e-4)) << box.min;
  EXPECT_TRUE(Near(box.max, {1.1, 1.1, 1.1}, 1e-4)) << box.max;
  // Outside the ball every vertex is on a rod of radius 0.03 round an axis.
  int on_rods[3] = {};
  for (const auto& poly : found) {
    for (const Vec3& v : poly) {
      // The part of a rod inside the ball is skipped along with the ball. Beyond distance 0.06, a
      // vertex 0.03 off its axis is more than 0.05 along it, so the largest coordinate tells which
      // rod it belongs to.
      if (Distance(v, {0, 0, 0}) <= 0.06 + 1e-4) continue;
      const double c[3] = {v.x, v.y, v.z};
      int axis = 0;
      for (int k = 1; k < 3; ++k) {
        if (c[k] > c[axis]) axis = k;
      }
      // The modulo picks the other two coordinates: for axis 2 they are 0 and 1. A rod closed by a
      // disc with a vertex at its centre would fail here, as that vertex is 0 off the axis.
      const double off_axis = std::hypot(c[(axis + 1) % 3], c[(axis + 2) % 3]);
      EXPECT_NEAR(off_axis, 0.03, 1e-4) << v;
      ++on_rods[axis];
    }
  }
  for (int k = 0; k < 3; ++k) EXPECT_GT(on_rods[k], 0) << "no rod along axis " << k;
}

// The height of the unbroken run of lit pixels down one column of the
// drawable through the lit pixel nearest to `row` (0 when none is within
// three pixels).
int RunThrough(int column, int row) {
  // One column of RGBA bytes, row 0 at the bottom as in window coordinates. A row of four bytes
  // needs no padding under OpenGL's default pack alignment of 4.
  std::vector<unsigned char> pixels(kViewSize * 4);
  glReadBuffer(GL_BACK);
  glReadPixels(column, 0, 1, kViewSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Rows outside the drawable count as dark, which also stops the two runs below at its edges.
  // Alpha is ignored because the background is cleared with alpha 1.
  auto lit = [&](int r) {
    if (r < 0 || r >= kViewSize) return false;
    const unsigned char* p = &pixels[static_cast<std::size_t>(r) * 4];
    return (p[0] | p[1] | p[2]) != 0;
  };
  int start = -1;
  // Searches outward from the row, trying the lower side first at equal distance, since a line of
  // even width cannot be centred on one pixel.
  for (int d = 0; d <= 3 && start < 0; ++d) {
    if (lit(row - d))
      start = row - d;
    else if (lit(row + d))
      start = row + d;
  }
  if (start < 0) return 0;
  int low = start, high = start;
  while (lit(low - 1)) --low;
  while (lit(high + 1)) ++high;
  // Both ends are lit, hence the added one: rows 148 to 152 make 5.
  return high - low + 1;
}

TEST_F(SceneRoutines, LinesComeOutAsWideAsEachRoutineSetsThem) {
  // One world unit is 100 pixels, the origin at pixel 150.  Each line
  // measured lies across the column, clear of the other lines there.
  struct Case {
    const char* name;
    std::function<void()> draw;
    Mat4 modelview;
    int column, row;
    int width;
  };
  // Column 200 and row 190 are world x 0.5 and y 0.4. For the letters RotX(-90) turns Z up the
  // screen, so row 240 is z 0.9 and column 171 is x 0.21.
  const Case cases[] = {
      {"Segment width 5", [] { Segment(0, 0, 0, 100, 0, 0, 5.0f, 0xFFFFFF, 1.0f); },
       Mat4::Identity(), 200, 150, 5},
      {"Segment width 2", [] { Segment(0, 0, 0, 100, 0, 0, 2.0f, 0xFFFFFF, 1.0f); },
       Mat4::Identity(), 200, 150, 2},
      {"AxisLines, the X axis", AxisLines, Mat4::Identity(), 200, 150, 4},
      {"AxisLetters, the top bar of Z", AxisLetters, Mat4::RotX(-90), 171, 240, 4},
      {"Grid, the XY line along X at y 0.4", Grid, Mat4::Identity(), 200, 190, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadView(Mat4::Ortho(-1.5, 1.5, -1.5, 1.5, -10, 10), c.modelview);
    // Only the colour buffer is cleared below, so with the depth test on, depths left by an
    // earlier case could hide a line. Without blending, a low alpha does not darken the pixels
    // RunThrough looks for.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // RunThrough reads the back buffer, so the drawing has to go there.
    glDrawBuffer(GL_BACK);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glLineWidth(3.0f);  // whatever was set before must not matter
    c.draw();
    glFinish();
    EXPECT_EQ(RunThrough(c.column, c.row), c.width);
  }
}

TEST_F(SceneRoutines, LeaveMatricesAndLineWidthAsFoundAndTheirLastColourCurrent) {
  DistinctAlphas();
  struct Case {
    const char* name;
    std::function<void()> draw;
    Rgba last_colour;
  };
  // The last colour also fixes the order inside a routine: AxisLines has to end with the blue Y
  // axis and Planes with the green YZ square.
  const Case cases[] = {
      {"Point", [] { Point(20, 40, 60, 0.06f, 0xFF0000, 0.8f); }, {1, 0, 0, 0.8}},
      {"Segment", [] { Segment(20, 40, 60, 0, 40, 61, 5.0f, 31, 0.2f); }, {0, 0, 31 / 255.0, 0.2}},
      {"OriginMarker", OriginMarker, {1, 0, 1, kAlphaOrigin}},
      {"AxisLines", AxisLines, {0, 0, 1, kAlphaAxes}},
      {"Planes", Planes, {0, 1, 0, kAlphaPlanes}},
      {"Grid", Grid, {1, 0, 1, kAlphaGrid}},
      {"AxisLetters", AxisLetters, {1, 0, 1, kAlphaLetters}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadObliqueView();
    glPushMatrix();
    glTranslated(0.25, -0.5, 1.0);
    // A colour that no case expects, so a match below has to come from the routine itself.
    glColor4f(0.3f, 0.6f, 0.9f, 0.5f);
    ExpectModelviewKept(c.draw);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    // Held against 1, OpenGL's initial value, not against a reading taken before the call: a
    // routine that sets a width has to leave 1 behind.
    EXPECT_EQ(width, 1.0f);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_TRUE(Near(Rgba{colour[0], colour[1], colour[2], colour[3]}, c.last_colour))
        << Rgba{colour[0], colour[1], colour[2], colour[3]};
    glPopMatrix();
  }
}

}  // namespace

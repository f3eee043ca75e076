// Whole frames of the view: where the turn of the view puts everything,
// where the point and its projections stand for given coordinates, what
// the grid switch adds, and what a frame leaves behind.  Also the view
// set-up the frames are drawn in.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene.h"
#include "scene_gl_fixture.h"

namespace {

using SceneFrame = SceneGL;

// The view as the frame is meant to be seen: five units back from the
// eye, turned by rotX about X and then rotY about Y, with Z up and Y
// toward the viewer before the turn; ±1.5 and a depth of ±10 over the
// viewport.
View FrameView(double rot_x, double rot_y, int width, int height) {
  // The matrices act from right to left: the world is stood upright first, then turned, then moved
  // back. At zero angles (0, 1, 0) becomes (0, 0, 1) and ends at eye depth -4, one unit nearer
  // than the origin at -5.
  return {Mat4::Ortho(-1.5, 1.5, -1.5, 1.5, -10, 10),
          Mat4::Translate(0, 0, -5) * Mat4::RotX(rot_x) * Mat4::RotY(rot_y) * Mat4::RotZ(180) *
              Mat4::RotX(90),
          width, height};
}

Capture CaptureFrame(bool grid, int width, int height) {
  // The view is set up before the capture starts, so only what PaintScene draws is recorded.
  SetupView(width, height);
  return CaptureFeedback([grid] { PaintScene(grid); });
}

// Looks at the first end of each line and returns the first match, or null when there is none. The
// pointer goes into cap.lines, so cap must outlive it.
const FbLine* LineOfColour(const Capture& cap, const Rgba& colour) {
  for (const FbLine& l : cap.lines) {
    if (Near(l.a.colour, colour)) return &l;
  }
  return nullptr;
}

TEST_F(SceneFrame, AtZeroAnglesXRunsLeftZUpAndYTowardTheViewer) {
  viewState.rotX = 0;
  viewState.rotY = 0;
  const Capture cap = CaptureFrame(false, 300, 300);
  ASSERT_TRUE(cap.ok) << cap.error;
  // One unit is 100 pixels, the origin in the middle of the viewport;
  // depth 0..1 over -10..10 seen from +10, the origin five units back.
  const Vec3 origin{150, 150, 0.75};
  struct Case {
    const char* axis;
    Rgba colour;
    Vec3 end;
  };
  // The alpha is part of the search: it tells the red X axis, at 0.5, from the red segments at
  // point A, drawn at 0.2.
  const Case cases[] = {
      {"X, red, to the left", {1, 0, 0, 0.5}, {50, 150, 0.75}},
      {"Z, yellow, upward", {1, 1, 0, 0.5}, {150, 250, 0.75}},
      {"Y, blue, toward the viewer", {0, 0, 1, 0.5}, {150, 150, 0.70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis);
    const FbLine* line = LineOfColour(cap, c.colour);
    ASSERT_NE(line, nullptr);
    // The ends may come in either order. Pixels and depth share one tolerance, yet it is fine
    // enough for depth: a Y axis pointing away would end at 0.80, not 0.70.
    const bool paired = (Near(line->a.window, origin, 1e-3) && Near(line->b.window, c.end, 1e-3)) ||
                        (Near(line->b.window, origin, 1e-3) && Near(line->a.window, c.end, 1e-3));
    EXPECT_TRUE(paired) << line->a.window << "-" << line->b.window;
  }
}

TEST_F(SceneFrame, EveryLineFollowsTheTurnOfTheViewAndTheViewportsShape) {
  struct Case {
    float rot_x, rot_y;
    int width, height;
  };
  // The projection stays ±1.5 for every shape of viewport, so the picture stretches: at 400x200 a
  // unit is about 133 pixels across and 67 down. An axis seen end-on has ends that differ in depth
  // alone, which is enough to carry them back to separate world points.
  const Case cases[] = {
      {0, 0, 300, 300},    {30, 20, 300, 300}, {90, 0, 300, 300},  {0, 90, 300, 300},
      {45, 300, 300, 300}, {30, 20, 480, 519}, {30, 20, 776, 519}, {200, 135, 400, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rotX " << c.rot_x << ", rotY " << c.rot_y << ", " << c.width
                                    << "x" << c.height);
    viewState.rotX = c.rot_x;
    viewState.rotY = c.rot_y;
    const Capture cap = CaptureFrame(true, c.width, c.height);
    ASSERT_TRUE(cap.ok) << cap.error;
    std::vector<ExpectedLine> expected = AxisLinesDrawn(0.5);
    for (const auto& group : {LettersDrawn(1.0), GridDrawn(0.2)})
      expected.insert(expected.end(), group.begin(), group.end());
    // A at (20, 40, 60) to A1 and toward A2 and A3.
    const Rgba faint_red{1, 0, 0, 0.2};
    // These ends rest on xn, yn and zn being 20, 40 and 60, which this test does not set itself.
    // The last two segments end at 0.61, one whole unit above the height of A.
    expected.push_back({{0.2, 0.4, 0.6}, {0.2, 0.4, 0.0}, faint_red});
    expected.push_back({{0.2, 0.4, 0.6}, {0.2, 0.0, 0.61}, faint_red});
    expected.push_back({{0.2, 0.4, 0.6}, {0.0, 0.4, 0.61}, faint_red});
    const std::vector<std::string> unpaired =
        UnpairedLines(cap.lines, expected, FrameView(c.rot_x, c.rot_y, c.width, c.height));
    EXPECT_TRUE(unpaired.empty()) << JoinLines(unpaired);
  }
}

TEST_F(SceneFrame, PointAndProjectionsStandAtTheCoordinatesCutToWholeUnits) {
  struct Case {
    float xn, yn, zn;
    int ax, ay, az;
    int az1;  // the height where the segments toward A2 and A3 end
  };
  // The cut is toward zero: 66.6 gives 66 and -0.9 gives 0. az1 follows from adding one before the
  // cut: -0.5 + 1 = 0.5 gives 0, where cutting first and then adding would give 1.
  const Case cases[] = {
      {20, 40, 60, 20, 40, 60, 61},
      {20.9f, 40.5f, 60.99f, 20, 40, 60, 61},
      {33.3f, 66.6f, 59.5f, 33, 66, 59, 60},
      {-0.5f, -0.9f, -0.5f, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 1},
      {100, 100, 100, 100, 100, 100, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "xn " << c.xn << ", yn " << c.yn << ", zn " << c.zn);
    viewState.xn = c.xn;
    viewState.yn = c.yn;
    viewState.zn = c.zn;
    const Capture cap = CaptureFrame(false, 300, 300);
    ASSERT_TRUE(cap.ok) << cap.error;
    const View view = FrameView(viewState.rotX, viewState.rotY, 300, 300);
    const double x = c.ax / 100.0, y = c.ay / 100.0, z = c.az / 100.0, z1 = c.az1 / 100.0;
    struct Ball {
      const char* name;
      Rgba colour;
      Vec3 centre;
      double radius;
    };
    // With all coordinates at 0 the four balls share one centre and only colour separates them.
    // The blues of A2 and A3 are 5/255, about 0.02, apart, so the colour tolerance has to stay
    // below that.
    const Ball balls[] = {
        {"A", {1, 0, 0, 0.8}, {x, y, z}, 0.06},
        {"A1", {0, 0, 31 / 255.0, 0.8}, {x, y, 0}, 0.04},
        {"A2", {0, 0, 10 / 255.0, 0.8}, {x, 0, z}, 0.04},
        {"A3", {0, 0, 5 / 255.0, 0.8}, {0, y, z}, 0.04},
    };
    for (const Ball& b : balls) {
      SCOPED_TRACE(b.name);
      const Box box = BoxOf(PolygonsOfColour(cap, b.colour, view));
      ASSERT_FALSE(box.Empty());
      EXPECT_TRUE(Near(box.Centre(), b.centre, 1e-4)) << box.Centre();
      EXPECT_NEAR(box.HalfSize().x, b.radius, 1e-4);
    }
    const Rgba faint_red{1, 0, 0, 0.2};
    std::vector<FbLine> segments;
    // Axes and letters are left out, or they would be reported as not expected. In the case with
    // negative coordinates the three expected segments are one and the same zero-length line, and
    // three caught lines are still needed to pair them.
    for (const FbLine& l : cap.lines) {
      if (Near(l.a.colour, faint_red)) segments.push_back(l);
    }
    const std::vector<std::string> unpaired = UnpairedLines(segments,
                                                            {{{x, y, z}, {x, y, 0}, faint_red},
                                                             {{x, y, z}, {x, 0, z1}, faint_red},
                                                             {{x, y, z}, {0, y, z1}, faint_red}},
                                                            view);
    EXPECT_TRUE(unpaired.empty()) << JoinLines(unpaired);
  }
}

TEST_F(SceneFrame, TheGridSwitchAddsExactlyTheThirtyGridLines) {
  const Capture on = CaptureFrame(true, 300, 300);
  const Capture off = CaptureFrame(false, 300, 300);
  ASSERT_TRUE(on.ok) << on.error;
  ASSERT_TRUE(off.ok) << off.error;
  // Three axes, eight letter strokes and three segments without the grid.
  EXPECT_EQ(off.lines.size(), 14u);
  EXPECT_EQ(on.lines.size(), off.lines.size() + 30);
  EXPECT_EQ(on.polygons.size(), off.polygons.size());
  std::size_t magenta_faint = 0;
  // Some letter strokes are magenta too, but at alpha 1, so the faint alpha keeps them out of the
  // count.
  for (const FbLine& l : on.lines) magenta_faint += Near(l.a.colour, {1, 0, 1, 0.2}) ? 1 : 0;
  EXPECT_EQ(magenta_faint, 30u);
}

TEST_F(SceneFrame, LeavesTheViewStateAndTheModelviewAsFound) {
  viewState = ViewState{};
  // If painting wrote its cut coordinates back, 20.9 would come out as 20 and fail the exact
  // comparison below.
  viewState.rotX = 123.5f;
  viewState.xn = 20.9f;
  viewState.zn = -3.5f;
  for (bool grid : {true, false}) {
    SCOPED_TRACE(grid ? "grid on" : "grid off");
    InitView(300, 300);
    glPushMatrix();
    // Makes the matrix differ from the identity, so that a frame ending with a plain reset to the
    // identity does not pass as one that kept it.
    glTranslated(0.1, 0.2, 0.3);
    const ViewState state_before = viewState;
    ExpectModelviewKept([grid] { PaintScene(grid); });
    // A float added to ViewState is checked only once it is listed here.
    const float ViewState::*fields[] = {&ViewState::rotX,      &ViewState::rotY,
                                        &ViewState::xn,        &ViewState::yn,
                                        &ViewState::zn,        &ViewState::alphaOrigin,
                                        &ViewState::alphaAxes, &ViewState::alphaPlanes,
                                        &ViewState::alphaGrid, &ViewState::alphaLetters};
    for (auto field : fields) EXPECT_EQ(viewState.*field, state_before.*field);
    glPopMatrix();
  }
}

using SceneSetUp = SceneGL;

TEST_F(SceneSetUp, InitViewSetsViewportProjectionDepthTestAndBackground) {
  for (const auto& [width, height] : {std::pair{480, 519}, std::pair{1, 1}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    // Whatever came before: the projection selected, odd matrices, no
    // depth test, a small viewport.
    glViewport(3, 4, 5, 6);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(Mat4::RotX(10).m);
    glMatrixMode(GL_PROJECTION);
    // glOrtho multiplies the current matrix, so this factor of 3 would stay in the projection
    // unless the identity is loaded first. GL_PROJECTION is left selected to show that InitView
    // switches to the modelview.
    glLoadMatrixd(Mat4::Scale(3).m);

    InitView(width, height);

    GLint viewport[4], mode = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    const Mat4 projection = Mat4::FromGL(GL_PROJECTION_MATRIX);
    const Mat4 ortho = Mat4::Ortho(-1.5, 1.5, -1.5, 1.5, -10, 10);
    const Mat4 modelview = Mat4::FromGL(GL_MODELVIEW_MATRIX);
    const Mat4 identity = Mat4::Identity();
    for (int k = 0; k < 16; ++k) {
      // OpenGL may hold the projection in single precision, where 2/3 is slightly off; the zeros
      // and ones of the identity are exact and need no margin.
      EXPECT_NEAR(projection.m[k], ortho.m[k], 1e-6) << k;
      EXPECT_EQ(modelview.m[k], identity.m[k]) << k;
    }
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_TRUE(Near(Rgba{clear[0], clear[1], clear[2], clear[3]}, {0.9, 0.99, 0.99, 0.3}, 1e-6));
  }
}

}  // namespace

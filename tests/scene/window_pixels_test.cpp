// The picture the main window really shows: frames painted by the
// program's own handlers in its own OpenGL panel, grabbed from the panel's
// native window right after they were presented.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QDir>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gui_support.h"
#include "main_window.h"
#include "main_window_fixture.h"
#include "scene_capture.h"
#include "scene_expected.h"
#include "view_state.h"

namespace {

class SceneInWindow : public MainWindowTest {
 protected:
  void SetUp() override {
    // As in a process just started.
    viewState = ViewState{};
    MainWindowTest::SetUp();
  }

  static int Width() { return Form1->OpenGLPanel1->DeviceWidth(); }
  static double Scale() { return QtSurface(Form1->OpenGLPanel1)->devicePixelRatio(); }
  static int Height() { return Form1->OpenGLPanel1->DeviceHeight(); }

  // Paints a frame through the panel and returns what it presented, in
  // device pixels.
  static QImage PresentedFrame() { return RepaintAndCapture(Form1->OpenGLPanel1); }

  // The view of the start-up frame (turned 30 degrees about X, then 20
  // about Y) over the panel at its present size.
  static View FrameView(double rot_x = 30, double rot_y = 20) {
    return {Mat4::Ortho(-1.5, 1.5, -1.5, 1.5, -10, 10),
            Mat4::Translate(0, 0, -5) * Mat4::RotX(rot_x) * Mat4::RotY(rot_y) * Mat4::RotZ(180) *
                Mat4::RotX(90),
            Width(), Height()};
  }

  // Where a world point shows in the image (x right, y down).
  static QPointF InImage(const Vec3& world, double rot_x = 30, double rot_y = 20) {
    const Vec3 w = FrameView(rot_x, rot_y).ToWindow(world);
    return {w.x, Height() - w.y};
  }

  // Keeps a frame for looking at when KORVEX_SCENE_SHOTS names a folder.
  static void Keep(const QImage& image, const char* name) {
    const char* dir = std::getenv("KORVEX_SCENE_SHOTS");
    if (!dir) return;
    QDir().mkpath(dir);
    image.save(QDir(dir).filePath(name));
  }
};

// The strong red of the sphere of A, and no other thing's: the red axis
// and the segments are faint.
bool StrongRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 110 && qBlue(c) < 110; }

// The centre of the strong red pixels within `radius` of `near`.
QPointF RedCentre(const QImage& image, QPointF near, int radius, int* count) {
  double sx = 0, sy = 0;
  *count = 0;
  for (int y = static_cast<int>(near.y()) - radius; y <= static_cast<int>(near.y()) + radius; ++y)
    for (int x = static_cast<int>(near.x()) - radius; x <= static_cast<int>(near.x()) + radius;
         ++x) {
      if (!image.valid(x, y) || !StrongRed(image.pixel(x, y))) continue;
      sx += x + 0.5;
      sy += y + 0.5;
      ++*count;
    }
  return *count ? QPointF(sx / *count, sy / *count) : QPointF(-1, -1);
}

TEST_F(SceneInWindow, StartUpFrameShowsTheBackgroundAndTheRedPointA) {
  const QImage frame = PresentedFrame();
  ASSERT_FALSE(frame.isNull());
  Keep(frame, "start-up.png");
  ASSERT_EQ(frame.size(), QSize(Width(), Height()));
  // The clear colour 0.9, 0.99, 0.99 where nothing is drawn.
  const int right = frame.width() - 3, bottom = frame.height() - 3;
  for (const QPoint corner :
       {QPoint(2, 2), QPoint(right, 2), QPoint(2, bottom), QPoint(right, bottom)}) {
    SCOPED_TRACE(testing::Message() << corner.x() << "," << corner.y());
    const QRgb c = frame.pixel(corner);
    EXPECT_NEAR(qRed(c), 230, 2);
    EXPECT_NEAR(qGreen(c), 252, 2);
    EXPECT_NEAR(qBlue(c), 252, 2);
  }
  // A at (20, 40, 60): a red ball of radius 0.06, about ten pixels.
  const QPointF a = InImage({0.2, 0.4, 0.6});
  const QRgb at_a = frame.pixel(a.toPoint());
  EXPECT_TRUE(StrongRed(at_a)) << qRed(at_a) << "," << qGreen(at_a) << "," << qBlue(at_a);
  int count = 0;
  const QPointF centre = RedCentre(frame, a, 20, &count);
  EXPECT_GT(count, 100);
  EXPECT_NEAR(centre.x(), a.x(), 1.5);
  EXPECT_NEAR(centre.y(), a.y(), 1.5);
}

// Both angles at 0: the view looks straight at one coordinate plane, and A
// shows where that view puts it.
TEST_F(SceneInWindow, AtAnglesNoughtAShowsWhereTheStraightViewPutsIt) {
  Form1->TrackBar1->SetPosition(0);
  Form1->TrackBar2->SetPosition(0);
  ASSERT_EQ(viewState.rotX, 0.0f);
  ASSERT_EQ(viewState.rotY, 0.0f);
  const QImage frame = PresentedFrame();
  ASSERT_FALSE(frame.isNull());
  Keep(frame, "angles-0-0.png");
  const QPointF a = InImage({0.2, 0.4, 0.6}, 0, 0);
  int count = 0;
  const QPointF centre = RedCentre(frame, a, 20, &count);
  EXPECT_GT(count, 100);
  EXPECT_NEAR(centre.x(), a.x(), 1.5);
  EXPECT_NEAR(centre.y(), a.y(), 1.5);
}

// The distance from p to the segment a-b, in pixels.
double ToSegment(QPointF p, QPointF a, QPointF b) {
  const QPointF d = b - a;
  const double len2 = QPointF::dotProduct(d, d);
  double t = len2 > 0 ? QPointF::dotProduct(p - a, d) / len2 : 0;
  t = std::fmax(0, std::fmin(1, t));
  const QPointF q = a + t * d - p;
  return std::sqrt(QPointF::dotProduct(q, q));
}

// How far a colour leans to magenta: red and blue over green.
int Magentaness(QRgb c) { return (qRed(c) + qBlue(c)) / 2 - qGreen(c); }

TEST_F(SceneInWindow, TheGridShowsWithTheBoxCheckedAndOnlyThen) {
  ASSERT_TRUE(Form1->CheckBox1->Checked());
  const QImage on = PresentedFrame();
  ASSERT_FALSE(on.isNull());
  Form1->CheckBox1->SetChecked(false);
  const QImage off = PresentedFrame();
  ASSERT_FALSE(off.isNull());
  Keep(off, "grid-off.png");
  ASSERT_EQ(on.size(), off.size());

  std::vector<std::pair<QPointF, QPointF>> grid;
  for (const ExpectedLine& l : GridDrawn(0.2)) grid.push_back({InImage(l.a), InImage(l.b)});

  // Every pixel the switch changes lies on a grid line, and there it
  // turns toward magenta.
  int changed = 0, off_grid = 0;
  long long lean = 0;
  for (int y = 0; y < on.height(); ++y)
    for (int x = 0; x < on.width(); ++x) {
      if (on.pixel(x, y) == off.pixel(x, y)) continue;
      ++changed;
      const QPointF p(x + 0.5, y + 0.5);
      double nearest = 1e9;
      for (const auto& [a, b] : grid) nearest = std::fmin(nearest, ToSegment(p, a, b));
      if (nearest > 1.5) ++off_grid;
      lean += Magentaness(on.pixel(x, y)) - Magentaness(off.pixel(x, y));
    }
  EXPECT_GT(changed, 1000);
  EXPECT_EQ(off_grid, 0);
  EXPECT_GT(lean, 0);

  // Each grid line shows somewhere along it.
  for (const auto& [a, b] : grid) {
    SCOPED_TRACE(testing::Message()
                 << "line " << a.x() << "," << a.y() << " - " << b.x() << "," << b.y());
    int differing = 0;
    for (int k = 1; k < 20; ++k) {
      const QPoint p = (a + (b - a) * (k / 20.0)).toPoint();
      bool seen = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const QPoint q = p + QPoint(dx, dy);
          if (on.valid(q) && on.pixel(q) != off.pixel(q)) seen = true;
        }
      differing += seen ? 1 : 0;
    }
    EXPECT_GE(differing, 15);
  }
  // Back on, the grid is back.
  Form1->CheckBox1->SetChecked(true);
  EXPECT_EQ(PresentedFrame(), on);
}

TEST_F(SceneInWindow, ResizingStretchesThePictureWithTheView) {
  // Room on the screen for every size tried.
  QtWidget(Form1)->move(0, 0);
  const QImage first = PresentedFrame();
  ASSERT_FALSE(first.isNull());
  int count = 0;
  const QPointF start = RedCentre(first, InImage({0.2, 0.4, 0.6}), 20, &count);
  ASSERT_GT(count, 0);
  const QPointF start_share(start.x() / first.width(), start.y() / first.height());
  // The client sizes, the panel 324 pixels narrower than the window.
  for (const QSize size : {QSize(1100, 519), QSize(804, 900), QSize(600, 400), QSize(804, 519)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    QtWidget(Form1)->resize(size);
    QCoreApplication::processEvents();
    // On Wayland a scaled window's size goes through the compositor's
    // whole pixels and may come back a pixel off the one asked for.
    const int slack = ProgramPlacesWindows() ? 0 : 2;
    ASSERT_NEAR(QtWidget(Form1)->width(), size.width(), slack);
    ASSERT_NEAR(QtWidget(Form1)->height(), size.height(), slack);
    ASSERT_EQ(Width(), qRound((QtWidget(Form1)->width() - 324) * Scale()));
    ASSERT_EQ(Height(), qRound(QtWidget(Form1)->height() * Scale()));
    const QImage frame = PresentedFrame();
    ASSERT_FALSE(frame.isNull());
    ASSERT_EQ(frame.size(), QSize(Width(), Height()));
    const QPointF a = InImage({0.2, 0.4, 0.6});
    const QPointF centre = RedCentre(frame, a, 30, &count);
    EXPECT_GT(count, 50);
    EXPECT_NEAR(centre.x(), a.x(), 1.5);
    EXPECT_NEAR(centre.y(), a.y(), 1.5);
    // The same share of the width and of the height as at start-up: the
    // picture stretches with the view either way.
    EXPECT_NEAR(centre.x() / frame.width(), start_share.x(), 0.005);
    EXPECT_NEAR(centre.y() / frame.height(), start_share.y(), 0.005);
  }
}

// The same frame drawn by the same handler in the same context, into an
// off-screen buffer of the view's size in device pixels with a viewport over
// all of it: on a scaled screen (1.25, 1.5) the window shows exactly that,
// with no row or column cut off, added or shifted.
TEST_F(SceneInWindow, IsTheFrameDrawnOffScreenAtTheSameDeviceSize) {
  TOpenGLPanel* panel = Form1->OpenGLPanel1;
  for (const QSize client : {QSize(804, 519), QSize(901, 433)}) {
    QtWidget(Form1)->resize(client);
    QCoreApplication::processEvents();
    const int w = Width(), h = Height();
    SCOPED_TRACE(testing::Message() << "view " << w << "x" << h << " at scale " << Scale());
    const QImage shown = PresentedFrame();
    ASSERT_FALSE(shown.isNull());
    ASSERT_EQ(shown.size(), QSize(w, h));

    ASSERT_TRUE(panel->MakeCurrent());
    // The buffers of the window: 8 bits a colour channel, a depth buffer
    // of as many bits as the window's.
    GLint depth_bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    ASSERT_TRUE(depth_bits == 24 || depth_bits == 32) << depth_bits;
    QOpenGLFunctions* gl = QtContext(panel)->functions();
    GLuint fbo = 0, rb[2] = {0, 0};
    gl->glGenFramebuffers(1, &fbo);
    gl->glGenRenderbuffers(2, rb);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    gl->glRenderbufferStorage(GL_RENDERBUFFER,
                              depth_bits == 32 ? GL_DEPTH_COMPONENT32 : GL_DEPTH_COMPONENT24, w, h);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    ASSERT_EQ(gl->glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.5, 1.5, -1.5, 1.5, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Form1->OpenGLPanel1Paint(nullptr);
    QImage drawn(w, h, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, drawn.bits());
    gl->glBindFramebuffer(GL_FRAMEBUFFER, QtContext(panel)->defaultFramebufferObject());
    gl->glDeleteFramebuffers(1, &fbo);
    gl->glDeleteRenderbuffers(2, rb);
    // Back to what the panel's handlers left.
    Form1->OpenGLPanel1Resize(nullptr);
    drawn = drawn.mirrored().convertToFormat(QImage::Format_RGB32);

    // The two agree but for a few isolated pixels (2 or 3 of some 250,000
    // to 560,000 here, at every scale, 1 included; they differ the same way
    // between the window and an off-screen buffer with no scaling at all,
    // for a reason we have not found).  A seam or an offset would change a
    // whole row or column.
    int differing = 0;
    std::vector<int> in_row(h), in_column(w);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (shown.pixel(x, y) != drawn.pixel(x, y)) {
          ++differing;
          ++in_row[y];
          ++in_column[x];
        }
    if (differing) {
      Keep(shown, "scaled-shown.png");
      Keep(drawn, "scaled-drawn.png");
    }
    EXPECT_LE(differing, 8);
    EXPECT_LE(*std::max_element(in_row.begin(), in_row.end()), 3);
    EXPECT_LE(*std::max_element(in_column.begin(), in_column.end()), 3);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace

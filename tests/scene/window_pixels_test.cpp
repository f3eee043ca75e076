// The picture the main window really shows: frames painted by the
// program's own handlers in its own OpenGL panel, grabbed from the panel's
// native window right after they were presented.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <vector>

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
  static int Height() { return Form1->OpenGLPanel1->DeviceHeight(); }

  // Paints a frame through the panel and grabs what its native window
  // then shows, in device pixels.  The window has an alpha channel, which
  // the frame leaves translucent (the background's alpha is 0.3); the
  // screen shows the colour channels as they are, so they are read as
  // they are, not as colours premultiplied by that alpha.
  static QImage PresentedFrame() {
    TOpenGLPanel* panel = Form1->OpenGLPanel1;
    const long long frames = panel->FramesPresented();
    panel->Repaint();
    if (panel->FramesPresented() != frames + 1) return {};
    QWindow* surface = panel->Surface();
    QImage image = surface->screen()->grabWindow(surface->winId()).toImage();
    if (image.depth() != 32) return {};
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
  }

  // The view of the start-up frame (turned 30 degrees about X, then 20
  // about Y) over the panel at its present size.
  static View FrameView() {
    return {Mat4::Ortho(-1.5, 1.5, -1.5, 1.5, -10, 10),
            Mat4::Translate(0, 0, -5) * Mat4::RotX(30) * Mat4::RotY(20) * Mat4::RotZ(180) *
                Mat4::RotX(90),
            Width(), Height()};
  }

  // Where a world point shows in the image (x right, y down).
  static QPointF InImage(const Vec3& world) {
    const Vec3 w = FrameView().ToWindow(world);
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
  Form1->move(0, 0);
  const QImage first = PresentedFrame();
  ASSERT_FALSE(first.isNull());
  int count = 0;
  const QPointF start = RedCentre(first, InImage({0.2, 0.4, 0.6}), 20, &count);
  ASSERT_GT(count, 0);
  const QPointF start_share(start.x() / first.width(), start.y() / first.height());
  // The client sizes, the panel 324 pixels narrower than the window.
  for (const QSize size : {QSize(1100, 519), QSize(804, 900), QSize(600, 400), QSize(804, 519)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    Form1->resize(size);
    QCoreApplication::processEvents();
    ASSERT_EQ(Width(), size.width() - 324);
    ASSERT_EQ(Height(), size.height());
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

}  // namespace

// The OpenGL panel: its context, the order of its events, synchronous
// painting and presenting, device pixels on a scaled screen, and its
// failure box.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <cstdlib>

#include "gui_support.h"
#include "openglpanel.h"
#include "stdctrls.h"

namespace {

double ExpectedScale() {
  const char* s = std::getenv("KORVEX_EXPECT_SCALE");
  return s ? std::atof(s) : 1.0;
}

bool NoGLExpected() { return std::getenv("KORVEX_NO_GL_EXPECTED") != nullptr; }

class OpenGLPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    if (NoGLExpected()) GTEST_SKIP() << "this display has no OpenGL";
    form = MakeForm(400, 300);
    panel = new TOpenGLPanel(form.get());
    panel->SetBounds(0, 0, 300, 300);
    panel->SetAlign(alClient);
    panel->SetHint("view hint");
    panel->SetShowHint(true);
    panel->OnInit = TNotifyEvent(std::function<void(TObject*)>([this](TObject* s) {
      trace.push_back("init");
      EXPECT_EQ(s, static_cast<TObject*>(panel));
      current_in_init = QOpenGLContext::currentContext() == QtContext(panel);
      version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
      glViewport(0, 0, panel->DeviceWidth(), panel->DeviceHeight());
    }));
    panel->OnResize = TNotifyEvent(std::function<void(TObject*)>([this](TObject*) {
      trace.push_back("resize");
      resize_sizes.push_back(QSize(panel->DeviceWidth(), panel->DeviceHeight()));
      current_in_resize = QOpenGLContext::currentContext() == QtContext(panel);
      glViewport(0, 0, panel->DeviceWidth(), panel->DeviceHeight());
    }));
    panel->OnPaint = TNotifyEvent(std::function<void(TObject*)>([this](TObject*) {
      trace.push_back("paint");
      ++paints;
      // Fixed-function OpenGL 1.1 in immediate mode: a red quad over the
      // whole viewport on a black background.
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glColor4f(red, 0, 0, 1);
      glBegin(GL_QUADS);
      glVertex2f(-1, -1);
      glVertex2f(1, -1);
      glVertex2f(1, 1);
      glVertex2f(-1, 1);
      glEnd();
      gl_error = glGetError();
    }));
  }

  bool ShowPanel() {
    if (!ShowAndActivate(form.get())) return false;
    return QTest::qWaitFor([&] { return panel->FramesPresented() > 0; }, 5000);
  }

  std::unique_ptr<TForm> form;
  TOpenGLPanel* panel = nullptr;
  std::vector<std::string> trace;
  std::vector<QSize> resize_sizes;
  bool current_in_init = false;
  bool current_in_resize = false;
  std::string version;
  int paints = 0;
  float red = 1.0f;
  GLenum gl_error = GL_NO_ERROR;
};

TEST_F(OpenGLPanel, RepaintDoesNothingBeforeThePanelHasAWindow) {
  panel->Repaint();
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(panel->FramesPresented(), 0);
  EXPECT_FALSE(panel->HasContext());
}

TEST_F(OpenGLPanel, InitComesOnceWithTheContextCurrentBeforeAnyPaint) {
  ASSERT_TRUE(ShowPanel());
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front(), "init");
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "init"), 1);
  EXPECT_TRUE(current_in_init);
  EXPECT_FALSE(version.empty());
  EXPECT_EQ(gl_error, static_cast<GLenum>(GL_NO_ERROR));
  const QSurfaceFormat f = QtContext(panel)->format();
  if (QGuiApplication::platformName() == "xcb")
    EXPECT_EQ(f.swapBehavior(), QSurfaceFormat::DoubleBuffer);
  else  // EGL's window surfaces always draw to a back buffer and say nothing
    EXPECT_NE(f.swapBehavior(), QSurfaceFormat::SingleBuffer);
  EXPECT_GE(f.depthBufferSize(), 16);
  EXPECT_GE(f.redBufferSize(), 8);
  EXPECT_NE(f.profile(), QSurfaceFormat::CoreProfile);
}

// The context made at start-up to learn whether there is OpenGL goes to one
// panel only; every other panel makes its own.
TEST_F(OpenGLPanel, EachPanelHasAContextOfItsOwn) {
  auto* second = new TOpenGLPanel(form.get());
  second->SetBounds(300, 0, 100, 300);
  second->SetAlign(alRight);
  int second_paints = 0;
  second->OnPaint = TNotifyEvent(std::function<void(TObject*)>([&](TObject*) {
    ++second_paints;
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }));
  ASSERT_TRUE(ShowPanel());
  ASSERT_TRUE(QTest::qWaitFor([&] { return second->FramesPresented() > 0; }, 5000));
  ASSERT_TRUE(panel->HasContext());
  ASSERT_TRUE(second->HasContext());
  EXPECT_NE(QtContext(panel), QtContext(second));
  EXPECT_NE(QtContext(panel)->parent(), QCoreApplication::instance());
  EXPECT_NE(QtContext(second)->parent(), QCoreApplication::instance());
  for (TOpenGLPanel* p : {panel, second}) {
    const long long before = p->FramesPresented();
    p->Repaint();
    EXPECT_EQ(p->FramesPresented() - before, 1);
  }
  EXPECT_GE(second_paints, 2);
  EXPECT_EQ(gl_error, static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OpenGLPanel, RepaintPaintsAndPresentsBeforeItReturns) {
  ASSERT_TRUE(ShowPanel());
  for (float level : {1.0f, 0.5f}) {
    SCOPED_TRACE(level);
    red = level;
    const int paintsBefore = paints;
    // What Repaint presented is on the screen, with no event processed.
    const QImage shot = RepaintAndCapture(panel);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(paints - paintsBefore, 1);
    const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    EXPECT_NEAR(centre.red(), qRound(255 * level), 2);
    EXPECT_EQ(centre.green(), 0);
  }
}

TEST_F(OpenGLPanel, ResizeComesAfterEachSizeChangeWithTheContextCurrent) {
  ASSERT_TRUE(ShowPanel());
  resize_sizes.clear();
  const double scale = ExpectedScale();
  for (QSize s : {QSize(500, 300), QSize(500, 400), QSize(150, 120)}) {
    SCOPED_TRACE(testing::Message() << s.width() << "x" << s.height());
    QtWidget(form.get())->resize(s);  // the panel fills the form
    ASSERT_FALSE(resize_sizes.empty());
    EXPECT_EQ(resize_sizes.back(), QSize(qRound(s.width() * scale), qRound(s.height() * scale)));
    EXPECT_TRUE(current_in_resize);
  }
  EXPECT_EQ(resize_sizes.size(), 3u);
}

// Nobody asks for these frames: the panel presents one whenever its size
// changes and whenever its window comes back onto the screen, on every
// platform, whatever the window system tells the panel's own surface.
TEST_F(OpenGLPanel, PresentsAFrameAfterEachResizeAndEachShowing) {
  ASSERT_TRUE(ShowPanel());
  for (QSize s : {QSize(500, 300), QSize(200, 350)}) {
    SCOPED_TRACE(testing::Message() << s.width() << "x" << s.height());
    const long long before = panel->FramesPresented();
    QtWidget(form.get())->resize(s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->FramesPresented() > before; }, 3000));
  }
  QtWidget(form.get())->hide();
  QCoreApplication::processEvents();
  const long long before = panel->FramesPresented();
  QtWidget(form.get())->show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return panel->FramesPresented() > before; }, 3000));
}

// On a scaled screen the drawable is in device pixels; a viewport of the
// panel's layout size would cover only a corner of it.
TEST_F(OpenGLPanel, TheViewportCoversTheWholePanelInDevicePixels) {
  ASSERT_TRUE(ShowPanel());
  const double scale = ExpectedScale();
  // The window keeps the size it was given, and the panel has had its
  // device size from the first frame on: no other size came after it.
  EXPECT_EQ(QtWidget(form.get())->size(), QSize(400, 300));
  const QSize device(qRound(400 * scale), qRound(300 * scale));
  for (const QSize& s : resize_sizes) EXPECT_EQ(s, device);
  EXPECT_EQ(panel->DeviceWidth(), qRound(panel->Width() * scale));
  EXPECT_EQ(panel->DeviceHeight(), qRound(panel->Height() * scale));
  const QImage shot = RepaintAndCapture(panel);
  ASSERT_EQ(shot.width(), panel->DeviceWidth());
  ASSERT_EQ(shot.height(), panel->DeviceHeight());
  const int w = shot.width(), h = shot.height();
  for (QPoint p : {QPoint(2, 2), QPoint(w - 3, 2), QPoint(2, h - 3), QPoint(w - 3, h - 3)}) {
    SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
    EXPECT_GT(shot.pixelColor(p).red(), 200);
  }
}

TEST_F(OpenGLPanel, ShowsItsHintWhenTheMouseRestsOnIt) {
  ASSERT_TRUE(ShowPanel());
  QToolTip::hideText();
  QTest::mouseMove(QtSurface(panel), QPoint(50, 50));
  QTest::mouseMove(QtSurface(panel), QPoint(60, 55));
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
  EXPECT_EQ(QToolTip::text(), "view hint");
  QToolTip::hideText();
}

TEST_F(OpenGLPanel, HandsTheMouseToItsHandlersAndShowsNoHintWhileAButtonIsHeld) {
  ASSERT_TRUE(ShowPanel());
  QToolTip::hideText();
  std::vector<std::string> seen;
  const auto log = [&seen](const char* what) {
    return TMouseEvent([&seen, what](TObject*, TMouseButton b, double x, double y) {
      seen.push_back(std::string(what) + " " + std::to_string(static_cast<int>(b)) + " " +
                     std::to_string(qRound(x)) + "," + std::to_string(qRound(y)));
    });
  };
  panel->OnMouseDown = log("down");
  panel->OnMouseMove = log("move");
  panel->OnMouseUp = log("up");
  QWindow* surface = QtSurface(panel);
  QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  EXPECT_TRUE(panel->MouseHeld());
  QTest::mouseMove(surface, QPoint(60, 55));
  QTest::mouseMove(surface, QPoint(61, 56));
  // Longer than the hint's delay, the button still held.
  QTest::qWait(1200);
  EXPECT_FALSE(QToolTip::isVisible());
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, QPoint(61, 56));
  EXPECT_FALSE(panel->MouseHeld());
  QTest::mousePress(surface, Qt::RightButton, Qt::NoModifier, QPoint(10, 20));
  QTest::mouseRelease(surface, Qt::RightButton, Qt::NoModifier, QPoint(10, 20));
  // (A press somewhere else first moves the pointer there.)
  EXPECT_EQ(seen, (std::vector<std::string>{"move 0 50,50", "down 0 50,50", "move 0 60,55",
                                            "move 0 61,56", "up 0 61,56", "move 0 10,20",
                                            "down 1 10,20", "up 1 10,20"}));
  // Resting with no button held shows it again.
  QTest::mouseMove(surface, QPoint(70, 60));
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
  QToolTip::hideText();
}

// A panel whose driver refuses to make the context current while told to.
struct RefusingPanel : TOpenGLPanel {
  using TOpenGLPanel::TOpenGLPanel;
  int refuse = 0;  // the error number to refuse with; 0 lets it through
  bool MakeContextCurrent(int* error) override {
    if (refuse == 0) return TOpenGLPanel::MakeContextCurrent(error);
    *error = refuse;
    return false;
  }
};

TEST(OpenGLPanelRefused, SaysSoAndSkipsThePaintAndTheResizeThatTime) {
  if (NoGLExpected()) GTEST_SKIP() << "this display has no OpenGL";
  auto form = MakeForm(400, 300);
  auto* panel = new RefusingPanel(form.get());
  panel->SetBounds(0, 0, 400, 300);
  panel->SetAlign(alClient);
  EventLog paints, resizes;
  panel->OnPaint = paints.Handler();
  panel->OnResize = resizes.Handler();
  ASSERT_TRUE(ShowAndActivate(form.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel->FramesPresented() > 0; }, 5000));
  QCoreApplication::processEvents();

  panel->refuse = 1282;
  const int paintsBefore = paints.count;
  const long long framesBefore = panel->FramesPresented();
  auto seen = AnswerNextBox(5000);
  panel->Repaint();
  EXPECT_TRUE(seen->shown);
  EXPECT_EQ(seen->text, "wglMakeCurrent:1282");
  EXPECT_EQ(paints.count, paintsBefore);
  EXPECT_EQ(panel->FramesPresented(), framesBefore);

  const int resizesBefore = resizes.count;
  auto seenOnResize = AnswerNextBox(5000);
  QtWidget(form.get())->resize(420, 300);
  EXPECT_TRUE(seenOnResize->shown);
  EXPECT_EQ(seenOnResize->text, "wglMakeCurrent:1282");
  EXPECT_EQ(resizes.count, resizesBefore);

  // Once the driver lets it, the panel paints again.  An update the
  // resize left pending may be painted in the same turn (on Wayland it can
  // arrive after the events processed here), so it is at least one paint.
  panel->refuse = 0;
  QCoreApplication::processEvents();
  const int paintsNow = paints.count;
  panel->Repaint();
  EXPECT_GE(paints.count, paintsNow + 1);
}

TEST(OpenGLPanelTexts, FailureMessagesReadAsTheyShould) {
  EXPECT_EQ(TOpenGLPanel::CreateFailedText(), "Open GL Context Create Failed");
  EXPECT_EQ(TOpenGLPanel::MakeCurrentFailedText(0), "wglMakeCurrent:0");
  EXPECT_EQ(TOpenGLPanel::MakeCurrentFailedText(1282), "wglMakeCurrent:1282");
}

// Run on a display that gives no OpenGL (see tests/CMakeLists.txt).
TEST(OpenGLPanelNoGL, ReportsThatNoContextCouldBeMadeAndTheWindowStillWorks) {
  if (!NoGLExpected()) GTEST_SKIP() << "this display has OpenGL";
  auto form = MakeForm(400, 300);
  auto* panel = new TOpenGLPanel(form.get());
  panel->SetBounds(0, 0, 300, 300);
  auto* edit = new TEdit(form.get());
  edit->SetBounds(310, 8, 80, 30);
  edit->SetTabOrder(0);
  EventLog inits, paints;
  panel->OnInit = inits.Handler();
  panel->OnPaint = paints.Handler();
  auto seen = AnswerNextBox(10000);
  ASSERT_TRUE(ShowAndActivate(form.get()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return seen->shown; }, 10000));
  EXPECT_EQ(seen->text, "Open GL Context Create Failed");
  EXPECT_EQ(inits.count, 0);
  panel->Repaint();
  EXPECT_EQ(paints.count, 0);
  QtWidget(edit)->setFocus();
  QTest::keyClicks(QtWidget(edit), "42");
  EXPECT_EQ(edit->Text(), "42");
}

}  // namespace

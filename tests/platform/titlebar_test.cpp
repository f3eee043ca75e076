// The title bar of the program's own: when it is used, and how the window
// with it follows the window it holds.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QPointer>
#include <QTest>

#include "gui_support.h"
#include "stdctrls.h"
#include "titlebar.h"

namespace {

// Only a Wayland session with no EGL (run so by ctest) needs one; on X11,
// and on Wayland with OpenGL, where the toolkit draws its own, a second
// bar would be one too many.
bool OwnBarsExpected() { return qEnvironmentVariableIntValue("KORVEX_OWN_TITLE_BARS_EXPECTED"); }

// A window that may refuse to close.
class Closable : public QWidget {
 public:
  bool accepts = true;
  int asked = 0;

 protected:
  void closeEvent(QCloseEvent* e) override {
    ++asked;
    e->setAccepted(accepts);
  }
};

QAbstractButton* CloseButtonOf(const TTitleFrame& frame) {
  for (auto* b : frame.findChildren<QAbstractButton*>())
    if (b->accessibleName() == QStringLiteral("Закрыть")) return b;
  return nullptr;
}

TEST(TitleBar, UsedOnlyWhereNothingElseDrawsOne) {
  EXPECT_EQ(OwnTitleBarsNeeded(), OwnBarsExpected());
}

TEST(TitleBar, FrameFollowsTheWindowItHolds) {
  auto* framed = new Closable;
  framed->resize(300, 200);
  framed->setWindowTitle(QStringLiteral("Окно"));
  TTitleFrame frame(framed);
  const int bar = TTitleFrame::BarHeight();
  EXPECT_EQ(framed->parentWidget(), &frame);
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("Окно"));
  EXPECT_EQ(frame.size(), QSize(300, 200 + bar));
  EXPECT_EQ(framed->geometry(), QRect(0, bar, 300, 200));
  // A size given while hidden is taken at the showing.
  framed->resize(350, 220);
  framed->show();
  ASSERT_TRUE(ShowAndActivate(&frame));
  // On Wayland the toolkit draws decorations where it has EGL; the bar is
  // then put away, and nothing is drawn twice.
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    EXPECT_EQ(frame.Bar() != nullptr, OwnBarsExpected());
  }
  const int top = frame.Bar() ? bar : 0;
  EXPECT_EQ(frame.size(), QSize(350, 220 + top));
  EXPECT_EQ(framed->pos(), QPoint(0, top));

  framed->resize(400, 250);
  EXPECT_EQ(frame.size(), QSize(400, 250 + top));
  if (frame.Bar()) {
    EXPECT_EQ(frame.Bar()->geometry(), QRect(0, 0, 400, bar));
  }
  framed->setWindowTitle(QStringLiteral("Другое"));
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("Другое"));
  framed->hide();
  EXPECT_FALSE(frame.isVisible());
  framed->show();
  EXPECT_TRUE(frame.isVisible());
}

TEST(TitleBar, FrameGoesWithTheWindowItHolds) {
  auto* framed = new QWidget;
  framed->resize(200, 100);
  QPointer<TTitleFrame> frame(new TTitleFrame(framed));
  framed->show();
  ASSERT_TRUE(ShowAndActivate(frame));
  delete framed;
  EXPECT_FALSE(frame && frame->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }, 2000));
}

TEST(TitleBar, ClosingAsksTheWindowItHolds) {
  for (const bool accepts : {true, false}) {
    SCOPED_TRACE(accepts ? "accepts" : "refuses");
    auto* framed = new Closable;
    framed->accepts = accepts;
    framed->resize(300, 200);
    TTitleFrame frame(framed);
    framed->show();
    ASSERT_TRUE(ShowAndActivate(&frame));
    EXPECT_EQ(frame.close(), accepts);
    EXPECT_EQ(framed->asked, 1);
    EXPECT_EQ(frame.isVisible(), !accepts);
    EXPECT_EQ(framed->isVisible(), !accepts);
  }
}

// The form as the program shows it: in a frame of its own exactly where
// one is needed, its client area unchanged.
TEST(TitleBar, FormShownInAFrameWhereNeeded) {
  auto form = MakeForm(320, 240);
  form->SetCaption(QStringLiteral("Форма"));
  auto* edit = new TEdit(form.get());
  edit->SetBounds(10, 10, 100, 24);
  ASSERT_TRUE(ShowAndActivate(form.get()));
  EXPECT_EQ(form->size(), QSize(320, 240));
  // The keyboard starts in the form, the bar taking no focus.
  EXPECT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }, 2000));
  if (!OwnBarsExpected()) {
    EXPECT_TRUE(form->isWindow());
    return;
  }
  auto* frame = qobject_cast<TTitleFrame*>(form->window());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Форма"));
  EXPECT_EQ(form->pos(), QPoint(0, TTitleFrame::BarHeight()));
  ASSERT_NE(frame->Bar(), nullptr);
  QAbstractButton* close = CloseButtonOf(*frame);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(close->parentWidget(), frame->Bar());
  // Its close button: the form's own closing, and the window goes.
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(frame->isVisible());
  // The frame goes with the form.
  QPointer<TTitleFrame> gone(frame);
  form.reset();
  EXPECT_TRUE(gone.isNull());
}

}  // namespace

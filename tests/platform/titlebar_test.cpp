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

// Only a Wayland session with no EGL, or one scaled by a factor of the
// user's (run so by ctest), needs one; on X11, and on Wayland with OpenGL,
// where the toolkit draws its own, a second bar would be one too many.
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
  const int bar = TTitleFrame::BarHeight(), edge = TTitleFrame::EdgeWidth();
  EXPECT_EQ(framed->parentWidget(), &frame);
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("Окно"));
  EXPECT_EQ(frame.size(), QSize(300 + 2 * edge, bar + 200 + edge));
  EXPECT_EQ(framed->geometry(), QRect(edge, bar, 300, 200));
  // The bar and the edges are the window's only decorations.
  EXPECT_TRUE(frame.windowFlags() & Qt::FramelessWindowHint);
  // A size given while hidden is taken at the showing.
  framed->resize(350, 220);
  framed->show();
  ASSERT_TRUE(ShowAndActivate(&frame));
  EXPECT_EQ(frame.size(), QSize(350 + 2 * edge, bar + 220 + edge));
  EXPECT_EQ(framed->pos(), QPoint(edge, bar));

  framed->resize(400, 250);
  EXPECT_EQ(frame.size(), QSize(400 + 2 * edge, bar + 250 + edge));
  EXPECT_EQ(frame.Bar()->geometry(), QRect(0, 0, 400 + 2 * edge, bar));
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
  EXPECT_EQ(form->pos(), QPoint(TTitleFrame::EdgeWidth(), TTitleFrame::BarHeight()));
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

// The title bar of the program's own: when it is used, and how the window
// with it follows the window it holds.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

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

QAbstractButton* ButtonNamed(const TTitleFrame& frame, const QString& name) {
  for (auto* b : frame.findChildren<QAbstractButton*>())
    if (b->accessibleName() == name) return b;
  return nullptr;
}

// A frame around a plain window of 300 x 200, shown with it.
std::unique_ptr<TTitleFrame> FrameAround(const QString& title) {
  auto* framed = new QWidget;
  framed->resize(300, 200);
  framed->setWindowTitle(title);
  auto frame = std::make_unique<TTitleFrame>(framed);
  framed->show();
  return frame;
}

bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Waits until a window just shown is the active one as the display
// reports it: a Wayland compositor with a seat activates a window it maps;
// on X11, with no window manager, the program asks the server for the
// focus.
bool BecomesActive(QWidget* w) {
  if (OnX11()) return Activate(w);
  return QTest::qWaitFor([w] { return w->isActiveWindow(); }, 5000);
}

// Makes another window of the screen the active one, as a user does with
// the keyboard: on weston, its window switcher (Super+Tab) through the X
// server that feeds its seat (scripts/weston.sh gives its display), until
// the compositor activates `w`; on X11 the program asks for it.  Weston's
// own choice of a window to activate when the active one goes is not
// always the one below.
bool SwitchTo(QWidget* w) {
  if (OnX11()) return Activate(w);
  const QString seat = qEnvironmentVariable("KORVEX_WESTON_X_DISPLAY");
  if (seat.isEmpty()) return false;
  for (int i = 0; i < 4; ++i) {
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), seat);
    xdotool.setProcessEnvironment(env);
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("super+Tab")});
    if (!xdotool.waitForFinished(5000) || xdotool.exitCode() != 0) return false;
    if (QTest::qWaitFor([w] { return w->isActiveWindow(); }, 2000)) return true;
  }
  return false;
}

// What the window's decorations look like as drawn: the face of the bar
// between the caption and the buttons, the face of its left edge, and the
// caption's contrast (the largest difference in lightness from the face).
struct Decorations {
  QRgb bar_face = 0;
  QRgb edge_face = 0;
  int caption_contrast = 0;
};
Decorations DrawnDecorations(TTitleFrame& frame) {
  const QImage image = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal ratio = image.devicePixelRatio();
  const auto at = [&](int x, int y) { return image.pixel(int(x * ratio), int(y * ratio)); };
  Decorations d;
  d.bar_face = at(frame.width() - 100, 5);
  d.edge_face = at(TTitleFrame::EdgeWidth() / 2, TTitleFrame::BarHeight() + 50);
  const int face = QColor(d.bar_face).lightness();
  // Above the bar's bottom line.
  for (int y = int(2 * ratio); y < int((TTitleFrame::BarHeight() - 2) * ratio); ++y)
    for (int x = int(2 * ratio); x < int(120 * ratio); ++x)
      d.caption_contrast =
          std::max(d.caption_contrast, std::abs(QColor(image.pixel(x, y)).lightness() - face));
  return d;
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
  form->SetCaption("Форма");
  QWidget* window = QtWidget(form.get());
  auto* edit = new TEdit(form.get());
  edit->SetBounds(10, 10, 100, 24);
  ASSERT_TRUE(ShowAndActivate(form.get()));
  EXPECT_EQ(window->size(), QSize(320, 240));
  // The keyboard starts in the form, the bar taking no focus.
  EXPECT_TRUE(QTest::qWaitFor([edit] { return edit->Focused(); }, 2000));
  if (!OwnBarsExpected()) {
    EXPECT_TRUE(window->isWindow());
    return;
  }
  auto* frame = qobject_cast<TTitleFrame*>(window->window());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("Форма"));
  EXPECT_EQ(window->pos(), QPoint(TTitleFrame::EdgeWidth(), TTitleFrame::BarHeight()));
  QAbstractButton* close = ButtonNamed(*frame, QStringLiteral("Закрыть"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(close->parentWidget(), frame->Bar());
  // Its close button: the form's own closing, and the window goes.
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(frame->isVisible());
  // The frame goes with the form.
  QPointer<TTitleFrame> gone(frame);
  form.reset();
  EXPECT_TRUE(gone.isNull());
}

// The bar shows whether its window is active, as the display reports it:
// another window made active leaves it inactive, and it is active again
// when it is made active again.
TEST(TitleBar, ShowsWhetherItsWindowIsActive) {
  auto first = FrameAround(QStringLiteral("Первое окно"));
  first->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(first.get()));
  ASSERT_TRUE(BecomesActive(first.get()));
  const Decorations active = DrawnDecorations(*first);
  EXPECT_EQ(active.edge_face, active.bar_face);

  auto second = FrameAround(QStringLiteral("Второе окно"));
  second->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get()));
  ASSERT_TRUE(BecomesActive(second.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !first->isActiveWindow(); }, 5000));
  const Decorations inactive = DrawnDecorations(*first);
  EXPECT_NE(inactive.bar_face, active.bar_face);
  EXPECT_EQ(inactive.edge_face, inactive.bar_face);
  EXPECT_LT(inactive.caption_contrast, active.caption_contrast);
  EXPECT_EQ(DrawnDecorations(*second).bar_face, active.bar_face);

  ASSERT_TRUE(SwitchTo(first.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !second->isActiveWindow(); }, 5000));
  EXPECT_NE(DrawnDecorations(*second).bar_face, active.bar_face);
  const Decorations again = DrawnDecorations(*first);
  EXPECT_EQ(again.bar_face, active.bar_face);
  EXPECT_EQ(again.edge_face, active.edge_face);
  EXPECT_EQ(again.caption_contrast, active.caption_contrast);
}

// The buttons show pictures, each its own; the maximise button shows
// another while the window is maximised (restore), and its own again once
// the window is restored.
TEST(TitleBar, ButtonsShowTheirPictures) {
  auto frame = FrameAround(QStringLiteral("Окно"));
  ASSERT_TRUE(ShowAndActivate(frame.get()));
  QAbstractButton* maximise = ButtonNamed(*frame, QStringLiteral("Развернуть"));
  ASSERT_NE(maximise, nullptr);
  const auto picture = [](QAbstractButton* b) { return b->grab().toImage(); };
  const QImage unmaximised = picture(maximise);
  std::vector<QImage> pictures = {unmaximised};
  for (const char* name : {"Свернуть", "Закрыть"}) {
    QAbstractButton* b = ButtonNamed(*frame, QString::fromUtf8(name));
    ASSERT_NE(b, nullptr) << name;
    pictures.push_back(picture(b));
  }
  frame->showMaximized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isMaximized(); }, 5000));
  EXPECT_EQ(maximise->accessibleName(), QStringLiteral("Восстановить"));
  pictures.push_back(picture(maximise));
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(i);
    std::set<QRgb> colours;
    for (int y = 0; y < pictures[i].height(); ++y)
      for (int x = 0; x < pictures[i].width(); ++x) colours.insert(pictures[i].pixel(x, y));
    EXPECT_GT(colours.size(), 1u) << "a blank button";
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(pictures[i] == pictures[j]) << "as " << j;
  }
  frame->showNormal();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->isMaximized(); }, 5000));
  EXPECT_EQ(maximise->accessibleName(), QStringLiteral("Развернуть"));
  EXPECT_TRUE(picture(maximise) == unmaximised);
}

}  // namespace

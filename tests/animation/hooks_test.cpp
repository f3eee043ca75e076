// The component on a real form: which showing and hiding of the window play
// what, when, over which rectangle; who owns whom.
//
// Two groups need their own surroundings, set up by the test registration:
// UnderWindowManager.* a private X server with a window manager, NoX11.* the
// offscreen platform.  The rest run on any X server (and AnimatedForm.* once
// more on a screen scaled twice).
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include "animation.h"
#include "animation_x11.h"
#include "gui_support.h"
#include "recording_canvas.h"
#include "x11_probe.h"

namespace {

// A centred form with the component on it, writing its playings down and
// noting the state of the window at the start of each.
struct AnimatedForm {
  std::unique_ptr<TForm> form = MakeForm(320, 200);
  TAnimationEffect* effect = new TAnimationEffect(form.get());
  std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
  RecordingCanvas* canvas = nullptr;
  std::vector<X11WindowState> at_begin;
  EventLog shown, closed;

  // `on_screen`: draw on the screen as well.
  explicit AnimatedForm(bool on_screen = false) {
    form->SetPosition(poScreenCenter);
    form->SetCaption("Animated form");
    effect->AnimateOnShow = true;
    effect->AnimateOnHide = true;
    effect->EffectType = etSpin;
    effect->Steps = 10;
    effect->Frames = 3;
    effect->Delay = 100;
    effect->OnShowEffect = shown.Handler();
    effect->OnCloseEffect = closed.Handler();
    auto c = std::make_unique<RecordingCanvas>(log, on_screen ? CreateScreenCanvas() : nullptr);
    canvas = c.get();
    canvas->after_begin = [this](const TEffectPlaying& p) {
      at_begin.push_back(QueryX11Window(p.window));
    };
    effect->SetCanvas(std::move(c));
  }
  // The form first: its end may still play and note things down.
  ~AnimatedForm() { form.reset(); }
  AnimatedForm(const AnimatedForm&) = delete;
  AnimatedForm& operator=(const AnimatedForm&) = delete;

  std::size_t Playings() const { return log->recordings.size(); }
  const Recording& Last() const { return log->recordings.back(); }
  std::vector<bool> Directions() const {
    std::vector<bool> out;
    for (const Recording& r : log->recordings) out.push_back(r.playing.forward);
    return out;
  }
  X11WindowState Window() const { return QueryX11Window(QtWidget(form.get())->winId()); }
};

// ---- on an X server without a window manager ------------------------------

TEST(AnimatedForm, ShowPlaysForwardOverThePlacedWindowBeforeItIsOnTheScreen) {
  AnimatedForm a;
  QtWidget(a.form.get())->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a.form.get()));
  ASSERT_EQ(a.Playings(), 1u);
  const Recording& r = a.Last();
  EXPECT_TRUE(r.playing.forward);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.playing.window, QtWidget(a.form.get())->winId());
  ASSERT_EQ(a.at_begin.size(), 1u);
  EXPECT_TRUE(a.at_begin[0].exists);
  EXPECT_FALSE(a.at_begin[0].viewable) << "the window was on the screen before the playing";
  // Where the window then is, centred.
  EXPECT_EQ(r.playing.rect, a.Window().frame);
  EXPECT_EQ(r.playing.rect, TAnimationEffect::ScreenRect(QtWidget(a.form.get())));
  const QRect screen = QtWidget(a.form.get())->screen()->geometry();
  const qreal ratio = QtWidget(a.form.get())->devicePixelRatioF();
  EXPECT_NEAR(r.playing.rect.center().x(), screen.center().x() * ratio, 2 * ratio) << "not centred";
}

TEST(AnimatedForm, HidePlaysBackwardAfterTheWindowIsOffTheScreen) {
  AnimatedForm a;
  QtWidget(a.form.get())->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a.form.get()));
  const QRect on_screen = a.Window().frame;
  QtWidget(a.form.get())->hide();
  ASSERT_EQ(a.Playings(), 2u);
  EXPECT_FALSE(a.Last().playing.forward);
  EXPECT_EQ(a.Last().playing.rect, on_screen);
  ASSERT_EQ(a.at_begin.size(), 2u);
  EXPECT_FALSE(a.at_begin[1].viewable) << "the window was still on the screen";
}

TEST(AnimatedForm, PlaysAtEachShowAndHide) {
  AnimatedForm a;
  QtWidget(a.form.get())->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a.form.get()));
  QtWidget(a.form.get())->show();  // shown already: nothing
  QtWidget(a.form.get())->hide();
  QtWidget(a.form.get())->hide();  // hidden already: nothing
  QtWidget(a.form.get())->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a.form.get()));
  QtWidget(a.form.get())->close();  // a form that is not the main one: hidden
  EXPECT_EQ(a.Directions(), (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(a.shown.count, 2);
  EXPECT_EQ(a.closed.count, 2);
}

TEST(AnimatedForm, PlaysWhatAnimateOnShowAndAnimateOnHideAskFor) {
  struct Case {
    bool on_show, on_hide;
    std::vector<bool> directions;
  };
  const Case cases[] = {
      {true, true, {true, false}},
      {true, false, {true}},
      {false, true, {false}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "on show " << c.on_show << ", on hide " << c.on_hide);
    AnimatedForm a;
    a.effect->AnimateOnShow = c.on_show;
    a.effect->AnimateOnHide = c.on_hide;
    QtWidget(a.form.get())->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(a.form.get()));
    QtWidget(a.form.get())->hide();
    EXPECT_EQ(a.Directions(), c.directions);
    EXPECT_EQ(a.shown.count, c.on_show ? 1 : 0);
    EXPECT_EQ(a.closed.count, c.on_hide ? 1 : 0);
  }
}

TEST(AnimatedForm, HandlersRunWhenThePlayingHasEnded) {
  AnimatedForm a;
  std::vector<std::pair<bool, bool>> seen;  // forward, ended
  auto note = [&](TObject*) { seen.push_back({a.Last().playing.forward, a.Last().ended}); };
  a.shown.also = note;
  a.closed.also = note;
  QtWidget(a.form.get())->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a.form.get()));
  QtWidget(a.form.get())->hide();
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));
  ASSERT_EQ(a.shown.senders.size(), 1u);
  EXPECT_EQ(a.shown.senders[0], a.effect);
  ASSERT_EQ(a.closed.senders.size(), 1u);
  EXPECT_EQ(a.closed.senders[0], a.effect);
}

TEST(AnimatedForm, NoHandlerRunsWhenNothingWasPlayed) {
  AnimatedForm a;
  a.canvas->can_draw = false;
  QtWidget(a.form.get())->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a.form.get()));
  QtWidget(a.form.get())->hide();
  EXPECT_EQ(a.Playings(), 0u);
  EXPECT_EQ(a.shown.count, 0);
  EXPECT_EQ(a.closed.count, 0);
}

// A playing that fails is reported as a handler's failure is, in the
// application's error box; the window comes up all the same, the screen is
// let go, the handler of the playing's end does not run, and the next
// playing goes on.
TEST(AnimatedForm, AFailedPlayingIsShownInTheErrorBox) {
  AnimatedForm a;
  bool failed = false;
  a.canvas->after_step = [&](int step) {
    if (step == 2 && !failed) {
      failed = true;
      throw Exception("drawing failed");
    }
  };
  auto seen = AnswerNextBox(5000);
  QtWidget(a.form.get())->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a.form.get()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return seen->shown; }, 5000)) << "no error box";
  EXPECT_EQ(seen->title, "Test title");
  EXPECT_EQ(seen->text, "drawing failed.");
  EXPECT_EQ(seen->icon, QMessageBox::Critical);
  EXPECT_EQ(EventDepth(), 0);
  ASSERT_EQ(a.Playings(), 1u);
  EXPECT_TRUE(a.Last().ended) << "left unended: the screen stays grabbed";
  EXPECT_EQ(a.shown.count, 0);
  QtWidget(a.form.get())->hide();
  EXPECT_EQ(a.Directions(), (std::vector<bool>{true, false}));
  EXPECT_EQ(a.closed.count, 1);
}

TEST(AnimatedForm, GoesWithTheForm) {
  AnimatedForm a;
  EXPECT_EQ(a.effect->Owner(), a.form.get());
  a.form.reset();
  EXPECT_TRUE(a.log->canvas_destroyed) << "the component outlived its form";
}

TEST(AnimatedForm, AFormDestroyedOnTheScreenPlaysItsHideButRunsNoHandler) {
  AnimatedForm a;
  QtWidget(a.form.get())->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a.form.get()));
  a.form.reset();
  EXPECT_TRUE(a.log->canvas_destroyed);
  EXPECT_EQ(a.Directions(), (std::vector<bool>{true, false}));
  EXPECT_EQ(a.closed.count, 0) << "a handler ran on a form half destroyed";
}

TEST(AnimatedForm, DeletedBeforeTheFormItLetsGo) {
  AnimatedForm a;
  QtWidget(a.form.get())->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a.form.get()));
  delete a.effect;
  EXPECT_TRUE(a.log->canvas_destroyed);
  QtWidget(a.form.get())->hide();
  QtWidget(a.form.get())->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a.form.get()));
  a.form.reset();
  EXPECT_EQ(a.Playings(), 1u) << "played after it was deleted";
}

// ---- under a window manager -----------------------------------------------

// The window manager's frame is known once it has told its extents.
bool WaitForFrame(TForm* form) {
  return QTest::qWaitForWindowExposed(form) &&
         QTest::qWaitFor(
             [form] { return QtWidget(form)->frameGeometry() != QtWidget(form)->geometry(); },
             5000);
}

TEST(UnderWindowManager, MinimisingRestoringAndClosingPlayOverTheFrame) {
  AnimatedForm a(true);
  QtWidget(a.form.get())->show();
  ASSERT_TRUE(WaitForFrame(a.form.get()));
  ASSERT_EQ(a.Playings(), 1u);
  QTest::qWait(300);

  // Minimised: played backward once the frame is off the screen.
  const QRect frame = a.Window().frame;
  EXPECT_EQ(TAnimationEffect::ScreenRect(QtWidget(a.form.get())), frame)
      << "not the frame's rectangle";
  QtWidget(a.form.get())->showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.Playings() == 2; }, 5000)) << "no playing";
  EXPECT_FALSE(a.Last().playing.forward);
  EXPECT_EQ(a.Last().playing.rect, frame);
  EXPECT_FALSE(a.at_begin[1].frame_viewable) << "the frame was still on the screen";
  EXPECT_EQ(a.closed.count, 1);

  // Restored: played forward as soon as the program hears of it, which may
  // be before or after the window manager puts the window back up; over
  // where the window comes back.
  QtWidget(a.form.get())->showNormal();
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.Playings() == 3; }, 5000)) << "no playing";
  EXPECT_TRUE(a.Last().playing.forward);
  EXPECT_EQ(a.shown.count, 2);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a.form.get()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return a.Window().frame == a.Last().playing.rect; }, 3000))
      << "played over " << testing::PrintToString(a.Last().playing.rect) << ", the frame is at "
      << testing::PrintToString(a.Window().frame);
  QTest::qWait(300);

  // Closed: the window manager takes the frame down in its own time.
  const QRect closing = a.Window().frame;
  QtWidget(a.form.get())->close();
  ASSERT_EQ(a.Playings(), 4u);
  EXPECT_FALSE(a.Last().playing.forward);
  EXPECT_EQ(a.Last().playing.rect, closing);
  EXPECT_FALSE(a.at_begin[3].frame_viewable) << "the frame was still on the screen";
  EXPECT_EQ(a.closed.count, 2);
  EXPECT_EQ(a.Directions(), (std::vector<bool>{true, false, true, false}));
}

TEST(UnderWindowManager, AFormShownMinimisedPlaysWhenRestored) {
  AnimatedForm a(true);
  QtWidget(a.form.get())->showMinimized();
  QTest::qWait(500);
  EXPECT_EQ(a.Playings(), 0u) << "played for a window that did not come up";
  QtWidget(a.form.get())->showNormal();
  ASSERT_TRUE(QTest::qWaitFor([&] { return a.Playings() == 1; }, 5000)) << "no playing";
  EXPECT_TRUE(a.Last().playing.forward);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(a.form.get()));
  QtWidget(a.form.get())->hide();
  EXPECT_EQ(a.Directions(), (std::vector<bool>{true, false}));
}

// ---- where nothing can be drawn over other windows ------------------------

TEST(NoX11, NothingIsPlayedAndNothingComplains) {
  ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  EXPECT_EQ(CreateScreenCanvas(), nullptr);
  auto form = MakeForm(320, 200);
  auto* effect = new TAnimationEffect(form.get());
  effect->AnimateOnShow = true;
  effect->AnimateOnHide = true;
  EventLog shown, closed;
  effect->OnShowEffect = shown.Handler();
  effect->OnCloseEffect = closed.Handler();
  QtWidget(form.get())->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  EXPECT_TRUE(QtWidget(form.get())->isVisible());
  QtWidget(form.get())->hide();
  EXPECT_EQ(shown.count, 0);
  EXPECT_EQ(closed.count, 0);
  EXPECT_EQ(effect->Canvas(), nullptr);
  EXPECT_FALSE(effect->Play(QRect(0, 0, 100, 100), true));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "an error box";
}

}  // namespace

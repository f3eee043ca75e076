// The playings on the real screen: the figures show up while an effect
// plays, in inverted pixels, and the screen is exactly as before once it
// has ended.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "animation.h"
#include "animation_x11.h"
#include "recording_canvas.h"
#include "x11_probe.h"

namespace {

// Something to draw over: a window of colours and lines.
class Backdrop : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(30, 90, 160));
    g.setColorAt(1, QColor(230, 200, 40));
    p.fillRect(rect(), g);
    p.setPen(QPen(Qt::black, 3));
    for (int x = 0; x < width(); x += 37) p.drawLine(x, 0, width() - x, height());
  }
};

QImage ScreenShot() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
      QImage::Format_RGB32);
}

// Every pixel where `shot` differs from `before` is the inverse of it.
bool OnlyInverted(const QImage& before, const QImage& shot, int* changed) {
  *changed = 0;
  for (int y = 0; y < before.height(); ++y) {
    const auto* a = reinterpret_cast<const quint32*>(before.constScanLine(y));
    const auto* b = reinterpret_cast<const quint32*>(shot.constScanLine(y));
    for (int x = 0; x < before.width(); ++x) {
      if (a[x] == b[x]) continue;
      ++*changed;
      if (((a[x] ^ b[x]) & 0xFFFFFF) != 0xFFFFFF) return false;
    }
  }
  return true;
}

// The window the playings are for: half over the backdrop, half over the
// bare root window.
const QRect kBackdrop(100, 100, 600, 400);
const QRect kWindow(420, 300, 500, 340);

class OnTheScreen : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    backdrop = new Backdrop;
    backdrop->setWindowFlag(Qt::FramelessWindowHint);
    backdrop->setGeometry(kBackdrop);
    backdrop->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(backdrop));
    QTest::qWait(300);
  }
  static void TearDownTestSuite() {
    delete backdrop;
    backdrop = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTest::qWait(50);  // anything still to paint, painted
  }

  // A component drawing on the screen, through a recorder that takes a
  // screenshot after each step.
  std::unique_ptr<TAnimationEffect> ScreenEffect(TEffectType type) {
    auto effect = std::make_unique<TAnimationEffect>(nullptr);
    effect->EffectType = type;
    effect->Steps = 50;
    effect->Frames = 6;
    effect->Delay = 500;
    effect->FireworkBlasts = 10;
    auto screen = CreateScreenCanvas();
    if (!screen) return nullptr;
    auto canvas = std::make_unique<RecordingCanvas>(log, std::move(screen));
    recorder = canvas.get();
    effect->SetCanvas(std::move(canvas));
    return effect;
  }

  static Backdrop* backdrop;
  std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
  RecordingCanvas* recorder = nullptr;
};
Backdrop* OnTheScreen::backdrop = nullptr;

TEST_F(OnTheScreen, ThereIsACanvasOnX11) { EXPECT_NE(CreateScreenCanvas(), nullptr); }

struct EffectName {
  TEffectType effect;
  const char* name;
};
const EffectName kEffects[] = {{etSpin, "Spin"},
                               {etVortex, "Vortex"},
                               {etScatterGather, "ScatterGather"},
                               {etSpike, "Spike"},
                               {etFireworks, "Fireworks"}};

class EachEffectOnTheScreen : public OnTheScreen,
                              public testing::WithParamInterface<std::tuple<EffectName, bool>> {};

TEST_P(EachEffectOnTheScreen, InvertsWhileItPlaysAndLeavesTheScreenAsItWas) {
  const auto [effect_name, forward] = GetParam();
  auto effect = ScreenEffect(effect_name.effect);
  ASSERT_TRUE(effect);
  std::vector<QImage> shots;
  recorder->after_step = [&shots](int) { shots.push_back(ScreenShot()); };

  const QImage before = ScreenShot();
  ASSERT_TRUE(effect->Play(kWindow, forward));
  const QImage after = ScreenShot();

  EXPECT_TRUE(after == before) << "the screen is not as it was";
  ASSERT_EQ(shots.size(), 56u);
  for (std::size_t i = 0; i + 1 < shots.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "after step " << i);
    int changed = 0;
    EXPECT_TRUE(OnlyInverted(before, shots[i], &changed)) << "a pixel changed but not inverted";
    EXPECT_GT(changed, 0) << "nothing on the screen";
  }
  EXPECT_TRUE(shots.back() == before) << "the last step left something";
}

INSTANTIATE_TEST_SUITE_P(Effects, EachEffectOnTheScreen,
                         testing::Combine(testing::ValuesIn(kEffects), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<EffectName, bool>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "Forward" : "Backward");
                         });

// Another program painting the screen while an effect plays: it has to wait
// for the playing to end, so the erasing finds what the drawing left.
TEST_F(OnTheScreen, PaintingByAnotherProgramWaitsForThePlayingToEnd) {
  auto effect = ScreenEffect(etSpin);
  ASSERT_TRUE(effect);
  OtherPainter painter;
  ASSERT_TRUE(painter.Connected());
  constexpr unsigned kColour = 0x3366CC;
  // Over the middle of the figures' last steps.
  const QRect fill = kWindow.adjusted(-20, -20, -200, -100);
  std::vector<QImage> shots;
  recorder->after_step = [&](int step) {
    if (step == 20) painter.Fill(fill, kColour);
    if (step == 40) shots.push_back(ScreenShot());
  };
  const QImage before = ScreenShot();
  ASSERT_TRUE(effect->Play(kWindow, true));
  painter.Wait();
  QTest::qWait(50);
  QImage expected = before;
  QPainter(&expected).fillRect(fill, QColor(QRgb(kColour)));
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(shots[0].pixel(fill.topLeft() + QPoint(5, 5)) & 0xFFFFFF, kColour)
      << "painted while the effect played";
  EXPECT_TRUE(ScreenShot() == expected) << "the effect left a trace on the other program's paint";
}

}  // namespace

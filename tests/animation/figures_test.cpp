// The playings, written down in place of the screen: the steps, the figures
// of each effect, the order backward, the choice of etRandom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "animation.h"
#include "recording_canvas.h"

using namespace std::chrono_literals;

namespace {

// The window the playings are made for, and its centre.
const QRect kWindow(200, 150, 400, 300);
// QRect's right edge is left + width - 1, so the centre is (200 + 599) / 2 = 399.5 across and (150
// + 449) / 2 = 299.5 down.
const QPointF kCentre(399.5, 299.5);

double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }
// Adds the edges and halves them in floating point, since QRect::center() would give whole pixels
// and lose the half.
QPointF CentreOf(const QRect& r) { return QPointF(r.left() + r.right(), r.top() + r.bottom()) / 2; }

// A component of no form that writes its playings down.
struct Recorded {
  // Shared with the canvas, so that what was written down can still be read after the canvas is
  // destroyed.
  std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
  // Not owned: the effect holds the canvas, and this pointer is good only until the effect goes or
  // SetCanvas replaces it.
  RecordingCanvas* canvas = nullptr;
  std::unique_ptr<TAnimationEffect> effect = std::make_unique<TAnimationEffect>(nullptr);

  explicit Recorded(TEffectType type) {
    auto c = std::make_unique<RecordingCanvas>(log);
    canvas = c.get();
    effect->SetCanvas(std::move(c));
    // The settings of the program's window.
    effect->EffectType = type;
    effect->Steps = 50;
    effect->Frames = 6;
    effect->Delay = 500;
    effect->FireworkBlasts = 10;
  }
  // back() on an empty list is undefined, so a playing has to have been recorded first.
  const Recording& Last() const { return log->recordings.back(); }
};

// `figures` figures drawn one a step, each erased `frames` steps after it
// was drawn, at most `frames` of them on the screen together, nothing left
// at the end; every step waits `pause`.
void ExpectSteps(const Recording& r, int figures, int frames, std::chrono::microseconds pause) {
  EXPECT_TRUE(r.ended);
  // With 50 figures and 6 frames there are 56 steps: 0 to 49 draw and 6 to 55 erase. A wrong count
  // returns from this helper alone; the calling test goes on.
  ASSERT_EQ(r.steps.size(), std::size_t(figures + frames));
  std::vector<TFigure> on_screen;
  for (int s = 0; s < int(r.steps.size()); ++s) {
    SCOPED_TRACE(testing::Message() << "step " << s);
    const RecordedStep& step = r.steps[s];
    EXPECT_EQ(step.pause, pause);
    EXPECT_EQ(step.drawn.size(), s < figures ? 1u : 0u);
    EXPECT_EQ(step.erased.size(), s >= frames ? 1u : 0u);
    // The size checks above do not stop the loop, so both sizes are tested again before element 0
    // is read.
    if (s >= frames && step.erased.size() == 1 && r.steps[s - frames].drawn.size() == 1) {
      EXPECT_EQ(step.erased[0], r.steps[s - frames].drawn[0])
          << "not the figure drawn " << frames << " steps before";
    }
    // Erasures are taken before drawings: at step 6 of a playing with 6 frames the first figure
    // leaves before the seventh arrives, so the count stays at six.
    for (const TFigure& f : step.erased) {
      const auto it = std::find(on_screen.begin(), on_screen.end(), f);
      if (it == on_screen.end()) {
        ADD_FAILURE() << "erases a figure that is not on the screen";
      } else {
        on_screen.erase(it);
      }
    }
    for (const TFigure& f : step.drawn) {
      EXPECT_FALSE(f.empty()) << "an empty figure";
      on_screen.push_back(f);
    }
    EXPECT_LE(on_screen.size(), std::size_t(frames));
    // The screen is full from step frames - 1 until the last drawing, steps 5 to 49 in the usual
    // settings. With 3 figures and 6 frames the range is empty and nothing is asked.
    if (s >= frames - 1 && s < figures) {
      EXPECT_EQ(on_screen.size(), std::size_t(frames));
    }
  }
  EXPECT_TRUE(on_screen.empty()) << on_screen.size() << " figures left on the screen";
}

std::vector<TFigure> Translated(std::vector<TFigure> figures, QPoint by) {
  for (TFigure& f : figures)
    for (TOutline& o : f) {
      o.rect.translate(by);
      o.polygon.translate(by);
    }
  return figures;
}

QRect UnionBounds(const std::vector<TFigure>& figures) {
  QRect r;
  // Uniting with a null rectangle yields the other one, so the default-constructed r adds no stray
  // origin to the bounds.
  for (const TFigure& f : figures) r |= FigureBounds(f);
  return r;
}

// ---- what sets each effect apart ------------------------------------------

void SpinShape(const std::vector<TFigure>& figures) {
  double last_reach = 0;
  bool turned = false;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "figure " << i);
    ASSERT_EQ(figures[i].size(), 1u);
    const TOutline& o = figures[i][0];
    EXPECT_LE(Distance(CentreOf(FigureBounds(figures[i])), kCentre), 1.0) << "not about the centre";
    const QPoint corner = o.polygon.isEmpty() ? o.rect.topLeft() : o.polygon[0];
    const double reach = Distance(corner, kCentre);
    EXPECT_GE(reach, last_reach - 1) << "shrinks";
    last_reach = reach;
    // In an upright rectangle corners 0 and 3 share the left edge, and 0 and 1 the top edge; both
    // pairs must differ to count as a turn. One such figure is enough, as upright ones are allowed
    // too.
    if (o.polygon.size() == 4 && o.polygon[0].x() != o.polygon[3].x() &&
        o.polygon[0].y() != o.polygon[1].y())
      turned = true;
  }
  EXPECT_TRUE(turned) << "never turned";
}

void VortexShape(const std::vector<TFigure>& figures) {
  // Larger than any distance here, so the first figure passes the comparison below.
  double last_distance = 1e9;
  int last_width = 0;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "figure " << i);
    ASSERT_EQ(figures[i].size(), 1u);
    ASSERT_TRUE(figures[i][0].polygon.isEmpty()) << "a rectangle";
    const QRect r = figures[i][0].rect;
    const double distance = Distance(CentreOf(r), kCentre);
    // The first figure has to be at least 200 pixels from the centre, half the window's width.
    if (i == 0) {
      EXPECT_GE(distance, kWindow.width() / 2.0) << "starts near the window";
    }
    // The distance may waver by a pixel of rounding, but the width may not drop at all; equal
    // widths pass.
    EXPECT_LE(distance, last_distance + 1) << "moves away from the centre";
    EXPECT_GE(r.width(), last_width) << "shrinks";
    last_distance = distance;
    last_width = r.width();
  }
}

void ScatterGatherShape(const std::vector<TFigure>& figures) {
  for (const TFigure& f : figures) {
    ASSERT_EQ(f.size(), 12u) << "four tiles across, three down";
  }
  // The last figure is the window cut into tiles, which nothing covers
  // twice.
  const TFigure& last = figures.back();
  // Tiles that lie inside the window, do not overlap and add up to 400 * 300 = 120000 pixels must
  // cover it exactly.
  long area = 0;
  for (std::size_t a = 0; a < last.size(); ++a) {
    EXPECT_TRUE(kWindow.contains(last[a].rect)) << "tile " << a << " sticks out";
    area += long(last[a].rect.width()) * last[a].rect.height();
    for (std::size_t b = a + 1; b < last.size(); ++b) {
      EXPECT_FALSE(last[a].rect.intersects(last[b].rect)) << "tiles " << a << " and " << b;
    }
  }
  EXPECT_EQ(area, long(kWindow.width()) * kWindow.height()) << "the tiles do not make the window";
  // At first the tiles are smaller and farther out.
  const TFigure& first = figures.front();
  // Compares by index, which takes each tile to keep its place in the list from the first figure
  // to the last.
  for (std::size_t t = 0; t < first.size(); ++t) {
    SCOPED_TRACE(testing::Message() << "tile " << t);
    EXPECT_LT(first[t].rect.width(), last[t].rect.width());
    EXPECT_GT(Distance(CentreOf(first[t].rect), kCentre),
              Distance(CentreOf(last[t].rect), kCentre));
  }
}

void SpikeShape(const std::vector<TFigure>& figures) {
  double last_reach = 0;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "figure " << i);
    const bool last = i + 1 == figures.size();
    // Eight spikes in each figure; the last one has the window's outline as a ninth entry, told
    // apart below by its empty polygon.
    ASSERT_EQ(figures[i].size(), last ? 9u : 8u);
    double reach = 0;
    for (const TOutline& o : figures[i]) {
      if (o.polygon.isEmpty()) {
        EXPECT_EQ(o.rect, kWindow) << "only the window's outline is a rectangle";
        continue;
      }
      ASSERT_EQ(o.polygon.size(), 3) << "a triangle";
      // Points 0 and 2 are the base and point 1 the tip. The sum becomes a QPointF before it is
      // halved, so an odd sum keeps its half pixel.
      const QPointF base = QPointF(o.polygon[0] + o.polygon[2]) / 2;
      EXPECT_LE(Distance(base, kCentre), 1.5) << "the spike does not start at the centre";
      reach = std::max(reach, Distance(o.polygon[1], kCentre));
    }
    EXPECT_GE(reach, last_reach - 1) << "the spikes get shorter";
    last_reach = reach;
  }
  // The last spikes reach the window's corners.
  std::set<std::pair<int, int>> tips;
  // A set makes the order of the spikes irrelevant. The corners must be met to the pixel,
  // bottomRight() being (599, 449); where the remaining tips end is left open.
  for (const TOutline& o : figures.back())
    if (!o.polygon.isEmpty()) tips.insert({o.polygon[1].x(), o.polygon[1].y()});
  for (const QPoint c :
       {kWindow.topLeft(), kWindow.topRight(), kWindow.bottomLeft(), kWindow.bottomRight()}) {
    EXPECT_TRUE(tips.count({c.x(), c.y()})) << "no spike to " << c.x() << "," << c.y();
  }
}

void FireworksShape(const std::vector<TFigure>& figures) {
  // Per burst: the steps it shows in, where its sparks are centred, how far
  // they are spread.
  struct Burst {
    std::vector<int> steps;
    std::vector<QPointF> centres;
    std::vector<double> spreads;
  };
  // Gathered over all the figures first, because a burst's life and growth can be judged only
  // across steps.
  std::map<int, Burst> bursts;
  int last_outline = 0;
  for (int i = 0; i < int(figures.size()); ++i) {
    SCOPED_TRACE(testing::Message() << "figure " << i);
    std::map<int, std::vector<QPointF>> sparks;
    int outlines = 0;
    for (const TOutline& o : figures[i]) {
      // A negative blast number marks the window's outline; the other numbers group the sparks by
      // burst.
      if (o.blast < 0) {
        ++outlines;
        EXPECT_LE(Distance(CentreOf(o.rect), kCentre), 1.0);
        EXPECT_GE(o.rect.width(), last_outline) << "the window's outline shrinks";
        last_outline = o.rect.width();
      } else {
        sparks[o.blast].push_back(
            CentreOf(o.polygon.isEmpty() ? o.rect : o.polygon.boundingRect()));
      }
    }
    EXPECT_EQ(outlines, 1) << "one outline of the window a step";
    for (const auto& [blast, points] : sparks) {
      EXPECT_EQ(points.size(), 8u) << "sparks of burst " << blast;
      // The mean of the sparks stands for the burst's place, and the distance of the farthest
      // spark from it for the spread.
      QPointF centre;
      for (QPointF p : points) centre += p;
      centre /= double(points.size());
      double spread = 0;
      for (QPointF p : points) spread = std::max(spread, Distance(p, centre));
      Burst& b = bursts[blast];
      b.steps.push_back(i);
      b.centres.push_back(centre);
      b.spreads.push_back(spread);
    }
  }
  ASSERT_EQ(bursts.size(), 10u) << "bursts";
  // Ten distinct whole numbers with 0 the lowest and 9 the highest can only be 0 to 9.
  EXPECT_EQ(bursts.begin()->first, 0);
  EXPECT_EQ(bursts.rbegin()->first, 9);
  std::set<std::pair<int, int>> places;
  for (const auto& [blast, b] : bursts) {
    SCOPED_TRACE(testing::Message() << "burst " << blast);
    EXPECT_GE(b.steps.size(), 2u);
    // Steps 4, 5 and 6 give 6 - 4 + 1 = 3, which matches their count; 4 and 6 alone give 3 against
    // a count of 2.
    EXPECT_EQ(b.steps.back() - b.steps.front() + 1, int(b.steps.size())) << "not in a row";
    // Sparks in the final figure could stretch its bounds past the window, where the playing has
    // to end.
    EXPECT_LT(b.steps.back(), int(figures.size()) - 1) << "still going at the last step";
    EXPECT_TRUE(QRectF(kWindow).contains(b.centres.front())) << "bursts outside the window";
    // Whole pixels make the set treat bursts centred on the same pixel as one place.
    places.insert({qRound(b.centres.front().x()), qRound(b.centres.front().y())});
    for (std::size_t k = 1; k < b.steps.size(); ++k) {
      EXPECT_LE(Distance(b.centres[k], b.centres[0]), 2.0) << "the sparks drift";
      EXPECT_GT(b.spreads[k], b.spreads[k - 1]) << "the sparks do not fly out";
    }
  }
  EXPECT_EQ(places.size(), 10u) << "bursts in the same place";
}

// Ties an effect to the check of its own look; the name labels the tests and their failure
// messages.
struct EffectCase {
  TEffectType effect;
  const char* name;
  void (*shape)(const std::vector<TFigure>&);
};

// Feeds the parameterised tests as well as the loops further down. The random test expects a fifth
// of the playings for each entry, so that share has to follow the number of entries.
const EffectCase kEffects[] = {
    {etSpin, "Spin", SpinShape},
    {etVortex, "Vortex", VortexShape},
    {etScatterGather, "ScatterGather", ScatterGatherShape},
    {etSpike, "Spike", SpikeShape},
    {etFireworks, "Fireworks", FireworksShape},
};

class EachEffect : public testing::TestWithParam<EffectCase> {};

TEST_P(EachEffect, ShowPlaysFiftyStepsOfSixFramesEndingAtTheWindow) {
  Recorded r(GetParam().effect);
  ASSERT_TRUE(r.effect->Play(kWindow, true));
  ASSERT_EQ(r.log->recordings.size(), 1u);
  const Recording& rec = r.Last();
  EXPECT_EQ(rec.playing.effect, GetParam().effect);
  EXPECT_TRUE(rec.playing.forward);
  EXPECT_EQ(rec.playing.rect, kWindow);
  EXPECT_EQ(r.effect->LastEffect(), GetParam().effect);
  ExpectSteps(rec, 50, 6, 10ms);
  const std::vector<TFigure> drawn = DrawnFigures(rec);
  // A fatal failure inside ExpectSteps does not end this test, so the count is asserted here
  // before back() and the shape check rely on it.
  ASSERT_EQ(drawn.size(), 50u);
  EXPECT_EQ(FigureBounds(drawn.back()), kWindow) << "does not end at the window";
  GetParam().shape(drawn);
}

TEST_P(EachEffect, HidePlaysTheSameStepsBackward) {
  Recorded r(GetParam().effect);
  ASSERT_TRUE(r.effect->Play(kWindow, true));
  ASSERT_TRUE(r.effect->Play(kWindow, false));
  ASSERT_EQ(r.log->recordings.size(), 2u);
  const Recording& back = r.log->recordings[1];
  EXPECT_FALSE(back.playing.forward);
  EXPECT_EQ(back.playing.effect, GetParam().effect);
  ExpectSteps(back, 50, 6, 10ms);
  // Both playings come from one component, so the first recording serves as the reference for the
  // second, figure by figure.
  std::vector<TFigure> forward = DrawnFigures(r.log->recordings[0]);
  std::reverse(forward.begin(), forward.end());
  EXPECT_TRUE(DrawnFigures(back) == forward) << "not the show's figures in reverse";
  EXPECT_EQ(FigureBounds(DrawnFigures(back).front()), kWindow) << "does not start at the window";
}

TEST_P(EachEffect, FiguresAreMadeFromTheWindowsRectangle) {
  const TEffectType effect = GetParam().effect;
  // Calls the figure maker directly, with no component or canvas; 50 is the number of steps and 10
  // that of the fireworks' bursts.
  const std::vector<TFigure> here = MakeEffectFigures(effect, kWindow, 50, 10);
  ASSERT_EQ(here.size(), 50u);
  // Moved with the window.
  const QPoint by(-137, 61);
  // Equality is exact: the shift is in whole pixels, so it must not change how any point is
  // rounded.
  EXPECT_TRUE(MakeEffectFigures(effect, kWindow.translated(by), 50, 10) == Translated(here, by))
      << "the figures do not move with the window";
  // Grown with it: a window twice the size about the same centre spreads
  // its figures twice as far.
  const QRect twice(kWindow.left() - kWindow.width() / 2, kWindow.top() - kWindow.height() / 2,
                    kWindow.width() * 2, kWindow.height() * 2);
  const std::vector<TFigure> big = MakeEffectFigures(effect, twice, 50, 10);
  EXPECT_EQ(FigureBounds(big.back()), twice);
  // The union takes in figures that reach beyond the window, such as the start of the vortex,
  // which the last figure alone would not show.
  const QRect small_all = UnionBounds(here), big_all = UnionBounds(big);
  EXPECT_NEAR(double(big_all.width()) / small_all.width(), 2.0, 0.05);
  EXPECT_NEAR(double(big_all.height()) / small_all.height(), 2.0, 0.05);
  // Doubling about c sends a centre s to c + 2(s - c) = 2s - c: with c = 399.5, an s of 402 has to
  // land near 404.5.
  EXPECT_LE(Distance(CentreOf(big_all), CentreOf(small_all) * 2 - kCentre), 3.0)
      << "spread unevenly about the centre";
}

INSTANTIATE_TEST_SUITE_P(Effects, EachEffect, testing::ValuesIn(kEffects),
                         [](const testing::TestParamInfo<EffectCase>& info) {
                           // GoogleTest appends this to the test's name, so it must be unique and
                           // made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

// ---- the steps for other settings ------------------------------------------

TEST(PlayingSteps, FollowTheSettings) {
  struct Case {
    const char* what;
    int steps, frames, delay;
    QRect rect;
    bool plays;
    // The frames really played with, 1 where 0 is asked for. In the cases that do not play,
    // neither this nor pause is looked at.
    int frames_used;
    std::chrono::microseconds pause;
  };
  // The expected pause is 20 microseconds per unit of Delay, whatever Steps is: 500 gives 10 ms,
  // 100 gives 2 ms even with 3 steps, and 1 gives 20 us.
  const Case cases[] = {
      {"the program's settings", 50, 6, 500, kWindow, true, 6, 10ms},
      {"one step, one frame", 1, 1, 0, kWindow, true, 1, 0us},
      {"more frames than steps", 3, 6, 100, kWindow, true, 6, 2ms},
      {"no frames count as one", 10, 0, 1, kWindow, true, 1, 20us},
      {"a negative delay does not wait", 4, 2, -5, kWindow, true, 2, 0us},
      {"a one-pixel window", 5, 2, 0, QRect(10, 10, 1, 1), true, 2, 0us},
      {"no steps", 0, 6, 500, kWindow, false, 0, 0us},
      {"negative steps", -3, 6, 500, kWindow, false, 0, 0us},
      {"an empty window", 50, 6, 500, QRect(10, 10, 0, 40), false, 0, 0us},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const EffectCase& e : kEffects) {
      SCOPED_TRACE(e.name);
      Recorded r(e.effect);
      r.effect->Steps = c.steps;
      r.effect->Frames = c.frames;
      r.effect->Delay = c.delay;
      EXPECT_EQ(r.effect->Play(c.rect, true), c.plays);
      if (!c.plays) {
        EXPECT_TRUE(r.log->recordings.empty()) << "the canvas was used";
        continue;
      }
      ASSERT_EQ(r.log->recordings.size(), 1u);
      ExpectSteps(r.Last(), c.steps, c.frames_used, c.pause);
      // Asks only for containment, a looser rule than the equality demanded at the program's
      // settings.
      EXPECT_TRUE(FigureBounds(DrawnFigures(r.Last()).back()).contains(c.rect))
          << "the last figure does not take in the window";
    }
  }
}

// ---- the canvas -----------------------------------------------------------

// Throws from the drawing of a chosen step.
class ThrowingCanvas : public TEffectCanvas {
 public:
  // Counted from 0 within a playing: 3 fails in the fourth step, and -1 matches no step, which
  // turns the failure off.
  int throw_at_step = 3;
  int steps = 0, begins = 0, ends = 0;
  bool Begin(const TEffectPlaying&) override {
    ++begins;
    // Starts over with each playing so that throw_at_step keeps its meaning, while begins and ends
    // add up across playings.
    steps = 0;
    return true;
  }
  void Draw(const TFigure&) override {
    if (steps == throw_at_step) throw std::runtime_error("drawing failed");
  }
  void Erase(const TFigure&) override {}
  void EndStep(std::chrono::microseconds) override { ++steps; }
  void End() override { ++ends; }
};

TEST(PlayingCanvas, IsEndedWhenDrawingThrowsAndTheNextPlayingGoesOn) {
  TAnimationEffect effect(nullptr);
  effect.EffectType = etSpike;
  effect.Delay = 0;
  auto owned = std::make_unique<ThrowingCanvas>();
  // Taken before the move, which empties owned; the counters are read through it while the effect
  // keeps the canvas alive.
  ThrowingCanvas* canvas = owned.get();
  effect.SetCanvas(std::move(owned));
  EXPECT_THROW(effect.Play(kWindow, true), std::runtime_error);
  EXPECT_EQ(canvas->begins, 1);
  EXPECT_EQ(canvas->ends, 1) << "left unended: the screen stays grabbed";
  canvas->throw_at_step = -1;
  // Uses the same component again, so that any state left behind by the exception would show here.
  EXPECT_TRUE(effect.Play(kWindow, false)) << "still taken for playing";
  EXPECT_EQ(canvas->ends, 2);
}

TEST(PlayingCanvas, ThatCannotDrawPlaysNothing) {
  Recorded r(etSpin);
  r.canvas->can_draw = false;
  EXPECT_FALSE(r.effect->Play(kWindow, true));
  EXPECT_TRUE(r.log->recordings.empty());
  // Would be etSpin had the refused playing been counted.
  EXPECT_EQ(r.effect->LastEffect(), etRandom);
  r.effect->SetCanvas(nullptr);
  EXPECT_TRUE(r.log->canvas_destroyed);
  EXPECT_FALSE(r.effect->Play(kWindow, true)) << "played with no canvas";
}

TEST(PlayingCanvas, GoesWithTheComponent) {
  Recorded r(etSpin);
  r.effect.reset();
  EXPECT_TRUE(r.log->canvas_destroyed);
}

// ---- the choice of etRandom -----------------------------------------------

TEST(RandomEffect, PicksEachOfTheFiveAlike) {
  Recorded r(etRandom);
  // A fixed seed repeats the same picks in each run; one step and no delay keep 2000 playings
  // quick.
  r.effect->Randomize(20040607);
  r.effect->Steps = 1;
  r.effect->Delay = 0;
  constexpr int kPlayings = 2000;
  std::map<TEffectType, int> counts;
  for (int i = 0; i < kPlayings; ++i) {
    ASSERT_TRUE(r.effect->Play(kWindow, i % 2 == 0));
    const TEffectType played = r.Last().playing.effect;
    EXPECT_EQ(r.effect->LastEffect(), played);
    ++counts[played];
  }
  // count() looks without inserting. The operator[] below adds a zero for an effect that never
  // came up, which then misses the expected 400.
  EXPECT_EQ(counts.count(etRandom), 0u) << "played etRandom itself";
  for (const EffectCase& e : kEffects) {
    // 400 expected, standard deviation about 18: 100 either side is safe
    // for any seed.
    EXPECT_NEAR(counts[e.effect], kPlayings / 5, 100) << e.name;
  }
}

TEST(RandomEffect, AFixedEffectIsAlwaysThatOne) {
  for (const EffectCase& e : kEffects) {
    Recorded r(e.effect);
    r.effect->Steps = 1;
    r.effect->Delay = 0;
    // Repeated because a random pick could match the fixed effect once by chance.
    for (int i = 0; i < 20; ++i) {
      ASSERT_TRUE(r.effect->Play(kWindow, true));
      EXPECT_EQ(r.Last().playing.effect, e.effect) << e.name;
    }
  }
}

TEST(RandomEffect, TheSameSeedPicksTheSameEffects) {
  std::vector<TEffectType> picks[2];
  // A new component for each list, so the second starts from the seed alone and not from where the
  // first stopped.
  for (auto& list : picks) {
    Recorded r(etRandom);
    r.effect->Randomize(7);
    r.effect->Steps = 1;
    r.effect->Delay = 0;
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(r.effect->Play(kWindow, true));
      list.push_back(r.Last().playing.effect);
    }
  }
  EXPECT_EQ(picks[0], picks[1]);
}

}  // namespace

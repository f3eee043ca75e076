// The planes coming together, as tables: at 0 the main view's model
// projection, at 90 the flat layout, the turned projections keeping their
// distance from the axes they turn about, no jump from one degree to the
// next; the fold's control; the SVG of a fold.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "epure.h"
#include "epure_fold.h"
#include "epure_svg.h"

namespace {

using epure::FoldControl;
using epure::FoldDrawing;
using epure::Item;
using epure::Pt;

// Checks the fold drawing against independent sources of truth: a hand-built matrix product at 0
// degrees, the flat layout at 90, and the fold's own model and projection in between. The geometry
// tests run the same table of views through At() and look items up by name with Get(), so item
// names are part of what is tested. The control is tested apart from any drawing, as one sequence
// of steps on a single object. The SVG test reads coordinates and names back out of the text and
// compares them with the drawing it was made from.
constexpr double kPi = 3.14159265358979323846;
// An absolute tolerance, used for sheet coordinates and for model units alike.
constexpr double kTol = 1e-6;

// One row of input: the point, the turn of the main view in degrees, and the size of the sheet.
struct View {
  float x, y, z;
  double rot_x, rot_y;
  double width, height;
};

// The rows are chosen for their edges: no turn at all, turns just short of a full circle and
// negative ones, a wide and a tall sheet, negative coordinates, and the point at the origin, where
// all the projections coincide. A new row is picked up by every test that loops over this table.
const std::vector<View>& Views() {
  static const std::vector<View> views = {
      {20, 40, 60, 30, 20, 420, 460},   {20, 40, 60, 0, 0, 480, 519},
      {100, 100, 100, 90, 0, 480, 480}, {0, -25, 70, 200, -170, 1920, 1080},
      {35, 80, 10, 359, 359, 300, 700}, {-30, 40, -50, 145, 250, 420, 460},
      {0, 0, 0, 10, 300, 200, 240},
  };
  return views;
}

// Made for SCOPED_TRACE: the views are looped over inside one test, so without it a failure would
// not tell which view it came from.
std::string Name(const View& v) {
  return "(" + epure::Number(v.x) + "; " + epure::Number(v.y) + "; " + epure::Number(v.z) +
         ") at " + epure::Number(static_cast<float>(v.rot_x)) + "/" +
         epure::Number(static_cast<float>(v.rot_y)) + " on " + epure::Number(v.width) + "x" +
         epure::Number(v.height);
}

// Keeps the argument order in one place: the fold goes between the turn and the sheet size, and
// all of these are plain numbers the compiler would not tell apart if swapped.
FoldDrawing At(const View& v, double fold) {
  return epure::Fold(v.x, v.y, v.z, v.rot_x, v.rot_y, fold, v.width, v.height);
}

// Throws rather than asserts, because the ASSERT macros of gtest cannot be used in a function that
// returns a value. The exception fails the running test with the missing name in its message.
const Item& Get(const FoldDrawing& d, const std::string& name) {
  const Item* item = d.Find(name);
  if (!item) throw std::runtime_error("no item " + name);
  return *item;
}

void ExpectAt(const Pt& got, const Pt& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, kTol) << what;
  EXPECT_NEAR(got.y, want.y, kTol) << what;
}

// The main view's model turn as OpenGL composes it: rotX about x, rotY
// about y, 180° about z, 90° about x, applied to the point in that order
// from the right; (right, up) on the screen.
Pt ModelProjection(double x, double y, double z, double rot_x, double rot_y) {
  using M = std::array<std::array<double, 3>, 3>;
  const auto rx = [](double deg) {
    const double a = deg * kPi / 180;
    return M{{{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}}};
  };
  const auto ry = [](double deg) {
    const double a = deg * kPi / 180;
    return M{{{std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)}}};
  };
  const auto rz = [](double deg) {
    const double a = deg * kPi / 180;
    return M{{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
  };
  // Matrix times column vector; the sum needs `out` to start from zeros.
  const auto apply = [](const M& m, std::array<double, 3> p) {
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) out[i] += m[i][j] * p[j];
    return out;
  };
  std::array<double, 3> p{x, y, z};
  // The list runs from the first turn applied to the last. With no turn of the view, (20, 40, 60)
  // becomes (20, -60, 40) after rx(90) and (-20, 60, 40) after rz(180), so x points left and z up,
  // as on the flat layout.
  for (const M& m : {rx(90), rz(180), ry(rot_y), rx(rot_x)}) p = apply(m, p);
  // The third coordinate is depth and is dropped: the projection is parallel, with no division by
  // it.
  return {p[0], p[1]};
}

TEST(EpureFold, AtZeroTheCirclesAreTheMainViewsModelProjection) {
  for (const View& v : Views()) {
    SCOPED_TRACE(Name(v));
    const FoldDrawing d = At(v, 0);
    // The comparisons below divide by the scale, so the test stops here if it is not positive.
    ASSERT_GT(d.scale, 0.0);
    const struct {
      const char* name;
      double x, y, z;
    } points[] = {
        {"a", v.x, v.y, v.z}, {"a1", v.x, v.y, 0}, {"a2", v.x, 0, v.z}, {"a3", 0, v.y, v.z}};
    // The spatial point and its feet on the three coordinate planes, each foot having one
    // coordinate set to zero.
    for (const auto& p : points) {
      const Pt want = ModelProjection(p.x, p.y, p.z, v.rot_x, v.rot_y);
      const Pt got = Get(d, p.name).points[0];
      // One scale for all, across and up.
      EXPECT_NEAR((got.x - d.origin.x) / d.scale, want.x, kTol) << p.name;
      // The sheet's y grows downwards and the model's upwards, hence the reversed subtraction.
      EXPECT_NEAR((d.origin.y - got.y) / d.scale, want.y, kTol) << p.name;
    }
    EXPECT_DOUBLE_EQ(Get(d, "a").opacity, 1.0);
  }
}

TEST(EpureFold, AtNinetyItIsTheFlatLayoutWithTheNames) {
  for (const View& v : Views()) {
    SCOPED_TRACE(Name(v));
    const FoldDrawing d = At(v, 90);
    const epure::Drawing flat = epure::Layout(v.x, v.y, v.z, v.width, v.height);
    EXPECT_DOUBLE_EQ(d.scale, flat.scale);
    ExpectAt(d.origin, flat.origin, "O");
    // Pairs each fold item with its segment of the flat layout. The ends are compared in order, so
    // a line drawn from its other end would fail too.
    const std::map<std::string, const epure::Segment*> lines = {
        {"axisX", &flat.axisX},       {"axisZ", &flat.axisZ},       {"axisY1", &flat.axisYDown},
        {"axisY3", &flat.axisYRight}, {"k0", &flat.constantLine},   {"a1a2", &flat.a1a2},
        {"a2a3", &flat.a2a3},         {"a1ToBend", &flat.a1ToBend}, {"bendToA3", &flat.bendToA3}};
    for (const auto& [name, segment] : lines) {
      const Item& line = Get(d, name);
      ASSERT_EQ(line.points.size(), 2u) << name;
      ExpectAt(line.points[0], segment->a, name + " from");
      ExpectAt(line.points[1], segment->b, name + " to");
      EXPECT_DOUBLE_EQ(line.opacity, 1.0) << name;
    }
    for (const auto& [name, at] :
         std::map<std::string, Pt>{{"a1", flat.a1}, {"a2", flat.a2}, {"a3", flat.a3}}) {
      ExpectAt(Get(d, name).points[0], at, name);
      EXPECT_DOUBLE_EQ(Get(d, name).radius, flat.pointRadius);
    }
    // Today's labels at their places, the axis y now y₁ and y₃.
    const char* labels[] = {"nameX", "nameY1", "nameZ",  "nameY3",
                            "nameO", "nameA1", "nameA2", "nameA3"};
    // `labels` has to follow the order of flat.labels, since the two are matched by index alone.
    // Texts are not compared here, because the fold's y labels carry an index the flat ones lack.
    for (std::size_t i = 0; i < 8; ++i) {
      const Item& label = Get(d, labels[i]);
      ExpectAt(label.points[0], flat.labels[i].anchor, labels[i]);
      EXPECT_EQ(label.h, flat.labels[i].h) << labels[i];
      EXPECT_EQ(label.v, flat.labels[i].v) << labels[i];
      EXPECT_DOUBLE_EQ(label.opacity, 1.0) << labels[i];
    }
    EXPECT_EQ(epure::PlainText(Get(d, "nameY1").runs), "y\u2081");
    ExpectAt(Get(d, "caption").points[0], flat.caption.anchor, "caption");
    EXPECT_EQ(epure::PlainText(Get(d, "caption").runs), flat.caption.text);
    // The spatial model gone, the textbook's names there, the axis points
    // on the axes where the linking lines cross them.
    for (const char* gone : {"planeH", "planeV", "planeW", "a", "aa2", "arcA1", "arcA3", "letterX",
                             "letterZ", "letterY1", "letterY3", "nameA"})
      EXPECT_EQ(Get(d, gone).opacity, 0.0) << gone;
    // Compared as a vector, so the order of the names counts as well as their presence.
    EXPECT_EQ(epure::FlatNames(d),
              (std::vector<std::string>{"y\u2081", "y\u2083", "k\u2080", "A\u2093", "Az",
                                        "Ay\u2081", "Ay\u2083"}));
    // The signs give the direction of each axis: x left, z up, y both down and right. A negative y
    // of -25 therefore puts its marks above and to the left of O.
    const auto s = flat.scale;
    ExpectAt(Get(d, "markX").points[0], {flat.origin.x - s * v.x, flat.origin.y}, "Ax");
    ExpectAt(Get(d, "markZ").points[0], {flat.origin.x, flat.origin.y - s * v.z}, "Az");
    ExpectAt(Get(d, "markY1").points[0], {flat.origin.x, flat.origin.y + s * v.y}, "Ay1");
    ExpectAt(Get(d, "markY3").points[0], {flat.origin.x + s * v.y, flat.origin.y}, "Ay3");
  }
}

TEST(EpureFold, TheTurnedProjectionsKeepTheirDistanceFromTheirAxes) {
  for (const View& v : Views()) {
    SCOPED_TRACE(Name(v));
    for (int f = 0; f <= 90; ++f) {
      const epure::FoldModel m = epure::Model(v.x, v.y, v.z, f);
      // A₁ turns about x, A₃ about z: the other coordinate stays, the
      // distance from the axis is |y|.
      EXPECT_NEAR(m.a1.x, v.x, kTol) << f;
      // The absolute value matters for the view with y = -25, as a distance cannot be negative.
      EXPECT_NEAR(std::hypot(m.a1.y, m.a1.z), std::abs(v.y), kTol) << f;
      EXPECT_NEAR(m.a3.z, v.z, kTol) << f;
      EXPECT_NEAR(std::hypot(m.a3.x, m.a3.y), std::abs(v.y), kTol) << f;
      // And the drawing puts them where the view sees them.
      const FoldDrawing d = At(v, f);
      // The view depends on the fold too: at 90 the drawing must be the flat layout whatever the
      // turn was.
      const epure::Angles view = epure::ViewAt(v.rot_x, v.rot_y, f);
      for (const auto& [name, p] : {std::pair{"a1", m.a1}, std::pair{"a3", m.a3}}) {
        const epure::Vec3 q = epure::Project(p, view);
        ExpectAt(Get(d, name).points[0], {d.origin.x + d.scale * q.x, d.origin.y - d.scale * q.y},
                 name);
      }
    }
  }
}

TEST(EpureFold, NothingJumpsFromOneDegreeToTheNext) {
  for (const View& v : Views()) {
    SCOPED_TRACE(Name(v));
    // The limit grows with the sheet: 21 pixels a degree on a width of 420, 96 on one of 1920.
    const double most = v.width / 20;
    FoldDrawing before = At(v, 0);
    for (int f = 1; f <= 90; ++f) {
      const FoldDrawing d = At(v, f);
      // Items are matched by name and their points by index, so both counts must stay the same
      // through the whole fold. An item that is not to be seen stays in the list with opacity 0.
      ASSERT_EQ(d.items.size(), before.items.size());
      for (const Item& item : d.items) {
        const Item& was = Get(before, item.name);
        ASSERT_EQ(item.points.size(), was.points.size()) << item.name;
        for (std::size_t i = 0; i < item.points.size(); ++i) {
          const double moved =
              std::hypot(item.points[i].x - was.points[i].x, item.points[i].y - was.points[i].y);
          EXPECT_LE(moved, most) << item.name << " point " << i << " at " << f;
        }
        // Nothing appears or goes at a step: a tenth at most a degree.
        EXPECT_LE(std::abs(item.opacity - was.opacity), 0.1 + 1e-9) << item.name << " at " << f;
      }
      // Each degree is compared with the one before, not with the start.
      before = d;
    }
  }
}

TEST(EpureFold, TheDescriptionBeginsWithTheFoldBelowNinety) {
  const std::string flat = epure::Description(20, 40, 60);
  EXPECT_EQ(epure::FoldDescription(20, 40, 60, 90), flat);
  EXPECT_EQ(epure::FoldDescription(20, 40, 60, 45), "Совмещение 45°. " + flat);
  EXPECT_EQ(epure::FoldDescription(20, 40, 60, 0), "Совмещение 0°. " + flat);
  // The fold is told in whole degrees, and 89.4 is still below 90, so the prefix stays.
  EXPECT_EQ(epure::FoldDescription(20, 40, 60, 89.4), "Совмещение 89°. " + flat);
}

TEST(EpureFoldControl, KeysButtonAndTime) {
  FoldControl c;
  EXPECT_EQ(c.Degrees(), 90);
  EXPECT_EQ(c.ButtonText(), "Вернуть");
  // The state expected after `act`; the button's text is checked along with the value because it
  // depends on both the value and whether play is on.
  struct Step {
    const char* what;
    std::function<void(FoldControl&)> act;
    double value;
    bool playing;
    const char* button;
  };
  using K = FoldControl::Key;
  // The order matters: each step starts from the state the last one left. Play covers 45 degrees
  // in 1.25 s, so 10 becomes 55 and the whole way takes 2.5 s; a longer tick stops at the end and
  // ends play. An arrow moves by 5 from the nearest whole degree: 47.6 counts as 48 and gives 53.
  const Step steps[] = {
      {"Home", [](FoldControl& f) { f.Press(K::Home); }, 0, false, "Совместить"},
      {"Left at 0", [](FoldControl& f) { f.Press(K::Left); }, 0, false, "Совместить"},
      {"Right", [](FoldControl& f) { f.Press(K::Right); }, 5, false, "Совместить"},
      {"Right", [](FoldControl& f) { f.Press(K::Right); }, 10, false, "Совместить"},
      {"Space plays on", [](FoldControl& f) { f.Press(K::Space); }, 10, true, "Пауза"},
      {"1.25 s", [](FoldControl& f) { f.Tick(1.25); }, 55, true, "Пауза"},
      {"the button pauses", [](FoldControl& f) { f.Toggle(); }, 55, false, "Совместить"},
      {"no time while still", [](FoldControl& f) { f.Tick(1); }, 55, false, "Совместить"},
      {"the button plays on", [](FoldControl& f) { f.Toggle(); }, 55, true, "Пауза"},
      {"past the end", [](FoldControl& f) { f.Tick(5); }, 90, false, "Вернуть"},
      {"Space plays back", [](FoldControl& f) { f.Press(K::Space); }, 90, true, "Пауза"},
      {"the whole way back", [](FoldControl& f) { f.Tick(2.5); }, 0, false, "Совместить"},
      {"the slider", [](FoldControl& f) { f.Set(47.6); }, 47.6, false, "Совместить"},
      {"Right from the whole degree", [](FoldControl& f) { f.Press(K::Right); }, 53, false,
       "Совместить"},
      {"the slider stops play",
       [](FoldControl& f) {
         // Play must be running first, or the step would not show that Set() stops it.
         f.Toggle();
         f.Set(20);
       },
       20, false, "Совместить"},
      {"End", [](FoldControl& f) { f.Press(K::End); }, 90, false, "Вернуть"},
      {"Right at 90", [](FoldControl& f) { f.Press(K::Right); }, 90, false, "Вернуть"},
  };
  for (const Step& s : steps) {
    s.act(c);
    EXPECT_NEAR(c.Value(), s.value, 1e-9) << s.what;
    EXPECT_EQ(c.Playing(), s.playing) << s.what;
    EXPECT_EQ(c.ButtonText(), s.button) << s.what;
  }
}

TEST(EpureFoldSvg, HoldsTheCirclesWhereTheGeometryPutsThemAndNamesTheFlatOnes) {
  const View v{20, 40, 60, 30, 20, 420, 460};
  for (double fold : {45.0, 90.0}) {
    SCOPED_TRACE(fold);
    const FoldDrawing d = At(v, fold);
    const std::string svg = epure::Svg(d, "Liberation Sans");
    // The raw string needs its own delimiter, as the pattern itself contains a parenthesis
    // followed by a quote, which would end a plain one.
    static const std::regex circle(
        R"re(<circle class="(a[123]?)" cx="([-\d.]+)" cy="([-\d.]+)")re");
    std::map<std::string, Pt> found;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle);
         it != std::sregex_iterator(); ++it)
      found[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3])};
    // The spatial point has faded out at 90, so its circle is expected only below that.
    const std::vector<std::string> want = fold < 90
                                              ? std::vector<std::string>{"a", "a1", "a2", "a3"}
                                              : std::vector<std::string>{"a1", "a2", "a3"};
    ASSERT_EQ(found.size(), want.size()) << svg;
    for (const std::string& name : want) {
      // Wide enough for coordinates written with two decimals, which are off by at most 0.005.
      EXPECT_NEAR(found[name].x, Get(d, name).points[0].x, 0.006) << name;
      EXPECT_NEAR(found[name].y, Get(d, name).points[0].y, 0.006) << name;
    }
    // The names read out, once they are drawn; an index a lowered run.
    static const std::regex named(R"re(data-name="([^"]+)")re");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), named);
         it != std::sregex_iterator(); ++it)
      names.push_back((*it)[1]);
    EXPECT_EQ(names, epure::FlatNames(d));
    // Of the two folds tried, 45 must give no names and 90 must give some.
    EXPECT_EQ(names.empty(), fold < 80);
    // The name read out as "Az" is drawn as an A followed by a smaller, lowered z.
    if (fold == 90) {
      EXPECT_NE(
          svg.find(">A<tspan dy=\"4.2\" font-size=\"9.8\" dominant-baseline=\"inherit\">z</tspan>"),
          std::string::npos);
    }
  }
}

}  // namespace

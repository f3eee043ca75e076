// The épure's geometry as a table: for each point and sheet, where the
// projections, axes, linking lines, labels and caption go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "epure.h"

namespace {

using epure::Drawing;
using epure::Pt;
using epure::Segment;

constexpr double kTol = 1e-9;

struct Case {
  const char* name;
  float x, y, z;
  double width, height;
  // The sheet position of A1, A2, A3 worked out by hand for the first
  // cases (0 where not given).
  bool pinned = false;
  Pt a1{}, a2{}, a3{};
};

// 480 x 520: O at (240, 260); the room down (260 - 8 - 26 = 226) is the
// smaller, so the scale is 226 / 122 pixels to the unit.
constexpr double kS480 = 226.0 / 122.0;

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"StartUp",
       20,
       40,
       60,
       480,
       520,
       true,
       {240 - 20 * kS480, 260 + 40 * kS480},
       {240 - 20 * kS480, 260 - 60 * kS480},
       {240 + 40 * kS480, 260 - 60 * kS480}},
      {"XZero",
       0,
       40,
       60,
       480,
       520,
       true,
       {240, 260 + 40 * kS480},
       {240, 260 - 60 * kS480},
       {240 + 40 * kS480, 260 - 60 * kS480}},
      {"XHundred",
       100,
       40,
       60,
       480,
       520,
       true,
       {240 - 100 * kS480, 260 + 40 * kS480},
       {240 - 100 * kS480, 260 - 60 * kS480},
       {240 + 40 * kS480, 260 - 60 * kS480}},
      {"YZero",
       20,
       0,
       60,
       480,
       520,
       true,
       {240 - 20 * kS480, 260},
       {240 - 20 * kS480, 260 - 60 * kS480},
       {240, 260 - 60 * kS480}},
      {"YHundred",
       20,
       100,
       60,
       480,
       520,
       true,
       {240 - 20 * kS480, 260 + 100 * kS480},
       {240 - 20 * kS480, 260 - 60 * kS480},
       {240 + 100 * kS480, 260 - 60 * kS480}},
      {"ZZero",
       20,
       40,
       0,
       480,
       520,
       true,
       {240 - 20 * kS480, 260 + 40 * kS480},
       {240 - 20 * kS480, 260},
       {240 + 40 * kS480, 260}},
      {"ZHundred",
       20,
       40,
       100,
       480,
       520,
       true,
       {240 - 20 * kS480, 260 + 40 * kS480},
       {240 - 20 * kS480, 260 - 100 * kS480},
       {240 + 40 * kS480, 260 - 100 * kS480}},
      {"AllZero", 0, 0, 0, 480, 520, true, {240, 260}, {240, 260}, {240, 260}},
      {"AllHundred", 100, 100, 100, 480, 520},
      // Typed, before the spin edit loses the focus.
      {"NegativeX",
       -30,
       40,
       60,
       480,
       520,
       true,
       {240 + 30 * kS480, 260 + 40 * kS480},
       {240 + 30 * kS480, 260 - 60 * kS480},
       {240 + 40 * kS480, 260 - 60 * kS480}},
      {"NegativeY",
       20,
       -25,
       60,
       480,
       520,
       true,
       {240 - 20 * kS480, 260 - 25 * kS480},
       {240 - 20 * kS480, 260 - 60 * kS480},
       {240 - 25 * kS480, 260 - 60 * kS480}},
      {"NegativeZ", 20, 40, -50, 480, 520},
      {"HugeNegative", -2147483648.0f, 40, 60, 480, 520},
      // Wider than high, and higher than wide: the drawing stays square.
      {"WideSheet", 20, 40, 60, 900, 400},
      {"WideSheetHundreds", 100, 100, 100, 900, 400},
      {"TallSheet", 20, 40, 60, 300, 700},
      {"TallSheetHundreds", 100, 100, 100, 300, 700},
      {"SquareSheet", 20, 40, 60, 600, 600},
  };
  return cases;
}

// The case's name, not its bytes, in the test's listing.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class EpureLayout : public testing::TestWithParam<Case> {};

void ExpectAt(const Pt& got, double x, double y, const char* what) {
  EXPECT_NEAR(got.x, x, 1e-6 * std::max(1.0, std::fabs(x))) << what << ".x";
  EXPECT_NEAR(got.y, y, 1e-6 * std::max(1.0, std::fabs(y))) << what << ".y";
}

bool Horizontal(const Segment& s) { return std::fabs(s.a.y - s.b.y) < kTol; }
bool Vertical(const Segment& s) { return std::fabs(s.a.x - s.b.x) < kTol; }

TEST_P(EpureLayout, PutsEveryElementWhereTheConventionDoes) {
  const Case& c = GetParam();
  const Drawing d = epure::Layout(c.x, c.y, c.z, c.width, c.height);
  const double s = d.scale;
  const double X = c.x, Y = c.y, Z = c.z;
  const double cx = c.width / 2, cy = c.height / 2;

  // O in the middle; one scale, large enough to matter.
  ExpectAt(d.origin, cx, cy, "O");
  ASSERT_GT(s, 0.5);

  // The projections: right and up positive on the drawing, down on the
  // sheet.
  ExpectAt(d.a2, cx - s * X, cy - s * Z, "A2 (-x, z)");
  ExpectAt(d.a1, cx - s * X, cy + s * Y, "A1 (-x, -y)");
  ExpectAt(d.a3, cx + s * Y, cy - s * Z, "A3 (y, z)");
  if (c.pinned) {
    ExpectAt(d.a1, c.a1.x, c.a1.y, "A1 by hand");
    ExpectAt(d.a2, c.a2.x, c.a2.y, "A2 by hand");
    ExpectAt(d.a3, c.a3.x, c.a3.y, "A3 by hand");
  }

  // The axes from O: x left, z up, y down and right, equally long.
  for (const Segment* axis : {&d.axisX, &d.axisZ, &d.axisYDown, &d.axisYRight})
    ExpectAt(axis->a, cx, cy, "an axis starts at O");
  EXPECT_TRUE(Horizontal(d.axisX) && d.axisX.b.x < cx);
  EXPECT_TRUE(Vertical(d.axisZ) && d.axisZ.b.y < cy);
  EXPECT_TRUE(Vertical(d.axisYDown) && d.axisYDown.b.y > cy);
  EXPECT_TRUE(Horizontal(d.axisYRight) && d.axisYRight.b.x > cx);
  EXPECT_NEAR(cx - d.axisX.b.x, cy - d.axisZ.b.y, kTol);
  EXPECT_NEAR(d.axisYDown.b.y - cy, d.axisYRight.b.x - cx, kTol);
  EXPECT_NEAR(cx - d.axisX.b.x, d.axisYRight.b.x - cx, kTol);
  // They reach beyond 100 in every direction.
  EXPECT_GT(d.axisYRight.b.x - cx, 100 * s);

  // The constant line: 45° through O, over the lower-right quarter.
  const Segment& k = d.constantLine;
  EXPECT_NEAR(k.b.x - cx, k.b.y - cy, kTol);
  EXPECT_NEAR(k.a.x - cx, k.a.y - cy, 1e-6 * std::max(1.0, std::fabs(k.a.x - cx)));
  EXPECT_LE(k.a.x, cx + kTol);
  EXPECT_GE(k.b.x, cx + 100 * s);

  // The linking lines.
  EXPECT_TRUE(Vertical(d.a1a2)) << "A1-A2 vertical";
  EXPECT_TRUE(Horizontal(d.a2a3)) << "A2-A3 horizontal";
  EXPECT_TRUE(Horizontal(d.a1ToBend)) << "A1 to the constant line horizontal";
  EXPECT_TRUE(Vertical(d.bendToA3)) << "the constant line to A3 vertical";
  ExpectAt(d.a1a2.a, d.a1.x, d.a1.y, "A1-A2 from A1");
  ExpectAt(d.a1a2.b, d.a2.x, d.a2.y, "A1-A2 to A2");
  ExpectAt(d.a2a3.a, d.a2.x, d.a2.y, "A2-A3 from A2");
  ExpectAt(d.a2a3.b, d.a3.x, d.a3.y, "A2-A3 to A3");
  ExpectAt(d.a1ToBend.a, d.a1.x, d.a1.y, "from A1");
  ExpectAt(d.bendToA3.b, d.a3.x, d.a3.y, "to A3");
  ExpectAt(d.a1ToBend.b, d.bend.x, d.bend.y, "to the bend");
  ExpectAt(d.bendToA3.a, d.bend.x, d.bend.y, "from the bend");
  // The bend lies on the constant line (or on its run back through O for
  // a negative y), within its drawn part.
  EXPECT_NEAR(d.bend.x - cx, d.bend.y - cy, 1e-6 * std::max(1.0, std::fabs(d.bend.x - cx)));
  EXPECT_GE(d.bend.x, k.a.x - 1e-6 * std::max(1.0, std::fabs(k.a.x)));
  // A1-A2 crosses the x axis and A2-A3 the z axis (where both coordinates
  // on either side are positive).
  if (Y > 0 && Z > 0 && X > 0) {
    EXPECT_LT(d.a2.y, cy);
    EXPECT_GT(d.a1.y, cy);
    EXPECT_LT(d.a2.x, cx);
    EXPECT_GT(d.a3.x, cx);
  }

  // The labels, in their order, by the elements they name.
  ASSERT_EQ(d.labels.size(), 8u);
  const char* texts[] = {"x", "y", "z", "y", "O", "A\u2081", "A\u2082", "A\u2083"};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(d.labels[i].text, texts[i]);
  EXPECT_NEAR(d.labels[0].anchor.x, d.axisX.b.x, kTol);
  EXPECT_NEAR(d.labels[1].anchor.y, d.axisYDown.b.y, kTol);
  EXPECT_NEAR(d.labels[2].anchor.y, d.axisZ.b.y, kTol);
  EXPECT_NEAR(d.labels[3].anchor.x, d.axisYRight.b.x, kTol);
  const auto near = [](const Pt& p, const Pt& q) { return std::hypot(p.x - q.x, p.y - q.y) < 12; };
  EXPECT_TRUE(near(d.labels[4].anchor, d.origin));
  EXPECT_TRUE(near(d.labels[5].anchor, d.a1));
  EXPECT_TRUE(near(d.labels[6].anchor, d.a2));
  EXPECT_TRUE(near(d.labels[7].anchor, d.a3));

  // Everything that does not depend on the point (the axes, their letters
  // and anything of 0..100) is on the sheet with a margin, the caption
  // below the drawing and on the sheet too.
  const auto inside = [&](const Pt& p) {
    return p.x >= epure::kMargin - kTol && p.x <= c.width - epure::kMargin + kTol &&
           p.y >= epure::kMargin - kTol && p.y <= c.height - epure::kMargin + kTol;
  };
  for (const Segment* axis : {&d.axisX, &d.axisZ, &d.axisYDown, &d.axisYRight, &d.constantLine}) {
    EXPECT_TRUE(inside(axis->a));
    EXPECT_TRUE(inside(axis->b));
  }
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(inside(d.labels[i].anchor)) << d.labels[i].text;
  for (double u : {-100.0, 100.0})
    for (double v : {-100.0, 100.0}) EXPECT_TRUE(inside({cx + s * u, cy - s * v}));
  EXPECT_EQ(d.caption.text, epure::Caption(c.x, c.y, c.z));
  EXPECT_NEAR(d.caption.anchor.x, cx, kTol);
  EXPECT_GT(d.caption.anchor.y, d.labels[1].anchor.y + 10);
  EXPECT_LT(d.caption.anchor.y, d.labels[1].anchor.y + 40);  // under it, not far below
  EXPECT_TRUE(inside(d.caption.anchor));
  // The scale is as large as that allows: one direction is tight.
  const double across = (c.width / 2 - epure::kMargin) / epure::kHalfUnits;
  const double down = (c.height / 2 - epure::kMargin - epure::kCaptionBand) / epure::kHalfUnits;
  EXPECT_NEAR(s, std::min(across, down), kTol);
}

std::string CaseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Table, EpureLayout, testing::ValuesIn(Cases()), CaseName);

TEST(EpureTexts, CaptionAndDescription) {
  EXPECT_EQ(epure::Caption(20, 40, 60), "A (20; 40; 60)");
  EXPECT_EQ(epure::Description(20, 40, 60), "A\u2081 (20; 40), A\u2082 (20; 60), A\u2083 (40; 60)");
  EXPECT_EQ(epure::Description(0, 100, -5), "A\u2081 (0; 100), A\u2082 (0; -5), A\u2083 (100; -5)");
  EXPECT_EQ(epure::Caption(-0.0f, 12.5f, -2147483648.0f), "A (0; 12.5; -2.14748e+09)");
}

TEST(EpureTexts, EmptySheetGivesNoNegativeScale) {
  const Drawing d = epure::Layout(20, 40, 60, 0, 0);
  EXPECT_EQ(d.scale, 0.0);
  EXPECT_EQ(d.a1.x, 0.0);
}

}  // namespace

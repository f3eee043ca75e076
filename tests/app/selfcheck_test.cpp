// The self-check's series with no window: what a variant gives (the key a
// teacher holds, so fixed for version 1 of the generator in
// tests/data/selfcheck_v1.tsv, which the page's test reads too), the
// positions every variant keeps to, the answers' reading and checking, the
// marker, the texts a student sees and hears, and the series' course.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "selfcheck.h"

using namespace selfcheck;

namespace {

// Version 1's tasks, as the teacher's key has them; the page's test reads
// the same table.
struct Key {
  // A key's points stand in the table's row order, so points[i] is the answer to task i + 1.
  int variant = 0;
  std::vector<Point> points;
};

// A table that can't be opened gives no lines and so an empty list; the caller's check on the
// number of keys is what reports it.
std::vector<Key> ReadKeys() {
  std::vector<Key> keys;
  std::ifstream in(KORVEX_SELFCHECK_TABLE);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    int variant = 0, task = 0;
    Point p;
    // The task number is read only to get past its column: the order of the rows, not this number,
    // places a point.
    row >> variant >> task >> p.x >> p.y >> p.z;
    // A new key starts when the variant differs from the row before, so a variant's rows must
    // stand together. Scattered rows would make several short keys of one variant.
    if (keys.empty() || keys.back().variant != variant) keys.push_back({variant, {}});
    keys.back().points.push_back(p);
  }
  return keys;
}

// Each comparison adds 0 or 1: (35; 60; 15) gives 0 and (40; 0; 70) gives 1.
int Zeros(const Point& p) { return (p.x == 0) + (p.y == 0) + (p.z == 0); }

}  // namespace

TEST(SelfCheckGenerator, IsSplitmix64) {
  // splitmix64's published first outputs from the state 0.
  Generator g(0, 0);
  // Each call moves the state on, so the three values hold only in this order and from a fresh
  // generator.
  EXPECT_EQ(g.Next(), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(g.Next(), 0x6E789E6AA1B965F4ULL);
  EXPECT_EQ(g.Next(), 0x06C45D188009454FULL);
}

TEST(SelfCheckGenerator, VariantsGiveTheirKeys) {
  const std::vector<Key> keys = ReadKeys();
  // This stops the test on an unread table; with no keys the loop below would check nothing and
  // pass.
  ASSERT_EQ(keys.size(), 3u);
  for (const Key& key : keys) {
    // The version is given outright because the table holds version 1's answers, whatever version
    // MakeSeries takes by default.
    const std::vector<Task> tasks = MakeSeries(key.variant, 1);
    ASSERT_EQ(tasks.size(), 10u);
    // Both lengths are asserted before the loop indexes the two vectors side by side.
    ASSERT_EQ(key.points.size(), 10u) << "variant " << key.variant;
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(tasks[i].point, key.points[i]) << "variant " << key.variant << " task " << i + 1;
  }
  // Another version is another series.
  EXPECT_NE(MakeSeries(7, 2)[0].point, MakeSeries(7, 1)[0].point);
}

TEST(SelfCheckGenerator, EveryVariantKeepsThePositionsAndTheOrder) {
  for (int v = kFirstVariant; v <= kLastVariant; ++v) {
    const std::vector<Task> tasks = MakeSeries(v);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < kTasks; ++i) {
      const Task& t = tasks[i];
      // Counting from 1 as the student does, the odd tasks read a point and the even ones ask for
      // the third projection.
      EXPECT_EQ(t.kind, i % 2 == 0 ? Kind::ReadPoint : Kind::ThirdProjection);
      for (int c : {t.point.x, t.point.y, t.point.z}) {
        EXPECT_TRUE(c >= 0 && c <= 100 && c % 5 == 0) << "variant " << v << ": " << c;
      }
      ++counts[Zeros(t.point)];
      // The place is worked out again from the coordinates alone, so a task whose label and point
      // disagree fails here. One zero, as in (40; 0; 70), means a point on a plane.
      const Place expected = Zeros(t.point) == 0   ? Place::General
                             : Zeros(t.point) == 1 ? Place::OnPlane
                                                   : Place::OnAxis;
      EXPECT_EQ(t.place, expected) << "variant " << v << " task " << i + 1;
    }
    // Seven general points, two on planes and one on an axis make up the ten tasks.
    EXPECT_EQ(counts[0], 7) << "variant " << v;
    EXPECT_EQ(counts[1], 2) << "variant " << v;
    EXPECT_EQ(counts[2], 1) << "variant " << v;
  }
}

// Spaces around the number are let pass but a tab is not, and leading zeros are fine in "007" but
// not in the four digits of "0100", though its value is in range.
TEST(SelfCheckAnswers, ReadsWholeNumbersFrom0To100Only) {
  const struct {
    const char* text;
    int value;  // -1: not an answer
  } cases[] = {
      {"35", 35},  {"0", 0},     {"100", 100}, {" 35 ", 35}, {"007", 7}, {"101", -1},
      {"-5", -1},  {"+5", -1},   {"3.5", -1},  {"3,5", -1},  {"", -1},   {"  ", -1},
      {"1e2", -1}, {"0100", -1}, {"3 5", -1},  {"abc", -1},  {"٣", -1},  {"35\t", -1},
  };
  for (const auto& c : cases) {
    // No answer is folded into -1, which can't be mistaken for a real one since those start at 0.
    const std::optional<int> got = ParseAnswer(c.text);
    EXPECT_EQ(got.value_or(-1), c.value) << '"' << c.text << '"';
  }
}

// Each axis is judged by itself: (62; 13) is two off on both and right, (63; 15) is three off on
// one and wrong. The last case swaps Y and Z, which must not pass.
TEST(SelfCheckAnswers, A3CountsWithinTwoUnitsEachWay) {
  const Point p{40, 60, 15};
  const struct {
    int y, z;
    bool right;
  } cases[] = {
      {60, 15, true},  {62, 13, true},  {58, 17, true},  {63, 15, false},
      {60, 12, false}, {57, 18, false}, {15, 60, false},
  };
  for (const auto& c : cases) EXPECT_EQ(MarkerRight({c.y, c.z}, p), c.right) << c.y << "; " << c.z;
}

// A step past the edge stops there: from (95; 3), ten right would be 105 and gives 100, ten down
// would be -7 and gives 0. A key that can't move the marker further still returns a place.
TEST(SelfCheckMarker, KeysMoveItByOneOrTenWithinTheQuarter) {
  EXPECT_EQ(Marker{}, (Marker{50, 50}));
  const struct {
    Marker from;
    const char* key;
    Marker to;
  } cases[] = {
      {{50, 50}, "Left", {49, 50}},       {{50, 50}, "Right", {51, 50}},
      {{50, 50}, "Up", {50, 51}},         {{50, 50}, "Down", {50, 49}},
      {{50, 50}, "Shift+Left", {40, 50}}, {{50, 50}, "Shift+Up", {50, 60}},
      {{95, 3}, "Shift+Right", {100, 3}}, {{95, 3}, "Shift+Down", {95, 0}},
      {{0, 100}, "Left", {0, 100}},
  };
  for (const auto& c : cases) {
    const std::optional<Marker> to = MovedMarker(c.from, c.key);
    ASSERT_TRUE(to) << c.key;
    EXPECT_EQ(*to, c.to) << c.key;
  }
  // An empty result means the key is not one of the marker's, which differs from a move that the
  // edge held back.
  EXPECT_FALSE(MovedMarker({50, 50}, "Enter"));
  EXPECT_FALSE(MovedMarker({50, 50}, "Ctrl+Left"));
}

TEST(SelfCheckMarker, AClickSnapsToWholeUnits) {
  // O at (260, 250), 2 pixels to the unit.
  EXPECT_EQ(ClickedMarker(260 + 2 * 30.4, 250 - 2 * 14.6, 260, 250, 2), (Marker{30, 15}));
  // Z grows upwards and pixels downwards, so a click above O has the smaller pixel y. Here 30.6
  // rounds up to 31 and 14.4 down to 14.
  EXPECT_EQ(ClickedMarker(260 + 2 * 30.6, 250 - 2 * 14.4, 260, 250, 2), (Marker{31, 14}));
  // Outside the quarter: its nearest edge.
  EXPECT_EQ(ClickedMarker(100, 400, 260, 250, 2), (Marker{0, 0}));
  // The click works out at (130; 125) units, and each coordinate is cut to 100.
  EXPECT_EQ(ClickedMarker(520, 0, 260, 250, 2), (Marker{100, 100}));
}

TEST(SelfCheckTexts, WhatIsShownAndTold) {
  const Task read{Kind::ReadPoint, Place::General, {35, 60, 15}};
  const Task third{Kind::ThirdProjection, Place::General, {35, 60, 15}};
  EXPECT_EQ(Verdict(true, read), "Верно");
  EXPECT_EQ(Verdict(false, read), "Неверно. Ответ: X = 35, Y = 60, Z = 15");
  EXPECT_EQ(Verdict(false, third), "Неверно. Ответ: A₃ (60; 15)");
  // Lengths are told in divisions of ten units, so 35 becomes 3,5 with a decimal comma, and 60
  // becomes 6 with no decimals.
  EXPECT_EQ(ProjectionsText({35, 60, 15}),
            "Деления по 10 единиц. A₂: влево 3,5, вверх 1,5; A₁: влево 3,5, вниз 6");
  EXPECT_EQ(MarkerText({53, 0}), "A₃: вправо 5,3, вверх 0");
  EXPECT_EQ(ResultLine(7, 7, 10, {2026, 12, 16, 14, 3}), "Вариант 7: 7 из 10, 2026-12-16 14:03");
}

TEST(SelfCheckKey, PrintsOneLineATaskForAVariantInRange) {
  const std::string key = AnswerKey(7);
  EXPECT_EQ(key.substr(0, key.find('\n')), "Вариант 7, задания версии 1");
  EXPECT_NE(key.find("\n1. Координаты точки по эпюру: X = 35, Y = 85, Z = 100\n"),
            std::string::npos);
  EXPECT_NE(key.find("\n2. Третья проекция: A₃ (0; 70) для A (40; 0; 70)\n"), std::string::npos);
  // The heading and the ten tasks each end with a line break, the last one too.
  EXPECT_EQ(std::count(key.begin(), key.end(), '\n'), 11);
  // 0 and 100 lie just outside the variants on either side, and get an empty key.
  EXPECT_EQ(AnswerKey(0), "");
  EXPECT_EQ(AnswerKey(100), "");
}

TEST(SelfCheckSeries, GoesThroughTenTasksCheckingEachOnce) {
  Series s(7);
  EXPECT_EQ(s.Heading(), "Задание 1 из 10. Координаты точки по эпюру");
  EXPECT_EQ(s.ActionCaption(), "Проверить");
  EXPECT_EQ(s.Score(), "");

  // A bad box: the message, no verdict, the task still open.
  EXPECT_FALSE(s.Check("35", "85", "сто"));
  EXPECT_EQ(s.Feedback(), kBadAnswer);
  EXPECT_TRUE(s.Open());
  EXPECT_EQ(s.Checked(), 0);
  EXPECT_FALSE(s.Check("35", "85", "101"));
  EXPECT_EQ(s.Checked(), 0);

  // True means that the answer was taken and the task is now locked, not that it is right: the
  // wrong marker in task 2 returns true as well.
  EXPECT_TRUE(s.Check("35", "85", "100"));
  EXPECT_EQ(s.Feedback(), "Верно");
  EXPECT_EQ(s.Score(), "Верно: 1 из 1");
  EXPECT_EQ(s.ActionCaption(), "Дальше");
  // Locked: a second check changes nothing.
  EXPECT_FALSE(s.Check("1", "2", "3"));
  EXPECT_EQ(s.Feedback(), "Верно");

  s.Next();
  EXPECT_EQ(s.Heading(), "Задание 2 из 10. Третья проекция");
  EXPECT_EQ(s.Feedback(), "");
  EXPECT_EQ(s.Description(),
            "Деления по 10 единиц. A₂: влево 4, вверх 7; A₁: влево 4, вниз 0. "
            "Метка A₃: вправо 5, вверх 5");
  // A₃ (0; 70): the marker starts at (50; 50), far off.
  EXPECT_TRUE(s.MoveMarker("Shift+Left"));
  EXPECT_EQ(s.MarkerPlace(), (Marker{40, 50}));
  EXPECT_TRUE(s.Check("", "", ""));  // the boxes do not count here
  EXPECT_EQ(s.Feedback(), "Неверно. Ответ: A₃ (0; 70)");
  EXPECT_FALSE(s.MoveMarker("Left"));  // locked
  EXPECT_EQ(s.Description(),
            "Деления по 10 единиц. A₂: влево 4, вверх 7; A₁: влево 4, вниз 0. "
            "Метка A₃: вправо 4, вверх 5. Ответ A₃: вправо 0, вверх 7");
  EXPECT_EQ(s.Score(), "Верно: 1 из 2");

  s.Next();
  // The marker left at (40; 50) does not carry over; a new task puts it back in the middle.
  EXPECT_EQ(s.MarkerPlace(), Marker{});
  for (int i = 2; i < kTasks; ++i) {
    const Task& t = s.Current();
    // Two units off on both axes is the furthest that still counts, so these tasks must come out
    // right.
    if (t.kind == Kind::ThirdProjection) s.PlaceMarker({t.point.y + 2, t.point.z - 2});
    const Point& p = t.point;
    EXPECT_TRUE(s.Check(std::to_string(p.x), std::to_string(p.y), std::to_string(p.z)));
    s.Next();
  }
  // The Next after the tenth task ends the series and leaves the index on the last task. Only task
  // 2 was wrong, hence 9 of 10.
  EXPECT_EQ(s.State(), Series::Phase::Finished);
  EXPECT_EQ(s.Index(), 9);
  EXPECT_EQ(s.Score(), "Итог: 9 из 10");
}

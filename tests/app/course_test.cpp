// The self-check's series as a course keeps it: the saved text read back
// (it comes from outside the program: anything not a series of this
// generator is refused), the series replayed from it, and the course's
// formats of times and names.  The series' run through a real run-time is
// tested in the page (tests/web/test_course.py).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course.h"

using namespace course;

namespace {

// A right answer of each of a variant's first n tasks.
Saved RightAnswers(int variant, int n) {
  Saved saved{variant, {}};
  const std::vector<selfcheck::Task> tasks = selfcheck::MakeSeries(variant);
  for (int i = 0; i < n; ++i) saved.answers.push_back(RightAnswer(tasks[i]));
  return saved;
}

TEST(CourseSaved, WhatIsNotASeriesIsRefused) {
  const std::string good = Encode(RightAnswers(7, 2));
  ASSERT_TRUE(Decode(good));
  // The first task of variant 7 is a reading (three numbers), the second a
  // third projection (two).
  ASSERT_EQ(RightAnswers(7, 2).answers[0].size(), 3u);
  ASSERT_EQ(RightAnswers(7, 2).answers[1].size(), 2u);
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"", "empty"},
      {"another program's data", "not ours"},
      {"korvex 2;7", "another generator's version"},
      {"korvex 1;0", "variant below 1"},
      {"korvex 1;100", "variant beyond 99"},
      {"korvex 1;-7", "a sign"},
      {"korvex 1;7;35,85", "a reading with two numbers"},
      {"korvex 1;7;35,85,100,1", "a reading with four numbers"},
      {"korvex 1;7;35,85,101", "a number beyond 100"},
      {"korvex 1;7;35,8x,100", "not a number"},
      {"korvex 1;7;35,,100", "an empty number"},
      {"korvex 1;7;", "an empty answer"},
      {"korvex 1;7;0007,0,0", "too many digits"},
  };
  for (const auto& c : cases) EXPECT_FALSE(Decode(c.text)) << c.why << ": " << c.text;
  // More answers than tasks.
  std::string eleven = Encode(RightAnswers(7, 10)) + ";1,1";
  EXPECT_FALSE(Decode(eleven));
}

TEST(CourseSaved, ReplayedAtTheTaskAfterTheLastChecked) {
  for (int checked : {0, 1, 3, 9, 10}) {
    Saved saved = RightAnswers(12, checked);
    if (checked >= 2) saved.answers[1] = {0, 0};  // the second task wrong
    const std::optional<Saved> read = Decode(Encode(saved));
    ASSERT_TRUE(read) << Encode(saved);
    EXPECT_EQ(*read, saved);
    const auto series = Replay(*read);
    EXPECT_EQ(series->Checked(), checked);
    EXPECT_EQ(series->Right(), checked - (checked >= 2 ? 1 : 0)) << checked;
    if (checked == selfcheck::kTasks) {
      EXPECT_EQ(series->State(), selfcheck::Series::Phase::Finished);
    } else {
      EXPECT_EQ(series->Index(), checked);
      EXPECT_TRUE(series->Open());
    }
  }
}

TEST(CourseFormats, TimesAndNames) {
  using std::chrono::seconds;
  EXPECT_EQ(Timespan(seconds(0)), "0000:00:00.00");
  EXPECT_EQ(Timespan(seconds(3 * 3600 + 5 * 60 + 12)), "0003:05:12.00");
  EXPECT_EQ(Timespan(seconds(-5)), "0000:00:00.00");
  EXPECT_EQ(Timespan(seconds(20000LL * 3600)), "9999:00:00.00");
  EXPECT_EQ(TimeOfDay(9, 3, 7), "09:03:07");
  EXPECT_EQ(InteractionId(7, 3), "korvex-v1-7-3");
  EXPECT_EQ(DisplayName("Иванов, Пётр"), "Пётр Иванов");
  EXPECT_EQ(DisplayName("  Пётр Иванов "), "Пётр Иванов");
  EXPECT_EQ(DisplayName("Иванов,"), "Иванов,");
  EXPECT_EQ(DisplayName("a, b, c"), "a, b, c");
  EXPECT_EQ(DisplayName(""), "");
}

}  // namespace

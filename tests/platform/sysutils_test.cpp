// Reading decimal numbers and whole numbers from texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "sysutils.h"

namespace {

TEST(TextToFloat, AcceptsExactlyTheDecimalGrammar) {
  struct Case {
    const char* text;
    char separator;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"45", '.', true, 45},      {"45.5", '.', true, 45.5}, {"45,5", ',', true, 45.5},
      {" 45 ", '.', true, 45},    {"+7", '.', true, 7},      {"-1", '.', true, -1},
      {"1e2", '.', true, 100},    {"1E+2", '.', true, 100},  {"25e-1", '.', true, 2.5},
      {"5.", '.', true, 5},       {".5", '.', true, 0.5},    {"0", '.', true, 0},
      {"1e-400", '.', true, 0},   {"-0", '.', true, 0},      {"1e-310", '.', true, 1e-310},
      {"", '.', false, 0},        {" ", '.', false, 0},      {"-", '.', false, 0},
      {"+", '.', false, 0},       {".", '.', false, 0},      {"abc", '.', false, 0},
      {"45,5", '.', false, 0},    {"45.5", ',', false, 0},   {"1.2.3", '.', false, 0},
      {"1e", '.', false, 0},      {"1e+", '.', false, 0},    {"e5", '.', false, 0},
      {"4 5", '.', false, 0},     {"--1", '.', false, 0},    {"1e400", '.', false, 0},
      {"inf", '.', false, 0},     {"nan", '.', false, 0},    {"0x10", '.', false, 0},
      {"1,000.5", '.', false, 0}, {"\t5", '.', false, 0},    {"5\n", '.', false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.text << "' sep " << c.separator);
    const auto v = TextToFloat(c.text, String(1, c.separator));
    ASSERT_EQ(v.has_value(), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(*v, c.value);
    }
  }
}

TEST(TextToFloat, ToleratesHugeAndStrangeTexts) {
  EXPECT_FALSE(TextToFloat(String(1 << 20, '9'), ".").has_value());
  const auto longZeros = TextToFloat(String(1 << 16, '0') + "1", ".");
  ASSERT_TRUE(longZeros.has_value());
  EXPECT_EQ(*longZeros, 1.0);
  EXPECT_FALSE(TextToFloat("٤٥", ".").has_value());
  EXPECT_FALSE(TextToFloat(String("4\0"
                                  "5",
                                  3),
                           ".")
                   .has_value());
}

// A separator beyond ASCII is one character of several bytes: matched whole,
// and only at a character's start.
TEST(TextToFloat, ReadsSeparatorsOfSeveralBytes) {
  const String arabic = "\u066B";  // ٫
  const String middle_dot = "\u00B7";
  struct Case {
    String text;
    String separator;
    bool ok;
    double value;
  } const cases[] = {
      {"45" + arabic + "5", arabic, true, 45.5},
      {arabic + "25", arabic, true, 0.25},
      {"1" + middle_dot + "5e1", middle_dot, true, 15},
      {"45.5", arabic, false, 0},
      {"4" + arabic + "5" + arabic + "5", arabic, false, 0},
      {"45" + arabic.substr(0, 1) + "5", arabic, false, 0},  // the lead byte alone
      {"45" + arabic.substr(1) + "5", arabic, false, 0},     // a continuation byte alone
      {"45\xC0\xAE"
       "5",
       ".", false, 0},  // "." written in two bytes
      {"1" + middle_dot + "5", arabic, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = TextToFloat(c.text, c.separator);
    ASSERT_EQ(v.has_value(), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(*v, c.value);
    }
  }
}

// The nearest double, as the C library rounds the decimal text: at the
// edges of the range, in the subnormal numbers, and halfway between two.
TEST(TextToFloat, RoundsAsTheCLibraryReads) {
  struct Case {
    const char* text;
    double value;
  } const cases[] = {
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"2.2250738585072014e-308", 2.2250738585072014e-308},
      {"4.9406564584124654e-324", 4.9406564584124654e-324},
      {"2.4703282292062328e-324", 4.9406564584124654e-324},
      {"0.1", 0.1},
      {"9007199254740993", 9007199254740992.0},
      {"-0", -0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = TextToFloat(c.text, ".");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, c.value);
    EXPECT_EQ(std::signbit(*v), std::signbit(c.value));
  }
  EXPECT_FALSE(TextToFloat("1.7976931348623159e308", ".").has_value());
}

// The separator a toolkit's side finds only when it is needed (the page's:
// the browser's number formats cost their data's load).  Each case runs
// in a process of its own: the separator taken is the program's for good.
int g_asked = 0;
String Comma() {
  ++g_asked;
  return ",";
}
String TwoCharacters() {
  ++g_asked;
  return "ab";
}

TEST(DecimalSeparatorDeathTest, AskedOnceWhenFirstNeeded) {
  EXPECT_EXIT(
      {
        SetRegionalDecimalSeparatorSource(Comma);
        const bool not_yet = g_asked == 0;
        const bool taken = DecimalSeparator() == "," && g_asked == 1;
        const bool kept = DecimalSeparator() == "," && StrToFloat("2,5") == 2.5 && g_asked == 1;
        std::_Exit(not_yet && taken && kept ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // An answer that is not one character is left, as SetRegionalDecimalSeparator
  // leaves it: the C library's separator stands ("." in the "C" locale).
  EXPECT_EXIT(
      {
        SetRegionalDecimalSeparatorSource(TwoCharacters);
        const bool locale = DecimalSeparator() == "." && DecimalSeparator() == "." && g_asked == 1;
        std::_Exit(locale ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(StrToFloat, ThrowsOnWhatDoesNotConvert) {
  EXPECT_THROW(StrToFloat("x"), EConvertError);
  try {
    StrToFloat(String(70, 'x'));
    ADD_FAILURE() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'" + String(64, 'x') + "' is not a valid floating point value");
  }
  EXPECT_EQ(IntToStr(-360), "-360");
}

}  // namespace

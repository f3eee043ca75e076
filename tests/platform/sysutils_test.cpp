// Reading decimal numbers and whole numbers from texts.
#include <gtest/gtest.h>

#include <cmath>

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
    const auto v = TextToFloat(QString::fromUtf8(c.text), QLatin1Char(c.separator));
    ASSERT_EQ(v.has_value(), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(*v, c.value);
    }
  }
}

TEST(TextToFloat, ToleratesHugeAndStrangeTexts) {
  EXPECT_FALSE(TextToFloat(QString(1 << 20, QLatin1Char('9')), QLatin1Char('.')).has_value());
  const auto longZeros = TextToFloat(QString(1 << 16, QLatin1Char('0')) + "1", QLatin1Char('.'));
  ASSERT_TRUE(longZeros.has_value());
  EXPECT_EQ(*longZeros, 1.0);
  EXPECT_FALSE(TextToFloat(QString::fromUtf8("٤٥"), QLatin1Char('.')).has_value());
  EXPECT_FALSE(TextToFloat(QString("4") + QChar(0) + "5", QLatin1Char('.')).has_value());
}

TEST(StrToFloat, ThrowsOnWhatDoesNotConvert) {
  EXPECT_THROW(StrToFloat("x"), EConvertError);
  EXPECT_EQ(IntToStr(-360), "-360");
}

}  // namespace

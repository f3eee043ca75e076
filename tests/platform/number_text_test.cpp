// Numbers written as text without the toolkit: the view's description
// wrote them with QString::number(v, 'g', 6), and FloatToStrG must write
// the very same text, whatever the region's separator: also where printf's
// "%.6g" differs (an exact half rounded to even, a signed zero).
#include <gtest/gtest.h>

#include <QString>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <random>

#include "sysutils.h"

namespace {

void ExpectSameAsQt(double v) {
  EXPECT_EQ(FloatToStrG(v, 6), QString::number(v, 'g', 6).toStdString()) << "for " << v;
}

TEST(FloatToStrG, WritesWhatQtWrote) {
  const double table[] = {0.0,     -0.0,     1.0,     30.0,     359.0,     360.0,    45.5,
                          0.1,     1e-5,     1e-4,    123456,   1234567,   1e6,      1e21,
                          -20.0,   0.000123, 99.9999, 99.99995, 100.00005, FLT_MAX,  FLT_MIN,
                          1.0 / 3, 2.0 / 3,  1e-300,  5e-324,   -1e-7,     HUGE_VAL, -HUGE_VAL};
  for (double v : table) ExpectSameAsQt(v);
  for (int p : {1, 2, 3, 10, 17})
    for (double v : {0.15, 2.5, 1234.125, 1e-7, 6.02214076e23})
      EXPECT_EQ(FloatToStrG(v, p), QString::number(v, 'g', p).toStdString()) << v << " to " << p;
  // The values a float angle or coordinate takes.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> any(-1000.0f, 1000.0f);
  for (int i = 0; i < 20000; ++i) ExpectSameAsQt(static_cast<double>(any(random)));
  for (int i = -400; i <= 400; ++i) ExpectSameAsQt(static_cast<double>(static_cast<float>(i) / 4));
}

// Under a region whose separator is a comma, the text keeps the point.
TEST(FloatToStrG, KeepsThePointUnderACommaRegion) {
  const char* before = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = before ? before : "C";
  if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8")) GTEST_SKIP() << "no ru_RU.UTF-8 locale";
  EXPECT_EQ(FloatToStrG(45.5, 6), "45.5");
  ExpectSameAsQt(0.125);
  ExpectSameAsQt(1.5e-7);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace

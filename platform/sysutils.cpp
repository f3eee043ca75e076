#include "sysutils.h"

#include <locale.h>
#include <charconv>
#include <clocale>
#include <cmath>
#include <string>
#include <system_error>

QChar DecimalSeparator() {
  const lconv* lc = std::localeconv();
  if (lc && lc->decimal_point && lc->decimal_point[0]) {
    const QString sep = QString::fromLocal8Bit(lc->decimal_point);
    if (sep.size() == 1) return sep.front();
  }
  return QLatin1Char('.');
}

std::optional<double> TextToFloat(const QString& text, QChar separator) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  auto blank = [&](qsizetype k) { return text[k] == QLatin1Char(' '); };
  auto digit = [&](qsizetype k) {
    return text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9');
  };
  while (i < n && blank(i)) ++i;
  qsizetype end = n;
  while (end > i && blank(end - 1)) --end;

  // Checked against the grammar here; the number itself is made by the
  // standard library from a plain ASCII copy.
  std::string ascii;
  ascii.reserve(static_cast<std::size_t>(end - i) + 1);
  if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
    if (text[i] == QLatin1Char('-')) ascii.push_back('-');
    ++i;
  }
  int mantissa_digits = 0;
  bool seen_separator = false;
  for (; i < end; ++i) {
    if (digit(i)) {
      ascii.push_back(static_cast<char>(text[i].unicode()));
      ++mantissa_digits;
    } else if (text[i] == separator && !seen_separator) {
      seen_separator = true;
      ascii.push_back('.');
    } else {
      break;
    }
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < end && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    ascii.push_back('e');
    ++i;
    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
      ascii.push_back(static_cast<char>(text[i].unicode()));
      ++i;
    }
    int exponent_digits = 0;
    for (; i < end && digit(i); ++i) {
      ascii.push_back(static_cast<char>(text[i].unicode()));
      ++exponent_digits;
    }
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != end) return std::nullopt;

  double value = 0.0;
  const char* first = ascii.data();
  const char* last = ascii.data() + ascii.size();
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Too large fails; too small is the nearest value there is (a
    // subnormal number or zero), as the C library reads the same text.
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const double v = strtod_l(first, nullptr, c_locale);
    if (std::isinf(v)) return std::nullopt;
    return v;
  }
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

double StrToFloat(const QString& text) {
  if (const auto v = TextToFloat(text, DecimalSeparator())) return *v;
  throw EConvertError(
      QStringLiteral("'%1' is not a valid floating point value").arg(text.left(64)));
}

std::optional<int> TextToWhole(const QString& text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  if (i == n) return std::nullopt;
  long long magnitude = 0;
  for (; i < n; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    magnitude = magnitude * 10 + (c - u'0');
    if (magnitude > 2147483648LL) return std::nullopt;
  }
  const long long v = negative ? -magnitude : magnitude;
  if (v < -2147483648LL || v > 2147483647LL) return std::nullopt;
  return static_cast<int>(v);
}

QString IntToStr(int value) { return QString::number(value); }

#include "sysutils.h"

#include <locale.h>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// strtod_l reads in a locale given, whatever the program's own; where the C
// library has none (the page's), strtod reads in the program's locale,
// which there stays "C".
#if defined(__GLIBC__) && !defined(KORVEX_NO_STRTOD_L)
#define KORVEX_HAVE_STRTOD_L 1
#endif

namespace {
// The length in bytes of the UTF-8 character that starts with `lead`; 0
// for a byte that starts none.
std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Reads the checked ASCII copy: digits, at most one ".", an exponent.
double ReadCheckedAscii(const char* ascii) {
#ifdef KORVEX_HAVE_STRTOD_L
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(ascii, nullptr, c_locale);
#else
  return std::strtod(ascii, nullptr);
#endif
}
}  // namespace

namespace {
String& RegionalSeparator() {
  static String separator;
  return separator;
}
// The question that gives the separator, until it has been asked.
String (*g_separator_source)() = nullptr;
}  // namespace

void SetRegionalDecimalSeparator(const String& separator) {
  if (!separator.empty() &&
      separator.size() == Utf8Length(static_cast<unsigned char>(separator[0])))
    RegionalSeparator() = separator;
}

void SetRegionalDecimalSeparatorSource(String (*source)()) { g_separator_source = source; }

String DecimalSeparator() {
  if (g_separator_source) {
    String (*source)() = g_separator_source;
    g_separator_source = nullptr;
    SetRegionalDecimalSeparator(source());
  }
  if (!RegionalSeparator().empty()) return RegionalSeparator();
  const lconv* lc = std::localeconv();
  if (lc && lc->decimal_point && lc->decimal_point[0]) {
    const String sep = lc->decimal_point;
    if (sep.size() == Utf8Length(static_cast<unsigned char>(sep[0]))) return sep;
  }
  return ".";
}

std::optional<double> TextToFloat(const String& text, const String& separator) {
  // The grammar's own characters are ASCII, and UTF-8 gives no byte of
  // another character an ASCII value, so the text is checked byte by byte;
  // the separator is matched as its whole byte sequence, at the boundary of
  // a character.
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto digit = [&](std::size_t k) { return text[k] >= '0' && text[k] <= '9'; };
  while (i < n && text[i] == ' ') ++i;
  std::size_t end = n;
  while (end > i && text[end - 1] == ' ') --end;
  auto separator_at = [&](std::size_t k) {
    return !separator.empty() && end - k >= separator.size() &&
           text.compare(k, separator.size(), separator) == 0;
  };

  // Checked against the grammar here; the number itself is read by the C
  // library, in the "C" locale, from a plain ASCII copy.
  std::string ascii;
  ascii.reserve(end - i + 1);
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') ascii.push_back('-');
    ++i;
  }
  int mantissa_digits = 0;
  bool seen_separator = false;
  while (i < end) {
    if (digit(i)) {
      ascii.push_back(text[i]);
      ++mantissa_digits;
      ++i;
    } else if (!seen_separator && separator_at(i)) {
      seen_separator = true;
      ascii.push_back('.');
      i += separator.size();
    } else {
      break;
    }
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    ascii.push_back('e');
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
      ascii.push_back(text[i]);
      ++i;
    }
    int exponent_digits = 0;
    for (; i < end && digit(i); ++i) {
      ascii.push_back(text[i]);
      ++exponent_digits;
    }
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != end) return std::nullopt;

  // Too large fails; too small is the nearest value there is (a subnormal
  // number or zero).
  const double value = ReadCheckedAscii(ascii.c_str());
  if (std::isinf(value)) return std::nullopt;
  return value;
}

double StrToFloat(const String& text) {
  if (const auto v = TextToFloat(text, DecimalSeparator())) return *v;
  // At most 64 characters of the text, cut at a character's boundary.
  std::size_t cut = 0;
  for (int chars = 0; cut < text.size() && chars < 64; ++chars) {
    const std::size_t len = Utf8Length(static_cast<unsigned char>(text[cut]));
    cut += len == 0 ? 1 : len;
  }
  throw EConvertError("'" + text.substr(0, cut) + "' is not a valid floating point value");
}

std::optional<int> TextToWhole(const String& text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == n) return std::nullopt;
  long long magnitude = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > 2147483648LL) return std::nullopt;
  }
  const long long v = negative ? -magnitude : magnitude;
  if (v < -2147483648LL || v > 2147483647LL) return std::nullopt;
  return static_cast<int>(v);
}

String IntToStr(int value) { return std::to_string(value); }

String FloatToStrG(double value, int precision) {
  if (value == 0) return "0";
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  precision = std::clamp(precision, 1, 17);
  // Every digit of the value: printf writes a double's decimal expansion
  // exactly, and 800 digits hold the longest (a subnormal number's 767).
  static thread_local char text[1024];
  std::snprintf(text, sizeof text, "%.800e", std::fabs(value));
  String digits;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);  // the region's point left out
  int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  // Rounded half up at the precision's digit.
  const bool up = digits[static_cast<std::size_t>(precision)] >= '5';
  digits.resize(static_cast<std::size_t>(precision));
  if (up) {
    int i = precision - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
      digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  String written = value < 0 ? "-" : "";
  if (exponent < -4 || exponent >= precision) {
    written += digits[0];
    if (digits.size() > 1) written += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return written + tail;
  }
  if (exponent < 0)
    return written + "0." + String(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) return written + digits + String(whole - digits.size(), '0');
  return written + digits.substr(0, whole) + "." + digits.substr(whole);
}

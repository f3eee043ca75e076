// The two number grammars written a second way, for the fuzz targets to
// hold the real readers against: a POSIX extended regular expression over
// the text (the C library's matcher), then the C library's strtod/strtoll
// in the C locale.
#pragma once

#include <locale.h>
#include <regex.h>
#include <QString>
#include <QStringDecoder>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace reference {

// The bytes as a whole text in UTF-8, as a text box holds it: invalid
// sequences, and one cut off at the end, become U+FFFD, and a byte order
// mark at the start stays a character (QString::fromUtf8 would drop it).
inline QString Decoded(const std::string& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The text as bytes for the regular expressions: ASCII stays, the
// separator becomes '\x01', anything else becomes '\x02' (which no rule
// accepts).
inline std::string Bytes(const QString& text, QChar separator) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) {
    if (c == separator)
      out.push_back('\x01');
    else if (c.unicode() > 0x02 && c.unicode() < 0x80)
      out.push_back(static_cast<char>(c.unicode()));
    else
      out.push_back('\x02');
  }
  return out;
}

inline locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// A compiled POSIX extended regular expression, freed at exit.
class Regex {
 public:
  explicit Regex(const char* pattern) {
    if (regcomp(&re_, pattern, REG_EXTENDED | REG_NOSUB) != 0) std::abort();
  }
  ~Regex() { regfree(&re_); }
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;
  // Whether the whole of `s` matches (the patterns are anchored).
  bool Matches(const std::string& s) const { return regexec(&re_, s.c_str(), 0, nullptr, 0) == 0; }

 private:
  regex_t re_;
};

inline constexpr const char kDecimal[] =
    "^ *[+-]?([0-9]+(\x01[0-9]*)?|\x01[0-9]+)([eE][+-]?[0-9]+)? *$";
inline constexpr const char kWhole[] = "^[+-]?[0-9]+$";

inline std::optional<double> Decimal(const QString& text, QChar separator) {
  static const Regex grammar(kDecimal);
  std::string s = Bytes(text, separator);
  if (!grammar.Matches(s)) return std::nullopt;
  for (char& c : s)
    if (c == '\x01') c = '.';
  errno = 0;
  const double v = strtod_l(s.c_str(), nullptr, CLocale());
  if (errno == ERANGE && std::isinf(v)) return std::nullopt;
  return v;
}

inline std::optional<int> Whole(const QString& text) {
  static const Regex grammar(kWhole);
  const std::string s = Bytes(text, QChar(0xFFFF));
  if (!grammar.Matches(s)) return std::nullopt;
  errno = 0;
  const long long v = strtoll_l(s.c_str(), nullptr, 10, CLocale());
  if (errno == ERANGE || v < -2147483648LL || v > 2147483647LL) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace reference

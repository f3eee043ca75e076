// Fuzzes the reading of an angle text: any bytes, under any of the
// separators a region uses, against the grammar written a second way.  The
// reader takes the bytes as they are (UTF-8, or not); the grammar reads
// them as the toolkit decodes them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "reference.h"
#include "sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char16_t separators[] = {u'.', u',', u'\u066B', u'\u00B7'};
  const QChar separator(separators[data[0] % 4]);
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const QString text = reference::Decoded(bytes);
  const std::optional<double> got = TextToFloat(bytes, QString(separator).toStdString());
  const std::optional<double> want = reference::Decimal(text, separator);
  const bool same =
      got.has_value() == want.has_value() &&
      (!got || std::memcmp(&*got, &*want, sizeof(double)) == 0 || (*got == 0.0 && *want == 0.0));
  if (!same) {
    std::fprintf(stderr, "mismatch for '%s' (separator U+%04X): got %s%.17g, want %s%.17g\n",
                 text.toUtf8().constData(), separator.unicode(), got ? "" : "none ",
                 got ? *got : 0.0, want ? "" : "none ", want ? *want : 0.0);
    std::abort();
  }
  return 0;
}

// Fuzzes the reading of a spin edit's whole number: any bytes, against the
// grammar written a second way.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "reference.h"
#include "sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const QString text = reference::Decoded(bytes);
  const std::optional<int> got = TextToWhole(bytes);
  const std::optional<int> want = reference::Whole(text);
  if (got != want) {
    std::fprintf(stderr, "mismatch for '%s': got %s%d, want %s%d\n", text.toUtf8().constData(),
                 got ? "" : "none ", got.value_or(0), want ? "" : "none ", want.value_or(0));
    std::abort();
  }
  return 0;
}

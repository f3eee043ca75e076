// The view's picture in the page: on the clipboard where the browser lets
// a page write a picture there, and saved as a PNG file the browser
// downloads.
#include "dom.h"
#include "peers.h"

void CopyFrameToClipboard(const TRgbaFrame& frame) {
  if (frame.IsNull()) return;
  kx_copy_frame(frame.Pixels.data(), frame.Width, frame.Height);
}

bool CopyTextToClipboard(const String& text) {
  kx_copy_text(text.c_str());
  return false;
}

bool SaveFrameAsPng(TForm*, const String& base_name, const TRgbaFrame& frame) {
  if (frame.IsNull()) return false;
  kx_save_frame(frame.Pixels.data(), frame.Width, frame.Height, (base_name + ".png").c_str());
  return true;
}

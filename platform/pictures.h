// A frame for other programs: on the clipboard, or in a PNG file chosen
// with the save dialog.
#pragma once

#include "types.h"

class TForm;

// Puts the frame on the clipboard (on Wayland, the seat's); nothing for a
// null frame.
void CopyFrameToClipboard(const TRgbaFrame& frame);

// Asks with the save dialog, over `form`, where to save the frame as PNG,
// offering `base_name`.png, and writes it there.  A file that cannot be
// written shows the standard error box with the reason and the path.  True
// when a file was written.
bool SaveFrameAsPng(TForm* form, const String& base_name, const TRgbaFrame& frame);

// Puts a text on the clipboard (on Wayland, the seat's).  True when it is
// surely there; false where it may not be (a page: the browser writes
// later, and may refuse), so that the caller offers the text selected, to
// copy by hand.
bool CopyTextToClipboard(const String& text);

// The épure as an SVG document: the same items at the same places as the
// window draws them, at any fold (the planes, the axes, the projecting and
// linking lines, the circles in their markers' colours, the labels and the
// caption).  Plain C++, no toolkit: the page shows and saves it as it is.
#pragma once

#include <string>

#include "epure_fold.h"

namespace epure {

// An SVG document of the sheet's size in pixels, texts in `font_family`:
// the items in order, each with its opacity (those at 0 left out); an
// index as a smaller run below the base line.  The textbook's names carry
// data-name, their text as a screen reader reads it.
std::string Svg(const FoldDrawing& drawing, const std::string& font_family);

}  // namespace epure

// The épure as an SVG document: the same elements at the same places as
// the window draws them (the face, the axes and the constant line, the
// linking lines, the projections' circles in their markers' colours, the
// labels and the caption).  Plain C++, no toolkit: the page shows and saves
// it as it is.
#pragma once

#include <string>

#include "epure.h"

namespace epure {

// An SVG document of the sheet's size in pixels; texts in `font_family`.
std::string Svg(const Drawing& drawing, const std::string& font_family);

}  // namespace epure

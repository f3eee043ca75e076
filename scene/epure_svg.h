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

// Text for XML content and attribute values alike: &, <, > and " as
// entities.
std::string Escaped(const std::string& text);

// A self-check task's drawing: the axes with a tick every kTickUnits units,
// numbered, the constant line named k₀, A₁ and A₂ with their linking line,
// and no caption.  With `a3`, A₃ and the linking lines to it through k₀;
// with `marker`, a student's A₃ at (marker_y, marker_z) of the profile
// plane, drawn as a red diamond (not a circle) beside the right one.
struct TaskView {
  bool a3 = true;
  bool marker = false;
  double marker_y = 0.0;
  double marker_z = 0.0;
};
std::string TaskSvg(const Drawing& drawing, const TaskView& view, const std::string& font_family);

}  // namespace epure

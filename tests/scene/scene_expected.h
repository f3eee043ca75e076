// The lines the view is made of, in world units, as the program's picture
// is meant to be: axes, letters and grid.
#pragma once

#include <vector>

#include "scene_capture.h"

// X red, Z yellow, Y blue, each from its unit point to the origin.
std::vector<ExpectedLine> AxisLinesDrawn(double alpha);
// The letters X (on the XZ plane near the end of X), Z (on the XZ plane
// near the top of Z) and Y (on the YZ plane near the end of Y), in magenta.
std::vector<ExpectedLine> LettersDrawn(double alpha);
// The magenta grid: on each of the three planes, five lines either way.
std::vector<ExpectedLine> GridDrawn(double alpha);

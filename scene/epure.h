// The épure of point A: its three-plane drawing, the three projection
// planes unfolded into one sheet.  Where every axis, projection, linking
// line and label goes for a given point and sheet size.  Plain C++, no
// toolkit: the window paints what this computes.
//
// The sheet is measured in logical pixels with x to the right and y down.
// On the drawing itself right and up are positive: the origin O is in the
// middle, the x axis runs left from O, the z axis up, the y axis twice,
// down (on the horizontal plane) and right (on the profile plane); the
// "constant line" is the 45° line through O in the lower-right quarter.
// A2 (frontal) is at (-x, z), A1 (horizontal) at (-x, -y), A3 (profile) at
// (y, z).  One scale for the three axes, the same across and down the
// sheet, chosen so that 0..100 fits in every direction with room for the
// labels, and for the caption under the drawing.
#pragma once

#include <string>
#include <vector>

namespace epure {

struct Pt {
  double x = 0.0;
  double y = 0.0;
};

struct Segment {
  Pt a;
  Pt b;
};

// Which side of its anchor a label's text lies on.
enum class HAlign { Left, Center, Right };  // the anchor at the text's left, centre, right
enum class VAlign { Top, Middle, Bottom };  // the anchor at the text's top, middle, bottom

struct Label {
  std::string text;  // UTF-8
  Pt anchor;
  HAlign h = HAlign::Left;
  VAlign v = VAlign::Top;
};

struct Drawing {
  double width = 0.0;  // the sheet
  double height = 0.0;
  double scale = 0.0;  // pixels per coordinate unit
  Pt origin;           // O
  double pointRadius = 0.0;

  // The axes, each from O outwards.
  Segment axisX;       // to the left
  Segment axisZ;       // up
  Segment axisYDown;   // down: y on the horizontal plane
  Segment axisYRight;  // right: y on the profile plane
  // The 45° line through O, over the lower-right quarter, and on through
  // O as far as the bend of a negative y needs.
  Segment constantLine;

  Pt a1;  // horizontal projection
  Pt a2;  // frontal projection
  Pt a3;  // profile projection

  // The linking lines.
  Segment a1a2;      // vertical, across the x axis
  Segment a2a3;      // horizontal, across the z axis
  Segment a1ToBend;  // horizontal, from A1 to the constant line
  Segment bendToA3;  // vertical, from the constant line to A3
  Pt bend;           // where they meet the constant line

  // "x", "y" (down), "z", "y" (right), "O", "A₁", "A₂", "A₃", in that order.
  std::vector<Label> labels;
  // "A (20; 40; 60)", under the drawing.
  Label caption;
};

// The room around the drawing: the sheet's edge to the ends of the axes
// and their labels, and the band under it for the caption.
inline constexpr double kMargin = 8.0;
inline constexpr double kCaptionBand = 26.0;
// The coordinate units the axes reach beyond O, and the units the sheet
// holds from O to its edge (the axes, then their letters).
inline constexpr double kAxisUnits = 110.0;
inline constexpr double kHalfUnits = 122.0;
// The radius of a projection's circle, and the gap from a point or an axis
// to its label, in pixels.
inline constexpr double kPointRadius = 5.0;
inline constexpr double kLabelGap = 5.0;
// The self-check's drawings: a numbered tick every this many units.
inline constexpr int kTickUnits = 10;

// The drawing of the point (x, y, z) on a sheet of width by height.
Drawing Layout(float x, float y, float z, double width, double height);

// A coordinate as the drawing writes it: a whole number as such, anything
// else with up to six significant digits ("20", "-5", "12.5").
std::string Number(float v);
// "A (20; 40; 60)".
std::string Caption(float x, float y, float z);
// What a screen reader is told: "A₁ (20; 40), A₂ (20; 60), A₃ (40; 60)".
std::string Description(float x, float y, float z);

}  // namespace epure

#include "epure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace epure {

std::string Number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(v));
  std::string s = buffer;
  if (s == "-0") s = "0";
  return s;
}

std::string Caption(float x, float y, float z) {
  return "A (" + Number(x) + "; " + Number(y) + "; " + Number(z) + ")";
}

std::string Description(float x, float y, float z) {
  return "A\u2081 (" + Number(x) + "; " + Number(y) + "), A\u2082 (" + Number(x) + "; " +
         Number(z) + "), A\u2083 (" + Number(y) + "; " + Number(z) + ")";
}

Drawing Layout(float x, float y, float z, double width, double height) {
  Drawing d;
  d.width = std::max(0.0, width);
  d.height = std::max(0.0, height);
  const double cx = d.width / 2.0;
  const double cy = d.height / 2.0;
  // The room from O to the nearest edge, the caption's band kept free
  // below; the same scale both ways.
  const double across = cx - kMargin;
  const double down = cy - kMargin - kCaptionBand;
  d.scale = std::max(0.0, std::min(across, down)) / kHalfUnits;
  d.origin = {cx, cy};
  d.pointRadius = kPointRadius;

  const double s = d.scale;
  // A point of the drawing (right and up positive) on the sheet.
  const auto at = [&](double u, double v) { return Pt{cx + s * u, cy - s * v}; };
  const double X = static_cast<double>(x);
  const double Y = static_cast<double>(y);
  const double Z = static_cast<double>(z);

  d.axisX = {d.origin, at(-kAxisUnits, 0)};
  d.axisZ = {d.origin, at(0, kAxisUnits)};
  d.axisYDown = {d.origin, at(0, -kAxisUnits)};
  d.axisYRight = {d.origin, at(kAxisUnits, 0)};

  d.a2 = at(-X, Z);
  d.a1 = at(-X, -Y);
  d.a3 = at(Y, Z);
  // A1's horizontal meets the 45° line where the distance right of O
  // equals the distance below it: y both ways.
  d.bend = at(Y, -Y);
  const double back = std::min(0.0, Y);
  d.constantLine = {at(back, -back), at(kAxisUnits, -kAxisUnits)};

  d.a1a2 = {d.a1, d.a2};
  d.a2a3 = {d.a2, d.a3};
  d.a1ToBend = {d.a1, d.bend};
  d.bendToA3 = {d.bend, d.a3};

  const double g = kLabelGap;
  // A point's name clear of its circle.
  const double pg = kLabelGap + kPointRadius / 2.0;
  d.labels = {
      {"x", {d.axisX.b.x, cy - g}, HAlign::Left, VAlign::Bottom},
      {"y", {cx + g, d.axisYDown.b.y}, HAlign::Left, VAlign::Bottom},
      {"z", {cx + g, d.axisZ.b.y}, HAlign::Left, VAlign::Top},
      {"y", {d.axisYRight.b.x, cy - g}, HAlign::Right, VAlign::Bottom},
      {"O", {cx - g, cy + g}, HAlign::Right, VAlign::Top},
      {"A\u2081", {d.a1.x - pg, d.a1.y + pg}, HAlign::Right, VAlign::Top},
      {"A\u2082", {d.a2.x - pg, d.a2.y - pg}, HAlign::Right, VAlign::Bottom},
      {"A\u2083", {d.a3.x + pg, d.a3.y - pg}, HAlign::Left, VAlign::Bottom},
  };
  // Just under the drawing; on a sheet higher than wide the room below
  // is not all taken.
  d.caption = {Caption(x, y, z),
               {cx, cy + s * kHalfUnits + kCaptionBand / 2.0},
               HAlign::Center,
               VAlign::Middle};
  return d;
}

}  // namespace epure

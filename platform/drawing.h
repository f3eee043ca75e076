// TDrawing: a picture given as shapes, for a toolkit to paint itself, and
// as the same picture in an SVG document, for a toolkit that shows SVG and
// for a file.  The shapes are drawn in order, back to front, each at its
// opacity, over the window's face colour; coordinates are layout pixels
// from the picture's top-left corner, y down.
#pragma once

#include <functional>
#include <vector>

#include "types.h"

struct TDrawingPoint {
  double x = 0.0;
  double y = 0.0;
};

// A piece of a text: on the base line, or an index, smaller and below it.
struct TDrawingRun {
  String text;
  bool sub = false;
};

struct TDrawingShape {
  enum class Kind {
    Polygon,  // filled, no outline: the points are its corners
    Line,     // stroked with flat ends and round joins: two points or more
    Circle,   // filled: points[0] is the centre
    Text,     // points[0] is the anchor
  };
  // Which side of the anchor a text lies on.
  enum class HAlign { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };

  Kind kind = Kind::Line;
  std::vector<TDrawingPoint> points;
  TColor color = clBlack;
  double opacity = 1.0;  // 0 (not drawn) .. 1
  double width = 1.0;    // a line's
  double radius = 0.0;   // a circle's
  // A text's runs, its height in pixels (in the toolkit's font), and its
  // place by the anchor.
  std::vector<TDrawingRun> runs;
  double pixels = 14.0;
  HAlign h = HAlign::Left;
  VAlign v = VAlign::Top;
};

// A text inside the picture that a screen reader names on its own, and
// where it is.
struct TDrawingName {
  String text;
  TDrawingPoint at;
  double size = 0.0;
};

struct TDrawing {
  double width = 0.0;
  double height = 0.0;
  std::vector<TDrawingShape> shapes;
  // The same picture as an SVG document of width by height pixels, made
  // when asked: a toolkit that paints the shapes needs it only to save.
  std::function<String()> svg;
  // What a screen reader says of the picture, and the texts it names in
  // it, in reading order.
  String description;
  std::vector<TDrawingName> names;
};

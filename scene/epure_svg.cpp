/*
 * Turns a list of drawn items into SVG text, written back to front in the list's own order, so a
 * later item paints over an earlier one. The fold drawing arrives as a finished list; a task
 * drawing is first built here as the same kind of list from a flat layout, then goes through the
 * same writer. Numbers, colours, and text each have one helper that formats them. The writer opens
 * the sheet and a font group, adds one element per visible item, and closes both at the end.
 */
#include "epure_svg.h"

#include <cstdio>
#include <vector>

#include "scene.h"

namespace epure {
namespace {

// The two decimals are always printed first, so stripping zeros stops at the point at the latest:
// 100 becomes "100.00", then "100", not "1".
std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string s = buffer;
  // "12.50" -> "12.5", "12.00" -> "12"
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A small negative such as -0.001 prints as "-0.00" and is stripped to "-0".
  if (s == "-0") s = "0";
  return s;
}

// The mask keeps at most six hex digits, so "#", the digits and the terminator exactly fill the 8
// bytes. Leading zeros are kept: 0x00000c gives "#00000c".
std::string Colour(std::int32_t rgb) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%06x", static_cast<unsigned>(rgb) & 0xFFFFFFu);
  return buffer;
}

// Which side of its anchor a text lies on, as SVG says it.
std::string Placement(HAlign h, VAlign v) {
  const char* anchor = h == HAlign::Left ? "start" : h == HAlign::Center ? "middle" : "end";
  const char* baseline = v == VAlign::Top      ? "text-before-edge"
                         : v == VAlign::Middle ? "central"
                                               : "text-after-edge";
  return " text-anchor=\"" + std::string(anchor) + "\" dominant-baseline=\"" + baseline + "\"";
}

std::string Points(const std::vector<Pt>& points) {
  std::string out;
  for (const Pt& p : points) out += (out.empty() ? "" : " ") + Num(p.x) + "," + Num(p.y);
  return out;
}

// The item's opening: its element, class and opacity.
std::string Open(const char* element, const Item& item) {
  // The tag is left open: the caller adds its own attributes and closes it. Opacity is written
  // only below 1, which is SVG's default.
  std::string out = "<" + std::string(element) + " class=\"" + Escaped(item.name) + "\"";
  if (item.opacity < 1.0) out += " opacity=\"" + Num(item.opacity) + "\"";
  return out;
}

// Reads points[0], so the item must have a point; Svg skips those without one.
void RichText(std::string& svg, const Item& item, bool named) {
  svg += Open("text", item) + " x=\"" + Num(item.points[0].x) + "\" y=\"" + Num(item.points[0].y) +
         "\" font-size=\"" + Num(item.pixels) + "\"" + Placement(item.h, item.v) + " fill=\"" +
         Colour(item.colour) + "\"";
  if (named) svg += " data-name=\"" + Escaped(PlainText(item.runs)) + "\"";
  svg += ">";
  // An index lowered by 0.3 of the size, at 0.7 of it; the base line back after it.
  // Each part keeps its text's alignment (WebKit aligns a part by its own
  // size unless told it inherits, which puts an index above the line).
  const std::string drop = Num(0.3 * item.pixels);
  // A dy shift stays in force after its tspan closes, so this remembers whether the pen is still
  // lowered. At 14 pixels, an index moves it down 4.2 and is set at 9.8; the next base run moves
  // it up 4.2 again. A run at the current level needs no shift.
  bool lowered = false;
  for (const Run& run : item.runs) {
    if (run.sub == lowered) {
      svg += Escaped(run.text);
    } else if (run.sub) {
      svg += "<tspan dy=\"" + drop + "\" font-size=\"" + Num(0.7 * item.pixels) +
             "\" dominant-baseline=\"inherit\">" + Escaped(run.text) + "</tspan>";
    } else {
      svg += "<tspan dy=\"-" + drop + "\" dominant-baseline=\"inherit\">" + Escaped(run.text) +
             "</tspan>";
    }
    lowered = run.sub;
  }
  svg += "</text>\n";
}

// The document's start: its size, and the face.
std::string Sheet(double width, double height) {
  // The viewBox equals the size, so one unit is one pixel and item coordinates go in unchanged.
  // The background comes first, to lie under everything; the caller closes the svg element.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
         Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) +
         "\">\n<rect width=\"" + Num(width) + "\" height=\"" + Num(height) +
         "\" fill=\"#efefef\"/>\n";
}

}  // namespace

// A single pass, so the ampersands of the entities it writes are not escaped again. Going byte by
// byte leaves UTF-8 intact, since the bytes of its multi-byte characters are never ASCII.
// Apostrophes pass unchanged, so attribute values must stand in double quotes.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Svg(const FoldDrawing& d, const std::string& font_family) {
  std::string svg = Sheet(d.width, d.height);
  svg += "<g font-family=\"" + Escaped(font_family) + ", sans-serif\" stroke-linecap=\"butt\">\n";
  for (const Item& item : d.items) {
    // The circle and text cases below read points[0], so an item without points must not reach
    // them.
    if (item.opacity <= 0.0 || item.points.empty()) continue;
    switch (item.shape) {
      case Shape::Polygon:
        svg += Open("polygon", item) + " points=\"" + Points(item.points) + "\" fill=\"" +
               Colour(item.colour) + "\"/>\n";
        break;
      case Shape::Line:
        // Without fill="none" SVG would fill the area a bent polyline spans with black.
        svg += Open("polyline", item) + " points=\"" + Points(item.points) +
               "\" fill=\"none\" stroke=\"" + Colour(item.colour) + "\" stroke-width=\"" +
               Num(item.width) + "\"/>\n";
        break;
      case Shape::Circle:
        svg += Open("circle", item) + " cx=\"" + Num(item.points[0].x) + "\" cy=\"" +
               Num(item.points[0].y) + "\" r=\"" + Num(item.radius) + "\" fill=\"" +
               Colour(item.colour) + "\"/>\n";
        break;
      case Shape::Text: {
        RichText(svg, item, IsFlatName(item.name));
        break;
      }
    }
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

namespace {

// The self-check's items: a line, a filled circle, a text.
void AddLine(FoldDrawing& d, const char* name, std::vector<Pt> points, std::int32_t colour,
             double width = 1.0) {
  Item item;
  item.shape = Shape::Line;
  item.name = name;
  item.points = std::move(points);
  item.colour = colour;
  item.width = width;
  d.items.push_back(std::move(item));
}

void AddCircle(FoldDrawing& d, const char* name, Pt centre, double radius, std::int32_t colour) {
  Item item;
  item.shape = Shape::Circle;
  item.name = name;
  item.points = {centre};
  item.radius = radius;
  item.colour = colour;
  d.items.push_back(std::move(item));
}

// The whole label becomes one base-line run, so an index must already be a Unicode subscript in
// its text. The colour stays at Item's default, black.
void AddText(FoldDrawing& d, const char* name, const Label& label, double pixels) {
  Item item;
  item.shape = Shape::Text;
  item.name = name;
  item.points = {label.anchor};
  item.runs = {{label.text, false}};
  item.pixels = pixels;
  item.h = label.h;
  item.v = label.v;
  d.items.push_back(std::move(item));
}

}  // namespace

// The last of d.labels must be A₃'s, as that is the one dropped when view.a3 is false.
std::string TaskSvg(const Drawing& d, const TaskView& view, const std::string& font_family) {
  FoldDrawing task;
  task.width = d.width;
  task.height = d.height;
  task.scale = d.scale;
  task.origin = d.origin;
  const double s = d.scale;
  const Pt o = d.origin;
  constexpr std::int32_t kAxes = 0x606060;
  constexpr std::int32_t kLinks = 0x8c8c8c;
  for (const Segment* axis : {&d.axisX, &d.axisZ, &d.axisYDown, &d.axisYRight})
    AddLine(task, "axis", {axis->a, axis->b}, kAxes);
  // A tick across each axis every kTickUnits, numbered above the x and y₃
  // axes, left of the z axis and right of the y₁ axis (on its left the
  // first number would sit on O's letter).
  std::vector<Label> numbers;
  constexpr double kTickHalf = 3.0;
  // kTickUnits must be positive, or the loop would not end. Each step puts a tick at the same
  // distance left, right, up and down from O.
  for (int u = kTickUnits; u <= 100; u += kTickUnits) {
    const double k = s * u;
    const std::string n = std::to_string(u);
    AddLine(task, "tick", {{o.x - k, o.y - kTickHalf}, {o.x - k, o.y + kTickHalf}}, kAxes);
    AddLine(task, "tick", {{o.x + k, o.y - kTickHalf}, {o.x + k, o.y + kTickHalf}}, kAxes);
    AddLine(task, "tick", {{o.x - kTickHalf, o.y - k}, {o.x + kTickHalf, o.y - k}}, kAxes);
    AddLine(task, "tick", {{o.x - kTickHalf, o.y + k}, {o.x + kTickHalf, o.y + k}}, kAxes);
    // Numbers are held back until the lines and circles are in the list, so that none of those
    // paints over them.
    numbers.push_back({n, {o.x - k, o.y - kTickHalf - 1}, HAlign::Center, VAlign::Bottom});
    numbers.push_back({n, {o.x + k, o.y - kTickHalf - 1}, HAlign::Center, VAlign::Bottom});
    numbers.push_back({n, {o.x - kTickHalf - 2, o.y - k}, HAlign::Right, VAlign::Middle});
    numbers.push_back({n, {o.x + kTickHalf + 2, o.y + k}, HAlign::Left, VAlign::Middle});
  }
  AddLine(task, "constantLine", {d.constantLine.a, d.constantLine.b}, kLinks);
  AddLine(task, "link", {d.a1a2.a, d.a1a2.b}, kLinks);
  if (view.a3)
    for (const Segment* link : {&d.a2a3, &d.a1ToBend, &d.bendToA3})
      AddLine(task, "link", {link->a, link->b}, kLinks);
  AddCircle(task, "a1", d.a1, d.pointRadius, kColourA1);
  AddCircle(task, "a2", d.a2, d.pointRadius, kColourA2);
  if (view.a3) AddCircle(task, "a3", d.a3, d.pointRadius, kColourA3);
  // Independent of view.a3: the marker can be shown without the right point.
  if (view.marker) {
    // A diamond, hollow in the middle, red: told from the circles by its
    // shape and its colour.
    const double mx = o.x + s * view.marker_y;
    // Sheet y grows downwards, so z is subtracted. At scale 2 with O at (200, 150), a marker at y
    // 30, z 40 is centred on (260, 70).
    const double my = o.y - s * view.marker_z;
    const double r = d.pointRadius + 2.0;
    // The first corner is repeated because a polyline does not close itself.
    AddLine(task, "marker", {{mx, my - r}, {mx + r, my}, {mx, my + r}, {mx - r, my}, {mx, my - r}},
            0xd00000, 2.0);
  }
  for (const Label& number : numbers) AddText(task, "tick", number, 9);
  // The axes' letters and O, A₁ and A₂; A₃ where it is drawn.
  for (std::size_t i = 0; i < d.labels.size(); ++i)
    if (i + 1 < d.labels.size() || view.a3) AddText(task, "label", d.labels[i], 14);
  AddText(
      task, "label",
      {"k\u2080", {d.constantLine.b.x + kLabelGap, d.constantLine.b.y}, HAlign::Left, VAlign::Top},
      14);
  return Svg(task, font_family);
}

}  // namespace epure

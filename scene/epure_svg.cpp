#include "epure_svg.h"

#include <cstdio>
#include <vector>

#include "scene.h"

namespace epure {
namespace {

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string s = buffer;
  // "12.50" -> "12.5", "12.00" -> "12"
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string Colour(std::int32_t rgb) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%06x", static_cast<unsigned>(rgb) & 0xFFFFFFu);
  return buffer;
}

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
  std::string out = "<" + std::string(element) + " class=\"" + Escaped(item.name) + "\"";
  if (item.opacity < 1.0) out += " opacity=\"" + Num(item.opacity) + "\"";
  return out;
}

void RichText(std::string& svg, const Item& item, bool named) {
  svg += Open("text", item) + " x=\"" + Num(item.points[0].x) + "\" y=\"" + Num(item.points[0].y) +
         "\" font-size=\"" + Num(item.pixels) + "\"" + Placement(item.h, item.v) + " fill=\"" +
         Colour(item.colour) + "\"";
  if (named) svg += " data-name=\"" + Escaped(PlainText(item.runs)) + "\"";
  svg += ">";
  // An index lowered by 0.3 of the size, at 0.7 of it; the base line back after it.
  const std::string drop = Num(0.3 * item.pixels);
  bool lowered = false;
  for (const Run& run : item.runs) {
    if (run.sub == lowered) {
      svg += Escaped(run.text);
    } else if (run.sub) {
      svg += "<tspan dy=\"" + drop + "\" font-size=\"" + Num(0.7 * item.pixels) + "\">" +
             Escaped(run.text) + "</tspan>";
    } else {
      svg += "<tspan dy=\"-" + drop + "\">" + Escaped(run.text) + "</tspan>";
    }
    lowered = run.sub;
  }
  svg += "</text>\n";
}

// The document's start: its size, and the face.
std::string Sheet(double width, double height) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
         Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) +
         "\">\n<rect width=\"" + Num(width) + "\" height=\"" + Num(height) +
         "\" fill=\"#efefef\"/>\n";
}

}  // namespace

std::string Svg(const FoldDrawing& d, const std::string& font_family) {
  std::string svg = Sheet(d.width, d.height);
  svg += "<g font-family=\"" + Escaped(font_family) + ", sans-serif\" stroke-linecap=\"butt\">\n";
  for (const Item& item : d.items) {
    if (item.opacity <= 0.0 || item.points.empty()) continue;
    switch (item.shape) {
      case Shape::Polygon:
        svg += Open("polygon", item) + " points=\"" + Points(item.points) + "\" fill=\"" +
               Colour(item.colour) + "\"/>\n";
        break;
      case Shape::Line:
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

}  // namespace epure

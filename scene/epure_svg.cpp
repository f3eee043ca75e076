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

void Line(std::string& svg, const Segment& s) {
  svg += "<line x1=\"" + Num(s.a.x) + "\" y1=\"" + Num(s.a.y) + "\" x2=\"" + Num(s.b.x) +
         "\" y2=\"" + Num(s.b.y) + "\"/>\n";
}

void Text(std::string& svg, const Label& label, int pixels, const char* cls) {
  const char* anchor = label.h == HAlign::Left     ? "start"
                       : label.h == HAlign::Center ? "middle"
                                                   : "end";
  const char* baseline = label.v == VAlign::Top      ? "text-before-edge"
                         : label.v == VAlign::Middle ? "central"
                                                     : "text-after-edge";
  svg += "<text class=\"" + std::string(cls) + "\" x=\"" + Num(label.anchor.x) + "\" y=\"" +
         Num(label.anchor.y) + "\" font-size=\"" + std::to_string(pixels) + "\" text-anchor=\"" +
         anchor + "\" dominant-baseline=\"" + baseline + "\">" + Escaped(label.text) + "</text>\n";
}

void Circle(std::string& svg, const Pt& p, double r, std::int32_t colour, const char* name) {
  svg += "<circle class=\"" + std::string(name) + "\" cx=\"" + Num(p.x) + "\" cy=\"" + Num(p.y) +
         "\" r=\"" + Num(r) + "\" fill=\"" + Colour(colour) + "\"/>\n";
}

}  // namespace

std::string Svg(const Drawing& d, const std::string& font_family) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(d.width) +
                    "\" height=\"" + Num(d.height) + "\" viewBox=\"0 0 " + Num(d.width) + " " +
                    Num(d.height) + "\">\n";
  svg +=
      "<rect width=\"" + Num(d.width) + "\" height=\"" + Num(d.height) + "\" fill=\"#efefef\"/>\n";
  // Axes a dark grey, linking lines a lighter one, both thin.
  svg += "<g class=\"axes\" stroke=\"#606060\" stroke-width=\"1\" stroke-linecap=\"butt\">\n";
  for (const Segment* axis : {&d.axisX, &d.axisZ, &d.axisYDown, &d.axisYRight}) Line(svg, *axis);
  svg +=
      "</g>\n<g class=\"links\" stroke=\"#8c8c8c\" stroke-width=\"1\" stroke-linecap=\"butt\">\n";
  for (const Segment* link : {&d.constantLine, &d.a1a2, &d.a2a3, &d.a1ToBend, &d.bendToA3})
    Line(svg, *link);
  svg += "</g>\n";
  Circle(svg, d.a1, d.pointRadius, kColourA1, "a1");
  Circle(svg, d.a2, d.pointRadius, kColourA2, "a2");
  Circle(svg, d.a3, d.pointRadius, kColourA3, "a3");
  svg += "<g font-family=\"" + Escaped(font_family) + ", sans-serif\" fill=\"#000000\">\n";
  for (const Label& label : d.labels) Text(svg, label, 14, "label");
  Text(svg, d.caption, 15, "caption");
  svg += "</g>\n</svg>\n";
  return svg;
}

std::string TaskSvg(const Drawing& d, const TaskView& view, const std::string& font_family) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(d.width) +
                    "\" height=\"" + Num(d.height) + "\" viewBox=\"0 0 " + Num(d.width) + " " +
                    Num(d.height) + "\">\n";
  svg +=
      "<rect width=\"" + Num(d.width) + "\" height=\"" + Num(d.height) + "\" fill=\"#ffffff\"/>\n";
  const double s = d.scale;
  const Pt o = d.origin;
  svg += "<g class=\"axes\" stroke=\"#606060\" stroke-width=\"1\" stroke-linecap=\"butt\">\n";
  for (const Segment* axis : {&d.axisX, &d.axisZ, &d.axisYDown, &d.axisYRight}) Line(svg, *axis);
  // A tick across each axis every kTickUnits, numbered on the side away
  // from the quarter the projections leave free.
  std::vector<Label> numbers;
  constexpr double kTickHalf = 3.0;
  for (int u = kTickUnits; u <= 100; u += kTickUnits) {
    const double k = s * u;
    const std::string n = std::to_string(u);
    Line(svg, {{o.x - k, o.y - kTickHalf}, {o.x - k, o.y + kTickHalf}});
    Line(svg, {{o.x + k, o.y - kTickHalf}, {o.x + k, o.y + kTickHalf}});
    Line(svg, {{o.x - kTickHalf, o.y - k}, {o.x + kTickHalf, o.y - k}});
    Line(svg, {{o.x - kTickHalf, o.y + k}, {o.x + kTickHalf, o.y + k}});
    numbers.push_back({n, {o.x - k, o.y - kTickHalf - 1}, HAlign::Center, VAlign::Bottom});
    numbers.push_back({n, {o.x + k, o.y - kTickHalf - 1}, HAlign::Center, VAlign::Bottom});
    numbers.push_back({n, {o.x - kTickHalf - 2, o.y - k}, HAlign::Right, VAlign::Middle});
    numbers.push_back({n, {o.x - kTickHalf - 2, o.y + k}, HAlign::Right, VAlign::Middle});
  }
  svg +=
      "</g>\n<g class=\"links\" stroke=\"#8c8c8c\" stroke-width=\"1\" stroke-linecap=\"butt\">\n";
  Line(svg, d.constantLine);
  Line(svg, d.a1a2);
  if (view.a3)
    for (const Segment* link : {&d.a2a3, &d.a1ToBend, &d.bendToA3}) Line(svg, *link);
  svg += "</g>\n";
  Circle(svg, d.a1, d.pointRadius, kColourA1, "a1");
  Circle(svg, d.a2, d.pointRadius, kColourA2, "a2");
  if (view.a3) Circle(svg, d.a3, d.pointRadius, kColourA3, "a3");
  if (view.marker) {
    // A diamond, hollow in the middle, red: told from the circles by its
    // shape and its colour.
    const double mx = o.x + s * view.marker_y;
    const double my = o.y - s * view.marker_z;
    const double r = d.pointRadius + 2.0;
    svg += "<polygon class=\"marker\" points=\"" + Num(mx) + "," + Num(my - r) + " " + Num(mx + r) +
           "," + Num(my) + " " + Num(mx) + "," + Num(my + r) + " " + Num(mx - r) + "," + Num(my) +
           "\" fill=\"none\" stroke=\"#d00000\" stroke-width=\"2\"/>\n";
  }
  svg += "<g font-family=\"" + Escaped(font_family) + ", sans-serif\" fill=\"#000000\">\n";
  for (const Label& number : numbers) Text(svg, number, 9, "tick");
  // The axes' letters and O, A₁ and A₂; A₃ where it is drawn.
  for (std::size_t i = 0; i < d.labels.size(); ++i)
    if (i + 1 < d.labels.size() || view.a3) Text(svg, d.labels[i], 14, "label");
  Text(svg,
       {"k\u2080", {d.constantLine.b.x + kLabelGap, d.constantLine.b.y}, HAlign::Left, VAlign::Top},
       14, "label");
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace epure

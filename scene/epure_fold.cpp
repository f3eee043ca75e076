/*
 * Computes the picture of point A and its three planes at any fold from 0, the spatial view, to
 * 90, the flat sheet, as a list of shapes and texts. Fold places everything in the model, turning
 * what lies on П₁ and П₃, then projects it through view angles that shrink to zero as the fold
 * closes, and scales it to the sheet. Items are listed back to front, so their order matters as
 * much as their places. The text functions read names back from a finished drawing or describe the
 * point in words. FoldControl holds the fold angle itself, moved by keys, direct setting or timed
 * play.
 */
#include "epure_fold.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "scene.h"

namespace epure {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPlaneUnits = 100.0;  // the planes' quadrants, as the main view draws them
constexpr int kArcSteps = 24;
// The fold from which what is only flat fades in and what is only spatial
// fades out.
constexpr double kFadeFrom = 80.0;

// The main view's colours, as they show over its face: the axes and the
// projecting lines are translucent there, the planes fainter still.
constexpr std::int32_t kViewAxisX = 0xF27E7E;
constexpr std::int32_t kViewAxisY = 0x737EFE;
constexpr std::int32_t kViewAxisZ = 0xDCE070;
constexpr std::int32_t kViewProjecting = 0xE8A0A0;
constexpr std::int32_t kViewLetters = 0xFF00FF;
constexpr std::int32_t kPlaneH = 0x00FFFF;  // П₁, xy
constexpr std::int32_t kPlaneV = 0x0000FF;  // П₂, xz
constexpr std::int32_t kPlaneW = 0x00FF00;  // П₃, yz
constexpr double kPlaneOpacity = 0.15;
// The épure's own: axes a dark grey, linking lines a lighter one, the
// axis points darker, texts black.
constexpr std::int32_t kAxis = 0x606060;
constexpr std::int32_t kLink = 0x8C8C8C;
constexpr std::int32_t kMark = 0x404040;
constexpr std::int32_t kText = 0x000000;

// Needs lo <= hi. A NaN comes out as lo, because std::max keeps its first argument when the
// comparison is false.
double Clamp(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

// Takes off the nearest whole number of turns, leaving an angle within -180..180: 350 becomes -10.
// ViewAt relies on this to turn back the short way.
double Wrap(double degrees) { return degrees - 360.0 * std::round(degrees / 360.0); }

// Each colour byte is blended and rounded by itself. k must stay within 0..1, or a byte could
// spill into its neighbour. Halfway from 0xF2 to 0x60 is 169, that is 0xA9.
std::int32_t Mix(std::int32_t from, std::int32_t to, double k) {
  std::int32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    out |= static_cast<std::int32_t>(std::lround(a + (b - a) * k)) << shift;
  }
  return out;
}

Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// П₁ turned by -f about +x, and П₃ by +f about +z.
Vec3 OnH(double x, double y, double f) { return {x, y * std::cos(f), -y * std::sin(f)}; }
// At f = 0 both give the unturned places, (x, y, 0) and (0, y, z). At a right angle y has gone to
// -z on П₁ and to -x on П₃, so both planes lie in the plane of П₂.
Vec3 OnW(double y, double z, double f) { return {-y * std::sin(f), y * std::cos(f), z}; }

Item Shaped(Shape shape, const char* name, std::vector<Pt> points, std::int32_t colour,
            double opacity) {
  Item item;
  item.shape = shape;
  item.name = name;
  item.points = std::move(points);
  item.colour = colour;
  // Callers pass their fades as they come; the limits are kept here.
  item.opacity = Clamp(opacity, 0.0, 1.0);
  return item;
}

Item Text(const char* name, std::vector<Run> runs, Pt anchor, HAlign h, VAlign v, double opacity,
          std::int32_t colour = kText) {
  Item item = Shaped(Shape::Text, name, {anchor}, colour, opacity);
  item.runs = std::move(runs);
  item.h = h;
  item.v = v;
  return item;
}

// The flag in a run marks it as a subscript.
std::vector<Run> Plain(const std::string& text) { return {{text, false}}; }
std::vector<Run> Indexed(const std::string& base, const std::string& index) {
  return {{base, false}, {index, true}};
}

}  // namespace

// Gives the first item of that name, or null. The pointer goes into items, so it lasts only until
// that vector changes or the drawing goes.
const Item* FoldDrawing::Find(const std::string& name) const {
  for (const Item& item : items)
    if (item.name == name) return &item;
  return nullptr;
}

FoldModel Model(float x, float y, float z, double fold) {
  const double f = Clamp(fold, 0.0, 90.0) * kPi / 180.0;
  const double X = x, Y = y, Z = z;
  // A and A₂ stay where they are; only A₁ and A₃ turn. For (20; 40; 60) at 90, A₁ is at (20, 0,
  // -40) and A₃ at (-40, 0, 60), up to rounding.
  return {{X, Y, Z}, OnH(X, Y, f), {X, 0.0, Z}, OnW(Y, Z, f)};
}

// The angles are wrapped before they are scaled, so a view at 350 is treated as -10 and at fold 45
// stands at -5. At 90 both are zero and the flat sheet faces the viewer squarely.
Angles ViewAt(double rot_x, double rot_y, double fold) {
  const double k = 1.0 - Clamp(fold, 0.0, 90.0) / 90.0;
  return {Wrap(rot_x) * k, Wrap(rot_y) * k};
}

Vec3 Project(const Vec3& p, const Angles& view) {
  // The main view's model turn: 90° about x, 180° about z, then the
  // angles about y and x; so (x, y, z) is (-x, z, y) before the angles.
  const Vec3 q{-p.x, p.z, p.y};
  // The turn about y comes first, then the one about x; swapping them would give another view. The
  // result is x to the right, y up and z towards the viewer. With no angles the folded A₁ (20, 0,
  // -40) comes out at (-20, -40), which is where Layout puts it.
  const double ay = view.y * kPi / 180.0, ax = view.x * kPi / 180.0;
  const Vec3 r{q.x * std::cos(ay) + q.z * std::sin(ay), q.y,
               -q.x * std::sin(ay) + q.z * std::cos(ay)};
  return {r.x, r.y * std::cos(ax) - r.z * std::sin(ax), r.y * std::sin(ax) + r.z * std::cos(ax)};
}

FoldDrawing Fold(float x, float y, float z, double rot_x, double rot_y, double fold, double width,
                 double height) {
  FoldDrawing d;
  d.width = std::max(0.0, width);
  d.height = std::max(0.0, height);
  d.fold = Clamp(fold, 0.0, 90.0);
  const double f = d.fold * kPi / 180.0;
  const double g = d.fold / 90.0;  // 0 .. 1 over the fold
  // Below 80 t is 0, at 85 it is 0.5 and at 90 it is 1. Flat-only items take t as their opacity
  // and spatial-only ones 1 - t, so one set goes out as the other comes in, while g drives colours
  // and widths over the whole way.
  const double t = Clamp((d.fold - kFadeFrom) / (90.0 - kFadeFrom), 0.0, 1.0);  // the last 10°
  const Angles view = ViewAt(rot_x, rot_y, d.fold);
  const double X = x, Y = y, Z = z;
  const FoldModel m = Model(x, y, z, d.fold);

  // Everything drawn, in the model.
  const double L = kAxisUnits, Q = kPlaneUnits;
  const Vec3 o{};
  const Vec3 axisX{L, 0, 0}, axisZ{0, 0, L}, axisY1 = OnH(0, L, f), axisY3 = OnW(L, 0, f);
  const Vec3 ax{X, 0, 0}, az{0, 0, Z}, ay1 = OnH(0, Y, f), ay3 = OnW(Y, 0, f);
  const double back = std::min(0.0, Y);
  // The sum of the two turned y vectors is the corner they span, which at 90 is as far right of O
  // as below it, on the 45° line. For a negative y the line starts at back, so it still reaches
  // the bend: y = -30 puts both 30 left of O and 30 above.
  const Vec3 k0From = Add(OnH(0, back, f), OnW(back, 0, f)), k0To = Add(axisY1, axisY3);
  // Before 90 this corner is off the turned planes, but the lines through it stay at opacity 0 up
  // to fold 80.
  const Vec3 bend = Add(ay1, ay3);
  const std::vector<Vec3> planeH{o, OnH(0, Q, f), OnH(Q, Q, f), OnH(Q, 0, f)};
  const std::vector<Vec3> planeV{o, {Q, 0, 0}, {Q, 0, Q}, {0, 0, Q}};
  const std::vector<Vec3> planeW{o, OnW(0, Q, f), OnW(Q, Q, f), OnW(Q, 0, f)};
  std::vector<Vec3> arc1, arc3;
  for (int i = 0; i <= kArcSteps; ++i) {
    // Step 0 is the unturned place and the last step the present fold, so each arc ends at its
    // point and grows with the fold. At fold 0 all its points coincide.
    const double a = f * i / kArcSteps;
    arc1.push_back(OnH(X, Y, a));
    arc3.push_back(OnW(Y, Z, a));
  }

  // The scale: everything drawn fits with today's room for the labels, and
  // at 90 it is today's.
  double reachU = 0.0, reachV = 0.0;
  // Distances are taken from O, which sits in the middle of the sheet, so the larger side decides
  // for both.
  const auto reach = [&](const Vec3& p) {
    const Vec3 s = Project(p, view);
    reachU = std::max(reachU, std::abs(s.x));
    reachV = std::max(reachV, std::abs(s.y));
  };
  for (const Vec3& p : {axisX, axisZ, axisY1, axisY3, m.a, m.a1, m.a2, m.a3, k0From, k0To, bend})
    reach(p);
  for (const std::vector<Vec3>* set :
       std::initializer_list<const std::vector<Vec3>*>{&planeH, &planeV, &planeW, &arc1, &arc3})
    for (const Vec3& p : *set) reach(p);
  const double room = kHalfUnits - kAxisUnits;
  const double cx = d.width / 2.0, cy = d.height / 2.0;
  const double across = std::max(0.0, cx - kMargin);
  const double down = std::max(0.0, cy - kMargin - kCaptionBand);
  // The divisors never fall below kHalfUnits, so the scale grows no larger than the flat
  // drawing's. With nothing reaching past 110 units, a 420 by 434 sheet gives min(202, 183) / 122
  // = 1.5. A point reaching 200 units across makes that divisor 212 and shrinks the whole picture.
  // A sheet too small for its margins gives 0, and all points fall on O.
  d.scale = std::min(across / std::max(kHalfUnits, reachU + room),
                     down / std::max(kHalfUnits, reachV + room));
  d.origin = {cx, cy};
  const double s = d.scale;
  // The sheet's y runs downwards, hence the minus.
  const auto at = [&](const Vec3& p) {
    const Vec3 q = Project(p, view);
    return Pt{cx + s * q.x, cy - s * q.y};
  };
  const auto depth = [&](const Vec3& p) { return Project(p, view).z; };
  const auto many = [&](const std::vector<Vec3>& ps) {
    std::vector<Pt> out;
    for (const Vec3& p : ps) out.push_back(at(p));
    return out;
  };
  const auto line = [&](const char* name, const Vec3& a, const Vec3& b, std::int32_t colour,
                        double opacity) {
    return Shaped(Shape::Line, name, {at(a), at(b)}, colour, opacity);
  };
  const auto off = [](Pt p, double dx, double dy) { return Pt{p.x + dx, p.y + dy}; };

  // The planes, the farthest first.
  struct Plane {
    const char* name;
    const std::vector<Vec3>* corners;
    std::int32_t colour;
    double depth;
  };
  std::vector<Plane> planes = {{"planeH", &planeH, kPlaneH, 0.0},
                               {"planeV", &planeV, kPlaneV, 0.0},
                               {"planeW", &planeW, kPlaneW, 0.0}};
  for (Plane& p : planes) {
    // Every plane has four corners, so the sums order them just as the averages would.
    for (const Vec3& c : *p.corners) p.depth += depth(c);
  }
  // A greater depth is nearer, so ascending order puts the far planes first. Equal depths keep the
  // order listed above.
  std::stable_sort(planes.begin(), planes.end(),
                   [](const Plane& a, const Plane& b) { return a.depth < b.depth; });
  for (const Plane& p : planes)
    d.items.push_back(
        Shaped(Shape::Polygon, p.name, many(*p.corners), p.colour, kPlaneOpacity * (1.0 - t)));

  // The axes, from the main view's colours to the épure's grey.
  const double axisWidth = 1.0 + 3.0 * (1.0 - g);
  // Each line is copied out of the list, whose elements are const, so that its width can be set: 4
  // at fold 0, 1 at 90.
  for (Item axis : {line("axisX", o, axisX, Mix(kViewAxisX, kAxis, g), 1.0),
                    line("axisZ", o, axisZ, Mix(kViewAxisZ, kAxis, g), 1.0),
                    line("axisY1", o, axisY1, Mix(kViewAxisY, kAxis, g), 1.0),
                    line("axisY3", o, axisY3, Mix(kViewAxisY, kAxis, g), 1.0)}) {
    axis.width = axisWidth;
    d.items.push_back(axis);
  }
  // The constant line and the bend of the linking lines on it.
  d.items.push_back(line("k0", k0From, k0To, kLink, t));
  d.items.push_back(line("a1ToBend", m.a1, bend, kLink, t));
  d.items.push_back(line("bendToA3", bend, m.a3, kLink, t));
  // The arcs A₁ and A₃ went along, while they move.
  d.items.push_back(Shaped(Shape::Line, "arcA1", many(arc1), kLink, 1.0 - t));
  d.items.push_back(Shaped(Shape::Line, "arcA3", many(arc3), kLink, 1.0 - t));
  // The projecting lines, which become the linking lines; A to A₂ shrinks
  // into A₂.
  const double linkWidth = 1.0 + 2.0 * (1.0 - g);
  // These lines end at A, not A₂, yet close into the flat linking lines: seen straight on at 90,
  // (20, 40, 60) and (20, 0, 60) both land on (-20, 60).
  for (Item link : {line("a1a2", m.a1, m.a, Mix(kViewProjecting, kLink, g), 1.0),
                    line("a2a3", m.a, m.a3, Mix(kViewProjecting, kLink, g), 1.0),
                    line("aa2", m.a, m.a2, Mix(kViewProjecting, kLink, g), 1.0 - t)}) {
    link.width = linkWidth;
    d.items.push_back(link);
  }
  // The points where the linking lines cross the axes.
  for (const auto& [name, p] : {std::pair{"markX", ax}, std::pair{"markZ", az},
                                std::pair{"markY1", ay1}, std::pair{"markY3", ay3}}) {
    Item mark = Shaped(Shape::Circle, name, {at(p)}, kMark, t);
    mark.radius = 2.5;
    d.items.push_back(mark);
  }
  // A and its projections, the farthest first.
  struct Marker {
    const char* name;
    Vec3 p;
    std::int32_t colour;
    double radius, opacity;
  };
  // A is drawn larger, and fades out because at 90 it lies exactly over A₂; for a positive y it is
  // also the nearer of the two and would cover it.
  std::vector<Marker> markers = {{"a", m.a, kColourA, kPointRadius * 1.4, 1.0 - t},
                                 {"a1", m.a1, kColourA1, kPointRadius, 1.0},
                                 {"a2", m.a2, kColourA2, kPointRadius, 1.0},
                                 {"a3", m.a3, kColourA3, kPointRadius, 1.0}};
  std::stable_sort(markers.begin(), markers.end(),
                   [&](const Marker& a, const Marker& b) { return depth(a.p) < depth(b.p); });
  for (const Marker& mk : markers) {
    Item c = Shaped(Shape::Circle, mk.name, {at(mk.p)}, mk.colour, mk.opacity);
    c.radius = mk.radius;
    d.items.push_back(c);
  }

  // The texts.  The main view's letters at the axes' ends, going out.
  const auto beyond = [&](const Vec3& end) {
    // The axes start at O, so multiplying an end by 118/110 moves it 8 units further along its own
    // axis. The distance is in units and scales with the sheet, unlike the pixel gaps of the flat
    // names.
    const double k = (kAxisUnits + 8.0) / kAxisUnits;
    return at({end.x * k, end.y * k, end.z * k});
  };
  using Letter = std::tuple<const char*, const char*, Vec3>;
  for (const auto& [name, letter, end] :
       {Letter{"letterX", "x", axisX}, Letter{"letterZ", "z", axisZ},
        Letter{"letterY1", "y", axisY1}, Letter{"letterY3", "y", axisY3}}) {
    d.items.push_back(Text(name, Plain(letter), beyond(end), HAlign::Center, VAlign::Middle,
                           1.0 - t, kViewLetters));
  }
  // 7.5 pixels each way, past the circle's radius of 5.
  const double pg = kLabelGap + kPointRadius / 2.0;
  const Pt a = at(m.a), a1 = at(m.a1), a2 = at(m.a2), a3 = at(m.a3);
  const Pt O = d.origin;
  // From here the anchors, gaps and alignments of the axis, O and projection names repeat those of
  // Layout; changing one side alone would make the closed fold differ from the flat drawing.
  d.items.push_back(
      Text("nameX", Plain("x"), off(at(axisX), 0, -kLabelGap), HAlign::Left, VAlign::Bottom, t));
  d.items.push_back(Text("nameY1", Indexed("y", "1"), off(at(axisY1), kLabelGap, 0), HAlign::Left,
                         VAlign::Bottom, t));
  d.items.push_back(
      Text("nameZ", Plain("z"), off(at(axisZ), kLabelGap, 0), HAlign::Left, VAlign::Top, t));
  d.items.push_back(Text("nameY3", Indexed("y", "3"), off(at(axisY3), 0, -kLabelGap), HAlign::Right,
                         VAlign::Bottom, t));
  d.items.push_back(
      Text("nameO", Plain("O"), off(O, -kLabelGap, kLabelGap), HAlign::Right, VAlign::Top, 1.0));
  d.items.push_back(
      Text("nameA", Plain("A"), off(a, pg, -pg), HAlign::Left, VAlign::Bottom, 1.0 - t));
  d.items.push_back(
      Text("nameA1", Plain("A\u2081"), off(a1, -pg, pg), HAlign::Right, VAlign::Top, 1.0));
  d.items.push_back(
      Text("nameA2", Plain("A\u2082"), off(a2, -pg, -pg), HAlign::Right, VAlign::Bottom, 1.0));
  d.items.push_back(
      Text("nameA3", Plain("A\u2083"), off(a3, pg, -pg), HAlign::Left, VAlign::Bottom, 1.0));
  // The textbook's names of the flat drawing.
  d.items.push_back(Text("nameK0", Indexed("k", "0"), off(at(k0To), -kLabelGap, 0), HAlign::Right,
                         VAlign::Top, t));
  d.items.push_back(Text("nameAx", Indexed("A", "x"), off(at(ax), -kLabelGap, kLabelGap),
                         HAlign::Right, VAlign::Top, t));
  d.items.push_back(Text("nameAz", Indexed("A", "z"), off(at(az), kLabelGap, -kLabelGap),
                         HAlign::Left, VAlign::Bottom, t));
  d.items.push_back(Text("nameAy1", Indexed("A", "y\u2081"), off(at(ay1), -kLabelGap, kLabelGap),
                         HAlign::Right, VAlign::Top, t));
  d.items.push_back(Text("nameAy3", Indexed("A", "y\u2083"), off(at(ay3), kLabelGap, kLabelGap),
                         HAlign::Left, VAlign::Top, t));
  // The caption hangs from the scaled drawing, not from the sheet's edge. At scale 1.5 on a sheet
  // 434 high its middle is at 217 + 183 + 13 = 413.
  Item caption =
      Text("caption", Plain(Caption(x, y, z)), {cx, cy + s * kHalfUnits + kCaptionBand / 2.0},
           HAlign::Center, VAlign::Middle, 1.0);
  caption.pixels = 15.0;
  d.items.push_back(caption);
  return d;
}

// The subscript digits, each written out: the page's fonts keep the
// characters its sources write (web/texts.py).
constexpr const char* kSubscriptDigits[] = {"\u2080", "\u2081", "\u2082", "\u2083", "\u2084",
                                            "\u2085", "\u2086", "\u2087", "\u2088", "\u2089"};

// Subscript digits and x become their Unicode characters; anything else passes byte by byte. So A
// with index x gives "Aₓ", while the index y₁ keeps a full-size y and its ready-made subscript,
// whose UTF-8 bytes match neither test: "Ay₁".
std::string PlainText(const std::vector<Run>& runs) {
  std::string out;
  for (const Run& run : runs) {
    if (!run.sub) {
      out += run.text;
      continue;
    }
    for (char c : run.text) {
      if (c >= '0' && c <= '9') {
        out += kSubscriptDigits[c - '0'];
      } else if (c == 'x') {
        out += "\u2093";
      } else {
        out += c;
      }
    }
  }
  return out;
}

// Names follow the order of kFlatNameItems. Being found is not enough, since faded items remain in
// the drawing at opacity 0.
std::vector<std::string> FlatNames(const FoldDrawing& drawing) {
  std::vector<std::string> names;
  for (const char* name : kFlatNameItems)
    if (const Item* item = drawing.Find(name); item && item->opacity > 0.0)
      names.push_back(PlainText(item->runs));
  return names;
}

bool IsFlatName(const std::string& item_name) {
  for (const char* name : kFlatNameItems)
    if (item_name == name) return true;
  return false;
}

std::string FoldDescription(float x, float y, float z, double fold) {
  // The rounded angle decides, so 89.5 already reads as the finished flat drawing, while 89.4 is
  // announced as 89°.
  const long degrees = std::lround(Clamp(fold, 0.0, 90.0));
  if (degrees >= 90) return Description(x, y, z);
  return "Совмещение " + std::to_string(degrees) + "°. " + Description(x, y, z);
}

// ---- FoldControl -----------------------------------------------------------

int FoldControl::Degrees() const { return static_cast<int>(std::lround(value_)); }

// Tests the same things in the same order as Toggle, so the caption names what the next press will
// do; the two must change together.
std::string FoldControl::ButtonText() const {
  if (Playing()) return "Пауза";
  return value_ < 90.0 ? "Совместить" : "Вернуть";
}

bool FoldControl::Set(double degrees) {
  // Setting the angle by hand stops play, even when the angle stays the same. A false result
  // therefore speaks of the angle only, and the button's text may still have changed.
  direction_ = 0;
  const double v = Clamp(degrees, 0.0, 90.0);
  if (v == value_) return false;
  value_ = v;
  return true;
}

// Arrows step from the rounded angle, so a stop at 44.6 counts as 45, and Set keeps the ends.
// Space returns false because it only starts or stops play; the angle moves with the next Tick.
bool FoldControl::Press(Key key) {
  switch (key) {
    case Key::Left: return Set(Degrees() - kStep);
    case Key::Right: return Set(Degrees() + kStep);
    case Key::Home: return Set(0.0);
    case Key::End: return Set(90.0);
    case Key::Space: Toggle(); return false;
  }
  return false;
}

void FoldControl::Toggle() {
  if (Playing())
    direction_ = 0;
  else
    direction_ = value_ < 90.0 ? 1 : -1;
}

bool FoldControl::Tick(double seconds) {
  if (!Playing() || seconds <= 0.0) return false;
  const double before = value_;
  // The step follows the time passed, so a full sweep takes kPlaySeconds however uneven the ticks
  // are; half that time moves 45 degrees.
  value_ = Clamp(value_ + direction_ * 90.0 * seconds / kPlaySeconds, 0.0, 90.0);
  // Clamp returns the limits themselves, so exact comparison is enough to notice the end and stop.
  // The tick that arrives there still returns true.
  if (value_ == 0.0 || value_ == 90.0) direction_ = 0;
  return value_ != before;
}

}  // namespace epure

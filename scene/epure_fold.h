// The bringing together of the projection planes: from the point in space,
// as the main view shows it, to its flat épure.  At fold 0 the horizontal
// plane П₁ and the profile plane П₃ stand where they are in space and the
// picture is seen from the main view's angles; at fold f П₁ is turned by -f
// about +x and П₃ by +f about +z, carrying A₁ and A₃, while the viewpoint
// goes linearly to 0/0; at fold 90 all three lie in the frontal plane and
// the picture is today's épure (epure::Layout), point for point, with the
// textbook's names added: y₁, y₃, k₀, Aₓ, A_z, A_y₁, A_y₃.
//
// A display list, drawn in order (back to front), each item with its
// opacity: the painters (the desktop's window, the SVG) only draw it.
// Plain C++, no toolkit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "epure.h"

namespace epure {

// A point of the model, in coordinate units: x, y, z as the main view has
// them.
struct Vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// A piece of a label's text: the base line, or an index below it.
struct Run {
  std::string text;  // UTF-8
  bool sub = false;
};

enum class Shape {
  Polygon,  // filled, no outline: points are its corners
  Line,     // stroked: two points, or more for a polyline
  Circle,   // filled: points[0] is the centre
  Text,     // points[0] is the anchor
};

struct Item {
  Shape shape = Shape::Line;
  // What it is, the same at every fold: "plane1", "axisX", "a1", "nameK0"...
  std::string name;
  std::vector<Pt> points;
  std::int32_t colour = 0;  // 0xRRGGBB
  double opacity = 1.0;     // 0 (not drawn) .. 1
  double width = 1.0;       // a line's, in pixels
  double radius = 0.0;      // a circle's, in pixels
  // A text's runs, its size in pixels, and which side of the anchor it lies on.
  std::vector<Run> runs;
  double pixels = 14.0;
  HAlign h = HAlign::Left;
  VAlign v = VAlign::Top;
};

struct FoldDrawing {
  double width = 0.0;
  double height = 0.0;
  double fold = 90.0;  // degrees, 0..90
  double scale = 0.0;  // pixels per coordinate unit
  Pt origin;           // O on the sheet
  std::vector<Item> items;

  // The item of this name; nullptr if there is none.
  const Item* Find(const std::string& name) const;
};

// The model at a fold: A, and its projections with their planes turned.
struct FoldModel {
  Vec3 a, a1, a2, a3;
};
FoldModel Model(float x, float y, float z, double fold);

// The viewpoint at a fold: the main view's angles, each taken into
// -180..180, going linearly to 0/0 at fold 90.
struct Angles {
  double x = 0.0;
  double y = 0.0;
};
Angles ViewAt(double rot_x, double rot_y, double fold);

// A model point as the main view's model turn puts it for the angles, in
// coordinate units: right, up, and towards the viewer.
Vec3 Project(const Vec3& p, const Angles& view);

// The drawing of the point (x, y, z), seen from the main view's angles
// (degrees), at fold (degrees, taken into 0..90), on a sheet of width by
// height.
FoldDrawing Fold(float x, float y, float z, double rot_x, double rot_y, double fold, double width,
                 double height);

// A label's text as a screen reader reads it: Unicode's subscripts where
// there are such, the letter itself where there are none ("Ay₁").
std::string PlainText(const std::vector<Run>& runs);

// The names the flat drawing adds, as a screen reader reads them, in the
// order drawn: "y₁", "y₃", "k₀", "Aₓ", "Az", "Ay₁", "Ay₃".
std::vector<std::string> FlatNames(const FoldDrawing& drawing);
// The items that draw those names, in the same order.
inline constexpr const char* kFlatNameItems[] = {"nameY1", "nameY3",  "nameK0", "nameAx",
                                                 "nameAz", "nameAy1", "nameAy3"};
// Whether the item of this name is one of those names.
bool IsFlatName(const std::string& item_name);

// What a screen reader is told of the drawing once the fold stops:
// "Совмещение 45°. " before Description() below 90, Description() at 90.
std::string FoldDescription(float x, float y, float z, double fold);

// The control of the fold, the same on the desktop and in the page: the
// slider's value, the keys, the button that plays it, and the time.
class FoldControl {
 public:
  enum class Key { Left, Right, Home, End, Space };
  static constexpr double kPlaySeconds = 2.5;  // 0 to 90, or back
  static constexpr int kStep = 5;              // degrees a key

  double Value() const { return value_; }
  bool Playing() const { return direction_ != 0; }
  // The slider's position: the value rounded to a whole degree.
  int Degrees() const;
  // "Совместить" (towards 90) or "Вернуть" (back to 0); "Пауза" while
  // it plays.
  std::string ButtonText() const;

  // The slider moved to a value by the user: it stops playing.  True when
  // the value changed.
  bool Set(double degrees);
  // A key: Left and Right 5°, Home 0, End 90, Space plays or pauses.
  bool Press(Key key);
  // The button: plays towards 90 if below it, else back to 0; pauses
  // while playing.
  void Toggle();
  // The time since the last tick, while playing: moves the value on and
  // stops at the end.  True when the value changed.
  bool Tick(double seconds);

 private:
  double value_ = 90.0;
  int direction_ = 0;  // +1 towards 90, -1 towards 0, 0 still
};

}  // namespace epure

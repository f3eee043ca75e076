// "Проверь себя": a series of ten tasks on the point, the same for a
// variant on every machine, checked at once.  Plain C++, no toolkit: the
// series' window on the desktop and in the page draw and hear what this
// decides, and `korvex --answers N` prints its key.
//
// The generator is written down here and versioned (docs/selfcheck.md):
// any change to what a variant gives is a new kGeneratorVersion, so a
// teacher's key printed for one version is never silently wrong for
// another.  Integer arithmetic only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "epure.h"

namespace selfcheck {

inline constexpr int kGeneratorVersion = 1;
inline constexpr int kFirstVariant = 1;
inline constexpr int kLastVariant = 99;
inline constexpr int kTasks = 10;
// Every coordinate is a multiple of kStep within 0..kMax.
inline constexpr int kStep = 5;
inline constexpr int kMax = 100;
// A₃ counts as right within this many units each way.
inline constexpr int kTolerance = 2;
// The drawings' ticks: one every kTick units.
inline constexpr int kTick = epure::kTickUnits;
// The sheet a task is drawn on, in pixels: the window's picture and the
// question bank's images alike.
inline constexpr int kSheetWidth = 520;
inline constexpr int kSheetHeight = 540;

// The generator: splitmix64 over a 64-bit state.
class Generator {
 public:
  Generator(int variant, int version);
  std::uint64_t Next();
  // A whole number in 0..n-1 (n > 0): the upper 32 bits of a draw scaled
  // by n.
  int Below(int n);

 private:
  std::uint64_t state_;
};

enum class Kind { ReadPoint, ThirdProjection };
// Where the point lies: no coordinate 0, on one plane, on one axis.
enum class Place { General, OnPlane, OnAxis };

struct Point {
  int x = 0;
  int y = 0;
  int z = 0;
  bool operator==(const Point&) const = default;
};

struct Task {
  Kind kind = Kind::ReadPoint;
  Place place = Place::General;
  Point point;
};

// The ten tasks of a variant (kFirstVariant..kLastVariant) for a version
// of the generator (1 is the only one so far).
std::vector<Task> MakeSeries(int variant, int version = kGeneratorVersion);

// "Координаты точки по эпюру", "Третья проекция".
const char* KindTitle(Kind kind);

// A task's épure on the sheet: the point's layout, as every drawing of the
// task shows it.
epure::Drawing TaskDrawing(const Point& point);

// A task's answer as the verdict writes it: "X = 35, Y = 60, Z = 15" for a
// reading, "A₃ (60; 15)" for the third projection.
std::string AnswerText(const Task& task);

// An answer box's text as a whole number 0..100: digits only, spaces
// around them allowed; nothing for anything else (no sign, no fraction,
// nothing beyond 100).
std::optional<int> ParseAnswer(const std::string& text);
inline constexpr char kBadAnswer[] = "Введите целое число от 0 до 100";

// The marker of A₃ on the profile plane, in whole units: y to the right,
// z up, within 0..kMax; it starts in the middle of the upper-right quarter.
struct Marker {
  int y = kMax / 2;
  int z = kMax / 2;
  bool operator==(const Marker&) const = default;
};
// A key's move of the marker: "Left", "Right", "Up", "Down", with
// "Shift+" ten units; nothing for any other key.
std::optional<Marker> MovedMarker(Marker marker, const std::string& key);
// A click at (px, py) of a drawing whose O is at (ox, oy) and whose scale
// is `scale` pixels to the unit, snapped to whole units and kept within
// the quarter.
Marker ClickedMarker(double px, double py, double ox, double oy, double scale);
// Whether the marker is A₃ of the point, within kTolerance each way.
bool MarkerRight(Marker marker, const Point& point);

// A number of ticks as a text: "3,5", "6", "0".
std::string Ticks(int units);
// What a screen reader is told of a drawing.  The projections in ticks
// from O, as a seeing student reads them: "Деления по 10 единиц. A₂: влево
// 3,5, вверх 1,5; A₁: влево 3,5, вниз 6".
std::string ProjectionsText(const Point& point);
// The marker: "A₃: вправо 5, вверх 5".
std::string MarkerText(Marker marker);

// The feedback of a check: "Верно", "Неверно. Ответ: X = 35, Y = 60,
// Z = 15", "Неверно. Ответ: A₃ (60; 15)".
std::string Verdict(bool right, const Task& task);

struct Clock {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
// "Вариант 7: 7 из 10, 2026-12-16 14:03".
std::string ResultLine(int variant, int right, int of, const Clock& when);

// What `korvex --answers N` prints: the key of variant N, one task a line;
// empty for a variant out of range.
std::string AnswerKey(int variant);

// The series as the window goes through it.
class Series {
 public:
  enum class Phase { Answering, Checked, Finished };

  explicit Series(int variant);

  int Variant() const { return variant_; }
  int Index() const { return index_; }  // 0..kTasks-1
  const Task& Current() const { return tasks_[index_]; }
  const std::vector<Task>& Tasks() const { return tasks_; }
  Phase State() const { return phase_; }
  int Right() const { return right_; }
  // Tasks checked so far.
  int Checked() const { return checked_; }
  // Whether the answer may still change.
  bool Open() const { return phase_ == Phase::Answering; }

  // "Задание 3 из 10. Координаты точки по эпюру".
  std::string Heading() const;
  // "Верно: 2 из 3" while the series goes on, "Итог: 7 из 10" after the
  // last; empty before the first check.
  std::string Score() const;
  // The feedback of the last check, or kBadAnswer; empty while answering.
  const std::string& Feedback() const { return feedback_; }
  // What the drawing tells a screen reader now.
  std::string Description() const;

  // The marker of a third-projection task; moves only while open (true
  // when it was moved or placed).
  Marker MarkerPlace() const { return marker_; }
  bool MoveMarker(const std::string& key);
  bool PlaceMarker(Marker marker);

  // Checks the three boxes' texts (a reading task) or the marker; a box
  // that is no whole number 0..100 gives kBadAnswer and no verdict.  True
  // when a verdict was given.
  bool Check(const std::string& x, const std::string& y, const std::string& z);
  // On to the next task after a check; after the last, the series is
  // finished.
  void Next();
  // What Enter does: "Проверить" while answering, "Дальше" after a check.
  std::string ActionCaption() const;

 private:
  int variant_;
  std::vector<Task> tasks_;
  int index_ = 0;
  Phase phase_ = Phase::Answering;
  int right_ = 0;
  int checked_ = 0;
  std::string feedback_;
  Marker marker_;
};

}  // namespace selfcheck

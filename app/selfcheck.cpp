/*
 * Builds a variant's ten tasks from a seeded generator, parses and judges answers, and keeps the
 * score and texts of a running series. MakeSeries feeds both Series and AnswerKey, so a printed
 * key and a played series agree. A Series starts in Answering; Check moves it to Checked, or to
 * Finished on the tenth verdict, and Next leads from Checked back to Answering. The order of
 * generator draws is part of the result, so reordering code that draws changes the tasks.
 */
#include "selfcheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace selfcheck {

// The version fills the upper 32 bits and the variant the lower, so different pairs never start
// from the same state: version 1, variant 7 gives 0x100000007.
Generator::Generator(int variant, int version)
    : state_((static_cast<std::uint64_t>(version) << 32) | static_cast<std::uint32_t>(variant)) {}

// Relies on unsigned 64-bit wraparound, which the language defines, so the draws are the same on
// every platform.
std::uint64_t Generator::Next() {
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Multiply and shift in place of a remainder, one draw a call: with n = 3, upper bits 0x80000000
// scale to 1.5 and give 1.
int Generator::Below(int n) {
  return static_cast<int>(((Next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
}

namespace {

// A coordinate that is not 0: a multiple of kStep in kStep..kMax.
int NonZero(Generator& g) { return kStep * (1 + g.Below(kMax / kStep)); }

std::string Int(int v) { return std::to_string(v); }

}  // namespace

std::vector<Task> MakeSeries(int variant, int version) {
  Generator g(variant, version);
  // Seven in general position, two on a plane, one on an axis, shuffled
  // (Fisher-Yates, from the last place down).
  std::vector<Place> places(7, Place::General);
  places.insert(places.end(), 2, Place::OnPlane);
  places.push_back(Place::OnAxis);
  // Nine draws, all before the first coordinate is drawn; moving this below the loop would change
  // every variant.
  for (int i = kTasks - 1; i > 0; --i) std::swap(places[i], places[g.Below(i + 1)]);

  std::vector<Task> tasks;
  for (int i = 0; i < kTasks; ++i) {
    Task t;
    // Kinds alternate from a reading at index 0, five of each, whatever places the shuffle dealt.
    t.kind = i % 2 == 0 ? Kind::ReadPoint : Kind::ThirdProjection;
    t.place = places[i];
    // Pointers into t's own point let a coordinate be chosen by number; they are rebuilt for each
    // task.
    int* c[] = {&t.point.x, &t.point.y, &t.point.z};
    switch (t.place) {
      case Place::General:
        for (int* v : c) *v = NonZero(g);
        break;
      case Place::OnPlane: {
        // 0: x = 0 (the profile plane), 1: y = 0 (the frontal), 2: z = 0
        // (the horizontal).
        const int zero = g.Below(3);
        // The zero coordinate takes no draw, so this case uses three draws in all: the plane and
        // two values.
        for (int k = 0; k < 3; ++k) *c[k] = k == zero ? 0 : NonZero(g);
        break;
      }
      case Place::OnAxis: {
        // The other two coordinates keep the 0 that Point starts with.
        const int axis = g.Below(3);
        *c[axis] = NonZero(g);
        break;
      }
    }
    tasks.push_back(t);
  }
  return tasks;
}

const char* KindTitle(Kind kind) {
  return kind == Kind::ReadPoint ? "Координаты точки по эпюру" : "Третья проекция";
}

epure::Drawing TaskDrawing(const Point& p) {
  return epure::Layout(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                       kSheetWidth, kSheetHeight);
}

std::string AnswerText(const Task& task) {
  const Point& p = task.point;
  if (task.kind == Kind::ReadPoint)
    return "X = " + Int(p.x) + ", Y = " + Int(p.y) + ", Z = " + Int(p.z);
  return "A₃ (" + Int(p.y) + "; " + Int(p.z) + ")";
}

std::optional<int> ParseAnswer(const std::string& text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  // The length limit comes before the arithmetic, so v stays at 999 or less and cannot overflow.
  // Leading zeros count as characters: "007" gives 7, "0100" is refused.
  if (b == e || e - b > 3) return std::nullopt;
  int v = 0;
  for (std::size_t i = b; i < e; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  if (v > kMax) return std::nullopt;
  return v;
}

std::optional<Marker> MovedMarker(Marker marker, const std::string& key) {
  std::string name = key;
  int step = 1;
  if (name.rfind("Shift+", 0) == 0) {
    name = name.substr(6);
    step = 10;
  }
  int dy = 0;
  int dz = 0;
  if (name == "Left")
    dy = -step;
  else if (name == "Right")
    dy = step;
  else if (name == "Up")
    dz = step;
  else if (name == "Down")
    dz = -step;
  else
    return std::nullopt;
  // Moves past the edge stop at it: from y = 95, "Shift+Right" reaches 105 and is held at 100.
  marker.y = std::clamp(marker.y + dy, 0, kMax);
  marker.z = std::clamp(marker.z + dz, 0, kMax);
  return marker;
}

// Screen y grows downwards, so z is taken as oy - py. With O at (260, 270) and 2 pixels to the
// unit, a click at (301, 200) gives y = 20.5, rounded to 21, and z = 35. The scale must not be 0.
Marker ClickedMarker(double px, double py, double ox, double oy, double scale) {
  Marker m;
  m.y = std::clamp(static_cast<int>(std::lround((px - ox) / scale)), 0, kMax);
  m.z = std::clamp(static_cast<int>(std::lround((oy - py) / scale)), 0, kMax);
  return m;
}

// Each axis is judged alone: for A₃ (60; 15) the marker (62; 13) is right and (63; 15) is wrong.
bool MarkerRight(Marker marker, const Point& point) {
  return std::abs(marker.y - point.y) <= kTolerance && std::abs(marker.z - point.z) <= kTolerance;
}

// The remainder serves as the decimal digit, which holds for ticks of 10 units: 35 gives 3 and 5,
// written "3,5".
std::string Ticks(int units) {
  std::string s = Int(units / kTick);
  if (units % kTick != 0) s += "," + Int(units % kTick);
  return s;
}

std::string ProjectionsText(const Point& p) {
  return "Деления по " + Int(kTick) + " единиц. A₂: влево " + Ticks(p.x) + ", вверх " + Ticks(p.z) +
         "; A₁: влево " + Ticks(p.x) + ", вниз " + Ticks(p.y);
}

std::string MarkerText(Marker marker) {
  return "A₃: вправо " + Ticks(marker.y) + ", вверх " + Ticks(marker.z);
}

std::string Verdict(bool right, const Task& task) {
  if (right) return "Верно";
  return "Неверно. Ответ: " + AnswerText(task);
}

std::string ResultLine(int variant, int right, int of, const Clock& when) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d", when.year, when.month, when.day,
                when.hour, when.minute);
  return "Вариант " + Int(variant) + ": " + Int(right) + " из " + Int(of) + ", " + stamp;
}

std::string AnswerKey(int variant) {
  if (variant < kFirstVariant || variant > kLastVariant) return {};
  std::string key = "Вариант " + Int(variant) + ", задания версии " + Int(kGeneratorVersion) + "\n";
  int n = 0;
  for (const Task& t : MakeSeries(variant)) {
    const Point& p = t.point;
    key += Int(++n) + ". " + KindTitle(t.kind) + ": " + AnswerText(t);
    if (t.kind == Kind::ThirdProjection)
      key += " для A (" + Int(p.x) + "; " + Int(p.y) + "; " + Int(p.z) + ")";
    key += "\n";
  }
  return key;
}

Series::Series(int variant) : variant_(variant), tasks_(MakeSeries(variant)) {}

std::string Series::Heading() const {
  return "Задание " + Int(index_ + 1) + " из " + Int(kTasks) + ". " + KindTitle(Current().kind);
}

std::string Series::Score() const {
  if (checked_ == 0) return {};
  if (checked_ == kTasks) return "Итог: " + Int(right_) + " из " + Int(kTasks);
  return "Верно: " + Int(right_) + " из " + Int(checked_);
}

// The answer is added only once the task is no longer open, so the description does not give away
// A₃ before the check.
std::string Series::Description() const {
  const Task& t = Current();
  std::string text = ProjectionsText(t.point);
  if (t.kind == Kind::ThirdProjection) {
    text += ". Метка " + MarkerText(marker_);
    if (!Open()) text += ". Ответ " + MarkerText(Marker{t.point.y, t.point.z});
  }
  return text;
}

bool Series::MoveMarker(const std::string& key) {
  if (!Open() || Current().kind != Kind::ThirdProjection) return false;
  const std::optional<Marker> moved = MovedMarker(marker_, key);
  if (!moved) return false;
  marker_ = *moved;
  return true;
}

bool Series::PlaceMarker(Marker marker) {
  if (!Open() || Current().kind != Kind::ThirdProjection) return false;
  marker_ = marker;
  return true;
}

// Leaves the score and phase alone unless a verdict is given, so a mistyped box costs nothing and
// the same task can be checked again.
bool Series::Check(const std::string& x, const std::string& y, const std::string& z) {
  if (!Open()) return false;
  const Task& t = Current();
  bool right = false;
  if (t.kind == Kind::ReadPoint) {
    const std::optional<int> ax = ParseAnswer(x);
    const std::optional<int> ay = ParseAnswer(y);
    const std::optional<int> az = ParseAnswer(z);
    if (!ax || !ay || !az) {
      feedback_ = kBadAnswer;
      return false;
    }
    // A reading must match exactly in all three coordinates; kTolerance applies to the marker
    // alone.
    right = Point{*ax, *ay, *az} == t.point;
  } else {
    right = MarkerRight(marker_, t.point);
  }
  feedback_ = Verdict(right, t);
  right_ += right ? 1 : 0;
  ++checked_;
  // Compares after the increment: the tenth verdict makes checked_ equal kTasks and ends the
  // series.
  phase_ = checked_ == kTasks ? Phase::Finished : Phase::Checked;
  return true;
}

void Series::Next() {
  // Finished is refused here too, which keeps index_ at the last task and Current() within the
  // vector.
  if (phase_ != Phase::Checked) return;
  ++index_;
  phase_ = Phase::Answering;
  feedback_.clear();
  // Back to the middle, (50; 50), so the last task's marker is not carried over.
  marker_ = Marker{};
}

std::string Series::ActionCaption() const { return Open() ? "Проверить" : "Дальше"; }

}  // namespace selfcheck

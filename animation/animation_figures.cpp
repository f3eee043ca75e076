#include "animation_figures.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The window in its own pixels, (0, 0) at its top left pixel.  The centre
// and the half sizes are measured between the pixels the outline runs
// through, so a box of the centre and the half sizes is the window's
// outline exactly.
struct TWindowFrame {
  double w, h;    // size in pixels
  double cx, cy;  // centre
  double hw, hh;  // half the distance between the outer columns and rows
  explicit TWindowFrame(const QRect& r)
      : w(r.width()),
        h(r.height()),
        cx((w - 1) / 2),
        cy((h - 1) / 2),
        hw((w - 1) / 2),
        hh((h - 1) / 2) {}
};

QPointF Rotated(QPointF v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return QPointF(v.x() * c - v.y() * s, v.x() * s + v.y() * c);
}

QPoint Pixel(QPointF p) { return QPoint(qRound(p.x()), qRound(p.y())); }

// The axis-parallel outline around a centre.
TOutline Box(QPointF centre, double hw, double hh, int blast = -1) {
  const QPoint tl = Pixel(centre - QPointF(hw, hh));
  QPoint br = Pixel(centre + QPointF(hw, hh));
  br.setX(std::max(br.x(), tl.x()));
  br.setY(std::max(br.y(), tl.y()));
  return TOutline{QRect(tl, br), {}, blast};
}

TOutline Polygon(std::initializer_list<QPointF> points, int blast = -1) {
  TOutline o;
  for (const QPointF& p : points) o.polygon << Pixel(p);
  o.blast = blast;
  return o;
}

// The share of the playing done once step i is drawn: 1/n .. 1.
double Progress(int i, int n) { return double(i + 1) / n; }

// A rectangle turning about the window's centre while it grows to the
// window: one and a half turns.
std::vector<TFigure> Spin(const TWindowFrame& f, int n) {
  std::vector<TFigure> out;
  const QPointF c(f.cx, f.cy);
  for (int i = 0; i < n; ++i) {
    const double t = Progress(i, n);
    if (i == n - 1) {
      out.push_back({Box(c, f.hw, f.hh)});
      continue;
    }
    const double angle = (1 - t) * 3 * kPi;
    const double hw = f.hw * t, hh = f.hh * t;
    out.push_back({Polygon({c + Rotated({-hw, -hh}, angle), c + Rotated({hw, -hh}, angle),
                            c + Rotated({hw, hh}, angle), c + Rotated({-hw, hh}, angle)})});
  }
  return out;
}

// A rectangle coming in along a spiral of two turns, growing from a sixth of
// the window to the window; the figures on the screen together trace the
// spiral.
std::vector<TFigure> Vortex(const TWindowFrame& f, int n) {
  std::vector<TFigure> out;
  const double reach = 0.75 * std::max(f.w, f.h);
  for (int i = 0; i < n; ++i) {
    const double t = Progress(i, n);
    const double scale = 1.0 / 6 + (5.0 / 6) * t;
    const double angle = (1 - t) * 4 * kPi;
    const QPointF centre = QPointF(f.cx, f.cy) + Rotated({(1 - t) * reach, 0}, angle);
    out.push_back({Box(centre, f.hw * scale, f.hh * scale)});
  }
  return out;
}

// The window cut into tiles, four across and three down, that fly in from
// far around the window, turning a quarter turn on the way and growing to
// their size, and close up into the window.
std::vector<TFigure> ScatterGather(const TWindowFrame& f, int n) {
  const int across = std::min(4, int(f.w)), down = std::min(3, int(f.h));
  struct Tile {
    QPointF centre;
    double hw, hh;
  };
  std::vector<Tile> tiles;
  for (int row = 0; row < down; ++row) {
    const int top = qRound(row * f.h / down), bottom = qRound((row + 1) * f.h / down) - 1;
    for (int col = 0; col < across; ++col) {
      const int left = qRound(col * f.w / across), right = qRound((col + 1) * f.w / across) - 1;
      tiles.push_back({QPointF((left + right) / 2.0, (top + bottom) / 2.0), (right - left) / 2.0,
                       (bottom - top) / 2.0});
    }
  }
  std::vector<TFigure> out;
  const QPointF c(f.cx, f.cy);
  for (int i = 0; i < n; ++i) {
    const double t = Progress(i, n), away = 1 - t;
    const double scale = 0.4 + 0.6 * t;
    TFigure figure;
    for (const Tile& tile : tiles) {
      const QPointF from_centre = Rotated(tile.centre - c, away * kPi / 2) * (1 + 3 * away);
      figure.push_back(Box(c + from_centre, tile.hw * scale, tile.hh * scale));
    }
    out.push_back(std::move(figure));
  }
  return out;
}

// Eight thin triangles from the window's centre out to its corners and the
// middles of its sides, swinging into place as they grow; the window's
// outline closes the last step.
std::vector<TFigure> Spike(const TWindowFrame& f, int n) {
  const double right = f.w - 1, bottom = f.h - 1;
  const QPointF targets[] = {{0, 0},          {f.cx, 0},      {right, 0},  {right, f.cy},
                             {right, bottom}, {f.cx, bottom}, {0, bottom}, {0, f.cy}};
  const QPointF c(f.cx, f.cy);
  std::vector<TFigure> out;
  for (int i = 0; i < n; ++i) {
    const double t = Progress(i, n);
    const double base = std::max(1.0, t * std::min(f.w, f.h) / 12);
    TFigure figure;
    for (const QPointF& target : targets) {
      const QPointF v = Rotated(target - c, (1 - t) * kPi / 2);
      const double length = std::hypot(v.x(), v.y());
      if (length < 1) continue;  // no room for a spike there
      const QPointF across = QPointF(-v.y(), v.x()) * (base / length);
      figure.push_back(Polygon({c + across, c + v * t, c - across}));
    }
    // A window too small for spikes still shows its outline growing.
    if (figure.empty() || i == n - 1) figure.push_back(Box(c, f.hw * t, f.hh * t));
    out.push_back(std::move(figure));
  }
  return out;
}

// The fractional part, for the places of the bursts.
double Fraction(double v) { return v - std::floor(v); }

// The window's outline growing from its centre while bursts go off, one
// after another, at points spread over the window: eight sparks each,
// squares and outward-pointing triangles in turn, flying out from the
// burst's point.  The bursts are over before the last step, which is the
// window's outline alone.
std::vector<TFigure> Fireworks(const TWindowFrame& f, int n, int blasts) {
  std::vector<TFigure> out;
  const QPointF c(f.cx, f.cy);
  for (int i = 0; i < n; ++i) {
    const double t = Progress(i, n);
    out.push_back({Box(c, f.hw * t, f.hh * t)});
  }
  if (blasts <= 0) return out;
  const int span = std::max(n - 1, 1);  // the steps the bursts go off in
  const int length = std::clamp(2 * span / (blasts + 1), 1, span);
  const double reach = std::max(3.0, std::min(f.w, f.h) / 5);
  const double spark = std::max(1.0, std::min(f.w, f.h) / 60);
  constexpr int kSparks = 8;
  for (int b = 0; b < blasts; ++b) {
    const int start = blasts > 1 ? b * (span - length) / (blasts - 1) : (span - length) / 2;
    // A low-discrepancy sequence keeps the bursts apart in the window's
    // middle four fifths.
    const QPointF at((f.w - 1) * (0.1 + 0.8 * Fraction(0.5 + b * 0.6180339887)),
                     (f.h - 1) * (0.1 + 0.8 * Fraction(0.5 + b * 0.7548776662)));
    for (int age = 0; age < length; ++age) {
      const double radius = reach * (age + 1) / length;
      TFigure& figure = out[start + age];
      for (int k = 0; k < kSparks; ++k) {
        const QPointF dir = Rotated({1, 0}, 2 * kPi * k / kSparks + b * 0.7);
        const QPointF p = at + dir * radius;
        if (k % 2 == 0) {
          figure.push_back(Box(p, spark, spark, b));
        } else {
          const QPointF across(-dir.y() * spark, dir.x() * spark);
          figure.push_back(Polygon({p + across, p + dir * (2 * spark), p - across}, b));
        }
      }
    }
  }
  return out;
}

}  // namespace

QString EffectName(TEffectType effect) {
  switch (effect) {
    case etRandom: return QStringLiteral("random");
    case etSpin: return QStringLiteral("spin");
    case etVortex: return QStringLiteral("vortex");
    case etScatterGather: return QStringLiteral("scatter/gather");
    case etSpike: return QStringLiteral("spike");
    case etFireworks: return QStringLiteral("fireworks");
  }
  return QStringLiteral("effect %1").arg(int(effect));
}

std::vector<TFigure> MakeEffectFigures(TEffectType effect, const QRect& rect, int steps,
                                       int blasts) {
  if (steps < 1 || rect.isEmpty()) return {};
  const TWindowFrame f(rect);
  std::vector<TFigure> figures;
  switch (effect) {
    case etVortex: figures = Vortex(f, steps); break;
    case etScatterGather: figures = ScatterGather(f, steps); break;
    case etSpike: figures = Spike(f, steps); break;
    case etFireworks: figures = Fireworks(f, steps, blasts); break;
    case etSpin:
    case etRandom:  // the caller has chosen by now; spin stands in
    default: figures = Spin(f, steps); break;
  }
  // Made in the window's own pixels; put on the screen.
  const QPoint origin = rect.topLeft();
  for (TFigure& figure : figures)
    for (TOutline& o : figure) {
      o.rect.translate(origin);
      o.polygon.translate(origin);
    }
  return figures;
}

QRect FigureBounds(const TFigure& figure) {
  QRect bounds;
  for (const TOutline& o : figure)
    bounds |= o.polygon.isEmpty() ? o.rect : o.polygon.boundingRect();
  return bounds;
}

bool PlayFigures(TEffectCanvas& canvas, const TEffectPlaying& playing,
                 const std::vector<TFigure>& figures, int frames, std::chrono::microseconds pause) {
  if (figures.empty() || !canvas.Begin(playing)) return false;
  struct EndGuard {
    TEffectCanvas& canvas;
    ~EndGuard() { canvas.End(); }
  } guard{canvas};
  const std::int64_t n = std::int64_t(figures.size()), lag = std::max(frames, 1);
  // Erasing first keeps `frames` figures on the screen between steps.  A
  // step past the last figure that has nothing to erase yet (more frames
  // than figures) still waits, so every figure stays for `frames` steps.
  for (std::int64_t step = 0; step < n + lag; ++step) {
    if (step >= lag) canvas.Erase(figures[std::size_t(step - lag)]);
    if (step < n) canvas.Draw(figures[std::size_t(step)]);
    canvas.EndStep(pause);
  }
  return true;
}

// The figures of the window animation and the canvas they are drawn on.
//
// A playing is a run of steps.  Each step draws one figure (a few outlines:
// rectangles and polygons, mostly triangles) and erases the figure drawn
// `frames` steps before, so that the figures of `frames` consecutive steps
// stay on the screen together.  Once the last figure is drawn the steps go
// on erasing until nothing is left.  The figures of a playing are made from
// the rectangle of the window alone; played forward they end at that
// rectangle, played backward they start there.
#pragma once

#include <QtGui/qwindowdefs.h>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <chrono>
#include <vector>

enum TEffectType { etRandom, etSpin, etVortex, etScatterGather, etSpike, etFireworks };

// The effects a playing can be, in their order in TEffectType.
inline constexpr TEffectType PlayableEffects[] = {etSpin, etVortex, etScatterGather, etSpike,
                                                  etFireworks};

// The effect's name as the log writes it: "spin", "vortex"...
QString EffectName(TEffectType effect);

// One closed outline: the rectangle `rect` when `polygon` is empty, else the
// polygon, its last point joined to its first.  Coordinates are the pixels
// the outline runs through: a rectangle's outline covers its left and right
// columns and its top and bottom rows.
struct TOutline {
  QRect rect;
  QPolygon polygon;
  // The burst of the fireworks a spark belongs to; -1 for every other outline.
  int blast = -1;

  bool operator==(const TOutline& o) const {
    return rect == o.rect && polygon == o.polygon && blast == o.blast;
  }
};

// What one step draws.
using TFigure = std::vector<TOutline>;

// The figures of one playing forward, one per step; `rect` is the window's
// rectangle in the screen's pixels.  Nothing for fewer than one step or an
// empty rectangle.  `blasts` is the number of bursts of the fireworks.
std::vector<TFigure> MakeEffectFigures(TEffectType effect, const QRect& rect, int steps,
                                       int blasts);

// The smallest rectangle holding every pixel of a figure's outlines.
QRect FigureBounds(const TFigure& figure);

// What a canvas is told before the first figure of a playing.
struct TEffectPlaying {
  TEffectType effect = etSpin;  // never etRandom
  QRect rect;                   // the window's rectangle, in the screen's pixels
  bool forward = true;          // true when the window is shown
  WId window = 0;               // the window's native id; 0 for a bare rectangle
};

// Where a playing draws.  The screen's canvas inverts the pixels a figure's
// lines cross, so drawing a figure a second time erases it.
class TEffectCanvas {
 public:
  virtual ~TEffectCanvas() = default;
  // Gets ready to draw; false when it cannot, and then nothing is played.
  virtual bool Begin(const TEffectPlaying& playing) = 0;
  virtual void Draw(const TFigure& figure) = 0;
  virtual void Erase(const TFigure& figure) = 0;
  // Ends a step: puts what it drew and erased on the screen, then waits for
  // `pause`.
  virtual void EndStep(std::chrono::microseconds pause) = 0;
  // Called once after Begin returned true, when the playing is over.
  virtual void End() = 0;
};

// Plays the figures of a playing, in their order, on a canvas: Begin, then
// the steps, then End (also when a call to the canvas throws).  The figure
// of step i is drawn at step i and erased at step i + frames (frames below
// 1 count as 1).  Every step ends with `pause`, so there are
// figures.size() + frames of them.  False, with nothing drawn, when the
// canvas cannot draw or there are no figures.
bool PlayFigures(TEffectCanvas& canvas, const TEffectPlaying& playing,
                 const std::vector<TFigure>& figures, int frames, std::chrono::microseconds pause);

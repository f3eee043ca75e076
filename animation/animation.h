// TAnimationEffect: an outline animation on the screen when its owner form
// is shown and, reversed, when it is hidden.
//
// A non-visual component.  Each time the form's window is shown (the first
// time, and again when the minimised window is restored) it plays its
// effect forward, ending at the window's frame rectangle; each time the
// window is hidden (minimised, closed) it plays it backward, starting
// there.  The playing is drawn straight on the screen, over every window,
// in lines that invert what they cross, and runs to its end before the
// call returns: the event loop waits meanwhile.
//
// The forward playing of a show comes before the window is on the screen;
// on a restore the window manager puts the window back up by itself, so
// the playing follows as soon as the program hears of it.  The backward
// playing comes after the window is off the screen.
//
// Where the display gives no way to draw over other windows (not an X
// server) the component plays nothing, silently.
//
// The form owns the component: it is destroyed with the form.  Deleting it
// before is allowed and detaches it.
#pragma once

#include <QRect>
#include <cstdint>
#include <memory>
#include <random>

#include "animation_figures.h"
#include "dispatch.h"
#include "forms.h"

class TAnimationEffect : public TObject {
 public:
  explicit TAnimationEffect(TForm* owner);
  ~TAnimationEffect() override;

  bool AnimateOnShow = false;
  bool AnimateOnHide = false;
  // The effect; etRandom picks one of the others for each playing, each
  // with the same chance.
  TEffectType EffectType = etRandom;
  // The steps of one playing.
  int Steps = 50;
  // How many consecutive steps' figures are on the screen together: the
  // figure of a step is erased Frames steps after it was drawn.
  int Frames = 6;
  // The pause after each step, in units of 20 microseconds: 500 waits
  // 10 ms.  A playing of 50 steps and 6 frames has 56 steps, so about
  // 0.56 s at 500.  0 or less does not wait.
  int Delay = 500;
  // The bursts of etFireworks.
  int FireworkBlasts = 10;
  // Run when the forward playing of a show, or the backward playing of a
  // hide, has ended; not when nothing was played.
  TNotifyEvent OnShowEffect;
  TNotifyEvent OnCloseEffect;

  TForm* Owner() const { return owner_; }

  // The pause after each step, as Delay asks for it.
  std::chrono::microseconds StepPause() const;

  // Plays the effect now over a rectangle of the screen, in the screen's
  // pixels: forward as for a show, else backward.  False when nothing was
  // played: no canvas, no steps, an empty rectangle, or a playing on already.
  bool Play(const QRect& screen_rect, bool forward);

  // Where the playings draw.  By default the screen, once the first playing
  // asks for it.  nullptr plays nothing.
  void SetCanvas(std::unique_ptr<TEffectCanvas> canvas);
  TEffectCanvas* Canvas() const { return canvas_.get(); }

  // Restarts the choice of etRandom from a seed; by default it starts from
  // a random one.
  void Randomize(std::uint32_t seed) { random_.seed(seed); }
  // The effect of the latest playing; etRandom before the first.
  TEffectType LastEffect() const { return last_effect_; }

  // The rectangle of the screen, in its pixels, that a form's window takes
  // up with its frame.
  static QRect ScreenRect(const QWidget* form);

 private:
  class TLink;
  friend class TLink;

  bool PlayFor(const QRect& screen_rect, bool forward, WId window);
  // The form's window has come onto the screen (shown) or left it: plays
  // the matching effect once per change.
  void WindowOnScreen(bool shown);

  TForm* owner_;
  TLink* link_ = nullptr;
  std::unique_ptr<TEffectCanvas> canvas_;
  bool canvas_chosen_ = false;
  bool playing_ = false;
  std::mt19937 random_;
  TEffectType last_effect_ = etRandom;
};
